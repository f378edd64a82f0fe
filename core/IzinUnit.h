#pragma once
#include "platform/ui/FormBase.h"

#include <QString>

class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "İki Tarih Arası İzin Ver": leave of one type for one person over a date range, opened from
// the leave tab of the personnel card for the focused person. Only days of the person's
// employment are written; Saturdays and Sundays can be left out. Annual leave is booked on the
// person's entitlement when that tracking is on.
class TIzinForm : public FormBase
{
    Q_OBJECT
public:
    explicit TIzinForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    // The person the leave is for (the card's focused person).
    qint64 PersonelID = 0;
    // Whether annual leave is booked on the entitlement ([Ayarlar] YillikizinHesapla).
    bool YillikizinHesapla = false;

    DateEdit *BaslangicTarihEdit, *BitisTarihEdit;
    QComboBox *IzinTipiEdit;
    QLineEdit *AciklamaEdit;
    QCheckBox *CumartesiBox, *PazarBox;
    QPushButton *TamamButon, *IptalButon;

    // Rows written by the last "Tamam".
    int yazilanSatir() const { return m_yazilan; }

    void TamamButonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_baglanti;
    int m_yazilan = 0;
};
