#pragma once
// "Cihaz Personel İşlemleri": the main window of the device-personnel mode. When it is first
// shown it connects to the database (through the hook the mode's start-up gives) and lists every
// terminal of the attendance, cafeteria and door tables, where terminals are ticked one by one or
// all at once. A failed connection is told and ends the mode.
#include "platform/ui/FormBase.h"

#include <functional>

class DataGrid;
class DatasetModel;
class QAction;
class QMenu;

class TCihazKontrolForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazKontrolForm(QWidget *parent = nullptr);

    QString baglantiAdi = QStringLiteral("Baglanti");
    // Connects the database; false with the reason. Unset: the connection is already open.
    std::function<bool(QString *hata)> baglan;

    DataGrid *CihazGrid = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;

    DatasetModel *cihazlar() const { return m_cihazlar; }

public slots:
    // "Seç" of a list row clicked.
    void SecimDegisti(int satir);
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();

signals:
    // The list is open (after the connection message).
    void hazir();
    // The connection failed and its message was shown: the mode ends.
    void baglantiKurulamadi();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CihazKontrolGoster();
    void secimYaz(int secim);
    // Reads the list again and stays on the row it was on.
    void yenile(int satir);

    DatasetModel *m_cihazlar = nullptr;
    bool m_acildi = false;
};
