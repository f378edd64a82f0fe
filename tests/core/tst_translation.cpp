/*
 * Checks that a language file in Dosyalar under the program folder translates forms by their
 * components' object names, and that captions the file lacks are written back to it. Each test
 * starts from init, which closes any loaded file, deletes the folder and resets ProgramAyarlari. A
 * test then writes the file with yaz, loads it through yukle with a fresh main window, and builds
 * a DenemeForm, whose construction is where the translation is expected to take effect. metin
 * reads a component's current caption by its key and tasarim lists the designed captions, so every
 * key can be compared against either a translation or the design.
 */
#include "core/DilUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBase.h"
#include "tests/support/Dosya.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A small form with one component of each translated kind, plus things that must be left alone.
class DenemeForm : public FormBase
{
public:
    // formHazirla comes last so that every object name, from which the tests' keys are built, is
    // already set when it runs.
    explicit DenemeForm(QWidget *parent = nullptr) : FormBase(parent)
    {
        setObjectName("DenemeForm");
        setWindowTitle("Deneme");
        kaydet = ad<QPushButton>(new QPushButton("Kaydet", this), "KaydetButon");
        etiket = ad<QLabel>(new QLabel("Adı", this), "AdLabel");
        kutu = ad<QGroupBox>(new QGroupBox("Genel", this), "GenelBox");
        secim = ad<QCheckBox>(new QCheckBox("Aktif", kutu), "AktifCheck");
        sekmeler = ad<QTabWidget>(new QTabWidget(this), "Sekmeler");
        // The page is created without a parent and taken over by addTab; its key is the page's
        // object name, and the tab text at index 0 is what changes.
        sekmeler->addTab(ad<QWidget>(new QWidget, "GenelSayfa"), "Genel Bilgiler");
        tur = ad<QButtonGroup>(new QButtonGroup(this), "TurGrup");
        // r0 has no object name and r1 has one, yet both are expected under TurGrup0 and TurGrup1,
        // built from the group's name and the id given to addButton.
        auto *r0 = new QRadioButton("Giriş", this);
        auto *r1 = new QRadioButton("Çıkış", this);
        r1->setObjectName("CikisRadio"); // an item of a named group goes by the group's key
        tur->addButton(r0, 0);
        tur->addButton(r1, 1);
        durum = ad<QComboBox>(new QComboBox(this), "DurumCombo");
        // The item data, not the row, names an item: data 1 gives the key DurumCombo1 for row 0,
        // and data 2 gives DurumCombo2 for row 1.
        durum->addItem("Açık", 1);
        durum->addItem("Kapalı", 2);
        menu = ad<QMenu>(new QMenu("Dosya", this), "DosyaItem");
        sil = ad<QAction>(menu->addAction("Sil"), "SilItem");
        izgara = ad<QTableView>(new QTableView(this), "Izgara");
        auto *model = new QStandardItemModel(0, 2, izgara);
        model->setHorizontalHeaderLabels({"Kod", "Adı"});
        izgara->setModel(model);
        // The sutunAdlari property names the header columns by position: column 0 is KodSutun and
        // column 1 is AdSutun.
        izgara->setProperty("sutunAdlari", QStringList{"KodSutun", "AdSutun"});
        // The data grid's columns come from its description, whether a model is bound or not.
        kisiler = ad<DataGrid>(new DataGrid(this), "KisiGrid");
        // Keys for these columns join the grid's name and each column's field, so KisiGrid and Adi
        // give KisiGridAdi for the caption at index 1.
        kisiler->setColumns({GridColumn("KartNo", "Kart No"), GridColumn("Adi", "Adı")});
        // No object name, so no key: its text is expected to stay as designed.
        adsiz = new QPushButton("Adsız", this);
        // A child dialog is a form of its own: its components are not this form's.
        auto *cocuk = new QDialog(this);
        cocuk->setObjectName("CocukForm");
        // CocukButon is known to metin but left out of tasarim, and the file must gain neither a
        // CocukForm section nor a CocukButon key in DenemeForm.
        cocukDugme = ad<QPushButton>(new QPushButton("Çocuk", cocuk), "CocukButon");
        formHazirla();
    }
    // Sets the name and hands back the same pointer, so a component can be created, named and
    // stored in one expression.
    template <class T> static T *ad(T *o, const char *name)
    {
        o->setObjectName(name);
        return o;
    }
    QPushButton *kaydet, *adsiz, *cocukDugme;
    QLabel *etiket;
    QGroupBox *kutu;
    QCheckBox *secim;
    QTabWidget *sekmeler;
    QButtonGroup *tur;
    QComboBox *durum;
    QMenu *menu;
    QAction *sil;
    QTableView *izgara;
    DataGrid *kisiler;
};

