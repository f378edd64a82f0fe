#pragma once
// A fault campaign of the transfer program: one terminal of a kind holding a few weeks of punches,
// the built program (its test build) run unattended again and again and killed (SIGKILL) at a
// random moment of each run, drawn from a seed, then run to its end a few times; afterwards what
// it handed over (transfer rows, or the lines of the transfer text file) is counted against what
// the terminal held: punches lost, punches handed over twice, and how the runs that ended by
// themselves ended. Used by `rvbench kesinti` (the full campaign) and by the test suite (a short
// one).
#include "platform/db/Database.h"
#include "tests/support/Kurulum.h"
#include "tests/support/ProgramRun.h"
#include "tools/termsim/TermSimControl.h"
#include "transfer/DataUnit.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <memory>
#include <random>

namespace kesinti {

struct Ayar {
    QString tur = QStringLiteral("smack"); // the simulator's kind
    int tip = 4;                            // CihazTipi of cihaz_liste
    bool tablo = true;                      // transfer rows, else the transfer text file
    quint32 tohum = 1;
    int kesme = 20;   // runs killed
    int temiz = 2;    // runs to their end afterwards
    int punch = 4000; // punches the terminal holds
    int gun = 20;     // days they span, the last one yesterday
    int sureMs = 0;   // kills fall in 0 .. this many ms of a run; 0: a clean run of the same is timed first
    QString kesmeNoktasi; // instead of a moment: "<point>" of the test build, its pass drawn in 1..kesmeSiniri
    int kesmeSiniri = 0;
    // Kills before the drawn ones, one entry a run: "<ms>", "<point>:<n>" of the test build,
    // "kayit" at a drawn record of 1..punch, or "a|b|..." one of those drawn.
    QStringList plan;
    // Kill points of the test build drawn besides the moments (every other kill on average):
    // "kayit" at a drawn record of 1..punch, the others at their first pass.
    QStringList noktalar;
    // The terminal was downloaded whole once today (five punches of others) before the punches
    // came: a unit swapped for one that holds punches nobody has read, a terminal filled elsewhere.
    bool oncekiAktarim = false;
    // The first this many punches wait as lines of the transfer file (an earlier text-mode run
    // wrote them, the main program has not taken them yet) instead of on the terminal.
    int dosyada = 0;
};

// How one run ended.
struct Calisma {
    bool olduruldu = false;
    int durum = -1; // exit status of a run that ended by itself
    QByteArray hata;
};

struct Sonuc {
    QString hata; // the campaign could not be run
    int tutulan = 0, teslim = 0, kayip = 0, cift = 0, yabanci = 0;
    int sureMs = 0; // the window of the kills
    QList<Calisma> calismalar;
    QStringList kayiplar; // a few of the lost punches, for a look

