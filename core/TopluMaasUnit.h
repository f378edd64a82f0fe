#pragma once
#include "core/TopluMaasDeposu.h"
#include "platform/ui/FormBase.h"

#include <QList>

class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Toplu Maaş Arttırımı": a new wage row from a date for every person (or the chosen ones) whose
// wages the user may change, raised by a rate or an amount. One run writes all its rows or none;
// a run repeated for the same date replaces them.
class TTopluMaasForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluMaasForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluMaasForm() override;

    QCheckBox *TumPersonelBox;
    QPushButton *PersonelSecimButon, *BaslatButon, *IptalButon;
    QLabel *SecimLabel;
    DateEdit *TarihEdit;
    QRadioButton *OranRadio, *MiktarRadio;
    QLineEdit *OranEdit, *MiktarEdit;

    // Handlers, also for tests.
    void PersonelSecimButonClick();
    void BaslatButonClick();
    void ModDegisti();
    TopluMaasDeposu::Istek istek() const;

private:
    QString m_baglanti;
    QList<qint64> m_secim;
};
