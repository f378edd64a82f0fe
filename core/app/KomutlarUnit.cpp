/*
 * Binds the main window's commands. A static table gives each command the screen-permission flags
 * it needs. VarsayilanKomutAcicilari and the subsystem helpers collect what each command opens.
 * KomutlariBagla joins the two: it wraps each opener in a YetkiKontrol check and passes it to
 * islemBagla, and a table command with no opener is bound with an empty function. The one-argument
 * KomutlariBagla creates the start-up forms (settings, backup, SQL console, personnel card) that
 * several openers show, so it runs before any command fires.
 */
#include "core/app/KomutlarUnit.h"

#include "attendance/HesapUnit.h"
#include "core/DatalarUnit.h"
#include "core/KullaniciUnit.h"
#include "core/PersonelUnit.h"
#include "core/SQLUnit.h"
#include "core/TanimUnit.h"
#include "core/TopluAvansListeUnit.h"
#include "core/TopluMaasUnit.h"
#include "core/TopluPrimListeUnit.h"
#include "core/YedeklemeUnit.h"
#include "core/YetkiKontrol.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/CihazBaglantisi.h"
#include "core/app/IzinBaglantisi.h"
#include "core/app/ParmakiziBaglantisi.h"
#include "core/app/PlanBaglantisi.h"
#include "core/app/TransferBaglantisi.h"
#include "core/app/YemekhaneBaglantisi.h"
#include "platform/ui/MessageBox.h"

#include <QAction>

namespace {

// One row of the command table: the command name as a Latin-1 literal and the flags passed to
// YetkiKontrol.
struct KomutYetkisi {
    const char *komut;
    QList<int> bayraklar;
};

// Every command bound here with the flags it checks.
const QList<KomutYetkisi> &komutTablosu()
{
    // A function-local static, built on the first call and shared by the lookup, the listing and
    // the binding, so all three see the same rows in the same order. A row such as HesapGrupNav
    // {11, 13} passes both flags to one check.
    static const QList<KomutYetkisi> t = {
        {"PersonelAC", {1}},
        {"TopluAvansAC", {2}},
        {"TopluPrimAC", {2}},
        {"TopluMaasAC", {17}},
        {"TopluIzinAC", {17}},
        {"TopluYillikIzinHakAC", {17}},
        {"TopluHareketAc", {17}},
        {"PuantajKontrolAC", {17}},
        {"MesaiPlanAC", {}},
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
        {"NedenKodAC", {}},
        {"KullaniciAc", {25}},
        {"CihazTanimAC", {24}},
        {"ParametreAC", {11}},
        {"HesapGrupNav", {11, 13}},
        {"BordroTanimNav", {11, 12}},
        {"TatilTanimNav", {11, 15}},
        {"GunlukPlanNav", {11, 14}},
        {"VardiyaTanimNav", {11, 16}},
        {"YillikIzinAyarAC", {}},
        {"YemekHaklariAC", {}},
        {"YemekhaneVeriTransferi", {3}},
        {"TopluYemekAC", {}},
        {"YemekUcretAC", {}},
        {"YemekOgunAC", {}},
        {"YemekCihazAC", {}},
        {"AC_PersonelAC", {}},
        {"AccessCihazAC", {}},
        {"GrupYetkiFormAC", {}},
        {"RaporAC", {}},
        {"OzelHareketRaporButon", {}},
        {"ZamanlanmisGorevAC", {29}},
        {"YedeklemeItem", {26}},
        {"ProgramAyarButon", {}},
        {"HareketDuzenleItem", {}},
        {"SQLButon", {30}},
    };
    return t;
}

} // namespace

namespace KomutlarDetay {
// Called by FormModalAc when creating, preparing or showing a form throws; the second argument of
// the message is left empty.
void hataGoster(const QString &metin, QWidget *parent)
{
    Mesaj::hata(metin, QString(), parent);
}
} // namespace KomutlarDetay

