// The SMS gateway settings of Dosyalar\OtoMail.ini and the gateway's test message, posted to a
// local HTTP server for both operators.
#include "attendance/MesajAyarDeposu.h"
#include "platform/ini/IniFile.h"
#include "platform/net/Curl.h"
#include "tests/support/HttpTestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_MesajAyar : public QObject
{
    Q_OBJECT

private slots:
    // The network layer is set up once before any request is sent.
    void initTestCase() { Net::initialize(); }
    void okumaVarsayilanVeKirpma();
    void yazma();
    void formKodlama();
    void testGovdesi_data();
    void testGovdesi();
    void uzunMesajKodlamadanOnceKesilir_data();
    void uzunMesajKodlamadanOnceKesilir();
    void testMesajiSunucuya_data();
    void testMesajiSunucuya();

private:
    // Values with a space, an ampersand, a digit and a dotted capital letter so the bodies show
    // how each operator encodes them.
    static SmsAyarlari ayarlar(int operatorNo)
    {
        SmsAyarlari a;
        a.kullanici = QStringLiteral("firma user");
        a.parola = QStringLiteral("p&ss 1");
        a.gonderen = QStringLiteral("FİRMA");
        a.mesajKalibi = MesajAyar::VarsayilanKalip;
        a.operatorNo = operatorNo;
        return a;
    }
    // Holds the ini files; the directory is deleted with the test object.
    QTemporaryDir m_klasor;
};

void tst_MesajAyar::okumaVarsayilanVeKirpma()
{
    const QString yol = m_klasor.filePath(QStringLiteral("oku.ini"));
    {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An ini with CRLF line ends, a [Mail] section, a 40-character sender and a 35-character
        // password, and no address, user, template or operator keys.
        f.write("[Mail]\r\nSMTP_Server=x\r\n[SMS]\r\nSMSGonderen=" + QByteArray(40, 'G') +
                "\r\nSMSParola=" + QByteArray(35, 'p') + "\r\n");
    }
    const SmsAyarlari a = MesajAyar::Oku(yol);
    QCOMPARE(a.adres, MesajAyar::VarsayilanAdres);
    QVERIFY(a.adres.endsWith(QLatin1String("/toplusms.asp")));
    // Sender and password are cut to 30 characters on reading.
    QCOMPARE(a.gonderen, QString(30, 'G'));
    QCOMPARE(a.parola, QString(30, 'p'));
    QCOMPARE(a.kullanici, QString());
    QCOMPARE(a.mesajKalibi, MesajAyar::VarsayilanKalip);
    // Missing keys fall back to the default address and template, an empty user and operator 2.
    QCOMPARE(a.operatorNo, 2);
}

