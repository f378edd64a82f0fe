/*
 * Builds the 56-digit time-zone text and sends the sorted time zones, then the groups, through the
 * given terminal link, one call per item.
 */
#include "transfer/GecisYetkiMotoru.h"

#include "platform/devices/QbTermLink.h"

#include <algorithm>

namespace rl {

static QString saatMetni(int dakika)
{
    // The clamp keeps every time to four digits: 1500 minutes becomes "2359" and a negative value
    // becomes "0000".
    dakika = std::clamp(dakika, 0, 24 * 60 - 1);
    // 605 minutes gives "1005".
    return QStringLiteral("%1%2").arg(dakika / 60, 2, 10, QLatin1Char('0')).arg(dakika % 60, 2, 10, QLatin1Char('0'));
}

QString ZamanDilimMetni(const ZamanDilimi &dilim)
{
    QString metin;
    metin.reserve(56);
    for (int g = 0; g < GunSayisi; ++g)
        metin += saatMetni(dilim.Basla[g]) + saatMetni(dilim.Bitis[g]);
    return metin;
}

void GecisYetkileriniGonder(IQbTermLink &qb, QList<ZamanDilimi> dilimler, const QList<GecisGrubu> &gruplar)
{
    constexpr int makine = 1;
    // The sort works on the by-value copy, so the caller's list keeps its order. Equal IDs stay in
    // input order.
    std::stable_sort(dilimler.begin(), dilimler.end(),
                     [](const ZamanDilimi &a, const ZamanDilimi &b) { return a.ID < b.ID; });
    for (const ZamanDilimi &d : dilimler)
        qb.ZamanDilimiYaz(makine, d.ID, ZamanDilimMetni(d));
    for (const GecisGrubu &g : gruplar)
        qb.GrupYaz(makine, g.GrupID, g.ZamanDilim1, g.ZamanDilim2, g.ZamanDilim3, g.Tatil, g.OnayTipi);
}

} // namespace rl
