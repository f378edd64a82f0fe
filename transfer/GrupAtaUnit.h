#pragma once
#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Grup Ata": collects persons (card numbers from the personnel picker) and an access-group
// number for the settings window, which writes the number into those terminal users.
namespace rl {

class TGrupAtaForm : public FormBase
{
    Q_OBJECT
public:
    explicit TGrupAtaForm(QWidget *parent = nullptr);

    // The chosen persons' card numbers joined by "," (empty until chosen).
    QString SecilenListe;

    // "Personel Seçimi": the picker in card mode; its answer replaces the list.
    void PersonelSecimButonClick();

    QPushButton *PersonelSecimButon = nullptr;
    QLabel *SecimLabel = nullptr;
    QLineEdit *GrupNoEdit = nullptr;
    QPushButton *GrupNoAtaButon = nullptr;
};

} // namespace rl
