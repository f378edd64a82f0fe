#pragma once
#include "platform/ui/FormBase.h"
#include "transfer/PersonelEsitle.h"

class QCheckBox;
class QPushButton;

// "Personel Eşitle": what the sync with the personnel table copies. "Eşitle" accepts.
namespace rl {

class TEsitleForm : public FormBase
{
    Q_OBJECT
public:
    explicit TEsitleForm(QWidget *parent = nullptr);

    EsitleSecenekleri Secenekler() const;

    QCheckBox *IsimleriEsitleBox = nullptr;
    QCheckBox *PersonelEkleBox = nullptr;
    QCheckBox *KartNoBox = nullptr;
    QCheckBox *KartNoKoruBox = nullptr;
    QPushButton *EsitleButon = nullptr;
    QPushButton *IptalButon = nullptr;
};

} // namespace rl
