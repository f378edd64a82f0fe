/*
 * Tests the download journal: HareketGuncesi writes a header and then records one at a time,
 * GunceOku reads a journal file back, BekleyenGunceler finds journals that no live download holds,
 * and KesikGuncePenceresi turns a cut or garbled journal into the date window of records that may
 * have been missed. An EksikPencere is merged, saved, read back and deleted per terminal number,
 * and the previous-listing date is stored the same way. Each test first points ProgramFolder at a
 * temporary directory and empties the journal folder, so one test's journals never appear in
 * another test's BekleyenGunceler.
 */
#include "platform/files/ProgramFolder.h"
#include "transfer/HareketGuncesi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rl;

namespace {

// "person yyyy-mm-dd hh:mm" as a terminal delivers it; "bozuk" for a garbled record.
CihazHareketi kayit(const QString &metin)
{
    CihazHareketi h;
    // The garbled record carries no date or person, only the raw bytes, so the reading tests can
    // check that Ham comes back byte for byte.
    if (metin == QLatin1String("bozuk")) {
        h.Bozuk = true;
        h.Ham = {"??", "x1", "y%"};
        return h;
    }
    // Expects at least three space-separated words; p[1] and p[2] are indexed without a check.
    const QStringList p = metin.split(' ');
    const QDate d = QDate::fromString(p[1], Qt::ISODate);
    const QTime t = QTime::fromString(p[2], QStringLiteral("HH:mm"));
    h.PersonelMetni = p[0];
    // The number drops leading zeros ("00101" gives 101), while PersonelMetni keeps the text as it
    // was delivered.
    h.PersonelNo = p[0].toLongLong();
    h.yil = d.year();
    h.ay = d.month();
    h.gun = d.day();
    h.saat = t.hour();
    h.dakika = t.minute();
    h.OnayTipi = 1;
    // Ham holds the person bytes and the year as text, so a record that was read well also has raw
    // bytes to write.
    h.Ham = {p[0].toUtf8(), QByteArray::number(h.yil)};
    return h;
}

} // namespace

// The journal of a download and the missed window it leaves.
class TestGunce : public QObject
{
    Q_OBJECT
    QTemporaryDir m_klasor;

private slots:
    void init()
    {
        // Every journal path is derived from the program folder, so the journals land in the
        // temporary directory.
        ProgramFolder::setPath(m_klasor.path());
        // Clears journals left by an earlier test so that BekleyenGunceler sees only this test's
        // journals.
        QDir(HareketGuncesi::Klasor()).removeRecursively();
    }

    // Written record by record, read back whole; a line cut by a crash is left out.
    void yazVeOku()
    {
        auto g = std::make_unique<HareketGuncesi>();
        GunceBasligi b;
        b.CihazID = 7;
        b.CihazNo = 3;
        b.CihazTipi = 4;
        b.CihazHarf = QStringLiteral("Ç");
        b.Baslangic = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        b.OncekiListeleme = QDate(2024, 3, 4);
        // The header has to be written by Ac before any Yaz; it is read back below as o.Baslik.
        QVERIFY(g->Ac(b));
        QVERIFY(g->Yaz(kayit("00101 2024-03-05 08:00")));
        // With four words the date and time parts do not parse; this record only tests that a
        // person text with a space, a line feed and a quote survives the round trip.
        CihazHareketi garip = kayit("A 1 2024-03-05 08:01");
        garip.PersonelMetni = QStringLiteral("A 1\n'x");
        QVERIFY(g->Yaz(garip));
        QVERIFY(g->Yaz(kayit("bozuk")));
        // A copy as a crash leaves it: the last line cut, with no line feed.
        const QString kesik = m_klasor.filePath("kesik.gnc");
        // The copy is taken while g still holds its file and before ListelemeBitti, so it looks
        // like the journal of a download that was interrupted.
        QVERIFY(QFile::copy(g->Dosya(), kesik));
        {
            QFile f(kesik);
            QVERIFY(f.open(QIODevice::Append));
            f.write("K 00999 2024 3");
        }
        OkunanGunce o;
        QVERIFY(GunceOku(kesik, &o));
        QCOMPARE(o.Baslik.CihazID, 7);
        QCOMPARE(o.Baslik.CihazHarf, QStringLiteral("Ç"));
        QCOMPARE(o.Baslik.OncekiListeleme, QDate(2024, 3, 4));
        // The header plus three whole records: the cut line appended above is dropped, not
        // reported as a fourth record.
        QCOMPARE(o.Kayitlar.size(), 3);
        QCOMPARE(o.Kayitlar[1].PersonelMetni, garip.PersonelMetni);
        QVERIFY(o.Kayitlar[2].Bozuk);
        QCOMPARE(o.Kayitlar[2].Ham, (QByteArrayList{"??", "x1", "y%"}));
        // The copy was taken before the listing was marked finished, so the read reports it as not
        // complete.
        QVERIFY(!o.Tamam);
        // The journal holds personnel data, so the test checks that neither the group nor others
        // can read it.
        QVERIFY((QFile::permissions(g->Dosya()) & (QFile::ReadGroup | QFile::ReadOther)) == 0);

        // A journal held by a live download is no journal left behind; once let go it is.
        QVERIFY(BekleyenGunceler().isEmpty());
        // The 3 passed here is the number of records that were listed.
        QVERIFY(g->ListelemeBitti(3));
        QVERIFY(BekleyenGunceler().isEmpty());
        HareketGuncesi *tutan = new HareketGuncesi;
        // Devral fails while another HareketGuncesi still holds the file.
        QVERIFY(!tutan->Devral(g->Dosya()));
        delete tutan;
        const QString yol = g->Dosya();
        g.reset(); // the download's program ended
        const QList<OkunanGunce> kalan = BekleyenGunceler();
        QCOMPARE(kalan.size(), 1);
        // The journal left behind is complete, because ListelemeBitti ran before g let it go.
        QVERIFY(kalan.first().Tamam);
        // Sahip is the handle BekleyenGunceler opened on the file; Sil removes the file from disk.
        QVERIFY(kalan.first().Sahip->Sil());
        QVERIFY(!QFile::exists(yol));
    }

