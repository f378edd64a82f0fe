// rvbench import: the log import of a month of punches of a large workforce (the reason-code pass,
// then the engine, as the transfer screen runs them), measured against a bulk load, in the same
// run, of exactly the rows the import wrote into copies of the tables it wrote.
//   rvbench import [--rows N] [--persons P] [--batch B] [--writers W]
//   rvbench import --database NAME [--folder DIR]   imports the rows waiting in NAME
#include "bench/BenchRegistry.h"
#include "bench/BenchYuk.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "terminals/NedenKodlari.h"
#include "terminals/TransferDeposu.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QString secenek(const QStringList &args, const QString &name, const QString &def = QString())
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

bool calistir(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QString e;
    if (!Db::exec(db, sql, binds, &e)) {
        out() << "SQL error: " << e << " in " << sql.left(160) << Qt::endl;
        return false;
    }
    return true;
}

// Multi-row INSERT of bound rows, a few hundred rows per statement.
bool topluEkle(QSqlDatabase db, const QString &basi, int kolon, const QList<QVariantList> &satirlar)
{
    const QString tek =
        QLatin1Char('(') + QStringList(kolon, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    for (int i = 0; i < satirlar.size(); i += 500) {
        const int n = std::min<int>(500, satirlar.size() - i);
        QVariantList b;
        for (int j = 0; j < n; ++j)
            b += satirlar[i + j];
        if (!calistir(db, basi + QStringList(n, tek).join(QLatin1Char(',')), b))
            return false;
    }
    return true;
}

// Persons, plans and N transfer rows: entries and exits over a month, some unknown cards, some
// persons who left mid-month, some cards without their leading zeros, some duplicates.
bool tohumla(QSqlDatabase db, int rows, int persons, int *bilinmeyen)
{
    QRandomGenerator rnd(20240301);
    const QDate bas(2024, 3, 1);
    const bool ok =
        calistir(db,
                 QStringLiteral("insert into puantajgruplari (ID, GrupAdi) values (1, 'Merkez'), (2, 'Vardiya')")) &&
        calistir(db, QStringLiteral("insert into tatiller (id, TatilAdi) values (1, 'Mazeret')")) &&
        calistir(db, QStringLiteral(
                         "insert into nedenkodlari (NedenKodu, NedenAdi, TatilId, Tip) values (5, 'Doktor', 1, 1), "
                         "(88888888, 'Görev', 1, 0)")) &&
        calistir(db, QStringLiteral("insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, "
                                    "EnGecCikis, VardiyaGun) "
                                    "values (1, 'Gündüz', '08:00', '17:00', '06:00', '23:00', 0), "
                                    "(2, 'Akşam', '16:00', '23:59', '14:00', '23:59', 0)")) &&
        calistir(db, QStringLiteral("insert into vardiyagruplari (ID, Aciklama, TusKontrol) values (1, 'Gündüz', 0), "
                                    "(2, 'İki vardiya', 0)")) &&
        calistir(db, QStringLiteral("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values "
                                    "(1, 1, '07:00', '10:00'), (2, 1, '07:00', '10:00'), (2, 2, '15:00', '18:00')")) &&
        calistir(db,
                 QStringLiteral(
                     "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) "
                     "values (1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1), (2, '2024-01-01', 2, 2, 2, 2, 2, 2, 2)"));
    if (!ok)
        return false;
    QList<QVariantList> kisiler;
    for (int p = 1; p <= persons; ++p) {
        const QVariant cikis = p % 50 == 0 ? QVariant(bas.addDays(14)) : QVariant(QMetaType(QMetaType::QDate));
        kisiler << QVariantList{p, QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0')), p % 4 == 0 ? 2 : 1,
                                QDate(2020, 1, 1), cikis};
    }
    if (!topluEkle(db,
                   QStringLiteral("insert into personel (ID, KartNo, HesapGrupKodu, GirisTarihi, CikisTarihi) values "),
                   5, kisiler))
        return false;

    QList<QVariantList> satirlar;
    *bilinmeyen = 0;
    for (int gun = 0; satirlar.size() < rows; ++gun) {
        const QString tarih = bas.addDays(gun).toString(QStringLiteral("yyyy/MM/dd"));
        for (int p = 1; p <= persons && satirlar.size() < rows; ++p) {
            QString kart = QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
            const int zar = rnd.bounded(100);
            if (zar < 2) {
                kart = QStringLiteral("9%1").arg(rnd.bounded(100000, 999999));
                *bilinmeyen += 2; // its entry and its exit
            } else if (zar < 3) {
                kart = QString::number(p); // leading zeros lost on the terminal
            }
            const int giris = 7 * 60 + rnd.bounded(120);
            const int cikis = 16 * 60 + rnd.bounded(150);
            auto saat = [](int m) {
                return QStringLiteral("%1:%2:00")
                    .arg(m / 60, 2, 10, QLatin1Char('0'))
                    .arg(m % 60, 2, 10, QLatin1Char('0'));
            };
            const QString cihaz = QString::number(1 + p % 8);
            satirlar << QVariantList{kart, tarih, saat(giris), cihaz, QStringLiteral("1"), QStringLiteral("0"), 0};
            if (zar == 51 && satirlar.size() < rows) // a reason code keyed just before the exit
                // (a code no card equals: a card that reads as a reason code is taken for one)
                satirlar << QVariantList{QStringLiteral("88888888"), tarih, saat(cikis), cihaz, QStringLiteral("1"),
                                         QStringLiteral("0"),        0};
            if (satirlar.size() < rows)
                satirlar << QVariantList{kart,
                                         tarih,
                                         saat(cikis),
                                         cihaz,
                                         QStringLiteral("0"),
                                         zar == 50 ? QStringLiteral("5") : QStringLiteral("0"),
                                         0};
            if (zar >= 97 && satirlar.size() < rows) // read twice by the terminal
                satirlar << satirlar.last();
        }
    }
    return topluEkle(
        db,
        QStringLiteral("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values "),
        7, satirlar.mid(0, rows));
}

// CPU seconds of this process and of the database server (when it runs on this machine and
// tells its pid file): on a busy machine these move less than the wall clock.
struct Islemci {
    double istemci = 0, sunucu = -1;
};
Islemci islemciSuresi(QSqlDatabase db)
{
    Islemci c;
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    c.istemci = t.tv_sec + t.tv_nsec / 1e9;
    static qint64 pid = -1;
    if (pid < 0) {
        pid = 0;
        QFile f(Db::scalar(db, QStringLiteral("select @@pid_file")).toString());
        if (f.open(QIODevice::ReadOnly))
            pid = f.readAll().trimmed().toLongLong();
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid > 0 && stat.open(QIODevice::ReadOnly)) {
        // utime and stime are fields 14 and 15, after the command name in parentheses.
        const QByteArray d = stat.readAll();
        const QList<QByteArray> f = d.mid(d.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 13)
            c.sunucu = (f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    return c;
}
QString islemciFarki(const Islemci &once, const Islemci &sonra)
{
    QString s = QStringLiteral("client CPU %1 s").arg(sonra.istemci - once.istemci, 0, 'f', 3);
    if (once.sunucu >= 0 && sonra.sunucu >= 0)
        s += QStringLiteral(", server CPU %1 s").arg(sonra.sunucu - once.sunucu, 0, 'f', 2);
    return s;
}

// Pages the server has read from disk into its buffer pool so far: a run whose tables, undo and
// indexes no longer fit the pool reads them again while it imports.
qint64 sayfaOkumalari(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("select variable_value from information_schema.global_status where "
                                         "variable_name='INNODB_BUFFER_POOL_READS'"))
        .toLongLong();
}

// Bytes of redo the server has written so far. A run that writes more redo than the server's
// log holds makes the server flush pages to disk in the middle of the import to free the log.
qint64 redoBaytlari(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("select variable_value from information_schema.global_status where "
                                         "variable_name='INNODB_LSN_CURRENT'"))
        .toLongLong();
}

QString megabayt(qint64 bayt)
{
    return QString::number(double(bayt) / (1024 * 1024), 'f', 0) + QStringLiteral(" MB");
}

// Waits (at most a minute) until the server has purged what the import deleted, so that its
// background work does not fall into the bulk load measured next. Seconds waited.
double temizlikBekle(QSqlDatabase db)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && Db::scalar(db, QStringLiteral("select count from information_schema.innodb_metrics "
                                                                "where name='trx_rseg_history_len'"))
                                          .toLongLong() > 100)
        QThread::msleep(100);
    return t.nsecsElapsed() / 1e9;
}