void tst_MesajAyar::yazma()
{
    // The four edited keys are written (cut), the two read-only ones and other sections stay,
    // and the file becomes readable by its owner only.
    const QString yol = m_klasor.filePath(QStringLiteral("yaz.ini"));
    {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file already has MesajKalibi and SMSOperatorNo; the different values set in a below
        // must not reach it.
        f.write("[Mail]\r\nSMTP_Password=m\r\n[SMS]\r\nMesajKalibi=a=[mesaj]\r\nSMSOperatorNo=1\r\n");
    }
    // The file starts readable by others so the last check shows Yaz takes that away.
    QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    SmsAyarlari a;
    a.adres = QStringLiteral("http://gw.example.org/toplusms.asp");
    a.gonderen = QStringLiteral("FİRMA");
    a.kullanici = QStringLiteral("kullanici");
    a.parola = QString(40, 'x');
    a.mesajKalibi = QStringLiteral("degismez");
    a.operatorNo = 7;
    QString hata;
    QVERIFY2(MesajAyar::Yaz(yol, a, &hata), qPrintable(hata));
    const IniFile ini(yol);
    QCOMPARE(ini.readString("SMS", "SMSAdres"), a.adres);
    QCOMPARE(ini.readString("SMS", "SMSGonderen"), a.gonderen);
    QCOMPARE(ini.readString("SMS", "SMSKullanici"), a.kullanici);
    // The 40-character password is stored cut to 30.
    QCOMPARE(ini.readString("SMS", "SMSParola"), QString(30, 'x'));
    // The template and operator number keep the file's values, not "degismez" and 7.
    QCOMPARE(ini.readString("SMS", "MesajKalibi"), QStringLiteral("a=[mesaj]"));
    QCOMPARE(ini.readString("SMS", "SMSOperatorNo"), QStringLiteral("1"));
    QCOMPARE(ini.readString("Mail", "SMTP_Password"), QStringLiteral("m"));
    QCOMPARE(QFile::permissions(yol) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

void tst_MesajAyar::formKodlama()
{
    // Spaces become "+", digits and bytes of non-ASCII letters are percent-encoded, "&", "=", "+"
    // and "%" are escaped, and letters and "@-._*" stay as they are.
    QCOMPARE(MesajAyar::FormKodla(QStringLiteral("Ali Veli 5 ş@x-y.z_*&=+%")),
             QByteArray("Ali+Veli+%35+%C5%9F@x-y.z_*%26%3D%2B%25"));
}

void tst_MesajAyar::testGovdesi_data()
{
    QTest::addColumn<int>("operatorNo");
    QTest::addColumn<QByteArray>("govde");
    // Operator 1 gets a form-encoded body; the phone number keeps its spaces, encoded as "+", and
    // its digits are percent-encoded.
    QTest::newRow("operator 1") << 1
                                << QByteArray(
                                       "kullanici=firma+user&parola=p%26ss+%31&gonderen=F%C4%B0RMA&mesaj=Merhaba+"
                                       "%C3%A7%C4%B1k%C4%B1%C5%9F&telefonlar=%35%33%32+%31%32%33+%34%35+%36%37");
    // Operator 2 gets the fields raw with no encoding, the number reduced to its digits with a
    // leading 0, and baslik last.
    QTest::newRow("operator 2") << 2
                                << QByteArray(
                                       "islem=1&user=firma user&pass=p&ss 1&mesaj=Merhaba çıkış&numaralar=05321234567"
                                       "&baslik=FİRMA");
    // Any other operator number gives an empty body.
    QTest::newRow("other operator") << 3 << QByteArray();
}

void tst_MesajAyar::testGovdesi()
{
    QFETCH(int, operatorNo);
    QFETCH(QByteArray, govde);
    QCOMPARE(
        MesajAyar::TestGovdesi(ayarlar(operatorNo), QStringLiteral("532 123 45 67"), QStringLiteral("Merhaba çıkış")),
        govde);
}

void tst_MesajAyar::uzunMesajKodlamadanOnceKesilir_data()
{
    QTest::addColumn<int>("operatorNo");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QByteArray>("gonderilen"); // the mesaj field as sent
    QTest::newRow("operator 1, Turkish letters")
        << 1 << QString(200, QChar(0x15F)) << QByteArray("%C5%9F").repeated(160);
    QTest::newRow("operator 1, blanks") << 1 << QString(200, ' ') << QByteArray(160, '+');
    QTest::newRow("operator 2") << 2 << QString(150, 'a') + QString(50, 'b')
                                << QByteArray(150, 'a') + QByteArray(10, 'b');
}

void tst_MesajAyar::uzunMesajKodlamadanOnceKesilir()
{
    QFETCH(int, operatorNo);
    QFETCH(QString, mesaj);
    QFETCH(QByteArray, gonderilen);
    QCOMPARE(mesaj.size(), 200);
    const QByteArray govde = MesajAyar::TestGovdesi(ayarlar(operatorNo), QStringLiteral("5321234567"), mesaj);
    const QByteArray alan = "&mesaj=";
    // The mesaj field runs from "&mesaj=" to the next "&", which is the phone field for both
    // operators.
    const int bas = govde.indexOf(alan) + alan.size();
    QCOMPARE(govde.mid(bas, govde.indexOf('&', bas) - bas), gonderilen);
}

void tst_MesajAyar::testMesajiSunucuya_data()
{
    QTest::addColumn<int>("operatorNo");
    QTest::newRow("operator 1") << 1;
    QTest::newRow("operator 2") << 2;
}

void tst_MesajAyar::testMesajiSunucuya()
{
    QFETCH(int, operatorNo);
    HttpTestServer sunucu;
    QVERIFY(sunucu.isListening());
    SmsAyarlari a = ayarlar(operatorNo);
    // Points the gateway at the local server so the real POST can be inspected.
    a.adres = sunucu.url(QStringLiteral("/toplusms.asp"));
    QString hata;
    QVERIFY2(MesajAyar::TestMesajiGonder(a, QStringLiteral("532 123 45 67"), QStringLiteral("Deneme"), &hata),
             qPrintable(hata));
    // Waits until the server has recorded one request before reading it.
    QVERIFY(sunucu.waitForRequests(1));
    const HttpTestServer::Request r = sunucu.requests().constFirst();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/toplusms.asp"));
    QCOMPARE(r.header("Accept"), QByteArray("*/*"));
    QCOMPARE(r.header("Cache-Control"), QByteArray("no-cache"));
    // The body sent is exactly what TestGovdesi builds from the same settings, phone and message.
    QCOMPARE(r.body, MesajAyar::TestGovdesi(a, QStringLiteral("532 123 45 67"), QStringLiteral("Deneme")));
    // The phone field name and form differ per operator, as in testGovdesi.
    QVERIFY(r.body.contains(operatorNo == 1 ? "&telefonlar=%35%33%32" : "&numaralar=05321234567"));
}

QTEST_GUILESS_MAIN(tst_MesajAyar)
#include "tst_mesajayar.moc"
