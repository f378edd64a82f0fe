#pragma once
// The base of the settings screens that edit one table of the data module in a grid with a
// navigator (insert, delete, edit, post, cancel, refresh): the derived screen gives its caption
// and columns. The dataset is opened when it is closed; a pending row is written before the
// screen closes, and a refused one keeps it open.
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBase.h"

#include <QPointer>

class DatasetModel;
class DatasetNavigator;
class QAction;
class QMenu;
class QHBoxLayout;
class QVBoxLayout;

// A navigator named `ad` with the editing buttons of the settings screens (insert, delete, edit,
// post, cancel, refresh).
DatasetNavigator *DuzenlemeNavigatoru(QWidget *sahip, const char *ad);

class TVeriIzgaraForm : public FormBase
{
    Q_OBJECT
public:
    DataGrid *Grid = nullptr;
    DatasetNavigator *Navigator = nullptr;

    DatasetModel *veri() const { return m_veri; }
    void done(int sonuc) override;

    // The ban menu of a terminal list (null on other screens, and with a Tetik_Tipi other than
    // 3 or 4).
    QMenu *PopupMenu = nullptr;
    QAction *CihaziYasaklaItem = nullptr, *TumCihazlariYasaklaItem = nullptr;
    // "Cihazı Yasakla": the terminal of the current row; "Tüm Cihazları Yasakla": all of them.
    void CihaziYasakla();
    void TumCihazlariYasakla();

protected:
    // `duzenlenen`: the field that insert and edit open for typing.
    TVeriIzgaraForm(QWidget *parent, const char *ad, const QString &baslik, DatasetModel *veri,
                    const GridColumns &sutunlar, const QString &duzenlenen);
    // The screen's layout: the grid, then the navigator row (a derived screen adds to it).
    QVBoxLayout *duzen() const { return m_duzen; }
    QHBoxLayout *altSatir() const { return m_alt; }
    // A terminal list of this table ("YemekhaneCihazlar", "Access_Cihazlar"): the grid gets the
    // ban menu only with the setting Tetik_Tipi 3 or 4.
    void yasakMenusuKur(const QString &cihazTablosu, int tetikTipi);

private:
    QPointer<DatasetModel> m_veri;
    QVBoxLayout *m_duzen = nullptr;
    QHBoxLayout *m_alt = nullptr;
    QString m_cihazTablosu;
};
