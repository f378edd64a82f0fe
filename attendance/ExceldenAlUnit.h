#pragma once
#include "attendance/ExceldenAlDeposu.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <memory>

class DateEdit;
class LogView;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// "Vardiya Planlarını Excel'den Al": the special plans of many persons from a roster sheet
// (.xls or .xlsx), on the dates of the sheet between "Tarihinden" and "Tarihine". Its settings
// are Dosyalar\OzelPlan.ini; "Ayarlar" sets where the dates and the cards are. A run works on a
// worker with the phase and progress shown ("Kapat" reads "İptal" while it reads the sheet), and
// lists every row and cell it passed over with the reason.
class TExceldenAlForm : public FormBase
{
    Q_OBJECT
public:
    explicit TExceldenAlForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TExceldenAlForm() override;

    QLabel *DosyaLabel, *TarihindenLabel, *TarihineLabel, *BekleLabel, *SonucLabel;
    QLineEdit *DosyaEdit;
    QPushButton *DegistirButon, *AktarButon, *AyarButon, *KapatButon;
    DateEdit *TarihindenEdit, *TarihineEdit;
    QWidget *BeklePanel;
    QProgressBar *DurumBar;
    LogView *AtlananMemo;
    BackgroundRunner *Runner;

    // Reads the settings into the screen (run once by the first show; tests may call it before).
    void EkraniHazirla();
    // Handlers, also for tests. The run ends with Runner's finished().
    void AktarButonClick();
    void AyarButonClick();
    void DegistirButonClick();
    void KapatButonClick();

    // The settings in use (the positions of the last "Ayarlar" included).
    const ExceldenAlDeposu::Ayarlar &ayarlar() const { return m_ayar; }
    ExceldenAlDeposu::Sonuc sonSonuc() const { return m_sonuc; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void panelGoster(bool goster);
    void isBitti(const BackgroundRunner::Result &r);

    QString m_baglanti;
    ExceldenAlDeposu::Ayarlar m_ayar;
    ExceldenAlDeposu::Sonuc m_sonuc;
    std::shared_ptr<ExceldenAlDeposu::Sonuc> m_calisan;
    bool m_hazir = false;
};