// The bulk load of the rows the import wrote, into copies of the tables it wrote (with their
// indexes), in one transaction: its movements and reason-code leaves, and the transfer rows it
// marked with an error number. Served from memory as the import's own loads are (LOAD DATA
// LOCAL, or multi-row INSERTs where the server refuses local files), at most 100,000 rows a
// statement so that no statement outlives the connection's time-out.
double yuklemeSuresi(QSqlDatabase db, QString *yol, QString *icerik)
{
    struct Tablo {
        const char *ad;
        QStringList kolonlar;
        const char *kosul;
    };
    const Tablo tablolar[] = {
        {"hareketler",
         {"PersonelID", "Tarih", "GirisSaat", "GirisCihazID", "GirisMudahale", "CikisSaat", "CikisCihazID",
          "CikisMudahale", "NedenKodu", "GirisTipi", "CikisTipi"},
         "1"},
        {"personelizin",
         {"PersonelId", "TatilID", "Tarih", "Basla", "Bitis", "GunIciIzin", "Aciklama", "NedenIzin"},
         "1"},
        {"transfertable",
         {"KartNo", "Tarih", "Saat", "CihazNo", "GCDurum", "NedenKodu", "HataNo", "OnayTipi"},
         "HataNo <> 0"},
    };
    std::vector<std::pair<QString, Db::BulkRows>> veriler; // copy table, its rows
    QStringList parcalar;
    for (const Tablo &t : tablolar) {
        const QString ad = QString::fromLatin1(t.ad);
        Db::BulkRows rows(t.kolonlar);
        int toplam = 0;
        const bool ok = calistir(db, QStringLiteral("drop table if exists %1_kopya").arg(ad)) &&
                        calistir(db, QStringLiteral("create table %1_kopya like %1").arg(ad)) &&
                        Db::readRows(db,
                                     QStringLiteral("select %1 from %2 where %3 order by id")
                                         .arg(t.kolonlar.join(QStringLiteral(", ")), ad, QLatin1String(t.kosul)),
                                     {}, [&](const Db::RawRow &r) {
                                         for (int i = 0; i < r.size(); ++i)
                                             r.isNull(i) ? rows.null() : rows.text(r.text(i));
                                         rows.endRow();
                                         if (rows.rowCount() == 100000) {
                                             toplam += rows.rowCount();
                                             veriler.emplace_back(ad + QStringLiteral("_kopya"), rows);
                                             rows.clear();
                                         }
                                     });
        if (!ok)
            return -1;
        parcalar << QStringLiteral("%1 %2").arg(toplam + rows.rowCount()).arg(ad);
        veriler.emplace_back(ad + QStringLiteral("_kopya"), std::move(rows));
    }
    *icerik = parcalar.join(QStringLiteral(", "));
    QString e;
    Db::BulkPath kullanilan = Db::BulkPath::LoadData;
    QElapsedTimer t;
    const Islemci once = islemciSuresi(db);
    t.start();
    bool ok = calistir(db, QStringLiteral("start transaction"));
    for (size_t i = 0; ok && i < veriler.size(); ++i)
        ok = Db::bulkInsert(db, veriler[i].first, veriler[i].second, &e, &kullanilan);
    ok = ok && calistir(db, QStringLiteral("commit"));
    const double sn = t.nsecsElapsed() / 1e9;
    *icerik += QStringLiteral("; ") + islemciFarki(once, islemciSuresi(db));
    if (!ok) {
        out() << "bulk load failed: " << e << Qt::endl;
        return -1;
    }
    *yol = kullanilan == Db::BulkPath::LoadData ? QStringLiteral("LOAD DATA LOCAL from memory")
                                                : QStringLiteral("multi-row INSERT (no local files)");
    return sn;
}

