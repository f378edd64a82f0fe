#pragma once
#include "core/YedeklemeMotoru.h"
#include "platform/ui/FormBase.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

class BackgroundRunner;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// "Veritabanı Yedekleme": a manual backup, a restore with a safety dump first, and the settings
// of the automatic backup, which the main window's backup timer drives through this form (a
// start-up instance that lives as long as the program). Dumps and restores run on a worker
// thread through the client tools; the log memo and the bar follow them, İptal stops a dump
// (a restore cannot be stopped once its tables are being dropped).
class TYedeklemeForm : public FormBase
{
    Q_OBJECT
public:
    explicit TYedeklemeForm(QWidget *parent = nullptr);
    ~TYedeklemeForm() override;

    QCheckBox *OtoYedekBox = nullptr;
    QGroupBox *PeriyotGrup = nullptr;
    QRadioButton *HerGunRadio = nullptr;
    QRadioButton *HaftadaBirRadio = nullptr;
    QRadioButton *AydaBirRadio = nullptr;
    QLabel *KlasorLabel = nullptr;
    QLineEdit *KlasorEdit = nullptr;
    QPushButton *DegistirButon = nullptr;
    QPushButton *YedekAlButon = nullptr;
    QPushButton *GeriYukleButon = nullptr;
    QPushButton *IptalButon = nullptr;
    QLabel *AsamaLabel = nullptr;
    QProgressBar *IslemBar = nullptr;
    QPlainTextEdit *LogMemo = nullptr;

    // The connection whose database is backed up and restored (its settings are copied by the
    // worker); "Baglanti", the data module's, unless a test says otherwise.
    QString baglantiAdi = QStringLiteral("Baglanti");
    // The clock of the automatic backup (tests set their own).
    std::function<QDateTime()> saat = [] { return QDateTime::currentDateTime(); };

    // The backup folder in use (the setting, or the default folder when it is empty).
    QString yedekKlasoru() const;

    // Dumps into the file; false when a run is going on already.
    bool YedekAl(const QString &hedef);
    // Restores the file after the safety dump "<db>_yedek_..._gerial.dat" in the backup folder.
    bool GeriYukle(const QString &kaynak);
    // The automatic backup: only while "Veritabanını Otomatik Yedekle" is ticked; the date of the
    // last automatic backup is written when the dump succeeded.
    bool OtoYedekAl();
    // The check of the main window's backup timer: every 31st tick of the 1-second timer tests
    // whether an automatic backup is due and runs it; the timer always goes on.
    void ZamanlayiciBagla(QTimer *zamanlayici);
    void ZamanlayiciTik(QTimer *zamanlayici);

    BackgroundRunner *isleyici() const { return m_isleyici; }
    bool calisiyor() const;

    // The buttons' work.
    void YedekAlButonClick();
    void GeriYukleButonClick();
    void DegistirButonClick();

protected:
    void showEvent(QShowEvent *event) override;

signals:
    // A run ended (true when it succeeded).
    void bitti(bool basarili);

private:
    enum class Is { Yok, Yedek, GeriYukleme, OtoYedek };
    bool baslat(Is is, const QString &dosya, const QString &guvenlikDosyasi);
    void isBitti(bool basarili, bool durduruldu, const QString &hata);
    void otoYedekTiklandi(bool acik);
    void periyotSecildi(int periyot);
    void asamaGoster(YedekAsamasi asama);
    QString ayarlarDosyasi() const;

    BackgroundRunner *m_isleyici = nullptr;
    QString m_klasor;
    Is m_is = Is::Yok;
    QString m_dosya; // the file of the run, for its end messages
    QDate m_otoTarih;
    int m_tik = 0;
};

// The start-up instance the backup command shows and the backup timer drives.
inline QPointer<TYedeklemeForm> YedeklemeForm;
