#pragma once
#include "attendance/OzelPlanDeposu.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <QList>
#include <QString>
#include <memory>

class DateEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The bulk form of the special plans, in one of three shapes (Hazirla): a weekly plan over a
// date range with a shift group per weekday, one shift group on one day for every chosen person,
// or the deletion of the chosen persons' plans in a range. The persons come from "Personel
// Seçimi", else from the whole personnel list with "Tüm Personel"; only those whose special plans
// the user may change are touched. "Tamam" runs the operation on a worker (all or nothing; "İptal"
// stops it) and closes the form when it is done.
class TTopluOzelPlanForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluOzelPlanForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    // Shapes the form for its operation: caption, fields and the "Tamam" caption.
    void Hazirla(OzelPlanDeposu::Islem islem);
    OzelPlanDeposu::Islem islem() const { return m_islem; }

    // The SQL text of the personnel list that "Tüm Personel" takes (the data module's personnel
    // query; the caller sets it).
    QString PersonelSql;
    // The chosen persons as an id list for "in" ("('12','15')"), empty until a choice is made
    // ("Personel Seçimi", or "Tüm Personel" at the first run); kept for the form's life.
    QString PersonelListesi;
    QList<qint64> PersonelIdleri;

    QLabel *TarihindenLabel, *TarihineLabel, *SecimLabel;
    DateEdit *TarihindenEdit, *TarihineEdit;
    QComboBox *VardiyaEdit;
    QGroupBox *GunlerBox;
    // Monday first.
    QComboBox *PazartesiEdit, *SaliEdit, *CarsambaEdit, *PersembeEdit, *CumaEdit, *CumartesiEdit, *PazarEdit;
    QCheckBox *TumPersonelBox;
    QPushButton *PersonelSecimButon, *TamamButon, *IptalButon;
    QProgressBar *DurumBar;
    BackgroundRunner *Runner;

    // Handlers, also for tests. A run that "Tamam" starts ends with Runner's finished().
    void PersonelSecimButonClick();
    void TamamButonClick();
    void IptalButonClick();

    // The outcome of the last "Tamam" that ran.
    OzelPlanDeposu::Sonuc sonuc() const { return m_sonuc; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QComboBox *> gunListeleri() const;
    void vardiyalariDoldur();
    void isBitti(const BackgroundRunner::Result &r);

    QString m_baglanti;
    OzelPlanDeposu::Islem m_islem = OzelPlanDeposu::Haftalik;
    OzelPlanDeposu::Sonuc m_sonuc;
    OzelPlanDeposu::Istek m_istek;
    std::shared_ptr<OzelPlanDeposu::Sonuc> m_calisan;
    bool m_secimVar = false;
    bool m_dolu = false;
};
