#pragma once
#include "terminals/TopluYemekTabani.h"

#include <array>

class DateEdit;
class QLineEdit;

// "Yemekhane Toplu Ücret Atama": meal prices (the other wages 1 to 5) of all persons or a
// selection from a date on; an amount left empty is not changed. A double click on the window's
// background ticks "Tüm Personel" and sets the date to today.
class TYemekhaneUcretForm : public TTopluYemekTabani
{
    Q_OBJECT
public:
    explicit TYemekhaneUcretForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    DateEdit *TarihEdit = nullptr;
    std::array<QLineEdit *, 5> UcretEditleri{}; // Ucret1Edit .. Ucret5Edit

public slots:
    void BaslatButonClick() override;
    void FormDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