// What no way of importing goes below on this server: the transfer rows the import deleted
// deleted again from a copy of the table as it was seeded, the rows it marked marked again, and
// the movements and leaves it wrote loaded again into empty copies, by `yazici` connections side
// by side, each in one transaction a block of consecutive ids (the cheapest share for the server)
// and an equal share of the rows: nothing read, locked ahead or decided. The Part has every
// paired row deleted in the transaction that writes what it became, so an import costs at least
// this. Statements as the import bounds them: lists of 500 ids, loads of at most 5,000 rows.
// Seconds, or -1.
double tabanSuresi(const TestDatabase &tdb, int yazici,
                   const std::function<bool(const QString &, const QString &)> &kopyala)
{
    QSqlDatabase db = tdb.db();
    for (const char *t : {"transfertable", "hareketler", "personelizin"})
        if (!calistir(db, QStringLiteral("drop table if exists %1_taban").arg(QLatin1String(t))) ||
            !calistir(db, QStringLiteral("create table %1_taban like %1").arg(QLatin1String(t))))
            return -1;
    if (!kopyala(QStringLiteral("transfertable_taban"), QStringLiteral("transfer_tohum")))
        return -1;
    // The ids the import took (deleted) and marked, read off what it left.
    QSet<qint64> kalan;
    QList<qint64> silinen, isaretli;
    QList<int> hataNo;
    if (!Db::readRows(db, QStringLiteral("select id, HataNo from transfertable"), {},
                      [&](const Db::RawRow &r) {
                          kalan.insert(r.number(0));
                          if (!r.isNull(1) && r.number(1) != 0) {
                              isaretli << r.number(0);
                              hataNo << int(r.number(1));
                          }
                      }) ||
        !Db::readRows(db, QStringLiteral("select id from transfer_tohum order by id"), {}, [&](const Db::RawRow &r) {
            if (!kalan.contains(r.number(0)))
                silinen << r.number(0);
        }))
        return -1;
    struct Tablo {
        QString ad;
        QStringList kolonlar;
        QList<QList<std::optional<QString>>> satirlar;
    };
    std::vector<Tablo> tablolar{
        {QStringLiteral("hareketler"),
         {QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("GirisSaat"),
          QStringLiteral("GirisCihazID"), QStringLiteral("GirisMudahale"), QStringLiteral("CikisSaat"),
          QStringLiteral("CikisCihazID"), QStringLiteral("CikisMudahale"), QStringLiteral("NedenKodu"),
          QStringLiteral("GirisTipi"), QStringLiteral("CikisTipi")},
         {}},
        {QStringLiteral("personelizin"),
         {QStringLiteral("PersonelId"), QStringLiteral("TatilID"), QStringLiteral("Tarih"), QStringLiteral("Basla"),
          QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"), QStringLiteral("Aciklama"),
          QStringLiteral("NedenIzin")},
         {}},
    };
    for (Tablo &t : tablolar)
        if (!Db::readRows(
                db, QStringLiteral("select %1 from %2 order by id").arg(t.kolonlar.join(QStringLiteral(", ")), t.ad),
                {}, [&](const Db::RawRow &r) {
                    QList<std::optional<QString>> satir;
                    for (int i = 0; i < r.size(); ++i)
                        satir << (r.isNull(i) ? std::nullopt : std::optional(r.text(i)));
                    t.satirlar << satir;
                }))
            return -1;
    temizlikBekle(db);

    // Each connection's share, opened before the clock starts.
    const auto pay = [yazici](qsizetype n, int w) { return std::pair{n * w / yazici, n * (w + 1) / yazici}; };
    // (a connection belongs to the thread that opened it).
    std::mutex m;
    std::condition_variable cv;
    bool basla = false;
    int hazir = 0;
    QStringList hatalar;
    std::vector<std::thread> isler;
    for (int w = 0; w < yazici; ++w)
        isler.emplace_back([&, w] {
            const QString ad = QStringLiteral("rvbench_taban_%1").arg(w);
            QString e;
            bool ok = Db::open(ad, tdb.settings(), &e);
            QSqlDatabase c = Db::connection(ad);
            {
                std::unique_lock l(m);
                ++hazir;
                cv.notify_all();
                cv.wait(l, [&] { return basla; });
            }
            ok = ok && Db::exec(c, QStringLiteral("start transaction"), {}, &e);
            const auto [sb, ss] = pay(silinen.size(), w);
            for (qsizetype i = sb; ok && i < ss; i += 500)
                ok = Db::exec(
                    c,
                    Db::keyedDelete(
                        QStringLiteral("transfertable_taban"),
                        QStringLiteral("id in (%1)").arg(Db::idList(silinen.mid(i, std::min<qsizetype>(500, ss - i))))),
                    {}, &e);
            const auto [ib, is] = pay(isaretli.size(), w);
            QMap<int, QList<qint64>> isaretler; // by error number
            for (qsizetype i = ib; i < is; ++i)
                isaretler[hataNo[i]] << isaretli[i];
            for (auto it = isaretler.cbegin(); ok && it != isaretler.cend(); ++it)
                for (qsizetype i = 0; ok && i < it->size(); i += 500)
                    ok = Db::exec(c,
                                  QStringLiteral("update transfertable_taban force index (primary) set HataNo=? where "
                                                 "id in (%1)")
                                      .arg(Db::idList(it->mid(i, 500))),
                                  {it.key()}, &e);
            for (const Tablo &t : tablolar) {
                const auto [yb, ys] = pay(t.satirlar.size(), w);
                for (qsizetype i = yb; ok && i < ys; i += 5000) {
                    Db::BulkRows b(t.kolonlar);
                    for (qsizetype j = i; j < std::min<qsizetype>(ys, i + 5000); ++j) {
                        for (const std::optional<QString> &v : t.satirlar[j])
                            v ? b.text(*v) : b.null();
                        b.endRow();
                    }
                    ok = Db::bulkInsert(c, t.ad + QStringLiteral("_taban"), b, &e);
                }
            }
            ok = ok && Db::exec(c, QStringLiteral("commit"), {}, &e);
            c = QSqlDatabase();
            Db::close(ad);
            if (!ok) {
                std::lock_guard l(m);
                hatalar << e;
            }
        });
    QElapsedTimer t;
    {
        std::unique_lock l(m);
        cv.wait(l, [&] { return hazir == yazici; });
        basla = true;
        t.start();
    }
    cv.notify_all();
    for (std::thread &i : isler)
        i.join();
    const double sn = t.nsecsElapsed() / 1e9;
    if (!hatalar.isEmpty()) {
        out() << "floor failed: " << hatalar.first() << Qt::endl;
        return -1;
    }
    return sn;
}

