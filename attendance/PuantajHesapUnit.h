#pragma once
#include "attendance/KayitliSecim.h"
#include "platform/db/Database.h"
#include "platform/ui/FormBase.h"

#include <QDate>
#include <atomic>
#include <functional>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "İlk girişle son çıkış arasını hesapla": set by every caller just before a calculation.
extern bool IlkGirisSonCikis;

// "Puantaj Hesaplama": the timesheet calculation as a screen, or as a hidden engine whose
// caller sets PersonelListesi, the dates, Tag = 1 and calls HesapBaslat. The run goes on a
// worker thread with its own connection; the form's event loop keeps the screen alive.
class TPuantajHesapForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPuantajHesapForm(QWidget *parent = nullptr);
    ~TPuantajHesapForm() override;

    QString PersonelListesi; // "('1','2')" as the selection dialog gives; only the integers are used
    QDate BaslangicTarihi, BitisTarihi;
    int Tag = 0;             // 0: dates from the date edits; 1: set by the caller
    std::atomic<bool> Durdur{false};

    void HesapBaslat();
    void LogYaz(const QString &satir);

    // The personnel selection dialog: answers false on Cancel, else the id-list text.
    static std::function<bool(QWidget *parent, QString &liste)> personelSecimi;
    // Where the worker thread connects; by default the settings of the default connection.
    static std::function<DbSettings()> baglantiAyarlari;

    // Screen handlers (also called by tests).
    void personelSecimiClicked();
    void hesaplaClicked();
    void panelDoubleClicked();

    QCheckBox *tumPersonel() const { return m_tumPersonel; }
    QDateEdit *baslangicEdit() const { return m_baslangic; }
    QDateEdit *bitisEdit() const { return m_bitis; }
    QCheckBox *ilkGirisSonCikisKutusu() const { return m_ilkGiris; }
    QCheckBox *saklaKutusu() const { return m_sakla; }
    QProgressBar *ilerlemeCubugu() const { return m_ilerleme; }
    QPushButton *hesaplaDugmesi() const { return m_hesapla; }
    QPlainTextEdit *logMemo() const { return m_log; }
    QString sonHata() const { return m_sonHata; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *m_tumPersonel, *m_ilkGiris, *m_sakla;
    QDateEdit *m_baslangic, *m_bitis;
    QProgressBar *m_ilerleme;
    QPushButton *m_personel, *m_hesapla;
    QPlainTextEdit *m_log;
    int m_hesaplaTag = 0;
    QString m_sonHata;
};
