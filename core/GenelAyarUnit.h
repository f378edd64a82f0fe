#pragma once
#include "platform/ui/FormBase.h"

class QCheckBox;
class QPushButton;

// "Program Genel Ayarları": the switch that shows the fingerprint-enrolment button on the
// personnel cards. Its only store is [Ayarlar] ParmakiziKayit of Ayarlar.ini.
class TGenelAyarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TGenelAyarForm(QWidget *parent = nullptr);

    QCheckBox *ParmakiziKayitBox = nullptr;
    QPushButton *KaydetButon = nullptr;
    QPushButton *IptalButon = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void KaydetButonClick();
};
