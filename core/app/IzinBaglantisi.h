#pragma once
#include "core/app/KomutlarUnit.h"

class TAnaForm;
class TPersonelForm;

// The leave screens in the command table (bulk leave, annual-leave entitlements and schemes,
// reason codes), each opened on demand, modally, and freed.
void IzinAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar);
// The personnel card's date-range leave dialog and annual-leave pay-out.
void KartIzinleriniBagla(TPersonelForm &kart);
