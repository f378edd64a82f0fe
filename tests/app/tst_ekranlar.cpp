// Every command of the main window opened over the demo database, as a clerk with every right
// sees it, on a screen of 1280x800 (RV_EKRAN=1600x1000 for another): no window is larger than
// the screen, and no text is cut (a label, button, box title, tab or column caption narrower than
// its text, a wrapped label shorter than its lines, a window title that the title bar would cut).
// Each window's picture goes to build/screens/ekran-<size>/ to look at; the windows that the
// commands open further (the report parameters, the calculation, the transfer settings and
// backups, the terminal filters, the SQL console's chooser, the Excel imports, the first login's
// new password) are opened too.
#include "attendance/OzelPlanUnit.h"
#include "attendance/PuantajHesapUnit.h"
#include "attendance/RaporSecimUnit.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/ExcelAvansUnit.h"
#include "core/GirisUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/SQLUnit.h"
#include "core/VeritabaniSecimUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/KomutlarUnit.h"
#include "core/app/MesajPlanBaglantisi.h"
#include "core/app/ProgramBaslat.h"
#include "core/app/RaporBaglantisi.h"
#include "core/app/ZamanlanmisGorevBaglantisi.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferAyarUnit.h"
#include "terminals/TransferCihazFiltreUnit.h"
#include "terminals/TransferYedekUnit.h"
#include "tests/support/Dosya.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Reads the size under test from RV_EKRAN as "WIDTHxHEIGHT", so "1600x1000" gives 1600 and 1000. A
// missing or unreadable part reads as 0 through toInt. QSize counts 0 as valid, so only a negative
// part brings back 1280x800.
QSize ekranBoyu()
{
    const QStringList p = qEnvironmentVariable("RV_EKRAN", QStringLiteral("1280x800")).split(QLatin1Char('x'));
    const QSize s(p.value(0).toInt(), p.value(1).toInt());
    return s.isValid() ? s : QSize(1280, 800);
}