int mevcutVeritabani(const QStringList &args)
{
    const QString ad = secenek(args, QStringLiteral("--database"));
    if (!Db::isSafeIdentifier(ad)) {
        out() << "invalid database name" << Qt::endl;
        return 2;
    }
    const QString klasor = secenek(args, QStringLiteral("--folder"), QCoreApplication::applicationDirPath());
    ProgramFolder::setPath(klasor);
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    AktarimAyarlari a;
    a.GirisSTR = ini.readString(QStringLiteral("Ayarlar"), QStringLiteral("GirisSTR"), QStringLiteral("1")).left(10);
    a.CikisSTR = ini.readString(QStringLiteral("Ayarlar"), QStringLiteral("CikisSTR"), QStringLiteral("0")).left(10);
    const QString transferDb =
        ini.readString(QStringLiteral("Ayarlar"), QStringLiteral("TransferTabloDataBase")).trimmed();
    DbSettings s = TestDatabase::serverSettings();
    s.database = ad;
    QString e;
    if (!Db::open(QStringLiteral("bench"), s, &e)) {
        out() << "cannot connect: " << e << Qt::endl;
        return 1;
    }
    bool ok;
    {
        QSqlDatabase db = Db::connection(QStringLiteral("bench"));
        // The prefix only when that database holds a transfer table, as the program decides it.
        if (!transferDb.isEmpty() && Db::isSafeIdentifier(transferDb) &&
            Db::scalar(db,
                       QStringLiteral("select count(*) from information_schema.tables where table_schema=? and "
                                      "table_name='transfertable'"),
                       {transferDb})
                    .toInt() > 0)
            a.TransferTabloOnEki = transferDb + QLatin1Char('.');
        a.TransferCihazFiltreTip =
            Db::scalar(db, QStringLiteral("select DegerInt from genel_ayarlar where Alan='TransferCihazFiltreTip'"))
                .toInt();
        TransferDeposu depo(db, a);
        AktarimSayaclari sayac;
        QElapsedTimer t;
        t.start();
        // The reason-code pass too, as the transfer screen runs it.
        NedenKoduSonucu neden;
        ok = depo.NedenKodlariylaTumunuIsle(&neden, sayac, &e);
        out() << "IslenenKayitSayisi: " << sayac.IslenenKayitSayisi << Qt::endl;
        out() << "HataliKayitSayisi: " << sayac.HataliKayitSayisi << Qt::endl;
        out() << "seconds: " << t.nsecsElapsed() / 1e9 << Qt::endl;
        if (!ok)
            out() << "stopped: " << e << Qt::endl;
    }
    Db::close(QStringLiteral("bench"));
    return ok ? 0 : 1;
}

