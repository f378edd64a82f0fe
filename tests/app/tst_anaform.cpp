/*
 * Tests the main window's start-up and commands: the start mode chosen from the program's
 * arguments, which navigation groups show for which module switches, a cancelled login, the exit
 * question, where the help document is looked for, the command actions, the settings read at
 * construction, the window-activation hooks, the home page and status panels, and the backup
 * timers. Every message box goes to an interceptor that records the request and answers with
 * `m_cevap`, so no dialog waits for a user. Each `file:` URL the window opens is caught by
 * `m_acici` rather than the desktop. The program folder is a temporary folder for the whole run,
 * and `init` clears its `Dosyalar` folder, so each test starts with no help, home page or ini
 * file.
 */
#include "attendance/RaporGoruntuleyici.h"
#include "core/app/AnaFormUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Lets `BaslangicModu` be the type of a test data column and be read back with `QFETCH`;
// `addColumn<BaslangicModu>` needs it.
Q_DECLARE_METATYPE(BaslangicModu)

// Stands in for the desktop: records the documents the window asks to open.
class Acici : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they were asked to open; `init` clears the test class's instance, and
    // tests check that it holds exactly one entry or none.
    QList<QUrl> acilanlar;
public slots:
    // Must stay a slot with this name, because `setUrlHandler` is given the method's name as text
    // and calls it by that name.
    void ac(const QUrl &url) { acilanlar << url; }
};

// `m_dir`, `m_mesajlar`, `m_cevap` and `m_acici` live for the whole run; `init` resets only the
// messages, the opened URLs and the `Dosyalar` folder, so the answer a test leaves in `m_cevap`
// also answers later tests.
class TestAnaForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every message request the window made since `init`, in order, with its text, title, icon,
    // buttons and default button.
    QList<Mesaj::Istek> m_mesajlar;
    // The button the interceptor answers every message with; the default `Hayir` makes an exit
    // question keep the window open.
    Mesaj::Dugme m_cevap = Mesaj::Hayir;
    Acici m_acici;

    // `QVERIFY` returns only from this helper, so a failed open is reported but the calling test
    // goes on without the file.
    void yaz(const QString &goreli, const QByteArray &icerik)
    {
        const QString yol = m_dir.filePath(goreli);
        // Makes the parent folders, so `Dosyalar/...` can be written before any window has created
        // that folder.
        QDir().mkpath(QFileInfo(yol).absolutePath());
        QFile f(yol);
        // `Truncate` makes a second write to the same path replace the old contents instead of
        // leaving longer stale bytes.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(icerik);
    }
    // Only a folder is removed this way; the test that puts a plain file named `Dosyalar` there
    // removes that file itself.
    void dosyalariTemizle() { QDir(m_dir.filePath(QStringLiteral("Dosyalar"))).removeRecursively(); }
    // A login hook that accepts at once, so `show()` gets past the login step with no dialog.
    static bool girisTamam(TAnaForm &) { return true; }

