#include "core/app/TransferBaglantisi.h"

#include "core/app/AnaFormUnit.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferUnit.h"

void TransferAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    AktarimFormatlariAl();
    TAnaForm *ana = &anaForm;
    for (const bool yemekhane : {false, true})
        acicilar.insert(yemekhane ? QStringLiteral("YemekhaneVeriTransferi") : QStringLiteral("TransferAC"),
                        [ana, yemekhane] {
                            FormModalAc<TTransferForm>(ana, [yemekhane](TTransferForm &f) {
                                if (yemekhane)
                                    f.YemekhaneAktarimi = 1;
                            });
                        });
}
