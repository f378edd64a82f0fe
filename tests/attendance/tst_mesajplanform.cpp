// The message-plan screen and the gateway settings dialog, offscreen: editing a plan through the
// detail boxes, the placeholder buttons, the sending switch, the plan timer with its pass on the
// worker thread, and the test message posted to a local HTTP server.
#include "attendance/MesajAyarUnit.h"
#include "attendance/MesajPlanUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ini/IniFile.h"
#include "platform/net/Curl.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

namespace {
// One connection name shared by the TestDatabase and every form, so the forms read and write the
// database the slots check.
const QString Baglanti = QStringLiteral("mesajplanform");
// The pass moment for the timer slots; 10:00 is after every check time set here.
const QDateTime Sabah(QDate(2024, 1, 2), QTime(10, 0));

} // namespace

// The interceptor set in initTestCase records every message box into m_mesajlar and cleanup
// empties it, so a slot checking isEmpty sees only its own boxes.
class tst_MesajPlanForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_mesajlar.clear(); }
    void yeniPlan();
    void yerTutucuDugmeleri_data();
    void yerTutucuDugmeleri();
    void smsGonderimAnahtari();
    void zamanlayici();
    void hataliGecisZamanlayiciyiDurdurur();
    void ayarlarDialogu();
    void testMesaji_data();
    void testMesaji();

private:
    // As in the other file, QVERIFY2 returns only from this helper; the caller keeps running.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // A late-arrival plan over all persons; telefonAlani lets a slot make a plan invalid, as
    // hataliGecisZamanlayiciyiDurdurur does with 7.
    void plan(int id, const QString &saat, int telefonAlani = 1)
    {
        sql("insert into mesaj_planlari (ID, PlanAdi, KontrolTipi, KontrolSaati, BaslaTarih, TumPersonel, "
            "TelefonAlani, "
            "MesajKalip) values (?, ?, 1, ?, '2024-01-01', 1, ?, '[ADI] [SÜRE] dk geç')",
            {id, QStringLiteral("Plan %1").arg(id), saat, telefonAlani});
    }
    // Each call writes a new numbered file in the temporary folder, so dialogs in different slots
    // never share settings; the bytes go in exactly as given.
    QString iniYaz(const QByteArray &icerik)
    {
        const QString yol = m_klasor.filePath(QStringLiteral("OtoMail%1.ini").arg(++m_ini));
        QFile f(yol);
        f.open(QIODevice::WriteOnly);
        f.write(icerik);
        return yol;
    }
    std::unique_ptr<TestDatabase> m_db;
    QList<Mesaj::Istek> m_mesajlar;
    // The folder and every INI file in it are removed when the test object is destroyed.
    QTemporaryDir m_klasor;
    int m_ini = 0;
};

void tst_MesajPlanForm::initTestCase()
{
    // Set up before any slot posts over HTTP.
    Net::initialize();
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, Baglanti);
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Two work groups and two departments give the group combo something to list; yeniPlan expects
    // both departments.
    sql("insert into puantajgruplari (id, GrupAdi) values (1, 'Merkez'), (2, 'Şube')");
    sql("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Depo')");
    // One day shift, late after 08:10, reached from 06:00.
    sql("insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris) values "
        "(1, 'Gündüz', '08:00', '17:00', '08:10', '16:50', '06:00')");
    sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '06:00', '12:00')");
    sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2024-01-01', 10, 10, 10, 10, 10, 10, 10)");
    // Person 1 enters 25 minutes late below; person 2 has no movement.
    sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, CepTelNo) values "
        "(1, '0001', 'Ali', 'Yılmaz', 1, '5321112233'), (2, '0002', 'Fatma', 'Demir', 1, '5354445566')");
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (1, '2024-01-02', '08:25', '17:00')");
    // Each message box is recorded and answered with Tamam, so nothing blocks offscreen and slots
    // can assert on what was shown.
    Mesaj::setInterceptor([this](const Mesaj::Istek &istek) {
        m_mesajlar << istek;
        return Mesaj::Tamam;
    });
}

void tst_MesajPlanForm::init()
{
    sql("delete from mesaj_planlari");
    sql("delete from mesaj_tampon");
}

