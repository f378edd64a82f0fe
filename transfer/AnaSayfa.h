#pragma once
#include "transfer/AktarimIsi.h"

#include <QList>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class BackgroundRunner;

// The transfer program's main window: one row per displayed terminal, the transfer buttons,
// the periodic and automatic start timer, the completion timer and the error memo.
namespace rl {

class Tdatalar;
class TKayitSatir;

class Tmainform : public QWidget
{
    Q_OBJECT
public:
    // Tags of AktarimTimer.
    enum { OtoBasla = 0, OtoBekle = 1, Periyodik = 2 };

    // `is` is the transfer the buttons and timers start; a job that does nothing by default.
    Tmainform(Tdatalar &datalar, bool otomatikMod, std::unique_ptr<AktarimIsi> is = {}, QWidget *parent = nullptr);
    ~Tmainform() override;

    // Runs once, when the window is first shown (or directly): reads the settings, connects
    // (creating the database when needed), resets the terminal states, builds the rows and
    // arms AktarimTimer. False when there is no database: the message is shown and
    // programBitti(1) follows.
    bool FormShow();

    // Rebuilds the rows from cihaz_liste (terminals with AktarimdaGoster 1, in CihazNo order).
    void GridListele();
    // Row display of a worker's report (UI thread).
    void DurumGoster(int cihazNo, int ilerleme, int durum, int toplam);
    // Starts a transfer through the job.
    void Rosterlink();

    // Selection menu of the rows' tick boxes.
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();

    // The completion reports a failure: listed in the memo, HataButon shown, and an automatic
    // run then ends with a non-zero status. The text goes to the memo as it stands.
    void HataBildir(const QString &metin);
    // The progress panel of the completion.
    void KayitPaneliGoster(const QString &yazi);
    void KayitIlerleme(int yuzde);
    void KayitPaneliGizle();
    // A warning of the completion: listed in the memo, not a failure.
    void UyariGoster(const QString &metin);
    // What the last download brought from the terminal of the row.
    void CihazSonucuGoster(int cihazNo, int adet, bool saklandi);
    void ButonlariEtkinlestir(bool etkin);

    // Opens the settings window (installed by the settings issue); rows are rebuilt after it.
    void setAyarlarPenceresi(std::function<void(QWidget *)> ac) { m_ayarlarPenceresi = std::move(ac); }
    void setAktarimIsi(std::unique_ptr<AktarimIsi> is);

    Tdatalar &datalar() const { return m_datalar; }
    bool OtomatikMod() const { return m_otomatikMod; }
    bool AktarimBitti() const { return m_aktarimBitti; }
    bool ZamanlayiciIleBasladi() const { return m_zamanlayiciIleBasladi; }
    int OtoAktarimSayaci() const { return m_otoAktarimSayaci; }
    bool HataOldu() const { return m_hataOldu; }
    // The completion runs on this runner's worker; tests wait for its end here.
    BackgroundRunner *TamamlamaCalistirici() const { return m_tamamlayici; }
    bool TamamlamaBekle(int ms = 60000);
    int AktarimTimerTag() const { return m_aktarimTimerTag; }

    QTimer *AktarimTimer() const { return m_aktarimTimer; }
    QTimer *Timer2() const { return m_timer2; }
    QList<TKayitSatir *> Satirlar() const;
    TKayitSatir *Satir(int cihazNo) const;
    QPushButton *BaglanButon() const { return m_baglanButon; }
    QPushButton *AyarlarButon() const { return m_ayarlarButon; }
    QPushButton *CikisButon() const { return m_cikisButon; }
    QPushButton *HataButon() const { return m_hataButon; }
    QPlainTextEdit *HataMemo() const { return m_hataMemo; }
    QScrollArea *KayitGrid() const { return m_kayitGrid; }
    QWidget *KayitPanel() const { return m_kayitPanel; }
    QLabel *YukleLabel() const { return m_yukleLabel; }
    QProgressBar *KayitBAR() const { return m_kayitBar; }
    QMenu *PopupMenu1() const { return m_popupMenu; }
    // Status pictures: 0 not connected, 1 connected.
    const QList<QPixmap> &ResimList() const { return m_resimList; }

public slots:
    void AktarimTimerTimer();
    void Timer2Timer();
    // A second automatic instance asked for this window.
    void OneGetir();

signals:
    // The program is to end with this status.
    void programBitti(int kod);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void secimDegisti(int cihazNo, bool secili);
    void secimleriYenile();
    void bitir(int kod);
    void tamamlamaBitti();

    Tdatalar &m_datalar;
    std::unique_ptr<AktarimIsi> m_is;
    std::function<void(QWidget *)> m_ayarlarPenceresi;
    bool m_otomatikMod;
    bool m_aktarimBitti = true;
    bool m_zamanlayiciIleBasladi = false;
    bool m_formShowYapildi = false;
    bool m_hataOldu = false;
    int m_otoAktarimSayaci = 0;
    int m_aktarimTimerTag = Periyodik;

    QLabel *m_ustResim = nullptr;
    QLabel *m_altResim = nullptr;
    QScrollArea *m_kayitGrid = nullptr;
    QWidget *m_satirKutusu = nullptr;
    QVBoxLayout *m_satirDuzeni = nullptr;
    QWidget *m_kayitPanel = nullptr;
    QLabel *m_yukleLabel = nullptr;
    QProgressBar *m_kayitBar = nullptr;
    QPushButton *m_baglanButon = nullptr;
    QPushButton *m_ayarlarButon = nullptr;
    QPushButton *m_cikisButon = nullptr;
    QPushButton *m_hataButon = nullptr;
    QPlainTextEdit *m_hataMemo = nullptr;
    QTimer *m_aktarimTimer = nullptr;
    QTimer *m_timer2 = nullptr;
    BackgroundRunner *m_tamamlayici = nullptr;
    AktarimSonucu m_sonuc; // written by the completion's worker, read once it has ended
    QMenu *m_popupMenu = nullptr;
    QList<QPixmap> m_resimList;
};

// The title of the program, its window caption and the address a banner click opens.
QString ProgramBasligi();
QString DosyaSurumu();

} // namespace rl
