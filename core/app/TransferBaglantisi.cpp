/*
 * Adds the transfer and transfer-settings openers to the command table and sets the transfer
 * screen's static settings hook.
 */
#include "core/app/TransferBaglantisi.h"

#include "core/app/AnaFormUnit.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferAyarUnit.h"
#include "terminals/TransferUnit.h"

void TransferAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    AktarimFormatlariAl();
    TAnaForm *ana = &anaForm;
    // One loop serves both commands. Only YemekhaneAktarimi differs: it is set to 1 in cafeteria
    // mode and left at the form's own value otherwise.
    for (const bool yemekhane : {false, true})
        acicilar.insert(yemekhane ? QStringLiteral("YemekhaneVeriTransferi") : QStringLiteral("TransferAC"),
                        [ana, yemekhane] {
                            FormModalAc<TTransferForm>(ana, [yemekhane](TTransferForm &f) {
                                if (yemekhane)
                                    f.YemekhaneAktarimi = 1;
                            });
                        });
    acicilar.insert(QStringLiteral("TransferAyarAC"), [ana] { FormModalAc<TTransferAyarForm>(ana); });
    // The transfer screen's "Ayarlar" has checked the flag already.
    TTransferForm::ayarFormu = [](QWidget *ebeveyn) { FormModalAc<TTransferAyarForm>(ebeveyn); };
}
