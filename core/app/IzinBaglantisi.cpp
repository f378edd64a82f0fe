/*
 * Fills the leave part of the command table and the personnel card's two leave hooks. Each screen
 * is created by FormModalAc only when its command or hook runs, then shown modally and freed, so
 * no form lives between calls.
 */
#include "core/app/IzinBaglantisi.h"

#include "core/IzinUnit.h"
#include "core/NedenKodUnit.h"
#include "core/PersonelUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/TopluIzinUnit.h"
#include "core/TopluYillikIzinAtamaUnit.h"
#include "core/YillikIzinAyarUnit.h"
#include "core/YillikIzinUcretUnit.h"
#include "core/app/AnaFormUnit.h"

void IzinAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    // The lambdas keep a plain pointer to the main window, so the window must outlive the command
    // table that holds them.
    TAnaForm *ana = &anaForm;
    acicilar.insert(QStringLiteral("TopluIzinAC"), [ana] {
        FormModalAc<TTopluIzinForm>(ana,
                                    [](TTopluIzinForm &f) { f.YillikizinHesapla = ProgramAyarlari.YillikizinHesapla; });
    });
    acicilar.insert(QStringLiteral("TopluYillikIzinHakAC"), [ana] { FormModalAc<TTopluYillikIzinAtamaForm>(ana); });
    acicilar.insert(QStringLiteral("YillikIzinAyarAC"), [ana] { FormModalAc<TYillikIzinAyarForm>(ana); });
    acicilar.insert(QStringLiteral("NedenKodAC"), [ana] { FormModalAc<TNedenKodForm>(ana); });
}

void KartIzinleriniBagla(TPersonelForm &kart)
{
    kart.TarihlerArasiIzinAc = [](QWidget *parent, qint64 personelId) {
        FormModalAc<TIzinForm>(parent, [personelId](TIzinForm &f) {
            f.PersonelID = personelId;
            // The setting is read when the dialog opens, not when the hook is set, so a later
            // change of the setting reaches the next dialog.
            f.YillikizinHesapla = ProgramAyarlari.YillikizinHesapla;
        });
    };
    kart.YillikIzinUcretiVer = [](QWidget *parent, qint64 personelId) {
        TYillikIzinUcretForm::UcretVer(parent, personelId);
    };
}
