/*
 * Builds the list of transfer formats and moves the transfer settings between ProgramAyarlari in
 * memory and the [Ayarlar] section of an ini file. Saving writes the file first and changes memory
 * only after every write has succeeded.
 */
#include "terminals/TransferAyarDeposu.h"

#include "core/ProgramAyarlariUnit.h"
#include "platform/ini/IniFile.h"

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar");
}

QList<FormatSecenegi> FormatSecenekleri(const QList<AktarimFormati> &kullaniciFormatlari)
{
    // The built-in formats come first with the fixed numbers 1-3, and user formats follow with
    // their own No. User numbers are not checked against 1-3.
    QList<FormatSecenegi> l = {
        {QStringLiteral("Standart"), 1}, {QStringLiteral("Promag TR510"), 2}, {QStringLiteral("Moonwell MW-305"), 3}};
    for (const AktarimFormati &f : kullaniciFormatlari)
        l.append({f.Adi, f.No});
    return l;
}

TransferAyarlari TransferAyarlariBellekten()
{
    return {ProgramAyarlari.TransferCihazTip, ProgramAyarlari.AktarimProgrami, ProgramAyarlari.AktarimDosyasi,
            ProgramAyarlari.AktarimFormat};
}

bool TransferAyarlariKaydet(const QString &ayarDosyasi, const TransferAyarlari &a, QString *hata)
{
    IniFile ini(ayarDosyasi);
    const QString program = a.AktarimProgrami.trimmed();
    const QString dosya = a.AktarimDosyasi.trimmed();
    // Each write runs only if the previous one succeeded, so the first failure skips all the rest.
    bool tamam = ini.writeInteger(kAyarlar, QStringLiteral("TransferCihazTip"), a.TransferCihazTip);
    if (tamam && !program.isEmpty())
        tamam = ini.writeString(kAyarlar, QStringLiteral("AktarimProgrami"), program);
    if (tamam && !dosya.isEmpty())
        tamam = ini.writeString(kAyarlar, QStringLiteral("AktarimDosyasi"), dosya);
    if (tamam)
        tamam = ini.writeInteger(kAyarlar, QStringLiteral("AktarimFormat"), a.AktarimFormat);
    if (!tamam) {
        if (hata)
            *hata = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ayarDosyasi);
        return false;
    }
    // Memory changes only after the file was fully written, so the two stay in step. Blank paths
    // leave the old values in memory as well.
    ProgramAyarlari.TransferCihazTip = a.TransferCihazTip;
    if (!program.isEmpty())
        ProgramAyarlari.AktarimProgrami = program;
    if (!dosya.isEmpty())
        ProgramAyarlari.AktarimDosyasi = dosya;
    ProgramAyarlari.AktarimFormat = a.AktarimFormat;
    return true;
}