// Reports name a widget by its objectName. When it has none, they use its class name, so each line
// still points at one kind of widget.
QString ad(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What does not fit in one window, one line each.
QStringList sigmayanlar(QWidget *pencere)
{
    QStringList l;
    const QString p = ad(pencere);
    // A widget counts only if it would show along with the window and has some width. isVisibleTo
    // skips the pages of hidden tabs and children of hidden parents, and a widget of width 0 is
    // skipped too.
    const auto gorunur = [pencere](const QWidget *w) { return w->isVisibleTo(pencere) && w->width() > 0; };
    const QRect alan = pencere->screen()->availableGeometry();
    const QRect dis = pencere->frameGeometry();
    // The frame geometry, title bar included, must lie wholly inside the available area. A window
    // 1300 wide on a 1280 screen, or one placed at x -10, is reported with its size, position and
    // the screen's size.
    if (!alan.contains(dis))
        l << QStringLiteral("%1: pencere %2x%3 (%4,%5), ekran %6x%7")
                 .arg(p)
                 .arg(dis.width())
                 .arg(dis.height())
                 .arg(dis.x())
                 .arg(dis.y())
                 .arg(alan.width())
                 .arg(alan.height());
    // A title the clerk can read: not the design name of the form ("HesapForm").
    static const QRegularExpression tasarimAdi(QStringLiteral("^T?[A-Za-z_]+Form$"));
    // The pattern takes only letters and underscores ending in "Form", with an optional leading T.
    // "THesapForm" and "HesapForm" are reported; "Hesap Formu" is not, because of its space.
    if (tasarimAdi.match(pencere->windowTitle()).hasMatch())
        l << QStringLiteral("%1: başlık bir tasarım adı: \"%2\"").arg(p, pencere->windowTitle());
    // A title bar shows the title beside the window's icon and its three buttons.
    const int baslik = pencere->fontMetrics().horizontalAdvance(pencere->windowTitle()) + 110;
    // The window's own font measures the title. A title 300 pixels wide needs 410 and is reported
    // on a window 400 wide.
    if (baslik > pencere->width())
        l << QStringLiteral("%1: başlık \"%2\" %3 > %4").arg(p, pencere->windowTitle()).arg(baslik).arg(pencere->width());

    for (QLabel *e : pencere->findChildren<QLabel *>()) {
        // Empty labels and labels that show a picture have no text to cut.
        if (!gorunur(e) || e->text().isEmpty() || !e->pixmap().isNull())
            continue;
        // The width the text may use is the contents rect less the label's margin on every side.
        const QRect r = e->contentsRect().marginsRemoved(QMargins(e->margin(), e->margin(), e->margin(), e->margin()));
        // A wrapped label grows down instead of across, so it is judged by height. heightForWidth
        // at its present width gives the height its lines need, and the width check is not
        // reached.
        if (e->wordWrap()) {
            const int gereken = e->heightForWidth(e->width());
            if (gereken > e->height())
                l << QStringLiteral("%1/%2: \"%3\" yükseklik %4 > %5").arg(p, ad(e), e->text()).arg(gereken).arg(e->height());
            continue;
        }
        int gereken = 0;
        // Rich text is laid out with the label's font and no document margin, so idealWidth
        // measures the widest formatted line rather than the tags. ceil rounds a width of 120.2 up
        // to 121.
        if (Qt::mightBeRichText(e->text())) {
            QTextDocument d;
            d.setDefaultFont(e->font());
            d.setDocumentMargin(0);
            d.setHtml(e->text());
            gereken = int(std::ceil(d.idealWidth()));
        } else {
            // Plain text is measured line by line, and the widest line decides.
            for (const QString &satir : e->text().split(QLatin1Char('\n')))
                gereken = std::max(gereken, e->fontMetrics().horizontalAdvance(satir));
        }
        if (gereken > r.width())
            l << QStringLiteral("%1/%2: \"%3\" %4 > %5").arg(p, ad(e), e->text()).arg(gereken).arg(r.width());
    }
    for (QAbstractButton *b : pencere->findChildren<QAbstractButton *>()) {
        // Buttons whose parent is a tab bar are left out here; the tab captions get their own
        // check below.
        if (!gorunur(b) || b->text().isEmpty() || qobject_cast<QTabBar *>(b->parentWidget()))
            continue;
        // A button's own idea of the room its text and frame need.
        const int gereken = b->minimumSizeHint().width() > 0 ? std::min(b->sizeHint().width(), b->minimumSizeHint().width() + 4)
                                                              : b->sizeHint().width();
        // A button is reported only when both its sizeHint and the smaller need exceed its width.
        // With sizeHint 90, minimumSizeHint 70 and width 80, the need is min(90, 74) = 74, so it
        // passes. The message prints sizeHint, not the need.
        if (b->sizeHint().width() > b->width() && gereken > b->width())
            l << QStringLiteral("%1/%2: \"%3\" %4 > %5").arg(p, ad(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
    }
    // Edit fields squashed below their own height.
    for (QWidget *e : pencere->findChildren<QWidget *>()) {
        // Only line edits and combo boxes are measured. A line edit whose parent is a spin box or
        // a combo box is skipped, because its height comes from that parent.
        if (!gorunur(e) || !(qobject_cast<QLineEdit *>(e) || qobject_cast<QComboBox *>(e)) ||
            qobject_cast<QAbstractSpinBox *>(e->parentWidget()) || qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        if (e->height() < e->minimumSizeHint().height())
            l << QStringLiteral("%1/%2: ezik, yükseklik %3 < %4")
                     .arg(p, ad(e))
                     .arg(e->height())
                     .arg(e->minimumSizeHint().height());
    }
    for (QGroupBox *g : pencere->findChildren<QGroupBox *>()) {
        if (!gorunur(g) || g->title().trimmed().isEmpty())
            continue;
        // A group box needs its title's text width plus 16 pixels.
        const int gereken = g->fontMetrics().horizontalAdvance(g->title()) + 16;
        if (gereken > g->width())
            l << QStringLiteral("%1/%2: \"%3\" %4 > %5").arg(p, ad(g), g->title()).arg(gereken).arg(g->width());
    }
    for (QTabBar *t : pencere->findChildren<QTabBar *>()) {
        if (!gorunur(t))
            continue;
        for (int i = 0; i < t->count(); ++i) {
            const int gereken = t->fontMetrics().horizontalAdvance(t->tabText(i)) + 12;
            // Each visible tab needs its text plus 12. A caption 60 wide in a tab 70 wide needs 72
            // and is reported as 72 > 70.
            if (t->isTabVisible(i) && t->tabRect(i).width() < gereken)
                l << QStringLiteral("%1/%2: sekme \"%3\" %4 > %5")
                         .arg(p, ad(t), t->tabText(i))
                         .arg(gereken)
                         .arg(t->tabRect(i).width());
        }
    }
    for (QHeaderView *h : pencere->findChildren<QHeaderView *>()) {
        // Only horizontal headers that have a model are checked, which means column captions;
        // vertical row headers are skipped.
        if (!gorunur(h) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            // Hidden columns and columns of width 0 are left out, as nobody sees their caption.
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString metin = h->model()->headerData(i, Qt::Horizontal).toString();
            if (metin.isEmpty())
                continue;
            const int gereken = h->fontMetrics().horizontalAdvance(metin) + 8;
            // Each caption needs its text plus 8. The report names the header's parent widget,
            // usually the table, rather than the header.
            if (gereken > h->sectionSize(i))
                l << QStringLiteral("%1/%2: sütun \"%3\" %4 > %5")
                         .arg(p, ad(h->parentWidget()), metin)
                         .arg(gereken)
                         .arg(h->sectionSize(i));
        }
    }
    return l;
}

} // namespace

// Opens each window over the demo installation and gathers what does not fit. Every test function
// adds to m_sigmayanlar through denetle, and cleanup fails it with the whole list.
class TestEkranlar : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and destroyed before it, so the database goes away while the temporary
    // folder still exists.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    std::unique_ptr<TAnaForm> m_ana;
    // Every message box the program raised, recorded by the interceptor set in initTestCase
    // instead of being shown.
    QList<Mesaj::Istek> m_mesajlar;
    QStringList m_sigmayanlar;

    // Runs up to 20 rounds of processEvents, each lasting at most 20 ms, about 400 ms in all. This
    // lets pending layouts, resizes and queued calls land before anything is measured.
    static void bekle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Checks the window, every page of its tabs too, and keeps its picture.
    void denetle(QWidget *pencere, const QString &resim)
    {
        bekle();
        QStringList l = sigmayanlar(pencere);
        for (QTabWidget *t : pencere->findChildren<QTabWidget *>()) {
            if (!t->isVisibleTo(pencere))
                continue;
            // The page shown at first has already been checked through the first sigmayanlar call,
            // so only the other pages are switched to.
            const int onceki = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabEnabled(i) || !t->isTabVisible(i) || i == onceki)
                    continue;
                t->setCurrentIndex(i);
                bekle();
                // Widgets outside the tab widget are found again on every page, so a line already
                // in the list is not added twice.
                for (const QString &s : sigmayanlar(pencere))
                    if (!l.contains(s))
                        l << s;
            }
            // The first page is put back, so the picture and any later check see the window as it
            // opened.
            t->setCurrentIndex(onceki);
        }
        // Failures are only gathered here. One bad window then does not stop the checks of the
        // windows opened after it.
        m_sigmayanlar += l;
        const QSize e = ekranBoyu();
        // Each screen size keeps its pictures in its own folder, for example
        // screens/ekran-1600x1000. mkpath makes the folder on first use and does nothing
        // afterwards.
        const QString klasor = QStringLiteral(RV_BUILD_DIR "/screens/ekran-%1x%2").arg(e.width()).arg(e.height());
        QDir().mkpath(klasor);
        // A second window checked under the same picture name overwrites the earlier picture.
        pencere->grab().save(klasor + QLatin1Char('/') + resim + QStringLiteral(".png"));
    }

    // Runs `ac`, which opens a modal window, checks that window with `once` (which may open
    // more), and closes it.
    bool modalDenetle(const std::function<void()> &ac, const QString &resim,
                      const std::function<void(QWidget *)> &once = {})
    {
        // ac() blocks inside the modal window's own event loop, so the check has to run from
        // within that loop. A 20 ms timer polls for the active modal widget and ignores the main
        // window.
        bool acildi = false;
        QTimer zaman;
        zaman.setInterval(20);
        connect(&zaman, &QTimer::timeout, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == m_ana.get())
                return;
            // The timer stops before the check. A nested modalDenetle started by `once` then has
            // the only running timer, and this window is not taken twice.
            zaman.stop();
            acildi = true;
            denetle(w, resim);
            if (once)
                once(w);
            // Rejecting or closing ends the modal loop, so ac() returns. When ac() returns without
            // showing anything modal, the result stays false.
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        });
        zaman.start();
        ac();
        zaman.stop();
        return acildi;
    }

