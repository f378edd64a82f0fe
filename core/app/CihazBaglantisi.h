#pragma once
#include "core/app/KomutlarUnit.h"

class TAnaForm;

// The terminal screens in the command table: "CihazTanimAC" opens the terminal list (flag 24,
// checked by the command table). The transfer screen's "Bilgileri Cihazdan Al" and the scheduled
// transfer open the card-terminal transfer (family 0) or the face-terminal transfer (family 1,
// with the library's folder), modally, unattended when asked; other families go to the hook
// installed before.
void CihazAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar);
