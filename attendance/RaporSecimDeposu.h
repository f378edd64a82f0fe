#pragma once
#include "attendance/RaporMotoru.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

class IniFile;

// A parameter control that a report script declares in its header ([Nesne1]..[Nesne20]).
struct NesneTanimi {
    enum Tur { Bilinmiyor = 0, Metin = 1, Saat = 2, Tarih = 3, Onay = 4, KontrolListesi = 5, ResimListesi = 6 };
    int no = 0; // n of [Nesne n]
    QString ad; // NesneAdi: the control's objectName; its label's is ad + "_Label"
    Tur tur = Bilinmiyor;
    QString baslik; // NesneBasligi: a check box's caption
    QRect geometri; // NesneLeft, NesneTop, Nesnewidth, NesneHeight
    QString etiket; // LabelText; no label when blank
    QRect etiketGeometri;
    QString degiskenAdi; // NesneSonucAlani, at most 40 characters
    QString itemSorgu, kodAlani, aciklamaAlani;
    QList<QPair<QString, int>> resimOgeleri; // imagecombobox: (text, value) from Satirlar
    QList<QPair<QString, QString>> ogeler;   // CHECKCOMBOBOX: (code, text), filled from ItemSorgu
};

// The [Rapor] header of a script, read from the script file as an INI file.
struct RaporBasligi {
    QString Baslik;
    int RaporTipi = 1;
    bool DurumGoster = false;
    bool TekTarih = false;
    bool RaporSecimFormGenis = false;
    QString AlanDosya = QStringLiteral("RaporGenelBordro.dt"); // read only for RaporTipi 2
    int RaporNo = 0;
    QList<NesneTanimi> Nesneler; // only with RaporSecimFormGenis
};

// What a script-declared control holds when the dialog closes.
struct NesneDegeri {
    QString metin; // text box; a check list's text (its checked codes joined by ",", or "Tümü")
    QTime saat;    // time box
    QDate tarih;   // date box
    bool isaretli = false;
    int secilen = -1; // image list: the chosen entry's index, -1 for none
};

// The widget-free half of the report parameter dialog: the script header, its controls and
// their values as script variables.
namespace RaporSecimDeposu {

// Reads [Rapor] (Baslik defaults to the file name without ".php") and, when RaporSecimFormGenis
// is set, the control sections.
RaporBasligi RaporBasligiOku(const QString &dosya);
// NesneleriAl's reading: sections [Nesne1]..[Nesne20] with NesneAdi and NesneTipi, in order.
QList<NesneTanimi> NesneleriOku(const IniFile &ini);
// The entries of an image list: "text=value" pairs separated by ","; a pair without "=" or
// with a value that is no integer (or is -333) is left out.
QList<QPair<QString, int>> SatirlariCoz(const QString &satirlar);

// Checks the controls' names before any is made: each a valid identifier, none used twice or
// already a name in the dialog (`kullanilan`).
bool AdlariDenetle(const QList<NesneTanimi> &nesneler, const QStringList &kullanilan, QString *hata);
// Runs every check list's ItemSorgu and fills its entries; the first failing query ends it.
bool OgeleriDoldur(QSqlDatabase db, QList<NesneTanimi> &nesneler, QString *hata);

// VarEkleNesneler: one variable per control, in order.
QList<NesneDegiskeni> Degiskenler(const QList<NesneTanimi> &nesneler, const QList<NesneDegeri> &degerler);

} // namespace RaporSecimDeposu
