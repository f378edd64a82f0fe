/*
 * Opens the terminal settings window and the access group window against simulated terminals run
 * by RosterlinkSimTest, checking the requests each button sends and the state the simulator keeps.
 * A typical test adds a terminal to the simulator, opens the window through form or motor on a
 * direct connection, clears the request trace, presses a button, waits on the window's
 * BackgroundRunner with bitti, then reads istekler and durum. Messages are caught by the
 * interceptor set in init, which answers Evet where it is offered. cleanup fails any test that
 * leaves a message in f.m_mesajlar, so tests that expect a question clear the list after checking
 * it. ModalBekleyici handles windows the settings window opens modally.
 */
#include "platform/devices/QbTermLink.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/Screens.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/CihazAyarMotoru.h"
#include "transfer/CihazAyarUnit.h"
#include "transfer/GecisYetkiMotoru.h"
#include "transfer/GecisYetkiUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

using namespace rl;

namespace {
// Maps simulator kind names to CihazTipi values: qbt 1, smack 4, timmy 6.
const QMap<QString, int> kTipler{{"qbt", 1}, {"smack", 4}, {"timmy", 6}};

// Runs `is` on the next modal window that opens; stopped when the object goes.
struct ModalBekleyici {
    // A timer still fires inside a modal window's own event loop, so polling finds the window
    // while the click that opened it has not yet returned.
    QTimer zaman;
    bool geldi = false;
    explicit ModalBekleyici(std::function<void(QWidget *)> is)
    {
        zaman.setInterval(10);
        QObject::connect(&zaman, &QTimer::timeout, [this, is] {
            // The first modal widget found stops the timer, so the handler runs once, and geldi
            // records that it ran.
            if (QWidget *w = QApplication::activeModalWidget()) {
                zaman.stop();
                geldi = true;
                is(w);
            }
        });
        zaman.start();
    }
};
} // namespace

// One terminal's settings window and the access groups, against simulated terminals of the
// three kinds it drives.
class TestCihazAyar : public QObject
{
    Q_OBJECT
    RosterlinkSimTest f;

