// The SMTP mailer against a local aiosmtpd server: implicit TLS and STARTTLS with a certificate
// made for the test, messages read back by Python's own mail parser, the password sent only
// inside TLS, and the failures a user must hear about at once (wrong password, untrusted
// certificate, no TLS for a login).
#include "platform/net/SmtpMailer.h"
#include "tests/support/SmtpTestServer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Kullanici = QStringLiteral("rapor@firma.com.tr");
const QString Parola = QStringLiteral("Gizli-Parola-42");
} // namespace

class tst_SmtpMailer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    SmtpTestServer::Certificate m_cert;

    Net::SmtpSettings ayarlar(const SmtpTestServer &s, SmtpTestServer::Mode mode) const
    {
        Net::SmtpSettings a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = s.port();
        a.implicitTls = mode == SmtpTestServer::ImplicitTls;
        a.caFile = m_cert.certFile;
        a.timeoutMs = 20000; // a hang shows as a time-out error instead of the expected one
        return a;
    }

private slots:
    void initTestCase()
    {
        QString hata;
        QVERIFY2(SmtpTestServer::makeCertificate(m_dir.path(), &m_cert, &hata), qPrintable(hata));
    }

    void gonderim_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("giris");
        QTest::addColumn<bool>("sifreli");
        QTest::newRow("implicit TLS, login") << int(SmtpTestServer::ImplicitTls) << true << true;
        QTest::newRow("STARTTLS, login") << int(SmtpTestServer::StartTls) << true << true;
        // A server that offers no TLS is spoken to in the clear (without a login here).
        QTest::newRow("plain server") << int(SmtpTestServer::Plain) << false << false;
    }

    // Two messages over one mailer, the first to two addresses with an attachment: every part
    // comes back as it was written, Turkish letters and all, with the true date.
    void gonderim()
    {
        QFETCH(int, mode);
        QFETCH(bool, giris);
        QFETCH(bool, sifreli);
        const auto m = SmtpTestServer::Mode(mode);
        SmtpTestServer sunucu(m, m_cert, giris ? Kullanici : QString(), Parola);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        Net::SmtpSettings a = ayarlar(sunucu, m);
        if (giris) {
            a.user = Kullanici;
            a.password = Parola;
        }

        const QString konu =
            QStringLiteral("Şirket Rapor : [Aylık Puantaj Özeti — Üretim ve Dağıtım Bölümü, İğdır Şubesi]");
        const QString metin =
            QStringLiteral("Çalışılması gereken süre: 9 saat\n.nokta ile başlayan satır\nSon satır ğüşiöç");
        const QString html = QStringLiteral("<html><body><h1>Aylık Puantaj Özeti</h1><table><tr><td>Ayşe Şahin</td>"
                                            "<td>İşçi</td></tr></table>%1</body></html>")
                                 .arg(QString(200, QLatin1Char('x'))); // a line far longer than 76
        const QByteArray ek("ikili\0veri\r\n.\r\nson", 20);
        Net::MailMessage ileti;
        ileti.from = Kullanici;
        ileti.replyTo = Kullanici;
        ileti.to = {QStringLiteral("ayse@firma.com.tr"), QStringLiteral("mehmet@firma.com.tr")};
        ileti.subject = konu;
        ileti.text = metin;
        ileti.html = html;
        ileti.attachments = {{QStringLiteral("Puantaj Özeti.xls"), "application/vnd.ms-excel", ek}};

        Net::SmtpMailer mailer(a);
        qint64 sonGiden = 0, sonToplam = 0;
        mailer.setProgress([&](qint64 giden, qint64 toplam) {
            sonGiden = giden;
            sonToplam = toplam;
        });
        const QDateTime once = QDateTime::currentDateTimeUtc();
        QString hata;
        QVERIFY2(mailer.send(ileti, &hata), qPrintable(hata));
        QVERIFY(sonToplam > 0);
        QCOMPARE(sonGiden, sonToplam);
        Net::MailMessage ikinci = ileti;
        ikinci.to = {QStringLiteral("ali@firma.com.tr")};
        ikinci.attachments.clear();
        QVERIFY2(mailer.send(ikinci, &hata), qPrintable(hata));
        QVERIFY(sunucu.waitForMessages(2));

        const QList<QJsonObject> gelen = sunucu.messages();
        QCOMPARE(gelen.size(), 2);
        const QJsonObject &g = gelen[0];
        QCOMPARE(g[QStringLiteral("tls")].toBool(), sifreli);
        QCOMPARE(g[QStringLiteral("login")].toString(), giris ? Kullanici : QString());
        QCOMPARE(g[QStringLiteral("mail_from")].toString(), Kullanici);
        QCOMPARE(g[QStringLiteral("rcpt_tos")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("ayse@firma.com.tr"), QStringLiteral("mehmet@firma.com.tr")}));
        QCOMPARE(g[QStringLiteral("from")].toString(), Kullanici);
        QCOMPARE(g[QStringLiteral("reply_to")].toString(), Kullanici);
        QCOMPARE(g[QStringLiteral("subject")].toString(), konu);
        const QDateTime tarih = QDateTime::fromString(g[QStringLiteral("date")].toString(), Qt::RFC2822Date);
        QVERIFY2(tarih.isValid(), qPrintable(g[QStringLiteral("date")].toString()));
        QVERIFY(qAbs(tarih.secsTo(once)) < 120);

        const QJsonArray parcalar = g[QStringLiteral("parts")].toArray();
        QCOMPARE(parcalar.size(), 2);
        QCOMPARE(parcalar[0][QStringLiteral("type")].toString(), QStringLiteral("text/plain"));
        QCOMPARE(parcalar[0][QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
        QCOMPARE(parcalar[0][QStringLiteral("text")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 metin);
        QCOMPARE(parcalar[1][QStringLiteral("type")].toString(), QStringLiteral("text/html"));
        QCOMPARE(parcalar[1][QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
        QCOMPARE(parcalar[1][QStringLiteral("text")].toString().trimmed(), html);
        const QJsonArray ekler = g[QStringLiteral("attachments")].toArray();
        QCOMPARE(ekler.size(), 1);
        QCOMPARE(ekler[0][QStringLiteral("name")].toString(), QStringLiteral("Puantaj Özeti.xls"));
        QCOMPARE(ekler[0][QStringLiteral("data")].toString().toLatin1(), ek);

        QCOMPARE(gelen[1][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
                 QVariantList({QStringLiteral("ali@firma.com.tr")}));
        QCOMPARE(gelen[1][QStringLiteral("attachments")].toArray().size(), 0);
        // The server takes a login before STARTTLS too: the password went only inside TLS.
        const QList<QJsonObject> girisler = sunucu.logins();
        QCOMPARE(girisler.isEmpty(), !giris);
        for (const QJsonObject &l : girisler)
            QVERIFY(l[QStringLiteral("tls")].toBool());
    }

    void sifrelenmemisGiris_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("izin");
        QTest::addColumn<bool>("gider");
        QTest::addColumn<bool>("sifreli");
        QTest::newRow("no TLS offered: no password") << int(SmtpTestServer::Plain) << false << false << false;
        QTest::newRow("STARTTLS offered and refused: no password")
            << int(SmtpTestServer::RefusesTls) << false << false << false;
        QTest::newRow("no TLS offered, plain login allowed") << int(SmtpTestServer::Plain) << true << true << false;
        QTest::newRow("STARTTLS refused, plain login allowed")
            << int(SmtpTestServer::RefusesTls) << true << true << false;
        QTest::newRow("STARTTLS offered, plain login allowed: still inside TLS")
            << int(SmtpTestServer::StartTls) << true << true << true;
    }

    // Without the SSL switch a login waits for STARTTLS: a server that does not encrypt gets no
    // password (the refusal says why and which setting allows it) unless the setting allows a
    // plain login; the setting never keeps TLS from being used where the server offers it.
    void sifrelenmemisGiris()
    {
        QFETCH(int, mode);
        QFETCH(bool, izin);
        QFETCH(bool, gider);
        QFETCH(bool, sifreli);
        const auto m = SmtpTestServer::Mode(mode);
        SmtpTestServer sunucu(m, m_cert, Kullanici, Parola);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        Net::SmtpSettings a = ayarlar(sunucu, m);
        a.user = Kullanici;
        a.password = Parola;
        a.allowPlainLogin = izin;
        a.plainLoginSetting = QStringLiteral("SifrelenmemisGiris=1");
        Net::SmtpMailer mailer(a);
        QString hata;
        const bool gitti = mailer.send(
            {Kullanici, {}, {QStringLiteral("ayse@firma.com.tr")}, QStringLiteral("x"), QStringLiteral("y")}, &hata);
        QCOMPARE(gitti, gider);
        if (!gider) {
            QVERIFY2(hata.contains(QStringLiteral("şifreli bağlantıya (STARTTLS) geçmedi")), qPrintable(hata));
            QVERIFY2(hata.contains(QStringLiteral("SifrelenmemisGiris=1")), qPrintable(hata));
            QVERIFY(!hata.contains(Parola));
            QVERIFY(mailer.serverFailed());
            QVERIFY(!sunucu.waitForMessages(1, 300));
            QVERIFY(sunucu.logins().isEmpty());
            return;
        }
        QVERIFY(sunucu.waitForMessages(1));
        QCOMPARE(sunucu.messages().first()[QStringLiteral("tls")].toBool(), sifreli);
        const QList<QJsonObject> girisler = sunucu.logins();
        QCOMPARE(girisler.size(), 1);
        QCOMPARE(girisler.first()[QStringLiteral("login")].toString(), Kullanici);
        QCOMPARE(girisler.first()[QStringLiteral("tls")].toBool(), sifreli);
    }

    void hatalar_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("guvenilir");
        QTest::addColumn<QString>("beklenen");
        const QString yanlis = QStringLiteral("yanlis-parola-99");
        const QString giris = QStringLiteral("kullanıcı adını ya da parolayı kabul etmedi");
        const QString sertifika = QStringLiteral("sertifikası doğrulanamadı");
        QTest::newRow("implicit TLS, wrong password") << int(SmtpTestServer::ImplicitTls) << yanlis << true << giris;
        QTest::newRow("STARTTLS, wrong password") << int(SmtpTestServer::StartTls) << yanlis << true << giris;
        QTest::newRow("implicit TLS, untrusted certificate")
            << int(SmtpTestServer::ImplicitTls) << Parola << false << sertifika;
        // STARTTLS is offered: the upgrade is made and fails, the password is never sent in the clear.
        QTest::newRow("STARTTLS, untrusted certificate")
            << int(SmtpTestServer::StartTls) << Parola << false << sertifika;
    }

    // Each failure comes back as its own reason (not a time-out), nothing is delivered, and the
    // password is nowhere in the text.
    void hatalar()
    {
        QFETCH(int, mode);
        QFETCH(QString, parola);
        QFETCH(bool, guvenilir);
        QFETCH(QString, beklenen);
        const auto m = SmtpTestServer::Mode(mode);
        SmtpTestServer sunucu(m, m_cert, Kullanici, Parola);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        Net::SmtpSettings a = ayarlar(sunucu, m);
        a.user = Kullanici;
        a.password = parola;
        if (!guvenilir)
            a.caFile.clear();
        Net::MailMessage ileti;
        ileti.from = Kullanici;
        ileti.to = {QStringLiteral("ayse@firma.com.tr")};
        ileti.subject = QStringLiteral("Rapor");
        ileti.html = QStringLiteral("<p>x</p>");
        QString hata;
        Net::SmtpMailer mailer(a);
        QVERIFY(!mailer.send(ileti, &hata));
        QVERIFY2(hata.contains(beklenen), qPrintable(hata));
        QVERIFY(!hata.contains(parola));
        QVERIFY(mailer.serverFailed()); // the next message would fail the same way
        QVERIFY(!sunucu.waitForMessages(1, 300));
    }

    // A message refused for its address is that message's failure: the next one goes out over
    // the same mailer.
    void addressFailureLeavesTheServer()
    {
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_cert);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        Net::SmtpMailer mailer(ayarlar(sunucu, SmtpTestServer::ImplicitTls));
        QString hata;
        QVERIFY(
            !mailer.send({Kullanici, {}, {QStringLiteral("a@b@c")}, QStringLiteral("x"), QStringLiteral("y")}, &hata));
        QVERIFY(!mailer.serverFailed());
        QVERIFY2(mailer.send({Kullanici, {}, {Kullanici}, QStringLiteral("x"), QStringLiteral("y")}, &hata),
                 qPrintable(hata));
        QVERIFY(!mailer.serverFailed());
        QVERIFY(sunucu.waitForMessages(1));
    }

    void stopFlagAbandons()
    {
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_cert);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        std::atomic<bool> dur{true};
        Net::SmtpMailer mailer(ayarlar(sunucu, SmtpTestServer::ImplicitTls));
        mailer.setStopFlag(&dur);
        QString hata;
        QVERIFY(!mailer.send({Kullanici, {}, {Kullanici}, QStringLiteral("x"), QStringLiteral("y")}, &hata));
        QVERIFY2(hata.contains(QStringLiteral("durduruldu")), qPrintable(hata));
        QVERIFY(!sunucu.waitForMessages(1, 300));
    }

    void adresler_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<bool>("gecerli");
        QTest::newRow("plain") << QStringLiteral("ayse.sahin@firma.com.tr") << true;
        QTest::newRow("no at") << QStringLiteral("ayse.sahin") << false;
        QTest::newRow("two ats") << QStringLiteral("a@b@c") << false;
        QTest::newRow("blank inside") << QStringLiteral("ayse @firma.com") << false;
        QTest::newRow("command smuggled by a line break") << QStringLiteral("a@b.com>\r\nRCPT TO:<x@y.com") << false;
        QTest::newRow("two in one") << QStringLiteral("a@b.com;c@d.com") << false;
    }

    // Only a plain address reaches the envelope or a header.
    void adresler()
    {
        QFETCH(QString, adres);
        QFETCH(bool, gecerli);
        QCOMPARE(Net::isMailAddress(adres), gecerli);
    }
};

QTEST_GUILESS_MAIN(tst_SmtpMailer)
#include "tst_smtpmailer.moc"
