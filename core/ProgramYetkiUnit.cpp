/*
 * Builds the screen for program-wide right profiles on the shared profile form. The constructor
 * passes the program profile kind and the connection name to the base. It then takes one check box
 * for each program right by that right's key, covering the definition screens, transfer, backup,
 * scheduled tasks, SQL and general settings. The boxes are laid out once all of them exist, and
 * the title and size are set.
 */
#include "core/ProgramYetkiUnit.h"

// The profile kind selects program profiles in KullaniciDeposu; the connection name is passed
// through as given, "Baglanti" by default.
TProgramYetkiForm::TProgramYetkiForm(QWidget *parent, const QString &baglanti)
    : TYetkiProfilForm(KullaniciDeposu::ProfilTuru::Program, baglanti, parent)
{
    setObjectName(QStringLiteral("ProgramYetkiForm"));
    setWindowTitle(QStringLiteral("Program Yetki Düzeyleri"));
    TamYetkiliBox = kutu(QStringLiteral("TamYetkili"));
    PersonelTanimlariBox = kutu(QStringLiteral("PersonelTanimlari"));
    Kesinti_EkKazancBox = kutu(QStringLiteral("Kesinti_EkKazanc"));
    VeriTransferiBox = kutu(QStringLiteral("VeriTransferi"));
    CihazdanVeriAlBox = kutu(QStringLiteral("CihazdanVeriAl"));
    VeritabaninaIsleBox = kutu(QStringLiteral("VeritabaninaIsle"));
    TransferAyarMudahaleBox = kutu(QStringLiteral("TransferAyarMudahale"));
    HataliMudahaleBox = kutu(QStringLiteral("HataliMudahale"));
    CihazPersonelIslemleriBox = kutu(QStringLiteral("CihazPersonelIslemleri"));
    TransferYedekIslemBox = kutu(QStringLiteral("TransferYedekIslem"));
    TopluIslemlerBox = kutu(QStringLiteral("TopluIslemler"));
    OzelCalismaPlanlariBox = kutu(QStringLiteral("OzelCalismaPlanlari"));
    CalismaPlanlariBox = kutu(QStringLiteral("CalismaPlanlari"));
    BordroAlanTanimlariBox = kutu(QStringLiteral("BordroAlanTanimlari"));
    CalismaGrupTanimlariBox = kutu(QStringLiteral("CalismaGrupTanimlari"));
    GunlukVardiyaTanimlariBox = kutu(QStringLiteral("GunlukVardiyaTanimlari"));
    TatilTanimlariBox = kutu(QStringLiteral("TatilTanimlari"));
    VardiyaTanimlariBox = kutu(QStringLiteral("VardiyaTanimlari"));
    SirketTanimlariBox = kutu(QStringLiteral("SirketTanimlari"));
    DepartmanTanimlariBox = kutu(QStringLiteral("DepartmanTanimlari"));
    BolumTanimlariBox = kutu(QStringLiteral("BolumTanimlari"));
    DigerKod1TanimlariBox = kutu(QStringLiteral("DigerKod1Tanimlari"));
    DigerKod2TanimlariBox = kutu(QStringLiteral("DigerKod2Tanimlari"));
    DigerKod3TanimlariBox = kutu(QStringLiteral("DigerKod3Tanimlari"));
    CihazTanimlariBox = kutu(QStringLiteral("CihazTanimlari"));
    KullaniciTanimlariBox = kutu(QStringLiteral("KullaniciTanimlari"));
    YedeklemeAyarlariBox = kutu(QStringLiteral("YedeklemeAyarlari"));
    YedekAlmaBox = kutu(QStringLiteral("YedekAlma"));
    YedektenGeriYuklemeBox = kutu(QStringLiteral("YedektenGeriYukleme"));
    ZamanlanmisGorevlerBox = kutu(QStringLiteral("ZamanlanmisGorevler"));
    SQLIslemleriBox = kutu(QStringLiteral("SQLIslemleri"));
    ProgramGenelAyarlariBox = kutu(QStringLiteral("ProgramGenelAyarlari"));
    // Placement runs after the last box has been fetched; the two keys passed here are among those
    // fetched above.
    kutulariYerlestir({QStringLiteral("CalismaPlanlari"), QStringLiteral("CihazTanimlari")});
    resize(1000, 560);
}
