#pragma once
#include "attendance/OzelPlanDeposu.h"
#include "platform/db/KisiFiltresi.h"
#include "platform/ui/FormBase.h"

#include <QList>
#include <QPointer>
#include <QString>

class DataGrid;
class DatasetNavigator;
class QLabel;
class QLineEdit;
class QPushButton;
class TDatalar;

// "Özel Çalışma Planları": the persons of the data module's personnel dataset and the special
// plans of the focused person (edited in the grid, never deleted from it), the weekly, daily and
// delete bulk operations (TTopluOzelPlanForm) and the Excel import (TExceldenAlForm). What the
// user sees and changes of a person's plans follows the rights of the person's group.
class TOzelPlanForm : public FormBase
{
    Q_OBJECT
public:
    explicit TOzelPlanForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TOzelPlanForm() override;

    QLabel *PersonelAraLabel;
    QLineEdit *PersonelAraEdit;
    DataGrid *tv_Personel, *tv_OzelPlan;
    DatasetNavigator *PersonelNav, *OzelPlanNav;
    QPushButton *HaftalikPlanButon, *GunlukPlanButon, *TarihAraligiSilButon, *ExceldenAlButon;

    // Handlers, also for tests.
    void PersonelAraEditChange();
    void tv_PersonelDblClick();
    // Opens the bulk form of the operation modally; after it the plans are read again.
    void TopluIslem(OzelPlanDeposu::Islem islem);
    void ExceldenAlButonClick();

    void done(int sonuc) override;

    // The card range of the double-click filter.
    const KisiFiltresi::KartAraligi &kartAraligi() const { return m_aralik; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void hazirla();
    void birak();
    void filtreUygula(const QList<DatasetModel::SqlFilter> &filtre);
    void yetkileriUygula();
    void hataGoster(const QString &metin);

    TDatalar *m_d;
    KisiFiltresi::KartAraligi m_aralik;
    bool m_hazir = false, m_bagli = false;
    QString m_planSql; // the designed text of the plans dataset, put back on closing
    // The person's other details, which nobody shows while this screen is open: they wait for
    // the person the screen closes on instead of reading at each move.
    QList<QPointer<DatasetModel>> m_ertelenenler;
};
