#pragma once
// The transfer screen "Veri Transferi": fetches logs by the terminal family of the settings and
// runs the import road (transfer file -> transfer table -> reason codes -> import engine ->
// movements) on a worker with its own copy of the program's connection. Its grid shows the rows
// the engine rejected, so staff can correct cards, plans or filters and import again. The work
// itself lives in AktarimDosyasiOku, NedenKodlari and TransferDeposu; the screen drives them and
// shows counters and a log.
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"
#include "terminals/TransferDeposu.h"

#include <QSqlDatabase>
#include <functional>

class AktarimProgramiCalismasi;
class DataGrid;
class DatasetModel;
class DatasetNavigator;
class LogView;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

class TTransferForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTransferForm(QWidget *parent = nullptr);
    ~TTransferForm() override;

    // 1 = cafeteria mode (rows go to and come from yemekhane_transfer). When not 1 at the first
    // show, it becomes 1 exactly when [Yemekhane] VeriTransferi is 2.
    int YemekhaneAktarimi = 0;

    // Starts the import road; the button "Bilgileri Programa Aktar" and the scheduler call it.
    // Only one road runs at a time in the program: a second call while one runs only notes it in
    // the log. Answers whether it started; its end is aktarimBitti() (a caller without an event
    // loop of its own waits with bekle()).
    bool VeritabaninaIsle();
    // Waits for the road started last; answers whether it went through.
    bool bekle(int ms = 600000);
    bool sonAktarimBasarili() const { return m_basarili; }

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
    // The dataset the grid shows (TransferTable, or YemekTransferTable in cafeteria mode).
    DatasetModel *hataTablosu() const;
    BackgroundRunner *calisan() const { return m_runner; }

    QLabel *Label1 = nullptr;
    QPushButton *CihazdanAlButon = nullptr, *ProgramaAktarButon = nullptr, *AyarButon = nullptr, *KapatButon = nullptr;
    QProgressBar *IslemBar = nullptr;
    QLabel *AlLabel = nullptr, *HataliLabel = nullptr, *IslenenLabel = nullptr;
    QGroupBox *HataPanel = nullptr;
    DataGrid *TransferHareketGrid = nullptr;
    DatasetNavigator *TransferNavigator = nullptr;
    QPushButton *SilButon = nullptr;
    QCheckBox *LimitBox = nullptr;
    LogView *LogMemo = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *ExceleAktarItem = nullptr, *CihazFiltreSilItem = nullptr;

    // Hooks that later parts of the program install.
    // The fetch screens of the terminal families 0 (card and fingerprint), 1 (face; `klasor`
    // holds the library) and 4 (access control): shown modally, or run by themselves when
    // `otomatik`.
    static std::function<void(int tip, bool otomatik, const QString &klasor, QWidget *ebeveyn)> cihazAktarimi;
    // The transfer settings screen, shown modally.
    static std::function<void(QWidget *ebeveyn)> ayarFormu;
    // How long the transfer program's lock on the transfer file is waited for.
    static int kilitBeklemeMs;
    // How long the scheduler waits for the outside transfer program before it imports anyway.
    static int programBeklemeSiniriMs;

    // A pending edit of a rejected row is written before the screen closes.
    void done(int sonuc) override;

signals:
    void aktarimBitti(bool basarili);

public slots:
    void CihazdanAlButonClick();
    void ProgramaAktarButonClick();
    void AyarButonClick();
    void LimitBoxClick();
    void CihazFiltreHatalariniSil();
    void ExceleAktar();
    // Deletes the selected rejected rows after asking.
    void SeciliKayitlariSil();

public:
    // A line with the time in the screen's log (`hata`: a line that says what went wrong).
    void log(const QString &metin, bool hata = false);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void sayaclariGoster();
    void bitti(const BackgroundRunner::Result &sonuc);
    QSqlDatabase db() const;
    void tablolariTazele(bool hareketler);

    BackgroundRunner *m_runner = nullptr;
    bool m_gosterildi = false;
    bool m_basarili = false;
    int m_dosyadanAlinan = 0;
    AktarimSayaclari m_sayaclar;
};

// True while an import road runs somewhere in the program.
bool VeriTransferiSuruyor();

// The scheduler's transfer: fetches by TransferCihazTip and imports. For the outside transfer
// program (kind 2) the program is started with `parametre` split into an argument list, and
// while a process of that program's name runs it is looked at again every quarter second, at
// most TTransferForm::programBeklemeSiniriMs; then a transfer screen imports, its log saying how
// the program ended. Answers whether the transfer started (false for kinds 3 and 4, the
// program or the library not found, or a transfer already in progress); `bitti` is then called
// once, with whether the import went through.
bool ZamanlanmisTransferBaslat(const QString &parametre, QWidget *ebeveyn = nullptr,
                               std::function<void(bool aktarildi)> bitti = {});

// The outside transfer program (AktarimProgrami; by default Rosterlink in the sub-folder
// "Rosterlink" of the program folder): its executable, "" when none is found.
QString AktarimProgramiYolu();
// Starts it with this argument list (never through a shell); null with a reason.
AktarimProgramiCalismasi *AktarimProgramiBaslat(const QStringList &argumanlar, QString *hata = nullptr);
