#pragma once
#include "platform/ui/FormBase.h"

#include <functional>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class QAction;
class QMenu;
class QPushButton;
class TDatalar;

// "Silinen Personeller": the archive of deleted persons on the data module's dataset, opened by
// the personnel card. A person is restored under a new id ("Personeli Geri Yükle", its menu item
// or a double click) or purged for good (the navigator's delete); the two card numbers can be
// changed in the grid first, so that a card taken meanwhile does not block the restore. What the
// user may do with a row follows the rights of the archived person's group: the restore needs
// `PersonelGerial`, the purge `SilinenSil`. The list is read again each time the form is shown.
class TSilinenPersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TSilinenPersonelForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TSilinenPersonelForm() override;

    DataGrid *SilinenGrid = nullptr;
    DatasetNavigator *SilinenNav = nullptr;
    QPushButton *GeriYukleButon = nullptr;
    QPushButton *KapatButon = nullptr;
    QMenu *GeriYukleMenu = nullptr;
    QAction *GeriYukleItem = nullptr;

    // The handlers, also for code and tests that drive the form.
    // `GeriAl`: restores the focused archived person.
    void GeriAl();
    // Purges the focused archived person after asking.
    void KaliciSil();
    void SilinenGridDblClick();

    // A pending card-number edit is written before the form closes; a refused one keeps it open.
    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void hazirla();
    void birak();
    void satirDegisti();
    // The rights of the focused archived person (flags of the personnel card).
    bool hakVar(int bayrak) const;
    void kartVerileriniYenile();

    TDatalar *m_d = nullptr;
    bool m_bagli = false;
    bool m_hazir = false;
    std::function<bool(DatasetModel &, int, QString *)> m_eskiKontrol;
};