// A linear search by exact, case-sensitive name. An unknown command gets an empty list, the same
// as a command listed with no flags.
QList<int> KomutYetkileri(const QString &komut)
{
    for (const KomutYetkisi &k : komutTablosu())
        if (komut == QLatin1String(k.komut))
            return k.bayraklar;
    return {};
}

// One name per table row, in table order.
QStringList BaglananKomutlar()
{
    QStringList list;
    for (const KomutYetkisi &k : komutTablosu())
        list << QString::fromLatin1(k.komut);
    return list;
}

// The card wins when both switches are on: orvanGoster true and accessKontrol true give
// PersonelKarti.
PersonelDali PersonelACDali(bool orvanGoster, bool accessKontrol)
{
    if (orvanGoster)
        return PersonelDali::PersonelKarti;
    if (accessKontrol)
        return PersonelDali::AccessPersonel;
    return PersonelDali::Yok;
}

// The form gets the dataset by pointer, so the dataset must outlive the modal call. The result is
// the dialog's exec code, or Rejected when FormModalAc caught a failure.
int TanimFormAc(DatasetModel &veri, const QString &baslik, QWidget *parent)
{
    return FormModalAc<TTanimForm>(parent, [&](TTanimForm &form) {
        form.setWindowTitle(baslik);
        form.setTanimKaynak(&veri);
    });
}

// A null form, never created or already destroyed behind its QPointer, answers Rejected and shows
// nothing.
int BaslangicFormuAc(QDialog *form)
{
    return form ? form->exec() : QDialog::Rejected;
}

KomutAcicilari VarsayilanKomutAcicilari(TAnaForm &anaForm)
{
    KomutAcicilari a;
    // Without a data module the code-list commands get no opener, so KomutlariBagla binds them
    // disabled.
    if (Datalar) {
        // Pointers to members, so each opener reaches its dataset through whatever Datalar is when
        // the command runs, not through an object fixed now.
        const QList<std::pair<const char *, DatasetModel TDatalar::*>> tanimlar = {
            {"SirketTanimAC", &TDatalar::SirketTable},       {"DepartmanTanimAc", &TDatalar::DepartmanTable},
            {"BolumTanimAc", &TDatalar::BolumTable},         {"DigerKod1TanimAc", &TDatalar::DigerKod1Table},
            {"DigerKod2TanimAc", &TDatalar::DigerKod2Table}, {"DigerKod3TanimAc", &TDatalar::DigerKod3Table},
            {"MalzemeTanimAC", &TDatalar::MalzemeTable},     {"ZimmetAlanTanimAC", &TDatalar::ZimmetAlanTable},
        };
        for (const auto &[komut, veri] : tanimlar) {
            const QString ad = QString::fromLatin1(komut);
            // The caption is read when the command runs: the login renames the other codes.
            a.insert(ad, [&anaForm, ad, veri] {
                // Checked again when the command runs, so a data module that is gone after binding
                // opens nothing.
                if (Datalar)
                    TanimFormAc(Datalar->*veri, anaForm.islem(ad)->text(), &anaForm);
            });
        }
    }
    a.insert(QStringLiteral("ProgramAyarButon"), [] { BaslangicFormuAc(GenelAyarForm); });
    a.insert(QStringLiteral("YedeklemeItem"), [] { BaslangicFormuAc(YedeklemeForm); });
    // QHash::insert replaces an existing key, so if two helpers add the same name, the later one's
    // entry is kept.
    TransferAcicilariEkle(anaForm, a);
    CihazAcicilariEkle(anaForm, a);
    PlanAcicilariEkle(anaForm, a);
    IzinAcicilariEkle(anaForm, a);
    YemekhaneAcicilariEkle(anaForm, a);
    a.insert(QStringLiteral("SQLButon"), [] { BaslangicFormuAc(SQLForm); });
    a.insert(QStringLiteral("PersonelAC"), [] { BaslangicFormuAc(PersonelForm); });
    a.insert(QStringLiteral("KullaniciAc"), [&anaForm] { FormModalAc<TKullaniciForm>(&anaForm); });
    a.insert(QStringLiteral("PuantajKontrolAC"), [&anaForm] { FormModalAc<THesapForm>(&anaForm); });
    a.insert(QStringLiteral("TopluAvansAC"), [&anaForm] { FormModalAc<TTopluAvansListeForm>(&anaForm); });
    a.insert(QStringLiteral("TopluPrimAC"), [&anaForm] { FormModalAc<TTopluPrimListeForm>(&anaForm); });
    a.insert(QStringLiteral("TopluMaasAC"), [&anaForm] { FormModalAc<TTopluMaasForm>(&anaForm); });
    return a;
}

