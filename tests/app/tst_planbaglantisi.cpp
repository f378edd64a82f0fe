// The work parameters, overtime and special plans and movement editing bound to the main window through the
// command table: each command opens its screen modally, after the screen's flags.
#include "attendance/HareketDuzenleUnit.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/PlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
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
    std::unique_ptr<TDatalar> m_datalar;

    // Triggers the command and answers the class of the modal screen it opened (closed again),
    // with the work parameters' page.
    QString ac(TAnaForm &w, const QString &komut)
    {
        QString sinif;
        QTimer kapat;
        kapat.setSingleShot(true);
        connect(&kapat, &QTimer::timeout, this, [&] {
            if (auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                sinif = QString::fromLatin1(f->metaObject()->className());
                if (auto *p = qobject_cast<TPlanForm *>(f))
                    sinif += QLatin1Char(' ') + p->SayfaKontrol->currentWidget()->objectName();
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
        // The work parameters show the data module's datasets (closed here: no database).
        m_datalar = std::make_unique<TDatalar>();
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_datalar.reset();
    }

    void komutlar_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<QList<int>>("bayraklar");
        QTest::addColumn<QString>("sinif");
        QTest::newRow("fazla mesai") << "MesaiPlanAC" << QList<int>{} << "TMesaiPlanForm";
        QTest::newRow("toplu hareket") << "TopluHareketAc" << QList<int>{17} << "TTopluHareketDuzenleForm";
        QTest::newRow("hareket duzenle") << "HareketDuzenleItem" << QList<int>{} << "THareketDuzenleForm";
        QTest::newRow("ozel planlar") << "OzelPlanAc" << QList<int>{10} << "TOzelPlanForm";
        // The parameters' pages open on the page of their item (the user holds every page's flag).
        QTest::newRow("parametreler") << "ParametreAC" << QList<int>{11} << "TPlanForm BordroTanimTab";
        QTest::newRow("gruplar") << "HesapGrupNav" << QList<int>{11, 13} << "TPlanForm GrupTanimTab";
        QTest::newRow("bordro") << "BordroTanimNav" << QList<int>{11, 12} << "TPlanForm BordroTanimTab";
        QTest::newRow("tatiller") << "TatilTanimNav" << QList<int>{11, 15} << "TPlanForm TatilTanimTab";
        QTest::newRow("gunluk") << "GunlukPlanNav" << QList<int>{11, 14} << "TPlanForm GunlukTab";
        QTest::newRow("vardiyalar") << "VardiyaTanimNav" << QList<int>{11, 16} << "TPlanForm VardiyaTab";
    }
    void komutlar()
    {
        QFETCH(QString, komut);
        QFETCH(QList<int>, bayraklar);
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
        for (int i = 12; i <= 16; ++i)
            AktifKullanici.ProgramYetkileri[size_t(i)] = 1;
        // Without one of its flags the user is told and nothing opens.
        for (int eksik : bayraklar) {
            for (int b : bayraklar)
                AktifKullanici.ProgramYetkileri[size_t(b)] = b != eksik;
            QCOMPARE(ac(w, komut), QString());
            QCOMPARE(m_mesajlar.size(), 1);
            QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu menüye giriş yetkiniz yok."));
            m_mesajlar.clear();
        }
        for (int b : bayraklar)
            AktifKullanici.ProgramYetkileri[size_t(b)] = 1;
        QCOMPARE(ac(w, komut), sinif);
        QVERIFY(m_mesajlar.isEmpty());
    }
};

QTEST_MAIN(TestPlanBaglantisi)
#include "tst_planbaglantisi.moc"
