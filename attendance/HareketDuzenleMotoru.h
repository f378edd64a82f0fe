#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <atomic>
#include <functional>

class IniFile;

// The bulk correction of movements ("Hareket Düzenleme"): the entry and/or exit of every
// movement of the chosen persons in a date range set to a given time, spread by a random
// tolerance, optionally only for movements whose entry or exit lies in a clock range. The
// corrected sides carry the editing user's stamp, so that they never pass for terminal punches.
namespace HareketDuzenle {

// The screen's choices, kept in section HareketDuzenle of Dosyalar\Program.ini.
struct Secimler {
    QDate tarihBasla, tarihBitis;
    bool girisAralik = false, cikisAralik = false;
    QTime girisAralikBasla{0, 0}, girisAralikBitis{0, 0}, cikisAralikBasla{0, 0}, cikisAralikBitis{0, 0};
    bool girisDuzelt = false, cikisDuzelt = false;
    QTime girisSaat{0, 0}, cikisSaat{0, 0};
    bool girisTolerans = false, cikisTolerans = false;
    // The minutes boxes as typed (a text that is not a number counts as 0).
    QString girisToleransDakika = QStringLiteral("10"), cikisToleransDakika = QStringLiteral("10");
};

// Reads the choices (the dates default to today); every key but the two dates is written with
// its default when it is missing.
Secimler SecimleriOku(IniFile &ini, const QDate &bugun = QDate::currentDate());
// Writes every choice back ("Kapat").
bool SecimleriYaz(IniFile &ini, const Secimler &s);

// Whom a run corrects, and who runs it.
struct Kapsam {
    bool tumPersonel = false;
    bool secimVar = false;             // a selection was made (ignored with tumPersonel)
    QList<qint64> secim;               // the persons chosen
    bool tarihleriDikkateAlma = false; // hire and leaving dates do not narrow the range
    // A condition on `personel` (alias p) keeping the persons whose movements the user may edit
    // (from the group rights; "1 = 1" for a user with rights on every group).
    QString yetkiKosulu = QStringLiteral("0 = 1");
    int kullaniciId = 0; // the stamp of the corrected sides
};

// Why a run did not start; the text to show is RedMetni().
enum Red { RedYok, TarihYok, TarihSirasi, DuzeltmeYok, PersonelYok };
QString RedMetni(Red red);
Red Denetle(const Secimler &s, const Kapsam &k);

// A tolerance draw: a whole number from 0 to `adet` - 1, uniformly.
using RastgeleKaynak = std::function<int(int adet)>;
// A generator seeded once from the clock.
RastgeleKaynak SaatleTohumlanmis();

// What one movement becomes.
struct Duzeltme {
    QDate tarih; // the movement's day (moved back one day when the entry went before midnight)
    int girisDakika = -1, cikisDakika = -1; // -1: the side is not corrected
};
// The correction of a movement of day `tarih` with the draws of `rastgele` (entry first).
Duzeltme HareketiDuzelt(const Secimler &s, const QDate &tarih, const RastgeleKaynak &rastgele);

struct Sonuc {
    int kisi = 0;  // persons whose movements were corrected
    int satir = 0; // movements corrected
};

// "İşlemi Başlat": corrects the movements in card order of the persons, each person's by date
// (the draws made in that order, entry before exit), in parts of whole persons of about
// `partiSatir` movements, each part one transaction of a bulk load and a joined UPDATE or two.
// `ilerleme` gets the percentage done; a set `durdur` stops between parts (the persons written by
// then stay corrected).
bool Calistir(QSqlDatabase db, const Secimler &s, const Kapsam &k, const RastgeleKaynak &rastgele, Sonuc *sonuc,
              QString *hata = nullptr, const std::function<void(int yuzde)> &ilerleme = {},
              const std::atomic<bool> *durdur = nullptr, int partiSatir = 100000);

} // namespace HareketDuzenle
