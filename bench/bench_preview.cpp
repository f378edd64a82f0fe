// rvbench preview: what the reports screen does with a large report once its script has run.
// The monthly timesheet summary of the `rvbench calc` workplace (reports/AylikPuantaj.php over
// N persons) is shown in the screen's viewer, laid out into A4 pages for the preview, one page
// is drawn as the preview shows it, and the whole report is printed to a PDF file, then again on
// another paper chosen in the print dialog (the pages laid out again: how long the screen stood
// still, with the layout on the UI thread as before and on the layout thread now). The script's
// own run is the baseline of the figures.
#include "attendance/OnizlemeUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporMotoru.h"
#include "attendance/RaporSayfalari.h"
#include "attendance/YazdirmaDurumUnit.h"
#include "bench/BenchRegistry.h"
#include "platform/php/PhpRunner.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

int preview(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--persons-count") && i + 1 < args.size()) {
            kisi = args[++i].toInt();
        } else {
            out << "usage: rvbench preview [--persons-count N]" << Qt::endl;
            return 2;
        }
    }
    if (kisi <= 0) {
        out << "error: bad person count" << Qt::endl;
        return 2;
    }
    const QDate bas(2024, 1, 1), son(2024, 1, 31);
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchpreview"));
    if (!tohum.isValid()) {
        out << "error: " << tohum.error() << Qt::endl;
        return 1;
    }
    QString hata;
    if (!seedCalcWorkplace(tohum.db(), kisi, bas, son, out))
        return 1;
    PuantajHesapMotoru hesap;
    hesap.baslangicTarihi = bas;
    hesap.bitisTarihi = son;
    if (!hesap.HesapBaslat(tohum.db(), &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }

    // The report, as the screen gets it (run once before the timed run).
    QTemporaryDir klasor;
    PhpRunner::instance().start(klasor.path());
    RaporMotoru motor;
    RaporSonucu sonuc;
    QEventLoop dongu;
    QObject::connect(&motor, &RaporMotoru::bitti, &dongu, [&](const RaporSonucu &s) {
        sonuc = s;
        dongu.quit();
    });
    QElapsedTimer t;
    qint64 betikMs = 0;
    for (int tur = 0; tur < 2; ++tur) {
        tumPersonelRaporu(motor.Degiskenler, tohum.settings(), bas, son);
        t.start();
        if (!motor.RunPHP(sourcePath(QStringLiteral("reports/AylikPuantaj.php")), &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        dongu.exec();
        betikMs = t.elapsed();
        if (sonuc.durum != RaporSonucu::Tamam) {
            out << "error: " << sonuc.hata << Qt::endl;
            return 1;
        }
    }
    PhpRunner::instance().stop();
    const QString html = sonuc.metin;
    resetPeakMemory();

    // The screen's viewer: its first page, then the whole report from the layout thread.
    RaporGoruntuleyici gorunum;
    gorunum.resize(1200, 800);
    gorunum.show();
    QApplication::processEvents();
    t.restart();
    gorunum.setHtml(html);
    gorunum.viewport()->repaint();
    const qint64 ilkSayfaMs = t.elapsed();
    if (!gorunum.hazir()) {
        QEventLoop bekle;
        QObject::connect(&gorunum, &RaporGoruntuleyici::hazirlandi, &bekle, &QEventLoop::quit);
        bekle.exec();
    }
    const qint64 gorunumMs = t.elapsed();

    RaporSayfalari sayfalar(html, &RaporYazicisi());
    t.restart();
    sayfalar.Duzenle();
    const qint64 duzenMs = t.elapsed();

    // One page as the preview draws it when the page is turned (fit page on a 1000-pixel box).
    const QSizeF kagit = sayfalar.kagitInc();
    const double carpan = Onizleme::SayfaKapla(QSize(800, 1000), 96, kagit);
    QImage resim(Onizleme::PanelBoyutu(96, carpan, kagit), QImage::Format_RGB32);
    t.restart();
    const int cizilen = std::min(sayfalar.sayfaSayisi(), 10);
    for (int i = 0; i < cizilen; ++i) {
        resim.fill(Qt::white);
        QPainter p(&resim);
        sayfalar.ciz(&p, i, QRectF(resim.rect()));
    }
    const double sayfaMs = cizilen ? double(t.nsecsElapsed()) / 1e6 / cizilen : 0;

    QPrinter &yazici = RaporYazicisi();
    yazici.setOutputFormat(QPrinter::PdfFormat);
    yazici.setOutputFileName(klasor.filePath(QStringLiteral("rapor.pdf")));
    t.restart();
    int basilan = 0;
    if (!sayfalar.yazdirmayaBasla(1, 9999, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    for (int sayfa = 0; sayfalar.sonrakiSayfayiYazdir(&sayfa);)
        ++basilan;
    sayfalar.yazdirmayiBitir();
    const qint64 pdfMs = t.elapsed();

    // "Yazdır" after another paper was chosen in the print dialog: the pages laid out again for
    // it. Before, the first step of the print-status dialog laid them out on the UI thread; now
    // the layout thread does while the dialog turns. The longest turn of the screen's event loop
    // (a tick every 10 ms) is how long the screen stood still.
    const auto enUzunDuraklama = [](const std::function<void()> &is) {
        QElapsedTimer tur;
        double enUzun = 0;
        QTimer tik;
        QObject::connect(&tik, &QTimer::timeout, [&] {
            enUzun = std::max(enUzun, double(tur.nsecsElapsed()) / 1e6);
            tur.restart();
        });
        tur.start();
        tik.start(10);
        is();
        return std::max(enUzun, double(tur.nsecsElapsed()) / 1e6);
    };
    yazici.setPageOrientation(QPageLayout::Landscape);
    yazici.setOutputFileName(klasor.filePath(QStringLiteral("yatay-once.pdf")));
    RaporSayfalari onceki(html, &yazici);
    onceki.Duzenle();
    yazici.setPageOrientation(QPageLayout::Portrait);
    onceki.Duzenle();
    yazici.setPageOrientation(QPageLayout::Landscape);
    t.restart();
    const double onceDuraklama = enUzunDuraklama([&] {
        // The print-status dialog's steps as they were: the layout inside the first one.
        TfrmPrintStatus durum;
        bool basladi = false;
        durum.calistir([&](int *sayfa) {
            if (!basladi) {
                basladi = true;
                return onceki.yazdirmayaBasla(1, 9999, &hata);
            }
            return onceki.sonrakiSayfayiYazdir(sayfa);
        });
        onceki.yazdirmayiBitir();
    });
    const qint64 onceMs = t.elapsed();
    yazici.setPageOrientation(QPageLayout::Portrait);
    onceki.Duzenle();
    yazici.setPageOrientation(QPageLayout::Landscape);
    yazici.setOutputFileName(klasor.filePath(QStringLiteral("yatay.pdf")));
    t.restart();
    const double simdiDuraklama = enUzunDuraklama([&] { RaporYazdir(nullptr, onceki, 1, 9999, &hata); });
    const qint64 simdiMs = t.elapsed();
    const int yatayBasilan = onceki.sayfaSayisi();
    yazici.setPageOrientation(QPageLayout::Portrait);

    const auto oran = [&](qint64 ms) { return QString::number(betikMs > 0 ? double(ms) / betikMs : 0, 'f', 2); };
    out << "report: AylikPuantaj.php, " << kisi << " persons, " << html.size() / 1024 << " KiB of HTML, "
        << sayfalar.sayfaSayisi() << " A4 pages" << (sayfalar.olcek() < 1 ? " (shrunk to the page width)" : "")
        << Qt::endl;
    out << "script run (baseline): " << betikMs << " ms" << Qt::endl;
    out << "viewer shows its first page: " << msGoal(double(ilkSayfaMs)) << ", the whole: " << gorunumMs << " ms ("
        << oran(gorunumMs) << " x the script)" << Qt::endl;
    out << "preview layout into pages: " << duzenMs << " ms (" << oran(duzenMs) << " x the script)" << Qt::endl;
    out << "preview page drawn: " << QString::number(sayfaMs, 'f', 1) << " ms a page" << Qt::endl;
    out << "printed to PDF: " << basilan << " pages in " << pdfMs << " ms ("
        << QString::number(basilan ? double(pdfMs) / basilan : 0, 'f', 1) << " ms a page, "
        << QFileInfo(yazici.outputFileName()).size() / 1024 << " KiB)" << Qt::endl;
    out << "printed on another paper (landscape, " << yatayBasilan << " pages), laid out again first: "
        << "before (on the UI thread) " << onceMs << " ms, the screen still at most " << msText(onceDuraklama)
        << " ms; now (on the layout thread) " << simdiMs << " ms, the screen still at most " << msGoal(simdiDuraklama)
        << Qt::endl;
    out << "memory: peak " << peakMemoryKiB() << " KiB while shown, laid out and printed" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("preview"), QStringLiteral("[--persons-count N]"), preview);

} // namespace
