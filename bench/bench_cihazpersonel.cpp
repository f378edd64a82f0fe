// rvbench cihazpersonel [--users N]: the terminal users of the main program at the size of a large
// workplace (default 2,000 users with two finger templates each) against one simulated "Smack"
// terminal (termsim in this process), offscreen:
//   - the list "Personel Kayıtları" opened, scrolled to its end, and its current user moved row
//     by row (mean and slowest move);
//   - every user sent with its templates ("Cihazlara Gönder"), against the same calls made
//     straight through the control without any SQL;
//   - the terminal's users read into the staging list, and copied back with their templates: once
//     into an empty template table, once over the stored rows, against the template reads alone.
// Prints wall times, the process's CPU time (this program with the simulated terminal), the
// statements sent, users per second and the peak memory.
#include "bench/BenchRegistry.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/devices/Sbxpc.h"
#include "platform/ui/DataGrid.h"
#include "terminals/CihazPersonelDeposu.h"
#include "terminals/CihazPersonelMotoru.h"
#include "terminals/CihazPersonelUnit.h"
#include "tests/support/TestDatabase.h"
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <ctime>

namespace {

using namespace CihazPersonelDeposu;

// CPU seconds of this process so far.
double islemci()
{
    // CLOCK_PROCESS_CPUTIME_ID sums every thread of the process, so the simulated terminal's work
    // is counted too.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Elapsed milliseconds, at least one nanosecond's worth, so the rates divided by it never divide
// by zero.
double gecen(const QElapsedTimer &t)
{
    return std::max<qint64>(1, t.nsecsElapsed()) / 1e6;
}

QString ms(double v)
{
    return QString::number(v, 'f', 1);
}

// Users and persons go in with multi-row inserts of 1000 rows, and the remainder is flushed when i
// reaches n. Card and user numbers are 100000 + i. Two templates per user go in one statement
// each. Their values come from i, p and k, so the direct-control writes later can rebuild the same
// arrays.
bool tohumla(QSqlDatabase db, int n, QTextStream &out)
{
    QVector<int> dizi(ParmakBoyu);
    QStringList kullanicilar, kisiler;
    QString hata;
    for (int i = 1; i <= n; ++i) {
        // Every seventh user gets the password 1234 and the rest 0; for example, i = 7 gets 1234
        // and i = 8 gets 0.
        kullanicilar << QStringLiteral("(%1, '%1', 'Kullanıcı %1', 1, %2)").arg(100000 + i).arg(i % 7 ? 0 : 1234);
        kisiler << QStringLiteral("('%1', 'Ad%1', 'Soyadı')").arg(100000 + i);
        if (kullanicilar.size() == 1000 || i == n) {
            if (!Db::exec(
                    db,
                    QStringLiteral("insert into cihaz_personel (PersonelNo, KartNo, isim, Secim, Sifre) values ") +
                        kullanicilar.join(QLatin1Char(',')),
                    {}, &hata) ||
                !Db::exec(db,
                          QStringLiteral("insert into personel (KartNo, Adi, Soyadi) values ") +
                              kisiler.join(QLatin1Char(',')),
                          {}, &hata)) {
                out << "error: " << hata << Qt::endl;
                return false;
            }
            kullanicilar.clear();
            kisiler.clear();
        }
        for (int p = 0; p < 2; ++p) {
            for (int k = 0; k < ParmakBoyu; ++k)
                dizi[k] = (i * 31 + p * 7 + k) % 1000;
            if (!Db::exec(db,
                          QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) "
                                         "values (?, ?, 0, ?)"),
                          {100000 + i, p, SablonMetni(dizi).toUtf8()}, &hata)) {
                out << "error: " << hata << Qt::endl;
                return false;
            }
        }
    }
    return true;
}

// A terminal record with only its address and port set; everything else keeps its default.
CihazKaydi cihaz(int port)
{
    CihazKaydi c;
    c.IpAdres = QStringLiteral("127.0.0.1");
    c.IPPort = port;
    return c;
}

