// The plain part of a mailed report: what a reader of a text-only mail program sees of a page.
#include "platform/net/HtmlText.h"

#include <QtTest>

class tst_HtmlText : public QObject
{
    Q_OBJECT
private slots:
    void metin_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("metin");
        QTest::newRow("a report page") << "<html><head><title>Günlük</title><style>td { color: red }</style></head>"
                                          "<body><h2>Günlük Devam</h2><p>17.01.2024</p>\n"
                                          "<table border=\"1\">\n<tr><th>Sicil</th><th>Adı</th><th>Giriş</th></tr>\n"
                                          "<tr><td>12</td><td>Ayşe  Şahin</td><td>08:05</td></tr>\n"
                                          "<tr><td>7</td><td>Cem\nUysal</td><td>08:31</td></tr></table>"
                                          "<p>Toplam: 2</p></body></html>"
                                       << "Günlük Devam\n\n17.01.2024\n\nSicil\tAdı\tGiriş\n12\tAyşe Şahin\t08:05\n"
                                          "7\tCem Uysal\t08:31\n\nToplam: 2";
        QTest::newRow("empty cells keep their columns")
            << "<table><tr><td></td><td>b</td><td></td></tr><tr><td>c</td><td></td><td>d</td></tr></table>"
            << "\tb\nc\t\td";
        QTest::newRow("entities, named and numbered")
            << "Ar&#351;iv &amp; &lt;Kay&#x131;t&gt; &Ccedil;&ouml;z&uuml;m&nbsp;&nbsp;%5 &bogus; & x"
            << "Arşiv & <Kayıt> Çözüm  %5 &bogus; & x";
        QTest::newRow("line breaks and lists") << "a<br>b<br/><br />c<ul><li>bir</li><li>iki</li></ul>son"
                                               << "a\nb\n\nc\nbir\niki\nson";
        QTest::newRow("comments, scripts and attributes with >")
            << "<!-- gizli <b>yok</b> --><script>if (a < b) x = '</td>';</script>"
               "<a href=\"x?a>b\" title='c>d'>bağlantı</a> <?php echo 1; ?>son"
            << "bağlantı son";
        QTest::newRow("white space inside pre kept") << "<p>önce</p><pre>  a\r\n    b</pre>sonra"
                                                     << "önce\n\n  a\n    b\nsonra";
        QTest::newRow("a lone < and an unclosed tag") << "3 < 5 ve 2<3 <b"
                                                      << "3 < 5 ve 2<3";
        QTest::newRow("upper-case tags") << "<P>Bir</P><TABLE><TR><TD>x</TD><TD>y</TD></TR></TABLE>"
                                         << "Bir\n\nx\ty";
    }

    void metin()
    {
        QFETCH(QString, html);
        QFETCH(QString, metin);
        QCOMPARE(Net::htmlText(html), metin);
    }
};

QTEST_MAIN(tst_HtmlText)
#include "tst_htmltext.moc"
