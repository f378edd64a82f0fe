/*
 * Tests how the main window's commands are bound and guarded by the active user's program flags.
 * init shows every optional action, then binds each command with sahteAcicilar to an opener that
 * only records its name in m_acilanlar. Mesaj's interceptor records every message box and answers
 * Tamam, so a test triggers an action and compares what opened with what was said. KorunanKomutlar
 * and KorumasizKomutlar together must name exactly the bound commands. Later tests bind the real
 * screens on a test database, checking FormModalAc's freeing, the code list editors, and the
 * start-up instances kept alive.
 */
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GenelAyarUnit.h"
#include "core/KullaniciUnit.h"
#include "core/PersonelUnit.h"
#include "core/SQLUnit.h"
#include "core/TanimUnit.h"
#include "core/YedeklemeUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/KomutlarUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "terminals/ParmakiziKayitUnit.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {

// The guarded commands and the flags each one needs, as the permission profiles assign them.
const QList<std::pair<QString, QList<int>>> KorunanKomutlar = {
    {"PersonelAC", {1}},
    {"TopluAvansAC", {2}},
    {"TopluPrimAC", {2}},
    {"TopluMaasAC", {17}},
    {"TopluIzinAC", {17}},
    {"TopluYillikIzinHakAC", {17}},
    {"TopluHareketAc", {17}},
    {"PuantajKontrolAC", {17}},
    {"OzelPlanAc", {10}},
    {"TransferAC", {3}},
    {"TransferAyarAC", {3}},
    {"SirketTanimAC", {18}},
    {"DepartmanTanimAc", {19}},
    {"BolumTanimAc", {20}},
    {"DigerKod1TanimAc", {21}},
    {"DigerKod2TanimAc", {22}},
    {"DigerKod3TanimAc", {23}},
    {"MalzemeTanimAC", {20}},
    {"ZimmetAlanTanimAC", {20}},
    {"KullaniciAc", {25}},
    {"CihazTanimAC", {24}},
    {"ParametreAC", {11}},
    {"HesapGrupNav", {11, 13}},
    {"BordroTanimNav", {11, 12}},
    {"TatilTanimNav", {11, 15}},
    {"GunlukPlanNav", {11, 14}},
    {"VardiyaTanimNav", {11, 16}},
    {"YemekhaneVeriTransferi", {3}},
    {"ZamanlanmisGorevAC", {29}},
    {"YedeklemeItem", {26}},
    {"SQLButon", {30}},
};

// These commands must open for a user with every flag at 0. A command in both tables, or in
// neither, breaks the sorted comparison in everyCommandIsClassified.
const QStringList KorumasizKomutlar = {
    "MesaiPlanAC",     "NedenKodAC",  "YillikIzinAyarAC",      "YemekHaklariAC",   "TopluYemekAC",
    "YemekUcretAC",    "YemekOgunAC", "YemekCihazAC",          "AC_PersonelAC",    "AccessCihazAC",
    "GrupYetkiFormAC", "RaporAC",     "OzelHareketRaporButon", "ProgramAyarButon", "HareketDuzenleItem",
};

// A form that counts its living instances, to see what FormModalAc frees.
class SayilanForm : public QDialog
{
public:
    // Shared by every instance: the constructor adds one and the destructor takes one away, so 0
    // after FormModalAc means the form it made was destroyed.
    static inline int yasayan = 0;
    explicit SayilanForm(QWidget *parent) : QDialog(parent) { ++yasayan; }
    ~SayilanForm() override { --yasayan; }
};

using Yetkiler = QList<std::pair<int, quint8>>;

void yetkileriAyarla(const Yetkiler &bayraklar)
{
    // Every flag is cleared first, so an empty list leaves the user with none. Listed values are
    // stored as given, which lets a row try the value 2.
    AktifKullanici.ProgramYetkileri.fill(0);
    for (const auto &[i, deger] : bayraklar)
        AktifKullanici.ProgramYetkileri[size_t(i)] = deger;
}
} // namespace

