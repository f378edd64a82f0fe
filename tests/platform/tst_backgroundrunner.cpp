// The runner of long work: its own connection on the worker, progress and log lines handed over
// in batches, inputs disabled and the stop button bound while running, failures and stops in
// the end signal, and a form that asks before it closes during a run.
#include "platform/db/Database.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

class TestBackgroundRunner : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    QList<Mesaj::Istek> m_sorular;
    Mesaj::Dugme m_cevap = Mesaj::Hayir;

    static BackgroundRunner::Result sonuc(QSignalSpy &spy)
    {
        return spy.isEmpty() ? BackgroundRunner::Result() : spy.last().at(0).value<BackgroundRunner::Result>();
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(Db::exec(m_db->db(), QStringLiteral("create table satir (id int primary key)")));
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_sorular << i;
            return m_cevap;
        });
    }
    void cleanupTestCase() { Mesaj::setInterceptor({}); }
    void init() { m_sorular.clear(); }

    // The worker writes through a connection of its own (another server thread than the UI's),
    // reports progress and lines, and the form's controls are given back as they were.
    void calisirVeBiter()
    {
        QWidget form;
        auto *bar = new QProgressBar(&form);
        auto *dugme = new QPushButton(QStringLiteral("Hesapla"), &form);
        auto *edit = new QLineEdit(&form);
        auto *kapaliEdit = new QLineEdit(&form);
        kapaliEdit->setEnabled(false);
        BackgroundRunner r;
        r.setConnection(m_db->connectionName());
        r.setProgressBar(bar);
        r.setStopButton(dugme);
        r.setInputs({edit, kapaliEdit, dugme});
        QSignalSpy bitti(&r, &BackgroundRunner::finished);
        QStringList satirlar;
        int partiSayisi = 0;
        connect(&r, &BackgroundRunner::logLines, this, [&](const QStringList &l) {
            satirlar += l;
            ++partiSayisi;
        });
        const qint64 uiBaglanti = Db::scalar(m_db->db(), QStringLiteral("select connection_id()")).toLongLong();
        std::atomic<qint64> isciBaglanti{0};
        QSemaphore basla;
        constexpr int n = 2000;
        QVERIFY(r.start([&](RunContext &c) {
            basla.acquire();
            isciBaglanti = Db::scalar(c.db(), QStringLiteral("select connection_id()")).toLongLong();
            for (int i = 1; i <= n; ++i) {
                c.log(QStringLiteral("satır %1").arg(i));
                c.progress(i, n);
            }
            return Db::exec(c.db(), QStringLiteral("insert into satir values (1), (2)")) || c.fail("yazılamadı");
        }));
        QVERIFY(r.isRunning());
        QVERIFY(!r.start([](RunContext &) { return true; })); // one run at a time
        QCOMPARE(dugme->text(), QStringLiteral("İptal"));
        QVERIFY(dugme->isEnabled());
        QVERIFY(!edit->isEnabled());
        basla.release();
        QVERIFY(bitti.wait(20000));
        const BackgroundRunner::Result s = sonuc(bitti);
        QVERIFY2(s.ok, qPrintable(s.error));
        QVERIFY(!s.stopped);
        QVERIFY(isciBaglanti != 0 && isciBaglanti != uiBaglanti);
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("select count(*) from satir")).toInt(), 2);
        QCOMPARE(satirlar.size(), n);
        QCOMPARE(satirlar.first(), QStringLiteral("satır 1"));
        QCOMPARE(satirlar.last(), QStringLiteral("satır 2000"));
        QVERIFY2(partiSayisi < n, "lines come in batches, not one call each");
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(dugme->text(), QStringLiteral("Hesapla"));
        QVERIFY(edit->isEnabled());
        QVERIFY(!kapaliEdit->isEnabled());
        QVERIFY(!r.isRunning());
    }

    // A session runner keeps its worker's connection from run to run: what a run sets in the
    // session holds for the next, another runner's session is another connection, other settings
    // open a new one, and the runner's end closes it on the server.
    void oturumKalir()
    {
        const QString kimlikSql = QStringLiteral("select connection_id()");
        const auto calistir = [](BackgroundRunner &r, const std::function<bool(RunContext &)> &is) {
            QSignalSpy bitti(&r, &BackgroundRunner::finished);
            if (!r.start(is) || !r.wait(20000))
                return BackgroundRunner::Result();
            return bitti.isEmpty() ? BackgroundRunner::Result() : sonuc(bitti);
        };
        auto r = std::make_unique<BackgroundRunner>();
        r->setKeepSession(true);
        r->setConnection(m_db->connectionName());
        qint64 ilk = 0, ikinci = 0;
        QVariant deger;
        QVERIFY(calistir(*r, [&](RunContext &c) {
                    ilk = Db::scalar(c.db(), kimlikSql).toLongLong();
                    return Db::exec(c.db(), QStringLiteral("set @oturum = 42"));
                }).ok);
        QVERIFY(calistir(*r, [&](RunContext &c) {
                    ikinci = Db::scalar(c.db(), kimlikSql).toLongLong();
                    deger = Db::scalar(c.db(), QStringLiteral("select @oturum"));
                    return true;
                }).ok);
        QVERIFY(ilk != 0);
        QCOMPARE(ikinci, ilk);
        QCOMPARE(deger.toInt(), 42);

        // Other settings (a time-out of its own): a new connection, without the old session.
        DbSettings baska = m_db->settings();
        baska.timeoutSeconds = 77;
        r->setConnectionSettings(baska);
        qint64 ucuncu = 0;
        QVERIFY(calistir(*r, [&](RunContext &c) {
                    ucuncu = Db::scalar(c.db(), kimlikSql).toLongLong();
                    deger = Db::scalar(c.db(), QStringLiteral("select @oturum"));
                    return true;
                }).ok);
        QVERIFY(ucuncu != ilk);
        QVERIFY(deger.isNull());

        // The end of the runner ends its session on the server.
        r.reset();
        QTRY_COMPARE_WITH_TIMEOUT(Db::scalar(m_db->db(), QStringLiteral("select count(*) from "
                                                                        "information_schema.processlist where id=?"),
                                             {ucuncu})
                                      .toInt(),
                                  0, 10000);
    }

    void hatalar_data()
    {
        QTest::addColumn<bool>("bozukBaglanti");
        QTest::addColumn<QString>("hataBasi");
        QTest::newRow("the work fails") << false << QStringLiteral("Kayıt yazılamadı");
        QTest::newRow("no connection") << true << QStringLiteral("Veritabanına bağlanılamadı: ");
    }
    void hatalar()
    {
        QFETCH(bool, bozukBaglanti);
        QFETCH(QString, hataBasi);
        BackgroundRunner r;
        DbSettings s = m_db->settings();
        if (bozukBaglanti)
            s.password = QStringLiteral("yanlış");
        r.setConnectionSettings(s);
        QSignalSpy bitti(&r, &BackgroundRunner::finished);
        bool calisti = false;
        QVERIFY(r.start([&](RunContext &c) {
            calisti = true;
            return c.fail(QStringLiteral("Kayıt yazılamadı"));
        }));
        QVERIFY(bitti.wait(20000));
        QVERIFY(!sonuc(bitti).ok);
        QVERIFY2(sonuc(bitti).error.startsWith(hataBasi), qPrintable(sonuc(bitti).error));
        QCOMPARE(calisti, !bozukBaglanti);
        QVERIFY2(!sonuc(bitti).error.contains(QStringLiteral("yanlış")), "the password never shows");
    }

    // A click on the stop button raises the flag that the work watches.
    void iptalDugmesiDurdurur()
    {
        QPushButton dugme(QStringLiteral("Aktar"));
        BackgroundRunner r;
        r.setStopButton(&dugme);
        QSignalSpy bitti(&r, &BackgroundRunner::finished);
        QVERIFY(r.start([](RunContext &c) {
            while (!c.stopRequested())
                QThread::msleep(1);
            return true;
        }));
        QTest::mouseClick(&dugme, Qt::LeftButton);
        QVERIFY(bitti.wait(5000));
        QVERIFY(sonuc(bitti).ok);
        QVERIFY(sonuc(bitti).stopped);
        QCOMPARE(dugme.text(), QStringLiteral("Aktar"));
    }

    // A button that both starts the run and stops it, its own handler connected before the
    // runner's: the click that starts the run does not stop it, the next click does.
    void baslatanDugmeDurdurmaz()
    {
        QPushButton dugme(QStringLiteral("Gönder"));
        BackgroundRunner r;
        std::atomic<bool> basladi{false};
        connect(&dugme, &QPushButton::clicked, &r, [&] {
            r.start([&](RunContext &c) {
                basladi = true;
                while (!c.stopRequested())
                    QThread::msleep(1);
                return true;
            });
        });
        r.setStopButton(&dugme);
        QSignalSpy bitti(&r, &BackgroundRunner::finished);
        QTest::mouseClick(&dugme, Qt::LeftButton);
        QVERIFY(r.isRunning());
        QVERIFY(!r.stopRequested());
        QVERIFY(QTest::qWaitFor([&] { return basladi.load(); }, 5000));
        QCOMPARE(dugme.text(), QStringLiteral("İptal"));
        QVERIFY(!bitti.wait(200));
        QTest::mouseClick(&dugme, Qt::LeftButton);
        QVERIFY(bitti.wait(5000));
        QVERIFY(sonuc(bitti).stopped);
        QCOMPARE(dugme.text(), QStringLiteral("Gönder"));
    }

    // Going away during a run stops the work and waits for it; nothing is delivered afterwards.
    void yokEdilinceBekler()
    {
        std::atomic<bool> bitti{false};
        {
            BackgroundRunner r;
            QVERIFY(r.start([&](RunContext &c) {
                while (!c.stopRequested())
                    QThread::msleep(1);
                c.log(QStringLiteral("son satır"));
                bitti = true;
                return true;
            }));
        }
        QVERIFY(bitti);
        QCoreApplication::processEvents();
    }

    // A run let go of while its worker is held (the form going away with it): the controls come
    // back at once, nothing more reaches the form, and the runner deletes itself once the worker
    // ends, with the stop requested.
    void birakilir()
    {
        QSemaphore serbest;
        std::atomic<bool> durdurulmustu{false};
        int biten = 0, uiCagrisi = 0;
        QPointer<BackgroundRunner> r;
        {
            QWidget form;
            auto *edit = new QLineEdit(&form);
            auto *dugme = new QPushButton(QStringLiteral("Bağlan"), &form);
            r = new BackgroundRunner(&form);
            r->setInputs({edit});
            r->setStopButton(dugme);
            connect(r, &BackgroundRunner::finished, this, [&] { ++biten; });
            QVERIFY(r->start([&](RunContext &c) {
                serbest.acquire();
                durdurulmustu = c.stopRequested();
                c.onUi([&] { ++uiCagrisi; });
                c.log(QStringLiteral("geç satır"));
                return true;
            }));
            QVERIFY(!edit->isEnabled());
            QCOMPARE(dugme->text(), QStringLiteral("İptal"));
            r->abandon();
            QVERIFY(edit->isEnabled());
            QCOMPARE(dugme->text(), QStringLiteral("Bağlan"));
            QCOMPARE(r->parent(), nullptr);
        }
        QVERIFY(r);
        serbest.release();
        QTRY_VERIFY(r.isNull());
        QVERIFY(durdurulmustu);
        QCOMPARE(biten, 0);
        QCOMPARE(uiCagrisi, 0);

        // Without a run there is nothing to wait for.
        r = new BackgroundRunner;
        r->abandon();
        QTRY_VERIFY(r.isNull());
    }

    // Escape or the close button while a run goes on asks first: "Hayır" keeps the form and the
    // run; "Evet" stops the run and the form closes once the worker has ended.
    void formKapanirkenSorar()
    {
        FormBase f;
        f.setWindowTitle(QStringLiteral("Deneme"));
        BackgroundRunner r;
        f.setRunner(&r, QStringLiteral("Hesaplama sürüyor. Durdurulsun mu?"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy bitti(&r, &BackgroundRunner::finished);
        QVERIFY(r.start([](RunContext &c) {
            while (!c.stopRequested())
                QThread::msleep(1);
            return true;
        }));

        m_cevap = Mesaj::Hayir;
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QVERIFY(f.close() == false);
        QVERIFY(f.isVisible());
        QCOMPARE(m_sorular.size(), 2);
        QCOMPARE(m_sorular[0].metin, QStringLiteral("Hesaplama sürüyor. Durdurulsun mu?"));
        QCOMPARE(m_sorular[0].varsayilan, Mesaj::Hayir);
        QVERIFY(r.isRunning());

        m_cevap = Mesaj::Evet;
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.kapanisBekliyor());
        QVERIFY(bitti.wait(5000));
        QVERIFY(sonuc(bitti).stopped);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));

        // Without a run Escape closes at once, without a question.
        m_sorular.clear();
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QVERIFY(m_sorular.isEmpty());
    }

    // A form that hands over its runners in turn keeps its own handlers of their ends.
    void formunKendiBaglantilariKalir()
    {
        FormBase f;
        BackgroundRunner birinci, ikinci;
        int biten = 0;
        QObject::connect(&birinci, &BackgroundRunner::finished, &f, [&] { ++biten; });
        f.setRunner(&birinci);
        f.setRunner(&ikinci);
        f.setRunner(&birinci);
        QVERIFY(birinci.start([](RunContext &) { return true; }));
        QVERIFY(birinci.wait(5000));
        QCOMPARE(biten, 1);
        QCOMPARE(f.runner(), &birinci);
    }
};

QTEST_MAIN(TestBackgroundRunner)
#include "tst_backgroundrunner.moc"
