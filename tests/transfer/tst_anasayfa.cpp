/*
 * Tests the transfer program's main window, Tmainform, through SahteIs, a fake transfer whose
 * start, poll and finish calls the tests drive and watch. Timer slots are called directly, and
 * after FormShow each test follows the window through starting a run, polling Timer2, running the
 * completion on a worker thread and waiting on it with TamamlamaBekle. Other tests cover periodic
 * start intervals from otoaktar, the exit code of automatic runs, how a failed database connection
 * ends the program without revealing the password, terminal rows and selection written to baglan,
 * status icons, and the folder-based single-instance lock TekOrnek. The tests share state: a
 * temporary program folder whose Ayarlar.ini is rewritten each time, one empty database whose
 * cihaz_liste is emptied before each test, and the global gunluk list that collects messages and
 * log output.
 */
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/MultiUnit.h"
#include "transfer/TekOrnek.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using namespace rl;

namespace {

// A transfer whose steps the test drives and watches.
struct SahteIs : AktarimIsi {
    // Each call to start adds one; tests count timer ticks until this changes.
    int baslatma = 0;
    int bitirme = 0;
    // Returned by poll; false keeps Timer2 polling without starting the completion.
    bool bitmis = true;
    QString atan;              // "start", "poll" or "finish" throws
    QStringList hatalar;       // reported by finish
    QSemaphore *tut = nullptr; // finish waits for it
    // Where finish ran: its thread and its connection.
    QThread *isParcacigi = nullptr;
    QString baglantiAdi;
    bool baglantiAcik = false;
    // The "start" case expects the automatic run to end with exit code 1 anyway.
    void start(Tmainform &) override
    {
        ++baslatma;
        if (atan == "start")
            throw std::runtime_error("start failed");
    }
    bool poll(Tmainform &) override
    {
        if (atan == "poll")
            throw std::runtime_error("poll failed");
        return bitmis;
    }
    // Records the thread and connection before it may block on tut, so the test can inspect them
    // while the window is still waiting.
    AktarimSonucu finish(Tmainform &, QSqlDatabase db) override
    {
        isParcacigi = QThread::currentThread();
        baglantiAdi = db.connectionName();
        // True only when the connection it was given is open and answers a query.
        baglantiAcik = db.isOpen() && Db::scalar(db, "select 1").toInt() == 1;
        if (tut)
            tut->acquire();
        ++bitirme;
        if (atan == "finish")
            throw std::runtime_error("finish failed");
        // A non-empty list of errors gives exit code 1 in the automatic run.
        return {hatalar};
    }
};

// Filled by the message interceptor and, during one test, by the Qt log handler; init empties it.
QStringList gunluk;
void gunlugeYaz(QtMsgType, const QMessageLogContext &, const QString &metin)
{
    gunluk << metin;
}

} // namespace

