// The print preview of a report: the zoom steps and their edges, the fitting factors, where the
// pages sit, paging, the printer setup that lays the pages out again, the print-status dialog's
// stop, and printing a page range to PDF.
#include "attendance/OnizlemeUnit.h"
#include "attendance/RaporBelgesi.h"
#include "attendance/YazdirmaDurumUnit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTurkcesi.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// A report of `satir` persons, several A4 pages long.
QString rapor(int satir)
{
    QString h = QStringLiteral("<html><body><h1>Aylık Puantaj Özeti</h1><table border=\"1\">"
                               "<thead><tr><th>Kart</th><th>Adı Soyadı</th><th>Saat</th></tr></thead>");
    for (int i = 1; i <= satir; ++i)
        h += QStringLiteral("<tr><td>%1</td><td>Ayşe Şahin %1</td><td>176:00</td></tr>").arg(1000 + i);
    return h + QStringLiteral("</table></body></html>");
}

// Every page as the preview draws it.
QList<QImage> sayfaResimleri(const RaporSayfalari &s)
{
    QList<QImage> resimler;
    for (int i = 0; i < s.sayfaSayisi(); ++i) {
        QImage r(420, 594, QImage::Format_RGB32);
        r.fill(Qt::white);
        QPainter p(&r);
        s.ciz(&p, i, QRectF(r.rect()));
        p.end();
        resimler << r;
    }
    return resimler;
}

int pdfSayfalari(const QString &yol)
{
    static const QRegularExpression sayfa(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(dosyaOku(yol)).count(sayfa));
}

} // namespace

