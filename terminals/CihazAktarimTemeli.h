#pragma once
// What the two terminal transfer screens of the main program share: the transfer tab (the
// terminals with their tick, progress and status, the tick menu, "Bilgileri Aktar"), the
// settings tab (the terminal list with add, edit and delete), the general tab (the transfer
// file and "Hareketleri doğrudan veritabanına kaydet"), the unattended run, and the work on a
// worker with its own connection. Each screen adds its terminal family's commands.
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"
#include "terminals/CihazDeposu.h"

class DataGrid;
class DatasetModel;
class LogView;
class QAction;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;

class CihazAktarimTemeli : public FormBase
{
    Q_OBJECT
public:
    explicit CihazAktarimTemeli(QWidget *parent = nullptr);

    // Set before showing: run one transfer as soon as the form is shown, then close.
    bool OtomatikAktarim = false;
    // The connection to work on, read at the first show.
    QString baglantiAdi = QStringLiteral("Baglanti");

    QTabWidget *Sayfalar = nullptr;
    QWidget *AktarSayfa = nullptr, *AyarSayfa = nullptr, *GenelSayfa = nullptr;
    DataGrid *AktarimGrid = nullptr, *CihazGrid = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;
    QPushButton *AktarButon = nullptr, *KapatButon = nullptr;
    QProgressBar *IslemBar = nullptr;
    LogView *LogMemo = nullptr;
    QPushButton *CihazEkleButon = nullptr, *DuzenleButon = nullptr, *SilButon = nullptr, *BaglantiTestButon = nullptr,
                *TarihSaatButon = nullptr, *YetkiliSilButon = nullptr, *HareketSilButon = nullptr;
    QCheckBox *TabloKayitBox = nullptr;
    QGroupBox *DosyaGrup = nullptr;
    QLineEdit *AdresEdit = nullptr;
    QPushButton *DegistirButon = nullptr, *DosyaKaydetButon = nullptr, *CihazPersonelButon = nullptr;
    QTimer *AktarimTimer = nullptr;

    DatasetModel *cihazTablosu() const { return m_cihazlar; }
    BackgroundRunner *calisan() const { return m_runner; }
    // The transfer file as this screen holds it (as written in the settings).
    QString aktarimDosyasi() const { return m_aktarimDosyasi; }

    void reject() override;

signals:
    // A transfer ended (also an unattended one).
    void aktarimBitti(bool basarili);

public slots:
    void AktarButonClick();
    void CihazEkleButonClick();
    void DuzenleButonClick();
    void SilButonClick();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();
    void TabloKayitBoxClick();
    void DegistirButonClick();
    void DosyaKaydetButonClick();
    void AktarimTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    // Built by the screen's constructor once its own controls are in place.
    void sayfalariKur();
    // The new terminal's port and the transfer of the family.
    virtual int yeniCihazPortu() const = 0;
    virtual void aktarimiBaslat() = 0;
    // The current terminal of the settings tab, or null with a message.
    bool guncelCihaz(CihazKaydi *kayit);
    // Runs work on the worker; `bitis` on the UI thread afterwards. False while a run goes on.
    bool isBaslat(BackgroundRunner::Work is, std::function<void(const BackgroundRunner::Result &)> bitis);
    // The terminal grids re-read their rows soon (merged when asked often).
    void durumYenile();
    // Ends a transfer: log, signal, and the unattended close.
    void aktarimSonu(bool basarili);

    QVBoxLayout *genelDuzen = nullptr;    // the general tab's rows, for the screen's own
    QGridLayout *ayarDugmeleri = nullptr; // the settings tab's buttons

private:
    void secimYaz(int secim);
    void hataGoster(const QString &hata);

    DatasetModel *m_cihazlar = nullptr;
    BackgroundRunner *m_runner = nullptr;
    std::function<void(const BackgroundRunner::Result &)> m_bitis;
    QString m_aktarimDosyasi;
    bool m_acildi = false;
    bool m_yenilemeBekliyor = false;
    int m_timerTag = 0;
};