void tst_MesajPlanForm::yeniPlan()
{
    TMesajPlanForm form(nullptr, Baglanti);
    form.show();
    // The detail boxes stay disabled while the table has no record.
    QVERIFY(!form.DetayGrup->isEnabled()); // no plan yet
    // A new plan shows its defaults; left without anything typed it goes away.
    form.Navigator->ekle();
    QVERIFY(form.DetayGrup->isEnabled());
    QCOMPARE(form.TumPersonelBox->isChecked(), true);
    QCOMPARE(form.MesajTipEdit->currentData().toInt(), int(MesajPlan::GecGelme));
    // A new row with nothing typed is dropped, not saved, so the table stays empty.
    QVERIFY(form.Navigator->bekleyeniKaydet());
    QCOMPARE(form.MesajPlanTable->recordCount(), 0);
    form.Navigator->ekle();
    // A fresh plan defaults to group kind 0, today's start date and an empty check time.
    QCOMPARE(form.GrupTipEdit->currentData().toInt(), 0);
    QCOMPARE(form.BaslaTarihEdit->date(), QDate::currentDate());
    QCOMPARE(form.KontrolSaatEdit->text().trimmed(), QString()); // no check time until one is typed

    form.PlanAdiEdit->insert(QStringLiteral("Geç gelenler"));
    form.MesajTipEdit->setCurrentIndex(form.MesajTipEdit->findData(MesajPlan::Devamsizlik));
    form.KontrolSaatEdit->setTime(QTime(9, 30));
    form.BitisTarihEdit->setDate(QDate(2024, 12, 31));
    form.TumPersonelBox->setChecked(false);
    // Group kind 2 fills GrupAdEdit with the departments; index 1 is the second one.
    form.GrupTipEdit->setCurrentIndex(form.GrupTipEdit->findData(2));
    QCOMPARE(form.GrupAdEdit->count(), 2); // the departments
    QCOMPARE(form.GrupAdEdit->itemText(1), QStringLiteral("Depo"));
    form.GrupAdEdit->setCurrentIndex(1);
    form.TelefonAlanEdit->setCurrentIndex(form.TelefonAlanEdit->findData(2));
    form.YetkiliyeGonderBox->setChecked(true);
    QTest::keyClicks(form.YetkiliTelefonEdit, QStringLiteral("0212 555 66 77"));
    QTest::keyClicks(form.MesajKalipEdit, QStringLiteral("[ADI] gelmedi"));
    QVERIFY(form.Navigator->kaydet());
    // Kind 3 comes from Devamsizlik, the time is stored with seconds, the start date is today's
    // because it was left alone, and the supervisor number is stored as typed.
    QCOMPARE(
        queryRows(m_db->db(),
                  "select PlanAdi, KontrolTipi, KontrolSaati, BaslaTarih, BitisTarih, TumPersonel, GruplamaTipi, "
                  "GrupID, TelefonAlani, YetkiliyeGonder, YetkiliTelefonu, MesajKalip, "
                  "ifnull(SonGonderimTarihi, 'yok') from mesaj_planlari",
                  "|"),
        QStringList{QStringLiteral("Geç gelenler|3|09:30:00|%1|2024-12-31|0|2|2|2|1|0212 555 66 77|[ADI] gelmedi|yok")
                        .arg(QDate::currentDate().toString(Qt::ISODate))});

    // Delete empties the end date: the plan has no end.
    QTest::keyClick(form.BitisTarihEdit, Qt::Key_Delete);
    // The emptied end date is saved as NULL, which the query shows as 'yok'.
    QCOMPARE(form.BitisTarihEdit->text().trimmed(), QString());
    QVERIFY(form.Navigator->kaydet());
    QCOMPARE(queryRows(m_db->db(), "select ifnull(BitisTarih, 'yok') from mesaj_planlari"), QStringList{"yok"});
    // Editing and saving a plan raised no message box.
    QVERIFY(m_mesajlar.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!saveScreenshot(&form).isEmpty());
}

