#pragma once
#include "attendance/RaporSayfalari.h"
#include "platform/ui/FormBase.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolButton;

// One page of the preview: paints the recorded page scaled to its box, with the grid on top.
class TSayfaKutusu : public QWidget
{
    Q_OBJECT
public:
    explicit TSayfaKutusu(QWidget *parent = nullptr);
    void goster(const RaporSayfalari *sayfalar, int sayfa, double izgaraAraligi);
    int sayfa() const { return m_sayfa; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const RaporSayfalari *m_sayfalar = nullptr;
    int m_sayfa = -1;
    double m_izgara = 0; // pixels between grid lines; 0 for none
};

// "Önizleme": the pages of a laid-out report, one or two at a time, with zoom, a grid, printing
// and the printer setup. Made by RaporOnizle for one preview and freed after it.
class TfrmPreview : public FormBase
{
    Q_OBJECT
public:
    TfrmPreview(RaporSayfalari *sayfalar, QWidget *parent = nullptr);

    // The user confirmed the printer setup: the preview closed so that the caller lays the
    // pages out again for the new printer.
    bool YaziciDegisti = false;

    QPushButton *YazdirButon, *YaziciAyarButon, *KapatButon, *GeriButon, *IleriButon;
    QToolButton *TekSayfaButon, *IkiSayfaButon, *SayfaKaplaButon, *GenislikKaplaButon;
    QToolButton *ZoomModButon, *ElModButon, *IzgaraButon;
    QToolButton *IlkButon, *OncekiButon, *SonrakiButon, *SonButon;
    QComboBox *ZoomBox, *BirimBox;
    QLabel *ZoomLabel, *SayfaLabel;
    QScrollArea *ScrollBox;
    QWidget *SayfaKap;
    TSayfaKutusu *SayfaPanel1, *SayfaPanel2;

    enum Mod { ZoomModu, ElModu };
    double carpan() const { return m_carpan; }
    int sayfa() const { return m_sayfa; } // 0-based
    bool ikiSayfa() const { return m_ikiSayfa; }
    Mod mod() const { return m_mod; }

    // Handlers, also for tests.
    void setCarpan(double carpan); // as "Genel" sets it
    void SayfayaGit(int sayfa);
    void ZoomBoxChange();
    void SayfaModu(bool ikiSayfa);
    // A click of the zoom mode at a point of a page panel (left: in, right: out).
    void PanelTikla(TSayfaKutusu *panel, const QPoint &nokta, Qt::MouseButton dugme);
    void YazdirButonClick();
    void YaziciAyarButonClick();

    // The print dialog (page range 1 to 9999, "to" preset to 1) and the printer setup: true on
    // OK. Tests answer them instead of a window.
    static std::function<bool(QWidget *parent, QPrinter *yazici)> yazdirmaDialogu;
    static std::function<bool(QWidget *parent, QPrinter *yazici)> yaziciAyarDialogu;
    // How the preview is shown (modally by default); tests look at it instead.
    static std::function<int(TfrmPreview &)> goster;

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void yerlestir();
    void durumGuncelle();
    double ppi() const;

    RaporSayfalari *m_sayfalar;
    double m_carpan = 1.0;
    int m_sayfa = 0;
    bool m_ikiSayfa = false;
    Mod m_mod = ZoomModu;
    QPoint m_surukleBas;
    QPoint m_kaydirmaBas;
    bool m_surukleniyor = false;
};

// The program's printer of reports, kept for the run (A4, 10 mm margins at first).
QPrinter &RaporYazicisi();

// Previews a report: lays it out through the print-status dialog, shows the preview and, when
// the printer setup changed inside it, lays it out and shows it again. A stopped layout shows
// nothing.
void RaporOnizle(QWidget *parent, const QString &html);
// Lays the pages out on the report layout thread while the print-status dialog shows
// "Düzeltiliyor..." and its İptal stays live; false when stopped (the pages stay as they were,
// the layout then ends unseen).
bool SayfalariDuzenle(QWidget *parent, RaporSayfalari &sayfalar);
// Prints pages `ilk` to `son` (1-based; `son` 9999 for all) through the print-status dialog,
// laying the pages out first on the report layout thread when the paper changed; false with
// the reason when the printer could not start (a stop is not a failure).
bool RaporYazdir(QWidget *parent, RaporSayfalari &sayfalar, int ilk, int son, QString *hata);
