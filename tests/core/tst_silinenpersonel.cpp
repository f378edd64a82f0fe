// The archive of deleted personnel: a person archived with every column of every per-person table
// and restored under a new id as the same person; a failing step anywhere leaves everything as it
// was and names the step; a card number in use refuses the restore; a purge removes every archived
// row; a row written by another connection while a person is archived is never lost.
#include "core/SilinenPersonelDeposu.h"
#include "core/VeritabaniGuncelle.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace SilinenPersonelDeposu;

namespace {

struct Tablo {
    QString ad, kisi;
};

// The person's tables: `personel` itself and every per-person table.
QList<Tablo> tablolar()
{
    QList<Tablo> l = {{QStringLiteral("personel"), QStringLiteral("ID")}};
    for (const Adim &a : DetayAdimlari())
        l << Tablo{a.tablo, a.kisiAlani};
    return l;
}

QString metin(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

// Every row of a person in a table as "column=value" texts, without the row's key and the person
// column, sorted: what must come back whole.
QStringList satirlar(QSqlDatabase db, const Tablo &t, qint64 id)
{
    QSqlQuery q;
    if (!Db::exec(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.ad, t.kisi), {id}, nullptr, &q))
        return {QStringLiteral("okunamadı")};
    QStringList l;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList alanlar;
        for (int i = 0; i < r.count(); ++i) {
            const QString ad = r.fieldName(i);
            if (ad.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ||
                ad.compare(t.kisi, Qt::CaseInsensitive) == 0)
                continue;
            alanlar << ad + QLatin1Char('=') + metin(r.value(i));
        }
        l << alanlar.join(QLatin1Char(' '));
    }
    l.sort();
    return l;
}

QMap<QString, QStringList> kisiGoruntusu(QSqlDatabase db, qint64 id)
{
    QMap<QString, QStringList> m;
    for (const Tablo &t : tablolar())
        m.insert(t.ad, satirlar(db, t, id));
    return m;
}

