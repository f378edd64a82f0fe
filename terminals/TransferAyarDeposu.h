#pragma once
// The transfer settings of Ayarlar.ini [Ayarlar]: the terminal family, the outside transfer
// program, the transfer file and its line format. Read and written here; the settings screen
// only shows them.
#include "terminals/AktarimDosyasiOku.h"

#include <QList>
#include <QString>

struct TransferAyarlari {
    int TransferCihazTip = 2; // 0 card/fingerprint, 1 face, 2 outside program, 3 Quillbrook, 4 access control
    QString AktarimProgrami;
    QString AktarimDosyasi;
    int AktarimFormat = 1;
};

// One entry of the format list: its name and the number stored as AktarimFormat.
struct FormatSecenegi {
    QString adi;
    int no = 1;
};

// "Standart" (1), "Promag TR510" (2), "Moonwell MW-305" (3), then every user format with its number.
QList<FormatSecenegi> FormatSecenekleri(const QList<AktarimFormati> &kullaniciFormatlari);

// The values of the program's settings in memory.
TransferAyarlari TransferAyarlariBellekten();

// Writes TransferCihazTip and AktarimFormat; AktarimProgrami and AktarimDosyasi (trimmed) only
// when not blank, so a blank field never wipes a working path. The values written are also set
// in the program's settings in memory. False with the reason when the file cannot be written.
bool TransferAyarlariKaydet(const QString &ayarDosyasi, const TransferAyarlari &ayar, QString *hata = nullptr);
