// The HTTP POST of platform/net against a local server: what arrives, and what a failure says.
#include "platform/net/Curl.h"
#include "platform/net/HttpPost.h"
#include "tests/support/HttpTestServer.h"

#include <QTcpServer>
#include <QtTest>

class tst_HttpPost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Net::initialize(); }
    void istekSunucuyaUlasir();
    void ulasilamayanAdres_data();
    void ulasilamayanAdres();
    void durdurulanIstek();
};

void tst_HttpPost::istekSunucuyaUlasir()
{
    HttpTestServer sunucu;
    QVERIFY(sunucu.isListening());
    Net::HttpPostRequest r;
    r.url = sunucu.url(QStringLiteral("/toplusms.asp"));
    r.body = "a=1&b=%C3%BC";
    r.headers = {"Accept: */*", "Cache-Control: no-cache"};
    Net::HttpResponse cevap;
    QString hata;
    QVERIFY2(Net::httpPost(r, &cevap, &hata), qPrintable(hata));
    QCOMPARE(cevap.status, 200);
    QCOMPARE(cevap.body, QByteArray("OK"));
    QVERIFY(sunucu.waitForRequests(1));
    const HttpTestServer::Request gelen = sunucu.requests().constFirst();
    QCOMPARE(gelen.method, QByteArray("POST"));
    QCOMPARE(gelen.path, QByteArray("/toplusms.asp"));
    QCOMPARE(gelen.body, r.body);
    QCOMPARE(gelen.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(gelen.header("Accept"), QByteArray("*/*"));
    QCOMPARE(gelen.header("Cache-Control"), QByteArray("no-cache"));
}

void tst_HttpPost::ulasilamayanAdres_data()
{
    // A port that was free a moment ago refuses; a file address is never followed.
    QTcpServer bos;
    QVERIFY(bos.listen(QHostAddress::LocalHost));
    const int port = bos.serverPort();
    bos.close();
    QTest::addColumn<QString>("adres");
    QTest::newRow("refused") << QStringLiteral("http://user:gizli@127.0.0.1:%1/x").arg(port);
    QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd");
}

void tst_HttpPost::ulasilamayanAdres()
{
    QFETCH(QString, adres);
    Net::HttpPostRequest r;
    r.url = adres;
    r.body = "parola=GizliParola";
    Net::HttpResponse cevap;
    QString hata;
    QVERIFY(!Net::httpPost(r, &cevap, &hata));
    QCOMPARE(cevap.status, 0);
    QVERIFY(hata.contains(QStringLiteral("ulaşılamadı")));
    QVERIFY2(!hata.contains(QStringLiteral("Gizli")) && !hata.contains(QStringLiteral("gizli")), qPrintable(hata));
}

void tst_HttpPost::durdurulanIstek()
{
    // A gateway that takes the request and never answers: a stopped request does not wait for
    // its time-out (a closing window would hang until then).
    QTcpServer sessiz;
    QVERIFY(sessiz.listen(QHostAddress::LocalHost));
    std::atomic<bool> dur{true};
    Net::HttpPostRequest r;
    r.url = QStringLiteral("http://127.0.0.1:%1/").arg(sessiz.serverPort());
    r.timeoutMs = 60000;
    r.stop = &dur;
    QString hata;
    QVERIFY(!Net::httpPost(r, nullptr, &hata));
    QVERIFY2(hata.contains(QStringLiteral("abort"), Qt::CaseInsensitive), qPrintable(hata));
}

QTEST_GUILESS_MAIN(tst_HttpPost)
#include "tst_httppost.moc"
