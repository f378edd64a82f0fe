#pragma once
// "Cihaz Seçimi": picks one terminal. The opener sets the confirm button's caption; the modal
// result is Accepted for the confirm button, Rejected for "İptal", and the chosen terminal is
// the current row.
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QPushButton;

class TCihazSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazSecimForm(QWidget *parent = nullptr);

    QString baglantiAdi = QStringLiteral("Baglanti");

    DataGrid *CihazGrid = nullptr;
    QPushButton *TamamButon = nullptr, *IptalButon = nullptr;
    DatasetModel *cihazTablosu() const { return m_cihazlar; }

    // The chosen terminal's id and number (0 when there is none).
    qint64 secilenId() const;
    int secilenCihazNo() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DatasetModel *m_cihazlar = nullptr;
    bool m_acildi = false;
};
