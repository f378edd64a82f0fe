// The report viewer of the reports screens: a long report's beginning at once and the whole from
// the layout thread, the same text as Qt's rich-text browser shows, selection and copy, a new
// width laid out again, a report replaced or the screen closed while a layout is under way; and
// on the reports screen, that save, copy and preview get the whole HTML of a long report.
#include "attendance/OnizlemeUnit.h"
#include "attendance/OzlukRaporDeposu.h"
#include "attendance/OzlukRaporUnit.h"
#include "attendance/RaporBelgesi.h"
#include "attendance/RaporDeposu.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporSayfalari.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/attendance/DemoOturumu.h"
#include "tests/support/Dosya.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screens.h"

#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

namespace {

// A list like the personnel-file report: a title, a bordered table of `satir` rows and
// `sutun` columns whose cells tell their row and column, and a footer.
QString liste(int satir, int sutun)
{
    QString h = QStringLiteral("<html><head><style type=\"text/css\">"
                               ".dtArg td { border: 1px solid #999999; padding: 2px; } .Baslik { margin: 0; }"
                               "</style></head><body><table width=\"980\"><tr><th>Personel Listesi</th></tr></table>"
                               "<table width=\"980\" class=\"dtArg\" cellspacing=\"0\"><tr>");
    for (int c = 0; c < sutun; ++c)
        h += QStringLiteral("<th><P CLASS=\"Baslik\"><b>Sütun %1&nbsp;</b></P></th>").arg(c + 1);
    h += QStringLiteral("</tr>\r\n");
    for (int r = 0; r < satir; ++r) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < sutun; ++c)
            h += QStringLiteral("<td align=\"left\"><P CLASS=\"Baslik\">Kişi %1 alan %2&nbsp;</P></td>")
                     .arg(r + 1)
                     .arg(c + 1);
        h += QStringLiteral("</tr>\r\n");
    }
    return h + QStringLiteral("</table><p><b>%1</b> adet personel listelendi.</p></body></html>\r\n").arg(satir);
}

// A long report without a table: paragraphs only.
QString paragraflar(int n)
{
    QString h = QStringLiteral("<html><body>");
    for (int i = 0; i < n; ++i)
        h += QStringLiteral("<p>Satır %1: Ayşe Şahin, Çağrı Öztürk, İsmail Ünal — ğüşiöç</p>").arg(i + 1);
    return h + QStringLiteral("</body></html>");
}

// What Qt's rich-text browser, the screens' viewer before, shows of `html`.
QString tarayicininMetni(const QString &html)
{
    QTextBrowser t;
    t.setHtml(html);
    return t.toPlainText();
}

bool hazirBekle(RaporGoruntuleyici &v)
{
    return QTest::qWaitFor([&v] { return v.hazir(); }, 60000);
}

// This test program run again as a program that ends with `kod`: its window shows a long report
// whose layout is under way at the end (and held there for good), unless `bos`.
int programSonuDenemesi(int argc, char **argv, int kod, bool bos)
{
    QApplication app(argc, argv);
    RaporGoruntuleyici v;
    v.resize(1000, 700);
    v.show();
    QSemaphore hic;
    if (!bos) {
        v.setHtml(liste(1500, 20));
        RaporBelgesi::ArkaPlanda(
            nullptr, [&hic] { hic.acquire(); }, [] {});
    }
    QTimer::singleShot(0, &app, [kod] { QCoreApplication::exit(kod); });
    const int sonuc = app.exec();
    RaporBelgesi::ProgramSonu(sonuc);
    QTextStream(stdout) << "olagan son" << Qt::endl;
    return sonuc + 1;
}

} // namespace