class TestKomutlar : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The messages raised since the last clear, recorded by the interceptor instead of being
    // shown.
    QList<Mesaj::Istek> m_mesajlar;
    // Names of the commands whose fake opener ran, in the order they ran.
    QStringList m_acilanlar;
    // Declared before m_db and m_datalar; cleanupTestCase releases the form first, then the data
    // module, then the database.
    std::unique_ptr<TAnaForm> m_form;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;

    // Every bound command opens a screen that only records that it was opened.
    KomutAcicilari sahteAcicilar()
    {
        KomutAcicilari a;
        for (const QString &k : BaglananKomutlar())
            a.insert(k, [this, k] { m_acilanlar << k; });
        return a;
    }
    void tetikle(const QString &komut)
    {
        QAction *a = m_form->islem(komut);
        // A missing action fails with the command's name as the message.
        QVERIFY2(a, qPrintable(komut));
        a->trigger();
    }
    bool reddedildi() const
    {
        // Only exactly one message with the refusal text, the "Yetkisiz Kullanıcı" title and the
        // warning icon counts. A second message, or any other text, makes this false.
        return m_mesajlar.size() == 1 && m_mesajlar[0].metin == QStringLiteral("Bu menüye giriş yetkiniz yok.") &&
               m_mesajlar[0].baslik == QStringLiteral("Yetkisiz Kullanıcı") && m_mesajlar[0].simge == Mesaj::Uyari;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(m_dir.path());
        QApplication::setQuitOnLastWindowClosed(false);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            // Every box is answered Tamam, so code that asks a question carries on.
            return Mesaj::Tamam;
        });
        m_form = std::make_unique<TAnaForm>();
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_datalar->Baglan());
    }
    void init()
    {
        m_mesajlar.clear();
        m_acilanlar.clear();
        // Every optional item shown: a hidden action never runs.
        AnaFormAyarlari ayar;
        // These settings show the optional actions, because a hidden action never runs.
        ayar.YillikizinHesapla = true;
        ayar.YemekhaneVeriTransferi = 1;
        ayar.HareketRaporAdi = QStringLiteral("Hareketler.php");
        ayar.TopluHareketDegistir = true;
        m_form->ayarlariUygula(ayar);
        // MesaiPlanAC is made visible directly, on top of the settings.
        m_form->islem(QStringLiteral("MesaiPlanAC"))->setVisible(true);
        // Several test functions bind the real screens. Binding the fake openers here, before each
        // test function, puts back the recording ones.
        KomutlariBagla(*m_form, sahteAcicilar());
    }
    void cleanupTestCase()
    {
        m_form.reset();
        m_datalar.reset();
        m_db.reset();
    }

    // The written-out tables above name every command that is bound, each once.
    void everyCommandIsClassified()
    {
        QStringList beklenen = KorumasizKomutlar;
        for (const auto &k : KorunanKomutlar)
            beklenen << k.first;
        // Both lists are sorted, so order does not matter, but the number of times a name appears
        // does.
        beklenen.sort();
        QStringList baglanan = BaglananKomutlar();
        baglanan.sort();
        QCOMPARE(baglanan, beklenen);
        // Each bound name must also exist as an action of the window.
        for (const QString &k : baglanan)
            QVERIFY2(m_form->islem(k), qPrintable(k));
    }

    void permissionTable_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<Yetkiler>("yetkiler");
        QTest::addColumn<bool>("acilir");
        for (const auto &[komut, bayraklar] : KorunanKomutlar) {
            // Returns the new row, so the remaining columns can be appended with <<. Rows are
            // named "command: case", for example "PersonelAC: its flags".
            const auto satir = [&](const char *durum) -> QTestData & {
                return QTest::newRow(qPrintable(komut + QStringLiteral(": ") + QLatin1String(durum))) << komut;
            };
            Yetkiler kendi, iki, tam, digerleri;
            for (int b : bayraklar)
                kendi << std::pair<int, quint8>{b, 1};
            // Flags 0 to 58 are all set for "full rights". For "every other flag", all of them are
            // set except the command's own.
            for (int i = 0; i < 59; ++i) {
                tam << std::pair<int, quint8>{i, 1};
                if (!bayraklar.contains(i))
                    digerleri << std::pair<int, quint8>{i, 1};
            }
            // For "value 2", the first flag gets 2 and the rest 1. For HesapGrupNav this is {11:
            // 2, 13: 1}, and it must be refused, so only the value 1 grants a flag.
            for (int b : bayraklar)
                iki << std::pair<int, quint8>{b, b == bayraklar.first() ? quint8(2) : quint8(1)};
            satir("no rights") << Yetkiler{} << false;
            satir("its flags") << kendi << true;
            satir("value 2") << iki << false;
            satir("every other flag") << digerleri << false;
            satir("full rights") << tam << true;
            // A command guarded by two flags must be refused with either flag alone; HesapGrupNav
            // needs both 11 and 13.
            if (bayraklar.size() == 2) {
                satir("first flag only") << Yetkiler{{bayraklar[0], 1}} << false;
                satir("second flag only") << Yetkiler{{bayraklar[1], 1}} << false;
            }
        }
    }
    void permissionTable()
    {
        QFETCH(QString, komut);
        QFETCH(Yetkiler, yetkiler);
        QFETCH(bool, acilir);
        yetkileriAyarla(yetkiler);
        // The action stays enabled whatever the rights. The guard acts when the action is
        // triggered, by refusing with a message, not by disabling the action.
        QVERIFY(m_form->islem(komut)->isEnabled());
        tetikle(komut);
        if (acilir) {
            // An allowed command opens exactly itself, once, and says nothing.
            QCOMPARE(m_acilanlar, QStringList{komut});
            QVERIFY(m_mesajlar.isEmpty());
        } else {
            QVERIFY(m_acilanlar.isEmpty());
            QVERIFY(reddedildi());
        }
    }

    void unguardedCommandsOpenWithoutRights_data()
    {
        QTest::addColumn<QString>("komut");
        for (const QString &k : KorumasizKomutlar)
            QTest::newRow(qPrintable(k)) << k;
    }
    void unguardedCommandsOpenWithoutRights()
    {
        QFETCH(QString, komut);
        yetkileriAyarla({});
        tetikle(komut);
        QCOMPARE(m_acilanlar, QStringList{komut});
        QVERIFY(m_mesajlar.isEmpty());
    }

    void personnelCommandByModules_data()
    {
        QTest::addColumn<bool>("orvan");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("yetkili");
        QTest::addColumn<QStringList>("acilan");
        QTest::addColumn<bool>("ret");
        // PersonelAC opens the attendance personnel screen whenever OrvanGoster is on, and the
        // access personnel screen only when access is on alone. With neither module it opens
        // nothing; the rows expect a refusal only when the user has no rights.
        QTest::newRow("attendance on") << true << false << true << QStringList{"PersonelAC"} << false;
        QTest::newRow("attendance and access on") << true << true << true << QStringList{"PersonelAC"} << false;
        QTest::newRow("access only") << false << true << true << QStringList{"AC_PersonelAC"} << false;
        QTest::newRow("neither, full rights") << false << false << true << QStringList{} << false;
        QTest::newRow("access only, no right") << false << true << false << QStringList{} << true;
        QTest::newRow("neither, no right") << false << false << false << QStringList{} << true;
    }
    void personnelCommandByModules()
    {
        QFETCH(bool, orvan);
        QFETCH(bool, access);
        QFETCH(bool, yetkili);
        QFETCH(QStringList, acilan);
        QFETCH(bool, ret);
        // A fresh settings value, so the fields not set here take their defaults rather than
        // init's.
        AnaFormAyarlari ayar;
        ayar.OrvanGoster = orvan;
        ayar.AccessModulu = access;
        m_form->ayarlariUygula(ayar);
        Yetkiler tam;
        // Flags 0 to 58 at 1, the same full rights as permissionTable's.
        for (int i = 0; i < 59; ++i)
            tam << std::pair<int, quint8>{i, 1};
        yetkileriAyarla(yetkili ? tam : Yetkiler{});
        tetikle(QStringLiteral("PersonelAC"));
        QCOMPARE(m_acilanlar, acilan);
        QCOMPARE(reddedildi(), ret);
        // A command that is not refused must raise no message at all.
        if (!ret)
            QVERIFY(m_mesajlar.isEmpty());
    }

    void commandsWithoutScreenStayDisabled()
    {
        KomutAcicilari yalnizAccess;
        yalnizAccess.insert(QStringLiteral("AC_PersonelAC"),
                            [this] { m_acilanlar << QStringLiteral("AC_PersonelAC"); });
        // Only AC_PersonelAC gets an opener, so it and PersonelAC, which can lead to it, are the
        // only bound commands left enabled. The next init binds the fake openers again.
        KomutlariBagla(*m_form, yalnizAccess);
        for (const QString &k : BaglananKomutlar()) {
            const bool acik = k == QLatin1String("AC_PersonelAC") || k == QLatin1String("PersonelAC");
            QCOMPARE(m_form->islem(k)->isEnabled(), acik);
        }
        // What the window does itself stays.
        QVERIFY(m_form->islem(QStringLiteral("CikisAC"))->isEnabled());
        QVERIFY(m_form->islem(QStringLiteral("YardimAC"))->isEnabled());
        // Triggering a disabled command does nothing, not even a refusal.
        yetkileriAyarla({});
        // With no rights a refusal would show if the guard ran. An empty message list therefore
        // shows that the guard is not reached for a disabled action.
        tetikle(QStringLiteral("TopluAvansAC"));
        QVERIFY(m_acilanlar.isEmpty());
        QVERIFY(m_mesajlar.isEmpty());
    }

    void formModalAcFreesTheForm()
    {
        QPointer<SayilanForm> ornek;
        // modalGelince runs the callback on the next modal window. The window shown must already
        // be the instance written to ornek, so FormModalAc fills the pointer before showing the
        // form.
        modalGelince([&](QWidget *w) {
            QCOMPARE(w, static_cast<QWidget *>(ornek.data()));
            static_cast<QDialog *>(w)->accept();
        });
        const int sonuc = FormModalAc<SayilanForm>(m_form.get(), {}, &ornek);
        QCOMPARE(sonuc, int(QDialog::Accepted));
        // After FormModalAc returns, no SayilanForm lives and the QPointer has gone null, so the
        // form was destroyed rather than just hidden.
        QCOMPARE(SayilanForm::yasayan, 0);
        QVERIFY(ornek.isNull());
    }

    void formModalAcFreesTheFormWhenItFails()
    {
        QPointer<SayilanForm> ornek;
        const int sonuc = FormModalAc<SayilanForm>(
            m_form.get(),
            [&](SayilanForm &f) {
                // The setup callback already sees ornek pointing at the form it gets.
                QCOMPARE(ornek.data(), &f);
                throw std::runtime_error("Tablo açılamadı");
            },
            &ornek);
        // The exception does not leave FormModalAc. It returns Rejected, frees the form and shows
        // the exception's text as one error message.
        QCOMPARE(sonuc, int(QDialog::Rejected));
        QCOMPARE(SayilanForm::yasayan, 0);
        QVERIFY(ornek.isNull());
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Tablo açılamadı"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Hata);
    }

    // The screens of this build through the real binding, on a real database.
    void codeListsOpenThroughTheirCommands_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<int>("bayrak");
        QTest::addColumn<QString>("veriKumesi");
        QTest::addColumn<QString>("tablo");
        // Each row gives the command, the flag that guards it, the TDatalar dataset the editor
        // must use, and the table where the new row should land. MalzemeTanimAC and
        // ZimmetAlanTanimAC share flag 20 with BolumTanimAc.
        QTest::newRow("companies") << "SirketTanimAC" << 18 << "SirketTable"
                                   << "sirketler";
        QTest::newRow("departments") << "DepartmanTanimAc" << 19 << "DepartmanTable"
                                     << "departmanlar";
        QTest::newRow("sections") << "BolumTanimAc" << 20 << "BolumTable"
                                  << "bolumler";
        QTest::newRow("other codes 1") << "DigerKod1TanimAc" << 21 << "DigerKod1Table"
                                       << "digerkod1";
        QTest::newRow("other codes 2") << "DigerKod2TanimAc" << 22 << "DigerKod2Table"
                                       << "digerkod2";
        QTest::newRow("other codes 3") << "DigerKod3TanimAc" << 23 << "DigerKod3Table"
                                       << "digerkod3";
        QTest::newRow("asset categories") << "MalzemeTanimAC" << 20 << "MalzemeTable"
                                          << "malzemeler";
        QTest::newRow("asset places") << "ZimmetAlanTanimAC" << 20 << "ZimmetAlanTable"
                                      << "zimmet_alanlari";
    }
    void codeListsOpenThroughTheirCommands()
    {
        QFETCH(QString, komut);
        QFETCH(int, bayrak);
        QFETCH(QString, veriKumesi);
        QFETCH(QString, tablo);
        // The real binding replaces the fake openers for this test function.
        KomutlariBagla(*m_form);
        // A renamed command (the login names the other codes) gives its caption to the editor.
        const QString eskiBaslik = m_form->islem(komut)->text();
        // The caption set here is restored after the trigger, because the same action is reused by
        // the next row.
        m_form->islem(komut)->setText(QStringLiteral("Masraf Yerleri"));

        // Only the command's own flag is set, so the row also shows that this flag alone is
        // enough.
        yetkileriAyarla({{bayrak, 1}});
        QString baslik;
        DatasetModel *kaynak = nullptr;
        modalGelince([&](QWidget *w) {
            auto *tanim = qobject_cast<TTanimForm *>(w);
            QVERIFY(tanim);
            baslik = tanim->windowTitle();
            kaynak = tanim->TanimKaynak();
            // A new record is added through the editor's navigator, and its Adi is filled before
            // the editor is rejected.
            tanim->Navigator->ekle();
            const int satir = kaynak->currentRow();
            QVERIFY(kaynak->setData(kaynak->index(satir, kaynak->fieldIndex(QStringLiteral("Adi"))),
                                    QStringLiteral("Ar-Ge Şubesi")));
            tanim->reject();
        });
        tetikle(komut);
        m_form->islem(komut)->setText(eskiBaslik);
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(baslik, QStringLiteral("Masraf Yerleri"));
        // The editor must work on the shared dataset from TDatalar, not on its own copy.
        QCOMPARE(kaynak, m_datalar->veriKumesi(veriKumesi));
        // Exactly one row with the new name must be in the table after the editor is rejected.
        QCOMPARE(Db::scalar(m_db->db(), QStringLiteral("select count(*) from %1 where Adi = ?").arg(tablo),
                            {QStringLiteral("Ar-Ge Şubesi")})
                     .toInt(),
                 1);
    }

    void defaultBindingOfThisBuild()
    {
        KomutlariBagla(*m_form);
        // Screens of this build are enabled, the others stay off.
        for (const char *k : {"SirketTanimAC", "DigerKod3TanimAc", "ProgramAyarButon", "YedeklemeItem", "SQLButon",
                              "PersonelAC", "KullaniciAc", "PuantajKontrolAC", "CihazTanimAC"})
            QVERIFY2(m_form->islem(QString::fromLatin1(k))->isEnabled(), k);
        for (const char *k : {"TopluAvansAC", "TopluPrimAC", "TopluMaasAC", "TopluYillikIzinHakAC"})
            QVERIFY2(m_form->islem(QString::fromLatin1(k))->isEnabled(), k);
        // RaporAC stays disabled in this build's binding.
        for (const char *k : {"RaporAC"})
            QVERIFY2(!m_form->islem(QString::fromLatin1(k))->isEnabled(), k);
        for (const char *k : {"YemekHaklariAC", "TopluYemekAC", "YemekUcretAC", "YemekOgunAC", "YemekCihazAC",
                              "AccessCihazAC", "GrupYetkiFormAC"})
            QVERIFY2(m_form->islem(QString::fromLatin1(k))->isEnabled(), k);
        // The start-up instances, shown and kept: the program settings without a check, the
        // backup screen with flag 26, the SQL console with flag 30, the personnel cards with flag 1.
        const QList<std::tuple<QString, Yetkiler, QWidget *>> baslangicFormlari = {
            {QStringLiteral("ProgramAyarButon"), {}, GenelAyarForm.data()},
            {QStringLiteral("YedeklemeItem"), {{26, 1}}, YedeklemeForm.data()},
            {QStringLiteral("SQLButon"), {{30, 1}}, SQLForm.data()},
            {QStringLiteral("PersonelAC"), {{1, 1}}, PersonelForm.data()},
        };
        // Each start-up form must be the very window shown.
        for (const auto &[komut, yetkiler, form] : baslangicFormlari) {
            yetkileriAyarla(yetkiler);
            QPointer<QWidget> gosterilen;
            modalGelince([&](QWidget *w) {
                gosterilen = w;
                static_cast<QDialog *>(w)->reject();
            });
            tetikle(komut);
            QVERIFY(m_mesajlar.isEmpty());
            // The QPointer is still set after the trigger returns, so the start-up form outlives
            // its closing.
            QVERIFY2(gosterilen, qPrintable(komut));
            QCOMPARE(gosterilen.data(), form);
        }
        // The users screen with flag 25, made for the showing and freed after it.
        yetkileriAyarla({{25, 1}});
        QPointer<QWidget> kullanicilar;
        QString sinif;
        modalGelince([&](QWidget *w) {
            kullanicilar = w;
            sinif = QString::fromLatin1(w->metaObject()->className());
            static_cast<QDialog *>(w)->reject();
        });
        tetikle(QStringLiteral("KullaniciAc"));
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(sinif, QStringLiteral("TKullaniciForm"));
        // The users form's QPointer is null once the trigger returns, so the users screen was
        // destroyed after it closed.
        QVERIFY(!kullanicilar);
    }

    // "Puantaj Kontrol" opens the result review screen made for it with flag 17, frees it when it
    // closes, and refuses a user without the flag.
    void puantajKontrol()
    {
        KomutlariBagla(*m_form);
        // The result review needs the program's Dosyalar folder under the program path.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar"))); // as the program's start makes it
        const QString komut = QStringLiteral("PuantajKontrolAC");
        yetkileriAyarla({});
        tetikle(komut);
        // Without flag 17 the command refuses and opens nothing.
        QVERIFY(reddedildi());
        m_mesajlar.clear();
        yetkileriAyarla({{17, 1}});
        QPointer<QWidget> gosterilen;
        modalGelince([&](QWidget *w) {
            gosterilen = w;
            static_cast<QDialog *>(w)->reject();
        });
        tetikle(komut);
        QVERIFY(m_mesajlar.isEmpty());
        QVERIFY(gosterilen.isNull()); // freed after closing
        // The second trigger is made only to read the class of the window it opens.
        yetkileriAyarla({{17, 1}});
        QString sinif;
        modalGelince([&](QWidget *w) {
            sinif = QString::fromLatin1(w->metaObject()->className());
            static_cast<QDialog *>(w)->reject();
        });
        tetikle(komut);
        QCOMPARE(sinif, QStringLiteral("THesapForm"));
    }

    // The personnel card's "Parmak izi ekle" opens the desk enrolment for the card number and
    // frees it when it closes.
    void kartParmakizi()
    {
        KomutlariBagla(*m_form);
        // The binding gives the personnel form its ParmakiziKayitAc callable, so that callable
        // must be set before it is used.
        QVERIFY(PersonelForm->ParmakiziKayitAc);
        QPointer<TParmakiziKayitForm> gosterilen;
        int kartNo = -1;
        modalGelince([&](QWidget *w) {
            gosterilen = qobject_cast<TParmakiziKayitForm *>(w);
            if (gosterilen)
                kartNo = gosterilen->KayitKartNo;
            static_cast<QDialog *>(w)->reject();
        });
        // Called directly with the main window as parent and card 457. The enrolment form must
        // receive that number and be destroyed after closing.
        PersonelForm->ParmakiziKayitAc(m_form.get(), 457);
        QCOMPARE(kartNo, 457);
        QVERIFY(gosterilen.isNull());
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestKomutlar in order.
QTEST_MAIN(TestKomutlar)
#include "tst_komutlar.moc"
