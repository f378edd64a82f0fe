#pragma once
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <memory>

class QPainter;
class QPrinter;

// A report's HTML laid out into the pages of a printer: the preview shows these pages and the
// printer prints the same ones. Drawn and printed on the UI thread; laid out there (Duzenle) or
// on the report layout thread (RaporBelgesi::ArkaPlanda, whose fonts outlive the layout) as a
// Duzen that the UI thread then puts in place, the old pages shown until it does.
class RaporSayfalari
{
public:
    // The pages of one paper: made on any thread from the HTML and the printer's paper, page and
    // resolution as they were read on the UI thread.
    struct Duzen {
        std::unique_ptr<QTextDocument> belge;
        QRectF kagit, sayfa; // in printer pixels: the paper, and the page on it
        int cozunurluk = 0;
        qreal olcek = 1.0; // a report wider than the page is shrunk to its width
        int sayfaSayisi = 0;
    };

    RaporSayfalari(const QString &html, QPrinter *yazici);
    ~RaporSayfalari();

    QPrinter *yazici() const { return m_yazici; }
    const QString &html() const { return m_html; }
    // Lays the report out for the printer's current paper and margins (the long step); done
    // again only when those changed since.
    void Duzenle();
    bool duzenlendi() const;
    // The long step alone, touching no pages: the layout of `html` for the paper of `olcu`
    // (an empty Duzen with its rects and resolution, read on the UI thread), with `yazici` as
    // the device whose fonts it takes. The document is handed to the UI thread.
    static Duzen DuzenHazirla(const QString &html, QPrinter *yazici, Duzen olcu);
    // The printer's paper, page and resolution now (UI thread).
    Duzen olcu() const;
    // Puts a layout made by DuzenHazirla in place of the pages (UI thread).
    void DuzeniKoy(Duzen duzen);
    int sayfaSayisi() const { return m_duzen.sayfaSayisi; }
    // Below 1 when the report is wider than the page and shrunk onto it.
    qreal olcek() const { return m_duzen.olcek; }
    // The paper in inches, and where the printable page lies on it (in inches from its corner).
    QSizeF kagitInc() const;
    QRectF sayfaInc() const;

    // Draws page `sayfa` (0-based) as it lies on the paper, the whole sheet scaled into `kagit`.
    void ciz(QPainter *p, int sayfa, const QRectF &kagit) const;

    // Printing through the print-status dialog, one page a step: pages `ilk` to `son` (1-based,
    // `son` capped at the last page). False with the reason when the printer cannot start.
    bool yazdirmayaBasla(int ilk, int son, QString *hata);
    // Prints the next page and tells its number; false when there is none left (the job ends).
    bool sonrakiSayfayiYazdir(int *sayfa);
    // Ends the job after the page printed last (also when stopped early).
    void yazdirmayiBitir();

private:
    void sayfayiCiz(QPainter *p, int sayfa) const;

    QString m_html;
    QPrinter *m_yazici;
    Duzen m_duzen;
    std::unique_ptr<QPainter> m_boyaci;
    int m_siradaki = 0, m_son = 0;
    bool m_yazildi = false; // a page of the job is out: the next one begins a new sheet
};

// The preview's arithmetic: zoom steps, fitting factors, captions and where the pages sit.
namespace Onizleme {

// Left click in zoom mode: x1.5 while below 20. Right click: /1.5 while above 0.1.
double Yakinlastir(double carpan);
double Uzaklastir(double carpan);
// "Sayfayı Kapla": (client height - 20) over the page height in screen pixels at 100 %;
// "Yatay olarak kapla" the same with the widths.
double SayfaKapla(const QSize &istemci, double ppi, const QSizeF &kagitInc);
double GenislikKapla(const QSize &istemci, double ppi, const QSizeF &kagitInc);
// The zoom label: the factor x 100 without decimals, thousands grouped, and "%".
QString ZoomMetni(double carpan);
// "Sayfa: 3 - 12".
QString SayfaMetni(int sayfa, int sayfaSayisi);

// The page panels inside the scroll box: a panel of the paper's size at the factor, a second
// one 20 pixels to its right in two-page mode; the container 20 larger than the panels and at
// least the client size minus 1; smaller content centred, otherwise 10 from the top left.
struct Yerlesim {
    QRect panel1, panel2; // panel2 empty in one-page mode
    QSize kap;
};
Yerlesim Yerlestir(const QSize &istemci, const QSize &panel, bool ikiSayfa);
// The panel of the paper at a factor: screen pixels per inch x factor x inches.
QSize PanelBoyutu(double ppi, double carpan, const QSizeF &kagitInc);

} // namespace Onizleme