struct Olcum {
    double saniye = 0, yukleme = 0, taban = 0;
    double oran() const { return saniye / yukleme; }
};

// "min / median / max" of the figures.
QString dagilim(QList<double> v, int basamak = 2)
{
    std::sort(v.begin(), v.end());
    const double orta = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return QStringLiteral("%1 / %2 / %3")
        .arg(v.first(), 0, 'f', basamak)
        .arg(orta, 0, 'f', basamak)
        .arg(v.last(), 0, 'f', basamak);
}

int importBench(const QStringList &args)
{
    if (args.contains(QStringLiteral("--database")))
        return mevcutVeritabani(args);
    const int rows = secenek(args, QStringLiteral("--rows"), QStringLiteral("100000")).toInt();
    const int persons = secenek(args, QStringLiteral("--persons"), QStringLiteral("2000")).toInt();
    const int batch = secenek(args, QStringLiteral("--batch"), QString::number(AktarimAyarlari().SatirGrubu)).toInt();
    const int yazicilar = secenek(args, QStringLiteral("--writers"), QStringLiteral("0")).toInt();
    const int kosular = std::max(1, secenek(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());
    const bool yuklu = secenek(args, QStringLiteral("--load"), QStringLiteral("on")) != QLatin1String("off");
    const bool sunucuTurleri = args.contains(QStringLiteral("--server-variants"));
    const bool tabanli = args.contains(QStringLiteral("--floor"));
    out() << "import: seeding its own benchmark data, " << rows << " transfer rows of " << persons
          << " persons in a throwaway database (--database NAME imports an existing database instead)" << Qt::endl;
    TestDatabase tdb(TestDatabase::Initial, QStringLiteral("bench"));
    if (!tdb.isValid()) {
        out() << "no database: " << tdb.error() << Qt::endl;
        return 1;
    }
    QString e;
    int bilinmeyen = 0;
    QElapsedTimer t;
    t.start();
    if (!tohumla(tdb.db(), rows, persons, &bilinmeyen))
        return 1;
    out() << "seeded " << rows << " transfer rows for " << persons << " persons in " << t.elapsed() / 1000.0 << " s"
          << Qt::endl;
    // The rows as seeded, put back before every run, copied in runs of the key: a DELETE or a
    // copy of a million rows in one statement outlives the connection's time-out on a busy
    // machine.
    const qint64 sonId = Db::scalar(tdb.db(), QStringLiteral("select coalesce(max(id), 0) from transfertable")).toLongLong();
    const auto kopyala = [&](const QString &hedef, const QString &kaynak) {
        bool ok = true;
        for (qint64 bas = 0; ok && bas < sonId; bas += 100000)
            ok = calistir(tdb.db(),
                          QStringLiteral("insert into %1 select * from %2 where id > ? and id <= ?").arg(hedef, kaynak),
                          {bas, bas + 100000});
        return ok;
    };
    if (!calistir(tdb.db(), QStringLiteral("create table transfer_tohum like transfertable")) ||
        !kopyala(QStringLiteral("transfer_tohum"), QStringLiteral("transfertable")))
        return 1;
    AktarimAyarlari a;
    a.SatirGrubu = batch;
    a.Yazicilar = yazicilar;
    const auto sifirla = [&] {
        return calistir(tdb.db(), QStringLiteral("truncate table hareketler")) &&
               calistir(tdb.db(), QStringLiteral("truncate table personelizin")) &&
               calistir(tdb.db(), QStringLiteral("truncate table transfertable")) &&
               kopyala(QStringLiteral("transfertable"), QStringLiteral("transfer_tohum"));
    };
    NedenKoduSonucu neden;
    // With the reason-code pass, as the transfer screen runs it.
    const auto aktar = [&](TransferDeposu &d, AktarimSayaclari &s, double *saniye) {
        t.start();
        const bool tamam = d.NedenKodlariylaTumunuIsle(&neden, s, &e);
        *saniye = t.nsecsElapsed() / 1e9;
        return tamam;
    };

    BenchYuk yuk(tdb.settings(), yuklu);
    out() << yuk.tarif() << "; load average before: " << yukOrtalamasi() << " (uptime: 1, 5, 15 min)" << Qt::endl;
    out() << "the server's redo log holds "
          << megabayt(Db::scalar(tdb.db(), QStringLiteral("select @@global.innodb_log_file_size")).toLongLong())
          << Qt::endl;
    QList<Olcum> olcumler;
    QList<double> tekYuklemeler; // every bulk load
    double enKotuTekOran = 0;     // the import against the fastest of its bulk loads, worst run
    AktarimSayaclari ilkSayac;
    long bellek = 0, oncekiBellek = 0;
    for (int k = 1; k <= kosular; ++k) {
        if (!sifirla())
            return 1;
        temizlikBekle(tdb.db());
        TransferDeposu depo(tdb.db(), a);
        AktarimSayaclari sayac;
        resetPeakMemory();
        oncekiBellek = currentMemoryKiB();
        double saniye = 0;
        const Islemci once = islemciSuresi(tdb.db());
        const qint64 sayfaOnce = sayfaOkumalari(tdb.db());
        const qint64 redoOnce = redoBaytlari(tdb.db());
        const bool ok = aktar(depo, sayac, &saniye);
        const Islemci sonra = islemciSuresi(tdb.db());
        const qint64 sayfa = sayfaOkumalari(tdb.db()) - sayfaOnce;
        const qint64 redo = redoBaytlari(tdb.db()) - redoOnce;
        bellek = std::max(bellek, peakMemoryKiB() - oncekiBellek);
        if (!ok) {
            out() << "run " << k << ": import failed: " << e << " (load average " << yukOrtalamasi() << ")"
                  << Qt::endl;
            return 1;
        }
        if (k == 1)
            ilkSayac = sayac;
        else if (sayac.IslenenKayitSayisi != ilkSayac.IslenenKayitSayisi ||
                 sayac.HataliKayitSayisi != ilkSayac.HataliKayitSayisi)
            out() << "run " << k << ": COUNTERS DIFFER from the first run" << Qt::endl;
        QString yol, icerik;
        const double temizlik = temizlikBekle(tdb.db());
        // The bulk load three times over, its median the measure: one load of half a second
        // beside other work takes from half to twice its usual time, as the other work pauses
        // or presses, and the import's own time spreads much less.
        QList<double> yuklemeSureleri;
        for (int i = 0; i < 3; ++i) {
            const double y = yuklemeSuresi(tdb.db(), &yol, &icerik);
            if (y <= 0)
                return 1;
            yuklemeSureleri << y;
            tekYuklemeler << y;
        }
        std::sort(yuklemeSureleri.begin(), yuklemeSureleri.end());
        const double yukleme = yuklemeSureleri[1];
        const double taban = tabanli ? tabanSuresi(tdb, std::max(1, depo.KullanilanYazici()), kopyala) : 0;
        if (tabanli && taban <= 0)
            return 1;
        olcumler.push_back({saniye, yukleme, taban});
        enKotuTekOran = std::max(enKotuTekOran, saniye / yuklemeSureleri[0]);
        out() << "run " << k << ": import " << QString::number(saniye, 'f', 3) << " s, bulk load "
              << QString::number(yukleme, 'f', 3) << " s (median of " << QString::number(yuklemeSureleri[0], 'f', 3)
              << ", " << QString::number(yuklemeSureleri[1], 'f', 3) << ", "
              << QString::number(yuklemeSureleri[2], 'f', 3) << "), import / bulk load "
              << QString::number(saniye / yukleme, 'f', 2) << "; " << depo.KullanilanYazici() << " writers, "
              << islemciFarki(once, sonra) << ", " << sayfa << " pages read from disk, " << megabayt(redo)
              << " of redo; load average "
              << yukOrtalamasi() << Qt::endl;
        if (tabanli)
            out() << "  floor " << QString::number(taban, 'f', 3) << " s: floor / bulk load "
                  << QString::number(taban / yukleme, 'f', 2) << ", import / floor "
                  << QString::number(saniye / taban, 'f', 2) << Qt::endl;
        if (k == 1) {
            const int hareket = Db::scalar(tdb.db(), QStringLiteral("select count(*) from hareketler")).toInt();
            out() << "  rows: " << sayac.IslenenKayitSayisi << " (HataliKayitSayisi " << sayac.HataliKayitSayisi
                  << ", rows with unknown cards seeded " << bilinmeyen << ", movements written " << hareket
                  << "); reason-code pass: " << neden.islenen << " reason rows (" << neden.birlesen << " merged)"
                  << Qt::endl;
            out() << "  SQL statements per row: "
                  << double(depo.KomutSayisi()) / std::max(1, sayac.IslenenKayitSayisi) << " ("
                  << depo.KomutSayisi() << " statements, batch " << batch << ", at most " << depo.SatirSiniri()
                  << " rows a write statement)" << Qt::endl;
            const AktarimSureleri &sr = depo.Sureler();
            out() << "  phases" << (depo.KullanilanYazici() > 1 ? " (summed over the writers)" : "") << ": reading "
                  << sr.okuma << " s, deciding " << sr.karar << " s, writing and commit " << sr.yazma
                  << " s, deleting and marking transfer rows " << sr.silme
                  << " s; before them: the reason-code pass beside the read of the waiting rows, then "
                     "their persons and the writers' shares "
                  << sr.hazirlik << " s" << Qt::endl;
            out() << "  bulk load: " << yol << ", the rows the import wrote into copies of its tables: " << icerik
                  << "; after " << QString::number(temizlik, 'f', 1)
                  << " s waiting for the server to purge the rows the import deleted" << Qt::endl;
        }
    }
    if (yuk.acik() && !yuk.hata().isEmpty())
        out() << "the load connection stopped: " << yuk.hata() << Qt::endl;
    QList<double> oranlar, saniyeler, yuklemeler, mikro, tabanlar, tabanOranlari, tabanaGore;
    for (const Olcum &o : std::as_const(olcumler)) {
        if (tabanli) {
            tabanlar << o.taban;
            tabanOranlari << o.taban / o.yukleme;
            tabanaGore << o.saniye / o.taban;
        }
        oranlar << o.oran();
        saniyeler << o.saniye;
        yuklemeler << o.yukleme;
        mikro << o.saniye * 1e6 / std::max(1, rows);
    }
    out() << "import over " << kosular << " runs of " << rows << " rows, " << (yuk.acik() ? "under load" : "no load")
          << " (" << yuk.yuklemeler() << " loads beside it; load average after: " << yukOrtalamasi()
          << "), min / median / max:" << Qt::endl;
    out() << "  import seconds: " << dagilim(saniyeler, 3) << Qt::endl;
    out() << "  bulk load seconds (a run's median): " << dagilim(yuklemeler, 3) << "; every bulk load: "
          << dagilim(tekYuklemeler, 3) << Qt::endl;
    out() << "  import / bulk load: " << dagilim(oranlar) << " (goal: worst <= 3 under load, <= 2 quiet); "
          << "worst against the fastest of its run's bulk loads: " << QString::number(enKotuTekOran, 'f', 2)
          << Qt::endl;
    out() << "  us per row: " << dagilim(mikro) << Qt::endl;
    if (tabanli) {
        out() << "  floor seconds (the import's deletes, marks and loads side by side, nothing read or decided): "
              << dagilim(tabanlar, 3) << Qt::endl;
        out() << "  floor / bulk load: " << dagilim(tabanOranlari) << "; import / floor: " << dagilim(tabanaGore)
              << Qt::endl;
        for (const char *t : {"transfertable", "hareketler", "personelizin"})
            calistir(tdb.db(), QStringLiteral("drop table if exists %1_taban").arg(QLatin1String(t)));
    }
    out() << "import rows per second (median run): "
          << qRound64(ilkSayac.IslenenKayitSayisi / std::max(1e-9, [&] {
                 QList<double> v = saniyeler;
                 std::sort(v.begin(), v.end());
                 return v[v.size() / 2];
             }()))
          << Qt::endl;
    out() << "peak memory KiB added by a run: " << bellek << Qt::endl;
    const PerRow satirBasi{[&] {
                               QList<double> v = mikro;
                               std::sort(v.begin(), v.end());
                               return v[v.size() / 2];
                           }(),
                           double(bellek) * 1024 / std::max(1, rows)};
    out() << perRowLine(satirBasi) << Qt::endl;

    if (!sunucuTurleri)
        return 0;
    // The same import on a server as users have it: every commit flushed to disk (the server
    // default; this server leaves it to the system), with and without local files (MySQL 8's
    // default is without).
    const double yukleme = olcumler.last().yukleme;
    const QVariant eski = Db::scalar(tdb.db(), QStringLiteral("select @@global.innodb_flush_log_at_trx_commit"));
    if (eski.toInt() != 1 && !calistir(tdb.db(), QStringLiteral("set global innodb_flush_log_at_trx_commit=1")))
        return 1;
    for (const bool yerel : {true, false}) {
        Db::setLocalLoadAllowed(tdb.db(), yerel);
        TransferDeposu d(tdb.db(), a);
        AktarimSayaclari s;
        double sn = 0;
        const bool tamam = sifirla() && aktar(d, s, &sn);
        out() << "on a server with commits flushed to disk, "
              << (yerel ? "LOAD DATA LOCAL: " : "no local files (INSERTs): ")
              << (tamam ? QString::number(sn, 'f', 3) + QStringLiteral(" s, / bulk load: ") +
                              QString::number(sn / yukleme, 'f', 2)
                        : e)
              << Qt::endl;
    }
    Db::setLocalLoadAllowed(tdb.db(), true);
    calistir(tdb.db(), QStringLiteral("set global innodb_flush_log_at_trx_commit=%1").arg(eski.toInt()));
    return 0;
}

} // namespace

bool seedImportWorkplace(QSqlDatabase db, int rows, int persons, int *unknownCards)
{
    return tohumla(db, rows, persons, unknownCards);
}

namespace {

BenchRegistry::Add registerImport(
    QStringLiteral("import"),
    QStringLiteral("[--rows N] [--persons N] [--runs N] [--load on|off] [--batch N] [--writers N] [--floor] "
                   "[--server-variants] | "
                   "--database NAME [--folder DIR]"),
    importBench);

} // namespace
