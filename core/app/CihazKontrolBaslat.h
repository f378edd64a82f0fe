#pragma once
// The device-personnel mode of the main program (first argument "PCQBON"): its own application
// title, the data module, and the terminal window "Cihaz Personel İşlemleri" as the only window,
// in place of the attendance main window. The window connects with the [Database] keys of the
// program folder's Ayarlar.ini when it is first shown; closing it ends the program.
#include <functional>
#include <memory>

class QApplication;
class TCihazKontrolForm;
class TDatalar;

struct CihazPersonelModu {
    CihazPersonelModu();
    ~CihazPersonelModu();
    std::unique_ptr<TDatalar> datalar;
    std::unique_ptr<TCihazKontrolForm> form; // goes before the data module
};

// Builds the mode and shows its window; `bitir` gets the exit code when the mode must end (the
// connection failed and was told).
std::unique_ptr<CihazPersonelModu> CihazPersonelModunuAc(std::function<void(int kod)> bitir);

int CihazPersonelModCalistir(QApplication &app);
