// No punch lost or handed over twice however often the transfer program is killed: for every
// terminal kind in table and in text mode, with several seeds, the test build runs unattended
// against a terminal holding punches of the last days nobody has read (it was downloaded once
// today before they came), is killed again and again: while it lists, then while it stores, hands
// over or clears, then at random moments and kill points of its run (all drawn from the seed), and
// runs to its end; what it handed over is every punch the terminal held, once.
// Punches waiting in the transfer file are handed over once by a run killed between the commit
// and the file's rewrite. (`rvbench kesinti` runs the long campaign of the same.)
#include "platform/files/ProgramFolder.h"
#include "tests/support/TestDatabase.h"
#include "tests/transfer/KesintiKampanyasi.h"
#include "tools/termsim/TermSim.h"

#include <QtTest>

class KesintiKampanyasiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<TermSim> m_sim;
    std::unique_ptr<TermSimControl> m_kontrol;
    QHash<QString, int> m_sureler; // a clean run's time per kind and mode

private slots:
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        {
            rl::Tdatalar datalar; // the transfer program's tables
            datalar.setBaglantiAyarlari(m_tdb->settings());
            QVERIFY(datalar.Baglan());
        }
        m_sim = std::make_unique<TermSim>();
        QVERIFY(m_sim->start(QString(), -1));
        m_kontrol = std::make_unique<TermSimControl>(m_sim.get());
    }
    void cleanupTestCase() { m_sim->stop(); }

    void hicbirHareketKaybolmazVeIkilenmez_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("tablo");
        QTest::addColumn<quint32>("tohum");
        const struct {
            const char *tur;
            int tip;
        } turler[] = {{"qbt", 1}, {"master", 3}, {"smack", 4}, {"timmy", 6}};
        for (const auto &t : turler)
            for (bool tablo : {true, false})
                for (quint32 tohum : {11u, 23u})
                    QTest::addRow("%s, %s, seed %u", t.tur, tablo ? "transfer rows" : "text file", tohum)
                        << QString::fromLatin1(t.tur) << t.tip << tablo << tohum;
    }
    void hicbirHareketKaybolmazVeIkilenmez()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        QFETCH(quint32, tohum);
        kesinti::Ayar a;
        a.tur = tur;
        a.tip = tip;
        a.tablo = tablo;
        a.tohum = tohum;
        a.punch = 600;
        a.gun = 6;
        // Killed first while it lists, then while it stores, hands over or clears, then once
        // handed over and before the terminal is cleared (every seed: terminals that keep their
        // records would hand them over again), then at drawn moments and points.
        a.plan = {QStringLiteral("kayit"), QStringLiteral("saklandi:1|aktarim:1|temizleme:1"),
                  QStringLiteral("temizleme:1")};
        a.kesme = 4;
        a.temiz = 1;
        a.oncekiAktarim = true;
        a.noktalar = {QStringLiteral("kayit"), QStringLiteral("listelemeSonu"), QStringLiteral("saklandi"),
                      QStringLiteral("okundu"), QStringLiteral("aktarim"), QStringLiteral("temizleme")};
        const QString anahtar = tur + (tablo ? QStringLiteral("t") : QStringLiteral("d"));
        a.sureMs = m_sureler.value(anahtar);
        const kesinti::Sonuc r = kesinti::calistir(m_tdb->db(), m_tdb->settings(), *m_kontrol, a);
        QVERIFY2(r.hata.isEmpty(), qPrintable(r.hata));
        m_sureler[anahtar] = r.sureMs;
        QStringList calismalar;
        for (const kesinti::Calisma &c : r.calismalar)
            calismalar << (c.olduruldu ? QStringLiteral("killed") : QString::number(c.durum));
        const QString ozet = QStringLiteral("%1 killed, runs: %2; lost %3 (e.g. %4), doubled %5, foreign %6")
                                 .arg(r.olen())
                                 .arg(calismalar.join(' '))
                                 .arg(r.kayip)
                                 .arg(r.kayiplar.join(", "))
                                 .arg(r.cift)
                                 .arg(r.yabanci);
        QVERIFY2(r.olen() >= 3, qPrintable(ozet));
        QVERIFY2(r.temiz(), qPrintable(ozet));
        // The run to the end found nothing to say.
        QVERIFY2(r.calismalar.last().durum == 0, qPrintable(ozet + "\n" + QString::fromUtf8(r.calismalar.last().hata)));
    }

    // Punches that wait as lines of the transfer file go over with the terminal's (into the table,
    // or again into the file); a run killed just after that commit, before the file is rewritten and
    // the terminal cleared, leaves them in the file: the next run hands each over once.
    void dosyadakilerBirKezVerilir_data() { simTurleriVeKipler(); }
    void dosyadakilerBirKezVerilir()
    {
        QFETCH(QString, tur);
        QFETCH(int, tip);
        QFETCH(bool, tablo);
        kesinti::Ayar a;
        a.tur = tur;
        a.tip = tip;
        a.tablo = tablo;
        a.punch = 200;
        a.gun = 2;
        a.dosyada = 40;
        a.plan = {QStringLiteral("aktarildi:1")};
        a.kesme = 0;
        a.temiz = 1;
        const kesinti::Sonuc r = kesinti::calistir(m_tdb->db(), m_tdb->settings(), *m_kontrol, a);
        QVERIFY2(r.hata.isEmpty(), qPrintable(r.hata));
        const QString ozet = QStringLiteral("%1 killed; held %2, handed %3: lost %4 (e.g. %5), doubled %6, foreign %7")
                                 .arg(r.olen())
                                 .arg(r.tutulan)
                                 .arg(r.teslim)
                                 .arg(r.kayip)
                                 .arg(r.kayiplar.join(", "))
                                 .arg(r.cift)
                                 .arg(r.yabanci);
        QVERIFY2(r.olen() == 1, qPrintable(ozet));
        QVERIFY2(r.temiz(), qPrintable(ozet));
        QVERIFY2(r.calismalar.last().durum == 0, qPrintable(ozet + "\n" + QString::fromUtf8(r.calismalar.last().hata)));
    }
};

QTEST_GUILESS_MAIN(KesintiKampanyasiTest)
#include "tst_kesintikampanyasi.moc"