// The translated text of a component, by the key that names it in the language file.
QString metin(DenemeForm &f, const QString &anahtar)
{
    // The table is rebuilt on each call and its lambdas capture f and m by reference, so each
    // caption is read from the live form when the lambda runs.
    auto *m = f.izgara->model();
    const QHash<QString, std::function<QString()>> metinler = {
        {"FormCaption", [&] { return f.windowTitle(); }},
        {"KaydetButon", [&] { return f.kaydet->text(); }},
        {"AdLabel", [&] { return f.etiket->text(); }},
        {"GenelBox", [&] { return f.kutu->title(); }},
        {"AktifCheck", [&] { return f.secim->text(); }},
        {"GenelSayfa", [&] { return f.sekmeler->tabText(0); }},
        {"TurGrup0", [&] { return f.tur->button(0)->text(); }},
        {"TurGrup1", [&] { return f.tur->button(1)->text(); }},
        {"DurumCombo1", [&] { return f.durum->itemText(0); }},
        {"DurumCombo2", [&] { return f.durum->itemText(1); }},
        {"DosyaItem", [&] { return f.menu->title(); }},
        {"SilItem", [&] { return f.sil->text(); }},
        {"KodSutun", [&] { return m->headerData(0, Qt::Horizontal).toString(); }},
        {"AdSutun", [&] { return m->headerData(1, Qt::Horizontal).toString(); }},
        {"KisiGridKartNo", [&] { return f.kisiler->columns().at(0).caption; }},
        {"KisiGridAdi", [&] { return f.kisiler->columns().at(1).caption; }},
        {"CocukButon", [&] { return f.cocukDugme->text(); }},
    };
    // An unknown key falls back to a lambda returning the text <no such key>, so a mistyped key
    // fails its comparison instead of calling an empty std::function.
    return metinler.value(anahtar, [&] { return QStringLiteral("<no such key>"); })();
}

