// The scheduled tasks bound to the main window: the screen is made at start-up on the program's
// connection, its command checks the screen flag (29), every activation of the window starts
// its timer, and its transfers start through the transfer screen's scheduled transfer: busy
// while one runs, the outside program waited for and imported, the reason when none can start.
#include "attendance/ZamanlanmisGorevUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/KomutlarUnit.h"
#include "core/app/ZamanlanmisGorevBaglantisi.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using ZamanlanmisGorev::TransferBaslangici;

class tst_ZamanlanmisGorevBaglantisi : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QList<Mesaj::Istek> m_mesajlar;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        ProgramFolder::setPath(m_dir.path());
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("Ayarlar.ini")),
                         "[Ayarlar]\r\nTransferCihazTip=2\r\nAktarimProgrami=Rosterlink\\Rosterlink\r\n"
                         "AktarimDosyasi=transfer.txt\r\n"));
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("transfer.txt")), QByteArray()));
        ProgramAyarlari = ProgramAyarlariOku(m_dir.path());
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_datalar->Baglan());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }

    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        TZamanlanmisGorevForm::transferBaslatici = nullptr;
    }

    // Without flag 29 the command refuses; with it the screen opens modally on the program's
    // connection with its timer at rest, and the timer runs again once it is closed, as it does
    // at every activation of the window.
    void komutVeZamanlayici()
    {
        TAnaForm w;
        KomutlariBagla(w, {});
        QVERIFY(!w.islem(QStringLiteral("ZamanlanmisGorevAC"))->isEnabled());
        ZamanlanmisGorevleriBagla(w, *m_datalar);
        TZamanlanmisGorevForm *form = ZamanlanmisGorevForm;
        QVERIFY(form);
        QVERIFY(w.islem(QStringLiteral("ZamanlanmisGorevAC"))->isEnabled());
        QVERIFY(TZamanlanmisGorevForm::transferBaslatici);

        w.show();
        QEvent etkin(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &etkin);
        QVERIFY(form->Timer1->isActive());

        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri[29] = 2;
        w.islem(QStringLiteral("ZamanlanmisGorevAC"))->trigger();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu menüye giriş yetkiniz yok."));

        AktifKullanici.ProgramYetkileri[29] = 1;
        bool gosterildi = false, dinleniyor = false, acik = false;
        QTimer::singleShot(0, form, [&] {
            gosterildi = form->isVisible();
            dinleniyor = !form->Timer1->isActive();
            acik = form->OtoRaporTable->isOpen();
            form->KapatButon->click();
        });
        w.islem(QStringLiteral("ZamanlanmisGorevAC"))->trigger();
        QVERIFY(gosterildi && dinleniyor && acik);
        QCOMPARE(form->OtoRaporTable->connectionName(), m_datalar->Baglanti.ad);
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(m_mesajlar.size(), 1);
    }

    void nedenler_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("neden");
        QTest::newRow("kind 3") << 3 << "Rosterlink\\Rosterlink"
                                << "cihaz türünde (3) zamanlanmış transfer yapılmaz";
        QTest::newRow("access-control import") << 4 << "Rosterlink\\Rosterlink"
                                               << "(4)";
        QTest::newRow("no outside program") << 2 << "Yok\\Aktarici.exe"
                                            << "Aktarım programı bulunamadı: Yok\\Aktarici.exe";
    }

    // A transfer that cannot start says why, and nothing is left pending.
    void nedenler()
    {
        QFETCH(int, tip);
        QFETCH(QString, program);
        QFETCH(QString, neden);
        ProgramAyarlari.TransferCihazTip = tip;
        ProgramAyarlari.AktarimProgrami = program;
        bool bitti = false;
        QString bulunan;
        QCOMPARE(ZamanlanmisTransferiBaslat(
                     QStringLiteral("/oto"), nullptr, [&] { bitti = true; }, &bulunan),
                 TransferBaslangici::Yapilamadi);
        QVERIFY2(bulunan.contains(neden), qPrintable(bulunan));
        QVERIFY(!bitti);
    }

    // The outside program: started, waited for, imported, and its end reported; while it runs a
    // second start is told the program is busy.
    void disProgram()
    {
        // A name of its own: the scheduler waits for every process of the program's name, and
        // other tests run the real Rosterlink meanwhile.
        const QString program = m_dir.filePath(QStringLiteral("Rosterlink/RlSahteGorev"));
        QVERIFY(dosyaYaz(program, "#!/bin/sh\nsleep 0.3\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ProgramAyarlari.TransferCihazTip = 2;
        ProgramAyarlari.AktarimProgrami = QStringLiteral("Rosterlink\\RlSahteGorev");
        int bitti = 0;
        QString neden;
        QCOMPARE(ZamanlanmisTransferiBaslat(
                     QStringLiteral("/oto"), nullptr, [&] { ++bitti; }, &neden),
                 TransferBaslangici::Basladi);
        QCOMPARE(ZamanlanmisTransferiBaslat(
                     QStringLiteral("/oto"), nullptr, [&] { ++bitti; }, &neden),
                 TransferBaslangici::Mesgul);
        QTRY_COMPARE_WITH_TIMEOUT(bitti, 1, 120000);
        QTest::qWait(50);
        QCOMPARE(bitti, 1);
    }
};

QTEST_MAIN(tst_ZamanlanmisGorevBaglantisi)
#include "tst_zamanlanmisgorevbaglantisi.moc"