    CihazKaydi cihaz(int port, int tip, int baglanti = 1)
    {
        CihazKaydi c;
        // The record's password "1234" matches the password 1234 each simulated terminal is
        // created with.
        c.id = 1;
        c.CihazTipi = tip;
        c.baglantitipi = baglanti;
        c.ipadres = "127.0.0.1";
        c.ipport = port;
        c.makineno = 1;
        c.parola = "1234";
        return c;
    }
    std::unique_ptr<CihazAyarMotoru> motor(int port, int tip)
    {
        QString hata;
        // On failure Baglan gives no connection and fills hata; the warning shows the reason, and
        // the null result makes the caller's QVERIFY fail.
        auto b = CihazBaglantisi::Baglan(cihaz(port, tip), &hata);
        if (!b)
            qWarning() << hata;
        return b ? std::make_unique<CihazAyarMotoru>(std::move(b)) : nullptr;
    }
    QJsonObject durum(int port) { return f.m_sim.terminal(port); }
    // The requests the terminal got after the greeting, without the closing one.
    QStringList istekler(int port)
    {
        QStringList t = f.m_sim.control.trace(port);
        // Only the requests of the operation itself remain, so expected lists do not change with
        // how a connection opens or closes.
        t.removeIf([](const QString &s) { return s.startsWith("HELLO") || s == "BYE"; });
        return t;
    }
    static bool bitti(BackgroundRunner *r)
    {
        // Waits up to ten seconds for the runner to stop.
        return QTest::qWaitFor([r] { return !r->isRunning(); }, 10000);
    }
    // The form open on the terminal, its first reading done.
    std::unique_ptr<TCihazAyarForm> form(int port, int tip)
    {
        // Null comes back when the connection, showing the window, or its first reading fails, so
        // callers need only QVERIFY(fm).
        auto m = motor(port, tip);
        if (!m)
            return nullptr;
        auto fm = std::make_unique<TCihazAyarForm>(std::move(m), cihaz(port, tip));
        fm->show();
        if (!QTest::qWaitForWindowExposed(fm.get()) || !bitti(fm->Calistirici()))
            return nullptr;
        return fm;
    }
    // The clock label as a time.
    static QDateTime etiketSaati(const QLabel *l) { return QDateTime::fromString(l->text(), "dd.MM.yyyy - hh:mm:ss"); }

private slots:
    void initTestCase()
    {
        const QString hata = f.kur();
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
    }
    void init()
    {
        f.m_mesajlar.clear();
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            f.m_mesajlar << i.metin;
            // Evet is chosen whenever it is among the buttons; otherwise the request's default is
            // used.
            return i.dugmeler.contains(Mesaj::Evet) ? Mesaj::Evet : i.varsayilan;
        });
    }
    void cleanup()
    {
        // An already failed test is not failed again for leftover messages.
        QVERIFY2(f.m_mesajlar.isEmpty() || QTest::currentTestFailed(), qPrintable(f.m_mesajlar.join('\n')));
    }

    // What the window shows when it opens, by kind.
    void acilistaOkur_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QStringList>("beklenen"); // id, language, lock, IP, MAC, sound
        // Info keys 2, 3, 5 and 16 hold id, language, lock and sound. The qbt window shows all
        // four, and sound 0 appears as "Kapalı".
        QTest::newRow("qbt") << "qbt" << QStringList{"7", "2", "0", "10.1.2.3", "00:17:61:AA:BB:CC", "Kapalı"};
        // smack and timmy show id 1 with no language, lock, MAC or sound, and the address the
        // record connects to instead of the simulator's 10.1.2.3.
        QTest::newRow("smack") << "smack" << QStringList{"1", "", "", "127.0.0.1", "", ""};
        QTest::newRow("timmy") << "timmy" << QStringList{"1", "", "", "127.0.0.1", "", ""};
    }
    void acilistaOkur()
    {
        QFETCH(QString, tur);
        QFETCH(QStringList, beklenen);
        // The terminal's clock runs two hours and a bit behind.
        const qint64 geri = -(2 * 3600 + 125) * 1000LL;
        // clockOffsetMs is -(7200+125)*1000 = -7,325,000 ms.
        const int port = f.m_sim.add(tur, {{"password", 1234},
                                           {"info", QJsonObject{{"2", 7}, {"3", 2}, {"5", 0}, {"16", 0}}},
                                           {"ip", "10.1.2.3"},
                                           {"mac", "00:17:61:AA:BB:CC"},
                                           {"clockOffsetMs", geri}});
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        QCOMPARE((QStringList{fm->CihazIDEdit->text(), fm->DilEdit->text(), fm->KilitEdit->text(),
                              fm->IPAdresEdit->text(), fm->MacEdit->text(), fm->SesEdit->currentText()}),
                 beklenen);
        const QDateTime saat = etiketSaati(fm->TarihSaatLabel);
        QVERIFY2(saat.isValid(), qPrintable(fm->TarihSaatLabel->text()));
        // The label must be 7,325 seconds behind the computer's time, within 90 seconds.
        QVERIFY(qAbs(saat.secsTo(QDateTime::currentDateTime()) - 2 * 3600 - 125) < 90);
        if (tur == "timmy")
            QVERIFY(fm->TarihSaatLabel->text().endsWith(":00")); // this terminal tells no seconds
        // The waiting panel is hidden once the first reading is done.
        QVERIFY(!fm->Panel1->isVisible());
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // "Tarih / Saat Güncelle" sets the terminal's clock to the computer's and shows it read back.
    void saatGuncellenir_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::newRow("qbt") << "qbt";
        QTest::newRow("smack") << "smack";
        QTest::newRow("timmy") << "timmy";
    }
    void saatGuncellenir()
    {
        QFETCH(QString, tur);
        // Forty days behind, far enough that an unchanged clock could never pass the checks below.
        const int port = f.m_sim.add(tur, {{"password", 1234}, {"clockOffsetMs", -86400000LL * 40}});
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        // The trace is cleared so only the update's requests are compared.
        f.m_sim.control.clearTrace(port);
        fm->TarihSaatButon->click();
        // The panel is shown as soon as the button is clicked, before the work finishes.
        QVERIFY(fm->Panel1->isVisible());
        QCOMPARE(fm->Panel1->text(), QStringLiteral("Cihazın tarih saati güncelleniyor. Lütfen Bekleyin..."));
        QVERIFY(bitti(fm->Calistirici()));
        // The simulator's clock now differs from the computer's by less than five seconds.
        QVERIFY(qAbs(durum(port).value("clockOffsetMs").toVariant().toLongLong()) < 5000);
        // The 65-second margin covers timmy, whose label has no seconds.
        QVERIFY(qAbs(etiketSaati(fm->TarihSaatLabel).secsTo(QDateTime::currentDateTime())) < 65);
        QCOMPARE(istekler(port).first().section(' ', 0, 0), QStringLiteral("CLOCK.SET"));
        // The last request reads the clock back; the label shows that value.
        QCOMPARE(istekler(port).last(), QStringLiteral("CLOCK.GET"));
        // The panel goes away after the work, not at its end, so QTRY polls for it.
        QTRY_VERIFY(!fm->Panel1->isVisible()); // a moment later
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // "Ayarları Cihaza Gönder" sends an id and a language above 0, a lock time and a sound of 0
    // or more; what is not a number is not sent.
    void ayarlarGonderilir_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("dil");
        QTest::addColumn<QString>("kilit");
        QTest::addColumn<int>("ses");
        QTest::addColumn<QStringList>("gonderilen");
        // Requests read "INFO.SET key value", with key 2 the id, 3 the language, 5 the lock and 16
        // the sound.
        QTest::newRow("hepsi") << "5"
                               << "2"
                               << "30" << 1
                               << QStringList{"INFO.SET 2 5", "INFO.SET 3 2", "INFO.SET 5 30", "INFO.SET 16 1"};
        // Lock 0 and sound 0 are sent, language 0 is not.
        QTest::newRow("kilit 0 gider, dil 0 gitmez")
            << "5"
            << "0"
            << "0" << 0 << QStringList{"INFO.SET 2 5", "INFO.SET 5 0", "INFO.SET 16 0"};
        // Id 0, lock -1 and a sound index of -1 (nothing chosen) are not sent, so only the
        // language goes.
        QTest::newRow("id 0 gitmez") << "0"
                                     << "1"
                                     << "-1" << -1 << QStringList{"INFO.SET 3 1"};
        // None of the four is a number that can be sent, so no request goes out.
        QTest::newRow("sayı olmayanlar gitmez") << "x"
                                                << ""
                                                << "on" << -1 << QStringList{};
    }
    void ayarlarGonderilir()
    {
        QFETCH(QString, id);
        QFETCH(QString, dil);
        QFETCH(QString, kilit);
        QFETCH(int, ses);
        QFETCH(QStringList, gonderilen);
        const int port = f.m_sim.add("qbt", {{"password", 1234}});
        auto fm = form(port, 1);
        QVERIFY(fm);
        f.m_sim.control.clearTrace(port);
        fm->CihazIDEdit->setText(id);
        fm->DilEdit->setText(dil);
        fm->KilitEdit->setText(kilit);
        // An index of -1 leaves the sound box with nothing chosen.
        fm->SesEdit->setCurrentIndex(ses);
        fm->AyarGonderButon->click();
        QVERIFY(bitti(fm->Calistirici()));
        QCOMPARE(istekler(port), gonderilen);
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // A valid address goes to the terminal and then into the terminal's row; an invalid one
    // changes nothing and stores nothing.
    void ipAdresiDegisir_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("gecerli");
        // An address is accepted with four or more dotted numeric parts whose first and last part
        // are not 0; a fifth part is tolerated.
        QTest::newRow("qbt geçerli") << "qbt"
                                     << "10.0.0.5" << true;
        QTest::newRow("qbt beşinci parça da olur") << "qbt"
                                                   << "10.0.0.5.9" << true;
        QTest::newRow("üç parça") << "qbt"
                                  << "10.0.5" << false;
        QTest::newRow("ilk parça 0") << "qbt"
                                     << "0.1.2.3" << false;
        QTest::newRow("son parça 0") << "qbt"
                                     << "10.1.2.0" << false;
        QTest::newRow("sayı değil") << "qbt"
                                    << "a.b.c.d" << false;
        QTest::newRow("timmy hedefini değiştirir") << "timmy"
                                                   << "10.0.0.6" << true;
    }
    void ipAdresiDegisir()
    {
        QFETCH(QString, tur);
        QFETCH(QString, ip);
        QFETCH(bool, gecerli);
        const int port = f.m_sim.add(tur, {{"password", 1234}, {"ip", "10.9.9.9"}});
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        QStringList saklanan;
        // IpAdresiKaydedildi receives the address to be stored; the test collects the calls
        // instead of writing a row.
        fm->IpAdresiKaydedildi = [&saklanan](const QString &s) { saklanan << s; };
        f.m_sim.control.clearTrace(port);
        fm->IPAdresEdit->setText(ip);
        fm->IPAdresButon->click();
        QVERIFY(bitti(fm->Calistirici()));
        QCOMPARE(saklanan, gecerli ? QStringList{ip} : QStringList{});
        // The simulator's address and the NET.SET request are checked for qbt only; for timmy only
        // the stored address is compared.
        if (tur == "qbt") {
            QCOMPARE(durum(port).value("ip").toString(), gecerli ? ip : QStringLiteral("10.9.9.9"));
            QCOMPARE(istekler(port), gecerli ? QStringList{"NET.SET ip " + ip} : QStringList{});
        }
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // When the terminal refuses the address, the row keeps the old one and the user is told.
    void reddedilenIpSaklanmaz()
    {
        const int port = f.m_sim.add("qbt", {{"password", 1234}});
        auto fm = form(port, 1);
        QVERIFY(fm);
        QStringList saklanan;
        fm->IpAdresiKaydedildi = [&saklanan](const QString &s) { saklanan << s; };
        // refuseConnect together with the dropped connection means the next request cannot reach
        // the terminal.
        QVERIFY(f.m_sim.control.setFaults(port, {{"refuseConnect", true}}));
        fm->Motor().BaglantiyiKes(); // the terminal went away
        fm->IPAdresEdit->setText("10.0.0.7");
        fm->IPAdresButon->click();
        QVERIFY(bitti(fm->Calistirici()));
        QVERIFY(saklanan.isEmpty());
        QCOMPARE(f.m_mesajlar.size(), 1);
        // One message that starts "Cihaz işlemi yapamadı" tells the user.
        QVERIFY(f.m_mesajlar.first().startsWith("Cihaz işlemi yapamadı"));
        // Cleared so that cleanup does not fail on the expected message.
        f.m_mesajlar.clear();
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    void macAdresi_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<bool>("gecerli");
        // A MAC is accepted with six or more colon-separated parts of two hex digits each; a
        // seventh part is tolerated.
        QTest::newRow("geçerli") << "00:17:61:12:34:56" << true;
        QTest::newRow("yedinci parça da olur") << "00:17:61:12:34:56:78" << true;
        // Five parts, a one-digit part or a non-hex digit are rejected, and the simulator keeps
        // its old MAC.
        QTest::newRow("beş parça") << "00:17:61:12:34" << false;
        QTest::newRow("tek haneli parça") << "0:17:61:12:34:56" << false;
        QTest::newRow("onaltılık olmayan ilk hane") << "G0:17:61:12:34:56" << false;
    }
    void macAdresi()
    {
        QFETCH(QString, mac);
        QFETCH(bool, gecerli);
        const int port = f.m_sim.add("qbt", {{"password", 1234}, {"mac", "00:00:00:00:00:01"}});
        auto fm = form(port, 1);
        QVERIFY(fm);
        fm->MacEdit->setText(mac);
        fm->MacAdresButon->click();
        QVERIFY(bitti(fm->Calistirici()));
        QCOMPARE(durum(port).value("mac").toString(), gecerli ? mac : QStringLiteral("00:00:00:00:00:01"));
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // The administrators lose their rights; the card terminal is locked meanwhile and every
    // user is changed, not only the first one read.
    void yetkililerSilinir_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QStringList>("cagrilar");
        // qbt and timmy clear administrators with one request. smack is disabled, its users are
        // read and each is set to privilege 0, then it is enabled again.
        QTest::newRow("qbt") << "qbt" << QStringList{"ADMINS.CLEAR"};
        QTest::newRow("timmy") << "timmy" << QStringList{"ADMINS.CLEAR"};
        QTest::newRow("smack") << "smack" << QStringList{"ENABLE 0",
                                                         "ITEMS",
                                                         "USER.SET 1 privilege 0",
                                                         "USER.SET 2 privilege 0",
                                                         "USER.SET 3 privilege 0",
                                                         "ENABLE 1"};
    }
    void yetkililerSilinir()
    {
        QFETCH(QString, tur);
        QFETCH(QStringList, cagrilar);
        const int port = f.m_sim.add(tur, {{"password", 1234}});
        QJsonArray kullanicilar;
        for (int i = 1; i <= 3; ++i)
            kullanicilar.append(QJsonObject{{"id", QString::number(i)}, {"privilege", 3}, {"password", "1234"}});
        QVERIFY(f.m_sim.control.seedUsers(port, kullanicilar));
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        f.m_sim.control.clearTrace(port);
        fm->YetkiliSilButon->click();
        // The user is asked first; the interceptor says Evet.
        QCOMPARE(f.m_mesajlar, QStringList{"Tüm menü giriş yetkilerini kaldırmak istediğinizden emin misiniz?"});
        f.m_mesajlar.clear();
        QVERIFY(bitti(fm->Calistirici()));
        for (const QJsonValue &u : f.m_sim.users(port))
            QCOMPARE(u.toObject().value("privilege").toInt(), 0);
        QStringList gelen = istekler(port);
        for (QString &s : gelen)
            s = s.section(' ', 0, s.startsWith("ITEMS") ? 0 : -1);
        QCOMPARE(gelen, cagrilar);
        // A missing lockState counts as 1, so the terminal must not be left locked.
        QCOMPARE(durum(port).value("lockState").toInt(1), 1);
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // Asked first; "Hayır" leaves the terminal alone.
    void hareketlerSilinir_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<bool>("evet");
        QTest::addColumn<QStringList>("cagrilar");
        QTest::newRow("qbt") << "qbt" << true << QStringList{"LOGS.CLEAR"};
        QTest::newRow("timmy") << "timmy" << true << QStringList{"LOGS.CLEAR"};
        QTest::newRow("smack") << "smack" << true << QStringList{"ENABLE 0", "LOGS.CLEAR", "ENABLE 1"};
        // Answered Hayır, no request goes out and the one log stays.
        QTest::newRow("hayır") << "qbt" << false << QStringList{};
    }
    void hareketlerSilinir()
    {
        QFETCH(QString, tur);
        QFETCH(bool, evet);
        QFETCH(QStringList, cagrilar);
        const int port = f.m_sim.add(tur, {{"password", 1234}});
        QVERIFY(f.m_sim.control.seedLogs(port, {SimFixture::log("1", "2026-12-01 08:00:00")}));
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        f.m_sim.control.clearTrace(port);
        // Replaces init's interceptor so the row decides the answer.
        Mesaj::setInterceptor([this, evet](const Mesaj::Istek &i) {
            f.m_mesajlar << i.metin;
            return evet ? Mesaj::Evet : Mesaj::Hayir;
        });
        fm->HareketSilButon->click();
        QCOMPARE(f.m_mesajlar,
                 QStringList{"Cihaz içindeki tüm hareket kayıtlarını silmek istediğinizden emin misiniz?"});
        f.m_mesajlar.clear();
        QVERIFY(bitti(fm->Calistirici()));
        QCOMPARE(istekler(port), cagrilar);
        QCOMPARE(durum(port).value("logs").toArray().size(), evet ? 0 : 1);
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    void fabrikaAyarlariVeYenidenBaslatma_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<bool>("fabrika");
        QTest::addColumn<QString>("yenidenBaslat");
        // qbt restarts with "RESTART 0", timmy and smack with "RESTART 5"; smack has no factory
        // reset.
        QTest::newRow("qbt") << "qbt" << true << "RESTART 0";
        QTest::newRow("timmy") << "timmy" << true << "RESTART 5";
        QTest::newRow("smack: fabrika ayarı yok") << "smack" << false << "RESTART 5";
    }
    void fabrikaAyarlariVeYenidenBaslatma()
    {
        QFETCH(QString, tur);
        QFETCH(bool, fabrika);
        QFETCH(QString, yenidenBaslat);
        const int port = f.m_sim.add(tur, {{"password", 1234}});
        // One seeded user, so the reset shows as an empty user list.
        QVERIFY(f.m_sim.control.seedUsers(port, {QJsonObject{{"id", "1"}, {"name", "Ayşe"}}}));
        auto fm = form(port, kTipler.value(tur));
        QVERIFY(fm);
        f.m_sim.control.clearTrace(port);
        // The factory button is enabled only for the kinds that reset.
        QCOMPARE(fm->FabrikaAyarButon->isEnabled(), fabrika);
        if (fabrika) {
            fm->FabrikaAyarButon->click();
            QCOMPARE(f.m_mesajlar, QStringList{"Cihaz içinde kayıtlı bulunan tüm personel bilgileri silinecektir.\n"
                                               "Cihazı sıfırlamak istediğinizden emin misiniz ?"});
            f.m_mesajlar.clear();
            QVERIFY(bitti(fm->Calistirici()));
            QVERIFY(f.m_sim.users(port).isEmpty());
        }
        fm->YenidenBaslatButon->click();
        QVERIFY(bitti(fm->Calistirici()));
        QCOMPARE(istekler(port).last(), yenidenBaslat);
        // The simulator counts exactly one restart.
        QCOMPARE(durum(port).value("restarts").toInt(), 1);
        // The panel stays while the terminal starts again.
        QVERIFY(fm->Panel1->isVisible());
        QCOMPARE(fm->Panel1->text(), QStringLiteral("Cihaz yeniden başlatılıyor. Lütfen Bekleyin..."));
        // Timer1 keeps running while the panel waits for the terminal.
        QVERIFY(fm->Timer1->isActive());
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }

    // The settings window's button opens the terminal's window on its own connection, which is
    // closed with it: the same card terminal opens twice in a row.
    void ayarlarPenceresindenIkiKezAcilir()
    {
        const int port = f.m_sim.add("smack", {{"password", 1234}});
        QVERIFY(Db::exec(f.db(), "delete from cihaz_liste"));
        // One smack terminal (type 4) in cihaz_liste, with its port bound to the query's
        // placeholder.
        QVERIFY(Db::exec(f.db(),
                         "insert into cihaz_liste (cihazno, CihazHarf, cihazadi, ipadres, ipport, CihazTipi, "
                         "baglantitipi, parola) values (1,'A','Kapı','127.0.0.1',?,4,1,'1234')",
                         {port}));
        TAyarlarForm ayarlar(*f.m_datalar);
        ayarlar.FormShow();
        for (int kez = 1; kez <= 2; ++kez) {
            QString okunan;
            // A fresh waiter on each pass waits for the window's first reading, keeps the clock
            // label and closes the window with Kapat.
            ModalBekleyici bekle([&okunan](QWidget *w) {
                auto *fm = qobject_cast<TCihazAyarForm *>(w);
                QVERIFY(fm);
                QVERIFY(bitti(fm->Calistirici()));
                okunan = fm->TarihSaatLabel->text();
                fm->KapatButon->click();
            });
            f.m_sim.control.clearTrace(port);
            ayarlar.CihazAyarButon->click();
            // The settings window's runner finishes only after the terminal window is closed.
            QVERIFY(bitti(ayarlar.Calistirici()));
            QVERIFY(bekle.geldi);
            // An empty label on the second pass would mean the terminal could not be read again.
            QVERIFY2(!okunan.isEmpty(), qPrintable(QString::number(kez)));
            // A last "BYE" shows the connection was closed; QTRY allows for it to arrive a moment
            // later.
            QTRY_COMPARE(f.m_sim.control.trace(port).last(), QStringLiteral("BYE"));
        }
        f.m_sim.control.removeTerminal(port);
    }

    // A terminal that does not answer opens nothing.
    void baglanamayanCihazdaPencereAcilmaz()
    {
        const int port = f.m_sim.add("qbt");
        // The terminal is added and then removed, so nothing answers on its port.
        QVERIFY(f.m_sim.control.removeTerminal(port));
        QVERIFY(Db::exec(f.db(), "delete from cihaz_liste"));
        QVERIFY(Db::exec(f.db(),
                         "insert into cihaz_liste (cihazno, CihazHarf, ipadres, ipport, CihazTipi) "
                         "values (1,'A','127.0.0.1',?,1)",
                         {port}));
        TAyarlarForm ayarlar(*f.m_datalar);
        ayarlar.FormShow();
        // Any window that opens is closed, and geldi records that one opened.
        ModalBekleyici bekle([](QWidget *w) { w->close(); });
        ayarlar.CihazAyarButon->click();
        QVERIFY(bitti(ayarlar.Calistirici()));
        ayarlar.GecisYetkiButon->click();
        QVERIFY(bitti(ayarlar.Calistirici()));
        // A short wait gives a late window the chance to be caught.
        QTest::qWait(50);
        QVERIFY(!bekle.geldi);
    }

    // The terminal's text of a time zone: Sunday first, start then end, "hhmm" each.
    void zamanDilimMetni_data()
    {
        QTest::addColumn<QList<int>>("dakikalar"); // start, end for Sunday .. Saturday
        QTest::addColumn<QString>("metin");
        QList<int> hepsi;
        // 8:30 is 510 minutes and 17:45 is 1065, which become "0830" and "1745" on each of the
        // seven days.
        for (int g = 0; g < 7; ++g)
            hepsi << 8 * 60 + 30 << 17 * 60 + 45;
        QTest::newRow("her gün 08:30-17:45") << hepsi << QString("08301745").repeated(7);
        // Minutes become hhmm: 1 gives "0001", 61 gives "0101" and 1439 gives "2359".
        QTest::newRow("günler sırasıyla")
            << QList<int>{0, 1, 60, 61, 120, 121, 180, 181, 240, 241, 300, 301, 1439, 1439}
            << "00000001"
               "01000101"
               "02000201"
               "03000301"
               "04000401"
               "05000501"
               "23592359";
        // All zeros give 56 zero characters.
        QTest::newRow("boş") << QList<int>(14, 0) << QString(56, QLatin1Char('0'));
    }
    void zamanDilimMetni()
    {
        QFETCH(QList<int>, dakikalar);
        QFETCH(QString, metin);
        ZamanDilimi d;
        // Index 0 is Sunday in Basla and Bitis, matching the text's order.
        for (int g = 0; g < GunSayisi; ++g) {
            d.Basla[g] = dakikalar.at(2 * g);
            d.Bitis[g] = dakikalar.at(2 * g + 1);
        }
        QCOMPARE(ZamanDilimMetni(d), metin);
        // Seven days of two four-digit times make 56 characters.
        QCOMPARE(ZamanDilimMetni(d).size(), 56);
    }

    // The window's tables as typed reach the terminal: time zones in number order, then the
    // groups, empty cells as 0; an empty time-zone table still sends the groups.
    void gecisYetkileriGonderilir_data()
    {
        QTest::addColumn<bool>("dilimVar");
        QTest::newRow("dilimler ve gruplar") << true;
        QTest::newRow("yalnız gruplar") << false;
    }
    void gecisYetkileriGonderilir()
    {
        QFETCH(bool, dilimVar);
        const int port = f.m_sim.add("qbt", {{"password", 1234}});
        auto m = motor(port, 1);
        QVERIFY(m);
        TGecisYetkiForm fm(m->Baglanti().QB());
        fm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fm));
        QCOMPARE(fm.ZamanDilimTable->rowCount(), 0); // nothing is read from the terminal
        QCOMPARE(fm.GrupTable->rowCount(), 0);
        if (dilimVar) {
            // Zone 2 first, zone 1 after it; Monday is the grid's first day, Sunday its last.
            for (int id : {2, 1}) {
                // ZamanDilimiEkle returns the new row. Column 0 holds the zone number, and columns
                // 1 to 14 hold start and end pairs from Monday to Sunday.
                const int r = fm.ZamanDilimiEkle();
                fm.ZamanDilimTable->setData(fm.ZamanDilimTable->index(r, 0), id);
                for (int c = 1; c <= 14; c += 2) {
                    fm.ZamanDilimTable->setData(fm.ZamanDilimTable->index(r, c), QTime(8, 30));
                    fm.ZamanDilimTable->setData(fm.ZamanDilimTable->index(r, c + 1), QTime(17, 45));
                }
            }
            // Row 1 is zone 1, the second one added.
            fm.ZamanDilimTable->setData(fm.ZamanDilimTable->index(1, 1), QTime(7, 0));   // Monday start
            fm.ZamanDilimTable->setData(fm.ZamanDilimTable->index(1, 14), QTime(12, 0)); // Sunday end
        }
        // GrupEkle returns the new row; columns 1 to 5 take the group's values, and a null cell is
        // sent as 0.
        const int g = fm.GrupEkle();
        fm.GrupTable->setData(fm.GrupTable->index(g, 1), 1);
        fm.GrupTable->setData(fm.GrupTable->index(g, 2), QVariant());
        fm.GrupTable->setData(fm.GrupTable->index(g, 5), 2);
        const int g2 = fm.GrupEkle();
        fm.GrupTable->setData(fm.GrupTable->index(g2, 1), 2);
        fm.GrupTable->setData(fm.GrupTable->index(g2, 4), 1);
        f.m_sim.control.clearTrace(port);
        fm.CihazaGonderButon->click();
        QVERIFY(bitti(fm.Calistirici()));

        QStringList beklenen;
        // The trace shortens long arguments, ending them with "...". Zone 1 goes before zone 2
        // even though it was added later. Its text starts with Sunday's "0830"-"1200", then
        // Monday's "0700"-"1745".
        if (dilimVar)
            beklenen << "TZ.PUT 1 " + QStringLiteral("08301200") + QStringLiteral("07001745") +
                            QStringLiteral("08301745").repeated(3) + QStringLiteral("...")
                     << "TZ.PUT 2 " + QStringLiteral("08301745").repeated(5) + QStringLiteral("...");
        // Groups follow the zones, numbered 1 and 2 in the order added, then columns 1 to 5 with
        // empty cells as 0.
        beklenen << "GROUP.PUT 1 1 0 0 0 2"
                 << "GROUP.PUT 2 2 0 0 1 0";
        QCOMPARE(istekler(port), beklenen);
        // The full zone texts are read from the simulator's state, since the trace shortens them.
        const QJsonObject dilimler = durum(port).value("timeZones").toObject();
        if (dilimVar) {
            QCOMPARE(dilimler.value("1").toString(), "08301200"
                                                     "07001745" +
                                                         QStringLiteral("08301745").repeated(5));
            QCOMPARE(dilimler.value("2").toString(), QStringLiteral("08301745").repeated(7));
        } else {
            // With an empty zone table, no zone reaches the terminal.
            QVERIFY(dilimler.isEmpty());
        }
        if (dilimVar)
            QVERIFY(!saveScreenshot(&fm).isEmpty());
        fm.close();
        f.m_sim.control.removeTerminal(port);
    }

    // From the settings window the access groups go to the terminal's address through a
    // qbtermlink control, whatever kind the row names.
    void ayarlarPenceresindenGecisYetkileri()
    {
        const int port = f.m_sim.add("qbt", {{"password", 1234}});
        QVERIFY(Db::exec(f.db(), "delete from cihaz_liste"));
        // The row names type 4 and connection type 2, yet the requests land at the qbt simulator
        // on the row's address and port.
        QVERIFY(Db::exec(f.db(),
                         "insert into cihaz_liste (cihazno, CihazHarf, ipadres, ipport, CihazTipi, "
                         "baglantitipi, parola) values (1,'A','127.0.0.1',?,4,2,'1234')",
                         {port}));
        TAyarlarForm ayarlar(*f.m_datalar);
        ayarlar.FormShow();
        // Adds one untouched group, sends it, waits for the work and closes the window.
        ModalBekleyici bekle([](QWidget *w) {
            auto *fm = qobject_cast<TGecisYetkiForm *>(w);
            QVERIFY(fm);
            fm->GrupEkle();
            fm->CihazaGonderButon->click();
            QVERIFY(bitti(fm->Calistirici()));
            fm->KapatButon->click();
        });
        ayarlar.GecisYetkiButon->click();
        QVERIFY(bitti(ayarlar.Calistirici()));
        QVERIFY(bekle.geldi);
        // The new group row is all zeros apart from its number 1.
        QCOMPARE(istekler(port), QStringList{"GROUP.PUT 1 0 0 0 0 0"});
        f.m_sim.control.removeTerminal(port);
    }

    void ekranGoruntusu()
    {
        const int port = f.m_sim.add("qbt", {{"password", 1234}, {"ip", "192.168.1.201"}});
        auto fm = form(port, 1);
        QVERIFY(fm);
        // saveScreenshot returns the saved path, which is empty if nothing was written.
        QVERIFY(!saveScreenshot(fm.get()).isEmpty());
        // PanelGoster shows the waiting panel without starting any work, for the second
        // screenshot.
        fm->PanelGoster(QStringLiteral("Cihazın tarih saati güncelleniyor. Lütfen Bekleyin..."));
        QVERIFY(!saveScreenshot(fm.get(), "CihazAyarForm_Panel").isEmpty());
        fm->close();
        f.m_sim.control.removeTerminal(port);
    }
};

// QTEST_MAIN is used because the tests show real windows.
QTEST_MAIN(TestCihazAyar)
#include "tst_cihazayar.moc"
