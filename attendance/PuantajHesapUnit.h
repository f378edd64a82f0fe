#pragma once
#include "attendance/KayitliSecim.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <QDate>
#include <memory>

class LogView;
class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

// "İlk girişle son çıkış arasını hesapla": set by every caller just before a calculation.
extern bool IlkGirisSonCikis;

// "Puantaj Hesaplama": the timesheet calculation screen. "Hesapla" checks the choice and starts
// the calculation (PuantajHesapMotoru) on a worker with its own copy of the program's connection;
// the button reads "İptal" while it runs and stops the run after the person being calculated.
// Closing the screen or Escape during a run asks whether to stop it. Code that calculates
// without a screen (the result review, the scheduler) calls PuantajHesapMotoru itself.
class TPuantajHesapForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPuantajHesapForm(QWidget *parent = nullptr);
    ~TPuantajHesapForm() override;

    QString PersonelListesi; // "('1','2')" as the selection dialog gives; only the integers are used
    QDate BaslangicTarihi, BitisTarihi;
    int Tag = 0;        // 0: dates from the date edits; 1: set by the caller
    bool Durdur = true; // set when a run is asked to stop, and after every run

    // Starts the calculation of PersonelListesi over the period; false when nothing was started
    // (a run goes on, or the list names nobody: then the run is over at once).
    bool HesapBaslat();
    // A line of the log memo (the memo shows from the first line of the program run).
    void LogYaz(const QString &satir);
    void LogYaz(const QStringList &satirlar);
    BackgroundRunner *calisan() const { return m_runner; }
    // The error of the last run ("" when it went through).
    QString sonHata() const { return m_sonHata; }
    // After a run that stopped or failed: which persons got new results and which kept their
    // earlier ones ("" after a whole run).
    QString sonOzet() const { return m_sonOzet; }

    QPushButton *PersonelButon = nullptr;
    QCheckBox *TumPersonelBox = nullptr;
    QLabel *BaslangicLabel = nullptr, *BitisLabel = nullptr;
    QDateEdit *BaslangicEdit = nullptr, *BitisEdit = nullptr;
    QCheckBox *IlkGirisSonCikisBox = nullptr;
    QCheckBox *SaklaBox = nullptr;
    QProgressBar *IlerlemeBar = nullptr;
    QPushButton *HesaplaButon = nullptr;
    LogView *LogMemo = nullptr;

public slots:
    void PersonelButonClick();
    void HesaplaButonClick();
    void PanelCiftTiklandi();

signals:
    // A run ended (also one stopped or failed); messages have been shown by then.
    void hesapBitti(const BackgroundRunner::Result &sonuc);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void bitti(const BackgroundRunner::Result &sonuc);

    BackgroundRunner *m_runner = nullptr;
    QString m_sonHata, m_sonOzet;
    std::shared_ptr<QString> m_ozet; // filled by the running calculation
};
