/*
 * Registers the terminal screens: it adds the terminal-list opener to the command table and
 * replaces the transfer screen's static terminal-transfer hook with one that opens family 0 and 1
 * forms itself and passes every other family to the hook that was installed before.
 */
#include "core/app/CihazBaglantisi.h"

#include "core/app/AnaFormUnit.h"
#include "terminals/CihazAktarimUnit.h"
#include "terminals/CihazUnit.h"
#include "terminals/FaceCihazAktarimUnit.h"
#include "terminals/TransferUnit.h"

void CihazAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    // The opener keeps only this pointer, so the main window must outlive the command table.
    TAnaForm *ana = &anaForm;
    acicilar.insert(QStringLiteral("CihazTanimAC"), [ana] { FormModalAc<TCihazForm>(ana); });
    // The earlier hook is copied before the assignment so the new hook can still forward unknown
    // families to it.
    const auto onceki = TTransferForm::cihazAktarimi;
    TTransferForm::cihazAktarimi = [onceki](int tip, bool otomatik, const QString &klasor, QWidget *ebeveyn) {
        switch (tip) {
        case 0:
            FormModalAc<TCihazAktarimForm>(ebeveyn, [otomatik](TCihazAktarimForm &f) { f.OtomatikAktarim = otomatik; });
            break;
        case 1:
            FormModalAc<TFaceCihazAktarimForm>(ebeveyn, [otomatik, klasor](TFaceCihazAktarimForm &f) {
                f.OtomatikAktarim = otomatik;
                f.DLLKlasoru = klasor;
            });
            break;
        default:
            // With no earlier hook, an unknown family does nothing.
            if (onceki)
                onceki(tip, otomatik, klasor, ebeveyn);
        }
    };
}
