#pragma once
#include "platform/ui/FormBase.h"

#include <QList>
#include <QString>

class BackgroundRunner;
class DateEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

// "Toplu İzin Atama": leave of one type for all persons or a selection over a date range, whole
// days or hours of the day, or the deletion of the leave of that type in the range. Each person
// gets only the days of his employment; Saturdays and Sundays can be left out. The persons are
// those whose leave the user may see. The work runs on a worker with a progress bar.
class TTopluIzinForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluIzinForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluIzinForm() override;

    // Whether annual leave is booked on the entitlement ([Ayarlar] YillikizinHesapla).
    bool YillikizinHesapla = false;

    QFrame *UstPanel;
    QCheckBox *TumPersonelBox;
    QPushButton *PersonelSecimButon;
    QLabel *SecimLabel;
    DateEdit *BaslangicTarihEdit, *BitisTarihEdit;
    QComboBox *IzinTipiEdit;
    QLineEdit *AciklamaEdit;
    QCheckBox *MevcutIzinleriSilBox, *SaatlikIzinBox;
    QLabel *BaslaSaatLabel, *BitisSaatLabel;
    QTimeEdit *BaslaSaatEdit, *BitisSaatEdit;
    QCheckBox *CumartesiBox, *PazarBox;
    QProgressBar *IlerlemeBar;
    QPushButton *BaslatButon, *KapatButon;
    BackgroundRunner *Calistirici;

    // The persons chosen with "Personel Seçimi" since the form was shown.
    bool secimVar() const { return m_secimVar; }
    const QList<qint64> &secim() const { return m_secim; }
    // What the last run did (persons, rows).
    int islenenKisi() const { return m_kisi; }
    int islenenSatir() const { return m_satir; }

    void PersonelSecimButonClick();
    void BaslatButonClick();
    void UstPanelDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void saatleriGoster(bool goster);

    QString m_baglanti;
    bool m_secimVar = false;
    QList<qint64> m_secim;
    int m_kisi = 0, m_satir = 0;
};
