#include "core/app/PlanBaglantisi.h"

#include "attendance/HareketDuzenleUnit.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "core/app/AnaFormUnit.h"

void PlanAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar)
{
    TAnaForm *ana = &anaForm;
    acicilar.insert(QStringLiteral("MesaiPlanAC"), [ana] { FormModalAc<TMesaiPlanForm>(ana); });
    acicilar.insert(QStringLiteral("TopluHareketAc"), [ana] { FormModalAc<TTopluHareketDuzenleForm>(ana); });
    acicilar.insert(QStringLiteral("HareketDuzenleItem"), [ana] { FormModalAc<THareketDuzenleForm>(ana); });
}
