#pragma once
#include "attendance/ZamanlanmisGorevMotoru.h"
#include "platform/ui/FormBase.h"

#include <QDateTime>
#include <array>
#include <functional>
#include <memory>

class BackgroundRunner;
class DataGrid;
class DatasetModel;
class DatasetNavigator;
class LogView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTimer;
class TOtoRaporKayitForm;

// "Zamanlanmış Görevler": the mail server, the scheduled reports and the scheduled transfers,
// with the settings in Dosyalar\OtoMail.ini and the schedule in zamanlanmis_raporlar. The main
// window creates it at start-up and keeps it hidden; its timer then drives the scheduler: every
// 10 seconds it starts the transfers that fell due (through the main window's hook) and mails
// the reports that are due, each recipient's report run with that recipient's rights, on a
// worker thread. What the scheduler did and what failed is written to the screen's log. The
// timer rests while the screen is shown.
class TZamanlanmisGorevForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the program's named connection (the mailing's worker opens its own copy);
    // `otoMailIni`: the settings file (Dosyalar\OtoMail.ini of the program folder when empty).
    explicit TZamanlanmisGorevForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"),
                                   const QString &otoMailIni = QString());
    ~TZamanlanmisGorevForm() override;

    // The scheduler's clock (tests set their own).
    std::function<QDateTime()> simdi = [] { return QDateTime::currentDateTime(); };

    // Starts a scheduled transfer with the outside program's command line; `bitti` is called once
    // when a started transfer has ended, its import included. The main window installs it;
    // without it a transfer cannot start.
    using TransferBaslatici = std::function<ZamanlanmisGorev::TransferBaslangici(
        const QString &parametre, std::function<void()> bitti, QString *neden)>;
    static TransferBaslatici transferBaslatici;
    // Shows the scheduled-report dialog modally and answers whether "Kaydet" closed it (tests
    // answer instead).
    static std::function<bool(TOtoRaporKayitForm &)> kayitDuzenle;

    QGroupBox *MailGrup;
    QCheckBox *ZamanlanmisRaporBox, *SSLBox;
    QLabel *SunucuLabel, *KullaniciLabel, *ParolaLabel, *PortLabel, *KimdenLabel;
    QLineEdit *SunucuEdit, *KullaniciEdit, *ParolaEdit, *PortEdit, *KimdenEdit;
    QGroupBox *RaporGrup;
    DatasetModel *OtoRaporTable;
    DataGrid *OtoRaporGrid;
    DatasetNavigator *OtoRaporNavigator;
    QPushButton *TestMailButon;
    QGroupBox *TransferGrup;
    QCheckBox *ZamanlanmisTransferBox, *AktarimPeriyotBox;
    QSpinBox *PeriyotEdit;
    QLabel *DakikaLabel, *OtoParametreLabel, *OtoParametreIpucu;
    QLineEdit *OtoParametreEdit;
    QGroupBox *SaatlerGrup;
    QTimeEdit *ZamanEdit1, *ZamanEdit2, *ZamanEdit3, *ZamanEdit4, *ZamanEdit5, *ZamanEdit6, *ZamanEdit7, *ZamanEdit8,
        *ZamanEdit9, *ZamanEdit10;
    LogView *GorevLogu;
    QProgressBar *IslemBar;
    QPushButton *KaydetButon, *KapatButon;
    QTimer *Timer1;
    BackgroundRunner *GonderimRunner;
    TOtoRaporKayitForm *OtoRaporKayitForm;

    // The scheduler's state as at start-up, at simdi(): the fixed times' dates from the file
    // (today when missing), the period counted from now, nothing pending or waiting.
    void DurumuKur();
    // The main window's activation: the timer runs while the screen is not shown (and no error
    // stopped it).
    void ZamanlayiciAc();
    // Every second; each tenth tick runs AdimCalistir.
    void Timer1Timer();
    // One pass of the scheduler at simdi(): transfers, then reports. The reports go to the worker;
    // their end is gonderimBitti().
    void AdimCalistir();

    // "Test Maili Gönder": the current report to its recipients with the settings on the screen,
    // saved or not; the table is not changed. False when it could not start.
    bool TestMailButonClick();
    // The navigator's Ekle (a new row) and Düzenle (or a double click: the current row): the row
    // in the scheduled-report dialog; "Kaydet" writes it, "İptal" drops what it changed (a new
    // row goes away). A new row is due today from its sending time.
    void RaporEkle();
    void RaporDuzenle();
    // "Kaydet ve Kapat" and "Kapat" (Escape and the window's button discard as "Kapat" does).
    void KaydetButonClick();
    void KapatButonClick();

    const ZamanlanmisGorev::TransferDurumu &transferDurumu() const { return m_transfer; }
    const ZamanlanmisGorev::RaporDenemeleri &raporDenemeleri() const { return m_denemeler; }
    // The settings as the screen shows them.
    MailAyarlari mailAyarlari() const;
    TransferAyarlari transferAyarlari() const;
    std::array<QTimeEdit *, TransferAyarlari::SaatSayisi> zamanEditleri() const;

    void done(int sonuc) override;

signals:
    // A mailing (scheduled pass or test) ended and its outcome is in the log.
    void gonderimBitti();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Gecis;
    void ayarlariGoster();
    void transferAdimi(const QDateTime &an);
    void raporAdimi(const QDateTime &an);
    bool gonder(const QList<ZamanlanmisRapor> &raporlar, const QDateTime &an, bool test);
    void gonderimSonu(bool ok, bool durduruldu, const QString &hata);
    void log(const QString &satir, bool hata = false, bool uyari = true);
    void hataDurdur(const QString &hata);
    void kaydiAc(int satir, bool yeni);

    QString m_baglanti;
    QString m_ini;
    MailAyarlari m_mail; // Baslik, SMTP_CAFile and SifrelenmemisGiris, which the screen does not show
    ZamanlanmisGorev::TransferDurumu m_transfer;
    ZamanlanmisGorev::RaporDenemeleri m_denemeler;
    std::shared_ptr<Gecis> m_gecis;
    int m_sayac = 0;
    bool m_hataDurdurdu = false;
};
