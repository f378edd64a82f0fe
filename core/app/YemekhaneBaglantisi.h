#pragma once
#include "core/app/KomutlarUnit.h"

class TAnaForm;

// The cafeteria and door-access screens in the command table (none checks a screen flag), and
// the transfer screen's fetch for attendance taken from the door-access system (TransferCihazTip
// 4): the pass import, shown modally.
void YemekhaneAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar);
