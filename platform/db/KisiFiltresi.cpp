/*
 * Builds the `DatasetModel::SqlFilter` values that narrow a person dataset by search text, card
 * range or ticked codes, and keeps the double-click card range. Each list builder returns an empty
 * list when it has nothing to filter by, so callers can append its result unconditionally.
 */
#include "platform/db/KisiFiltresi.h"

#include "platform/db/Database.h"

namespace KisiFiltresi {

DatasetModel::SqlFilter Kosul(const QString &kosul, const QVariantList &degerler)
{
    DatasetModel::SqlFilter f;
    f.kind = DatasetModel::SqlFilter::Condition;
    f.condition = kosul;
    f.values = degerler;
    return f;
}

DatasetModel::SqlFilter BirindenBiri(const QString &ifade, const QVariantList &degerler)
{
    DatasetModel::SqlFilter f;
    f.kind = DatasetModel::SqlFilter::OneOf;
    f.expression = ifade;
    f.values = degerler;
    return f;
}

QList<DatasetModel::SqlFilter> Arama(const QString &metin)
{
    if (metin.trimmed().isEmpty())
        return {};
    // Only the blank test uses the trimmed text; the pattern keeps the text as typed, so
    // surrounding spaces must match too. The one pattern fills all three '?' marks.
    const QString desen = QLatin1Char('%') + Db::likeLiteral(metin) + QLatin1Char('%');
    return {Kosul(QStringLiteral("(`KartNo` LIKE ? OR `Adi` LIKE ? OR `Soyadi` LIKE ?)"), {desen, desen, desen})};
}

QList<DatasetModel::SqlFilter> KartArasi(const QString &kartindan, const QString &kartina)
{
    if (kartindan.isEmpty() || kartina.isEmpty())
        return {};
    return {Kosul(QStringLiteral("(`KartNo` >= ? AND `KartNo` <= ?)"), {kartindan, kartina})};
}

QList<DatasetModel::SqlFilter> Kodlar(const QString &sutun, const QList<qint64> &idler)
{
    if (idler.isEmpty())
        return {};
    QVariantList degerler;
    degerler.reserve(idler.size());
    for (qint64 id : idler)
        degerler << id;
    return {BirindenBiri(Db::quoteIdentifier(sutun), degerler)};
}

void KartAraligi::ciftTik(const QString &kartNo)
{
    // Both ends hold the same card, so the range matches that card alone.
    const QString kart = kartNo.left(20);
    // This toggles the range. With both ends "123", a double click on "123" clears them; a double
    // click on "456" sets both ends to "456".
    if (kartindan == kart && kartina == kart)
        temizle();
    else
        kartindan = kartina = kart;
}

} // namespace KisiFiltresi
