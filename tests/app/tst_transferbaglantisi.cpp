// The transfer screen bound to the main window through the command table: the user formats are
// read, the two commands open the screen (the cafeteria one in cafeteria mode), the settings
// command opens the transfer settings, and the logged-in user's permission flag is checked first.
#include "core/AktifKullanici.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/TransferBaglantisi.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferUnit.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestTransferBaglantisi : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;

    // Triggers the command and answers with the transfer screen it opened (closed again), or null.
    QString ac(TAnaForm &w, const QString &komut, int *yemekhane)
    {
        QString baslik;
        QTimer kapat; // local, so nothing fires after return when no screen opened
        kapat.setSingleShot(true);
        connect(&kapat, &QTimer::timeout, this, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                baslik = d->windowTitle();
                if (auto *f = qobject_cast<TTransferForm *>(d))
                    *yemekhane = f->YemekhaneAktarimi;
                d->reject();
            }
        });
        kapat.start(0);
        w.islem(komut)->trigger();
        return baslik;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(m_dir.path());
        QFile ini(m_dir.filePath(QStringLiteral("Ayarlar.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[AktarimFormat]\r\nFormatAdi1=Kapı\r\nFormat1=XXX,#####,$,YY/AA/GG,SS:DD\r\n");
        ini.close();
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
    }

    void bagla()
    {
        AktarimFormatlari.clear();
        AnaFormAyarlari a;
        a.YemekhaneVeriTransferi = 1; // shows the cafeteria transfer item
        TAnaForm w(a);
        QVERIFY(!w.islem(QStringLiteral("TransferAC"))->isEnabled());
        KomutAcicilari acicilar;
        TransferAcicilariEkle(w, acicilar);
        KomutlariBagla(w, acicilar);
        AktifKullanici.ProgramYetkileri[3] = 1;
        QCOMPARE(AktarimFormatlari.size(), 1);
        QCOMPARE(AktarimFormatlari[0].Adi, QStringLiteral("Kapı"));
        QCOMPARE(AktarimFormatlari[0].No, 4);
        QVERIFY(w.islem(QStringLiteral("TransferAC"))->isEnabled());
        QVERIFY(w.islem(QStringLiteral("YemekhaneVeriTransferi"))->isEnabled());

        int yemekhane = -1;
        QCOMPARE(ac(w, QStringLiteral("TransferAC"), &yemekhane), QStringLiteral("Veri Transferi"));
        QCOMPARE(yemekhane, 0);
        QCOMPARE(ac(w, QStringLiteral("YemekhaneVeriTransferi"), &yemekhane), QStringLiteral("Veri Transferi"));
        QCOMPARE(yemekhane, 1);
        // The settings, from the menu and from the transfer screen's "Ayarlar".
        QVERIFY(w.islem(QStringLiteral("TransferAyarAC"))->isEnabled());
        QCOMPARE(ac(w, QStringLiteral("TransferAyarAC"), &yemekhane), QStringLiteral("Transfer Ayarları"));
        QVERIFY(TTransferForm::ayarFormu);

        // Without the screen's flag the user is told and nothing opens.
        AktifKullanici.ProgramYetkileri[3] = 0;
        m_mesajlar.clear();
        QCOMPARE(ac(w, QStringLiteral("TransferAC"), &yemekhane), QString());
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu menüye giriş yetkiniz yok."));
    }
};

QTEST_MAIN(TestTransferBaglantisi)
#include "tst_transferbaglantisi.moc"
