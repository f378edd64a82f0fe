/*
 * Adds the cafeteria and door-access openers to the command table, and chains a handler onto the
 * transfer screen's static device-fetch hook.
 */
#include "core/app/YemekhaneBaglantisi.h"

#include "core/app/AnaFormUnit.h"
#include "terminals/AC_PersonelUnit.h"
#include "terminals/AC_YetkiAyarUnit.h"
#include "terminals/AccessCihazUnit.h"
#include "terminals/AccessOrvanAktarimUnit.h"
#include "terminals/TopluYemekUnit.h"
#include "terminals/TransferUnit.h"
#include "terminals/YemekCihazUnit.h"
#include "terminals/YemekOgunUnit.h"
#include "terminals/YemekhanePersonelUnit.h"
#include "terminals/YemekhaneUcretUnit.h"

void YemekhaneAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    TAnaForm *ana = &anaForm;
    acicilar.insert(QStringLiteral("YemekHaklariAC"), [ana] { FormModalAc<TYemekhanePersonelForm>(ana); });
    acicilar.insert(QStringLiteral("TopluYemekAC"), [ana] { FormModalAc<TTopluYemekForm>(ana); });
    acicilar.insert(QStringLiteral("YemekUcretAC"), [ana] { FormModalAc<TYemekhaneUcretForm>(ana); });
    acicilar.insert(QStringLiteral("YemekOgunAC"), [ana] { FormModalAc<TYemekOgunForm>(ana); });
    acicilar.insert(QStringLiteral("YemekCihazAC"), [ana] { FormModalAc<TYemekCihazForm>(ana); });
    // This entry also serves the access-control branch of the personnel command in KomutlariBagla.
    acicilar.insert(QStringLiteral("AC_PersonelAC"), [ana] { FormModalAc<TAC_PersonelForm>(ana); });
    acicilar.insert(QStringLiteral("AccessCihazAC"), [ana] { FormModalAc<TAccessCihazForm>(ana); });
    acicilar.insert(QStringLiteral("GrupYetkiFormAC"), [ana] { FormModalAc<TAC_YetkiAyarForm>(ana); });
    // Kind 4 of the fetch; the other kinds stay with whoever installed them.
    auto onceki = TTransferForm::cihazAktarimi;
    // Capturing the earlier hook makes the handlers a chain: the newest handler sees each call
    // first and passes on what it does not handle.
    TTransferForm::cihazAktarimi = [onceki](int tip, bool otomatik, const QString &klasor, QWidget *ebeveyn) {
        if (tip == 4) {
            // An automatic run of kind 4 returns without opening anything and is not passed on to
            // the earlier hook.
            if (!otomatik)
                FormModalAc<TAccessOrvanAktarimForm>(ebeveyn);
            return;
        }
        // Any other kind goes to the earlier hook, or is dropped when there was none.
        if (onceki)
            onceki(tip, otomatik, klasor, ebeveyn);
    };
}