class TestAnaSayfa : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_tdb;
    QTemporaryDir m_klasor;

    // Truncate replaces the whole file, so one test's [Ayarlar] lines never reach the next. The
    // [Database] section is built from the given settings.
    void ayarlariYaz(const QString &ayarlarBolumu, const DbSettings &db)
    {
        QFile f(m_klasor.filePath("Ayarlar.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QStringLiteral("[Ayarlar]\n%1\n[Database]\nHostname=%2\nDatabase=%3\nUsername=%4\nPassword=%5\nPort=%6\n")
                .arg(ayarlarBolumu, db.host, db.database, db.user, db.password)
                .arg(db.port)
                .toUtf8());
    }

private slots:
    // One empty database for the whole run. The program folder points at the temporary directory,
    // so the window reads its Ayarlar.ini there. Every message is answered with its default
    // button, so no dialog blocks.
    void initTestCase()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_tdb->isValid(), qPrintable(m_tdb->error()));
        ProgramFolder::setPath(m_klasor.path());
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            gunluk << i.metin;
            return i.varsayilan;
        });
    }

    // Resets the settings file to an empty [Ayarlar] section and empties cihaz_liste through a
    // separate connection, so rows from satirlarVeSecim do not reach later tests.
    void init()
    {
        gunluk.clear();
        ayarlariYaz(QString(), m_tdb->settings());
        Tdatalar kurulum;
        kurulum.setBaglantiAyarlari(m_tdb->settings());
        QVERIFY(kurulum.Baglan());
        QVERIFY(kurulum.Komut("delete from cihaz_liste"));
    }

    // Counts are calls of the timer slot up to and including the one that starts a run. For
    // otoaktar 1 the first run starts on the 11th call and the next on the 61st after completion;
    // otoaktar 2 doubles the second count to 121.
    void periyodikZamanlayici_data()
    {
        QTest::addColumn<int>("otoaktar");
        QTest::addColumn<int>("ilkTik");     // 0: the timer stays off
        QTest::addColumn<int>("sonrakiTik"); // after the completion of the first run
        QTest::newRow("otoaktar 0") << 0 << 0 << 0;
        QTest::newRow("otoaktar 1") << 1 << 11 << 61;
        QTest::newRow("otoaktar 2") << 2 << 11 << 121;
    }
    void periyodikZamanlayici()
    {
        QFETCH(int, otoaktar);
        QFETCH(int, ilkTik);
        QFETCH(int, sonrakiTik);
        ayarlariYaz(QStringLiteral("otoaktar=%1").arg(otoaktar), m_tdb->settings());
        Tdatalar datalar;
        auto *is = new SahteIs;
        // The window takes ownership of the fake. The raw pointer stays valid only while form
        // lives.
        Tmainform form(datalar, false, std::unique_ptr<AktarimIsi>(is));
        QVERIFY(form.FormShow());
        QCOMPARE(form.AktarimTimerTag(), int(Tmainform::Periyodik));
        QCOMPARE(form.AktarimTimer()->isActive(), ilkTik > 0);
        if (ilkTik == 0)
            return;
        QCOMPARE(form.AktarimTimer()->interval(), 1000);

        // Calls the slot directly instead of waiting a second per tick. The cap of 1000 makes a
        // run that never starts fail the comparison instead of looping forever.
        auto tikla = [&] {
            int tik = 0;
            const int onceki = is->baslatma;
            while (is->baslatma == onceki && tik < 1000) {
                form.AktarimTimerTimer();
                ++tik;
            }
            return tik;
        };
        QCOMPARE(tikla(), ilkTik);
        QVERIFY(form.ZamanlayiciIleBasladi());
        QVERIFY(!form.AktarimTimer()->isActive()); // off while the transfer runs
        QVERIFY(form.Timer2()->isActive());
        QVERIFY(!form.BaglanButon()->isEnabled());

        // poll returns true by default, so this tick starts the completion, and TamamlamaBekle
        // waits for it to end.
        form.Timer2Timer();
        QVERIFY(form.TamamlamaBekle());
        QCOMPARE(is->bitirme, 1);
        // Only a run the timer started turns the periodic timer back on; the button-started test
        // expects it to stay off.
        QVERIFY(form.AktarimTimer()->isActive());
        QVERIFY(form.BaglanButon()->isEnabled());
        QCOMPARE(tikla(), sonrakiTik);
    }

    void tamamlamaSlotlarBitinceyeKadarBekler()
    {
        Tdatalar datalar;
        auto *is = new SahteIs;
        is->bitmis = false;
        Tmainform form(datalar, false, std::unique_ptr<AktarimIsi>(is));
        QVERIFY(form.FormShow());
        // A button-started run, so ZamanlayiciIleBasladi stays false.
        form.BaglanButon()->click();
        QCOMPARE(is->baslatma, 1);
        QVERIFY(!form.ZamanlayiciIleBasladi());
        // poll returns false here, so finish is not called and Timer2 keeps polling.
        form.Timer2Timer();
        QCOMPARE(is->bitirme, 0);
        QVERIFY(form.Timer2()->isActive());
        is->bitmis = true;
        // The completion runs on a worker with its own connection while the window waits for
        // it with its buttons off.
        QSemaphore tut;
        is->tut = &tut;
        form.Timer2Timer();
        // Spins the event loop until the worker has entered finish; it then blocks on the
        // semaphore, holding the window in its waiting state.
        QTRY_VERIFY(is->isParcacigi);
        QVERIFY(is->isParcacigi != QThread::currentThread());
        QVERIFY(is->baglantiAcik);
        // A completion given the window's main connection would not pass: the worker must use a
        // differently named connection.
        QVERIFY(is->baglantiAdi != Tdatalar::BaglantiAdi);
        QVERIFY(!form.BaglanButon()->isEnabled());
        // Timer2 stops once completion begins, so poll is not called again during it.
        QVERIFY(!form.Timer2()->isActive());
        tut.release();
        QVERIFY(form.TamamlamaBekle());
        QCOMPARE(is->bitirme, 1);
        QVERIFY(form.BaglanButon()->isEnabled());
        QVERIFY(form.AktarimBitti());
        QVERIFY(!form.AktarimTimer()->isActive()); // started by the button, otoaktar 0
    }

    // Every case must end the program; only the clean run without reported errors exits with 0.
    void otomatikCalismaHerZamanBiter_data()
    {
        QTest::addColumn<QString>("atan");
        QTest::addColumn<QStringList>("hatalar");
        QTest::addColumn<int>("cikisKodu");
        QTest::newRow("clean run") << QString() << QStringList{} << 0;
        QTest::newRow("terminal failed") << QString() << QStringList{"Cihaz 3 bağlanamadı"} << 1;
        QTest::newRow("start throws") << "start" << QStringList{} << 1;
        QTest::newRow("poll throws") << "poll" << QStringList{} << 1;
        QTest::newRow("finish throws") << "finish" << QStringList{} << 1;
    }
    void otomatikCalismaHerZamanBiter()
    {
        QFETCH(QString, atan);
        QFETCH(QStringList, hatalar);
        QFETCH(int, cikisKodu);
        Tdatalar datalar;
        auto *is = new SahteIs;
        is->atan = atan;
        is->hatalar = hatalar;
        // Automatic mode hides the buttons and starts with the OtoBasla step on a 100 ms timer.
        Tmainform form(datalar, true, std::unique_ptr<AktarimIsi>(is));
        QSignalSpy bitti(&form, &Tmainform::programBitti);
        QVERIFY(form.FormShow());
        QVERIFY(!form.AktarimBitti());
        QVERIFY(form.BaglanButon()->isHidden());
        QVERIFY(form.CikisButon()->isHidden());
        QCOMPARE(form.AktarimTimerTag(), int(Tmainform::OtoBasla));
        QCOMPARE(form.AktarimTimer()->interval(), 100);
        QVERIFY(form.AktarimTimer()->isActive());

        // This tick starts the transfer and switches to OtoBekle, which checks every 1500 ms.
        form.AktarimTimerTimer();
        QCOMPARE(is->baslatma, 1);
        QCOMPARE(form.AktarimTimerTag(), int(Tmainform::OtoBekle));
        QCOMPARE(form.AktarimTimer()->interval(), 1500);
        form.AktarimTimerTimer(); // completion not yet run: keeps waiting
        QCOMPARE(bitti.count(), 0);

        form.Timer2Timer();
        QVERIFY(form.TamamlamaBekle());
        QVERIFY(form.AktarimBitti());
        // Once the completion has finished, the next OtoBekle tick emits programBitti with the
        // exit code.
        form.AktarimTimerTimer();
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.at(0).at(0).toInt(), cikisKodu);
        // The error button is shown exactly when the exit code is non-zero, and each reported
        // error appears in the memo.
        QCOMPARE(form.HataButon()->isHidden(), cikisKodu == 0);
        for (const QString &h : hatalar)
            QVERIFY(form.HataMemo()->toPlainText().contains(h));
    }

    void baglantiYoksaProgramBiterSifreGorunmez_data()
    {
        QTest::addColumn<bool>("otomatik");
        QTest::newRow("window") << false;
        QTest::newRow("automatic") << true;
    }
    // The message stays until it is answered (a window run), and only then does the program end.
    void baglantiYoksaProgramBiterSifreGorunmez()
    {
        QFETCH(bool, otomatik);
        DbSettings yanlis = m_tdb->settings();
        // Nothing listens on port 1, so the connection attempt fails.
        yanlis.port = 1; // nobody listens
        yanlis.password = "Gizli-Sifre-846";
        ayarlariYaz(QString(), yanlis);
        Tdatalar datalar;
        Tmainform form(datalar, otomatik);
        QSignalSpy bitti(&form, &Tmainform::programBitti);
        // -1 means no message was seen. The interceptor stores how often programBitti had fired
        // when the message came, and 0 proves the message comes before the program ends.
        int mesajdaBitti = -1;
        Mesaj::setInterceptor([&](const Mesaj::Istek &i) {
            gunluk << i.metin;
            mesajdaBitti = int(bitti.count());
            return i.varsayilan;
        });
        // Qt log output is also collected, so the password check covers the log as well as the
        // messages; the previous handler comes back right after FormShow.
        const QtMessageHandler onceki = qInstallMessageHandler(gunlugeYaz);
        const bool sonuc = form.FormShow();
        qInstallMessageHandler(onceki);
        // The previous interceptor captured local variables of this test and must not outlive it.
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            gunluk << i.metin;
            return i.varsayilan;
        });
        QCOMPARE(mesajdaBitti, 0);
        QVERIFY(!sonuc);
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.at(0).at(0).toInt(), 1);
        QVERIFY(!form.AktarimTimer()->isActive());
        QVERIFY(gunluk.contains("MySQL veritabanına bağlantı kurulamadı"));
        for (const QString &satir : std::as_const(gunluk))
            QVERIFY2(!satir.contains(yanlis.password), qPrintable(satir));
    }

    void satirlarVeSecim()
    {
        Tdatalar datalar;
        datalar.setBaglantiAyarlari(m_tdb->settings());
        QVERIFY(datalar.Baglan());
        // Inserted out of order: rows follow CihazNo.
        QVERIFY(datalar.Komut(
            "insert into cihaz_liste (cihazno, cihazadi, baglantitipi, ipadres, ipport, makineno, portno, baudrate, "
            "baglan, AktarimdaGoster, BaglantiDurum, TransferDurum) values "
            "(3, 'Yemekhane', 1, '10.0.0.3', 4370, 1, 1, 115200, 5, 1, 1, 40),"
            "(1, 'Ana Kapı', 1, '10.0.0.1', 4371, 1, 1, 115200, 1, 1, 0, 0),"
            "(2, 'Depo', 2, '', 4370, 4, 2, 9600, 0, 1, 1, 100),"
            "(4, 'Gizli', 1, '10.0.0.4', 4370, 1, 1, 115200, 1, 0, 0, 0)"));
        // FormShow resets BaglantiDurum and TransferDurum on every terminal, as the following sum
        // shows.
        Tmainform form(datalar, false);
        QVERIFY(form.FormShow());
        QCOMPARE(
            Db::scalar(datalar.Baglanti(), "select sum(BaglantiDurum) + sum(TransferDurum) from cihaz_liste").toInt(),
            0);

        // Only terminals with AktarimdaGoster 1 get a row, ordered by cihazno and named
        // KayitSatir1 onward. A network terminal shows address and port; connection type 2 shows
        // machine number, port and baud rate. A box is ticked only when baglan is 1, so the value
        // 5 shows unticked.
        const QList<TKayitSatir *> satirlar = form.Satirlar();
        QStringList gorulen;
        for (TKayitSatir *s : satirlar)
            gorulen << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(s->objectName(), s->SecimBox()->text(), s->BagYazi()->text())
                           .arg(s->Tag())
                           .arg(s->SecimBox()->isChecked());
        QCOMPARE(gorulen, (QStringList{"KayitSatir1| Ana Kapı|[10.0.0.1 : 4371]|0|1",
                                       "KayitSatir2| Depo|[M.No=4 - Port:2 - B.Rate:9600]|1|0",
                                       "KayitSatir3| Yemekhane|[10.0.0.3 : 4370]|2|0"}));
        QVERIFY(form.findChild<QCheckBox *>("SecimBox2"));

        // Reads baglan for all four terminals, including the hidden one.
        auto baglanlar = [&] {
            QSqlQuery q(datalar.Baglanti());
            q.exec("select baglan from cihaz_liste order by cihazno");
            QList<int> b;
            while (q.next())
                b << q.value(0).toInt();
            return b;
        };
        auto kutular = [&] {
            QList<bool> k;
            for (TKayitSatir *s : form.Satirlar())
                k << s->SecimBox()->isChecked();
            return k;
        };

        // Satir takes the terminal number, not the position; a click writes only that terminal's
        // baglan.
        form.Satir(2)->SecimBox()->click(); // tick: only this terminal changes
        QCOMPARE(baglanlar(), (QList<int>{1, 1, 5, 1}));
        form.Satir(1)->SecimBox()->click();
        QCOMPARE(baglanlar(), (QList<int>{0, 1, 5, 1}));

        form.DigerleriniSec(); // 0 <-> 1, other values kept, hidden terminals too
        // Traced from {0, 1, 5, 1}: 0 becomes 1, each 1 becomes 0, and 5 stays.
        QCOMPARE(baglanlar(), (QList<int>{1, 0, 5, 0}));
        QCOMPARE(kutular(), (QList<bool>{true, false, false}));
        // Select all and clear all overwrite every value, including 5 and the hidden terminal.
        form.TumunuSec();
        QCOMPARE(baglanlar(), (QList<int>{1, 1, 1, 1}));
        QCOMPARE(kutular(), (QList<bool>{true, true, true}));
        form.TumunuKaldir();
        QCOMPARE(baglanlar(), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(kutular(), (QList<bool>{false, false, false}));
    }

    void durumGoster()
    {
        Tdatalar datalar;
        datalar.setBaglantiAyarlari(m_tdb->settings());
        QVERIFY(datalar.Baglan());
        QVERIFY(datalar.Komut("insert into cihaz_liste (cihazno, cihazadi) values (9, 'Giriş')"));
        Tmainform form(datalar, false);
        QVERIFY(form.FormShow());
        TKayitSatir *s = form.Satir(9);
        QVERIFY(s);
        // A row has no image before its first status.
        QVERIFY(s->Resim()->pixmap().isNull());
        // The third argument picks the image from ResimList and the last sets the bar's maximum;
        // -1 keeps the current image.
        form.DurumGoster(9, 0, 1, 100);
        QCOMPARE(s->Resim()->pixmap().toImage(), form.ResimList().at(1).toImage());
        form.DurumGoster(9, 250, -1, 500); // progress only
        QCOMPARE(s->DurumBar()->maximum(), 500);
        QCOMPARE(s->DurumBar()->value(), 250);
        QCOMPARE(s->Resim()->pixmap().toImage(), form.ResimList().at(1).toImage());
        form.DurumGoster(9, 0, 0, 100);
        QCOMPARE(s->Resim()->pixmap().toImage(), form.ResimList().at(0).toImage());
        form.DurumGoster(77, 1, 1, 1); // no such row: nothing happens
    }

    // The folder's lock decides: an automatic run only alone, manual windows side by side.
    void tekOrnekKilidi_data()
    {
        QTest::addColumn<bool>("ilkOtomatik");
        QTest::addColumn<bool>("ikinciOtomatik");
        QTest::addColumn<bool>("ikinciCalisir");
        QTest::newRow("automatic, then automatic") << true << true << false;
        QTest::newRow("manual, then automatic") << false << true << false;
        QTest::newRow("automatic, then manual") << true << false << true;
        QTest::newRow("manual, then manual") << false << false << true;
    }
    void tekOrnekKilidi()
    {
        QFETCH(bool, ilkOtomatik);
        QFETCH(bool, ikinciOtomatik);
        QFETCH(bool, ikinciCalisir);
        QTemporaryDir klasor;
        {
            // Locks taken in a fresh folder; leaving the block destroys both instances.
            TekOrnek ilk(klasor.path());
            QVERIFY(ilk.kilitle(ilkOtomatik));
            TekOrnek ikinci(klasor.path());
            QCOMPARE(ikinci.kilitle(ikinciOtomatik), ikinciCalisir);
        }
        // An instance that ended leaves no lock behind.
        TekOrnek sonra(klasor.path());
        QVERIFY(sonra.kilitle(true));
    }

    void ikinciOtomatikOrnekCalisaniOneGetirir()
    {
        // A folder name unique to this process, so separate test runs do not meet on the same
        // name.
        const QString klasor = m_klasor.path() + QString::number(QCoreApplication::applicationPid());
        TekOrnek yeni(klasor);
        QVERIFY(!yeni.calisaniOneGetir()); // nobody runs yet

        TekOrnek calisan(klasor);
        // Once an instance listens, a request reaches it as oneGetirIstendi, and a second listener
        // on the same folder is refused.
        QVERIFY(calisan.dinle());
        QSignalSpy istek(&calisan, &TekOrnek::oneGetirIstendi);
        QVERIFY(yeni.calisaniOneGetir());
        QTRY_COMPARE(istek.count(), 1);
        QVERIFY(!TekOrnek(klasor).dinle()); // a live instance keeps its name
    }
};

// Creates the application object that the window's widgets need.
QTEST_MAIN(TestAnaSayfa)
#include "tst_anasayfa.moc"
