#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtCore/qnamespace.h>
#include <atomic>
#include <functional>

// The widget-free half of the personnel-file report ("Personel Özlük Raporu"): its columns and
// the rights each needs, the column layout file, the SQL of its person list (the rights of each
// person's group applied on the server) and the HTML it makes of the rows shown.
namespace OzlukRaporDeposu {

// What a column needs to be shown.
enum Etiket {
    Anahtar = 0,      // the person's id, never shown
    OzlukBilgisi = 1, // personal-file data: blank without OzlukGor (grid and HTML)
    TemelBilgi = 2,   // always shown
    Ucret = 3,        // the monthly wage: "0,00" without UcretGor
    OzlukSayisi = 4,  // personal-file figures: shown in the grid, blank in the HTML without OzlukGor
};

struct Sutun {
    QString alan;   // the field of the person list ("AylikMaasi" for the wage)
    QString baslik; // caption
    Etiket etiket = TemelBilgi;
    bool tasarimdaGorunur = false;                    // shown when no layout was saved yet
    QList<QPair<QVariant, QString>> degerler;         // coded values shown as texts (sex, ...)
    enum Tur { Metin, Tarih, Sayi, Kod } tur = Metin; // Kod: an id of a code list
    // The column's name in the layout file ("v_PersonelKartNo").
    QString bilesenAdi() const { return QStringLiteral("v_Personel") + alan; }
};
// Every column in its design order (the id first).
const QList<Sutun> &Sutunlar();
const Sutun *SutunBul(const QString &alan);

// The fields of the person list that tell whether the row's group grants OzlukGor and UcretGor
// (1 or 0; null when the person has no group value).
inline const QString OzlukHakkiAlani = QStringLiteral("OzlukGorHakki");
inline const QString UcretHakkiAlani = QStringLiteral("UcretGorHakki");

// The person list: every column of the report, the persons the logged-in user may see, ordered
// by card number. Personal-file data of a person whose group lacks OzlukGor come as null, the
// wage as "0,00" where the group lacks UcretGor. The wage is the newest AylikUcreti dated on or
// before the one '?' of the text (bind today's date), as text with two decimals and a decimal
// comma ("1500,50"), "0,00" when there is none. Built from the user's group rights (integers
// only).
QString PersonelSql();

// Layout file "Dosyalar\OzlukRapor.dt": one section per column ("v_PersonelKartNo") with
// `Visible` and `Index`. The fields to show, in order: those saved visible with an Index of 0
// or more, by ascending Index (an equal Index keeps the design order). A file that names none of
// the columns (also a missing one) gives the design layout. The id is never shown.
QStringList YerlesimOku(const QString &dosya);
// Writes every column: `gorunenler` in their order get Visible 1 and Index 0, 1, ...; the other
// columns follow hidden with the next indexes.
bool YerlesimYaz(const QString &dosya, const QStringList &gorunenler, QString *hata);

// One column of the HTML list, in the order shown.
struct HtmlSutunu {
    QString baslik;
    Etiket etiket = TemelBilgi;
    Qt::Alignment hiza = Qt::AlignLeft;
};
// One row: its cells as the grid shows them, and the rights of the person's group.
struct HtmlSatiri {
    QStringList hucreler;
    bool ozlukGor = false;
    bool ucretGor = false;
};
struct HtmlGirdisi {
    QList<HtmlSutunu> sutunlar;
    QList<HtmlSatiri> satirlar;
    bool tumGruplar = false; // the user holds rights on every group
    QDateTime an;            // "Düzenleme Tarihi"
};
// The report's HTML in three parts, each line ending with CR LF: the beginning up to the column
// header row, one row of the list (appended to `metin`), and the end with the count of persons.
// A long report is made row by row with these; Html makes it at once.
QString HtmlBasi(const HtmlGirdisi &g);
void HtmlSatiriEkle(const HtmlGirdisi &g, const HtmlSatiri &satir, QString &metin);
QString HtmlSonu(qsizetype kisiSayisi);
// The report's HTML, lines joined by CR LF. `ilerleme` gets k x 100 / n after row k of n;
// a set `dur` ends it early (the text then is incomplete and is not to be shown).
QString Html(const HtmlGirdisi &g, const std::function<void(int)> &ilerleme = {},
             const std::atomic<bool> *dur = nullptr);

} // namespace OzlukRaporDeposu
