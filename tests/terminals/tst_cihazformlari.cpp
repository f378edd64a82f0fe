// The terminal screens driven offscreen against simulated terminals: the terminal list, the
// edit dialog, the picker, the clock screen, and the card and face transfer screens with their
// settings tab, tick menu and unattended run.
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/devices/Sbxpc.h"
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazAktarimUnit.h"
#include "terminals/CihazEkleUnit.h"
#include "terminals/CihazSecimUnit.h"
#include "terminals/CihazUnit.h"
#include "terminals/FaceCihazAktarimUnit.h"
#include "terminals/ZamanAyarMotoru.h"
#include "terminals/ZamanAyarUnit.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/Dosya.h"
#include "tests/support/GridText.h"
#include "tests/support/Modal.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Qt Test suite that shows each screen offscreen against the test database and simulator. Message
// boxes never block: the interceptor records each request and answers it with m_cevap, which lets
// a test choose yes or no and then check the texts.
class TestCihazFormlari : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    SimFixture m_sim;
    QTemporaryDir m_dir;
    // Every message request the screens make, in order. It is cleared in init, and in
    // cihazAyarlari before its later steps.
    QList<Mesaj::Istek> m_mesajlar;
    // The answer given when a message offers Evet; all other messages get Tamam. init sets it back
    // to Evet.
    Mesaj::Dugme m_cevap = Mesaj::Evet;

    QSqlDatabase db() const { return m_db->db(); }
    // Adds an Ethernet terminal row (type 1) with an empty password and Secim 1, and returns its
    // id.
    qint64 cihazEkle(int no, int port, const QString &ad, int girisCikis = 0)
    {
        QSqlQuery q(db());
        if (!Db::exec(db(),
                      "insert into cihazlar (CihazNo, Adi, CihazTipi, BaglantiTipi, MakineNo, SeriPortNo, Baudrate, "
                      "IpAdres, IPPort, Parola, GirisCikisDurum, Secim) values (?, ?, 1, 1, 1, 1, 115200, "
                      "'127.0.0.1', ?, '', ?, 1)",
                      {no, ad, port, girisCikis}, nullptr, &q))
            qFatal("cannot add a terminal row");
        return q.lastInsertId().toLongLong();
    }
    QStringList mesajMetinleri() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.metin;
        return l;
    }
    // The connection name is set before show, so the screen opens its data on the test database
    // when it appears.
    template <class F> void ac(F &f)
    {
        f.baglantiAdi = m_db->connectionName();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    // Runs a job of a transfer screen and waits for its end.
    static bool bekle(CihazAktarimTemeli &f) { return f.calisan()->wait(20000); }

private slots:
    // Installs the message interceptor once for the whole suite, and sets the program folder to
    // the temporary directory so that relative file names used by the screens end up there.
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        ProgramFolder::setPath(m_dir.path());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return i.dugmeler.contains(Mesaj::Evet) ? m_cevap : Mesaj::Tamam;
        });
    }
    // Removes the interceptor so that later messages no longer call into this object.
    void cleanupTestCase() { Mesaj::setInterceptor({}); }
    void init()
    {
        for (const char *t : {"cihazlar", "cihaz_durum", "cihaz_hareket", "transfertable"})
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        m_sim.control.reset();
        m_mesajlar.clear();
        m_cevap = Mesaj::Evet;
        // Ayarlar.ini is rewritten with only an empty section, so settings written by one test are
        // not read by the next.
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("Ayarlar.ini")), "[Ayarlar]\r\n"));
        // The global settings are reset to table mode, "Hareketler.txt", "1"/"0" as entry/exit
        // strings, an empty exit list and card width 6.
        ProgramAyarlari.TabloKayit = true;
        ProgramAyarlari.AktarimDosyasi = QStringLiteral("Hareketler.txt");
        ProgramAyarlari.GirisSTR = QStringLiteral("1");
        ProgramAyarlari.CikisSTR = QStringLiteral("0");
        ProgramAyarlari.Cikislar.clear();
        ProgramAyarlari.KartNoUzunluk = 6;
        TCihazAktarimForm::kontrolYapici = nullptr;
    }

    // ---- the small screens -------------------------------------------------------------

    // The list shows number and name and edits them in place; the picker answers the row
    // chosen, or Rejected.
    void listeVeSecim()
    {
        cihazEkle(2, 5005, QStringLiteral("Ana Kapı"));
        cihazEkle(7, 5006, QStringLiteral("Yemekhane Turnike"));
        {
            TCihazForm f;
            ac(f);
            // The grid shows number and name, separated by "|", in CihazNo order.
            QCOMPARE(gridRows(f.CihazGrid), (QStringList{"2|Ana Kapı", "7|Yemekhane Turnike"}));
            DatasetModel *d = f.cihazTablosu();
            QVERIFY(d->setCurrentRow(1));
            // Row 1 is the terminal numbered 7. After reject, the database already holds the new
            // name, so a change made in the grid is saved without pressing OK.
            QVERIFY(d->setValue(1, QStringLiteral("Adi"), QStringLiteral("Arka Kapı")));
            saveScreenshot(&f);
            f.reject();
            QCOMPARE(queryRows(db(), "select Adi from cihazlar order by CihazNo"),
                     (QStringList{"Ana Kapı", "Arka Kapı"}));
        }
        TCihazSecimForm s;
        s.TamamButon->setText(QStringLiteral("Cihaza Gönder"));
        ac(s);
        // Choosing row 1 makes the picker answer 7, the number of that row.
        s.CihazGrid->view()->setCurrentIndex(s.CihazGrid->view()->model()->index(1, 0));
        QCOMPARE(s.secilenCihazNo(), 7);
        saveScreenshot(&s);
        s.TamamButon->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        TCihazSecimForm iptal;
        ac(iptal);
        iptal.IptalButon->click();
        QCOMPARE(iptal.result(), int(QDialog::Rejected));
    }

    // The edit dialog posts on "Kaydet ve Kapat", drops a new row on "İptal", and on Escape
    // leaves what was typed unsaved in the row.
    void ekleDuzenle()
    {
        // The model reads all terminal rows by ID and uses id as its key. appendRow returns the
        // index of the new row.
        DatasetModel d(QStringLiteral("CihazTable"), m_db->connectionName(),
                       QStringLiteral("select * from Cihazlar Order By ID"));
        d.setPrimaryKey(QStringLiteral("id"));
        QVERIFY(d.open());
        int satir = d.appendRow();
        d.setValue(satir, QStringLiteral("CihazNo"), 4);
        {
            TCihazEkleForm f(&d, satir);
            QCOMPARE(f.CihazNoEdit->value(), 4);
            f.AdiEdit->setText(QStringLiteral("Depo Girişi"));
            f.IpAdresEdit->setText(QStringLiteral("10.1.2.3"));
            f.IPPortEdit->setText(QStringLiteral("5010"));
            // Index 2 of the direction box is stored as 2, while index 0 of the connection box is
            // stored as 1, as the expected "2 1" shows.
            f.GirisCikisDurumEdit->setCurrentIndex(2);
            f.BaglantiTipiEdit->setCurrentIndex(0);
            saveScreenshot(&f);
            f.KaydetButon->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(queryRows(db(), "select CihazNo, Adi, IpAdres, IPPort, GirisCikisDurum, BaglantiTipi from cihazlar"),
                 QStringList{"4 Depo Girişi 10.1.2.3 5010 2 1"});

        satir = d.appendRow();
        {
            TCihazEkleForm f(&d, satir);
            f.AdiEdit->setText(QStringLiteral("Vazgeçilen"));
            // Cancelling drops the appended row, so recordCount is back to 1.
            f.IptalButon->click();
        }
        QCOMPARE(d.recordCount(), 1);

        {
            TCihazEkleForm f(&d, 0);
            f.AdiEdit->setText(QStringLiteral("Yeni Ad"));
            // Escape keeps the typed name in the model row and marks it modified, but the database
            // still holds the saved name.
            f.reject();
        }
        QVERIFY(d.isModified(0));
        QCOMPARE(d.value(0, QStringLiteral("Adi")).toString(), QStringLiteral("Yeni Ad"));
        QCOMPARE(queryRows(db(), "select Adi from cihazlar"), QStringList{"Depo Girişi"});
    }

    // A terminal whose clock runs ahead shows it beside the computer's; "Tarih ve Saati Kaydet"
    // sets it to the computer's clock to the minute.
    void saatAyari()
    {
        // Day 1 is Pazar and day 7 Cumartesi. 2024-03-04 is a Monday, so HaftaGunu gives 2 and
        // CihazSaatiMetni shows Pazartesi, with two spaces after the date.
        QCOMPARE(GunAdi(1), QStringLiteral("Pazar"));
        QCOMPARE(GunAdi(7), QStringLiteral("Cumartesi"));
        QCOMPARE(HaftaGunu(QDate(2024, 3, 4)), 2);
        QCOMPARE(CihazSaatiMetni(2024, 3, 4, 2, 8, 5), QStringLiteral("04.03.2024  Pazartesi 08:05"));

        const int port = m_sim.add(QStringLiteral("smack"));
        // The terminal's clock is set 3 days and 2 hours (7200000 ms) ahead of the computer's.
        QVERIFY(m_sim.control.set(port, {{QStringLiteral("clockOffsetMs"), 3 * 86400000.0 + 7200000.0}}));
        SbxpcClient k;
        QVERIFY(k.AgBaglan(1, QStringLiteral("127.0.0.1"), port, 0));
        TZamanAyarForm f(&k, 1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QDateTime ileri = QDateTime::currentDateTime().addDays(3).addSecs(7200);
        // Only the date prefix is compared, since the shown time keeps moving.
        QVERIFY2(f.CihazSaatLabel->text().startsWith(ileri.toString(QStringLiteral("dd.MM.yyyy"))),
                 qPrintable(f.CihazSaatLabel->text()));
        QVERIFY(!f.BilgisayarSaatLabel->text().isEmpty());
        QVERIFY(f.Timer1->isActive());
        saveScreenshot(&f);
        f.KaydetButon->click();
        QCOMPARE(mesajMetinleri(), QStringList{"Tarih / Saat Güncellendi."});
        const QDateTime simdi = QDateTime::currentDateTime();
        const QString beklenen = CihazSaatiMetni(simdi.date().year(), simdi.date().month(), simdi.date().day(),
                                                 HaftaGunu(simdi.date()), simdi.time().hour(), simdi.time().minute());
        const QDateTime onceki = simdi.addSecs(-60);
        const QString onceki_ = CihazSaatiMetni(onceki.date().year(), onceki.date().month(), onceki.date().day(),
                                                HaftaGunu(onceki.date()), onceki.time().hour(), onceki.time().minute());
        // Either the current minute or the one before is accepted, because the minute may roll
        // over between setting the clock and reading the label.
        QVERIFY2(f.CihazSaatLabel->text() == beklenen || f.CihazSaatLabel->text() == onceki_,
                 qPrintable(f.CihazSaatLabel->text()));
        f.KapatButon->click();
        // Closing the screen stops the timer that refreshes the clocks.
        QVERIFY(!f.Timer1->isActive());
        k.BaglantiyiKes();
    }

    // ---- the card terminal transfer screen ---------------------------------------------

    // "Bilgileri Aktar": the logs of the ticked terminals become transfer rows; the grid shows
    // each terminal's status; an unticked terminal is left alone.
    void kartAktarimi()
    {
        // Terminal a holds two punches, codes 0 and 5. b's row is unticked below through Secim 0.
        const int a = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(
            a, {SimFixture::log("57", "2024-05-02 08:01:30", 0), SimFixture::log("57", "2024-05-02 17:30:00", 5)}));
        const int b = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(b, {SimFixture::log("58", "2024-05-02 08:00:00", 0)}));
        cihazEkle(1, a, QStringLiteral("Ana Kapı"));
        const qint64 ib = cihazEkle(2, b, QStringLiteral("Arka Kapı"));
        QVERIFY(m_db->runSql(QStringLiteral("update cihazlar set Secim=0 where id=%1").arg(ib)));

        TCihazAktarimForm f;
        ac(f);
        // The grid lists both terminals, the unticked one too.
        QCOMPARE(gridRows(f.AktarimGrid).size(), 2);
        f.AktarButon->click();
        QVERIFY(bekle(f));
        // QTRY_COMPARE keeps polling, because the grid may update only after the job has ended. A
        // finished terminal shows 100 and "Aktarım Tamamlandı".
        QTRY_COMPARE(gridRows(f.AktarimGrid).value(0), QStringLiteral("|Ana Kapı|100|Aktarım Tamamlandı"));
        // The unticked terminal keeps 0 and an empty status.
        QCOMPARE(gridRows(f.AktarimGrid).value(1), QStringLiteral("|Arka Kapı|0|"));
        // Only terminal a's punches arrive. With the exit list empty, code 5 becomes exit "0" and
        // code 0 becomes entry "1".
        QCOMPARE(queryRows(db(), "select KartNo, Tarih, Saat, GCDurum from transfertable order by Saat"),
                 (QStringList{"000057 2024/05/02 08:01:30 1", "000057 2024/05/02 17:30:00 0"}));
        saveScreenshot(&f);

        // The tick menu writes every row.
        f.DigerleriniSec();
        // From ticks 1,0, the inverting action gives 0,1. Selecting all then gives 1,1, and
        // clearing all gives 0,0.
        QCOMPARE(queryRows(db(), "select Secim from cihazlar order by id"), (QStringList{"0", "1"}));
        f.TumunuSec();
        QCOMPARE(queryRows(db(), "select Secim from cihazlar order by id"), (QStringList{"1", "1"}));
        f.TumunuKaldir();
        QCOMPARE(queryRows(db(), "select Secim from cihazlar order by id"), (QStringList{"0", "0"}));
    }

    // A listing cut by a dropped connection: the log says what was handed on and what the next
    // run reads again; the next run brings the rest, and nothing twice.
    void kesikListeleme()
    {
        QJsonArray kayitlar;
        // Five punches, cards 60 to 64. dropAfter 2 cuts the connection after two of them.
        for (int i = 0; i < 5; ++i)
            kayitlar << SimFixture::log(QString::number(60 + i), QStringLiteral("2024-05-02 08:0%1:00").arg(i));
        const int a = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(a, kayitlar));
        QVERIFY(m_sim.control.setFaults(a, {{QStringLiteral("dropAfter"), 2}}));
        cihazEkle(1, a, QStringLiteral("Ana Kapı"));

        TCihazAktarimForm f;
        ac(f);
        f.AktarButon->click();
        QVERIFY(bekle(f));
        QTRY_COMPARE(gridRows(f.AktarimGrid).value(0), QStringLiteral("|Ana Kapı|0|Bağlantı koptu"));
        const QString log = f.LogMemo->logModel()->lines().join('\n');
        // The log must name the two records read before the cut and say that the rest will be read
        // from the terminal's stored records next time.
        QVERIFY2(log.contains(QStringLiteral("Ana Kapı: bağlantı aktarım sırasında koptu; okunan 2 kayıt aktarılacak, "
                                             "kaçanlar sonraki aktarımda cihazın hareket yedeklerinden okunacak")),
                 qPrintable(log));
        saveScreenshot(&f, QStringLiteral("CihazAktarimForm_Kesik"));

        QVERIFY(m_sim.control.clearFaults(a));
        f.AktarButon->click();
        QVERIFY(bekle(f));
        QTRY_COMPARE(gridRows(f.AktarimGrid).value(0), QStringLiteral("|Ana Kapı|100|Aktarım Tamamlandı"));
        // After the faults are cleared, the table holds five rows with five distinct cards, so
        // nothing is doubled.
        QCOMPARE(queryRows(db(), "select count(*), count(distinct KartNo) from transfertable"), QStringList{"5 5"});
    }

    // Text mode from the general tab: the box writes TabloKayit at once and shows the file
    // group; the punches go to the file the screen names.
    void metinModu()
    {
        const int a = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(a, {SimFixture::log("42", "2024-05-02 08:01:30", 0)}));
        cihazEkle(3, a, QStringLiteral("Ana Kapı"));
        TCihazAktarimForm f;
        ac(f);
        f.Sayfalar->setCurrentWidget(f.GenelSayfa);
        // The file group is hidden while table mode is on, as init set it.
        QVERIFY(!f.DosyaGrup->isVisible());
        f.TabloKayitBox->click();
        QVERIFY(f.DosyaGrup->isVisible());
        // The click writes TabloKayit "0" to Ayarlar.ini at once, before any save button is
        // pressed.
        QCOMPARE(IniFile(m_dir.filePath("Ayarlar.ini")).readString("Ayarlar", "TabloKayit"), QStringLiteral("0"));
        // The save button stays disabled until the address is edited. Typing "2" appends to
        // "Hareketler.txt", which gives "Hareketler.txt2".
        QVERIFY(!f.DosyaKaydetButon->isEnabled());
        QTest::keyClicks(f.AdresEdit, QStringLiteral("2"));
        QVERIFY(f.DosyaKaydetButon->isEnabled());
        f.DosyaKaydetButon->click();
        QCOMPARE(IniFile(m_dir.filePath("Ayarlar.ini")).readString("Ayarlar", "AktarimDosyasi"),
                 QStringLiteral("Hareketler.txt2"));
        saveScreenshot(&f, QStringLiteral("CihazAktarimForm_Genel"));
        f.AktarButonClick();
        QVERIFY(bekle(f));
        // The relative file name is resolved in the program folder, and the line uses the format
        // of the text transfer.
        QCOMPARE(dosyaOku(m_dir.filePath("Hareketler.txt2")), QByteArray("003,000042,1,2024/05/02,08:01:30,000,1\r\n"));
        // The same line also goes to today's daily backup.
        QVERIFY(dosyaOku(CihazDeposu::GunlukYedekDosyasi(QDate::currentDate()))
                    .contains("003,000042,1,2024/05/02,08:01:30,000,1"));
    }

    // The settings tab: a new terminal starts from the highest number and port 5005; the
    // connection test and the clearing speak to the terminal; deleting asks first.
    void cihazAyarlari()
    {
        const int a = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(a, {SimFixture::log("42", "2024-05-02 08:01:30", 0)}));
        QVERIFY(m_sim.control.seedUsers(a, {QJsonObject{{QStringLiteral("id"), QStringLiteral("1")},
                                                        {QStringLiteral("privilege"), 3},
                                                        {QStringLiteral("card"), 4711}}}));
        cihazEkle(6, a, QStringLiteral("Ana Kapı"));
        TCihazAktarimForm f;
        ac(f);
        f.Sayfalar->setCurrentWidget(f.AyarSayfa);
        // The settings grid shows number, name, "Ethernet" for type 1, address, machine number, an
        // empty column and the port.
        QCOMPARE(gridRows(f.CihazGrid), QStringList{QStringLiteral("|6|Ana Kapı|Ethernet|127.0.0.1|1||%1").arg(a)});
        saveScreenshot(&f, QStringLiteral("CihazAktarimForm_Ayarlar"));

        f.BaglantiTestButonClick();
        QVERIFY(bekle(f));
        QCOMPARE(mesajMetinleri(), QStringList{"Bağlantı Kuruldu"});
        f.YetkiliSilButonClick();
        QVERIFY(bekle(f));
        QCOMPARE(m_sim.firstUserPrivilege(a), 0);
        // With Hayir as the answer, clearing starts no job and the one stored record stays.
        m_cevap = Mesaj::Hayir;
        f.HareketSilButonClick();
        QCOMPARE(m_sim.terminal(a).value(QStringLiteral("logs")).toArray().size(), 1);
        m_cevap = Mesaj::Evet;
        f.HareketSilButonClick();
        QVERIFY(bekle(f));
        QCOMPARE(m_sim.terminal(a).value(QStringLiteral("logs")).toArray().size(), 0);
        QCOMPARE(mesajMetinleri().last(), QStringLiteral("Silme işlemi tamamlandı."));

        // modalda handles the dialog that opens next. A new terminal is filled in with 6, the
        // highest existing number, the name "Cihaz6", port 5005 and direction 0.
        modalda<TCihazEkleForm>([](TCihazEkleForm *e) {
            QCOMPARE(e->CihazNoEdit->value(), 6);
            QCOMPARE(e->AdiEdit->text(), QStringLiteral("Cihaz6"));
            QCOMPARE(e->IPPortEdit->text(), QStringLiteral("5005"));
            QCOMPARE(e->GirisCikisDurumEdit->currentData().toInt(), 0);
            e->AdiEdit->setText(QStringLiteral("Kantin"));
            e->KaydetButon->click();
        });
        f.CihazEkleButonClick();
        // Both rows carry number 6, and the new one is ticked.
        QCOMPARE(queryRows(db(), "select CihazNo, Adi, IPPort, Secim from cihazlar order by id"),
                 (QStringList{QStringLiteral("6 Ana Kapı %1 1").arg(a), "6 Kantin 5005 1"}));

        // A terminal that is not there.
        m_mesajlar.clear();
        // Nothing listens on port 1, so the connection test fails. refresh lets the model see the
        // changed port before row 1 (Kantin) is chosen.
        QVERIFY(m_db->runSql("update cihazlar set IPPort=1 where Adi='Kantin'"));
        f.cihazTablosu()->refresh();
        f.cihazTablosu()->setCurrentRow(1);
        f.BaglantiTestButonClick();
        QVERIFY(bekle(f));
        QCOMPARE(mesajMetinleri(), QStringList{"Bağlantı Kurulamadı ! ! !"});

        m_mesajlar.clear();
        // m_cevap is Evet again here, so after the warning the current row, Kantin, is deleted.
        f.SilButonClick();
        QCOMPARE(m_mesajlar.value(0).metin, QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?"));
        QCOMPARE(m_mesajlar.value(0).baslik, QStringLiteral("UYARI"));
        QCOMPARE(queryRows(db(), "select Adi from cihazlar"), QStringList{"Ana Kapı"});
    }

    // Opened for an unattended run, the screen transfers by itself and closes.
    void otomatikAktarim()
    {
        const int a = m_sim.add(QStringLiteral("smack"));
        QVERIFY(m_sim.control.seedLogs(a, {SimFixture::log("9", "2024-05-02 08:01:30", 0)}));
        cihazEkle(1, a, QStringLiteral("Ana Kapı"));
        TCihazAktarimForm f;
        // Must be set before the screen is shown, so the run starts by itself when the screen
        // opens.
        f.OtomatikAktarim = true;
        QSignalSpy bitti(&f, &CihazAktarimTemeli::aktarimBitti);
        ac(f);
        QTRY_COMPARE_WITH_TIMEOUT(bitti.size(), 1, 20000);
        // The first argument of aktarimBitti is true for a run that succeeded.
        QCOMPARE(bitti.first().first().toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 5000);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(queryRows(db(), "select KartNo from transfertable"), QStringList{"000009"});
    }

    // ---- the face terminal transfer screen ---------------------------------------------

    void yuzTanimaAktarimi()
    {
        const QString klasor = m_dir.filePath(QStringLiteral("kutuphane"));
        // A file with the library's name is put in a folder so the face screen finds it there
        // through DLLKlasoru.
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/HwDevComm.dll"), "library"));
        const int a = m_sim.add(QStringLiteral("face"));
        QVERIFY(m_sim.control.seedLogs(
            a, {SimFixture::log("57", "2014-05-02 08:01:30", 0), SimFixture::log("58", "2014-05-02 17:30:00", 2)}));
        QVERIFY(m_sim.control.seedUsers(
            a, {QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("privilege"), 3}}}));
        cihazEkle(3, a, QStringLiteral("Giriş Yüz"));
        ProgramAyarlari.AktarimdanSonraSil = true;
        ProgramAyarlari.FaceDurumTip = 1;

        TFaceCihazAktarimForm f;
        f.DLLKlasoru = klasor;
        ac(f);
        // The face screen hides its date and time button.
        QVERIFY(!f.TarihSaatButon->isVisibleTo(&f));
        f.AktarButon->click();
        QVERIFY(bekle(f));
        // Face lines hold the terminal number, card, direction, and date and time joined by a
        // space. Under these settings, code 2 gives exit "0".
        QCOMPARE(dosyaOku(m_dir.filePath("Hareketler.txt")),
                 QByteArray("003,000057,1,2014/05/02 08:01:30\r\n003,000058,0,2014/05/02 17:30:00\r\n"));
        // With room to spare the terminal keeps its records (a clear would take punches made meanwhile).
        QCOMPARE(m_sim.terminal(a).value(QStringLiteral("logs")).toArray().size(), 2);
        QTRY_COMPARE(gridRows(f.AktarimGrid).value(0), QStringLiteral("|Giriş Yüz|100|Aktarım Tamamlandı"));
        saveScreenshot(&f);

        f.Sayfalar->setCurrentWidget(f.AyarSayfa);
        f.BaglantiTestButonClick();
        QVERIFY(bekle(f));
        f.YetkiliSilButonClick();
        QVERIFY(bekle(f));
        // The messages from the test and from clearing the privileges collect in order.
        QCOMPARE(mesajMetinleri(), (QStringList{"Bağlantı Kuruldu", "Yönetici yetkileri kaldırıldı"}));
        QCOMPARE(m_sim.firstUserPrivilege(a), 0);

        f.Sayfalar->setCurrentWidget(f.GenelSayfa);
        // Unticking writes AktarimdanSonraSil "0" to Ayarlar.ini at once.
        f.AktarimdanSonraSilBox->click();
        QCOMPARE(IniFile(m_dir.filePath("Ayarlar.ini")).readString("Ayarlar", "AktarimdanSonraSil"),
                 QStringLiteral("0"));
        saveScreenshot(&f, QStringLiteral("FaceCihazAktarimForm_Genel"));

        // A face terminal is added with the library's port.
        modalda<TCihazEkleForm>([](TCihazEkleForm *e) {
            // The new face terminal is filled in with port 9922. Cancelling adds no row, so the
            // count stays 1.
            QCOMPARE(e->IPPortEdit->text(), QStringLiteral("9922"));
            e->IptalButon->click();
        });
        f.CihazEkleButonClick();
        QCOMPARE(queryRows(db(), "select count(*) from cihazlar"), QStringList{"1"});
    }
};

// QTEST_MAIN creates a full application object, which the screens need.
QTEST_MAIN(TestCihazFormlari)
#include "tst_cihazformlari.moc"
