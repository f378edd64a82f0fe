// Fingerprint enrolment at the desk reader: the hands and their mask, the store of templates, and
// the screen driven offscreen against termsim's simulated reader over the demo database.
#include "platform/devices/FpEngine.h"
#include "platform/devices/TerminalLink.h"
#include "platform/ui/MessageBox.h"
#include "terminals/ParmakiziKayitDeposu.h"
#include "terminals/ParmakiziKayitUnit.h"
#include "terminals/ParmakiziResmi.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ParmakiziResmi;

class TestParmakiziKayit : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    SimFixture m_sim;
    int m_okuyucu = 0;
    QStringList m_hatalar;

    QSqlDatabase db() const { return m_db->db(); }
    qint64 kisiEkle(qint64 kartNo)
    {
        QSqlQuery q;
        if (!Db::exec(db(), "insert into cihaz_personel (PersonelNo, isim) values (?, 'X')", {kartNo}, nullptr, &q))
            qFatal("cannot add a terminal user");
        return q.lastInsertId().toLongLong();
    }
    void sablonEkle(qint64 id, int parmak, int tip, const QString &metin)
    {
        if (!Db::exec(db(),
                      "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi, PersonelNo) values "
                      "(?, ?, ?, ?, 0)",
                      {id, parmak, tip, metin}))
            qFatal("cannot add a template");
    }
    // The templates as "PersonelID finger kind PersonelNo text", in finger and kind order.
    QStringList sablonlar()
    {
        return queryRows(db(), "select PersonelID, ParmakNo, ParmakTip, PersonelNo, Parmakizi from cihaz_parmakizi "
                               "order by ParmakNo, ParmakTip, id");
    }
    QStringList kisiler()
    {
        return queryRows(db(), "select id, PersonelNo, isim, Yetki, KartNo, Sifre, IzinDurum, Secim, Parmakizi, Yuz, "
                               "GrupNo from cihaz_personel order by id");
    }
    static QString cozulmus(const QString &metin)
    {
        return QString::fromLatin1(QByteArray::fromBase64(metin.toLatin1()));
    }

    std::unique_ptr<TParmakiziKayitForm> ac(int kartNo)
    {
        auto f = std::make_unique<TParmakiziKayitForm>();
        f->baglantiAdi = m_db->connectionName();
        f->KayitKartNo = kartNo;
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return nullptr;
        return f;
    }
    // Clicks a finger of the drawing and waits until the reader's enrolment has ended.
    static void tikla(TParmakiziKayitForm &f, const QPoint &p)
    {
        QTest::mouseMove(f.AnaResim, p);
        QTest::mouseClick(f.AnaResim, Qt::LeftButton, {}, p);
    }
    static bool parmakKaydet(TParmakiziKayitForm &f, int parmak)
    {
        tikla(f, ParmakNoktasi(parmak));
        if (f.seciliParmak() != parmak)
            return false;
        QElapsedTimer t;
        t.start();
        while (f.OlayTimer->isActive() && t.elapsed() < 10000)
            QTest::qWait(20);
        return !f.OlayTimer->isActive();
    }
    static QColor renk(const TParmakiziKayitForm &f, int parmak) { return f.cizim().pixelColor(ParmakNoktasi(parmak)); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("parmakizi"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_hatalar << i.metin;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase() { Mesaj::setInterceptor({}); }
    void init()
    {
        QVERIFY(m_db->runSql("delete from cihaz_personel"));
        QVERIFY(m_db->runSql("delete from cihaz_parmakizi"));
        QVERIFY(m_sim.control.reset());
        m_okuyucu = m_sim.add(QStringLiteral("reader"));
        DeviceEndpoints::setMapping(QStringLiteral("FPREADER"), QStringLiteral("127.0.0.1"), m_okuyucu);
        m_hatalar.clear();
    }

    // ---- the hands and the mask ------------------------------------------------------------

    // The mask names the finger under a point; the palms, the ground and points off the mask
    // name none.
    void kalip_data()
    {
        QTest::addColumn<QPoint>("nokta");
        QTest::addColumn<int>("parmak");
        for (int i = 0; i < ParmakSayisi; ++i)
            QTest::addRow("finger %d", i) << ParmakNoktasi(i) << i;
        QTest::newRow("left little finger, tip") << QPoint(26, 40) << 0;
        QTest::newRow("left middle finger, tip") << QPoint(75, 22) << 2;
        QTest::newRow("right ring finger, near the palm") << QPoint(222, 78) << 8;
        QTest::newRow("corner") << QPoint(0, 0) << -1;
        QTest::newRow("left palm") << QPoint(59, 140) << -1;
        QTest::newRow("right palm") << QPoint(215, 140) << -1;
        QTest::newRow("between the hands") << QPoint(137, 60) << -1;
        QTest::newRow("mask's last pixel") << QPoint(289, 173) << -1;
        QTest::newRow("off the mask") << QPoint(300, 10) << -1;
    }
    void kalip()
    {
        QFETCH(QPoint, nokta);
        QFETCH(int, parmak);
        const QImage k = ElKalibi();
        QCOMPARE(k.size(), QSize(290, 174));
        QCOMPARE(KalipParmagi(k, nokta), parmak);
        if (parmak >= 0)
            QCOMPARE(k.pixelColor(nokta), QColor(34, 200 + parmak, 76));
    }

    // Every finger of the drawing is its own closed area: painting one changes all of it and
    // nothing else, and painting it back restores the drawing.
    void boyama()
    {
        const QImage cizim = ElCizimi();
        QCOMPARE(cizim.size(), QSize(282, 172));
        for (int parmak = 0; parmak < ParmakSayisi; ++parmak) {
            QCOMPARE(cizim.pixelColor(ParmakNoktasi(parmak)), RenkDegeri(Bos));
            QImage boyali = cizim;
            ParmakBoya(boyali, parmak, SeciliBos);
            const QImage kalip = ElKalibi();
            int degisen = 0;
            for (int y = 0; y < cizim.height(); ++y)
                for (int x = 0; x < cizim.width(); ++x)
                    if (boyali.pixel(x, y) != cizim.pixel(x, y)) {
                        ++degisen;
                        // What changed is the finger the mask says lies there.
                        QCOMPARE(KalipParmagi(kalip, QPoint(x, y)), parmak);
                    }
            QVERIFY2(degisen > 250, qPrintable(QStringLiteral("finger %1: %2 pixels").arg(parmak).arg(degisen)));
            ParmakBoya(boyali, parmak, Bos);
            QCOMPARE(boyali, cizim);
        }
    }

    void renkler_data()
    {
        QTest::addColumn<bool>("kayitli");
        QTest::addColumn<bool>("secili");
        QTest::addColumn<QColor>("renk");
        QTest::newRow("empty") << false << false << QColor(0, 102, 203);
        QTest::newRow("stored") << true << false << QColor(0, 174, 0);
        QTest::newRow("chosen, stored") << true << true << QColor(70, 242, 70);
        QTest::newRow("chosen, empty") << false << true << QColor(250, 240, 0);
    }
    void renkler()
    {
        QFETCH(bool, kayitli);
        QFETCH(bool, secili);
        QFETCH(QColor, renk);
        QCOMPARE(RenkDegeri(ParmakRengi(kayitli, secili)), renk);
    }

    void durumMetni_data()
    {
        QTest::addColumn<int>("kalan");
        QTest::addColumn<int>("kalite");
        QTest::addColumn<QString>("metin");
        QTest::newRow("first scan") << 3 << 0 << "Kayıt Durumu: 2 kere \ndaha parmak okut";
        QTest::newRow("second scan, poor")
            << 2 << 1 << "Kayıt Durumu: 1 kere \ndaha parmak okut\nParmak izi kalitesi iyi değil";
        QTest::newRow("last scan") << 1 << 0 << "Kayıt tamamlandı.";
        QTest::newRow("last scan, poor") << 1 << 5 << "Kayıt tamamlandı.\nParmak izi kalitesi iyi değil";
    }
    void durumMetni()
    {
        QFETCH(int, kalan);
        QFETCH(int, kalite);
        QFETCH(QString, metin);
        QCOMPARE(ParmakiziKayitDeposu::DurumMetni(kalan, kalite), metin);
    }

    // ---- the store -----------------------------------------------------------------------------

    // The fingers stored for a card number and kind; other persons, other kinds and the face
    // slot do not count; card number 0 reads nothing.
    void kisiOku_data()
    {
        QTest::addColumn<int>("kartNo");
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("satirYok");
        QTest::addColumn<QString>("parmaklar");
        QTest::newRow("kind 2") << 457 << 2 << false << "7";
        QTest::newRow("kind 1") << 457 << 1 << false << "0 4";
        QTest::newRow("no row yet") << 458 << 2 << true << "";
        QTest::newRow("card 0") << 0 << 2 << false << "";
    }
    void kisiOku()
    {
        QFETCH(int, kartNo);
        QFETCH(int, tip);
        QFETCH(bool, satirYok);
        QFETCH(QString, parmaklar);
        const qint64 id = kisiEkle(457);
        sablonEkle(id, 0, 1, "a");
        sablonEkle(id, 4, 1, "b");
        sablonEkle(id, 7, 2, "c");
        sablonEkle(id, 50, 2, "face");
        const qint64 sifir = kisiEkle(0);
        sablonEkle(sifir, 3, 2, "d");
        sablonEkle(sifir, 3, 1, "e");
        ParmakiziKisisi k;
        k.kayitli.fill(true);
        QString hata;
        QVERIFY2(ParmakiziKayitDeposu::KisiOku(db(), kartNo, tip, &k, &hata), qPrintable(hata));
        QStringList bulunan;
        for (int i = 0; i < 10; ++i)
            if (k.kayitli[i])
                bulunan << QString::number(i);
        QCOMPARE(bulunan.join(' '), parmaklar);
        QCOMPARE(k.satirYok, satirYok);
        QCOMPARE(k.id, kartNo == 457 ? id : qint64(-1));
    }

    // Two fingers of a person without a terminal-user row make exactly one row; a finger stored
    // again gets the new text in place; the other kind is a row of its own.
    void sablonKaydet()
    {
        ParmakiziKisisi k;
        QString hata;
        QVERIFY(ParmakiziKayitDeposu::KisiOku(db(), 457, 2, &k, &hata));
        QVERIFY(k.satirYok);
        QVERIFY2(ParmakiziKayitDeposu::SablonKaydet(db(), 457, 3, 2, "ilk", &k, &hata), qPrintable(hata));
        QVERIFY2(ParmakiziKayitDeposu::SablonKaydet(db(), 457, 5, 2, "ikinci", &k, &hata), qPrintable(hata));
        QCOMPARE(kisiler().size(), 1);
        const QString id = kisiler().first().section(' ', 0, 0);
        QCOMPARE(kisiler().first(), id + " 457  0  0 1 1 0 0 1");
        QCOMPARE(k.id, id.toLongLong());
        QVERIFY(!k.satirYok && k.kayitli[3] && k.kayitli[5]);
        QVERIFY(ParmakiziKayitDeposu::SablonKaydet(db(), 457, 3, 2, "yeni", &k, &hata));
        ParmakiziKisisi k1;
        QVERIFY(ParmakiziKayitDeposu::KisiOku(db(), 457, 1, &k1, &hata));
        QVERIFY(!k1.kayitli[3]);
        QVERIFY(ParmakiziKayitDeposu::SablonKaydet(db(), 457, 3, 1, "dokuz", &k1, &hata));
        QCOMPARE(sablonlar(), (QStringList{id + " 3 1 0 dokuz", id + " 3 2 0 yeni", id + " 5 2 0 ikinci"}));
        QCOMPARE(kisiler().size(), 1);
    }

    // A template with nothing to hang on, or a store that fails, stores nothing at all (not even
    // the terminal-user row) and leaves the screen's knowledge as it was.
    void sablonKaydetHata_data()
    {
        QTest::addColumn<int>("kartNo");
        QTest::addColumn<bool>("tabloYok");
        QTest::newRow("card 0 without a row") << 0 << false;
        QTest::newRow("template table missing") << 457 << true;
    }
    void sablonKaydetHata()
    {
        QFETCH(int, kartNo);
        QFETCH(bool, tabloYok);
        ParmakiziKisisi k;
        QString hata;
        QVERIFY(ParmakiziKayitDeposu::KisiOku(db(), kartNo, 2, &k, &hata));
        if (tabloYok)
            QVERIFY(m_db->runSql("rename table cihaz_parmakizi to cihaz_parmakizi_x"));
        const bool tamam = ParmakiziKayitDeposu::SablonKaydet(db(), kartNo, 1, 2, "metin", &k, &hata);
        if (tabloYok)
            QVERIFY(m_db->runSql("rename table cihaz_parmakizi_x to cihaz_parmakizi"));
        QVERIFY(!tamam);
        QVERIFY(!hata.isEmpty());
        QCOMPARE(k.satirYok, kartNo > 0);
        QVERIFY(!k.kayitli[1]);
        QCOMPARE(kisiler(), QStringList());
        QCOMPARE(sablonlar(), QStringList());
    }

    // ---- the screen against the simulated reader --------------------------------------------

    // A finger clicked and scanned three times: its template is stored for the person's
    // terminal-user row (made now), the finger turns green, "Tamam" opens, and the scanned image
    // is shown from a private folder, not the working folder.
    void parmakKaydi()
    {
        auto f = ac(1004);
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Parmak İzi Kayıt"));
        QVERIFY(f->AlgoritmaBox->isChecked());
        QVERIFY(!f->TamamButon->isEnabled());
        QVERIFY(!f->ParmakResim->isVisible());
        for (int i = 0; i < ParmakSayisi; ++i)
            QCOMPARE(renk(*f, i), RenkDegeri(Bos));
        QVERIFY(m_sim.control.set(m_okuyucu, {{"scanQualities", QJsonArray({0, 1, 0})}}));
        QVERIFY(m_sim.control.clearTrace(m_okuyucu));
        tikla(*f, ParmakNoktasi(2));
        QCOMPARE(f->MesajLabel->text(), QStringLiteral("Parmağınızı 3 kez okutun."));
        QCOMPARE(renk(*f, 2), RenkDegeri(SeciliBos));
        QVERIFY(f->ParmakResim->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!f->OlayTimer->isActive(), 10000);

        QCOMPARE(f->MesajLabel->text(), QStringLiteral("Kayıt tamamlandı.\nKayıt Başarılı."));
        QVERIFY(f->TamamButon->isEnabled());
        QCOMPARE(renk(*f, 2), RenkDegeri(Kayitli));
        QVERIFY(!f->ParmakResim->pixmap().isNull());
        QVERIFY(!QFileInfo::exists(QDir::current().filePath("tmp.bmp")));
        QVERIFY(m_sim.control.trace(m_okuyucu).contains(QStringLiteral("ENROL.START 10 3")));

        QCOMPARE(kisiler().size(), 1);
        const QString id = kisiler().first().section(' ', 0, 0);
        QCOMPARE(kisiler().first(), id + " 1004  0  0 1 1 0 0 1");
        const QStringList s = sablonlar();
        QCOMPARE(s.size(), 1);
        QVERIFY2(s[0].startsWith(id + " 2 2 0 "), qPrintable(s[0]));
        QVERIFY2(cozulmus(s[0].section(' ', 4)).startsWith("FPT10:"), qPrintable(s[0]));
        QCOMPARE(m_hatalar, QStringList());
        saveScreenshot(f.get());
        f->TamamButon->click();
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }

    // The reader failing the enrolment: "Kayıt Başarısız ! ! !", nothing stored, not even the
    // terminal-user row; the finger stays chosen and empty.
    void basarisizKayit()
    {
        QVERIFY(m_sim.control.set(m_okuyucu, {{"enrollResult", 0}}));
        auto f = ac(1004);
        QVERIFY(f);
        QVERIFY(parmakKaydet(*f, 6));
        QCOMPARE(f->MesajLabel->text(), QStringLiteral("Kayıt Başarısız ! ! !"));
        QVERIFY(!f->TamamButon->isEnabled());
        QCOMPARE(renk(*f, 6), RenkDegeri(SeciliBos));
        QCOMPARE(kisiler(), QStringList());
        QCOMPARE(sablonlar(), QStringList());
    }

    // A finger enrolled before is replaced, not doubled; choosing another finger repaints the
    // first by its state and adds a row of its own.
    void yenidenKayit()
    {
        const qint64 id = kisiEkle(1002);
        sablonEkle(id, 6, 2, "eski");
        auto f = ac(1002);
        QVERIFY(f);
        QCOMPARE(renk(*f, 6), RenkDegeri(Kayitli));
        QVERIFY(parmakKaydet(*f, 6));
        QCOMPARE(renk(*f, 6), RenkDegeri(Kayitli));
        QStringList s = sablonlar();
        QCOMPARE(s.size(), 1);
        QVERIFY(s[0].startsWith(QStringLiteral("%1 6 2 0 ").arg(id)));
        QVERIFY(cozulmus(s[0].section(' ', 4)).startsWith("FPT10:"));

        tikla(*f, ParmakNoktasi(7));
        QCOMPARE(renk(*f, 6), RenkDegeri(Kayitli));
        QCOMPARE(renk(*f, 7), RenkDegeri(SeciliBos));
        QTRY_VERIFY_WITH_TIMEOUT(!f->OlayTimer->isActive(), 10000);
        s = sablonlar();
        QCOMPARE(s.size(), 2);
        QVERIFY(s[1].startsWith(QStringLiteral("%1 7 2 0 ").arg(id)));
        QCOMPARE(kisiler().size(), 1);
    }

    // Templates of kind 1 show only with the box unticked; enrolling then asks the engine for
    // version 9 and stores kind 1.
    void surum9()
    {
        const qint64 id = kisiEkle(1003);
        sablonEkle(id, 0, 1, "dokuz");
        auto f = ac(1003);
        QVERIFY(f);
        QCOMPARE(renk(*f, 0), RenkDegeri(Bos));
        f->AlgoritmaBox->setChecked(false);
        QCOMPARE(f->tip(), 1);
        QCOMPARE(renk(*f, 0), RenkDegeri(Kayitli));
        QVERIFY(m_sim.control.clearTrace(m_okuyucu));
        QVERIFY(parmakKaydet(*f, 9));
        QVERIFY(m_sim.control.trace(m_okuyucu).contains(QStringLiteral("ENROL.START 9 3")));
        const QStringList s = sablonlar();
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0], QStringLiteral("%1 0 1 0 dokuz").arg(id));
        QVERIFY(s[1].startsWith(QStringLiteral("%1 9 1 0 ").arg(id)));
        QVERIFY(cozulmus(s[1].section(' ', 4)).startsWith("FPT9:"));
        f->AlgoritmaBox->setChecked(true);
        QCOMPARE(renk(*f, 0), RenkDegeri(Bos));
        QCOMPARE(renk(*f, 9), RenkDegeri(Bos));
    }

    // Changing the algorithm box during an enrolment stops it: its template, made for the other
    // kind, is never stored under this one.
    void surumDegisinceKayitDurur()
    {
        auto f = ac(1004);
        QVERIFY(f);
        tikla(*f, ParmakNoktasi(4));
        QVERIFY(f->cc()->IsRegister());
        f->AlgoritmaBox->setChecked(false);
        QVERIFY(!f->cc()->IsRegister());
        QVERIFY(!f->OlayTimer->isActive());
        QCOMPARE(f->seciliParmak(), -1);
        QCOMPARE(f->MesajLabel->text(), QString());
        QCOMPARE(renk(*f, 4), RenkDegeri(Bos));
        QCOMPARE(f->cc()->ProcessEvents(100), 0);
        QCOMPARE(sablonlar(), QStringList());
        QVERIFY(parmakKaydet(*f, 4));
        const QStringList s = sablonlar();
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].section(QLatin1Char(' '), 1, 2), QStringLiteral("4 1"));
        QVERIFY(cozulmus(s[0].section(' ', 4)).startsWith("FPT9:"));
    }

    // A click beside the fingers does nothing; a reader that cannot be reached says so and
    // stores nothing.
    void bosTiklamaVeOkuyucuYok()
    {
        auto f = ac(1004);
        QVERIFY(f);
        QVERIFY(m_sim.control.clearTrace(m_okuyucu));
        tikla(*f, QPoint(59, 140));
        QCOMPARE(f->seciliParmak(), -1);
        QCOMPARE(f->MesajLabel->text(), QString());
        QVERIFY(!f->OlayTimer->isActive());
        QVERIFY(!m_sim.control.trace(m_okuyucu).join('\n').contains("ENROL.START"));

        QVERIFY(m_sim.control.removeTerminal(m_okuyucu));
        QVERIFY(parmakKaydet(*f, 3));
        QCOMPARE(f->MesajLabel->text(), QStringLiteral("Parmak izi okuyucusuna bağlanılamadı."));
        QCOMPARE(kisiler(), QStringList());
        QCOMPARE(sablonlar(), QStringList());
    }
};

QTEST_MAIN(TestParmakiziKayit)
#include "tst_parmakizikayit.moc"
