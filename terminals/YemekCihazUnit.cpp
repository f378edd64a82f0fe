/*
 * Cafeteria terminal list: the generic grid dialog with this table's columns, a read-only status
 * lookup, an active tick, and the ban menu chosen by the trigger type.
 */
#include "terminals/YemekCihazUnit.h"

#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"

namespace {

// The passed dataset wins. Without one, and without a data module, the base gets null and shows an
// empty grid.
DatasetModel *varsayilan(DatasetModel *veri)
{
    return veri ? veri : (Datalar ? &Datalar->YemekCihazTable : nullptr);
}

// Durum 1 and 2 are shown by these captions; the column is read-only in the grid.
const QList<QPair<QVariant, QString>> kDurumlar = {{1, QStringLiteral("Bağlantı Kuruldu")},
                                                   {2, QStringLiteral("Bağlantı Kurulamadı")}};

} // namespace

TYemekCihazForm::TYemekCihazForm(QWidget *parent, DatasetModel *veri, int tetikTipi)
    : TVeriIzgaraForm(parent, "YemekCihazForm", QStringLiteral("Yemekhane Cihaz Tanımları"), varsayilan(veri),
                      {GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Cihaz No")),
                       GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")),
                       GridColumn(QStringLiteral("IpAdres"), QStringLiteral("IP Adres")),
                       GridColumn(QStringLiteral("IPPort"), QStringLiteral("Port")),
                       GridColumn(QStringLiteral("Parola"), QStringLiteral("Parola")),
                       GridColumn(QStringLiteral("Durum"), QStringLiteral("Durum")).lookup(kDurumlar).readOnly(),
                       GridColumn(QStringLiteral("Secim"), QStringLiteral("Aktif")).formatted(ColumnFormat::Tick)},
                      QStringLiteral("Adi"))
{
    resize(720, 420);
    // A negative tetikTipi, the default -1, means the program's YemekhaneTetikTipi setting
    // decides.
    yasakMenusuKur(QStringLiteral("YemekhaneCihazlar"), tetikTipi < 0 ? ProgramAyarlari.YemekhaneTetikTipi : tetikTipi);
}
