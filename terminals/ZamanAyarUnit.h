#pragma once
// "Tarih / Saat Ayarla": the connected card terminal's clock beside the computer's, and
// "Tarih ve Saati Kaydet" that sets the terminal to the computer's clock. The opener connects
// before and disconnects after.
#include "platform/ui/FormBase.h"

class ISbxpc;
class QLabel;
class QPushButton;
class QTimer;

class TZamanAyarForm : public FormBase
{
    Q_OBJECT
public:
    TZamanAyarForm(ISbxpc *cihaz, int makineNo, QWidget *parent = nullptr);

    int MakineNo = 1;

    QLabel *CihazBaslikLabel = nullptr, *CihazSaatLabel = nullptr;
    QLabel *BilgisayarBaslikLabel = nullptr, *BilgisayarSaatLabel = nullptr;
    QPushButton *KaydetButon = nullptr, *KapatButon = nullptr;
    QTimer *Timer1 = nullptr;

public slots:
    void KaydetButonClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int sonuc) override;

private:
    bool cihazSaatiniGoster();
    ISbxpc *m_cihaz = nullptr;
    bool m_gosterildi = false;
};