    void pencere_data()
    {
        // kayitlar are journal records in kayit's text form; var and baslangic give the expected
        // window; bilinen is the sum of the known-record counts inside it.
        QTest::addColumn<QStringList>("kayitlar");
        QTest::addColumn<bool>("tamam");
        QTest::addColumn<bool>("var");
        QTest::addColumn<QDate>("baslangic");
        QTest::addColumn<int>("bilinen");
        const QStringList uc{"00101 2024-03-04 17:00", "00102 2024-03-05 08:00", "00103 2024-03-05 08:05"};
        // Complete and with nothing garbled there is no window, and the start date stays invalid.
        QTest::newRow("whole and clean: nothing missed") << uc << true << false << QDate() << 0;
        // Cut after 00103: the window starts on that record's day, 2024-03-05, and the two records
        // of that day (00102 and 00103) are known.
        QTest::newRow("cut after the last record: from its day") << uc << false << true << QDate(2024, 3, 5) << 2;
        // The garbled record lies between 03-04 17:00 and 03-05; the window starts on 03-04 and
        // holds 00101 and 00103, so 2 are known.
        QTest::newRow("garbled in the middle: from the day before it")
            << QStringList{"00101 2024-03-04 17:00", "bozuk", "00103 2024-03-05 08:05"} << true << true
            << QDate(2024, 3, 4) << 2;
        // With no record to go by, the window starts a day before OncekiListeleme: 2024-03-02
        // minus one day is 2024-03-01.
        QTest::newRow("cut before any record: from the day before the previous listing")
            << QStringList{} << false << true << QDate(2024, 3, 1) << 0;
        QTest::newRow("garbled first: from the day before the previous listing")
            << QStringList{"bozuk", "00103 2024-03-05 08:05"} << true << true << QDate(2024, 3, 1) << 1;
    }
    void pencere()
    {
        QFETCH(QStringList, kayitlar);
        QFETCH(bool, tamam);
        QFETCH(bool, var);
        QFETCH(QDate, baslangic);
        QFETCH(int, bilinen);
        OkunanGunce g;
        // All rows share this previous listing, so 2024-03-01 in the rows is the day before it.
        g.Baslik.OncekiListeleme = QDate(2024, 3, 2);
        g.Tamam = tamam;
        for (const QString &k : kayitlar)
            g.Kayitlar << kayit(k);
        const EksikPencere p = KesikGuncePenceresi(g);
        QCOMPARE(p.Var, var);
        QCOMPARE(p.Baslangic, baslangic);
        int n = 0;
        // Bilinen maps a record key to a count, so a record seen twice adds 2 to the sum.
        for (int v : p.Bilinen)
            n += v;
        QCOMPARE(n, bilinen);
    }

    // Two views of one window: the earlier day, each record as often as either knew it; a
    // record the backup read brings is kept only as often as it is not known.
    void pencereBirlesirVeSayar()
    {
        // a and b are two windows for the same terminal, one starting a day later than the other.
        EksikPencere a, b;
        a.Var = b.Var = true;
        a.Baslangic = QDate(2024, 3, 5);
        b.Baslangic = QDate(2024, 3, 4);
        const QString x = KayitAnahtari(kayit("00101 2024-03-05 08:00"));
        a.Bilinen[x] = 2;
        b.Bilinen[x] = 1;
        // Merging keeps the earlier start (03-04) and the larger count for each key: max(2, 1) =
        // 2, not the sum 3.
        a.Birlestir(b);
        QCOMPARE(a.Baslangic, QDate(2024, 3, 4));
        QCOMPARE(a.Bilinen.value(x), 2);
        // Windows are saved per terminal number; 9 is the terminal used here.
        QVERIFY(EksikPencereYaz(9, a));
        EksikPencere okunan = EksikPencereOku(9);
        QVERIFY(okunan.Var);
        QCOMPARE(okunan.Baslangic, QDate(2024, 3, 4));
        // BiliniyorMu uses up one count per call: with 2 stored it answers true twice, then false.
        QVERIFY(okunan.BiliniyorMu(x));
        QVERIFY(okunan.BiliniyorMu(x));
        QVERIFY(!okunan.BiliniyorMu(x));
        // 03-03 lies before the merged start of 03-04, so it falls outside the window.
        QVERIFY(!okunan.Icinde(QDate(2024, 3, 3)));
        QVERIFY(EksikPencereSil(9));
        // After deletion the read gives an empty window with Var false.
        QVERIFY(!EksikPencereOku(9).Var);
        // The last-listing date is also kept per terminal, apart from the window.
        QVERIFY(SonListelemeYaz(9, QDate(2024, 3, 6)));
        QCOMPARE(SonListeleme(9), QDate(2024, 3, 6));
    }
};

QTEST_GUILESS_MAIN(TestGunce)
#include "tst_gunce.moc"