class tst_Onizleme : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void cleanup()
    {
        TfrmPreview::goster = [](TfrmPreview &f) { return f.exec(); };
        TfrmPreview::yazdirmaDialogu = nullptr;
        TfrmPreview::yaziciAyarDialogu = nullptr;
        RaporYazicisi().setPageOrientation(QPageLayout::Portrait);
        RaporYazicisi().setOutputFileName(QString());
    }

    void zoom_data()
    {
        QTest::addColumn<double>("carpan");
        QTest::addColumn<bool>("sol");
        QTest::addColumn<double>("beklenen");
        QTest::newRow("in from 1") << 1.0 << true << 1.5;
        QTest::newRow("in from 13.5") << 13.5 << true << 20.25;
        QTest::newRow("in stops at 20") << 20.25 << true << 20.25;
        QTest::newRow("out from 1.5") << 1.5 << false << 1.0;
        QTest::newRow("out from 0.12") << 0.12 << false << 0.08;
        QTest::newRow("out stops at 0.1") << 0.08 << false << 0.08;
    }

    void zoom()
    {
        QFETCH(double, carpan);
        QFETCH(bool, sol);
        QFETCH(double, beklenen);
        QCOMPARE(sol ? Onizleme::Yakinlastir(carpan) : Onizleme::Uzaklastir(carpan), beklenen);
    }

    void metinler()
    {
        QCOMPARE(Onizleme::ZoomMetni(1.0), QStringLiteral("100%"));
        QCOMPARE(Onizleme::ZoomMetni(20.25), QStringLiteral("2.025%"));
        QCOMPARE(Onizleme::ZoomMetni(0.08), QStringLiteral("8%"));
        QCOMPARE(Onizleme::SayfaMetni(3, 12), QStringLiteral("Sayfa: 3 - 12"));
    }

    void kaplama()
    {
        const QSizeF a4(8.27, 11.69);
        QCOMPARE(Onizleme::SayfaKapla(QSize(800, 1000), 96, a4), 980 / (96 * 11.69));
        QCOMPARE(Onizleme::GenislikKapla(QSize(800, 1000), 96, a4), 780 / (96 * 8.27));
        QCOMPARE(Onizleme::PanelBoyutu(96, 0.5, a4), QSize(397, 561));
    }

    void yerlesim_data()
    {
        QTest::addColumn<QSize>("istemci");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<bool>("iki");
        QTest::addColumn<QRect>("panel1");
        QTest::addColumn<QRect>("panel2");
        QTest::addColumn<QSize>("kap");
        // Smaller than the box: centred in a container of the client size minus 1.
        QTest::newRow("small, one page") << QSize(801, 601) << QSize(300, 400) << false << QRect(250, 100, 300, 400)
                                         << QRect() << QSize(800, 600);
        QTest::newRow("small, two pages") << QSize(801, 601) << QSize(300, 400) << true << QRect(90, 100, 300, 400)
                                          << QRect(410, 100, 300, 400) << QSize(800, 600);
        // Larger: 10 from the top left, the container 20 larger than the pages.
        QTest::newRow("large") << QSize(801, 601) << QSize(900, 1200) << false << QRect(10, 10, 900, 1200) << QRect()
                               << QSize(920, 1220);
    }

    void yerlesim()
    {
        QFETCH(QSize, istemci);
        QFETCH(QSize, panel);
        QFETCH(bool, iki);
        QFETCH(QRect, panel1);
        QFETCH(QRect, panel2);
        QFETCH(QSize, kap);
        const Onizleme::Yerlesim y = Onizleme::Yerlestir(istemci, panel, iki);
        QCOMPARE(y.panel1, panel1);
        QCOMPARE(y.panel2, panel2);
        QCOMPARE(y.kap, kap);
    }

    // The preview on a long report: paging and its buttons, one and two pages, zoom clicks.
    void onizlemePencere()
    {
        int gosterim = 0;
        TfrmPreview::goster = [&](TfrmPreview &f) {
            ++gosterim;
            f.show();
            [&] {
                QVERIFY(QTest::qWaitForWindowExposed(&f));
                const int n = f.SayfaLabel->text().section(QLatin1Char(' '), -1).toInt();
                QVERIFY2(n >= 3, qPrintable(f.SayfaLabel->text()));
                QCOMPARE(f.ZoomBox->currentText(), QStringLiteral("Sayfayı Kapla"));
                QCOMPARE(f.SayfaLabel->text(), QStringLiteral("Sayfa: 1 - %1").arg(n));
                QVERIFY(!f.OncekiButon->isEnabled() && !f.IlkButon->isEnabled() && !f.GeriButon->isEnabled());
                QVERIFY(f.SonrakiButon->isEnabled() && f.SonButon->isEnabled() && f.IleriButon->isEnabled());
                saveScreenshot(&f, QStringLiteral("frmPreview"));
                f.SonButon->click();
                QCOMPARE(f.SayfaLabel->text(), QStringLiteral("Sayfa: %1 - %1").arg(n));
                QVERIFY(!f.SonrakiButon->isEnabled() && f.OncekiButon->isEnabled());
                f.GeriButon->click();
                QCOMPARE(f.sayfa(), n - 2);

                f.IkiSayfaButon->click();
                QVERIFY(f.ikiSayfa() && f.SayfaPanel2->isVisible());
                QCOMPARE(f.SayfaPanel2->sayfa(), n - 1);
                QCOMPARE(f.SayfaPanel1->size(), f.SayfaPanel2->size());
                QCOMPARE(f.SayfaPanel2->x(), f.SayfaPanel1->geometry().right() + 1 + 20);

                // Zoom clicks on a page: "Genel" in the list, the factor in the label.
                f.setCarpan(13.5);
                f.PanelTikla(f.SayfaPanel1, QPoint(10, 10), Qt::LeftButton);
                QCOMPARE(f.carpan(), 20.25);
                QCOMPARE(f.ZoomBox->currentText(), QStringLiteral("Genel"));
                QCOMPARE(f.ZoomLabel->text(), QStringLiteral("2.025%"));
                f.PanelTikla(f.SayfaPanel1, QPoint(10, 10), Qt::LeftButton);
                QCOMPARE(f.carpan(), 20.25);
                f.setCarpan(0.12);
                f.PanelTikla(f.SayfaPanel1, QPoint(1, 1), Qt::RightButton);
                QCOMPARE(f.carpan(), 0.08);
                f.ZoomBox->setCurrentIndex(f.ZoomBox->findText(QStringLiteral("50%")));
                QCOMPARE(f.carpan(), 0.5);
                QCOMPARE(f.SayfaPanel1->width(),
                         Onizleme::PanelBoyutu(f.logicalDpiY(), 0.5, QSizeF(8.27, 11.69)).width());
            }();
            return 0;
        };
        RaporOnizle(nullptr, rapor(300));
        QCOMPARE(gosterim, 1);
    }

    // The grid and the page set-up measure as the office does: centimetres and millimetres under
    // the Turkish locale, inches under one that uses them.
    void birimler_data()
    {
        QTest::addColumn<QLocale>("yerel");
        QTest::addColumn<QString>("izgara");
        QTest::addColumn<int>("sayfaAyari");
        QTest::newRow("Türkçe") << QLocale(QLocale::Turkish, QLocale::Turkey) << QStringLiteral("Santimetre")
                                << int(QPageLayout::Millimeter);
        QTest::newRow("ABD") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("İnç") << -1;
    }

    void birimler()
    {
        QFETCH(QLocale, yerel);
        QFETCH(QString, izgara);
        QFETCH(int, sayfaAyari);
        const auto geri = qScopeGuard([onceki = QLocale()] { QLocale::setDefault(onceki); });
        QVERIFY(QtTurkcesi::yukle()); // Qt's own texts in Turkish, as the program loads them
        QLocale::setDefault(yerel);
        RaporSayfalari sayfalar(rapor(5), &RaporYazicisi());
        QVERIFY(SayfalariDuzenle(nullptr, sayfalar));
        {
            TfrmPreview f(&sayfalar);
            QCOMPARE(f.BirimBox->currentText(), izgara);
        }
        // "Yazıcı ayarları" (Qt's page set-up) on the reports' printer, and "Yazdır" offering the
        // PDF file the help names. Saved as build/screens/SayfaAyari.png and YazdirmaDialogu.png.
        if (sayfaAyari >= 0) {
            QPageSetupDialog d(&RaporYazicisi());
            auto *birim = d.findChild<QComboBox *>(QStringLiteral("unitCombo"));
            QVERIFY(birim);
            QCOMPARE(birim->currentData().value<QPageLayout::Unit>(), QPageLayout::Unit(sayfaAyari));
            saveScreenshot(&d, QStringLiteral("SayfaAyari"));
            QPrintDialog y(&RaporYazicisi());
            saveScreenshot(&y, QStringLiteral("YazdirmaDialogu")); // shown: the printers are listed
            auto *yazicilar = y.findChild<QComboBox *>(QStringLiteral("printers"));
            QVERIFY(yazicilar);
            QVERIFY(yazicilar->findText(QStringLiteral("Dosyaya Yazdır (PDF)")) >= 0);
            y.hide();
        }
    }

    // A confirmed printer setup closes the preview and lays the pages out again for the new
    // paper; a cancelled one changes nothing.
    void yaziciAyari()
    {
        QList<QSizeF> kagitlar;
        TfrmPreview::yaziciAyarDialogu = [](QWidget *, QPrinter *p) {
            p->setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        TfrmPreview::goster = [&](TfrmPreview &f) {
            kagitlar << f.findChild<TSayfaKutusu *>(QStringLiteral("SayfaPanel1"))->size();
            if (kagitlar.size() == 1)
                f.YaziciAyarButon->click();
            return 0;
        };
        RaporOnizle(nullptr, rapor(60));
        QCOMPARE(kagitlar.size(), 2);
        QVERIFY(kagitlar[0].height() > kagitlar[0].width());
        QVERIFY(kagitlar[1].width() > kagitlar[1].height());
    }

    void yazdir_data()
    {
        QTest::addColumn<bool>("aralik");
        QTest::addColumn<int>("ilk");
        QTest::addColumn<int>("son");
        QTest::addColumn<int>("beklenen"); // -1: every page
        QTest::newRow("all pages") << false << 0 << 0 << -1;
        QTest::newRow("pages 2 to 3") << true << 2 << 3 << 2;
        QTest::newRow("range past the end") << true << 2 << 9999 << -2; // all but the first
    }

    // "Yazdır" to a PDF file: the pages chosen and no others.
    void yazdir()
    {
        QFETCH(bool, aralik);
        QFETCH(int, ilk);
        QFETCH(int, son);
        QFETCH(int, beklenen);
        const QString pdf =
            m_dir.filePath(QStringLiteral("rapor-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
        TfrmPreview::yazdirmaDialogu = [&](QWidget *, QPrinter *p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPrintRange(aralik ? QPrinter::PageRange : QPrinter::AllPages);
            if (aralik)
                p->setFromTo(ilk, son);
            return true;
        };
        int sayfaSayisi = 0;
        TfrmPreview::goster = [&](TfrmPreview &f) {
            sayfaSayisi = f.SayfaLabel->text().section(QLatin1Char(' '), -1).toInt();
            f.YazdirButon->click();
            return 0;
        };
        RaporOnizle(nullptr, rapor(300));
        QVERIFY(sayfaSayisi >= 3);
        const int istenen = beklenen == -1 ? sayfaSayisi : beklenen == -2 ? sayfaSayisi - 1 : beklenen;
        QCOMPARE(pdfSayfalari(pdf), istenen);
        QVERIFY(dosyaOku(pdf).contains("/Type /Catalog"));
    }

    // A table wider than the page is shrunk onto it, whole, instead of losing its right-hand
    // columns; a narrow one keeps its size.
    void genisTablo()
    {
        QString genis = QStringLiteral("<table><tr>");
        for (int i = 0; i < 40; ++i)
            genis += QStringLiteral("<td style=\"white-space: nowrap\">Sütun başlığı %1</td>").arg(i);
        genis += QStringLiteral("</tr></table>");
        RaporSayfalari s(genis, &RaporYazicisi());
        s.Duzenle();
        QVERIFY2(s.olcek() < 0.5, qPrintable(QString::number(s.olcek())));
        QCOMPARE(s.sayfaSayisi(), 1);
        RaporSayfalari dar(rapor(300), &RaporYazicisi());
        dar.Duzenle();
        QCOMPARE(dar.olcek(), 1.0);
        QVERIFY(dar.sayfaSayisi() >= 3);
    }

    // The pages are laid out on the report layout thread: the print-status dialog stays live
    // meanwhile, and its İptal ends the preview without one; the layout that ends afterwards goes
    // to nobody, and the next preview lays out as before.
    void duzenArkaPlanda()
    {
        int gosterim = 0;
        TfrmPreview::goster = [&](TfrmPreview &) { return ++gosterim; };
        // Work queued first keeps the thread busy until the dialog has been stopped.
        QSemaphore tut;
        RaporBelgesi::ArkaPlanda(
            nullptr, [&tut] { tut.acquire(); }, [] {});
        QString etiket;
        modalGelince([&](QWidget *w) {
            auto *d = qobject_cast<TfrmPrintStatus *>(w);
            QVERIFY(d);
            etiket = d->DurumLabel->text();
            d->IptalButon->click();
            tut.release();
        });
        RaporOnizle(nullptr, rapor(300));
        QCOMPARE(gosterim, 0);
        QCOMPARE(etiket, QStringLiteral("Düzeltiliyor..."));
        RaporBelgesi::Bekle();
        QTest::qWait(20);
        RaporOnizle(nullptr, rapor(300));
        QCOMPARE(gosterim, 1);
    }

    void duzenAyni_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("yatay");
        QTest::newRow("long list, portrait") << rapor(300) << false;
        QTest::newRow("long list, landscape") << rapor(300) << true;
        QString genis = QStringLiteral("<table><tr>");
        for (int i = 0; i < 40; ++i)
            genis += QStringLiteral("<td style=\"white-space: nowrap\">Sütun başlığı %1</td>").arg(i);
        QTest::newRow("wide table shrunk onto the page") << genis + QStringLiteral("</tr></table>") << false;
    }

    // The pages laid out on the report layout thread are the ones the UI thread lays out: the
    // same count, the same shrinking and the same drawing of every page.
    void duzenAyni()
    {
        QFETCH(QString, html);
        QFETCH(bool, yatay);
        RaporYazicisi().setPageOrientation(yatay ? QPageLayout::Landscape : QPageLayout::Portrait);
        RaporSayfalari burada(html, &RaporYazicisi());
        burada.Duzenle();
        RaporSayfalari arkada(html, &RaporYazicisi());
        QVERIFY(SayfalariDuzenle(nullptr, arkada));
        QVERIFY(arkada.duzenlendi());
        QCOMPARE(arkada.sayfaSayisi(), burada.sayfaSayisi());
        QCOMPARE(arkada.olcek(), burada.olcek());
        QVERIFY(sayfaResimleri(arkada) == sayfaResimleri(burada));
    }

    void yeniKagitlaYazdir_data()
    {
        QTest::addColumn<bool>("iptal");
        QTest::newRow("laid out, then printed") << false;
        QTest::newRow("stopped while laid out") << true;
    }

    // "Yazdır" after another paper was chosen in the print dialog: the pages are laid out for it
    // on the report layout thread while the print-status dialog says "Düzeltiliyor..." and the
    // preview keeps its pages; then every page of the new paper is printed, the same pages a
    // layout on the UI thread gives. Stopped meanwhile: nothing is printed, no failure is
    // shown, the preview keeps its old pages, and the layout that ends afterwards goes nowhere.
    void yeniKagitlaYazdir()
    {
        QFETCH(bool, iptal);
        const QString html = rapor(300);
        const QString pdf = m_dir.filePath(QStringLiteral("yeni-kagit-%1.pdf").arg(iptal));
        RaporYazicisi().setPageOrientation(QPageLayout::Landscape);
        RaporSayfalari yatay(html, &RaporYazicisi());
        yatay.Duzenle();
        RaporYazicisi().setPageOrientation(QPageLayout::Portrait);

        TfrmPreview::yazdirmaDialogu = [&](QWidget *, QPrinter *p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        QList<Mesaj::Istek> mesajlar;
        Mesaj::setInterceptor([&](const Mesaj::Istek &i) {
            mesajlar << i;
            return Mesaj::Tamam;
        });
        QSemaphore tut;
        QString etiket, onceki, sonraki;
        TfrmPreview::goster = [&](TfrmPreview &f) {
            onceki = f.SayfaLabel->text();
            // Work queued first keeps the layout thread busy while the dialog is looked at.
            RaporBelgesi::ArkaPlanda(
                nullptr, [&tut] { tut.acquire(); }, [] {});
            modalGelince([&](QWidget *w) {
                auto *d = qobject_cast<TfrmPrintStatus *>(w);
                QVERIFY(d);
                QTest::qWait(100); // the dialog turns meanwhile
                etiket = d->DurumLabel->text();
                if (iptal)
                    d->IptalButon->click();
                else
                    saveScreenshot(d, QStringLiteral("frmPrintStatus-YeniKagit"));
                tut.release();
            });
            f.YazdirButon->click();
            sonraki = f.SayfaLabel->text();
            return 0;
        };
        RaporOnizle(nullptr, html);
        Mesaj::setInterceptor(nullptr);
        RaporBelgesi::Bekle();
        QTest::qWait(20);
        QCOMPARE(etiket, QStringLiteral("Düzeltiliyor..."));
        QVERIFY(mesajlar.isEmpty());
        if (iptal) {
            QCOMPARE(sonraki, onceki);
            QVERIFY(!QFile::exists(pdf));
        } else {
            QCOMPARE(sonraki, Onizleme::SayfaMetni(1, yatay.sayfaSayisi()));
            QVERIFY(sonraki != onceki);
            QCOMPARE(pdfSayfalari(pdf), yatay.sayfaSayisi());
        }
    }

    // The screen's timers (and with them its paints) run between every two steps: a step (a
    // page) is the longest the screen stands still, never two of them.
    void adimlarArasindaEkranCalisir()
    {
        TfrmPrintStatus d;
        QString sira;
        QTimer tik;
        tik.setInterval(2);
        QObject::connect(&tik, &QTimer::timeout, &d, [&sira] {
            if (!sira.endsWith(u'T'))
                sira += u'T';
        });
        tik.start();
        int adimlar = 0;
        d.calistir([&](int *sayfa) {
            // A step longer than the timer's interval: the tick is due when the step ends.
            QElapsedTimer is;
            is.start();
            while (is.elapsed() < 5) {
            }
            sira += u'S';
            *sayfa = ++adimlar;
            return adimlar < 12;
        });
        tik.stop();
        const QString ilkTiktan = sira.mid(sira.indexOf(u'T'));
        QVERIFY2(sira.count(u'S') == 12, qPrintable(sira));
        QVERIFY2(!ilkTiktan.contains(QStringLiteral("SS")), qPrintable(sira));
    }

    // "İptal" ends the work at the next step: nothing more runs, and the dialog says so.
    void durumIptal()
    {
        TfrmPrintStatus d;
        int adimlar = 0;
        QStringList etiketler;
        const int sonuc = d.calistir([&](int *sayfa) {
            ++adimlar;
            etiketler << d.DurumLabel->text();
            *sayfa = adimlar;
            if (adimlar == 3)
                d.IptalButon->click();
            return true;
        });
        QCOMPARE(sonuc, int(QDialog::Rejected));
        QCOMPARE(adimlar, 3);
        QCOMPARE(etiketler, (QStringList{QStringLiteral("Düzeltiliyor..."), QStringLiteral("Sayfa numarası 1"),
                                         QStringLiteral("Sayfa numarası 2")}));
        QVERIFY(d.iptalEdildi());
    }
};

QTEST_MAIN(tst_Onizleme)
#include "tst_onizleme.moc"
