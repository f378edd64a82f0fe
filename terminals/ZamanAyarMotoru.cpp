/*
 * Builds the texts of the clock screen and drives a terminal's clock through `ISbxpc`. Each clock
 * call is wrapped in `CihaziEtkinlestir(makine, 0)` before and `CihaziEtkinlestir(makine, 1)`
 * after. The release runs whether or not the call succeeded.
 */
#include "terminals/ZamanAyarMotoru.h"

#include "platform/devices/Sbxpc.h"

QString GunAdi(int gun)
{
    static const char *const adlar[] = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
    // A day outside 1..7 gives a null QString, so the date and time still print around it.
    return gun >= 1 && gun <= 7 ? QString::fromUtf8(adlar[gun - 1]) : QString();
}

int HaftaGunu(const QDate &tarih)
{
    // QDate numbers Monday 1 .. Sunday 7; `% 7 + 1` maps Sunday 7 to 1, Monday 1 to 2 and Saturday
    // 6 to 7.
    return tarih.dayOfWeek() % 7 + 1;
}

QString CihazSaatiMetni(int yil, int ay, int gun, int haftaGunu, int saat, int dakika)
{
    return QString::asprintf("%02d.%02d.%04d  ", gun, ay, yil) + GunAdi(haftaGunu) +
           QString::asprintf(" %02d:%02d", saat, dakika);
}

QString BilgisayarSaatiMetni(const QDateTime &an)
{
    const QDate d = an.date();
    const QTime t = an.time();
    return QString::asprintf("%02d.%02d.%04d  ", d.day(), d.month(), d.year()) + GunAdi(HaftaGunu(d)) +
           QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

namespace ZamanAyarMotoru {

bool Oku(ISbxpc &cihaz, int makine, QString *metin)
{
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0, haftaGunu = 0;
    cihaz.CihaziEtkinlestir(makine, 0);
    const bool ok = cihaz.CihazSaatiAl(makine, yil, ay, gun, saat, dakika, saniye, haftaGunu);
    // Released before the result is checked, so a failed read does not leave the terminal locked.
    cihaz.CihaziEtkinlestir(makine, 1);
    // On failure `*metin` is left as the caller passed it.
    if (ok)
        *metin = CihazSaatiMetni(yil, ay, gun, haftaGunu, saat, dakika);
    return ok;
}

bool Esitle(ISbxpc &cihaz, int makine)
{
    cihaz.CihaziEtkinlestir(makine, 0);
    const bool ok = cihaz.CihazSaatiniEsitle(makine);
    cihaz.CihaziEtkinlestir(makine, 1);
    return ok;
}

} // namespace ZamanAyarMotoru
