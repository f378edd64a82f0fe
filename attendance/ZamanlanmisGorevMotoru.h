#pragma once
#include "attendance/OtoMailDeposu.h"
#include "attendance/ZamanlanmisGorevDeposu.h"
#include "platform/db/Database.h"
#include "platform/php/PhpRunner.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <functional>

// Scheduled tasks: reports mailed once a day from their sending time, and terminal transfers
// at fixed times of day or periodically. The decisions are pure functions of the time, the
// settings and the scheduler's state (the clock is the caller's), so that a day can be played
// through in a test; the mailing itself runs on a worker thread.
namespace ZamanlanmisGorev {

// ---- Transfers --------------------------------------------------------------------------------

struct TransferDurumu {
    AktarimTarihleri sonAktarimTarihleri; // SonAktarimTarihleri: the day each fixed time last started one
    bool transferBekleniyor = false;      // TransferBekleniyor: a scheduled transfer has not ended yet
    QDateTime sonTransferZamani;          // SonTransferZamani: the end of the last one (or the start-up)
};

struct TransferKarari {
    bool baslat = false;    // start one transfer now
    bool periyodik = false; // started by the period (no fixed time fell due)
    QList<int> saatler;     // the fixed times (0-based) that fell due: each is done for today
};

// One pass of the transfers at `simdi`. Nothing while a transfer is pending. A fixed time is
// due when it is not 00:00, the time of day has reached it and it has not started a transfer
// today; all that fall due together start one transfer. Without one, the period (above 0 and
// switched on) starts a transfer once it has passed since the last one ended.
TransferKarari TransferAdimi(const QDateTime &simdi, const TransferAyarlari &ayarlar, const TransferDurumu &durum);

// How starting a scheduled transfer went.
enum class TransferBaslangici {
    Basladi,   // started: pending until its end
    Mesgul,    // another transfer runs: tried again at the next pass, nothing marked
    Yapilamadi // not possible (kind without a scheduled transfer, program not found): the due
               // times are marked done for today and the period starts again from now
};
// The state after the start of a decided transfer. Answers the fixed times (1-based) whose
// date became today, for the settings file.
QList<int> TransferBaslatildi(TransferDurumu &durum, const TransferKarari &karar, TransferBaslangici sonuc,
                              const QDateTime &simdi);
// The end of a pending transfer (the import of the outside program's output done).
void TransferBitti(TransferDurumu &durum, const QDateTime &simdi);

// ---- Reports ----------------------------------------------------------------------------------

// What happened to a due report today, kept while the program runs: who got it already, and
// when a failed sending is tried again.
struct RaporDenemesi {
    QDate gun;
    QSet<int> gonderilenler; // recipients that got today's report
    int basarisiz = 0;       // failed tries today
    QDateTime sonrakiDeneme; // not tried again before this
};
using RaporDenemeleri = QHash<int, RaporDenemesi>;

// The wait after the n-th failed try of a day: 5 minutes, doubled each time, at most an hour.
QDateTime SonrakiDeneme(const QDateTime &simdi, int basarisiz);
// The due rows that may be tried at `simdi` (in their order): those whose failed try is not
// waiting for its time. What belongs to another day is forgotten first.
QList<ZamanlanmisRapor> Denenecekler(const QList<ZamanlanmisRapor> &bekleyenler, RaporDenemeleri &denemeler,
                                     const QDateTime &simdi);

// One try of mailing one report.
struct RaporGonderimi {
    int raporId = 0;
    QString raporAdi;
    int aliciSayisi = 0;     // recipients with an address
    QSet<int> gonderilenler; // recipients that got it in this try
    QStringList hatalar;     // what went wrong, for the user (never a password)
    bool tamam = false;      // every recipient has today's report (earlier tries included)
    bool durduruldu = false; // the pass was stopped before the end of this report
    bool atlandi = false;    // no longer due when its turn came (sent elsewhere, deleted)
};
// Notes the outcome of a try: a report that reached everybody is forgotten (the table now says
// it was sent); otherwise who got it is kept and, unless the pass was stopped, the next try
// waits (SonrakiDeneme).
void SonucuIsle(RaporDenemeleri &denemeler, const RaporGonderimi &sonuc, const QDate &bugun, const QDateTime &simdi);
// Makes failed reports due again at the next pass (new settings were saved), keeping who got
// them already.
void BeklemeleriKaldir(RaporDenemeleri &denemeler);

// Everything a mailing needs besides the database.
struct GonderimOrtami {
    MailAyarlari mail;
    QString programKlasoru;
    DbSettings baglanti;                    // handed to the scripts (db_host, ...)
    const std::atomic<bool> *dur = nullptr; // İptal, or the program ending
    // Runs one script (its progress lines dropped); by default in the script runner, waited
    // for (the runner's limits end a script that does not end by itself).
    std::function<PhpRunResult(const QString &dosya, const PhpEngine::Variables &degiskenler,
                               const std::atomic<bool> *dur)>
        betik;
};

// GenelRaporal: the report of one row for one recipient, run with the recipient's rights
// (userid, tumgruplar, gruptip) over today minus BaslaGun .. today minus BitisGun.
bool GenelRaporal(const ZamanlanmisRapor &rapor, const RaporAlicisi &alici, const QDate &bugun,
                  const GonderimOrtami &ortam, QString *html, QString *hata);
// MailGonderBaslat: mails the report to each of its recipients but those in `atla`, each with
// the report of their own rights, one message each with a plain and an HTML part. A recipient
// whose report or message fails is passed over; a failure of the server (connection, login)
// ends the try. `tamam` only when every recipient has it.
RaporGonderimi MailGonderBaslat(QSqlDatabase db, const ZamanlanmisRapor &rapor, const QDate &bugun,
                                const QSet<int> &atla, const GonderimOrtami &ortam);
// The subject: [Mail] Baslik + " : [" + the report's title + "]".
QString Konu(const MailAyarlari &mail, const ZamanlanmisRapor &rapor);

// A pass over the reports due: each one still due when its turn comes is tried; one that
// reached everybody gets today as its GonderimTarihi. `ilerleme` gets (reports done, reports).
// False with the reason on a database error, which ends the pass.
bool RaporlariGonder(QSqlDatabase db, const QList<ZamanlanmisRapor> &raporlar, const RaporDenemeleri &denemeler,
                     const QDate &bugun, const GonderimOrtami &ortam, const std::function<void(int, int)> &ilerleme,
                     QList<RaporGonderimi> *sonuclar, QString *hata);

} // namespace ZamanlanmisGorev