void tst_MesajPlanForm::yerTutucuDugmeleri_data()
{
    QTest::addColumn<QString>("dugme");
    QTest::addColumn<QString>("yerTutucu");
    // Each row names a button by object name and the placeholder it inserts; Tarih and Süre insert
    // the dotted-İ/Ü spellings.
    QTest::newRow("Ad Ekle") << "AdEkleButon"
                             << "[ADI]";
    QTest::newRow("Tarih Ekle") << "TarihEkleButon"
                                << "[TARİH]";
    QTest::newRow("Saat Ekle") << "SaatEkleButon"
                               << "[SAAT]";
    QTest::newRow("Süre Ekle") << "SureEkleButon"
                               << "[SÜRE]";
}

void tst_MesajPlanForm::yerTutucuDugmeleri()
{
    // The placeholder goes in at the caret of the template, and the caret after it.
    QFETCH(QString, dugme);
    QFETCH(QString, yerTutucu);
    // A plan exists so the form opens on a record that the save below updates.
    plan(1, "09:00");
    TMesajPlanForm form(nullptr, Baglanti);
    form.show();
    // The window must be active for the focus check after the click.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Two spaces in the middle; position 6 is between them, just after "Sayın ".
    form.MesajKalipEdit->setPlainText(QStringLiteral("Sayın  bilgi"));
    QTextCursor imlec = form.MesajKalipEdit->textCursor();
    imlec.setPosition(6);
    form.MesajKalipEdit->setTextCursor(imlec);
    QTest::mouseClick(form.findChild<QPushButton *>(dugme), Qt::LeftButton);
    QCOMPARE(form.MesajKalipEdit->toPlainText(), QStringLiteral("Sayın ") + yerTutucu + QStringLiteral(" bilgi"));
    // The caret ends after the insert: for "[ADI]", 6 + 5 = 11.
    QCOMPARE(form.MesajKalipEdit->textCursor().position(), 6 + yerTutucu.size());
    QVERIFY(form.MesajKalipEdit->hasFocus());
    QVERIFY(form.Navigator->kaydet());
    QCOMPARE(queryRows(m_db->db(), "select MesajKalip from mesaj_planlari"),
             QStringList{QStringLiteral("Sayın ") + yerTutucu + QStringLiteral(" bilgi")});
}

void tst_MesajPlanForm::smsGonderimAnahtari()
{
    TMesajPlanForm form(nullptr, Baglanti);
    // The spy is attached before show, so exactly two emissions means the two clicks and nothing
    // else.
    QSignalSpy degisti(&form, &TMesajPlanForm::smsGonderimDegisti);
    form.show();
    // The switch is kept as DegerInt of the SMSGonder row in genel_ayarlar.
    auto deger = [this] {
        return Db::scalar(m_db->db(), "select DegerInt from genel_ayarlar where Alan='SMSGonder'").toInt();
    };
    QCOMPARE(form.SmsGonderBox->text(), QStringLiteral(" SMS Gönderim - Kapalı"));
    QTest::mouseClick(form.SmsGonderBox, Qt::LeftButton);
    QCOMPARE(deger(), 1);
    QVERIFY(form.smsGonderimAcik());
    QCOMPARE(form.SmsGonderBox->text(), QStringLiteral(" SMS Gönderim - Açık"));
    QTest::mouseClick(form.SmsGonderBox, Qt::LeftButton);
    QCOMPARE(deger(), 0);
    QCOMPARE(form.SmsGonderBox->text(), QStringLiteral(" SMS Gönderim - Kapalı"));
    // One signal per click, each carrying the new state.
    QCOMPARE(degisti.size(), 2);
    QCOMPARE(degisti.at(0).at(0).toBool(), true);
    QCOMPARE(degisti.at(1).at(0).toBool(), false);
}

