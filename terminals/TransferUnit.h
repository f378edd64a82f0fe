#pragma once
// The transfer screen "Veri Transferi": fetches logs by the terminal family of the settings and
// runs the import road (transfer file -> transfer table -> reason codes -> import engine ->
// movements). Its grid shows the rows the engine rejected, so staff can correct cards, plans or
// filters and import again. The work itself lives in AktarimDosyasiOku, NedenKodlari and
// TransferDeposu; the screen drives them and shows counters and a log.
#include "platform/ui/FormBase.h"
#include "terminals/TransferDeposu.h"

#include <QSqlDatabase>
#include <functional>

class DataGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class DatasetModel;
class TransferHataModeli;

class TTransferForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTransferForm(QWidget *parent = nullptr);
    ~TTransferForm() override;

    // 1 = cafeteria mode (rows go to and come from yemekhane_transfer). When not 1 at the first
    // show, it becomes 1 exactly when [Yemekhane] VeriTransferi is 2.
    int YemekhaneAktarimi = 0;

    // The import road; the button "Bilgileri Programa Aktar" and the scheduler call it. Only one
    // road runs at a time in the program: a second call while one runs only notes it in the log.
    // Answers false when it did not run or stopped on an error.
    bool VeritabaninaIsle();
    // Its first two steps: the transfer file into the table (false: the road must stop) and
    // the reason-code pass.
    bool KayitlariDosyadanAl();
    bool NedenKodlariniIsle();

    // The first show's work (settings re-read, mode, grid binding, permissions); run by the
    // first showEvent, or by VeritabaninaIsle on a screen never shown.
    void FormShow();

    // Counters of the last run.
    int dosyadanAlinan() const { return m_dosyadanAlinan; }
    const AktarimSayaclari &sayaclar() const { return m_sayaclar; }
    bool yemekhaneModu() const { return YemekhaneAktarimi == 1; }
    // The transfer table with its database prefix ("transfertable", "`db`.transfertable"),
    // empty when the configured database name is not a safe name.
    static QString transferTablosu();
    // The database name of the prefix, without point or quotes ("" for the program's own).
    static QString transferVeritabani();

    QPushButton *cihazdanAlButon() const { return m_cihazdanAl; }
    QPushButton *programaAktarButon() const { return m_programaAktar; }
    QPushButton *ayarButon() const { return m_ayar; }
    QPushButton *kapatButon() const { return m_kapat; }
    QProgressBar *islemBar() const { return m_islemBar; }
    QLabel *alLabel() const { return m_alLabel; }
    QLabel *hataliLabel() const { return m_hataliLabel; }
    QLabel *islenenLabel() const { return m_islenenLabel; }
    QCheckBox *limitBox() const { return m_limitBox; }
    DataGrid *grid() const { return m_grid; }
    QPlainTextEdit *logMemo() const { return m_log; }
    QMenu *popupMenu() const { return m_popup; }
    QAction *cihazFiltreSilAction() const { return m_cihazFiltreSil; }
    // The dataset the grid shows (TransferTable, or YemekTransferTable in cafeteria mode).
    DatasetModel *hataTablosu() const;

    // Hooks that later parts of the program install.
    // The logged-in user's screen-permission flag (3 screen and settings, 4 fetch, 5 import,
    // 7 editing the rejected rows); every flag is granted while unset.
    static std::function<bool(int bayrak)> yetki;
    // The cafeteria import of the rows of yemekhane_transfer in date, time and id order.
    static std::function<bool(QSqlDatabase db, AktarimSayaclari &sayaclar, QString *hata)> yemekhaneKaydiIsle;
    // The fetch screens of the terminal families 0 (card and fingerprint), 1 (face; `klasor`
    // holds the library) and 4 (access control): shown modally, or run by themselves when
    // `otomatik`.
    static std::function<void(int tip, bool otomatik, const QString &klasor, QWidget *ebeveyn)> cihazAktarimi;
    // The transfer settings screen, shown modally.
    static std::function<void(QWidget *ebeveyn)> ayarFormu;
    // True when the flag is granted; else tells the user "Bu menüye giriş yetkiniz yok.".
    static bool yetkiDenetle(int bayrak, QWidget *ebeveyn);
    // How long the transfer program's lock on the transfer file is waited for.
    static int kilitBeklemeMs;

public slots:
    void CihazdanAlButonClick();
    void ProgramaAktarButonClick();
    void AyarButonClick();
    void LimitBoxClick();
    void CihazFiltreHatalariniSil();
    void ExceleAktar();
    // Deletes the selected rejected rows after asking.
    void SeciliKayitlariSil();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void log(const QString &metin);
    void sayaclariGoster();
    void olaylariIsle();
    bool izinli(int bayrak) const;
    QSqlDatabase db() const;
    void tablolariTazele(bool hareketler);

    QPushButton *m_cihazdanAl = nullptr, *m_programaAktar = nullptr, *m_ayar = nullptr, *m_kapat = nullptr;
    QPushButton *m_sil = nullptr, *m_yenile = nullptr;
    QProgressBar *m_islemBar = nullptr;
    QLabel *m_alLabel = nullptr, *m_hataliLabel = nullptr, *m_islenenLabel = nullptr;
    QCheckBox *m_limitBox = nullptr;
    DataGrid *m_grid = nullptr;
    TransferHataModeli *m_hataModeli = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_cihazFiltreSil = nullptr;
    bool m_gosterildi = false;
    int m_dosyadanAlinan = 0;
    AktarimSayaclari m_sayaclar;
};

// True while an import road runs somewhere in the program.
bool VeriTransferiSuruyor();

// The scheduler's transfer: fetches by TransferCihazTip and imports. For the outside transfer
// program (kind 2) the program is started with `parametre` split into an argument list, the
// call waits (processing events) while a process of that program's name runs, then imports.
// Answers true when an import ran; false when nothing was done (kinds 3 and 4, the program or
// the library not found, or a transfer already in progress).
bool ZamanlanmisTransferBaslat(const QString &parametre, QWidget *ebeveyn = nullptr);

// The outside transfer program (AktarimProgrami; by default Rosterlink in the sub-folder
// "Rosterlink" of the program folder): its executable, "" when none is found.
QString AktarimProgramiYolu();
// Starts it detached with this argument list (never through a shell); false with a reason.
bool AktarimProgramiBaslat(const QStringList &argumanlar, QString *hata = nullptr);
