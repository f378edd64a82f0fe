// The work parameters, overtime plans and movement editing bound to the main window through the
// command table: each command opens its screen modally, after the screen's flags.
#include "attendance/HareketDuzenleUnit.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/AktifKullanici.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/PlanBaglantisi.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestPlanBaglantisi : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;

    // Triggers the command and answers the class of the modal screen it opened (closed again).
    QString ac(TAnaForm &w, const QString &komut)
    {
        QString sinif;
        QTimer kapat;
        kapat.setSingleShot(true);
        connect(&kapat, &QTimer::timeout, this, [&] {
            if (auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                sinif = QString::fromLatin1(f->metaObject()->className());
                f->reject();
            }
        });
        kapat.start(0);
        w.islem(komut)->trigger();
        return sinif;
    }

private slots:
    void initTestCase()
    {
        ProgramAyarlari.ProgramKlasoru = m_dir.path() + QLatin1Char('/');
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

    void komutlar_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<int>("bayrak"); // 0: none
        QTest::addColumn<QString>("sinif");
        QTest::newRow("fazla mesai") << "MesaiPlanAC" << 0 << "TMesaiPlanForm";
        QTest::newRow("toplu hareket") << "TopluHareketAc" << 17 << "TTopluHareketDuzenleForm";
        QTest::newRow("hareket duzenle") << "HareketDuzenleItem" << 0 << "THareketDuzenleForm";
    }
    void komutlar()
    {
        QFETCH(QString, komut);
        QFETCH(int, bayrak);
        QFETCH(QString, sinif);
        AnaFormAyarlari a;
        a.TopluHareketDegistir = true;
        TAnaForm w(a);
        // The overtime plans' item is shown by the login when the database asks for it.
        w.islem(komut)->setVisible(true);
        QVERIFY(!w.islem(komut)->isEnabled());
        KomutAcicilari acicilar;
        PlanAcicilariEkle(w, acicilar);
        KomutlariBagla(w, acicilar);
        QVERIFY(w.islem(komut)->isEnabled());
        AktifKullanici.sifirla();
        m_mesajlar.clear();
        if (bayrak) {
            // Without the flag the user is told and nothing opens.
            QCOMPARE(ac(w, komut), QString());
            QCOMPARE(m_mesajlar.size(), 1);
            QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu menüye giriş yetkiniz yok."));
            AktifKullanici.ProgramYetkileri[size_t(bayrak)] = 1;
            m_mesajlar.clear();
        }
        QCOMPARE(ac(w, komut), sinif);
        QVERIFY(m_mesajlar.isEmpty());
    }
};

QTEST_MAIN(TestPlanBaglantisi)
#include "tst_planbaglantisi.moc"
