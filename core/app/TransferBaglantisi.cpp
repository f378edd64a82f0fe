#include "core/app/TransferBaglantisi.h"

#include "core/app/AnaFormUnit.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferUnit.h"

namespace {

void transferEkraniAc(TAnaForm *anaForm, bool yemekhane)
{
    if (!TTransferForm::yetkiDenetle(3, anaForm))
        return;
    TTransferForm f(anaForm);
    if (yemekhane)
        f.YemekhaneAktarimi = 1;
    f.exec();
}

} // namespace

void TransferEkraniniBagla(TAnaForm &anaForm)
{
    AktarimFormatlariAl();
    TAnaForm *ana = &anaForm;
    anaForm.islemBagla(QStringLiteral("TransferAC"), [ana] { transferEkraniAc(ana, false); });
    anaForm.islemBagla(QStringLiteral("YemekhaneVeriTransferi"), [ana] { transferEkraniAc(ana, true); });
}
