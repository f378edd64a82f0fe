#pragma once
// "Cihaz Tanımları": the main program's terminals by number and name, edited in place, with a
// navigator. The full settings of a terminal are edited on the transfer screen's settings tab.
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class QPushButton;

// The terminals' dataset of the terminal screens ("select * from Cihazlar Order By ID").
DatasetModel *CihazTablosuYap(const QString &baglanti, QObject *sahip);

class TCihazForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazForm(QWidget *parent = nullptr);

    // The connection to work on, read at the first show.
    QString baglantiAdi = QStringLiteral("Baglanti");

    DataGrid *CihazGrid = nullptr;
    DatasetNavigator *CihazNavigator = nullptr;
    QPushButton *KapatButon = nullptr;
    DatasetModel *cihazTablosu() const { return m_cihazlar; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DatasetModel *m_cihazlar = nullptr;
    bool m_acildi = false;
};
