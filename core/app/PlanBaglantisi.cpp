/*
 * Adds the work-parameter, overtime-plan and movement-editing openers to the command table. Each
 * opener creates its form through FormModalAc only when it runs.
 */
#include "core/app/PlanBaglantisi.h"

#include "attendance/HareketDuzenleUnit.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/OzelPlanUnit.h"
#include "attendance/PlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/app/AnaFormUnit.h"

void PlanAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    TAnaForm *ana = &anaForm;
    // The work parameters: the large button opens the first page, each navigation item its own.
    const std::pair<const char *, QWidget * TPlanForm::*> sayfalar[] = {
        {"ParametreAC", nullptr},
        {"HesapGrupNav", &TPlanForm::GrupTanimTab},
        {"BordroTanimNav", &TPlanForm::BordroTanimTab},
        {"TatilTanimNav", &TPlanForm::TatilTanimTab},
        {"GunlukPlanNav", &TPlanForm::GunlukTab},
        {"VardiyaTanimNav", &TPlanForm::VardiyaTab},
    };
    for (const auto &[komut, sayfa] : sayfalar) {
        // Copied out of the structured binding so the lambda can capture it by value. It is
        // resolved as f.*s against each newly created form, so the tab chosen belongs to that
        // form.
        QWidget *TPlanForm::*s = sayfa;
        acicilar.insert(QLatin1String(komut), [ana, s] {
            FormModalAc<TPlanForm>(ana, [s](TPlanForm &f) {
                if (s)
                    f.setAktifSayfa(f.*s);
            });
        });
    }
    acicilar.insert(QStringLiteral("MesaiPlanAC"), [ana] { FormModalAc<TMesaiPlanForm>(ana); });
    acicilar.insert(QStringLiteral("OzelPlanAc"), [ana] { FormModalAc<TOzelPlanForm>(ana); });
    acicilar.insert(QStringLiteral("TopluHareketAc"), [ana] { FormModalAc<TTopluHareketDuzenleForm>(ana); });
    acicilar.insert(QStringLiteral("HareketDuzenleItem"), [ana] { FormModalAc<THareketDuzenleForm>(ana); });
}
