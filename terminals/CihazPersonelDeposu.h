#pragma once
// The users of the main program's card terminals as the database keeps them: the list
// `cihaz_personel`, the staging list `cihaz_personel_tampon` of one terminal's users, and their
// templates in `cihaz_parmakizi` (whose `PersonelID` here is the terminal user number). A user's
// number is the person's card number `KartNo`. No widgets and no messages: callers get bool +
// error text.
#include "terminals/CihazDeposu.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// One user as it goes to a terminal or comes from one.
struct CihazKullanicisi {
    qint64 id = 0;         // the row's id (0 for a row not stored yet)
    qint64 PersonelNo = 0; // the terminal's enrol number
    QString KartNo;        // the card as text, its whole value
    QString isim;
    int Yetki = 0; // 0 "Kullanıcı", 1 "Tam Yetkili Admin", 2 "Kayıtçı", 3 "Admin"
    qint64 Sifre = 0;
    int IzinDurum = 1;   // 0 disabled, 1 enabled
    QList<int> yedekler; // staging: the backup numbers read for the user, in the terminal's order
};

// A staging user and the templates read for it from the terminal: finger number (0..9, 51 the
// face) and template text.
struct AktarilanKullanici {
    CihazKullanicisi kullanici;
    QList<QPair<int, QString>> sablonlar;
};

namespace CihazPersonelDeposu {

// Template arrays of the card terminals and their slots.
constexpr int ParmakBoyu = 354;
constexpr int YuzBoyu = 6917;
constexpr int YuzParmakNo = 51;
constexpr int YedekYuz = 17;
constexpr int YedekKart = 11;
constexpr int YedekSifre1 = 10;
constexpr int YedekSifre2 = 15;

// Template text: one decimal integer per line (a line that is not a number counts as 0). A text
// that does not hold exactly `boyut` lines is refused: a template cut short or padded would be a
// different finger on the terminal.
QString SablonMetni(const QVector<int> &dizi);
bool SablonDizisi(const QString &metin, int boyut, QVector<int> *dizi);

// A card text as the terminal takes it: the whole number, 0 when the text is not one.
qint64 KartSayisi(const QString &kartNo);

// The lists a grid shows.
QString PersonelSql();
QString TamponSql();

enum class Liste { Personel, Tampon };
// "Tümünü Seç", "Tümünü Kaldır", "Diğerlerini Seç" over a whole list.
bool SecimAyarla(QSqlDatabase db, Liste liste, CihazDeposu::Secim secim, QString *hata = nullptr);

// "Personel Seçimi": the picker's card numbers ("1001,1002"; 0 for a part that is not a number).
QList<qint64> NumaraListesi(const QString &metin);
// Ticks exactly the users whose number is among `numaralar` (none: every tick cleared).
bool NumaralariSec(QSqlDatabase db, const QList<qint64> &numaralar, QString *hata = nullptr);

// "İsimleri Eşitle": each person's trimmed first and last name onto the first user (by id) whose
// number is the person's card number (a whole number above 0). `degisen` gets the rows whose
// name changed.
bool IsimleriEsitle(QSqlDatabase db, int *degisen = nullptr, QString *hata = nullptr);

// The ticked users of the list, by number.
bool SeciliKullanicilar(QSqlDatabase db, QList<CihazKullanicisi> *liste, QString *hata = nullptr);
// The templates to send of the given user numbers, read in one statement: fingers 0..9 of kind 0
// and the face (slot 51, any kind), the first stored row of each slot. Keyed by user number, then
// by finger number, 51 for the face.
bool GonderilecekSablonlar(QSqlDatabase db, const QList<qint64> &personelNolari,
                           QHash<qint64, QMap<int, QString>> *sablonlar, QString *hata = nullptr);

// The staging list emptied (at every reading of a terminal) and filled.
bool TamponuBosalt(QSqlDatabase db, QString *hata = nullptr);
bool TamponaEkle(QSqlDatabase db, const QList<CihazKullanicisi> &kullanicilar, QString *hata = nullptr);
// The ticked staging rows with their backup lists (an entry that is not a number reads as -1).
bool SeciliTamponKullanicilari(QSqlDatabase db, QList<CihazKullanicisi> *liste, QString *hata = nullptr);

// A template array read from a terminal is kept only when it is whole (`boyut` numbers) and not
// all zero: an empty slot reads as zeros, and storing them would wipe the finger kept.
bool SablonDolu(const QVector<int> &dizi, int boyut);

// Staging users copied into the list with their templates, all in one transaction of a few
// statements: the first row of each number updated, or a new row; ticked. A finger replaces the
// first kind-0 row of its slot, the face the first row of slot 51 whatever its kind (a new face
// row gets kind 51). A number or slot given twice ends as the later one says. All or nothing.
bool KullanicilariKaydet(QSqlDatabase db, const QList<AktarilanKullanici> &liste, QString *hata = nullptr);

} // namespace CihazPersonelDeposu
