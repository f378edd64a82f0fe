/*
 * Lays out a report's HTML for a printer's pages, draws or prints it page by page, and holds the
 * print preview's zoom and placement sums. A Duzen holds the document with the paper, page and
 * resolution it was laid out for. Duzenle rebuilds it only when those measures change, and
 * DuzenHazirla takes everything as arguments so it can run on another thread before DuzeniKoy
 * swaps the result in. Printing is yazdirmayaBasla, then sonrakiSayfayiYazdir until it returns
 * false, then yazdirmayiBitir, which the destructor also calls.
 */
#include "attendance/RaporSayfalari.h"

#include "attendance/RaporBelgesi.h"
#include "platform/files/TextFile.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

RaporSayfalari::RaporSayfalari(const QString &html, QPrinter *yazici) : m_html(html), m_yazici(yazici) {}

RaporSayfalari::~RaporSayfalari()
{
    // Any print in progress ends before the document it draws from is handed away.
    yazdirmayiBitir();
    RaporBelgesi::ArkaPlandaSil(std::move(m_duzen.belge));
}

RaporSayfalari::Duzen RaporSayfalari::olcu() const
{
    Duzen d;
    d.kagit = m_yazici->paperRect(QPrinter::DevicePixel);
    d.sayfa = m_yazici->pageRect(QPrinter::DevicePixel);
    d.cozunurluk = m_yazici->resolution();
    return d;
}

bool RaporSayfalari::duzenlendi() const
{
    const Duzen simdi = olcu();
    // A layout is kept only while paper, page and resolution match those it was made for; a new
    // paper size makes Duzenle lay out again.
    return m_duzen.belge && m_duzen.kagit == simdi.kagit && m_duzen.sayfa == simdi.sayfa &&
           m_duzen.cozunurluk == simdi.cozunurluk;
}

void RaporSayfalari::Duzenle()
{
    if (!duzenlendi())
        DuzeniKoy(DuzenHazirla(m_html, m_yazici, olcu()));
}

RaporSayfalari::Duzen RaporSayfalari::DuzenHazirla(const QString &html, QPrinter *yazici, Duzen d)
{
    d.belge = std::make_unique<QTextDocument>();
    d.belge->setDocumentMargin(0);
    // Parsed before the layout exists, then laid out once with the printer's fonts and page.
    d.belge->setHtml(html);
    // With the printer as paint device, fonts are measured in printer pixels; the page size then
    // splits the text into pages.
    d.belge->documentLayout()->setPaintDevice(yazici);
    d.belge->setPageSize(d.sayfa.size());
    d.olcek = 1.0;
    // A table wider than the page would lose its right-hand columns: the report is laid out as
    // wide as it needs and shrunk onto the page.
    const qreal genislik = d.belge->documentLayout()->documentSize().width();
    // With a page 4800 wide and content 6000 wide, olcek is 0.8 and each page grows to 6000 by
    // height/0.8, so once shrunk it fills the paper. The +1 ignores rounding.
    if (genislik > d.sayfa.width() + 1) {
        d.olcek = d.sayfa.width() / genislik;
        d.belge->setPageSize(QSizeF(genislik, d.sayfa.height() / d.olcek));
    }
    d.sayfaSayisi = d.belge->pageCount();
    // Laid out on the report layout thread: drawn on the UI thread.
    if (QCoreApplication *app = QCoreApplication::instance(); app && d.belge->thread() != app->thread())
        d.belge->moveToThread(app->thread());
    return d;
}

void RaporSayfalari::DuzeniKoy(Duzen duzen)
{
    std::swap(m_duzen, duzen);
    // The old layout leaves through the swap and is handed over for deletion rather than deleted
    // here.
    RaporBelgesi::ArkaPlandaSil(std::move(duzen.belge));
}

QSizeF RaporSayfalari::kagitInc() const
{
    return m_yazici->paperRect(QPrinter::Inch).size();
}

QRectF RaporSayfalari::sayfaInc() const
{
    return m_yazici->pageRect(QPrinter::Inch);
}

