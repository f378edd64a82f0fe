/*
 * Builds one terminal row. The two constructors differ only in the connection text they format,
 * and both hand it to kur, which makes the child widgets, names each with the terminal number and
 * lays them out. The tick box reports user clicks through secimDegisti, the optional context menu
 * pops up over the box, and SayiGoster fills the count label from outside.
 */
#include "transfer/MultiUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

namespace rl {

TKayitSatir::TKayitSatir(int cihazNo, const QString &cihazAdi, const QString &ipAdres, int ipPort, bool secili,
                         QMenu *menu, QWidget *parent)
    : QFrame(parent), m_cihazNo(cihazNo), m_cihazAdi(cihazAdi.trimmed()), m_ipAdres(ipAdres.left(20)), m_ipPort(ipPort)
{
    kur(QStringLiteral("[%1 : %2]").arg(m_ipAdres).arg(m_ipPort), secili, menu);
}

TKayitSatir::TKayitSatir(int cihazNo, const QString &cihazAdi, int makineNo, int portNo, int baudRate, bool secili,
                         QMenu *menu, QWidget *parent)
    : QFrame(parent), m_cihazNo(cihazNo), m_cihazAdi(cihazAdi.trimmed()), m_makineNo(makineNo), m_portNo(portNo),
      m_baudRate(baudRate)
{
    kur(QStringLiteral("[M.No=%1 - Port:%2 - B.Rate:%3]").arg(m_makineNo).arg(m_portNo).arg(m_baudRate), secili, menu);
}

void TKayitSatir::kur(const QString &baglantiYazisi, bool secili, QMenu *menu)
{
    const QString no = QString::number(m_cihazNo);
    setObjectName(QStringLiteral("KayitSatir") + no);
    setFixedHeight(Yukseklik);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xBA, 0xCF, 0xFF)); // $FFCFBA is blue-green-red
    setPalette(p);

    m_secim = new QCheckBox(QLatin1Char(' ') + m_cihazAdi, this);
    m_secim->setObjectName(QStringLiteral("SecimBox") + no);
    m_secim->setChecked(secili); // the initial tick runs no statement: only clicks are reported
    if (menu) {
        m_secim->setContextMenuPolicy(Qt::CustomContextMenu);
        // A null menu leaves the box with its default context-menu policy; otherwise the menu pops
        // up at the click point mapped to screen coordinates.
        connect(m_secim, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint &pos) { menu->popup(m_secim->mapToGlobal(pos)); });
    }
    // clicked, unlike toggled, is not emitted by setChecked, so a tick set by the program sends no
    // secimDegisti.
    connect(m_secim, &QCheckBox::clicked, this, [this](bool secili) { emit secimDegisti(m_cihazNo, secili); });

    m_bagYazi = new QLabel(baglantiYazisi, this);
    m_bagYazi->setObjectName(QStringLiteral("BagYazi") + no);

    m_durumBar = new QProgressBar(this);
    m_durumBar->setObjectName(QStringLiteral("DurumBar") + no);
    m_durumBar->setRange(0, 100);
    m_durumBar->setValue(0);
    m_durumBar->setTextVisible(false);
    m_durumBar->setFixedHeight(14);
    m_durumBar->setMinimumWidth(80);

    m_sayiYazi = new QLabel(this);
    m_sayiYazi->setObjectName(QStringLiteral("SayiYazi") + no);
    m_sayiYazi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for the longest text SayiGoster writes with a five-digit count, so the layout
    // does not shift as counts change.
    m_sayiYazi->setMinimumWidth(
        m_sayiYazi->fontMetrics().horizontalAdvance(QStringLiteral("00000 hareket, kaydedilemedi")));

    m_resim = new QLabel(this);
    m_resim->setObjectName(QStringLiteral("Resim") + no);
    m_resim->setFixedSize(16, 16);

    // The name and the connection keep their whole text; the bar takes what is left.
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(8, 2, 8, 2);
    duzen->setSpacing(10);
    duzen->addWidget(m_secim);
    duzen->addWidget(m_bagYazi);
    duzen->addWidget(m_durumBar, 1);
    duzen->addWidget(m_sayiYazi);
    duzen->addWidget(m_resim);
}

void TKayitSatir::SayiGoster(int adet, bool saklandi)
{
    // E.g. (12, false) shows "12 hareket, kaydedilemedi"; a count of 0 still shows "0 hareket".
    m_sayiYazi->setText(adet < 0   ? QString()
                        : saklandi ? QStringLiteral("%1 hareket").arg(adet)
                                   : QStringLiteral("%1 hareket, kaydedilemedi").arg(adet));
}

} // namespace rl
