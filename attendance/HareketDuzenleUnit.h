#pragma once
#include "attendance/HareketDuzenleMotoru.h"
#include "attendance/KisiSecimi.h"
#include "platform/ui/FormBase.h"

#include <QList>
#include <functional>

class BackgroundRunner;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

// "Hareket Düzenleme": sets the entry and/or exit of every movement of the chosen persons in a
// date range to a given time, spread by a random tolerance, optionally only for movements whose
// entry or exit lies in a clock range. The run goes on a worker thread with progress and İptal;
// the choices are kept in Dosyalar\Program.ini.
class THareketDuzenleForm : public FormBase
{
    Q_OBJECT
public:
    // `programIni`: the settings file (Dosyalar\Program.ini of the program folder when empty).
    explicit THareketDuzenleForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"),
                                 const QString &programIni = QString());
    ~THareketDuzenleForm() override;

    // The tolerance draws of a run (a generator seeded from the clock unless a test sets its own).
    std::function<HareketDuzenle::RastgeleKaynak()> rastgeleKaynak = HareketDuzenle::SaatleTohumlanmis;

    QDateEdit *TarihBaslaEdit, *TarihBitisEdit;
    QGroupBox *AralikGrup;
    QCheckBox *GirisAralikBox, *CikisAralikBox;
    QTimeEdit *GirisAralikBaslaEdit, *GirisAralikBitisEdit, *CikisAralikBaslaEdit, *CikisAralikBitisEdit;
    QGroupBox *DuzeltGrup;
    QCheckBox *GirisDuzeltBox, *CikisDuzeltBox;
    QTimeEdit *GirisSaatEdit, *CikisSaatEdit;
    QCheckBox *GirisToleransBox, *CikisToleransBox;
    QLineEdit *GirisToleransDakikaEdit, *CikisToleransDakikaEdit;
    QCheckBox *TumPersonelBox, *TarihleriDikkateAlmaBox;
    QPushButton *PersonelSecimButon;
    QLabel *SecimLabel, *SonucLabel;
    QProgressBar *IslemBar;
    QPushButton *BaslatButon, *KapatButon;
    BackgroundRunner *Runner;

    // The choices shown, and showing choices.
    HareketDuzenle::Secimler secimler() const;
    void secimleriGoster(const HareketDuzenle::Secimler &s);

    // Handlers, also for tests.
    void PersonelSecimButonClick();
    // Starts the run on the worker (false when refused or already running).
    bool BaslatButonClick();
    // Writes the choices back and closes.
    void KapatButonClick();

signals:
    // A run ended (after the screen showed its outcome).
    void bitti(bool ok, int satir);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString ayarDosyasi() const;

    QString m_baglanti;
    QString m_programIni;
    KisiSecimi m_secim;
    bool m_okundu = false;
};