void RaporSayfalari::sayfayiCiz(QPainter *p, int sayfa) const
{
    const QSizeF boyut = m_duzen.belge->pageSize();
    // Page n is the band from n×height to (n+1)×height of one long layout; it is lifted to the top
    // and clipped so its neighbours do not show.
    const QRectF gorunen(0, sayfa * boyut.height(), boyut.width(), boyut.height());
    p->scale(m_duzen.olcek, m_duzen.olcek);
    p->translate(0, -gorunen.top());
    p->setClipRect(gorunen, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext c;
    c.clip = gorunen;
    c.palette.setColor(QPalette::Text, Qt::black);
    m_duzen.belge->documentLayout()->draw(p, c);
}

void RaporSayfalari::ciz(QPainter *p, int sayfa, const QRectF &kagit) const
{
    const Duzen &d = m_duzen;
    // No layout, a page out of range, or an empty paper draws nothing; the last check keeps the
    // scale below from dividing by zero.
    if (!d.belge || sayfa < 0 || sayfa >= d.sayfaSayisi || d.kagit.isEmpty())
        return;
    p->save();
    p->translate(kagit.topLeft());
    const qreal olcek = kagit.width() / d.kagit.width();
    p->scale(olcek, olcek);
    // The printer cannot print at the paper's edges: the page begins at its offsets.
    p->translate(d.sayfa.topLeft() - d.kagit.topLeft());
    p->setClipRect(QRectF(QPointF(0, 0), d.sayfa.size()));
    sayfayiCiz(p, sayfa);
    p->restore();
}

bool RaporSayfalari::yazdirmayaBasla(int ilk, int son, QString *hata)
{
    yazdirmayiBitir();
    Duzenle();
    // Pages are 1-based and clamped to the layout. An empty range still returns true, and the
    // first sonrakiSayfayiYazdir then ends it.
    m_siradaki = std::max(1, ilk);
    m_son = std::min(son, m_duzen.sayfaSayisi);
    // Printed to a file (PDF), the report's persons are its owner's alone: the printer then
    // writes into a file made owner-only, which keeps its mode.
    if (m_siradaki <= m_son && m_yazici->outputFormat() == QPrinter::PdfFormat &&
        !m_yazici->outputFileName().isEmpty()) {
        QString neden;
        if (!createOwnerOnlyFile(m_yazici->outputFileName(), &neden)) {
            if (hata)
                *hata = QStringLiteral("PDF dosyası oluşturulamadı: %1").arg(neden);
            return false;
        }
    }
    m_boyaci = std::make_unique<QPainter>();
    if (m_siradaki <= m_son && !m_boyaci->begin(m_yazici)) {
        m_boyaci.reset();
        if (hata)
            *hata = QStringLiteral("Yazıcı yazdırmaya başlayamadı.");
        return false;
    }
    return true;
}

bool RaporSayfalari::sonrakiSayfayiYazdir(int *sayfa)
{
    if (!m_boyaci || m_siradaki > m_son) {
        yazdirmayiBitir();
        return false;
    }
    // Every page after the first needs newPage; if that fails, the print ends.
    if (m_yazildi && !m_yazici->newPage()) {
        yazdirmayiBitir();
        return false;
    }
    m_boyaci->save();
    // The 1-based page goes to sayfayiCiz as 0-based. save and restore keep its scale and clip
    // from piling up across pages.
    sayfayiCiz(m_boyaci.get(), m_siradaki - 1);
    m_boyaci->restore();
    *sayfa = m_siradaki++;
    m_yazildi = true;
    return true;
}

void RaporSayfalari::yazdirmayiBitir()
{
    if (m_boyaci && m_boyaci->isActive())
        m_boyaci->end();
    m_boyaci.reset();
    m_siradaki = m_son = 0;
    m_yazildi = false;
}

namespace Onizleme {

double Yakinlastir(double carpan)
{
    // Each step is ×1.5 up to a factor of 20, and Uzaklastir divides down to 0.1: 1.0, 1.5, 2.25.
    return carpan < 20 ? carpan * 1.5 : carpan;
}

double Uzaklastir(double carpan)
{
    return carpan > 0.1 ? carpan / 1.5 : carpan;
}

double SayfaKapla(const QSize &istemci, double ppi, const QSizeF &kagitInc)
{
    // Fits the paper's height with 20 pixels to spare: a 1020-pixel client at 96 ppi on 11.69-inch
    // paper gives 1000/1122.24 ≈ 0.89. An empty paper gives 1.
    return kagitInc.height() > 0 ? (istemci.height() - 20) / (ppi * kagitInc.height()) : 1.0;
}

double GenislikKapla(const QSize &istemci, double ppi, const QSizeF &kagitInc)
{
    return kagitInc.width() > 0 ? (istemci.width() - 20) / (ppi * kagitInc.width()) : 1.0;
}

QString ZoomMetni(double carpan)
{
    // Rounded to a whole percent in Turkish number form: 0.891 gives "89%".
    return QLocale(QLocale::Turkish).toString(std::round(carpan * 100), 'f', 0) + QLatin1Char('%');
}

QString SayfaMetni(int sayfa, int sayfaSayisi)
{
    return QStringLiteral("Sayfa: %1 - %2").arg(sayfa).arg(sayfaSayisi);
}

QSize PanelBoyutu(double ppi, double carpan, const QSizeF &kagitInc)
{
    return QSize(qRound(ppi * carpan * kagitInc.width()), qRound(ppi * carpan * kagitInc.height()));
}

Yerlesim Yerlestir(const QSize &istemci, const QSize &panel, bool ikiSayfa)
{
    Yerlesim y;
    const int genislik = ikiSayfa ? 2 * panel.width() + 20 : panel.width();
    const QSize icerik(genislik, panel.height());
    // The area is at least the client less one and at least the content plus 10 on each side.
    // Content that fits is centred (client 800, content 500: x = (799−500)/2 = 149); otherwise it
    // starts 10 in.
    y.kap =
        QSize(std::max(icerik.width() + 20, istemci.width() - 1), std::max(icerik.height() + 20, istemci.height() - 1));
    const int x = icerik.width() + 20 <= istemci.width() - 1 ? (y.kap.width() - icerik.width()) / 2 : 10;
    const int yy = icerik.height() + 20 <= istemci.height() - 1 ? (y.kap.height() - icerik.height()) / 2 : 10;
    y.panel1 = QRect(QPoint(x, yy), panel);
    if (ikiSayfa)
        y.panel2 = QRect(QPoint(x + panel.width() + 20, yy), panel);
    return y;
}

} // namespace Onizleme