// A value for a column of the given type that differs from its default and from the values of
// other rows (`n`), and fits.
QVariant deger(const QString &veriTipi, const QString &sutunTipi, qint64 uzunluk, int n)
{
    const QString t = veriTipi.toLower();
    if (t == QLatin1String("tinyint"))
        return 1 + n % 100;
    if (t == QLatin1String("smallint"))
        return 1000 + n;
    if (t.endsWith(QLatin1String("int")))
        return 100000 + n;
    if (t == QLatin1String("decimal") || t == QLatin1String("float") || t == QLatin1String("double"))
        return QStringLiteral("%1.25").arg(10 + n);
    if (t == QLatin1String("date"))
        return QDate(2026, 1, 1).addDays(n).toString(Qt::ISODate);
    if (t == QLatin1String("datetime"))
        return QDate(2026, 1, 1).addDays(n).toString(Qt::ISODate) + QStringLiteral(" 07:08:09");
    if (t == QLatin1String("time"))
        return QStringLiteral("07:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'));
    if (t.contains(QLatin1String("blob")))
        return QByteArray("\x00\xff\x01", 3) + QByteArray::number(n);
    Q_UNUSED(sutunTipi);
    // Texts: Turkish letters and a quote, cut to the column.
    const QString s = QStringLiteral("Ğü'ş %1").arg(n);
    return uzunluk > 0 ? s.left(int(uzunluk)) : s;
}

// Inserts a row into a person's table with every column but the key given a value.
bool satirEkle(QSqlDatabase db, const Tablo &t, qint64 id, int n, const QVariantMap &sabit = {})
{
    QSqlQuery q;
    if (!Db::exec(db,
                  QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, COLUMN_KEY "
                                 "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                  {t.ad}, nullptr, &q))
        return false;
    QStringList sutunlar, isaretler;
    QVariantList degerler;
    while (q.next()) {
        const QString ad = q.value(0).toString();
        if (q.value(4).toString() == QLatin1String("PRI") && ad.compare(t.kisi, Qt::CaseInsensitive) != 0)
            continue;
        sutunlar << Db::quoteIdentifier(ad);
        isaretler << QStringLiteral("?");
        if (ad.compare(t.kisi, Qt::CaseInsensitive) == 0)
            degerler << id;
        else if (sabit.contains(ad))
            degerler << sabit.value(ad);
        else
            degerler << deger(q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong(), n++);
    }
    QString hata;
    const bool ok = Db::exec(
        db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.ad, sutunlar.join(','), isaretler.join(',')),
        degerler, &hata);
    if (!ok)
        qWarning("%s: %s", qPrintable(t.ad), qPrintable(hata));
    return ok;
}

// A person with two rows in every per-person table.
bool kisiEkle(QSqlDatabase db, qint64 id, const QString &kartNo)
{
    const QList<Tablo> l = tablolar();
    if (!satirEkle(db, l[0], id, int(id) * 7, {{QStringLiteral("KartNo"), kartNo}}))
        return false;
    for (int i = 1; i < l.size(); ++i)
        for (int n : {1, 2})
            if (!satirEkle(db, l[i], id, int(id) * 100 + i * 10 + n))
                return false;
    return true;
}

// The codes of an archive on the full database in which step `hatali` failed (0: none).
QString kod(int hatali)
{
    QString s = QStringLiteral(",%1").arg(hatali == 1 ? 1 : 0);
    for (const Adim &a : DetayAdimlari())
        s += QStringLiteral(",%1").arg(a.no == hatali ? a.no : 0);
    return s;
}

} // namespace

class TestSilinenPersonel : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase db() const { return m_db->db(); }
    bool sql(const QString &s)
    {
        QString hata;
        const bool ok = Db::exec(db(), s, {}, &hata);
        if (!ok)
            qWarning("%s", qPrintable(hata));
        return ok;
    }
    int sayi(const QString &s, const QVariantList &degerler = {}) { return Db::scalar(db(), s, degerler).toInt(); }
    // Rows in every archive table, by table.
    QMap<QString, int> arsivSayilari()
    {
        QMap<QString, int> m;
        m.insert(QStringLiteral("silinen_personel"), sayi(QStringLiteral("SELECT COUNT(*) FROM silinen_personel")));
        for (const Adim &a : DetayAdimlari())
            m.insert(a.tablo, sayi(QStringLiteral("SELECT COUNT(*) FROM silinen_%1").arg(a.tablo)));
        return m;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(sql("DELETE FROM personel"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Every column of every per-person table has its place in the archive twin: nothing of a
    // person is left out of the archive.
    void ikizlerHerSutunuTasir()
    {
        for (const Tablo &t : tablolar()) {
            const QStringList canli =
                queryRows(db(), QStringLiteral("SELECT LOWER(COLUMN_NAME) FROM information_schema.COLUMNS WHERE "
                                               "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                                    .arg(t.ad));
            const QStringList ikiz =
                queryRows(db(), QStringLiteral("SELECT LOWER(COLUMN_NAME) FROM information_schema.COLUMNS WHERE "
                                               "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'silinen_%1'")
                                    .arg(t.ad));
            QVERIFY2(!canli.isEmpty(), qPrintable(t.ad));
            for (const QString &s : canli)
                QVERIFY2(ikiz.contains(s), qPrintable(QStringLiteral("silinen_%1.%2").arg(t.ad, s)));
        }
    }

    // Archive then restore: the same person with every row of every table, under a new id that
    // no one had; the neighbour is untouched; the archive holds nothing of the person afterwards.
    void arsivleVeGeriAl()
    {
        // Ids above those of the later tests: a restored person takes the server's next id, which
        // must not be one that a later test inserts.
        QVERIFY(kisiEkle(db(), 1007, QStringLiteral("K7")));
        QVERIFY(kisiEkle(db(), 1008, QStringLiteral("K8")));
        const auto once = kisiGoruntusu(db(), 1007);
        const auto komsu = kisiGoruntusu(db(), 1008);
        for (const QString &t : once.keys())
            QVERIFY2(once[t].size() == (t == QLatin1String("personel") ? 1 : 2), qPrintable(t));
        // The columns the first archive left out are there to be kept.
        for (const char *s : {"Notlar=", "IBAN=", "Ayrilma_Nedeni=", "BankaHesapNo=", "Resim=00ff01"})
            QVERIFY2(once["personel"][0].contains(QLatin1String(s)), s);
        QVERIFY(once["hareketler"][0].contains(QLatin1String("GirisTipi=")));

        Sonuc s;
        QVERIFY2(Arsivle(db(), 1007, &s), qPrintable(s.hataKodu + s.hata));
        QCOMPARE(s.hataKodu, kod(0));
        QVERIFY(s.arsivId > 0);
        for (const Tablo &t : tablolar())
            QVERIFY2(satirlar(db(), t, 1007).isEmpty(), qPrintable(t.ad));
        QCOMPARE(sayi("SELECT EskiID FROM silinen_personel WHERE ID = ?", {s.arsivId}), 1007);
        // The archive rows point at the archive entry and hold the same values.
        for (const Tablo &t : tablolar().mid(1))
            QCOMPARE(satirlar(db(), {QStringLiteral("silinen_") + t.ad, t.kisi}, s.arsivId), once[t.ad]);
        QCOMPARE(kisiGoruntusu(db(), 1008), komsu);

        const int enBuyuk = sayi("SELECT MAX(ID) FROM personel");
        Sonuc g;
        QCOMPARE(GeriAl(db(), s.arsivId, &g), GeriAlma::Tamam);
        QVERIFY(g.yeniId > 1007);
        QVERIFY(g.yeniId > enBuyuk);
        QCOMPARE(kisiGoruntusu(db(), g.yeniId), once);
        QCOMPARE(kisiGoruntusu(db(), 1008), komsu);
        const auto bos = arsivSayilari();
        for (auto it = bos.cbegin(); it != bos.cend(); ++it)
            QVERIFY2(it.value() == 0, qPrintable(it.key()));
    }

    // A failure in any step, or in the delete that follows, leaves the live rows and the archive
    // as they were and names the step in the code (person 1008 of the test above).
    void arizalar_data()
    {
        QTest::addColumn<QString>("kur");
        QTest::addColumn<QString>("kaldir");
        QTest::addColumn<QString>("beklenenKod");
        QTest::addColumn<int>("adim");
        const QString tetik = QStringLiteral("CREATE TRIGGER ariza BEFORE %1 ON %2 FOR EACH ROW "
                                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Deneme arızası'");
        const QString birak = QStringLiteral("DROP TRIGGER ariza");
        QTest::newRow("person copy") << tetik.arg("INSERT", "silinen_personel") << birak << ",1" << 1;
        QTest::newRow("extra incomes") << tetik.arg("INSERT", "silinen_personelekgelirler") << birak << kod(4) << 4;
        QTest::newRow("door passes, the later steps still run")
            << tetik.arg("INSERT", "silinen_access_hareketler") << birak << kod(12) << 12;
        QTest::newRow("timesheet results") << tetik.arg("INSERT", "silinen_hesap_sonuclari") << birak << kod(17) << 17;
        // A terminal id that the archive column cannot hold whole is not cut short.
        QTest::newRow("value cut short") << "ALTER TABLE silinen_hareketler MODIFY GirisCihazID tinyint(4)"
                                         << "ALTER TABLE silinen_hareketler MODIFY GirisCihazID int(11) default NULL"
                                         << kod(2) << 2;
        QTest::newRow("delete of the live rows") << tetik.arg("DELETE", "hareketler") << birak << kod(0) + ",2" << 2;
        QTest::newRow("delete of the person") << tetik.arg("DELETE", "personel") << birak << kod(0) + ",1" << 1;
    }
    void arizalar()
    {
        QFETCH(QString, kur);
        QFETCH(QString, kaldir);
        QFETCH(QString, beklenenKod);
        QFETCH(int, adim);
        const auto once = kisiGoruntusu(db(), 1008);
        QVERIFY(!once["personel"].isEmpty());
        const auto arsivOnce = arsivSayilari();
        QVERIFY(sql(kur));
        Sonuc s;
        const bool ok = Arsivle(db(), 1008, &s);
        QVERIFY(sql(kaldir));
        QVERIFY(!ok);
        QCOMPARE(s.hataKodu, beklenenKod);
        QCOMPARE(s.hataSayisi, 1);
        QCOMPARE(s.hatalar.size(), 1);
        QCOMPARE(s.hatalar[0].adim, adim);
        QVERIFY(!s.hatalar[0].sql.isEmpty());
        QVERIFY2(!s.hatalar[0].sql.contains(QLatin1Char('?')), qPrintable(s.hatalar[0].sql));
        QVERIFY2(s.hatalar[0].hata.contains(QStringLiteral("Deneme arızası")) ||
                     s.hatalar[0].hata.contains(QStringLiteral("aktarılamadı")),
                 qPrintable(s.hatalar[0].hata));
        QCOMPARE(kisiGoruntusu(db(), 1008), once);
        QCOMPARE(arsivSayilari(), arsivOnce);
    }

    // Without the cafeteria and door tables their steps do not run: seven codes for the steps
    // that always run, one for each other step whose tables are there, and the person goes.
    void kosulluAdimlar()
    {
        TestDatabase t(TestDatabase::InitialOnly, QStringLiteral("moduller"));
        QVERIFY2(t.isValid(), qPrintable(t.error()));
        QStringList hatalar;
        QVERIFY(Guncelle(t.db(), {}, &hatalar));
        QVERIFY(Db::exec(t.db(), QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (3, '3')")));
        Sonuc s;
        QVERIFY2(Arsivle(t.db(), 3, &s), qPrintable(s.hata));
        // 1-7 always; 8 annual leave, 15-18 the person's assets, overtime plans and timesheet.
        QCOMPARE(s.hataKodu, QStringLiteral(",0,0,0,0,0,0,0,0,0,0,0,0"));
        QCOMPARE(Db::scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), 0);
        QVERIFY(Db::exec(t.db(), QStringLiteral("DROP TABLE silinen_personelizin")));
        QVERIFY(Db::exec(t.db(), QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (4, '4')")));
        QVERIFY(!Arsivle(t.db(), 4, &s));
        QCOMPARE(s.hataKodu, QStringLiteral(",0,0,3,0,0,0,0,0,0,0,0,0"));
        QCOMPARE(Db::scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), 1);
    }

    // The restore checks the archived card number against the live persons: a clash changes
    // nothing; an empty card number clashes with a live person whose card number is empty.
    void kartCakismasi_data()
    {
        QTest::addColumn<QString>("arsivKart");
        QTest::addColumn<QString>("canliKart");
        QTest::addColumn<bool>("yuklenir");
        QTest::newRow("same card") << "K9"
                                   << "K9" << false;
        QTest::newRow("other card") << "K9"
                                    << "K10" << true;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("empty, live has one") << ""
                                             << "K10" << true;
    }
    void kartCakismasi()
    {
        QFETCH(QString, arsivKart);
        QFETCH(QString, canliKart);
        QFETCH(bool, yuklenir);
        QVERIFY(kisiEkle(db(), 9, arsivKart));
        Sonuc s;
        QVERIFY(Arsivle(db(), 9, &s));
        QVERIFY(sql(QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (10, '%1')").arg(canliKart)));
        const auto arsivOnce = arsivSayilari();
        const int kisiler = sayi("SELECT COUNT(*) FROM personel");
        Sonuc g;
        const GeriAlma sonuc = GeriAl(db(), s.arsivId, &g);
        QCOMPARE(sonuc, yuklenir ? GeriAlma::Tamam : GeriAlma::KartNoKullaniliyor);
        QCOMPARE(sayi("SELECT COUNT(*) FROM personel"), kisiler + (yuklenir ? 1 : 0));
        if (!yuklenir) {
            QCOMPARE(arsivSayilari(), arsivOnce);
            // A card number changed in the archive lets it through.
            QVERIFY(sql(QStringLiteral("UPDATE silinen_personel SET KartNo = 'K11' WHERE ID = %1").arg(s.arsivId)));
            QCOMPARE(GeriAl(db(), s.arsivId, &g), GeriAlma::Tamam);
            QCOMPARE(queryRows(db(), QStringLiteral("SELECT KartNo FROM personel WHERE ID = %1").arg(g.yeniId)),
                     QStringList{"K11"});
        }
        QCOMPARE(sayi("SELECT COUNT(*) FROM silinen_personel WHERE ID = ?", {s.arsivId}), 0);
        QVERIFY(sql(QStringLiteral("DELETE FROM personel WHERE ID IN (10, %1)").arg(g.yeniId)));
        for (const Tablo &t : tablolar().mid(1))
            QVERIFY(sql(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.ad, t.kisi).arg(g.yeniId)));
    }

    // A restore whose step fails puts nothing back and keeps the archive entry whole; one of an
    // entry purged meanwhile finds nothing.
    void geriAlmaHatasi()
    {
        QVERIFY(kisiEkle(db(), 11, QStringLiteral("K12")));
        Sonuc s;
        QVERIFY(Arsivle(db(), 11, &s));
        const auto arsivOnce = arsivSayilari();
        const int kisiler = sayi("SELECT COUNT(*) FROM personel");
        const int izinler = sayi("SELECT COUNT(*) FROM personelizin");
        QVERIFY(sql("CREATE TRIGGER ariza BEFORE INSERT ON personelizin FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Deneme arızası'"));
        Sonuc g;
        const GeriAlma sonuc = GeriAl(db(), s.arsivId, &g);
        QVERIFY(sql("DROP TRIGGER ariza"));
        QCOMPARE(sonuc, GeriAlma::Hata);
        QCOMPARE(g.hataKodu, kod(3));
        QCOMPARE(g.yeniId, 0);
        QVERIFY(g.hatalar.value(0).hata.contains(QStringLiteral("Deneme arızası")));
        QCOMPARE(sayi("SELECT COUNT(*) FROM personel"), kisiler);
        QCOMPARE(sayi("SELECT COUNT(*) FROM personelizin"), izinler);
        QCOMPARE(arsivSayilari(), arsivOnce);

        QVERIFY(KaliciSil(db(), s.arsivId));
        QCOMPARE(GeriAl(db(), s.arsivId, &g), GeriAlma::Bulunamadi);
        QCOMPARE(sayi("SELECT COUNT(*) FROM personel"), kisiler);
    }

    // A purge removes the archived person and every archived row of him (annual leave and the
    // later tables included), and nothing of another archived person.
    void kaliciSil()
    {
        QVERIFY(kisiEkle(db(), 13, QStringLiteral("K13")));
        QVERIFY(kisiEkle(db(), 14, QStringLiteral("K14")));
        Sonuc a, b;
        QVERIFY(Arsivle(db(), 13, &a));
        QVERIFY(Arsivle(db(), 14, &b));
        QVERIFY(KaliciSil(db(), a.arsivId));
        QCOMPARE(sayi("SELECT COUNT(*) FROM silinen_personel WHERE ID = ?", {a.arsivId}), 0);
        for (const Tablo &t : tablolar().mid(1)) {
            const QString ikiz = QStringLiteral("SELECT COUNT(*) FROM silinen_%1 WHERE %2 = ?").arg(t.ad, t.kisi);
            QVERIFY2(sayi(ikiz, {a.arsivId}) == 0, qPrintable(t.ad));
            QVERIFY2(sayi(ikiz, {b.arsivId}) == 2, qPrintable(t.ad));
        }
        QVERIFY(KaliciSil(db(), b.arsivId));
    }

    // A movement another connection writes for the person while the archive runs is either
    // archived with him or left in place: never deleted without its copy.
    void eszamanliYazma_data()
    {
        QTest::addColumn<QString>("yalitim");
        QTest::newRow("repeatable read") << "REPEATABLE READ";
        QTest::newRow("read committed") << "READ COMMITTED";
    }
    void eszamanliYazma()
    {
        QFETCH(QString, yalitim);
        QVERIFY(sql("INSERT INTO personel (ID, KartNo) VALUES (15, 'K15')"));
        QVERIFY(sql("INSERT INTO hareketler (PersonelID, Tarih, GirisSaat) VALUES (15, '2026-11-02', '08:00')"));
        QString hata;
        QVERIFY2(Db::open(QStringLiteral("yazan"), m_db->settings(), &hata), qPrintable(hata));
        QSqlDatabase yazan = Db::connection(QStringLiteral("yazan"));
        QVERIFY(Db::exec(yazan, QStringLiteral("START TRANSACTION")));
        QVERIFY(Db::exec(yazan, QStringLiteral("INSERT INTO hareketler (PersonelID, Tarih, GirisSaat) "
                                               "VALUES (15, '2026-11-03', '08:05')")));

        std::atomic<qint64> baglantiNo{0};
        std::atomic<bool> bitti{false};
        bool arsivlendi = false;
        Sonuc s;
        const DbSettings ayarlar = m_db->settings();
        std::thread arsivci([&] {
            if (Db::open(QStringLiteral("arsivci"), ayarlar)) {
                QSqlDatabase a = Db::connection(QStringLiteral("arsivci"));
                Db::exec(a, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL ") + yalitim);
                baglantiNo = Db::scalar(a, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
                arsivlendi = Arsivle(a, 15, &s);
            }
            Db::close(QStringLiteral("arsivci"));
            bitti = true;
        });
        // Until the archive waits for the writer's lock, or is done without waiting.
        QDeadlineTimer sure(20000);
        while (
            !bitti && !sure.hasExpired() &&
            (baglantiNo == 0 || Db::scalar(db(),
                                           QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                                          "WHERE trx_state = 'LOCK WAIT' AND trx_mysql_thread_id = ?"),
                                           {qint64(baglantiNo)})
                                        .toInt() == 0))
            QThread::msleep(5);
        QVERIFY(Db::exec(yazan, QStringLiteral("COMMIT")));
        arsivci.join();
        yazan = QSqlDatabase();
        Db::close(QStringLiteral("yazan"));

        const int canli = sayi("SELECT COUNT(*) FROM hareketler WHERE PersonelID = 15");
        const int arsivde = sayi("SELECT COUNT(*) FROM silinen_hareketler h JOIN silinen_personel p ON "
                                 "p.ID = h.PersonelID WHERE p.EskiID = 15");
        QCOMPARE(canli + arsivde, 2);
        QCOMPARE(sayi("SELECT COUNT(*) FROM personel WHERE ID = 15"), arsivlendi ? 0 : 1);
        if (!arsivlendi) {
            QCOMPARE(arsivde, 0);
            QVERIFY2(s.hatalar.value(0).hata.contains(QStringLiteral("değişti")), qPrintable(s.hatalar.value(0).hata));
            QVERIFY(Arsivle(db(), 15, &s));
        }
        QCOMPARE(sayi("SELECT COUNT(*) FROM silinen_hareketler WHERE PersonelID = ?", {s.arsivId}), 2);
        QVERIFY(KaliciSil(db(), s.arsivId));
    }
};

QTEST_GUILESS_MAIN(TestSilinenPersonel)
#include "tst_silinenpersonel.moc"
