#pragma once
// The access-control pass import: copies the allowed door passes of `access_hareketler` into
// the transfer table as punches (entry 1 gives key 1, exit 2 gives key 0), which the import road
// then pairs into movements. Each pass is copied and marked `Aktarildi` together, so a pass is
// never marked without its punch nor copied twice by the plain (not yet copied) selection. A
// pass whose statements fail is skipped and stays not copied, for the next run.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace AccessAktarimDeposu {

struct Istek {
    // Copy the allowed passes of a date range again, copied or not ("Yedekten Yükle"); otherwise
    // the allowed passes not yet copied.
    bool yedektenYukle = false;
    QDate tarihinden, tarihine;
    // The transfer table with its database prefix ("transfertable", "`db`.transfertable").
    QString transferTablosu = QStringLiteral("transfertable");
};

struct Sonuc {
    int secilen = 0;   // passes selected
    int aktarilan = 0; // copied and marked
    int atlanan = 0;   // whose statements failed
};

// The message for a range that cannot be used (empty: the request is sound).
QString Kontrol(const Istek &istek);

// Copies the passes. `ilerleme` gets (done, total) after each batch and may answer false to stop
// (the passes not reached stay not copied). False when the passes cannot be read, or when a
// Galera cluster whose membership changes refuses the work past the time-out (the passes copied
// until then are counted in `sonuc`, the rest stay not copied).
bool Aktar(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata = nullptr,
           const std::function<bool(int yapilan, int toplam)> &ilerleme = {});

} // namespace AccessAktarimDeposu