private slots:
    void initTestCase()
    {
        // Points the program folder at the temporary folder before any window is made, so the
        // windows read and create `Dosyalar` there.
        ProgramFolder::setPath(m_dir.path());
        // A test that closes or hides its window must not make the application quit and end the
        // remaining tests.
        QApplication::setQuitOnLastWindowClosed(false);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return m_cevap;
        });
        // The slot is named as text; `cleanupTestCase` removes the handler again.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acici, "ac");
    }
    void init()
    {
        m_mesajlar.clear();
        m_acici.acilanlar.clear();
        dosyalariTemizle();
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Only the first argument counts, compared without regard to case and without trimming: `"
    // PCQBON"` and `{"x", "PCQBON"}` both give `Normal`, while `{"PcQbOn", "x"}` gives the device
    // mode.
    void baslangicModu_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<BaslangicModu>("mod");
        QTest::newRow("lower case") << QStringList{"pcqbon"} << BaslangicModu::CihazPersonel;
        QTest::newRow("upper case") << QStringList{"PCQBON"} << BaslangicModu::CihazPersonel;
        QTest::newRow("mixed, more args") << QStringList{"PcQbOn", "x"} << BaslangicModu::CihazPersonel;
        QTest::newRow("none") << QStringList{} << BaslangicModu::Normal;
        QTest::newRow("other") << QStringList{"other"} << BaslangicModu::Normal;
        QTest::newRow("second argument only") << QStringList{"x", "PCQBON"} << BaslangicModu::Normal;
        QTest::newRow("with blanks") << QStringList{" PCQBON"} << BaslangicModu::Normal;
    }
    void baslangicModu()
    {
        QFETCH(QStringList, args);
        QFETCH(BaslangicModu, mod);
        // The leading `::` calls the free function, since this slot has the same name.
        QCOMPARE(::baslangicModu(args), mod);
    }

    // After the login the module switches decide which groups show, and in what order; the
    // window shows exactly what the rule answers.
    void navGruplari_data()
    {
        QTest::addColumn<bool>("yemekhane");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("orvan");
        QTest::addColumn<QStringList>("gruplar");
        // Short names for the groups' object names, so each row lists its expected order.
        const QString P = "PersonelGrup", T = "TransferGrup", D = "TanimlamaGrup", A = "ParametreAyarGrup",
                      Y = "YemekhaneGrup", C = "AccessGrup";
        QTest::newRow("attendance only") << false << false << true << QStringList{P, T, D, A};
        QTest::newRow("attendance, cafeteria") << true << false << true << QStringList{P, T, D, A, Y};
        QTest::newRow("attendance, access") << false << true << true << QStringList{P, T, D, A, C};
        QTest::newRow("everything") << true << true << true << QStringList{P, T, D, A, Y, C};
        // With attendance off, the module groups come before the definitions group, access before
        // cafeteria; with all three switches off, only the definitions group is left.
        QTest::newRow("nothing") << false << false << false << QStringList{D};
        QTest::newRow("cafeteria only") << true << false << false << QStringList{Y, D};
        QTest::newRow("access only") << false << true << false << QStringList{C, D};
        QTest::newRow("both modules, no attendance") << true << true << false << QStringList{C, Y, D};
    }
    void navGruplari()
    {
        QFETCH(bool, yemekhane);
        QFETCH(bool, access);
        QFETCH(bool, orvan);
        QFETCH(QStringList, gruplar);
        // Checks the pure rule first, then that a window built from the same switches shows
        // exactly the groups the rule gives.
        QCOMPARE(navGrupDuzeni(yemekhane, access, orvan), gruplar);

        AnaFormAyarlari a;
        a.YemekhaneModulu = yemekhane;
        a.AccessModulu = access;
        a.OrvanGoster = orvan;
        TAnaForm w(a);
        // Without an accepting login hook, `show()` would not reach the point where the groups are
        // laid out.
        w.setGirisKancasi(girisTamam);
        w.show();
        QCOMPARE(w.gorunenNavGruplari(), gruplar);
        QCOMPARE(w.islem("ParametreAC")->isVisible(), orvan);
        // `isVisibleTo(&w)` judges the button against its window, so a hidden parent between them
        // counts but the window's own state does not.
        QCOMPARE(w.findChild<QToolButton *>("AyarButon")->isVisibleTo(&w), orvan);
    }

    // A login hook that refuses: the window is marked as cancelled and hides without asking the
    // exit question, and a later activation runs neither the scheduler nor the login again.
    void girisIptaliProgramiBitirir()
    {
        int girisler = 0, zamanlayici = 0;
        TAnaForm w;
        w.setGirisKancasi([&](TAnaForm &) {
            ++girisler;
            return false;
        });
        w.setZamanlayiciKancasi([&](TAnaForm &) { ++zamanlayici; });
        w.show();
        QVERIFY(w.girisIptalEdildi());
        // The window hides later through the event loop, so this retries until it is hidden or the
        // default timeout runs out.
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(m_mesajlar.isEmpty()); // no exit question
        QEvent etkin(QEvent::WindowActivate);
        // An activation sent by hand after the cancel; the counts below stay at 0 timer runs and 1
        // login.
        QCoreApplication::sendEvent(&w, &etkin);
        QCOMPARE(zamanlayici, 0);
        QCOMPARE(girisler, 1);
    }

    // Closing the window and running the exit command ask the same question; `Hayir` keeps the
    // window open and `Evet` closes it.
    void cikisSorusu_data()
    {
        QTest::addColumn<bool>("komutla");
        QTest::addColumn<int>("cevap");
        QTest::addColumn<bool>("acikKalir");
        QTest::newRow("close, No") << false << int(Mesaj::Hayir) << true;
        QTest::newRow("close, Yes") << false << int(Mesaj::Evet) << false;
        QTest::newRow("exit command, No") << true << int(Mesaj::Hayir) << true;
        QTest::newRow("exit command, Yes") << true << int(Mesaj::Evet) << false;
    }
    void cikisSorusu()
    {
        QFETCH(bool, komutla);
        QFETCH(int, cevap);
        QFETCH(bool, acikKalir);
        TAnaForm w;
        w.show();
        // Set before the close, because the interceptor answers while `close()` or `trigger()` is
        // still running.
        m_cevap = Mesaj::Dugme(cevap);
        if (komutla)
            w.islem("CikisAC")->trigger();
        else
            w.close();
        QCOMPARE(w.isVisible(), acikKalir);
        // Exactly one question, so neither path asks twice.
        QCOMPARE(m_mesajlar.size(), 1);
        const Mesaj::Istek &s = m_mesajlar.first();
        QCOMPARE(s.metin, QStringLiteral("Programdan çıkmak istediğinize eminmisiniz?"));
        QCOMPARE(s.baslik, QStringLiteral("Çıkış"));
        QCOMPARE(s.simge, Mesaj::Soru);
        QCOMPARE(s.dugmeler, QList<Mesaj::Dugme>({Mesaj::Evet, Mesaj::Hayir}));
        QCOMPARE(s.varsayilan, Mesaj::Hayir);
        // Leaves `Evet` as the answer for the tests that follow.
        m_cevap = Mesaj::Evet;
    }

    // Which file in `Dosyalar` opens: `.doc` before `.pdf` before `.htm`, in either spelling of
    // the name; the file's name is kept with its case on disk, and `.txt` or `.docx` files are
    // never taken.
    void yardim_data()
    {
        QTest::addColumn<QStringList>("dosyalar");
        QTest::addColumn<QString>("acilan");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("pdf only") << QStringList{"YARDIM.pdf"} << "YARDIM.pdf";
        QTest::newRow("doc before pdf") << QStringList{"Yardım.pdf", "YARDIM.doc"} << "YARDIM.doc";
        QTest::newRow("Turkish doc before pdf") << QStringList{"YARDIM.pdf", "Yardım.doc"} << "Yardım.doc";
        QTest::newRow("case of the file on disk") << QStringList{"yardim.DOC"} << "yardim.DOC";
        QTest::newRow("other files only") << QStringList{"yardim.txt", "Yardim.docx"} << "";
        QTest::newRow("the shipped web page") << QStringList{"Yardım.htm"} << "Yardım.htm";
        QTest::newRow("a site's own document before ours") << QStringList{"Yardım.htm", "YARDIM.pdf"}
                                                           << "YARDIM.pdf";
    }
    void yardim()
    {
        QFETCH(QStringList, dosyalar);
        QFETCH(QString, acilan);
        TAnaForm w;
        for (const QString &d : dosyalar)
            yaz(QStringLiteral("Dosyalar/") + d, "x");
        // The help command is enabled whether or not any document exists.
        QVERIFY(w.islem("YardimAC")->isEnabled());
        w.islem("YardimAC")->trigger();
        if (acilan.isEmpty()) {
            // No document: the user is told where one goes instead of nothing happening.
            QVERIFY(m_acici.acilanlar.isEmpty());
            QCOMPARE(m_mesajlar.size(), 1);
            QCOMPARE(m_mesajlar.first().baslik, QStringLiteral("Yardım"));
            QVERIFY2(m_mesajlar.first().metin.startsWith(QStringLiteral("Yardım dosyası bulunamadı.")),
                     qPrintable(m_mesajlar.first().metin));
            // The message names the folder with the platform's separators and lists the accepted
            // names in the order they are searched.
            QVERIFY(m_mesajlar.first().metin.contains(QDir::toNativeSeparators(m_dir.filePath("Dosyalar"))));
            QVERIFY(
                m_mesajlar.first().metin.contains(QStringLiteral("YARDIM.doc, Yardım.doc, Yardım.pdf, YARDIM.pdf, Yardım.htm")));
        } else {
            QVERIFY(m_mesajlar.isEmpty());
            QCOMPARE(m_acici.acilanlar.size(), 1);
            // Compares only the file name, so the folder part of the URL does not matter.
            QCOMPARE(QFileInfo(m_acici.acilanlar.first().toLocalFile()).fileName(), acilan);
        }
    }

    // Commands whose screens are not there yet are shown with their captions but cannot be
    // run; one action serves the navigation item, the menu entry and the button.
    void komutlar()
    {
        TAnaForm w;
        w.show();
        // At start only the exit and help commands can run; every other action is shown with its
        // text but disabled.
        const QSet<QString> calisan = {"CikisAC", "YardimAC"};
        for (QAction *a : w.islemler()) {
            QVERIFY2(!a->text().isEmpty(), qPrintable(a->objectName()));
            // All actions hang under the one `IslemListesi` object, which is what `islemler()`
            // returns.
            QVERIFY2(a->parent()->objectName() == "IslemListesi", qPrintable(a->objectName()));
            QCOMPARE(a->isEnabled(), calisan.contains(a->objectName()));
        }
        QCOMPARE(w.islem("SirketTanimAC")->text(), QStringLiteral("Şirket Tanımları"));
        QCOMPARE(w.islem("TopluYemekAC")->text(), QStringLiteral("Toplu Yemek Hakki  Atama"));
        QCOMPARE(w.findChild<QToolButton *>("AyarButon")->text(), QStringLiteral("Parametreler"));
        QCOMPARE(w.findChild<QToolButton *>("CikisButon")->text(), QStringLiteral("Çıkış"));

        // The change-user entry works once there is a login.
        QVERIFY(!w.islem("KullaniciItem")->isEnabled());
        int girisler = 0;
        // Once a login hook is set, the change-user entry runs it: one trigger, one login.
        w.setGirisKancasi([&](TAnaForm &) { return ++girisler, true; });
        w.islem("KullaniciItem")->trigger();
        QCOMPARE(girisler, 1);

        // One action, three places: a change on it shows everywhere.
        QMenu *tanim = w.menuBar()->findChild<QMenu *>("TanimItem");
        QVERIFY(tanim && tanim->actions().contains(w.islem("SirketTanimAC")));
        auto *nav = w.findChild<QToolButton *>("SirketTanimACNav");
        auto *personelButon = w.findChild<QToolButton *>("PersonelButon");
        QVERIFY(nav && personelButon);
        QVERIFY(!nav->isEnabled());
        int calisti = 0;
        // Binding a handler enables the action; its navigation button follows the action's enabled
        // state and its text.
        w.islemBagla("SirketTanimAC", [&] { ++calisti; });
        w.islem("SirketTanimAC")->setText("Firmalar");
        QVERIFY(nav->isEnabled());
        QCOMPARE(nav->text(), QStringLiteral("Firmalar"));
        QTest::mouseClick(nav, Qt::LeftButton);
        QCOMPARE(calisti, 1);
        // Hiding the action hides both the group button and the navigation button, while the group
        // button keeps its own caption.
        w.islem("PersonelAC")->setVisible(false);
        QVERIFY(personelButon->isHidden());
        QVERIFY(w.findChild<QToolButton *>("PersonelACNav")->isHidden());
        QCOMPARE(personelButon->text(), QStringLiteral("Personel Tanımları"));
    }

    // These settings take effect at construction, so the checks run without `show()`; any
    // `veriTransferi` above 0 shows the cafeteria transfer entry.
    void anlikAnahtarlar_data()
    {
        QTest::addColumn<int>("veriTransferi");
        QTest::addColumn<bool>("yillikIzin");
        QTest::addColumn<QString>("raporAdi");
        QTest::addColumn<bool>("hareketDuzenle");
        QTest::newRow("defaults") << 0 << false << "" << false;
        QTest::newRow("all on") << 2 << true << "hareket.php" << true;
        QTest::newRow("transfer 1 only") << 1 << false << "" << false;
    }
    void anlikAnahtarlar()
    {
        QFETCH(int, veriTransferi);
        QFETCH(bool, yillikIzin);
        QFETCH(QString, raporAdi);
        QFETCH(bool, hareketDuzenle);
        AnaFormAyarlari a;
        a.ProgramBasligi = "Firma Devam";
        a.YemekhaneVeriTransferi = veriTransferi;
        a.YillikizinHesapla = yillikIzin;
        a.HareketRaporAdi = raporAdi;
        a.TopluHareketDegistir = hareketDuzenle;
        TAnaForm w(a);
        QCOMPARE(w.windowTitle(), QStringLiteral("Firma Devam"));
        QCOMPARE(w.islem("YemekhaneVeriTransferi")->isVisible(), veriTransferi > 0);
        QCOMPARE(w.islem("TopluYillikIzinHakAC")->isVisible(), yillikIzin);
        QCOMPARE(w.islem("YillikIzinAyarAC")->isVisible(), yillikIzin);
        QCOMPARE(w.islem("OzelHareketRaporButon")->isVisible(), !raporAdi.isEmpty());
        QCOMPARE(w.islem("HareketDuzenleItem")->isVisible(), hareketDuzenle);
        // These two stay hidden in every row here, whatever the other switches are.
        QVERIFY(!w.islem("MesaiPlanAC")->isVisible());
        QVERIFY(!w.islem("SMSPlanAC")->isVisible());
    }

    // The title a window gets when it is built with no settings.
    void varsayilanBaslik() { QCOMPARE(TAnaForm().windowTitle(), QStringLiteral("Quillbrook Orvan")); }

    // Activating the window many times runs the scheduler each time but builds the
    // message-plan form once, and only with the module present.
    void etkinlesme_data()
    {
        QTest::addColumn<bool>("smsModulu");
        QTest::newRow("message plans present") << true;
        QTest::newRow("no message plans") << false;
    }
    void etkinlesme()
    {
        QFETCH(bool, smsModulu);
        AnaFormAyarlari a;
        a.SMSModulu = smsModulu;
        TAnaForm w(a);
        int zamanlayici = 0, planlar = 0;
        w.setZamanlayiciKancasi([&](TAnaForm &) { ++zamanlayici; });
        w.setMesajPlanKancasi([&](TAnaForm &f) {
            ++planlar;
            // The form is parented to the window as its own top-level window, so it is deleted
            // with `w`.
            return new QWidget(&f, Qt::Window);
        });
        w.show();
        // Three activations: the scheduler runs on each, and the message-plan form is built on the
        // first only.
        for (int i = 0; i < 3; ++i) {
            QEvent etkin(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&w, &etkin);
        }
        QCOMPARE(zamanlayici, 3);
        // One build when the module is present and none without it; the SMS plan entry is shown
        // and enabled only then.
        QCOMPARE(planlar, smsModulu ? 1 : 0);
        QCOMPARE(w.mesajPlanFormu() != nullptr, smsModulu);
        QCOMPARE(w.islem("SMSPlanAC")->isVisible(), smsModulu);
        QCOMPARE(w.islem("SMSPlanAC")->isEnabled(), smsModulu);
    }

    void anaSayfaVePaneller()
    {
        // The ini is written with `\r\n` line ends; panel 2 shows the built-in version until
        // `show()` reads the `[Basliklar]` values.
        yaz("Dosyalar/AnaSayfa.htm", "<html><body><p>Hoş geldiniz</p></body></html>");
        yaz("Dosyalar/Program.ini", "[Basliklar]\r\nVersiyon=2.5\r\nFirma=Örnek A.Ş.\r\n");
        TAnaForm w;
        // The version macro is a string literal joined to the prefix at compile time.
        QCOMPARE(w.panelMetni(2), QStringLiteral("Versiyon : " RV_PROGRAM_VERSION));
        w.setPanelMetni(4, "0212");
        w.show();
        QVERIFY(w.html()->toPlainText().contains(QStringLiteral("Hoş geldiniz")));
        QCOMPARE(w.panelMetni(2), QStringLiteral("Versiyon : 2.5"));
        // Panels 3 and 4 get a leading space, both for the ini's value and for text set before
        // `show()`.
        QCOMPARE(w.panelMetni(3), QStringLiteral(" Örnek A.Ş."));
        QCOMPARE(w.panelMetni(4), QStringLiteral(" 0212"));
        QCOMPARE(w.statusBar()->objectName(), QStringLiteral("AltBar"));
    }

    // The home page's images are read from its folder, and a click on its link opens it with the
    // desktop's program.
    void anaSayfaResimVeBaglanti()
    {
        // The link uses its own scheme so that the click goes to `alici` and no program is
        // started.
        yaz("Dosyalar/AnaSayfa.htm",
            "<html><body><p><a href=\"rvdeneme:yardim\">Yard\xc4\xb1m</a></p><img src=\"logo.png\"></body></html>");
        // A 200-pixel-high image: a document taller than 200 shows it was found in the page's
        // folder.
        QImage logo(300, 200, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(m_dir.filePath("Dosyalar/logo.png")));
        Acici alici;
        QDesktopServices::setUrlHandler(QStringLiteral("rvdeneme"), &alici, "ac");
        TAnaForm w;
        w.resize(1000, 700);
        w.show();
        // Waits until the window is on screen, so the page is laid out before sizes are read.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RaporGoruntuleyici *sayfa = w.html();
        QVERIFY(sayfa->hazir());
        QVERIFY2(sayfa->document()->size().height() > 200, "the image was not found");
        const QRectF satir = sayfa->document()->documentLayout()->blockBoundingRect(sayfa->document()->begin());
        // Clicks 8 pixels in from the left edge of the first block, at half its height, where the
        // link's text lies.
        QTest::mouseClick(sayfa->viewport(), Qt::LeftButton, {},
                          (satir.topLeft() + QPointF(8, satir.height() / 2)).toPoint());
        // Removed before the compare, so a failed compare cannot leave the handler pointing at the
        // local `alici`.
        QDesktopServices::unsetUrlHandler(QStringLiteral("rvdeneme"));
        QCOMPARE(alici.acilanlar, QList<QUrl>{QUrl(QStringLiteral("rvdeneme:yardim"))});
    }

    void anaSayfaYoksaBos()
    {
        TAnaForm w;
        w.show();
        QVERIFY(w.html()->toPlainText().isEmpty());
        // The window makes the folder when it is built, even when there is nothing to put in it.
        QVERIFY(QFileInfo(m_dir.filePath("Dosyalar")).isDir()); // made at creation
        QVERIFY(m_mesajlar.isEmpty());
    }

    void dosyalarKlasoruYapilamazsaDevam()
    {
        // A plain file takes the folder's name, so the folder cannot be made.
        yaz("Dosyalar", "bir dosya, klasör değil");
        TAnaForm w;
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar.first().metin, QStringLiteral("Dosyalar klasörü oluşturulamıyor"));
        // One message with only an OK button; building the window then goes on.
        QCOMPARE(m_mesajlar.first().dugmeler, QList<Mesaj::Dugme>{Mesaj::Tamam});
        w.show(); // start-up goes on
        // The window still lays out the groups the rule gives for attendance alone.
        QCOMPARE(w.gorunenNavGruplari(), navGrupDuzeni(false, false, true));
        // A plain file, which `dosyalariTemizle` in the next `init` would not remove.
        QFile::remove(m_dir.filePath("Dosyalar"));
    }

    void yedekZamanlayicilari()
    {
        TAnaForm w;
        w.show();
        QCOMPARE(w.yedeklemeTimer()->objectName(), QStringLiteral("YedeklemeTimer"));
        // The backup timer ticks every 1000 ms and the restore timer every 100 ms, but neither
        // runs after `show()`.
        QCOMPARE(w.yedeklemeTimer()->interval(), 1000);
        QCOMPARE(w.yedekGeriAlTimer()->interval(), 100);
        QVERIFY(!w.yedeklemeTimer()->isActive());
        QVERIFY(!w.yedekGeriAlTimer()->isActive());
    }
};

// Builds the application object and runs each private slot in order; the `.moc` include that
// follows is needed because the `Q_OBJECT` classes are declared in this file.
QTEST_MAIN(TestAnaForm)
#include "tst_anaform.moc"