    int olen() const
    {
        int n = 0;
        for (const Calisma &c : calismalar)
            n += c.olduruldu;
        return n;
    }
    // Runs that ended by themselves, and with which status ("0 0 1").
    QString durumlar() const
    {
        QStringList d;
        for (const Calisma &c : calismalar)
            if (!c.olduruldu)
                d << QString::number(c.durum);
        return d.join(QLatin1Char(' '));
    }
    // Nothing lost without a word: when a punch is missing, the last run said so with status 1.
    bool sessizKayipYok() const
    {
        if (kayip == 0)
            return true;
        return !calismalar.isEmpty() && !calismalar.last().olduruldu && calismalar.last().durum == 1;
    }
    bool temiz() const { return hata.isEmpty() && kayip == 0 && cift == 0 && yabanci == 0; }
};

// Punch i: person 1001 + i mod (punches a day), at 07:00 plus as many minutes, on day i / (punches
// a day) of the `gun` days that end yesterday.
struct Punchlar {
    int adet, gun;
    int gunde() const { return qMax(1, (adet + gun - 1) / gun); }
    QDate ilkGun() const { return QDate::currentDate().addDays(-gun); }
    QString anahtar(int i) const
    {
        const int k = i % gunde();
        return QStringLiteral("%1 %2 %3")
            .arg(1001 + k)
            .arg(ilkGun().addDays(i / gunde()).toString(QStringLiteral("yyyy-MM-dd")))
            .arg(QTime(7, 0).addSecs(60 * (k % 900)).toString(QStringLiteral("HH:mm")));
    }
    // Punch i as the transfer file's default layout writes a reloaded punch of terminal 1.
    QString satir(int i) const
    {
        const QStringList p = anahtar(i).split(QLatin1Char(' '));
        return QStringLiteral("001,%1,1 %2 %3:000")
            .arg(p[0].rightJustified(5, QLatin1Char('0')), QString(p[1]).replace(QLatin1Char('-'), QLatin1Char('/')),
                 p[2]);
    }
    QJsonArray kayitlar(int bas = 0) const
    {
        QJsonArray a;
        for (int i = bas; i < adet; ++i) {
            const QStringList p = anahtar(i).split(QLatin1Char(' '));
            a << QJsonObject{{QStringLiteral("user"), p[0]},
                             {QStringLiteral("time"), p[1] + QLatin1Char(' ') + p[2] + QStringLiteral(":00")},
                             {QStringLiteral("inout"), 0},
                             {QStringLiteral("verify"), 1},
                             {QStringLiteral("workcode"), 0}};
        }
        return a;
    }
};

inline bool exec(QSqlDatabase db, const QString &sql, const QVariantList &v, QString *hata)
{
    return Db::exec(db, sql, v, hata);
}

// One installation of Rosterlink (its test build) with one terminal on the simulator.
struct Kurulus {
    Kurulum kurulum;
    int port = -1;
    qint64 cihazId = 0;

    QString klasor() const { return kurulum.kok.path(); }
    QString dosya() const { return kurulum.kok.filePath(QStringLiteral("Rosterlink/Hareketler.txt")); }

    QString kur(QSqlDatabase db, const DbSettings &s, TermSimControl &sim, const Ayar &a, int cihazNo)
    {
        QString hata = kurulum.kur(s);
        if (!hata.isEmpty())
            return hata;
        port = sim.addTerminal(a.tur);
        if (port < 0)
            return QStringLiteral("simulator: ") + sim.lastError();
        if (!exec(db,
                  QStringLiteral("insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, baglan, "
                                 "AktarimdaGoster, CihazTipi, giris_cikis) values (?, 'Kampanya', 1, '127.0.0.1', ?, "
                                 "1, 1, ?, 1)"),
                  {cihazNo, port, a.tip}, &hata))
            return hata;
        cihazId = Db::scalar(db, QStringLiteral("select max(id) from cihaz_liste")).toLongLong();
        QFile ini(kurulum.kok.filePath(QStringLiteral("Rosterlink/Ayarlar.ini")));
        if (!writeDatabaseIni(ini.fileName(), s) || !ini.open(QIODevice::Append))
            return QStringLiteral("no Ayarlar.ini");
        ini.write(QStringLiteral("[Ayarlar]\r\nTabloKayit=%1\r\nDosya=%2\r\n")
                      .arg(a.tablo ? 1 : 0)
                      .arg(dosya())
                      .toUtf8());
        ini.close();
        if (a.oncekiAktarim) {
            // Today's few punches of other persons (not counted), downloaded whole.
            QJsonArray bugun;
            for (int i = 0; i < 5; ++i)
                bugun << QJsonObject{{QStringLiteral("user"), QString::number(9001 + i)},
                                     {QStringLiteral("time"), QDate::currentDate().toString(Qt::ISODate) +
                                                                  QStringLiteral(" 06:0%1:00").arg(i)},
                                     {QStringLiteral("inout"), 0},
                                     {QStringLiteral("verify"), 1}};
            if (!sim.seedLogs(port, bugun))
                return QStringLiteral("simulator: ") + sim.lastError();
            const Calisma c = sonunaKadar();
            if (c.durum != 0)
                return QStringLiteral("the earlier download ended with %1: %2").arg(c.durum).arg(QString::fromUtf8(c.hata));
        }
        const Punchlar p{a.punch, a.gun};
        if (a.dosyada > 0) {
            QByteArray metin = "Aktarim dosyasi\r\n"; // a line that is no punch stays in the file
            for (int i = 0; i < qMin(a.dosyada, a.punch); ++i)
                metin += p.satir(i).toUtf8() + "\r\n";
            QFile f(dosya());
            if (!f.open(QIODevice::WriteOnly) || f.write(metin) != metin.size())
                return QStringLiteral("cannot write %1").arg(dosya());
        }
        if (!sim.seedLogs(port, p.kayitlar(a.dosyada)))
            return QStringLiteral("simulator: ") + sim.lastError();
        return QString();
    }