void tst_MesajPlanForm::zamanlayici()
{
    plan(1, "09:00");
    TMesajPlanForm form(nullptr, Baglanti);
    // simdi replaces the clock, so the pass sees 10:00 whatever the real time is.
    form.simdi = [] { return Sabah; };
    // Sending must be on for the timer to run the plans.
    form.setSmsGonderimAcik(true);
    // The form is not shown: ticks 1-9 do nothing, the 10th runs the due plan on the worker.
    QSignalSpy bitti(form.PlanRunner, &BackgroundRunner::finished);
    // The slot is called directly, so nine calls make nine ticks with no waiting.
    for (int i = 0; i < 9; ++i)
        form.Timer1Timer();
    QVERIFY(!form.PlanRunner->isRunning() && bitti.isEmpty());
    form.Timer1Timer();
    // The worker may already have finished, so either state is accepted.
    QVERIFY(form.PlanRunner->isRunning() || !bitti.isEmpty());
    // The timer is stopped while a pass runs on the worker.
    QVERIFY(!form.Timer1->isActive());
    // wait returns false if the signal came before it started; a non-empty spy covers that case.
    QVERIFY(bitti.wait(10000) || !bitti.isEmpty());
    // finished carries a BackgroundRunner::Result whose ok reports the pass.
    QVERIFY(bitti.constFirst().constFirst().value<BackgroundRunner::Result>().ok);
    QCOMPARE(queryRows(m_db->db(), "select Mesaj, Telefonlar from mesaj_tampon", "|"),
             QStringList{"Ali Yılmaz 25 dk geç|05321112233"});
    // A successful pass restarts the timer.
    QVERIFY(form.Timer1->isActive());
    // Nothing is due any more: a tick costs the due query alone.
    QVERIFY(!form.PlanlariCalistir(Sabah.addSecs(1)));

    // The timer rests while the form is shown and runs again when it closes, only while sending is on.
    form.show();
    // Showing the form stops the timer.
    QVERIFY(!form.Timer1->isActive());
    form.reject();
    QVERIFY(form.Timer1->isActive());
    form.setSmsGonderimAcik(false);
    form.show();
    form.reject();
    // With sending off, closing the form leaves the timer stopped.
    QVERIFY(!form.Timer1->isActive());
    QVERIFY(m_mesajlar.isEmpty());
}

void tst_MesajPlanForm::hataliGecisZamanlayiciyiDurdurur()
{
    // A faulty plan ends the pass with its error shown; the timer stays off until the form closes.
    plan(1, "08:00");
    // Field 7 makes plan 2 faulty; plan 1 (08:00) is valid.
    plan(2, "09:00", 7);
    TMesajPlanForm form(nullptr, Baglanti);
    form.setSmsGonderimAcik(true);
    // Started by hand so the slot can see the failed pass stop it.
    form.Timer1->start();
    QSignalSpy bitti(form.PlanRunner, &BackgroundRunner::finished);
    // True means a pass was started on the worker.
    QVERIFY(form.PlanlariCalistir(Sabah));
    QVERIFY(bitti.wait(10000) || !bitti.isEmpty());
    // The pass error appears as exactly one message box, naming the faulty plan.
    QCOMPARE(m_mesajlar.size(), 1);
    QVERIFY2(m_mesajlar.constFirst().metin.contains(QStringLiteral("Plan 2")),
             qPrintable(m_mesajlar.constFirst().metin));
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(queryRows(m_db->db(), "select ID, ifnull(SonGonderimTarihi, 'yok') from mesaj_planlari order by ID", "|"),
             QStringList({"1|2024-01-02", "2|yok"}));
    form.show();
    form.reject();
    // Closing the form brings the stopped timer back while sending is on.
    QVERIFY(form.Timer1->isActive());
}