int cihazpersonel(const QStringList &args)
{
    QTextStream out(stdout);
    int n = 2000;
    // Only exactly "--users N" or no arguments are taken. Anything else, or a value that is not a
    // positive number, leaves n at 0 and prints the usage.
    if (args.size() == 2 && args.at(0) == QLatin1String("--users"))
        n = args.at(1).toInt();
    else if (!args.isEmpty())
        n = 0;
    if (n <= 0) {
        out << BenchRegistry::usage(QStringLiteral("cihazpersonel")) << Qt::endl;
        return 2;
    }
    TermSim sim;
    if (!sim.start(QString(), -1)) {
        out << "cihazpersonel: cannot start the simulator: " << sim.lastError() << Qt::endl;
        return 1;
    }
    TermSimControl control(&sim);
    // The program's work goes to port, while the direct calls go to hamPort and so never meet the
    // users the engine wrote.
    const int port = control.addTerminal(QStringLiteral("smack"));
    const int hamPort = control.addTerminal(QStringLiteral("smack"));
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("Baglanti"));
    // One line prints both errors; the empty one adds nothing.
    if (!tdb.isValid() || port < 0 || hamPort < 0) {
        out << "cihazpersonel: " << tdb.error() << control.lastError() << Qt::endl;
        return 1;
    }
    QSqlDatabase db = tdb.db();
    if (!tohumla(db, n, out))
        return 1;
    out << "cihazpersonel: " << n << " users with two finger templates each" << Qt::endl;
    bool tamam = true;

    // The list: open, scroll to the end, move row by row.
    {
        TCihazPersonelForm f;
        f.resize(1000, 700);
        QElapsedTimer t;
        t.start();
        f.show();
        // Events are processed once so the first show and paint count toward the open time.
        QCoreApplication::processEvents();
        const double ac = gecen(t);
        QTableView *v = f.PersonelGrid->view();
        t.restart();
        // Scrolling to the bottom lets the model fetch more rows, which raises the scroll bar's
        // maximum. One scroll is not enough, so it repeats until nothing is left to fetch and the
        // bar sits at its end.
        while (f.personel()->canFetchMore() || v->verticalScrollBar()->value() < v->verticalScrollBar()->maximum()) {
            v->scrollToBottom();
            QCoreApplication::processEvents();
        }
        const double kaydir = gecen(t);
        QList<double> adimlar;
        // At most 200 moves, or n if that is smaller, each through the grid's proxy at column 1.
        for (int r = 0; r < std::min(200, n); ++r) {
            t.restart();
            v->setCurrentIndex(f.PersonelGrid->proxy()->index(r, 1));
            QCoreApplication::processEvents();
            adimlar << gecen(t);
        }
        double toplam = 0;
        for (double a : adimlar)
            toplam += a;
        out << "open the list: " << msGoal(ac) << "; scroll to its end (" << f.personel()->recordCount()
            << " rows): " << ms(kaydir) << " ms; " << adimlar.size() << " moves: mean " << ms(toplam / adimlar.size())
            << " ms, slowest " << ms(*std::max_element(adimlar.begin(), adimlar.end())) << " ms" << Qt::endl;
        // The list passes only if it loaded every seeded user.
        tamam = tamam && f.personel()->recordCount() == n;
    }

    // Names from the personnel cards, every one of them different.
    {
        QElapsedTimer t;
        t.start();
        int degisen = 0;
        const bool ok = IsimleriEsitle(db, &degisen);
        out << "names from the personnel cards: " << degisen << " names in " << ms(gecen(t)) << " ms"
            << (ok && degisen == n ? "" : " FAILED") << Qt::endl;
        // Passes only if the call succeeded and changed exactly n names.
        tamam = tamam && ok && degisen == n;
    }

    // Sending, against the same calls straight through the control.
    const auto toplu = [&](const char *ne, bool (CihazPersonelMotoru::*is)(CihazPersonelSonucu *)) {
        SbxpcClient k;
        if (!CihazPersonelMotoru::Baglan(k, cihaz(port)))
            return -1.0;
        resetPeakMemory();
        CihazPersonelMotoru m(db, k, 1);
        CihazPersonelSonucu s;
        const qint64 soru = sessionQuestions(db);
        const double cpu = islemci();
        QElapsedTimer t;
        t.start();
        const bool ok = (m.*is)(&s);
        const double sure = gecen(t);
        const double cpuMs = (islemci() - cpu) * 1000;
        k.BaglantiyiKes();
        out << ne << ": " << s.islenen << " users, " << s.sablon << " templates in " << ms(sure) << " ms wall, "
            << ms(cpuMs) << " ms CPU, " << sessionQuestions(db) - soru - 1 << " statements ("
            << qRound64(s.islenen * 1000.0 / sure) << " users/s), peak memory " << peakMemoryKiB() << " KiB"
            << (ok && s.islenen == n && s.reddedilen.isEmpty() ? "" : " FAILED") << Qt::endl;
        // The overall result needs success and all n users handled.
        tamam = tamam && ok && s.islenen == n;
        return sure;
    };
    const double gonder = toplu("send", &CihazPersonelMotoru::Gonder);
    {
        // The direct writes on hamPort rebuild the seeded templates with the same formula.
        // Password writes with codes 10 and 15 go only to every seventh user. The calls' results
        // are not checked, and the whole loop sits between CihaziEtkinlestir with 0 and then 1.
        SbxpcClient k;
        k.AgBaglan(1, QStringLiteral("127.0.0.1"), hamPort, 0);
        QVector<int> dizi(ParmakBoyu);
        QElapsedTimer t;
        t.start();
        int bos = 0;
        k.CihaziEtkinlestir(1, 0);
        for (int i = 1; i <= n; ++i) {
            for (int p = 0; p < 2; ++p) {
                for (int x = 0; x < ParmakBoyu; ++x)
                    dizi[x] = (i * 31 + p * 7 + x) % 1000;
                k.KayitVerisiYaz(1, 100000 + i, 1, p, 0, dizi, 0);
            }
            k.KartNoYaz(1, 100000 + i, 0, 100000 + i);
            if (i % 7 == 0) {
                k.KayitVerisiYazSayi(1, 100000 + i, 10, 0, bos, 1234);
                k.KayitVerisiYazSayi(1, 100000 + i, 15, 0, bos, 1234);
            }
            k.KullaniciEtkinlestir(1, 100000 + i, 1, 11, 1);
            k.KullaniciAdiYaz(1, 100000 + i, QStringLiteral("Kullanıcı %1").arg(100000 + i));
        }
        k.CihaziEtkinlestir(1, 1);
        const double ham = gecen(t);
        k.BaglantiyiKes();
        out << "the same calls straight through the control: " << ms(ham) << " ms; send is "
            << QString::number(gonder / ham, 'f', 2) << "x that" << Qt::endl;
    }
    // The order matters. The users are read into the staging list first; the stored templates are
    // then deleted, so the first copy-back writes into an empty template table. The second
    // copy-back writes over the rows the first one stored.
    toplu("read into the staging list", &CihazPersonelMotoru::TamponaOku);
    Db::exec(db, QStringLiteral("delete from cihaz_parmakizi"));
    toplu("copy the staging list back", &CihazPersonelMotoru::SecilenleriAktar);
    toplu("copy back again over the stored rows", &CihazPersonelMotoru::SecilenleriAktar);
    {
        // Template reads alone from the terminal the engine sent to, two per user: the baseline
        // for the copy-backs above.
        SbxpcClient k;
        k.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0);
        QVector<int> dizi;
        const double cpu = islemci();
        QElapsedTimer t;
        t.start();
        int yetki = 0, sifre = 0;
        k.CihaziEtkinlestir(1, 0);
        for (int i = 1; i <= n; ++i)
            for (int p = 0; p < 2; ++p)
                k.KayitVerisiAl(1, 100000 + i, 1, p, yetki, dizi, sifre);
        k.CihaziEtkinlestir(1, 1);
        const double sure = gecen(t);
        k.BaglantiyiKes();
        out << "the same template reads straight through the control: " << ms(sure) << " ms wall, "
            << ms((islemci() - cpu) * 1000) << " ms CPU" << Qt::endl;
    }
    // Answers 1 if any checked step fell short, even though every step still ran and printed.
    return tamam ? 0 : 1;
}

} // namespace

static BenchRegistry::Add s_cihazpersonel(QStringLiteral("cihazpersonel"), QStringLiteral("[--users N]"),
                                          cihazpersonel);