    QProcess *baslat(QProcess &p, const QString &kesmeNoktasi = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("RV_DEVICE_READ_TIMEOUT_MS"), QStringLiteral("3000"));
        if (!kesmeNoktasi.isEmpty())
            env.insert(QStringLiteral("RV_KESME_NOKTASI"), kesmeNoktasi);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(klasor());
        p.start(kurulum.exe, {QStringLiteral("/oto")});
        return &p;
    }

    // A run to its end.
    Calisma sonunaKadar() const
    {
        QProcess p;
        baslat(p);
        Calisma c;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        c.durum = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        c.hata = p.readAllStandardError();
        return c;
    }

    // A run killed after `ms`, or at the point named (when it ends before, it ended by itself).
    Calisma oldur(int ms, const QString &nokta = {}) const
    {
        QProcess p;
        baslat(p, nokta);
        Calisma c;
        if (!p.waitForStarted())
            return c;
        const bool bitti = p.waitForFinished(nokta.isEmpty() ? qMax(1, ms) : 120000);
        if (!bitti) {
            p.kill();
            p.waitForFinished();
        }
        c.olduruldu = !bitti || p.exitStatus() == QProcess::CrashExit;
        c.durum = c.olduruldu ? -1 : p.exitCode();
        c.hata = p.readAllStandardError();
        return c;
    }

    // What was handed over, as "person yyyy-mm-dd hh:mm" (the person number as a number).
    QStringList teslimEdilen(QSqlDatabase db, bool tablo, const QString &cihazNo, QString *hata) const
    {
        QStringList l;
        if (tablo) {
            QSqlQuery q(db);
            if (!Db::exec(db, QStringLiteral("select KartNo, Tarih, Saat from transfertable"), {}, hata, &q))
                return l;
            while (q.next())
                l << QStringLiteral("%1 %2 %3")
                         .arg(q.value(0).toString().toLongLong())
                         .arg(q.value(1).toString().replace(QLatin1Char('/'), QLatin1Char('-')))
                         .arg(q.value(2).toString().left(5));
            return l;
        }
        QFile f(dosya());
        if (!f.exists())
            return l;
        if (!f.open(QIODevice::ReadOnly)) {
            *hata = f.errorString();
            return l;
        }
        // The default layout: "XXX,#####,$ YYYY/AA/GG SS:DD:00T".
        for (const QByteArray &b : f.readAll().split('\n')) {
            const QString s = QString::fromUtf8(b).trimmed();
            if (s.size() < 28 || s.left(3) != cihazNo)
                continue;
            l << QStringLiteral("%1 %2 %3")
                     .arg(s.mid(4, 5).toLongLong())
                     .arg(s.mid(12, 10).replace(QLatin1Char('/'), QLatin1Char('-')))
                     .arg(s.mid(23, 5));
        }
        return l;
    }
};

inline void tablolariBosalt(QSqlDatabase db, QString *hata)
{
    for (const char *t : {"transfertable", "cihaz_liste", "cihaz_hareket", "cihaz_hareket_yedek"})
        if (!exec(db, QStringLiteral("delete from %1").arg(QLatin1String(t)), {}, hata))
            return;
}

