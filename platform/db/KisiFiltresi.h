#pragma once
#include "platform/db/DatasetModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The filters with which the person lists and pickers of both programs narrow a dataset over the
// `personel` table: one builder, so that the search text, the card range and the code lists mean
// the same on every screen.
namespace KisiFiltresi {

// A condition with the values of its '?' marks.
DatasetModel::SqlFilter Kosul(const QString &kosul, const QVariantList &degerler);
// `ifade IN (degerler)`; no value matches no row.
DatasetModel::SqlFilter BirindenBiri(const QString &ifade, const QVariantList &degerler);

// "Personel Ara": card number, first name or surname containing the text as typed (its wildcard
// characters taken literally); no filter for a blank text.
QList<DatasetModel::SqlFilter> Arama(const QString &metin);
// `KartNo` between the two texts, compared as texts, while both are set; else no filter.
QList<DatasetModel::SqlFilter> KartArasi(const QString &kartindan, const QString &kartina);
// The persons whose code column holds one of the ticked codes; no filter when none is ticked.
QList<DatasetModel::SqlFilter> Kodlar(const QString &sutun, const QList<qint64> &idler);

// The card range of a double click: a double click on a person shows only the persons with that
// card number, a second one on the same person shows all again.
struct KartAraligi {
    QString kartindan, kartina;
    // The card (its first 20 characters) of the person double-clicked.
    void ciftTik(const QString &kartNo);
    void temizle() { kartindan.clear(), kartina.clear(); }
    // KartArasi() of the two texts.
    QList<DatasetModel::SqlFilter> filtre() const { return KartArasi(kartindan, kartina); }
};

} // namespace KisiFiltresi
