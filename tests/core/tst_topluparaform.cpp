// The bulk money screens, the wage raise and the Excel import, offscreen: the warnings, the
// modes' editors, a run shown in the grid, the clean-up on closing, what "Excel'den Al" hands
// the import, and the import screen's settings lock, start row, loading and import with the
// rows passed over listed. Screenshots go to build/screens.
#include "core/AktifKullanici.h"
#include "core/ExcelAvansUnit.h"
#include "core/PersonelSecimUnit.h"
#include "core/TopluAvansListeUnit.h"
#include "core/TopluMaasUnit.h"
#include "core/TopluPrimListeUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/GridText.h"
#include "tests/support/SayiYazimi.h"
#include "tests/support/Screens.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Qt Test fixture that drives the bulk money, wage raise and Excel import screens against one test
// database for the whole run. Each test starts from the rows that init reseeds. Message boxes and
// the person chooser are intercepted, so no dialog waits for a user.
class TestTopluParaForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Becomes the program folder, so every file a screen writes, such as the Dosyalar workbooks
    // and Excel.ini, lands here and disappears with the run.
    QTemporaryDir m_dir;
    // Every message the screens raise, recorded instead of shown. It is cleared in init, and again
    // inside tests before the step whose messages are checked.
    QList<Mesaj::Istek> m_mesajlar;
    // Ids the intercepted person chooser hands back. It is read when the chooser is called, so a
    // test sets it before clicking, and init empties it.
    QList<qint64> m_secilecek;

    // Runs one statement on the test database and reports success, so callers can wrap it in
    // QVERIFY.
    bool sql(const QString &s) { return Db::exec(m_db->db(), s); }
    // Returns each result row as one string with its columns joined by "|", for example
    // "1|2000.00", so whole result sets compare in one QCOMPARE.
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|"), true); }
    // Flattens the recorded messages to "title: text". A message with an empty title shows as ":
    // text", as in the missing-workbook check at the end.
    QStringList mesajlar() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.baslik + QStringLiteral(": ") + i.metin;
        return l;
    }
    // Picks the payroll field by the id stored as item data, not by its text. An id that is absent
    // gives findData -1 and leaves the box with nothing chosen.
    void bordroSec(QComboBox *b, qint64 id) { b->setCurrentIndex(b->findData(id)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before anything runs, so files the screens write go into the temporary directory.
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        AktifKullanici.sifirla();
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        // Every message is answered with Tamam, so any confirmation the screens ask for goes
        // ahead.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        // The chooser always reports success with whatever m_secilecek holds at that moment.
        PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) {
            PersonelSecimi::Sonuc s;
            s.tamam = true;
            s.idler = m_secilecek;
            return s;
        });
        QVERIFY(sql("delete from bordroalanlari"));
        // Only two payroll fields exist for the run: 7 (Avans) used by the deduction tests and 8
        // (Prim) used by the bonus test.
        QVERIFY(sql("insert into bordroalanlari (id, BordroAdi) values (7, 'Avans'), (8, 'Prim')"));
    }
    void cleanupTestCase()
    {
        // Drops all three interceptors, including the file chooser that single tests set and
        // clear, so none outlives the run.
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        DosyaSecimi::setInterceptor({});
        AktifKullanici.sifirla();
    }
    void init()
    {
        m_mesajlar.clear();
        m_secilecek.clear();
        // Runs before each test: the four tables are emptied, then persons 1 to 3 are inserted.
        // Only persons 1 and 2 get a wage from 2026-01-01; the rate and raise checks rely on
        // person 3 having none.
        for (const char *t : {"personel", "personelkesintiler", "personelekgelirler", "personel_ucretleri"})
            QVERIFY(sql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(sql("insert into personel (ID, KartNo, Adi, Soyadi) values (1, '457', 'Ali', 'Yılmaz'), "
                    "(2, '1002', 'Ayşe', 'Kaya'), (3, '1003', 'Can', 'Demir')"));
        QVERIFY(sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2026-01-01', 20000), "
                    "(2, '2026-01-01', 30000)"));
    }

    // The warnings come in a fixed order: date first, then payroll field, then rate. Each is
    // checked by filling in only what the previous warning asked for.
    void paraEkrani()
    {
        TTopluAvansListeForm f(nullptr, m_db->connectionName());
        QCOMPARE(f.windowTitle(), QStringLiteral("Avans ve Kesintiler"));
        // Only the chosen mode's editor is on; "Kayıt varsa sil" shows with the other wages only.
        QVERIFY(!f.OranEdit->isEnabled() && !f.MiktarEdit->isEnabled() && !f.UcretBox->isEnabled());
        f.UcretRadio->setChecked(true);
        QVERIFY(f.UcretBox->isEnabled() && !f.OranEdit->isEnabled());
        QVERIFY(!f.SilBox->isHidden());
        QCOMPARE(f.UcretBox->currentText(), QStringLiteral("Diğer Ücret - 1"));
        f.OranRadio->setChecked(true);
        QVERIFY(f.OranEdit->isEnabled() && f.SilBox->isHidden());

        f.ListeleButonClick();
        QCOMPARE(mesajlar(), QStringList{"UYARI: Tarih seçimini yapmadınız. Lütfen tarihi seçiniz."});
        f.TarihEdit->setValue(QDate(2026, 3, 15));
        // With a date set but no payroll field, the Excel button stops at the field check before
        // anything is opened.
        f.ExcelButonClick();
        QCOMPARE(mesajlar().last(), QStringLiteral("UYARI: Lütfen işlem yapılacak bordro alanını seçiniz."));
        bordroSec(f.BordroBox, 7);
        f.ListeleButonClick();
        QCOMPARE(mesajlar().last(),
                 QStringLiteral("UYARI: Kesinti yapılacak miktarın, personelin maaşına göre oranı giriniz."));

        // 10 % of the wages of the chosen persons; person 3 has no wage.
        m_secilecek = {1, 3};
        f.PersonelSecimButonClick();
        QTest::keyClicks(f.OranEdit, "10");
        // Cleared so that the emptiness check below covers only this listing.
        m_mesajlar.clear();
        f.ListeleButonClick();
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(mesajlar().join('\n')));
        // Worked case: 10 % of person 1's 20000 is 2000.00. Person 3 has no wage and is left out,
        // giving one row and the status line counting one person without a wage.
        QCOMPARE(f.ParaTable->recordCount(), 1);
        QCOMPARE(f.ParaTable->value(0, QStringLiteral("KartNo")).toString(), QStringLiteral("457"));
        const QString gorulen = gridRows(f.ParaGrid).value(0);
        QVERIFY2(gorulen.contains(QStringLiteral("|457|Ali|Yılmaz|15.03.2026|")), qPrintable(gorulen));
        QVERIFY2(gorulen.endsWith(QStringLiteral("|Avans|")), qPrintable(gorulen));
        QVERIFY(f.DurumLabel->text().contains(QStringLiteral("1 personelin o tarihte ücret kaydı yok")));

        // Blank rows for everybody; the one typed stays when the screen closes, the others go.
        m_secilecek.clear();
        f.PersonelSecimButonClick();
        f.ListeleRadio->setChecked(true);
        f.ListeleButonClick();
        QCOMPARE(f.ParaTable->recordCount(), 3);
        // Person 1 already holds 2000 from the rate run, so persons 2 and 3 are the blank rows.
        QCOMPARE(f.bosSatirlar().size(), 2);
        const int satir = f.ParaTable->locate(QStringLiteral("PersonelId"), 2);
        QVERIFY(f.ParaTable->setCurrentRow(satir));
        // Typing into person 2 leaves only person 3 blank. On accept that row is removed, so the
        // table keeps 2000.00 and 75.50.
        QVERIFY(f.ParaTable->setValue(satir, QStringLiteral("Ucret"), QStringLiteral("75.5")));
        saveScreenshot(&f);
        f.accept();
        QCOMPARE(satirlar("select PersonelId, Ucret from personelkesintiler order by PersonelId"),
                 (QStringList{"1|2000.00", "2|75.50"}));
    }

    // An amount typed into the money grid's cell the way a clerk types it is stored as meant,
    // whatever the desktop's language; deductions may be negative; a text that is no number (or
    // could be two) is refused with a message and the cell keeps its amount.
    void miktarYazimi_data() { SayiYazimi::satirlar(true, QStringLiteral("0.00"), QStringLiteral("0,00")); }
    // Data-driven: each row sets the desktop language through SayiYazimi::Yerel, types a text into
    // the amount cell and gives the stored and shown amount. SayiYazimi::Red as the stored value
    // means the text must be refused.
    void miktarYazimi()
    {
        QFETCH(QString, yerel);
        QFETCH(QString, yazilan);
        QFETCH(QString, saklanan);
        QFETCH(QString, gorunen);
        SayiYazimi::Yerel masaustu(yerel);
        QVERIFY(sql("insert into personelkesintiler (PersonelId, Tarih, BordroId, Ucret) values "
                    "(1, '2026-03-15', 7, 29650)"));
        TTopluAvansListeForm f(nullptr, m_db->connectionName());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.TarihEdit->setValue(QDate(2026, 3, 15));
        bordroSec(f.BordroBox, 7);
        f.ListeleRadio->setChecked(true);
        m_secilecek = {1};
        f.PersonelSecimButonClick();
        f.ListeleButonClick();
        QCOMPARE(f.ParaTable->recordCount(), 1);
        // The column is looked up by field name through sourceColumn and the grid's proxy, rather
        // than by a fixed position.
        const QModelIndex hucre = f.ParaGrid->proxy()->index(0, f.ParaGrid->sourceColumn(QStringLiteral("Ucret")));
        QCOMPARE(hucre.data().toString(), QStringLiteral("29.650,00"));

        QTableView *v = f.ParaGrid->view();
        v->setCurrentIndex(hucre);
        v->edit(hucre);
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(hucre));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("29.650,00"));
        SayiYazimi::yaz(editor, yazilan);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!v->indexWidget(hucre)); // the grid commits and closes its editor after the key
        // Saves to the database so that the select below sees what the cell committed.
        QVERIFY(f.Navigator->kaydet());
        const bool red = saklanan == SayiYazimi::Red;
        // The cast fixes two decimals, so 36500.5 reads "36500.50"; ifnull turns a null amount
        // into the text "NULL".
        QCOMPARE(satirlar("select ifnull(cast(Ucret as decimal(15,2)), 'NULL') from personelkesintiler"),
                 QStringList{red ? QStringLiteral("29650.00") : saklanan});
        QCOMPARE(hucre.data().toString(), red ? QStringLiteral("29.650,00") : gorunen);
        if (red) {
            // A refusal must give exactly one message naming the trimmed text, while the stored
            // and shown amounts stay at 29650.
            QTRY_COMPARE(m_mesajlar.size(), 1);
            QVERIFY2(m_mesajlar[0].metin.contains(yazilan.trimmed()), qPrintable(m_mesajlar[0].metin));
        } else {
            // Lets queued events run first, so a late message would still be caught by the check
            // below.
            QTest::qWait(0);
            QVERIFY2(m_mesajlar.isEmpty(), qPrintable(mesajlar().join('\n')));
        }
        if (yerel == QLatin1String("C") && yazilan == QLatin1String("36.500,50"))
            saveScreenshot(&f, QStringLiteral("TopluAvansListeForm-tutar"));
    }

    void primEkrani()
    {
        TTopluPrimListeForm f(nullptr, m_db->connectionName());
        QCOMPARE(f.windowTitle(), QStringLiteral("Prim ve Ek Kazançlar"));
        QCOMPARE(f.UcretRadio->text(), QStringLiteral(" Ücret  Seç :"));
        f.TarihEdit->setValue(QDate(2026, 3, 15));
        bordroSec(f.BordroBox, 8);
        f.AciklamaEdit->setText(QStringLiteral("Mart primi"));
        // What the import is handed.
        QString tablo, yetki, baslik, aciklama;
        int tur = 0;
        qint64 bordro = 0;
        QDate tarih;
        // Replaces opening the import dialog: it receives the prepared import form, copies out
        // what it was given and returns 0 without showing anything.
        f.excelFormunuAc = [&](TExcelAvansForm &e) -> int {
            tablo = e.TabloAdi;
            yetki = e.YetkiAlani;
            baslik = e.windowTitle();
            tur = e.Tur;
            bordro = e.BordroAlaniID;
            tarih = e.AktarimTarihi;
            aciklama = e.AciklamaMetni;
            return 0;
        };
        f.ExcelButonClick();
        QCOMPARE(tablo, QStringLiteral("PersonelEkGelirler"));
        QCOMPARE(yetki, QStringLiteral("PrimMudahale"));
        QCOMPARE(baslik, QStringLiteral("Excelden Prim-Ek Kazanç Aktarma"));
        // For the bonus screen the import is set to type 2, the PersonelEkGelirler table and the
        // PrimMudahale field, with the screen's date, field and description.
        QCOMPARE(tur, 2);
        QCOMPARE(bordro, qint64(8));
        QCOMPARE(tarih, QDate(2026, 3, 15));
        QCOMPARE(aciklama, QStringLiteral("Mart primi"));
        m_secilecek = {2, 3};
        f.PersonelSecimButonClick();
        f.MiktarRadio->setChecked(true);
        // Typed with a decimal comma, the amount 0,3 is stored as 0.30. In amount mode the rows
        // are written on listing, and person 3 gets one too because no wage is needed.
        QTest::keyClicks(f.MiktarEdit, "0,3");
        f.ListeleButonClick();
        QCOMPARE(satirlar("select PersonelId, Ucret, Aciklama from personelekgelirler order by PersonelId"),
                 (QStringList{"2|0.30|Mart primi", "3|0.30|Mart primi"}));
        QCOMPARE(f.ParaTable->recordCount(), 2);
        saveScreenshot(&f);
    }

    void maasEkrani()
    {
        TTopluMaasForm f(nullptr, m_db->connectionName());
        QCOMPARE(f.windowTitle(), QStringLiteral("Toplu Maaş Arttırımı"));
        QVERIFY(f.OranEdit->isEnabled() && !f.MiktarEdit->isEnabled());
        f.TarihEdit->setValue(QDate(2026, 3, 1));
        QTest::keyClicks(f.OranEdit, "10");
        f.BaslatButonClick();
        // Without a chosen person or "all persons" the raise stops at this warning and writes
        // nothing.
        QCOMPARE(mesajlar(), QStringList{"UYARI: Lütfen maaş arttırımı yapılacak personeli seçiniz."});
        f.TumPersonelBox->setChecked(true);
        f.BaslatButonClick();
        QCOMPARE(mesajlar().last(), QStringLiteral("UYARI: Maaş arttırım işlemi gerçekleşmiştir"));
        // The success text carries the UYARI title but is raised as an information message.
        QCOMPARE(m_mesajlar.last().simge, Mesaj::Bilgi);
        QCOMPARE(satirlar("select PersonelID, AylikUcreti from personel_ucretleri where Tarih = '2026-03-01' "
                          "order by PersonelID"),
                 (QStringList{"1|22000.00000", "2|33000.00000", "3|0.00000"}));
        f.MiktarRadio->setChecked(true);
        QVERIFY(f.MiktarEdit->isEnabled() && !f.OranEdit->isEnabled());
        saveScreenshot(&f);
    }

    // The import screen of a new installation, whose default workbook is not there: it opens
    // without a message and says in the screen what to do; a workbook chosen clears the mark.
    void excelEkraniDosyasiz()
    {
        // Type 2's default workbook path. It is removed first so that the screen meets it missing.
        const QString yol = m_dir.filePath(QStringLiteral("Dosyalar/EkKazanclar.xls"));
        QFile::remove(yol);
        TExcelAvansForm f(nullptr, m_db->connectionName());
        f.Tur = 2;
        f.EkraniHazirla();
        // Loading runs in the background; waiting on Runner keeps the checks from racing it.
        QVERIFY(f.Runner->wait());
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(mesajlar().join('\n')));
        QCOMPARE(f.DosyaAdiEdit->text(), yol);
        QCOMPARE(f.SonucLabel->text(), QStringLiteral("Excel dosyası bulunamadı: %1. \"Ayarları Değiştir\", sonra "
                                                      "\"Değiştir\" ile bir Excel dosyası seçin.")
                                           .arg(yol));
        // A non-empty style sheet is the mark on the file field that the workbook is missing;
        // choosing a workbook clears it again.
        QVERIFY(!f.DosyaAdiEdit->styleSheet().isEmpty());
        QCOMPARE(f.v_Excel->rowCount(), 0);

        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &) { return DosyaSecimi::Sonuc{{avansXls()}, {}}; });
        f.DegistirButonClick();
        QVERIFY(f.Runner->wait());
        // Reset at once so that the file chooser answer cannot leak into the next test.
        DosyaSecimi::setInterceptor({});
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(f.DosyaAdiEdit->styleSheet(), QString());
        // The fixture workbook holds 8 rows, all read into the grid.
        QCOMPARE(f.v_Excel->rowCount(), 8);
        QCOMPARE(f.SonucLabel->text(), QStringLiteral("8 satır okundu."));
    }

    // The import screen: a first opening writes the default settings and loads the workbook;
    // the settings stay locked until "Ayarları Değiştir"; "İptal" puts them back; the start row
    // re-marks the rows without reading again; "Aktar" writes and lists what it passed over.
    void excelEkrani()
    {
        // Without a type set, the screen's default workbook is Kesintiler.xls, so the fixture is
        // copied to that name before opening.
        const QString yol = m_dir.filePath(QStringLiteral("Dosyalar/Kesintiler.xls"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Dosyalar")));
        QFile::remove(yol);
        QVERIFY(QFile::copy(avansXls(), yol));
        QVERIFY(sql("update personel set KartNo = '457' where ID = 1"));
        TExcelAvansForm f(nullptr, m_db->connectionName());
        f.BordroAlaniID = 7;
        f.AciklamaMetni = QStringLiteral("Excel");
        f.EkraniHazirla();
        QVERIFY(f.Runner->wait());
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(mesajlar().join('\n')));
        // A first opening writes its defaults into Excel.ini under a KesintiAktar section.
        QVERIFY(dosyaOku(m_dir.filePath(QStringLiteral("Dosyalar/Excel.ini"))).contains("[KesintiAktar]"));
        QCOMPARE(f.v_Excel->rowCount(), 8);
        QCOMPARE(f.KartNoBox->itemText(0), QStringLiteral("A- Kart No"));
        // The grid header joins the column letter and text without a space, while the combo item
        // puts a space after the dash.
        QCOMPARE(f.v_Excel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A-Kart No"));
        QCOMPARE(f.v_Excel->headerData(5, Qt::Horizontal).toString(), QStringLiteral("F-Ücret"));
        // Locked settings: import allowed, save hidden and the choice boxes disabled.
        QVERIFY(f.kilitli() && f.AktarButon->isEnabled() && f.KaydetButon->isHidden());
        QVERIFY(!f.KartNoBox->isEnabled() && f.TarihEdit->isHidden());

        f.AyarButonClick();
        // While settings are being edited the import is disabled and the save button shows.
        QVERIFY(!f.kilitli() && !f.AktarButon->isEnabled() && !f.KaydetButon->isHidden());
        QVERIFY(f.KartNoBox->isEnabled() && !f.SicilNoBox->isEnabled());
        f.SicilNoRadio->setChecked(true);
        QVERIFY(!f.KartNoBox->isEnabled() && f.SicilNoBox->isEnabled());
        f.TarihDosyaBox->setChecked(false);
        QVERIFY(!f.TarihEdit->isHidden() && !f.TarihBox->isEnabled());
        f.BaslangicEdit->setValue(3);
        QVERIFY(f.v_Excel->baslikMi(1));
        // At start row 3, row index 1 counts as a header and the box names column A by that row's
        // cell.
        QCOMPARE(f.KartNoBox->itemText(0), QStringLiteral("A- 00457"));
        // Cancel restores the saved settings without reading the workbook again: card-number mode,
        // start row 2, dates from the file, and row 1 no longer a header.
        f.IptalButonClick();
        QVERIFY(f.kilitli());
        QCOMPARE(f.ayarlar().SicilNodanAl, 0);
        QCOMPARE(f.ayarlar().BaslangicSatir, 2);
        QVERIFY(f.KartNoRadio->isChecked() && f.TarihDosyaBox->isChecked());
        QVERIFY(!f.v_Excel->baslikMi(1));

        f.AktarButonClick();
        QVERIFY(f.Runner->wait());
        // Dates come from the file because TarihDosyaBox was restored to checked, and each record
        // carries the description "Excel".
        QCOMPARE(satirlar("select PersonelID, Tarih, Ucret, Aciklama from personelkesintiler order by Tarih"),
                 (QStringList{"1|2024-03-05|1250.50|Excel", "2|2024-03-06|300.25|Excel", "3|2024-03-07|10.00|Excel"}));
        QCOMPARE(f.sonSonuc().atlananlar.size(), 4);
        // Worked case: of 8 rows read, the first is the header at start row 2. The other 7 give 3
        // records written and 4 listed as passed over.
        QCOMPARE(f.SonucLabel->text(), QStringLiteral("3 kayıt aktarıldı, 4 satır aktarılmadı."));
        saveScreenshot(&f);

        // Another workbook through "Değiştir" that does not exist: said, and the grid stays.
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &) {
            return DosyaSecimi::Sonuc{{m_dir.filePath(QStringLiteral("yok.xlsx"))}, QString()};
        });
        m_mesajlar.clear();
        f.DegistirButonClick();
        // A missing chosen file gives a message with an empty title; the grid keeps its 8 rows.
        QCOMPARE(mesajlar(), QStringList{": Dosya Bulunamadı:" + m_dir.filePath(QStringLiteral("yok.xlsx"))});
        QCOMPARE(f.v_Excel->rowCount(), 8);
    }
};

// Creates the application and runs the private slots in declared order, with init before each test
// function.
QTEST_MAIN(TestTopluParaForm)
#include "tst_topluparaform.moc"