class tst_RaporGoruntuleyici : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;
    QList<Mesaj::Istek> m_mesajlar;

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(m_program.path());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }

    void init() { m_mesajlar.clear(); }

    void cleanupTestCase() { Mesaj::setInterceptor(nullptr); }

    // The beginning of a long report: whole rows, the whole text when it is short, a cut after
    // a tag when no row ends within reach.
    void bas_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("satir");
        QTest::addColumn<int>("enFazla");
        QTest::addColumn<int>("sinir");
        QTest::addColumn<QString>("bas");
        const QString tablo =
            QStringLiteral("<table><tr><td>1</td></tr><TR><td>2</td></TR><tr><td>3</td></tr></table>");
        QTest::newRow("two rows of three")
            << tablo << 2 << 1000 << 1000 << "<table><tr><td>1</td></tr><TR><td>2</td></TR>";
        QTest::newRow("short: all of it") << tablo << 5 << 1000 << 1000 << tablo;
        QTest::newRow("rows beyond reach: after a tag")
            << tablo << 2 << 30 << 40 << "<table><tr><td>1</td></tr><TR><td>2</td>";
        QTest::newRow("no rows: after a tag") << QStringLiteral("<p>uzun bir metin</p><p>daha da uzun</p>") << 5 << 1000
                                              << 30 << "<p>uzun bir metin</p><p>";
        QTest::newRow("no tag at all") << QStringLiteral("abcdefghij") << 5 << 1000 << 4 << "abcd";
    }
    void bas()
    {
        QFETCH(QString, html);
        QFETCH(int, satir);
        QFETCH(int, enFazla);
        QFETCH(int, sinir);
        QFETCH(QString, bas);
        QCOMPARE(RaporBelgesi::Bas(html, satir, enFazla, sinir), bas);
    }

    // The viewer shows what the rich-text browser showed; a long report its beginning at once
    // (the first rows, the bar) and the whole once it is laid out.
    void ayniMetin_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("uzun");
        QTest::addColumn<QString>("ilkSatir");
        QTest::addColumn<QString>("sonSatir");
        QTest::newRow("short list") << liste(12, 5) << false << "Kişi 1 alan 1"
                                    << "Kişi 12 alan 5";
        QTest::newRow("long list") << liste(600, 9) << true << "Kişi 1 alan 1"
                                   << "Kişi 600 alan 9";
        QTest::newRow("long wide list") << liste(300, 42) << true << "Kişi 1 alan 1"
                                        << "Kişi 300 alan 42";
        QTest::newRow("long text without a table") << paragraflar(2000) << true << "Satır 1: Ayşe Şahin"
                                                   << "Satır 2000: Ayşe Şahin";
    }
    void ayniMetin()
    {
        QFETCH(QString, html);
        QFETCH(bool, uzun);
        QFETCH(QString, ilkSatir);
        QFETCH(QString, sonSatir);
        QCOMPARE(html.size() > RaporBelgesi::KisaRaporSiniri, uzun);
        RaporGoruntuleyici v;
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QSignalSpy hazirlandi(&v, &RaporGoruntuleyici::hazirlandi);
        v.setHtml(html);
        QCOMPARE(v.kaynak(), html);
        QVERIFY(v.toPlainText().contains(ilkSatir));
        QCOMPARE(v.hazir(), !uzun);
        QCOMPARE(v.HazirlikBar->isVisible(), uzun);
        if (uzun) {
            QVERIFY(!v.toPlainText().contains(sonSatir));                     // only the beginning so far
            QVERIFY(v.document()->size().height() >= v.viewport()->height()); // filling the viewer
        }
        QVERIFY(hazirBekle(v));
        QCOMPARE(hazirlandi.size(), 1);
        QVERIFY(!v.HazirlikBar->isVisible());
        QCOMPARE(v.toPlainText(), tarayicininMetni(html));
        QVERIFY(v.toPlainText().contains(sonSatir));
        // Laid out as wide as the viewer, and scrolled over its whole height.
        QCOMPARE(v.document()->textWidth(), qreal(v.viewport()->width()));
        QCOMPARE(v.verticalScrollBar()->maximum(),
                 std::max(0, int(std::ceil(v.document()->size().height())) - v.viewport()->height()));
    }

    // Selection with the mouse, a word by a double click, all with Ctrl+A; Ctrl+C copies it.
    void secimVeKopya()
    {
        RaporGoruntuleyici v;
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setHtml(paragraflar(20));
        QVERIFY(!v.secimVar());
        QWidget *alan = v.viewport();
        QTest::mousePress(alan, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(alan, QPoint(600, 60));
        QTest::mouseRelease(alan, Qt::LeftButton, {}, QPoint(600, 60));
        QVERIFY(v.secimVar());
        v.kopyala();
        const QString secilen = QApplication::clipboard()->text();
        QVERIFY2(secilen.startsWith(QStringLiteral("Satır 1: Ayşe Şahin")), qPrintable(secilen));
        QVERIFY(secilen.contains(QStringLiteral("Satır 2: ")));
        QVERIFY(!secilen.contains(QStringLiteral("Satır 20: ")));

        QTest::mouseClick(alan, Qt::LeftButton, {}, QPoint(5, 5)); // a click takes it away
        QVERIFY(!v.secimVar());
        QTest::mouseDClick(alan, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(v.secimVar());
        QVERIFY(!v.textCursor().selectedText().contains(QLatin1Char(' ')));

        QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
        const QString hepsi = QApplication::clipboard()->text();
        QCOMPARE(hepsi, v.toPlainText());
        QCOMPARE(QApplication::clipboard()->mimeData()->hasHtml(), true);
    }

    // A new width: a short report is laid out again at once, a long one on the layout thread
    // once the resizing stops, the old layout shown meanwhile.
    void genislik_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("short") << paragraflar(20);
        QTest::newRow("long") << paragraflar(2000);
    }
    void genislik()
    {
        QFETCH(QString, html);
        RaporGoruntuleyici v;
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setHtml(html);
        QVERIFY(hazirBekle(v));
        const qreal yuksek = v.document()->size().height();
        v.resize(250, 600);
        QVERIFY(QTest::qWaitFor([&v] { return v.document()->textWidth() == qreal(v.viewport()->width()); }, 60000));
        QVERIFY(hazirBekle(v));
        QVERIFY(v.document()->size().height() > yuksek); // the lines wrap
        QCOMPARE(v.toPlainText(), tarayicininMetni(html));
    }

    // A report given while a long one is laid out takes its place; the long one's layout, when
    // it comes, is thrown away.
    void yeniRaporYerineGecer()
    {
        RaporGoruntuleyici v;
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setHtml(liste(600, 9));
        QVERIFY(!v.hazir());
        const QString kisa = QStringLiteral("<p>Ayşe Şahin</p>");
        v.setHtml(kisa);
        QVERIFY(v.hazir());
        RaporBelgesi::Bekle();
        QTest::qWait(50);
        QVERIFY(v.hazir());
        QCOMPARE(v.toPlainText(), QStringLiteral("Ayşe Şahin"));
        QCOMPARE(v.kaynak(), kisa);
        QVERIFY(!v.HazirlikBar->isVisible());
    }

    // A report whose rows are still being read: its beginning is shown at once with the bar
    // telling how far the reading is; the whole, when it comes, keeps the beginning already laid
    // out on the screen (the same document until the whole is ready) and then shows everything.
    // A beginning of another report is laid out again.
    void basOnceButunSonra()
    {
        const QString butun = liste(600, 9);
        RaporGoruntuleyici v;
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const qsizetype kesim = butun.indexOf(QStringLiteral("Kişi 80 alan 1"));
        v.setHtmlBasi(butun.left(kesim), 10);
        QVERIFY(!v.hazir());
        QVERIFY(v.HazirlikBar->isVisible());
        QCOMPARE(v.HazirlikBar->value(), 10);
        QVERIFY(v.HazirlikBar->format().startsWith(QStringLiteral("Rapor hazırlanıyor")));
        v.setOkunan(40);
        QCOMPARE(v.HazirlikBar->value(), 40);
        QVERIFY(v.toPlainText().contains(QStringLiteral("Kişi 1 alan 1")));
        const QTextDocument *bas = v.document();
        const QString basMetni = v.toPlainText();

        QSignalSpy hazirlandi(&v, &RaporGoruntuleyici::hazirlandi);
        v.setHtml(butun);
        QCOMPARE(v.document(), bas);
        QCOMPARE(v.toPlainText(), basMetni);
        QVERIFY(v.HazirlikBar->format().startsWith(QStringLiteral("Raporun tamamı")));
        QVERIFY(hazirBekle(v));
        QCOMPARE(hazirlandi.size(), 1);
        QCOMPARE(v.kaynak(), butun);
        QCOMPARE(v.toPlainText(), tarayicininMetni(butun));

        // Another report's beginning, then a whole that does not begin with it.
        v.setHtmlBasi(liste(600, 4));
        const QTextDocument *baska = v.document();
        v.setHtml(butun);
        QVERIFY(v.document() != baska);
        QVERIFY(hazirBekle(v));
        QCOMPARE(v.toPlainText(), tarayicininMetni(butun));
    }

    // The reports screen closed, and freed, while a long report is laid out: the layout that
    // comes afterwards goes to nobody, and the next screen works as before.
    void kapanirkenDuzen()
    {
        const QString uzun = liste(600, 9);
        for (int tur = 0; tur < 2; ++tur) {
            auto *rapor = new TRaporForm(nullptr, QStringLiteral("Baglanti"));
            rapor->show();
            QVERIFY(QTest::qWaitForWindowExposed(rapor));
            TRaporForm::ozlukRaporu = [&uzun](TOzlukRaporForm &f) {
                f.RaporHtml = uzun;
                return true;
            };
            rapor->OzlukRaporItemClick();
            QVERIFY(!rapor->html->hazir());
            if (tur == 0) {
                QCoreApplication::processEvents(); // the layout begins after the first page
                QVERIFY(RaporBelgesi::Mesgul());
                rapor->close();
                delete rapor;
                RaporBelgesi::Bekle();
                QTest::qWait(50);
                continue;
            }
            QVERIFY(hazirBekle(*rapor->html));
            QVERIFY(rapor->html->toPlainText().contains(QStringLiteral("600 adet personel listelendi.")));
            delete rapor;
        }
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) { return f.exec() == QDialog::Accepted; };
        QVERIFY(m_mesajlar.isEmpty());
    }

    void programSonu_data()
    {
        QTest::addColumn<QString>("secenek");
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("olagan");
        QTest::newRow("layout under way: ends at once") << "--uzun-duzenle-son" << 3 << false;
        QTest::newRow("nothing under way: ends as usual") << "--bos-son" << 0 << true;
    }

    // The program's end with a long report's layout under way does not wait for it: the process
    // ends with the program's own code, without a crash. With nothing under way the program ends
    // as usual.
    void programSonu()
    {
        QFETCH(QString, secenek);
        QFETCH(int, kod);
        QFETCH(bool, olagan);
        const ProgramRun r =
            runOffscreen(QCoreApplication::applicationFilePath(), {secenek, QString::number(kod)}, m_program.path());
        QVERIFY2(r.finished, "the program waited for the layout");
        QVERIFY(r.normalExit);
        QCOMPARE(r.exitCode, olagan ? kod + 1 : kod);
        QCOMPARE(r.stdoutText.contains("olagan son"), olagan);
    }

    // On the reports screen a long report goes whole to "Kaydet", "Kopyala" and the preview,
    // also while its layout is under way.
    void butunRaporCiktiya()
    {
        const QString uzun = liste(600, 9);
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.resize(1100, 700);
        rapor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rapor));
        TRaporForm::ozlukRaporu = [&uzun](TOzlukRaporForm &f) {
            f.RaporHtml = uzun;
            return true;
        };
        rapor.OzlukRaporItemClick();
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) { return f.exec() == QDialog::Accepted; };
        QVERIFY(!rapor.html->hazir());
        QVERIFY(rapor.RaporGosterildi);

        // Saved while the layout is under way: the whole HTML.
        const QString yol = m_program.filePath(QStringLiteral("rapor"));
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            DosyaSecimi::Sonuc s;
            s.yollar = {yol};
            s.secilenFiltre = i.filtre.section(QStringLiteral(";;"), 2, 2); // HTML
            return s;
        });
        rapor.KaydetButonClick();
        DosyaSecimi::setInterceptor(nullptr);
        QCOMPARE(QString::fromUtf8(dosyaOku(yol + QStringLiteral(".htm"))), uzun);

        // The preview lays out the whole report: as many pages as the whole makes.
        RaporSayfalari butun(uzun, &RaporYazicisi());
        butun.Duzenle();
        QVERIFY(butun.sayfaSayisi() > 1);
        QString sayfalar;
        TfrmPreview::goster = [&sayfalar](TfrmPreview &f) {
            sayfalar = f.SayfaLabel->text();
            return 0;
        };
        rapor.OnIzlemeButonClick();
        TfrmPreview::goster = [](TfrmPreview &f) { return f.exec(); };
        QCOMPARE(sayfalar, QStringLiteral("Sayfa: 1 - %1").arg(butun.sayfaSayisi()));

        // Copied once the whole is shown: every row.
        QVERIFY(hazirBekle(*rapor.html));
        rapor.html->tumunuSec();
        rapor.Kopyala1Click();
        QCOMPARE(QApplication::clipboard()->text(), tarayicininMetni(uzun));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The personnel-file report of the demo workplace with every column, on the reports
    // screen: its beginning with the bar, then the whole, for a person to look at.
    void demoEkrani()
    {
        std::unique_ptr<TestDatabase> db;
        std::unique_ptr<TDatalar> datalar;
        QString hata;
        QVERIFY2(demoOturumu(db, datalar, &hata), qPrintable(hata));
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.resize(1280, 800);
        rapor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rapor));
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) {
            QStringList hepsi;
            for (const OzlukRaporDeposu::Sutun &s : OzlukRaporDeposu::Sutunlar())
                hepsi << s.alan;
            f.setGorunenAlanlar(hepsi);
            QSignalSpy bitti(&f, &TOzlukRaporForm::bitti);
            f.RaporCikarButonClick();
            return bitti.wait(20000) && bitti.at(0).at(0).toBool();
        };
        rapor.OzlukRaporItemClick();
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) { return f.exec() == QDialog::Accepted; };
        QVERIFY(rapor.GorunenHtml.size() > RaporBelgesi::KisaRaporSiniri);
        QVERIFY(!saveScreenshot(&rapor, QStringLiteral("RaporForm-uzun-basi")).isEmpty());
        QVERIFY(hazirBekle(*rapor.html));
        QVERIFY(!saveScreenshot(&rapor, QStringLiteral("RaporForm-uzun")).isEmpty());
        QVERIFY(m_mesajlar.isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && (qstrcmp(argv[1], "--uzun-duzenle-son") == 0 || qstrcmp(argv[1], "--bos-son") == 0))
        return programSonuDenemesi(1, argv, QByteArray(argv[2]).toInt(), qstrcmp(argv[1], "--bos-son") == 0);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_RaporGoruntuleyici t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_raporgoruntuleyici.moc"
