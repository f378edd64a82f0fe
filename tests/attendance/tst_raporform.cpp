// The reports screen on the demo database with the scripts we ship: the bar it lists at every
// show, reports run from the screen whose HTML holds the expected persons, the warning without a
// choice of persons, İptal of the busy dialog, saving, the calculation screen prepared from the
// remembered choice, the preview, and mailing a report over SMTP or through the desktop.
#include "attendance/MailAdresSecimUnit.h"
#include "attendance/OnizlemeUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajHesapUnit.h"
#include "attendance/RaporCiktisi.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporSecimUnit.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "core/IslemDurumUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/php/PhpRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTurkcesi.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Set as the program's description in initTestCase; the mail test expects each message's subject
// to be this text followed by " Rapor".
const QString Aciklama = QStringLiteral("Rostervale Personel Devam Kontrol");
// The only password the SMTP test server accepts for user "rapor"; postaHatalari writes a
// different one to the settings file and checks that the error text never repeats it.
const QString Parola = QStringLiteral("Rapor-Parola-7");

// A script that reports 50 % and waits until the test lets it end.
QByteArray bekleyenBetik(bool durumGoster)
{
    // The title carries 0 or 1, so the two copies are listed as "Bekleyen Rapor 0" and "Bekleyen
    // Rapor 1", which iptal clicks by its row's flag. The loop polls every 10 ms, up to 6000 times
    // (about 60 s), for a file named devam beside the script. The test expects the busy dialog's
    // bar to reach 50 after the first echo when DurumGoster=1.
    return "<?php\n/*\n[Rapor]\nBaslik=Bekleyen Rapor " + QByteArray::number(durumGoster) +
           "\nTekTarih=1\nDurumGoster=" + QByteArray::number(durumGoster) +
           "\n*/\necho '<?---50---';\nfor ($i = 0; $i < 6000 && !file_exists(__DIR__ . '/devam'); $i++) "
           "usleep(10000);\n"
           "echo '<p>bekleyen rapor bitti</p>';\n";
}

} // namespace

// Opens the files the desktop is asked to open, instead of a mail program.
class Acici : public QObject
{
    Q_OBJECT
public:
    // The URLs handed to the desktop, in the order they came; masaustuPostasi reads the files they
    // point to.
    QList<QUrl> acilanlar;
public slots:
    // Registered with setUrlHandler by the name "ac", so it must stay a slot taking a QUrl.
    void ac(const QUrl &u) { acilanlar << u; }
};

// QtTest runs the slots in declaration order, and they share one form and one database. Some
// checks rely on earlier ones: kayitPenceresi expects the folder that kaydet saved into, and
// anaSayfayaKopyala uses whatever output the last run left.
class tst_RaporForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_program;
    // The demo database on the connection "Baglanti"; the form is opened on the same connection by
    // name.
    std::unique_ptr<TestDatabase> m_db;
    // Made once and kept across tests, so GorunenHtml and the last output carry over from one test
    // to the next.
    std::unique_ptr<TRaporForm> m_form;
    // Each message-box request the interceptor caught; init empties it, so a test sees only its
    // own boxes.
    QList<Mesaj::Istek> m_mesajlar;
    // Made once in the program folder. The mail tests point SMTP_CAFile at its certFile so the
    // client can verify the test server over TLS.
    SmtpTestServer::Certificate m_sertifika;
    // Receives the file URLs the form asks the desktop to open, in place of a mail program.
    Acici m_acici;

    // The parameter dialog's choice for the next run.
    std::function<void(TRaporSecimForm &)> m_secim;

    // A failed statement fails the test with the SQL appended; QVERIFY2 returns from this helper,
    // not from its caller.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
    }

    // Clicks a listed report and waits for its run to end; false when no run started.
    bool calistir(const QString &baslik)
    {
        // Null when no listed button has that title; then nothing is clicked.
        QToolButton *b = m_form->RaporDugmesi(baslik);
        if (!b)
            return false;
        // Made before the click, so it listens from the moment the run starts.
        QSignalSpy bitti(m_form.get(), &TRaporForm::raporBitti);
        b->click();
        // A run that never started, such as one refused with a warning about the persons' choice,
        // reads as false here; personelSecimi relies on that.
        if (!m_form->calisiyor())
            return false;
        // A run gets up to 60 s to emit raporBitti.
        return bitti.wait(60000);
    }

    // Turns the HTML into plain text, so a person's name is found even when tags split the cells
    // around it.
    static QString duzMetin(const QString &html) { return QTextDocumentFragment::fromHtml(html).toPlainText(); }

    // The "name surname" of each person matching a condition written after "where"; distinct drops
    // repeated rows.
    QStringList adSoyadlar(const QString &kosul)
    {
        return queryRows(m_db->db(),
                         QStringLiteral("select distinct concat(p.Adi, ' ', p.Soyadi) from personel p where ") + kosul);
    }

    // The form reads this file when mailing, so each mail test writes its own settings before
    // triggering a send.
    void otoMail(const QByteArray &icerik)
    {
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Dosyalar/OtoMail.ini")), icerik));
    }

