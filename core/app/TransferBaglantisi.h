#pragma once
#include "core/app/KomutlarUnit.h"

class TAnaForm;

// The transfer screen in the command table: "TransferAC" opens it and "YemekhaneVeriTransferi"
// opens it in cafeteria mode, modally; the command table checks the screen's flag (3) first.
// "TransferAyarAC" and the transfer screen's "Ayarlar" open the transfer settings.
// Builds the list of user transfer-file formats once, as the window is created.
void TransferAcicilariEkle(TAnaForm &anaForm, KomutAcicilari &acicilar);
