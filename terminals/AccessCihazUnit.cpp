/*
 * Sets up the grid form for door terminals. It builds the grid's columns, places a door-group
 * button on the bottom row and sets up the ban menu. The door-group column is a lookup into
 * AccessKapiTable. After the door-group dialog closes, the grid is repainted so that renamed
 * groups show their new names.
 */
#include "terminals/AccessCihazUnit.h"

#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "terminals/AC_KapiAyarUnit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace {

DatasetModel *varsayilan(DatasetModel *veri)
{
    // Uses the given model if there is one, otherwise the data module's table. It is null only
    // when neither exists.
    return veri ? veri : (Datalar ? &Datalar->AccessCihazTable : nullptr);
}

GridColumns sutunlar()
{
    GridColumn kapi(QStringLiteral("KapiGrupID"), QStringLiteral("Kapı Grubu"));
    if (Datalar) {
        // The lookup table is opened here, before it is attached, so that KapiGrupID shows as
        // KapiAdi (matched by id) from the first paint.
        if (!Datalar->AccessKapiTable.isOpen())
            Datalar->AccessKapiTable.open();
        kapi.lookup(&Datalar->AccessKapiTable, QStringLiteral("id"), QStringLiteral("KapiAdi"));
    }
    return {GridColumn(QStringLiteral("CihazNo"), QStringLiteral("Chz.No")),
            GridColumn(QStringLiteral("Adi"), QStringLiteral("Cihaz Adı")),
            kapi,
            GridColumn(QStringLiteral("GirisCikisDurum"), QStringLiteral("Giriş/Çıkış"))
                .lookup({{1, QStringLiteral("Giriş")}, {2, QStringLiteral("Çıkış")}}),
            GridColumn(QStringLiteral("IpAdres"), QStringLiteral("IP Adres")),
            GridColumn(QStringLiteral("IPPort"), QStringLiteral("Port")),
            GridColumn(QStringLiteral("Parola"), QStringLiteral("Parola")),
            GridColumn(QStringLiteral("Durum"), QStringLiteral("Durum"))
                .lookup({{1, QStringLiteral("Bağlantı Kuruldu")}, {2, QStringLiteral("Bağlantı Kurulamadı")}})
                .readOnly(),
            GridColumn(QStringLiteral("Secim"), QStringLiteral("Aktif")).formatted(ColumnFormat::Tick)};
}

} // namespace

TAccessCihazForm::TAccessCihazForm(QWidget *parent, DatasetModel *veri, int tetikTipi)
    : TVeriIzgaraForm(parent, "AccessCihazForm", QStringLiteral("Access Kontrol Cihaz Tanımları"), varsayilan(veri),
                      sutunlar(), QStringLiteral("Adi"))
{
    KapiButon = new QPushButton(QStringLiteral("Kapı Grupları"), this);
    KapiButon->setObjectName(QStringLiteral("KapiButon"));
    // Turning off auto-default keeps the Enter key from triggering this button.
    KapiButon->setAutoDefault(false);
    altSatir()->addWidget(KapiButon);
    connect(KapiButon, &QPushButton::clicked, this, &TAccessCihazForm::KapiButonClick);
    // A tetikTipi below zero falls back to the program setting.
    yasakMenusuKur(QStringLiteral("Access_Cihazlar"), tetikTipi < 0 ? ProgramAyarlari.AccessTetikTipi : tetikTipi);
    resize(820, 420);
}

void TAccessCihazForm::KapiButonClick()
{
    // This dialog is modal. The repaint below runs only after the dialog closes.
    TAC_KapiAyarForm f(this);
    f.exec();
    // A renamed group shows in the terminal list at once.
    if (Datalar && Datalar->AccessKapiTable.isOpen())
        Grid->view()->viewport()->update();
}
