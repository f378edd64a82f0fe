/*
 * Opens the door-group grid on the given dataset, or on the data module's AccessKapiTable if none
 * is given. The occupancy switch is resolved once and sets both the column set and the window
 * width before TVeriIzgaraForm receives them, with KapiAdi as the last argument.
 */
#include "terminals/AC_KapiAyarUnit.h"

#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"

namespace {

DatasetModel *varsayilan(DatasetModel *veri)
{
    // If no dataset is passed and Datalar is null too, the base form gets a null dataset.
    return veri ? veri : (Datalar ? &Datalar->AccessKapiTable : nullptr);
}

bool dolulukAcik(int doluluk)
{
    // A negative value defers to ProgramAyarlari.DolulukKontrol, 0 turns the occupancy columns off
    // and any positive value turns them on.
    return doluluk < 0 ? ProgramAyarlari.DolulukKontrol : doluluk > 0;
}

GridColumns sutunlar(bool doluluk)
{
    GridColumns s{
        GridColumn(QStringLiteral("id"), QStringLiteral("Kod")).hide(),
        GridColumn(QStringLiteral("KapiAdi"), QStringLiteral("Adı")),
        GridColumn(QStringLiteral("AntiPassBack"), QStringLiteral("Antipassback")).formatted(ColumnFormat::Tick)};
    if (doluluk)
        s << GridColumn(QStringLiteral("DolulukKontrol"), QStringLiteral("Doluluk Kontrol"))
                 .formatted(ColumnFormat::Tick)
          << GridColumn(QStringLiteral("DoluMu"), QStringLiteral("Kapı Dolu")).formatted(ColumnFormat::Tick);
    return s;
}

} // namespace

TAC_KapiAyarForm::TAC_KapiAyarForm(QWidget *parent, DatasetModel *veri, int doluluk)
    : TVeriIzgaraForm(parent, "AC_KapiAyarForm", QStringLiteral("Kapı Grupları"), varsayilan(veri),
                      sutunlar(dolulukAcik(doluluk)), QStringLiteral("KapiAdi"))
{
    resize(dolulukAcik(doluluk) ? 560 : 360, 380);
}
