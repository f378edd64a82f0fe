#pragma once
#include "core/KullaniciDeposu.h"
#include "platform/ui/FormBase.h"

#include <QHash>
#include <QStringList>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class FieldBinder;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// What the two permission-profile editors share: the list of profiles, the name, a navigator and
// one box per right column, each box usable by the rules of its tag (see KullaniciDeposu).
// Each editor names its boxes as members ("<column>Box") and says where its columns break.
class TYetkiProfilForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the named connection the profiles are read and written on.
    TYetkiProfilForm(KullaniciDeposu::ProfilTuru tur, const QString &baglanti, QWidget *parent);
    ~TYetkiProfilForm() override;

    DatasetModel *ProfilTable = nullptr;
    DataGrid *ProfilGrid = nullptr;
    DatasetNavigator *Navigator = nullptr;
    QLabel *YetkiAdiLabel = nullptr;
    QLineEdit *YetkiAdiEdit = nullptr;
    FieldBinder *Baglayici = nullptr;

    // The box of a right column (null for an unknown column).
    QCheckBox *kutu(const QString &sutun) const { return m_kutular.value(sutun); }

    // Enables each box by the rules of its tag over the profile shown.
    void KutulariEtkinlestir();

    // A profile being edited is written first; a refused one keeps the editor open.
    void done(int sonuc) override;

protected:
    // Places the boxes in columns, a new column starting at each of `sutunBaslari`; boxes with a
    // parent box are indented under it.
    void kutulariYerlestir(const QStringList &sutunBaslari);
    void showEvent(QShowEvent *event) override;

private:
    KullaniciDeposu::ProfilTuru m_tur;
    QHash<QString, QCheckBox *> m_kutular;
    QGridLayout *m_kutuDuzeni = nullptr;
};
