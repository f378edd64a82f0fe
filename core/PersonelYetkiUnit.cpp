/*
 * Builds the screen for personnel group-right profiles on the shared profile form. The constructor
 * passes the personnel profile kind and the connection name to the base. It then takes one check
 * box for each right by that right's key and lays the boxes out. The window title and size are set
 * last.
 */
#include "core/PersonelYetkiUnit.h"

TPersonelYetkiForm::TPersonelYetkiForm(QWidget *parent, const QString &baglanti)
    : TYetkiProfilForm(KullaniciDeposu::ProfilTuru::Personel, baglanti, parent)
{
    setObjectName(QStringLiteral("PersonelYetkiForm"));
    setWindowTitle(QStringLiteral("Personel Grup Bazında Yetki Düzeyleri"));
    TamYetkiliBox = kutu(QStringLiteral("TamYetkili"));
    PersonelGorBox = kutu(QStringLiteral("PersonelGor"));
    PersonelMudahaleBox = kutu(QStringLiteral("PersonelMudahale"));
    PersonelEkleBox = kutu(QStringLiteral("PersonelEkle"));
    PersonelSilBox = kutu(QStringLiteral("PersonelSil"));
    PersonelGeriAlBox = kutu(QStringLiteral("PersonelGeriAl"));
    SilinenSilBox = kutu(QStringLiteral("SilinenSil"));
    UcretGorBox = kutu(QStringLiteral("UcretGor"));
    UcretMudahaleBox = kutu(QStringLiteral("UcretMudahale"));
    HareketGorBox = kutu(QStringLiteral("HareketGor"));
    HareketMudahaleBox = kutu(QStringLiteral("HareketMudahale"));
    IzinGorBox = kutu(QStringLiteral("IzinGor"));
    IzinMudahaleBox = kutu(QStringLiteral("IzinMudahale"));
    AvansGorBox = kutu(QStringLiteral("AvansGor"));
    AvansMudahaleBox = kutu(QStringLiteral("AvansMudahale"));
    PrimGorBox = kutu(QStringLiteral("PrimGor"));
    PrimMudahaleBox = kutu(QStringLiteral("PrimMudahale"));
    OzlukGorBox = kutu(QStringLiteral("OzlukGor"));
    OzlukMudahaleBox = kutu(QStringLiteral("OzlukMudahale"));
    OzelPlanGorBox = kutu(QStringLiteral("OzelPlanGor"));
    OzelPlanMudahaleBox = kutu(QStringLiteral("OzelPlanMudahale"));
    // Placement runs only after all the boxes have been fetched by key; the two keys passed here
    // are among those fetched above.
    kutulariYerlestir({QStringLiteral("UcretGor"), QStringLiteral("AvansGor")});
    resize(1000, 560);
}
