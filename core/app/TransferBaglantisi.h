#pragma once
class TAnaForm;

// Binds the transfer screen to the main window: builds the list of user transfer-file formats
// (once, as the window is created) and enables the commands "TransferAC" (the transfer screen)
// and "YemekhaneVeriTransferi" (the same screen in cafeteria mode). The screen opens modally;
// without the screen's permission flag the user is told so instead.
void TransferEkraniniBagla(TAnaForm &anaForm);