// Every caption of the form as designed, in the order the file receives them.
const QList<QPair<QString, QString>> &tasarim()
{
    // The order is the order in which missing keys are expected to be appended to a section, as
    // checked in missingCaptionsWrittenBack; the child dialog's key is not listed.
    static const QList<QPair<QString, QString>> liste = {
        {"FormCaption", "Deneme"}, {"KaydetButon", "Kaydet"}, {"AdLabel", "Adı"},
        {"GenelBox", "Genel"},     {"AktifCheck", "Aktif"},   {"GenelSayfa", "Genel Bilgiler"},
        {"TurGrup0", "Giriş"},     {"TurGrup1", "Çıkış"},     {"DurumCombo1", "Açık"},
        {"DurumCombo2", "Kapalı"}, {"DosyaItem", "Dosya"},    {"SilItem", "Sil"},
        {"KodSutun", "Kod"},       {"AdSutun", "Adı"},        {"KisiGridKartNo", "Kart No"},
        {"KisiGridAdi", "Adı"},
    };
    return liste;
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The file name matches yukle's default language, Ingilizce.
    QString dilYolu() const { return m_dir.filePath("Dosyalar/Ingilizce.ini"); }
    // Records a failure if dosyaYaz returns false; QVERIFY returns from this helper only, so the
    // calling test goes on.
    void yaz(const QByteArray &icerik) { QVERIFY(dosyaYaz(dilYolu(), icerik)); }
    QByteArray oku() { return dosyaOku(dilYolu()); }
    // The main window, translated by the load with the section AnaSayfa.
    QMainWindow *anaForm()
    {
        // The caller owns the window; PersonelButon is its one named component, and it is looked
        // up in section AnaSayfa, not in a section named after AnaForm.
        auto *w = new QMainWindow;
        w->setObjectName("AnaForm");
        w->setWindowTitle("Quillbrook Orvan");
        auto *b = new QPushButton("Personel Tanımları", w);
        b->setObjectName("PersonelButon");
        return w;
    }
    bool yukle(QMainWindow *w, const QString &dil = QStringLiteral("Ingilizce"))
    {
        // The language comes from ProgramAyarlari.Dil, so it is set before DilDosyasiYukle runs.
        ProgramAyarlari.Dil = dil;
        return DilDosyasiYukle(w);
    }

private slots:
    void init()
    {
        // The loaded file is closed before its folder is removed and the settings are reset, so no
        // test sees the previous test's file or language.
        DilDosyasiKapat();
        QDir(m_dir.filePath("Dosyalar")).removeRecursively();
        ProgramFolder::setPath(m_dir.path());
        ProgramAyarlari = ProgramAyarlariVeri();
        ProgramAyarlari.ProgramKlasoru = ProgramFolder::path();
    }
    void cleanup() { DilDosyasiKapat(); }

    void translatesEachKind_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("form caption") << "FormCaption"
                                      << "Trial";
        QTest::newRow("button") << "KaydetButon"
                                << "Save";
        QTest::newRow("label, Turkish text") << "AdLabel"
                                             << "Adı ve Soyadı (çğıöşü)";
        QTest::newRow("group box") << "GenelBox"
                                   << "General";
        QTest::newRow("check box") << "AktifCheck"
                                   << "Active";
        QTest::newRow("tab page") << "GenelSayfa"
                                  << "General data";
        QTest::newRow("radio group item 0") << "TurGrup0"
                                            << "In";
        QTest::newRow("radio group item 1") << "TurGrup1"
                                            << "Out";
        QTest::newRow("combo item by value") << "DurumCombo2"
                                             << "Closed";
        QTest::newRow("sub-menu") << "DosyaItem"
                                  << "File";
        QTest::newRow("menu item") << "SilItem"
                                   << "Delete";
        QTest::newRow("grid column") << "AdSutun"
                                     << "Name";
        QTest::newRow("data grid column") << "KisiGridAdi"
                                          << "Name";
    }
    // A language file translates the form's caption and each kind of component; the others
    // keep their design.
    void translatesEachKind()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Each row's file has an AnaSayfa section, without which the file is not used, plus a
        // DenemeForm section holding only that row's key; the row "button", for example, writes
        // KaydetButon=Save.
        yaz(QString("[AnaSayfa]\nPersonelButon=Personnel\n[DenemeForm]\n%1=%2\n").arg(key, value).toUtf8());
        std::unique_ptr<QMainWindow> ana(anaForm());
        QVERIFY(yukle(ana.get()));
        QVERIFY(ProgramAyarlari.DilDosyasiYuklu);

        DenemeForm form;
        QCOMPARE(metin(form, key), value);
        // Every other designed key keeps its design, so a translation reaches only the component
        // it names.
        for (const auto &[k, designed] : tasarim())
            if (k != key)
                QCOMPARE(metin(form, k), designed);
        // Neither the unnamed button nor the child dialog's button is touched by the form's
        // section.
        QCOMPARE(form.adsiz->text(), QStringLiteral("Adsız"));
        QCOMPARE(form.cocukDugme->text(), QStringLiteral("Çocuk"));
    }

    // Only a file with a section AnaSayfa is used: otherwise nothing is translated or written.
    void unusedLanguageFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("dil");
        QTest::addColumn<QByteArray>("icerik");
        // CRLF lines and an empty FormCaption; the byte comparison at the end shows that nothing
        // is written back to a file that is not used.
        QTest::newRow("no AnaSayfa section")
            << true << "Ingilizce" << QByteArray("[DenemeForm]\r\nKaydetButon=Save\r\nFormCaption=\r\n");
        QTest::newRow("empty file") << true << "Ingilizce" << QByteArray();
        QTest::newRow("no file") << false << "Ingilizce" << QByteArray();
        // With Dil empty, even a file that has AnaSayfa is not loaded.
        QTest::newRow("no language set") << true << "" << QByteArray("[AnaSayfa]\n[DenemeForm]\nKaydetButon=Save\n");
    }
    void unusedLanguageFile()
    {
        QFETCH(bool, exists);
        QFETCH(QString, dil);
        QFETCH(QByteArray, icerik);
        if (exists)
            yaz(icerik);
        std::unique_ptr<QMainWindow> ana(anaForm());
        QVERIFY(!yukle(ana.get(), dil));
        QVERIFY(!ProgramAyarlari.DilDosyasiYuklu);
        QVERIFY(!DilDosyasi());

        DenemeForm form;
        for (const auto &[k, designed] : tasarim())
            QCOMPARE(metin(form, k), designed);
        // The "no file" row also expects no file to be created, with oku of the absent file
        // compared to the empty content.
        QCOMPARE(QFileInfo::exists(dilYolu()), exists);
        QCOMPARE(oku(), icerik);
    }

    // One run of a form fills its section with the designed captions in component order; an
    // empty key is filled, a translated one kept; every other line of the file stays.
    void missingCaptionsWrittenBack()
    {
        // The DenemeForm section holds an empty AdLabel, a translated KaydetButon and EskiButon, a
        // key that no component has; a blank line and another section follow.
        const QByteArray bas =
            "\xEF\xBB\xBF; Çeviri: İngilizce\r\n[AnaSayfa]\r\n[DenemeForm]\r\nAdLabel=\r\n"
            "KaydetButon=Kaydet ve Çık\r\nEskiButon=Old\r\n\r\n[KullaniciForm]\r\nBaslik=Kullanıcı\r\n";
        yaz(bas);
        std::unique_ptr<QMainWindow> ana(anaForm());
        QVERIFY(yukle(ana.get()));
        {
            // The form lives only in this block; the file is read after the form has been
            // destroyed.
            DenemeForm form;
            QCOMPARE(form.kaydet->text(), QStringLiteral("Kaydet ve Çık"));
        }
        IniFile dosya(dilYolu());
        // Expected keys are those already in the section, in file order, then each missing
        // designed key in tasarim's order: AdLabel, KaydetButon, EskiButon, FormCaption, GenelBox,
        // AktifCheck and so on.
        QStringList beklenen = {"AdLabel", "KaydetButon", "EskiButon"};
        for (const auto &pair : tasarim())
            if (!beklenen.contains(pair.first))
                beklenen << pair.first;
        QCOMPARE(dosya.keys("DenemeForm"), beklenen);
        // The empty AdLabel now holds Adı; only the translated KaydetButon differs from the
        // design.
        for (const auto &[k, designed] : tasarim())
            QCOMPARE(dosya.readString("DenemeForm", k),
                     k == "KaydetButon" ? QStringLiteral("Kaydet ve Çık") : designed);
        QVERIFY(!dosya.sectionExists("CocukForm"));
        QVERIFY(!dosya.valueExists("DenemeForm", "CikisRadio"));
        QVERIFY(!dosya.valueExists("DenemeForm", "CocukButon"));

        // The lines that were there are all kept, byte for byte and in order.
        const QByteArray sonra = oku();
        // AnaSayfa has gained the main window's PersonelButon with its designed caption and the
        // file's CRLF ending, and the new DenemeForm keys follow EskiButon.
        QVERIFY(sonra.startsWith("\xEF\xBB\xBF; Çeviri: İngilizce\r\n[AnaSayfa]\r\nPersonelButon=Personel Tanımları\r\n"
                                 "[DenemeForm]\r\nAdLabel=Adı\r\n"
                                 "KaydetButon=Kaydet ve Çık\r\nEskiButon=Old\r\n"));
        // The new keys go in before the blank line that ends the section, and KullaniciForm is
        // left untouched.
        QVERIFY(sonra.endsWith("\r\n\r\n[KullaniciForm]\r\nBaslik=Kullanıcı\r\n"));

        // A second creation writes nothing more.
        {
            DenemeForm form;
        }
        // Every key is present after the first run, so the file stays byte for byte the same.
        QCOMPARE(oku(), sonra);
    }

    // The main window is translated with AnaSayfa at load, but never takes its caption from it,
    // and the section gets no FormCaption.
    void mainWindowUsesAnaSayfa()
    {
        // AnaSayfa holds a FormCaption but no PersonelButon, while a section named after the
        // window's object name does hold the button.
        yaz("[AnaSayfa]\nFormCaption=Other title\n[AnaForm]\nPersonelButon=Wrong section\n");
        std::unique_ptr<QMainWindow> ana(anaForm());
        QVERIFY(yukle(ana.get()));
        QCOMPARE(ana->windowTitle(), QStringLiteral("Quillbrook Orvan"));
        auto *b = ana->findChild<QPushButton *>("PersonelButon");
        QCOMPARE(b->text(), QStringLiteral("Personel Tanımları"));
        IniFile dosya(dilYolu());
        // PersonelButon was missing from AnaSayfa, so it was written back with its design, and the
        // FormCaption already there kept its value.
        QCOMPARE(dosya.readString("AnaSayfa", "PersonelButon"), QStringLiteral("Personel Tanımları"));
        QCOMPARE(dosya.readString("AnaSayfa", "FormCaption"), QStringLiteral("Other title"));

        // A second load, with no close in between, reads the rewritten file.
        yaz("[AnaSayfa]\nPersonelButon=Personnel\n");
        std::unique_ptr<QMainWindow> ikinci(anaForm());
        QVERIFY(yukle(ikinci.get()));
        QCOMPARE(ikinci->findChild<QPushButton *>("PersonelButon")->text(), QStringLiteral("Personnel"));
    }

    // The language file is found whatever the case of its name; a closed file translates nothing.
    void fileNameCaseAndClose()
    {
        yaz("[AnaSayfa]\n[DenemeForm]\nKaydetButon=Save\n");
        std::unique_ptr<QMainWindow> ana(anaForm());
        // The file on disk is Ingilizce.ini, while the language is given as ingilizce.
        QVERIFY(yukle(ana.get(), "ingilizce"));
        QCOMPARE(DenemeForm().kaydet->text(), QStringLiteral("Save"));
        // After the close, a new form keeps its designed captions.
        DilDosyasiKapat();
        QCOMPARE(DenemeForm().kaydet->text(), QStringLiteral("Kaydet"));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
