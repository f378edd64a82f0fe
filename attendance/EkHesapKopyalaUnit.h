#pragma once
#include "platform/ui/FormBase.h"

#include <QString>

class DataGrid;
class DatasetModel;
class QLabel;
class QPushButton;

// "Ek Hesap Kopyalama": the work group whose extra calculations are copied ("Kopyala" is OK,
// "İptal" Cancel).
class TEkHesapKopyalaForm : public FormBase
{
    Q_OBJECT
public:
    explicit TEkHesapKopyalaForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    QLabel *BaslikLabel;
    DatasetModel *GrupTable;
    DataGrid *GrupGrid;
    QPushButton *KopyalaButon, *IptalButon;

    // The id of the group chosen (0 when none).
    int secilenGrup() const;
};