void tst_MesajPlanForm::ayarlarDialogu()
{
    // The boxes show the kept values; İptal puts them back; Kaydet keeps and writes them.
    const QString ini = iniYaz("[SMS]\r\nSMSAdres=http://gw.example.org/toplusms.asp\r\nSMSKullanici=firma\r\n"
                               "SMSParola=gizli\r\nSMSOperatorNo=1\r\n");
    TMesajAyarForm form(nullptr, ini);
    form.show();
    QCOMPARE(form.SMSAdresEdit->text(), QStringLiteral("http://gw.example.org/toplusms.asp"));
    QCOMPARE(form.SMSKullaniciEdit->text(), QStringLiteral("firma"));
    QCOMPARE(form.SMSParolaEdit->echoMode(), QLineEdit::Password);
    form.SMSKullaniciEdit->setText(QStringLiteral("başka"));
    // İptal puts back the kept value, dropping the typed change.
    QTest::mouseClick(form.IptalButon, Qt::LeftButton);
    QCOMPARE(form.SMSKullaniciEdit->text(), QStringLiteral("firma"));
    form.SMSGonderenEdit->setText(QStringLiteral("FİRMA A.Ş."));
    form.SMSParolaEdit->setText(QStringLiteral("yeni parola"));
    // Kaydet writes every box, and the untouched operator number is written back unchanged.
    QTest::mouseClick(form.KaydetButon, Qt::LeftButton);
    const IniFile dosya(ini);
    QCOMPARE(dosya.readString("SMS", "SMSGonderen"), QStringLiteral("FİRMA A.Ş."));
    QCOMPARE(dosya.readString("SMS", "SMSParola"), QStringLiteral("yeni parola"));
    QCOMPARE(dosya.readString("SMS", "SMSOperatorNo"), QStringLiteral("1"));
    // kayitli reflects what Kaydet kept.
    QCOMPARE(form.kayitli().gonderen, QStringLiteral("FİRMA A.Ş."));
    form.TestTelefonEdit->setText(QStringLiteral("0532 111 22 33"));
    form.MesajEdit->setPlainText(QStringLiteral("Deneme mesajı"));
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!saveScreenshot(&form).isEmpty());
    // Nothing in the dialog raised a message box.
    QVERIFY(m_mesajlar.isEmpty());
}

void tst_MesajPlanForm::testMesaji_data()
{
    QTest::addColumn<int>("operatorNo");
    QTest::addColumn<QByteArray>("govde");
    // Operator 1 posts a form-encoded body: the message with '+' for spaces, the number as typed
    // with every character percent-encoded, and an empty sender.
    QTest::newRow("operator 1") << 1
                                << QByteArray("kullanici=yeni&parola=p&gonderen=&mesaj=Merhaba+d%C3%BCnya"
                                              "&telefonlar=%35%33%32+%31%31%31+%32%32+%33%33");
    // Operator 2 sends the message raw and the number normalised with a leading 0 and no blanks,
    // in a different field order.
    QTest::newRow("operator 2") << 2
                                << QByteArray(
                                       "islem=1&user=yeni&pass=p&mesaj=Merhaba dünya&numaralar=05321112233&baslik=");
}

void tst_MesajPlanForm::testMesaji()
{
    // "SMS Gönder" posts what the boxes hold, saved or not, in the background.
    QFETCH(int, operatorNo);
    QFETCH(QByteArray, govde);
    // The local server's URL goes into the INI file, so the post reaches it.
    HttpTestServer sunucu;
    QVERIFY(sunucu.isListening());
    // The kept user is "eski"; the body must carry the unsaved "yeni" typed below.
    const QString ini = iniYaz(QStringLiteral("[SMS]\r\nSMSAdres=%1\r\nSMSKullanici=eski\r\nSMSParola=p\r\n"
                                              "SMSOperatorNo=%2\r\n")
                                   .arg(sunucu.url(QStringLiteral("/toplusms.asp")))
                                   .arg(operatorNo)
                                   .toUtf8());
    TMesajAyarForm form(nullptr, ini);
    form.show();
    form.SMSKullaniciEdit->setText(QStringLiteral("yeni"));
    form.TestTelefonEdit->setText(QStringLiteral("532 111 22 33"));
    form.MesajEdit->setPlainText(QStringLiteral("Merhaba dünya"));
    QSignalSpy bitti(form.TestRunner, &BackgroundRunner::finished);
    QTest::mouseClick(form.SMSGonderButon, Qt::LeftButton);
    QVERIFY(bitti.wait(10000) || !bitti.isEmpty());
    // The button is enabled again once the background send has finished.
    QVERIFY(form.SMSGonderButon->isEnabled());
    // The server saw exactly the one request made by the click.
    QVERIFY(sunucu.waitForRequests(1));
    const HttpTestServer::Request r = sunucu.requests().constFirst();
    QCOMPARE(r.path, QByteArray("/toplusms.asp"));
    QCOMPARE(r.body, govde);
    QCOMPARE(r.header("Accept"), QByteArray("*/*"));
    QVERIFY(m_mesajlar.isEmpty()); // the gateway's answer is not shown
}

QTEST_MAIN(tst_MesajPlanForm)
#include "tst_mesajplanform.moc"
