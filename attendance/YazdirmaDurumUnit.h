#pragma once
#include "platform/ui/FormBase.h"

#include <functional>

class QLabel;
class QPushButton;

// "Yazdırma Durumu": shown modally while a report is laid out into pages or printed. Once it is
// on screen it runs the caller's step again and again, one step per turn of the event loop,
// and shows the page of each step ("Düzeltiliyor..." while the page is 0). "İptal" stops at
// the next step. Ends with Accepted when the work is done, Rejected when stopped.
class TfrmPrintStatus : public FormBase
{
    Q_OBJECT
public:
    explicit TfrmPrintStatus(QWidget *parent = nullptr);

    QLabel *DurumLabel;
    QPushButton *IptalButon;

    // A step does one piece and answers whether more is left; it sets the page it is on.
    using Adim = std::function<bool(int *sayfa)>;
    int calistir(Adim adim);
    bool iptalEdildi() const { return m_iptal; }

    void IptalButonClick();
    // Escape and the close box stop the work like "İptal".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void adimAt();
    void sayfaGoster(int sayfa);

    Adim m_adim;
    bool m_iptal = false;
    bool m_basladi = false;
};
