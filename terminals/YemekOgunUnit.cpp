/*
 * Meal definitions: the generic grid dialog over the meal table, with times shown as times and the
 * fee type chosen from six captions.
 */
#include "terminals/YemekOgunUnit.h"

#include "core/DatalarUnit.h"

namespace {
// The passed dataset wins. Without one, and without a data module, the base gets null and shows an
// empty grid.
DatasetModel *varsayilan(DatasetModel *veri)
{
    return veri ? veri : (Datalar ? &Datalar->YemekOgunTable : nullptr);
}
} // namespace

// id stays in the model for the dataset but is hidden; Ucret stores 0-5 and shows the matching
// caption, such as 2 as "Diğer Ücret-2".
TYemekOgunForm::TYemekOgunForm(QWidget *parent, DatasetModel *veri)
    : TVeriIzgaraForm(parent, "YemekOgunForm", QStringLiteral("Yemekhane Öğün Tanımları"), varsayilan(veri),
                      {GridColumn(QStringLiteral("id")).hide(),
                       GridColumn(QStringLiteral("Adi"), QStringLiteral("Öğün Adı")),
                       GridColumn(QStringLiteral("Basla"), QStringLiteral("Başlangıç")).formatted(ColumnFormat::Time),
                       GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time),
                       GridColumn(QStringLiteral("Ucret"), QStringLiteral("Ücret"))
                           .lookup({{0, QStringLiteral("Saatlik Ücret")},
                                    {1, QStringLiteral("Diğer Ücret-1")},
                                    {2, QStringLiteral("Diğer Ücret-2")},
                                    {3, QStringLiteral("Diğer Ücret-3")},
                                    {4, QStringLiteral("Diğer Ücret-4")},
                                    {5, QStringLiteral("Diğer Ücret-5")}}),
                       GridColumn(QStringLiteral("AzamiHak"), QStringLiteral("Azami Hak (Kontör için)"))},
                      QStringLiteral("Adi"))
{
    resize(640, 420);
}