void KomutlariBagla(TAnaForm &anaForm, const KomutAcicilari &acicilar)
{
    for (const KomutYetkisi &k : komutTablosu()) {
        const QString ad = QString::fromLatin1(k.komut);
        KomutAcici ac = acicilar.value(ad);
        // The personnel command is wrapped again. Its branch is chosen from the window's settings
        // on every run, so both the card opener and the AC_PersonelAC opener are captured.
        if (ad == QLatin1String("PersonelAC")) {
            const KomutAcici kart = ac;
            const KomutAcici access = acicilar.value(QStringLiteral("AC_PersonelAC"));
            // Cleared so that, when neither opener exists, the command falls through to the
            // disabled branch below.
            ac = nullptr;
            if (kart || access) {
                ac = [&anaForm, kart, access] {
                    switch (PersonelACDali(anaForm.ayarlar().OrvanGoster, anaForm.ayarlar().AccessModulu)) {
                    case PersonelDali::PersonelKarti:
                        if (kart)
                            kart();
                        break;
                    case PersonelDali::AccessPersonel:
                        if (access)
                            access();
                        break;
                    // Neither module switch is on: the permission check has already run, and
                    // nothing opens.
                    case PersonelDali::Yok:
                        break;
                    }
                };
            }
        }
        if (!ac) {
            anaForm.islemBagla(ad, {});
            continue;
        }
        const QList<int> bayraklar = k.bayraklar;
        // The check runs on every trigger, before the opener, so a refused user opens nothing.
        anaForm.islemBagla(ad, [&anaForm, bayraklar, ac] {
            if (YetkiKontrol(bayraklar, &anaForm))
                ac();
        });
    }
}

void KomutlariBagla(TAnaForm &anaForm)
{
    // Each start-up form is created only while its pointer is null. A repeat call keeps the
    // existing forms, their timer link and the card hooks, and only binds the commands again.
    if (!GenelAyarForm)
        GenelAyarForm = new TGenelAyarForm(&anaForm);
    if (!YedeklemeForm) {
        YedeklemeForm = new TYedeklemeForm(&anaForm);
        // The backup form gets the window's backup timer, the same timer that the login starts.
        YedeklemeForm->ZamanlayiciBagla(anaForm.yedeklemeTimer());
    }
    if (!SQLForm)
        SQLForm = new TSQLForm(&anaForm);
    if (!PersonelForm) {
        PersonelForm = new TPersonelForm(&anaForm);
        // The card's two code-list buttons run the main window's commands, with their rights.
        PersonelForm->KomutCalistir = [&anaForm](const QString &komut) {
            // A command missing from the window, or disabled because it has no opener, is ignored.
            // A live one is triggered through its binding, so its permission check still runs.
            if (QAction *a = anaForm.islem(komut); a && a->isEnabled())
                a->trigger();
        };
        KartIzinleriniBagla(*PersonelForm);
        KartParmakiziBagla(*PersonelForm);
    }
    KomutlariBagla(anaForm, VarsayilanKomutAcicilari(anaForm));
}