private slots:
    void initTestCase()
    {
        // Closing the checked windows one by one must not end the application.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_dir.isValid());
        // The installation as ./dev run makes it: the demo's settings, the files and reports.
        const QString kok = m_dir.path();
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // The connection settings are written first, and the demo's own settings are appended
        // after a newline, so one Ayarlar.ini holds both.
        writeConnectionIni(m_dir.filePath(QStringLiteral("Ayarlar.ini")), m_db->settings());
        {
            QFile ini(m_dir.filePath(QStringLiteral("Ayarlar.ini")));
            QVERIFY(ini.open(QIODevice::Append));
            ini.write("\n" + dosyaOku(sourcePath(QStringLiteral("data/demo/Ayarlar.ini"))));
        }
        for (const QString &alt : {QStringLiteral("Dosyalar"), QStringLiteral("Raporlar"),
                                   QStringLiteral("Rosterlink"), QStringLiteral("Yedekler")})
            QVERIFY(QDir(kok).mkpath(alt));
        // Copies every file below kaynak into hedef, keeping its relative path. A file is skipped
        // when its first path part is listed in haric; for example "Test/a.rep" is skipped by
        // "Test". QFile::copy does not overwrite a file that already exists.
        const auto kopyala = [](const QString &kaynak, const QString &hedef, const QStringList &haric) {
            QDirIterator it(kaynak, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString dosya = it.next();
                const QString goreli = QDir(kaynak).relativeFilePath(dosya);
                if (haric.contains(goreli.section(QLatin1Char('/'), 0, 0)))
                    continue;
                QDir().mkpath(QFileInfo(hedef + QLatin1Char('/') + goreli).path());
                QFile::copy(dosya, hedef + QLatin1Char('/') + goreli);
            }
        };
        kopyala(sourcePath(QStringLiteral("data/Dosyalar")), kok + QStringLiteral("/Dosyalar"), {});
        kopyala(sourcePath(QStringLiteral("reports")), kok + QStringLiteral("/Raporlar"), {QStringLiteral("Test")});
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("Rosterlink/Hareketler.txt")), QByteArray()));
        ProgramFolder::setPath(kok);
        ProgramAyarlariYukle();

        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            // A question that offers "Hayır" is answered with it; every other box gets its default
            // button. No box is shown, and the test never waits on a reply.
            return i.dugmeler.contains(Mesaj::Hayir) ? Mesaj::Hayir : i.varsayilan;
        });
        // Every file chooser returns a default-constructed result without showing a window.
        DosyaSecimi::setInterceptor([](const DosyaSecimi::Istek &) { return DosyaSecimi::Sonuc{}; });

        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_datalar->Baglan());
        // The user is reset first, then given id 1, full authority over the groups and the value 1
        // in every program flag, so guarded commands open.
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifKullaniciAdi = QStringLiteral("root");
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        AktifKullanici.ProgramYetkileri.fill(1);

        m_ana = std::make_unique<TAnaForm>(AnaFormAyarlariOku());
        KomutlariBagla(*m_ana);
        MesajPlanlariniBagla(*m_ana, *m_datalar);
        RaporEkraniniBagla(*m_ana, *m_datalar);
        ZamanlanmisGorevleriBagla(*m_ana, *m_datalar);
        // The main window fills the available area, as it would for a clerk.
        m_ana->setGeometry(m_ana->screen()->availableGeometry());
        m_ana->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ana.get()));
        // main gives the offscreen platform a screen of the size under test. On another platform
        // the sizes can differ, and the test stops here.
        QCOMPARE(m_ana->screen()->size(), ekranBoyu());
    }

    void cleanup()
    {
        // Each window's list of what does not fit, all at once: a reader sees every failure.
        const QStringList l = std::exchange(m_sigmayanlar, {});
        // std::exchange leaves the list empty, so the next test function starts clean even after
        // this one fails.
        QVERIFY2(l.isEmpty(), qPrintable(QStringLiteral("\n") + l.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        // The main window goes first, then the data module it was bound to, and last the
        // interceptors.
        m_ana.reset();
        m_datalar.reset();
        Mesaj::setInterceptor({});
        DosyaSecimi::setInterceptor({});
    }

    void anaPencere() { denetle(m_ana.get(), QStringLiteral("AnaForm")); }

    // Every command that the main window offers and that opens a window.
    void komutlar_data()
    {
        QTest::addColumn<QString>("komut");
        const QStringList atla = {QStringLiteral("CikisAC"), QStringLiteral("KullaniciItem"), QStringLiteral("YardimAC")};
        // komutlar_data can run while m_ana is still null, so a temporary window supplies the
        // action names. Exit, the user item and help are never triggered.
        TAnaForm gecici; // the commands and their captions, before the test's window exists
        for (QAction *a : m_ana ? m_ana->islemler() : gecici.islemler())
            if (!atla.contains(a->objectName()))
                QTest::newRow(qPrintable(a->objectName())) << a->objectName();
    }
    void komutlar()
    {
        QFETCH(QString, komut);
        QAction *a = m_ana->islem(komut);
        QVERIFY(a);
        // Hidden or disabled actions are skipped rather than failed.
        if (!a->isVisible() || !a->isEnabled())
            QSKIP("not offered in the demo installation");
        m_mesajlar.clear();
        const bool acildi = modalDenetle([a] { a->trigger(); }, komut);
        // m_mesajlar was cleared first, so only this command's messages count. A command that
        // showed only a message box, without a window, passes.
        QVERIFY2(acildi || !m_mesajlar.isEmpty(), "the command opened nothing and said nothing");
    }

    // The windows the reports screen opens: a report's parameters, the calculation, and a
    // report shown in a narrow window (its times stay whole).
    void raporlar()
    {
        // The nested checks run while the reports window is still open, each with its own timer. A
        // failing QVERIFY in the callback returns from the callback only; the failure is still
        // recorded and the reports window is still closed.
        QVERIFY(modalDenetle([this] { m_ana->islem(QStringLiteral("RaporAC"))->trigger(); }, QStringLiteral("Raporlar"),
                             [this](QWidget *w) {
                                 auto *r = qobject_cast<TRaporForm *>(w);
                                 QVERIFY(r);
                                 QVERIFY(modalDenetle([r] { r->PuantajButon->click(); },
                                                      QStringLiteral("PuantajHesaplama")));
                                 QVERIFY(modalDenetle([r] { r->OzlukRaporItem->click(); },
                                                      QStringLiteral("OzlukRapor")));
                                 // The report button is found by its caption. A null button fails
                                 // before any click.
                                 QToolButton *rapor = r->RaporDugmesi(QStringLiteral("Günlük Devam Listesi"));
                                 QVERIFY(rapor);
                                 QVERIFY(modalDenetle([rapor] { rapor->click(); }, QStringLiteral("RaporSecim")));
                             }));
    }

    // The transfer settings and the two windows they open.
    void transferAyarlari()
    {
        // These dialogs are built by the test and run with exec(), which returns once modalDenetle
        // rejects them.
        TTransferAyarForm f;
        QVERIFY(modalDenetle([&f] { f.exec(); }, QStringLiteral("TransferAyar"), [](QWidget *w) {
            auto *a = qobject_cast<TTransferAyarForm *>(w);
            QVERIFY(a);
        }));
        TTransferYedekForm yedek;
        QVERIFY(modalDenetle([&yedek] { yedek.exec(); }, QStringLiteral("TransferYedek")));
        TTransferCihazFiltreForm filtre;
        QVERIFY(modalDenetle([&filtre] { filtre.exec(); }, QStringLiteral("TransferCihazFiltre")));
    }

    // The SQL console's chooser, started from the console's connection, after a refused try.
    void veritabaniSecimi()
    {
        TVeritabaniSecimForm f;
        DbSettings s = m_db->settings();
        // Appending "-yanlis" to the password makes the login fail.
        s.password += QStringLiteral("-yanlis");
        f.setBaslangic(s);
        f.show();
        // The spy is made before the click, so a baglantiBitti emitted at once is still caught;
        // wait gives the attempt up to 30 seconds.
        QSignalSpy bitti(&f, &TVeritabaniSecimForm::baglantiBitti);
        f.BaglanButonClick();
        QVERIFY(bitti.wait(30000));
        // The details are opened before the check, so the window is measured and pictured with its
        // error text shown.
        f.AyrintiButon->click();
        denetle(&f, QStringLiteral("VeritabaniSecim_hata"));
    }

    // The Excel imports of a new installation, whose default workbooks are not there.
    void excelAktarimlari()
    {
        m_mesajlar.clear();
        TExcelAvansForm avans(nullptr, m_datalar->Baglanti.ad);
        // The form is given type 2 and its title before it is shown.
        avans.Tur = 2;
        avans.setWindowTitle(QStringLiteral("Excelden Prim-Ek Kazanç Aktarma"));
        avans.show();
        QVERIFY(QTest::qWaitForWindowExposed(&avans));
        denetle(&avans, QStringLiteral("ExcelAvans"));
        // The form must open without raising any message box, even though its default workbooks
        // are missing.
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The first login's new password.
    void yeniParola()
    {
        // This form is shown without a modal loop, so denetle can be called on it directly.
        TYeniParolaForm f(QStringLiteral("root"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        denetle(&f, QStringLiteral("YeniParola"));
    }
};

int main(int argc, char **argv)
{
    // The offscreen screen of the size under test (Qt's own default is 800x600).
    const QSize e = ekranBoyu();
    // The folder, and the screen file in it, live until main returns, so the platform can read the
    // file while the tests run.
    QTemporaryDir ayar;
    const QString dosya = ayar.filePath(QStringLiteral("ekran.json"));
    QFile f(dosya);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("{\"windowFrameMargins\": false, \"screens\": [{\"name\": \"Ekran\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                               "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                    .arg(e.width())
                    .arg(e.height())
                    .toUtf8());
    f.close();
    // The file is used only when the offscreen platform was already chosen. Otherwise the real
    // platform decides the screen, and initTestCase's size comparison checks it.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + dosya).toUtf8());
    // The platform reads QT_QPA_PLATFORM when QApplication is built, so the variable must be set
    // before this line.
    QApplication app(argc, argv);
    TestEkranlar t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ekranlar.moc"