private slots:
    // The scripts are in place before PhpRunner starts and before the form is made, so the form's
    // first show lists them all.
    void initTestCase()
    {
        // Lets RaporSonucu values travel in signal arguments and QVariant.
        qRegisterMetaType<RaporSonucu>();
        // The program folder: the scripts we ship as Raporlar, and two of the test's own.
        const QString kaynak = sourcePath(QStringLiteral("reports"));
        // Every file under the shipped "reports" folder is copied under Raporlar with the same
        // relative path, so its sub-folders stay as they are.
        for (QDirIterator it(kaynak, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString yol = it.next();
            QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/") + QDir(kaynak).relativeFilePath(yol)),
                             dosyaOku(yol)));
        }
        // Two waiting scripts, one with its own progress and one without; iptal uses one per data
        // row.
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Test/Bekle1.php")), bekleyenBetik(true)));
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Test/Bekle0.php")), bekleyenBetik(false)));
        // Reports 5 and then never ends; sonsuzRapor waits for the bar to show 5 before it cancels
        // or lets the time limit act.
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Test/Sonsuz.php")),
                         "<?php\n/*\n[Rapor]\nBaslik=Sonsuz Rapor\nTekTarih=1\nDurumGoster=1\n*/\n"
                         "echo '<?---5---';\nwhile (true) { }\n"));
        // Ends at once; it shows that a report still runs after a stopped one.
        QVERIFY(dosyaYaz(m_program.filePath(QStringLiteral("Raporlar/Test/Hizli.php")),
                         "<?php\n/*\n[Rapor]\nBaslik=Hızlı Rapor\nTekTarih=1\n*/\necho '<p>hızlı rapor</p>';\n"));
        QVERIFY(QDir().mkpath(m_program.filePath(QStringLiteral("Dosyalar")))); // made by the program's start
        // Set before PhpRunner and the form look for Raporlar and Dosyalar.
        ProgramFolder::setPath(m_program.path());
        ProgramAyarlari.ProgramAciklamasi = Aciklama;
        PhpRunner::instance().start(m_program.path());

        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        QVERIFY2(m_db->runScript(sourcePath(QStringLiteral("data/demo.sql")), &hata), qPrintable(hata));
        // User 23 has an empty address, so the mail tests expect it to be passed over. Addresses
        // are ordered by user name, which puts 22 before 21.
        sql("insert into kullanicilar (id, Adi, MailAdres) values (21, 'zeynep', 'zeynep@firma.com.tr'), "
            "(22, 'ahmet', 'ahmet@firma.com.tr'), (23, 'bora', '')");
        // November of the demo, calculated, for the monthly summary.
        PuantajHesapMotoru hesap;
        // November 2026 is calculated here so that aylikPuantaj finds rows in hesap_sonuclari for
        // that month.
        hesap.baslangicTarihi = QDate(2026, 11, 1);
        hesap.bitisTarihi = QDate(2026, 11, 30);
        QVERIFY2(hesap.HesapBaslat(m_db->db(), &hata), qPrintable(hata));

        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        // Records every box and answers Tamam, so no modal box blocks the run.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        // The parameter dialog is never shown. The test's m_secim fills it in when set, and
        // returning true counts as the clerk pressing accept.
        TRaporForm::parametreSecimi = [this](TRaporSecimForm &f) {
            if (m_secim)
                m_secim(f);
            return true;
        };
        // The certificate is written into the program folder and serves every SmtpTestServer in
        // the later tests.
        QVERIFY2(SmtpTestServer::makeCertificate(m_program.path(), &m_sertifika, &hata), qPrintable(hata));
        // File URLs go to m_acici.ac instead of the desktop; postaProgramiYoksa unsets this for a
        // while and puts it back.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acici, "ac");

        // No parent. The form is given the test database's connection name, not a database object.
        m_form = std::make_unique<TRaporForm>(nullptr, m_db->connectionName());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The URL handler is removed before the form is destroyed, and the box interceptor is cleared
    // only after that, so a box raised while the form closes is still caught.
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_form.reset();
        Mesaj::setInterceptor(nullptr);
    }

    // KayitliSecim is global. Resetting it keeps one test's remembered choice out of the next run,
    // and a null m_secim leaves the parameter dialog as it opens.
    void init()
    {
        m_mesajlar.clear();
        KayitliSecim = TKayitliSecim();
        m_secim = nullptr;
    }

    // The bar as the shipped scripts make it, rebuilt at the next show with a script added.
    void liste()
    {
        // Only groups with scripts appear. Test comes first because its sub-folder holds scripts;
        // Access and Yemekhane are absent.
        QCOMPARE(m_form->GorunenGruplar(),
                 (QList<RaporGrubu>{RaporGrubu::Test, RaporGrubu::Genel, RaporGrubu::Hesap, RaporGrubu::Ozel}));
        const QStringList genel = m_form->GrupOgeleri(RaporGrubu::Genel);
        // Personel Özlük Raporu is expected first in the Genel group.
        QCOMPARE(genel.value(0), QStringLiteral("Personel Özlük Raporu"));
        QVERIFY(genel.contains(QStringLiteral("Hareket Listesi")));
        QVERIFY(genel.contains(QStringLiteral("Günlük Devam Listesi")));
        QCOMPARE(m_form->GrupOgeleri(RaporGrubu::Hesap), QStringList{QStringLiteral("Aylık Puantaj Özeti")});
        QVERIFY(m_form->GrupOgeleri(RaporGrubu::Test).contains(QStringLiteral("Bekleyen Rapor 1")));
        // The HTML view stays hidden until a report has been displayed.
        QVERIFY(!m_form->html->isVisible()); // until the first report

        // A script added while the form is open shows after a hide and show. Removing it, then
        // hiding and showing again, drops it, so the list is rebuilt at each show.
        const QString yeni = m_program.filePath(QStringLiteral("Raporlar/Ek.php"));
        QVERIFY(dosyaYaz(yeni, "<?php\n/*\n[Rapor]\nBaslik=Eklenen Rapor\n*/\n"));
        m_form->hide();
        m_form->show();
        QVERIFY(m_form->GrupOgeleri(RaporGrubu::Genel).contains(QStringLiteral("Eklenen Rapor")));
        QFile::remove(yeni);
        m_form->hide();
        m_form->show();
        QVERIFY(!m_form->GrupOgeleri(RaporGrubu::Genel).contains(QStringLiteral("Eklenen Rapor")));
    }

    // "Önizleme" before any report has been displayed does nothing.
    void onizlemeRaporsuz()
    {
        // Counts calls to the preview hook; with no report displayed yet, the preview must never
        // be asked for.
        int gosterim = 0;
        TfrmPreview::goster = [&](TfrmPreview &) { return ++gosterim; };
        m_form->OnIzlemeButonClick();
        QCOMPARE(gosterim, 0);
    }

    // Rows: nothing chosen and a one-character list are both refused; "('')" has four characters
    // and runs.
    void personelSecimi_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::addColumn<bool>("calisir");
        QTest::newRow("nothing chosen") << QString() << false;
        QTest::newRow("one character") << QStringLiteral("(") << false;
        // The selection dialog's empty answer is longer than one character: the report runs.
        QTest::newRow("empty selection") << QStringLiteral("('')") << true;
    }

    void personelSecimi()
    {
        QFETCH(QString, liste);
        QFETCH(bool, calisir);
        // Captures liste by reference, so it must not run after this function returns; init clears
        // m_secim before the next test.
        m_secim = [&](TRaporSecimForm &f) {
            f.TumPersonelBox->setChecked(false);
            f.PersonelListesi = liste;
        };
        // The expected result is also whether the run started at all.
        QCOMPARE(calistir(QStringLiteral("Günlük Devam Listesi")), calisir);
        if (calisir) {
            QVERIFY(m_mesajlar.isEmpty());
        } else {
            // A refused run shows exactly one warning box with this text, title and icon.
            QCOMPARE(m_mesajlar.size(), 1);
            QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Personel seçimini yapmadınız. Lütfen rapor almak istediğiniz "
                                                         "personelleri seçin."));
            QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
            QCOMPARE(m_mesajlar[0].simge, Mesaj::Uyari);
        }
    }

    // The movements of November for two chosen persons, then for everyone: the report holds
    // exactly the persons it should.
    void hareketListesi()
    {
        // Exactly two names, so both IDs exist and their names differ.
        const QStringList iki = adSoyadlar(QStringLiteral("p.ID in (3, 5)"));
        QCOMPARE(iki.size(), 2);
        m_secim = [](TRaporSecimForm &f) {
            f.TumPersonelBox->setChecked(false);
            // The list format is quoted IDs in parentheses, as KayitliSecim later stores it.
            f.PersonelListesi = QStringLiteral("('3','5')");
            f.TarihindenEdit->setDate(QDate(2026, 11, 1));
            f.TarihineEdit->setDate(QDate(2026, 11, 30));
            // Asks the form to remember the choice; KayitliSecim is checked after the run.
            f.SecimSaklaBox->setChecked(true);
        };
        QVERIFY(calistir(QStringLiteral("Hareket Listesi")));
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        QString metin = duzMetin(m_form->GorunenHtml);
        for (const QString &ad : iki)
            QVERIFY2(metin.contains(ad), qPrintable(ad));
        // Every other person's name must be missing from the report.
        const QStringList digerleri = adSoyadlar(QStringLiteral("p.ID not in (3, 5)"));
        for (const QString &ad : digerleri)
            QVERIFY2(!metin.contains(ad), qPrintable(ad));
        // The choice was remembered for the next run.
        QVERIFY(KayitliSecim.sakla);
        QCOMPARE(KayitliSecim.personelListesi, QStringLiteral("('3','5')"));

        // The second run takes everyone, with the dates left from the remembered choice.
        m_secim = [](TRaporSecimForm &f) { f.TumPersonelBox->setChecked(true); };
        QVERIFY(calistir(QStringLiteral("Hareket Listesi")));
        metin = duzMetin(m_form->GorunenHtml);
        // Everyone with a November movement must appear. The check that there are more than 10
        // keeps the test from passing on an almost empty set.
        const QStringList hareketli = adSoyadlar(QStringLiteral(
            "p.ID in (select PersonelID from hareketler where Tarih between '2026-11-01' and '2026-11-30')"));
        QVERIFY(hareketli.size() > 10);
        for (const QString &ad : hareketli)
            QVERIFY2(metin.contains(ad), qPrintable(ad));
        // After a completed run the view is visible and flagged as shown. The engine's last output
        // equals the displayed HTML, and that is what the view holds.
        QVERIFY(m_form->html->isVisible());
        QVERIFY(m_form->RaporGosterildi);
        QCOMPARE(m_form->Motor->SonRaporCiktisi, m_form->GorunenHtml);
        QVERIFY(m_form->html->toPlainText().contains(hareketli.first()));
    }

    // The calculated month as a payroll report ("Aylık Hesap"): a row per calculated person;
    // its preview and the screen are saved for a person to look at.
    void aylikPuantaj()
    {
        // setCheckState emits no clicked signal, so the click handler is called directly to apply
        // the monthly rule.
        m_secim = [](TRaporSecimForm &f) {
            f.TumPersonelBox->setChecked(true);
            f.TarihindenEdit->setDate(QDate(2026, 11, 1));
            f.AylikHesapBox->setCheckState(Qt::Checked);
            f.AylikHesapBoxClick();
        };
        // On failure the message shows the first box the run raised, if any.
        QVERIFY2(calistir(QStringLiteral("Aylık Puantaj Özeti")), qPrintable(m_mesajlar.value(0).metin));
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        const QString metin = duzMetin(m_form->GorunenHtml);
        // Every person with a calculated November row must appear.
        const QStringList hesaplanan = adSoyadlar(
            QStringLiteral("p.ID in (select personel_id from hesap_sonuclari where tarih between '2026-11-01' and "
                           "'2026-11-30')"));
        QVERIFY(hesaplanan.size() > 10);
        for (const QString &ad : hesaplanan)
            QVERIFY2(metin.contains(ad), qPrintable(ad));
        // The month's last day appears, although only the start date was set, so the monthly
        // choice extended the range to the end of the month.
        QVERIFY(metin.contains(QStringLiteral("30.11.2026")));
        // A fixed size, so the saved screenshot looks the same from run to run.
        m_form->resize(1280, 800);
        saveScreenshot(m_form.get(), QStringLiteral("RaporForm"));

        int sayfa = 0;
        // Shows the preview without exec, saves a screenshot, and reads the page count as the
        // label's last word; a label ending in "3" gives 3.
        TfrmPreview::goster = [&](TfrmPreview &f) {
            f.resize(1100, 900);
            f.show();
            if (QTest::qWaitForWindowExposed(&f)) {
                f.ZoomBox->setCurrentIndex(1); // page width: readable
                saveScreenshot(&f, QStringLiteral("frmPreview-AylikPuantaj"));
            }
            sayfa = f.SayfaLabel->text().section(QLatin1Char(' '), -1).toInt();
            return 0;
        };
        m_form->OnIzlemeButonClick();
        QVERIFY(sayfa >= 1);
        // Puts the modal preview back for any later test.
        TfrmPreview::goster = [](TfrmPreview &f) { return f.exec(); };
    }

    // The two waiting scripts: one with its own progress, one that relies on the busy dialog.
    void iptal_data()
    {
        QTest::addColumn<bool>("durumGoster");
        QTest::newRow("with its own progress") << true;
        QTest::newRow("without (the busy dialog after a second)") << false;
    }

    // İptal of the busy dialog: the script is ended, and its output is thrown away.
    void iptal()
    {
        QFETCH(bool, durumGoster);
        // The same folder as the script's __DIR__, so writing this file lets the waiting script
        // stop.
        const QString devam = m_program.filePath(QStringLiteral("Raporlar/Test/devam"));
        // Removed first, so a file left by an earlier row cannot end the script at once.
        QFile::remove(devam);
        // Kept to prove afterwards that a cancelled run changes neither the view nor the last
        // output.
        const QString onceki = m_form->GorunenHtml;
        const QString sonCikti = m_form->Motor->SonRaporCiktisi;
        m_secim = [](TRaporSecimForm &f) { f.TumPersonelBox->setChecked(true); };
        QSignalSpy bitti(m_form.get(), &TRaporForm::raporBitti);
        m_form->RaporDugmesi(QStringLiteral("Bekleyen Rapor %1").arg(int(durumGoster)))->click();
        QVERIFY(m_form->calisiyor());
        // The bar of reports is disabled while a run is going on.
        QVERIFY(!m_form->RaporBar->isEnabled());
        QVERIFY(QTest::qWaitFor([] { return !IslemDurumForm.isNull() && IslemDurumForm->isVisible(); }, 10000));
        if (durumGoster)
            QVERIFY(QTest::qWaitFor([] { return IslemDurumForm && IslemDurumForm->DurumBar->value() == 50; }, 10000));
        else
            QCOMPARE(IslemDurumForm->DurumBar->maximum(), 0); // it only shows that work goes on
        // The busy dialog's İptal is pressed first; only then is the script released, so its later
        // output must be thrown away.
        IslemDurumForm->KapatButon->click();
        QVERIFY(dosyaYaz(devam, "1"));
        QVERIFY(bitti.wait(30000));
        QFile::remove(devam);
        QCOMPARE(m_form->GorunenHtml, onceki);
        QCOMPARE(m_form->Motor->SonRaporCiktisi, sonCikti);
        QVERIFY(!m_form->html->toPlainText().contains(QStringLiteral("bekleyen rapor bitti")));
        // The busy dialog is destroyed after the run, and the bar of reports comes back.
        QVERIFY(QTest::qWaitFor([] { return IslemDurumForm.isNull(); }, 5000));
        QVERIFY(m_form->RaporBar->isEnabled());
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Before any report is saved, the save dialog opens in the user's documents folder (the
    // home folder without one), never in the folder the program was started from.
    void kayitKlasoru()
    {
        // The expected start folder: the documents location when it exists as a folder, otherwise
        // home.
        QString belgeler = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (belgeler.isEmpty() || !QFileInfo(belgeler).isDir())
            belgeler = QDir::homePath();
        QStringList klasorler;
        // Records the folder offered on each open and cancels. The second click shows that a
        // cancelled dialog leaves the start folder unchanged.
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            klasorler << i.klasor;
            return DosyaSecimi::Sonuc(); // cancelled: the folder stays
        });
        m_form->KaydetButonClick();
        m_form->KaydetButonClick();
        DosyaSecimi::setInterceptor(nullptr);
        QCOMPARE(klasorler, (QStringList{belgeler, belgeler}));
    }

    // A script that never ends: a click on the busy dialog's İptal ends it within two seconds
    // and the next report runs; past the time limit it ends by itself, and a box says so.
    void sonsuzRapor()
    {
        m_secim = [](TRaporSecimForm &f) { f.TumPersonelBox->setChecked(true); };
        QSignalSpy bitti(m_form.get(), &TRaporForm::raporBitti);
        m_form->RaporDugmesi(QStringLiteral("Sonsuz Rapor"))->click();
        QVERIFY(m_form->calisiyor());
        // Waits for the script's 5 % before cancelling, so the script is surely in its endless
        // loop.
        QVERIFY(QTest::qWaitFor([] { return IslemDurumForm && IslemDurumForm->DurumBar->value() == 5; }, 10000));
        QElapsedTimer sure;
        sure.start();
        // A real mouse click on İptal, not a programmatic click().
        QTest::mouseClick(IslemDurumForm->KapatButon, Qt::LeftButton);
        // Ending an endless script must take less than 2 s, counted from the click.
        QVERIFY(bitti.wait(2000));
        QVERIFY2(sure.elapsed() < 2000, qPrintable(QString::number(sure.elapsed())));
        QVERIFY(!m_form->calisiyor());
        QVERIFY(m_form->RaporBar->isEnabled());
        // A report run right after the stopped one works, and no box was shown for the cancel.
        QVERIFY(calistir(QStringLiteral("Hızlı Rapor")));
        QVERIFY(m_form->GorunenHtml.contains(QStringLiteral("hızlı rapor")));
        QVERIFY(m_mesajlar.isEmpty());

        // A 1 s limit, restored straight after the run and before any check that could return
        // early, so later tests keep the normal limit.
        const PhpLimits onceki = PhpRunner::instance().limits();
        PhpLimits kisa = onceki;
        kisa.seconds = 1;
        PhpRunner::instance().setLimits(kisa);
        const bool bittiMi = calistir(QStringLiteral("Sonsuz Rapor"));
        PhpRunner::instance().setLimits(onceki);
        QVERIFY(bittiMi);
        // Only the time-limit case raises a box, and it names the limit.
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar[0].metin.contains(QStringLiteral("süre sınırını aştığı için durduruldu")),
                 qPrintable(m_mesajlar[0].metin));
        // A run stopped by the limit leaves the previous report on screen.
        QVERIFY(m_form->GorunenHtml.contains(QStringLiteral("hızlı rapor"))); // the last report stays
        QVERIFY(QTest::qWaitFor([] { return IslemDurumForm.isNull(); }, 5000));
    }

    void kaydet()
    {
        // The folder is made here; kayitPenceresi later expects the save dialog to open in it.
        const QString yol = m_program.filePath(QStringLiteral("kayit/rapor.xls"));
        QDir().mkpath(QFileInfo(yol).absolutePath());
        m_form->GorunenHtml = QStringLiteral("<p>Ayşe Şahin</p>\r\n");
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            DosyaSecimi::Sonuc s;
            // Only a save request with the store's own filter gets an answer; any other request
            // gets an empty result, which counts as cancelled.
            if (i.tur == DosyaSecimi::Kaydet && i.filtre == RaporDeposu::KayitFiltresi()) {
                s.yollar = {yol};
                // The first filter is the Excel one, so the store adds ".xls" even to a name that
                // has it: "kayit/rapor.xls" becomes "kayit/rapor.xls.xls".
                s.secilenFiltre = i.filtre.section(QStringLiteral(";;"), 0, 0);
            }
            return s;
        });
        m_form->KaydetButonClick();
        DosyaSecimi::setInterceptor(nullptr);
        // The file holds the displayed HTML byte for byte, CR LF included.
        QCOMPARE(dosyaOku(yol + QStringLiteral(".xls")), QByteArray("<p>Ayşe Şahin</p>\r\n"));
    }

    // After a save, the dialog opens in that file's folder; there, at the screen's size, its
    // columns (size, type, date) show their texts whole. Saved as build/screens/RaporKaydet.png.
    void kayitPenceresi()
    {
        QVERIFY(QtTurkcesi::yukle()); // as the program starts: Qt's dialogs in Turkish
        const QString klasor = m_program.filePath(QStringLiteral("kayit"));
        // The folder of the last save, the one kaydet wrote into.
        QCOMPARE(RaporCiktisi::KayitKlasoru(), klasor);
        QString acilan;
        QStringList kesik;
        int satir = 0;
        QSize boyut;
        // The callback inspects the dialog that opens and then closes it, so KaydetButonClick
        // returns.
        modalGelince([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            // The file list is found by object name; without it nothing is measured, satir stays 0
            // and the test fails.
            auto *liste = w->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (d && liste) {
                acilan = d->directory().absolutePath();
                // Rows may be filled in after the dialog opens, so this waits up to 5 s before
                // counting and measuring.
                QTest::qWaitFor([&] { return liste->model()->rowCount(liste->rootIndex()) > 0; }, 5000);
                saveScreenshot(w, QStringLiteral("RaporKaydet"));
                satir = liste->model()->rowCount(liste->rootIndex());
                const QFontMetrics fm(liste->font());
                for (int r = 0; r < satir; ++r)
                    for (int c = 1; c < liste->header()->count(); ++c) {
                        const QString metin = liste->model()->index(r, c, liste->rootIndex()).data().toString();
                        // Six pixels are allowed for the cell's margins. An 80 px text in an 84 px
                        // column needs 86 px, so it counts as cut.
                        if (fm.horizontalAdvance(metin) + 6 > liste->header()->sectionSize(c))
                            kesik << metin;
                    }
                // The frame size is compared later with the screen's available area, so the dialog
                // must fit on the screen.
                boyut = w->frameGeometry().size();
            }
            w->close();
        });
        m_form->KaydetButonClick();
        QCOMPARE(acilan, klasor);
        QVERIFY(satir > 0);
        QVERIFY2(kesik.isEmpty(), qPrintable(kesik.join(u'|')));
        const QSize ekran = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY(boyut.width() <= ekran.width() && boyut.height() <= ekran.height());
    }

    void anaSayfayaKopyala()
    {
        QString kopyalanan;
        // The hook receives the text the action copies; the action must pass the engine's last
        // output.
        TRaporForm::anaSayfayaKopyala = [&](const QString &m) { kopyalanan = m; };
        m_form->AnaSayfayaKopyala1->trigger();
        QCOMPARE(kopyalanan, m_form->Motor->SonRaporCiktisi);
        TRaporForm::anaSayfayaKopyala = nullptr;
    }

    // Rows: not kept gives today as the end date, kept gives the stored end date, and monthly
    // gives one calendar month from 2027-01-15, ending 2027-02-14.
    void puantajFormu_data()
    {
        QTest::addColumn<bool>("sakla");
        QTest::addColumn<bool>("aylik");
        QTest::addColumn<QDate>("bitis");
        QTest::newRow("not kept") << false << false << QDate::currentDate();
        QTest::newRow("kept") << true << false << QDate(2026, 11, 20);
        // Monthly: a calendar month from the start, whatever the end date was.
        QTest::newRow("kept, monthly") << true << true << QDate(2027, 2, 14);
    }

    void puantajFormu()
    {
        QFETCH(bool, sakla);
        QFETCH(bool, aylik);
        QFETCH(QDate, bitis);
        TKayitliSecim k;
        k.sakla = sakla;
        k.personelListesi = QStringLiteral("('7','9')");
        k.baslangic = QDate(2027, 1, 15);
        // Earlier than the start on purpose, so the monthly row proves its end date comes from the
        // start and not from k.bitis.
        k.bitis = QDate(2026, 11, 20);
        k.tumPersonel = false;
        k.aylik = aylik;
        TPuantajHesapForm f;
        // Checked first, so the test can see the kept choice clear it.
        f.TumPersonelBox->setChecked(true);
        TRaporForm::PuantajFormunuHazirla(f, k);
        QCOMPARE(f.Tag, 0);
        QCOMPARE(f.SaklaBox->isChecked(), sakla);
        QCOMPARE(f.PersonelListesi, sakla ? k.personelListesi : QString());
        // The "all persons" box is unchecked only when a kept list of persons replaces it.
        QCOMPARE(f.TumPersonelBox->isChecked(), !sakla);
        QCOMPARE(f.BaslangicEdit->date(), sakla ? k.baslangic : QDate::currentDate());
        QCOMPARE(f.BitisEdit->date(), bitis);
    }

    void posta_data()
    {
        QTest::addColumn<int>("mode");
        // Implicit TLS is selected by SSL_Durum=1 and STARTTLS by 0; the server should see TLS in
        // both modes.
        QTest::newRow("implicit TLS") << int(SmtpTestServer::ImplicitTls);
        QTest::newRow("STARTTLS") << int(SmtpTestServer::StartTls);
    }

    // Two users (one without an address is passed over) and a free address: three messages,
    // each to its one address, with the report as the HTML part and a plain reading of it.
    void posta()
    {
        QFETCH(int, mode);
        const auto m = SmtpTestServer::Mode(mode);
        // The server accepts only the user "rapor" with Parola.
        SmtpTestServer sunucu(m, m_sertifika, QStringLiteral("rapor"), Parola);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        otoMail(
            QStringLiteral("[Mail]\r\nSMTP_Server=127.0.0.1\r\nSMTP_Port=%1\r\nSMTP_User=rapor\r\nSMTP_Password=%2\r\n"
                           "Kimden=rapor@firma.com.tr\r\nSSL_Durum=%3\r\nSMTP_CAFile=%4\r\n")
                .arg(sunucu.port())
                .arg(Parola)
                .arg(m == SmtpTestServer::ImplicitTls ? 1 : 0)
                .arg(m_sertifika.certFile)
                .toUtf8());
        const QString html = QStringLiteral("<html><body><h1>Aylık Puantaj Özeti</h1><table><tr><td>Ayşe Şahin</td>"
                                            "<td>176:00</td></tr></table></body></html>\r\n");
        m_form->GorunenHtml = html;
        // User 23 is marked too, but its empty address means it is passed over, which leaves three
        // messages.
        TRaporForm::adresSecimi = [](TMailAdresSecimForm &f) {
            f.setIsaretli(21, true);
            f.setIsaretli(22, true);
            f.setIsaretli(23, true);
            f.AdresEdit->setText(QStringLiteral("mudur@firma.com.tr"));
            return true;
        };
        // The signal's first argument is true when mailing succeeded.
        QSignalSpy bitti(m_form.get(), &TRaporForm::postaBitti);
        m_form->EPostaGnder1->trigger();
        QVERIFY(bitti.wait(30000));
        QCOMPARE(bitti.first().first().toBool(), true);
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        QVERIFY(sunucu.waitForMessages(3));
        const QList<QJsonObject> gelen = sunucu.messages();
        QCOMPARE(gelen.size(), 3);
        QStringList alicilar;
        for (const QJsonObject &g : gelen) {
            const QJsonArray rcpt = g[QStringLiteral("rcpt_tos")].toArray();
            // Each message has exactly one recipient: one message per address, not one message
            // sent to all of them.
            QCOMPARE(rcpt.size(), 1);
            alicilar << rcpt[0].toString();
            QVERIFY(g[QStringLiteral("tls")].toBool());
            QCOMPARE(g[QStringLiteral("subject")].toString(), Aciklama + QStringLiteral(" Rapor"));
            QCOMPARE(g[QStringLiteral("from")].toString(), QStringLiteral("rapor@firma.com.tr"));
            const QJsonArray parcalar = g[QStringLiteral("parts")].toArray();
            QCOMPARE(parcalar.size(), 2);
            QCOMPARE(parcalar[1][QStringLiteral("type")].toString(), QStringLiteral("text/html"));
            // Line ends are made alike before comparing, since the HTML part may arrive with
            // different line ends.
            QCOMPARE(
                parcalar[1][QStringLiteral("text")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                QString(html).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            // Part 0 is the plain reading of the report and must still hold the person's name.
            QVERIFY(parcalar[0][QStringLiteral("text")].toString().contains(QStringLiteral("Ayşe Şahin")));
        }
        // Users by name, then the free address.
        QCOMPARE(alicilar, (QStringList{QStringLiteral("ahmet@firma.com.tr"), QStringLiteral("zeynep@firma.com.tr"),
                                        QStringLiteral("mudur@firma.com.tr")}));
        TRaporForm::adresSecimi = nullptr;
    }

    void postaHatalari_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("hata"); // empty: nothing sent and nothing said
        // With no address at all, nothing is sent, no box is shown, and the signal still reports
        // true.
        QTest::newRow("no address") << Parola << QString() << QString();
        QTest::newRow("wrong password") << QStringLiteral("yanlis") << QStringLiteral("mudur@firma.com.tr")
                                        << QStringLiteral("kabul etmedi");
    }

    void postaHatalari()
    {
        QFETCH(QString, parola);
        QFETCH(QString, adres);
        QFETCH(QString, hata);
        // The server always expects Parola; the row's own password goes into the settings file.
        SmtpTestServer sunucu(SmtpTestServer::ImplicitTls, m_sertifika, QStringLiteral("rapor"), Parola);
        QVERIFY2(sunucu.isRunning(), qPrintable(sunucu.error()));
        otoMail(
            QStringLiteral("[Mail]\r\nSMTP_Server=127.0.0.1\r\nSMTP_Port=%1\r\nSMTP_User=rapor\r\nSMTP_Password=%2\r\n"
                           "Kimden=rapor@firma.com.tr\r\nSSL_Durum=1\r\nSMTP_CAFile=%3\r\n")
                .arg(sunucu.port())
                .arg(parola, m_sertifika.certFile)
                .toUtf8());
        QString liste;
        // No user is marked, so the list reads "Hiçbiri".
        TRaporForm::adresSecimi = [&](TMailAdresSecimForm &f) {
            liste = f.KullaniciListesi();
            f.AdresEdit->setText(adres);
            return true;
        };
        QSignalSpy bitti(m_form.get(), &TRaporForm::postaBitti);
        m_form->EPostaGnder1->trigger();
        // The signal may already have come during the trigger; wait is used only when it has not.
        QVERIFY(bitti.count() == 1 || bitti.wait(30000));
        QCOMPARE(liste, QStringLiteral("Hiçbiri"));
        QCOMPARE(bitti.first().first().toBool(), hata.isEmpty());
        if (hata.isEmpty()) {
            QVERIFY(m_mesajlar.isEmpty());
        } else {
            QCOMPARE(m_mesajlar.size(), 1);
            QVERIFY2(m_mesajlar[0].metin.contains(hata), qPrintable(m_mesajlar[0].metin));
            // The error text must not reveal the password that was tried.
            QVERIFY(!m_mesajlar[0].metin.contains(parola));
        }
        // Nothing reaches the server within 300 ms in either row.
        QVERIFY(!sunucu.waitForMessages(1, 300));
        TRaporForm::adresSecimi = nullptr;
    }

    // The prepared messages are named, every one with its address, in an information box (the
    // desktop may take them and open no mail program); an error icon only when no message could
    // be prepared. Saved as
    // build/screens/PostaProgramiYok.png.
    void postaProgramiYoksa_data()
    {
        QTest::addColumn<bool>("hazirlanir");
        QTest::newRow("no mail program") << true;
        QTest::newRow("no message could be prepared") << false;
    }

    void postaProgramiYoksa()
    {
        QFETCH(bool, hazirlanir);
        // An empty server name sends the form down the desktop path of prepared message files.
        otoMail("[Mail]\r\nSMTP_Server=\r\nKimden=rapor@firma.com.tr\r\n");
        m_form->GorunenHtml = QStringLiteral("<p>Ayşe Şahin</p>");
        TRaporForm::adresSecimi = [](TMailAdresSecimForm &f) {
            f.setIsaretli(21, true);
            f.setIsaretli(22, true);
            f.AdresEdit->setText(QStringLiteral("mudur@firma.com.tr"));
            return true;
        };
        // The desktop opens nothing (the offscreen platform has no mail program); a temporary
        // folder that cannot be made leaves nothing prepared.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // A null value means TMPDIR was unset; the guard then unsets it again instead of setting
        // it to empty.
        const QByteArray tmp = qgetenv("TMPDIR");
        const QString dosyaOlanYer = m_program.filePath(QStringLiteral("tmp-bir-dosya"));
        QVERIFY(dosyaYaz(dosyaOlanYer, "x"));
        // TMPDIR pointing at an ordinary file means no temporary folder can be made, so no message
        // is prepared.
        if (!hazirlanir)
            qputenv("TMPDIR", dosyaOlanYer.toUtf8());
        // Restores the URL handler, TMPDIR, the address hook and the box interceptor, even when a
        // check returns early.
        const auto geri = qScopeGuard([this, tmp] {
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acici, "ac");
            if (tmp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmp);
            TRaporForm::adresSecimi = nullptr;
            Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
                m_mesajlar << i;
                return Mesaj::Tamam;
            });
        });
        // The real box, as the clerk sees it.
        Mesaj::setInterceptor(nullptr);
        QString metin;
        QMessageBox::Icon simge = QMessageBox::NoIcon;
        modalGelince([&](QWidget *w) {
            if (auto *kutu = qobject_cast<QMessageBox *>(w)) {
                metin = kutu->text();
                simge = kutu->icon();
                if (hazirlanir)
                    saveScreenshot(kutu, QStringLiteral("PostaProgramiYok"));
            }
            w->close();
        });
        QSignalSpy bitti(m_form.get(), &TRaporForm::postaBitti);
        m_form->EPostaGnder1->trigger();
        // The desktop path finishes during the trigger, so the signal has already come once.
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.first().first().toBool(), hazirlanir);
        if (!hazirlanir) {
            // The error icon is shown only when no message at all could be prepared.
            QCOMPARE(simge, QMessageBox::Critical);
            return;
        }
        QCOMPARE(simge, QMessageBox::NoIcon); // the program's information box
        QVERIFY2(metin.contains(QStringLiteral("Rapor 3 alıcı için posta iletisi olarak hazırlandı")),
                 qPrintable(metin));
        // Users by name, then the free address; each file a message to its one address.
        const QStringList satirlar = metin.section(QStringLiteral("\n\n"), 1).split(u'\n');
        // The part after the first blank line has one "address: file" line per recipient: the
        // users by name, then the free address.
        QCOMPARE(satirlar.size(), 3);
        const QStringList adresler = {QStringLiteral("ahmet@firma.com.tr"), QStringLiteral("zeynep@firma.com.tr"),
                                      QStringLiteral("mudur@firma.com.tr")};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(satirlar[i].startsWith(adresler[i] + QStringLiteral(": ")), qPrintable(satirlar[i]));
            // The path is everything after the first ": ", so the address itself is not part of
            // it.
            const QString dosya = satirlar[i].section(QStringLiteral(": "), 1);
            QVERIFY2(dosya.endsWith(QStringLiteral(".eml")), qPrintable(dosya));
            QVERIFY(dosyaOku(dosya).contains(QStringLiteral("\r\nTo: %1\r\n").arg(adresler[i]).toUtf8()));
        }
    }

    // Without a mail server each address becomes a prepared message the desktop opens.
    void masaustuPostasi()
    {
        otoMail("[Mail]\r\nSMTP_Server=\r\nKimden=rapor@firma.com.tr\r\n");
        m_form->GorunenHtml = QStringLiteral("<p>Ayşe Şahin</p>");
        m_acici.acilanlar.clear();
        // One marked user and the free address give two files, opened in that order.
        TRaporForm::adresSecimi = [](TMailAdresSecimForm &f) {
            f.setIsaretli(21, true);
            f.AdresEdit->setText(QStringLiteral("mudur@firma.com.tr"));
            return true;
        };
        QSignalSpy bitti(m_form.get(), &TRaporForm::postaBitti);
        m_form->EPostaGnder1->trigger();
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.first().first().toBool(), true);
        // Each prepared message is opened on its own.
        QCOMPARE(m_acici.acilanlar.size(), 2);
        const QByteArray ilk = dosyaOku(m_acici.acilanlar[0].toLocalFile());
        QVERIFY(ilk.contains("\r\nTo: zeynep@firma.com.tr\r\n"));
        QVERIFY(ilk.contains("\r\nX-Unsent: 1\r\n"));
        QVERIFY(dosyaOku(m_acici.acilanlar[1].toLocalFile()).contains("\r\nTo: mudur@firma.com.tr\r\n"));
        TRaporForm::adresSecimi = nullptr;
    }
};

// QTEST_MAIN, not the guiless variant, because the test shows widgets and dialogs.
QTEST_MAIN(tst_RaporForm)
#include "tst_raporform.moc"
