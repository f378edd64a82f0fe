#pragma once
class TAnaForm;
class TDatalar;

// Binds the reports screen to the main window: the screen is made now and kept for the run,
// "Raporlar" shows it modally (no permission check), it opens over the home page the first
// time and copies a report onto it. "Hareketler" opens a new movement report screen each time.
void RaporEkraniniBagla(TAnaForm &anaForm, TDatalar &datalar);
