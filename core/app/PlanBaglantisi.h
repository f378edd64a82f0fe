#pragma once
#include "core/app/KomutlarUnit.h"

class TAnaForm;

// The work parameters, overtime plans and movement editing in the command table, each opened on
// demand, modally, and freed (the work parameters on the page of the command): the command table
// checks the screens' flags first.
void PlanAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar);