// The campaign on `db` (whose transfer program tables exist) with the simulator `sim`; `izle`
// (optional) looks at the installation after each run.
inline Sonuc calistir(QSqlDatabase db, const DbSettings &s, TermSimControl &sim, const Ayar &a,
                      const std::function<void(const Kurulus &, const Calisma &)> &izle = {})
{
    Sonuc r;
    tablolariBosalt(db, &r.hata);
    if (!r.hata.isEmpty())
        return r;
    r.sureMs = a.sureMs;
    if (r.sureMs <= 0 && a.kesme > 0 && a.kesmeNoktasi.isEmpty()) {
        // A clean run of the same on a terminal of its own tells how long a run takes.
        Kurulus olcu;
        r.hata = olcu.kur(db, s, sim, a, 2);
        if (!r.hata.isEmpty())
            return r;
        QElapsedTimer t;
        t.start();
        const Calisma c = olcu.sonunaKadar();
        r.sureMs = int(t.elapsed());
        sim.removeTerminal(olcu.port);
        tablolariBosalt(db, &r.hata);
        if (!r.hata.isEmpty())
            return r;
        if (c.durum != 0) {
            r.hata = QStringLiteral("the timing run ended with %1: %2").arg(c.durum).arg(QString::fromUtf8(c.hata));
            return r;
        }
    }

    Kurulus k;
    r.hata = k.kur(db, s, sim, a, 1);
    if (!r.hata.isEmpty())
        return r;
    std::mt19937 rastgele(a.tohum);
    for (const QString &secenekler : a.plan) {
        const QStringList s = secenekler.split(QLatin1Char('|'));
        QString adim = s.at(std::uniform_int_distribution<int>(0, int(s.size()) - 1)(rastgele));
        if (adim == QLatin1String("kayit"))
            adim += QStringLiteral(":%1").arg(std::uniform_int_distribution<int>(1, a.punch)(rastgele));
        bool ms = false;
        const int n = adim.toInt(&ms);
        r.calismalar << (ms ? k.oldur(n) : k.oldur(0, adim));
        if (izle)
            izle(k, r.calismalar.last());
    }
    for (int i = 0; i < a.kesme; ++i) {
        if (!a.noktalar.isEmpty() && std::uniform_int_distribution<int>(0, 1)(rastgele) == 1) {
            const QString nokta =
                a.noktalar.at(std::uniform_int_distribution<int>(0, int(a.noktalar.size()) - 1)(rastgele));
            const int n = nokta == QLatin1String("kayit") ? std::uniform_int_distribution<int>(1, a.punch)(rastgele) : 1;
            r.calismalar << k.oldur(0, QStringLiteral("%1:%2").arg(nokta).arg(n));
        } else if (a.kesmeNoktasi.isEmpty()) {
            r.calismalar << k.oldur(std::uniform_int_distribution<int>(0, r.sureMs)(rastgele));
        } else {
            const int n = std::uniform_int_distribution<int>(1, qMax(1, a.kesmeSiniri))(rastgele);
            r.calismalar << k.oldur(0, QStringLiteral("%1:%2").arg(a.kesmeNoktasi).arg(n));
        }
        if (izle)
            izle(k, r.calismalar.last());
    }
    for (int i = 0; i < a.temiz; ++i) {
        r.calismalar << k.sonunaKadar();
        if (izle)
            izle(k, r.calismalar.last());
    }
    sim.removeTerminal(k.port);

    const Punchlar p{a.punch, a.gun};
    QHash<QString, int> beklenen;
    for (int i = 0; i < a.punch; ++i)
        ++beklenen[p.anahtar(i)];
    r.tutulan = a.punch;
    const QStringList teslim = k.teslimEdilen(db, a.tablo, QStringLiteral("001"), &r.hata);
    r.teslim = int(teslim.size());
    QHash<QString, int> gelen;
    for (const QString &t : teslim)
        ++gelen[t];
    for (auto it = beklenen.cbegin(); it != beklenen.cend(); ++it) {
        const int g = gelen.value(it.key());
        if (g < it.value()) {
            r.kayip += it.value() - g;
            if (r.kayiplar.size() < 10)
                r.kayiplar << it.key();
        } else {
            r.cift += g - it.value();
        }
    }
    for (auto it = gelen.cbegin(); it != gelen.cend(); ++it)
        if (!beklenen.contains(it.key()) && it.key().section(QLatin1Char(' '), 0, 0).toInt() < 9000)
            r.yabanci += it.value();
    return r;
}

} // namespace kesinti
