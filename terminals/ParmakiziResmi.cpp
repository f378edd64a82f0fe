#include "terminals/ParmakiziResmi.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <QVector>
#include <cmath>

namespace ParmakiziResmi {

namespace {

// One finger: its point, the direction from the tip towards the palm, how far the tip and the
// base lie from the point along it, and its width. The base ends under the palm.
struct Parmak {
    QPoint nokta;
    double dx, dy;
    double uc, kok, en;
};

// clang-format off
const Parmak Parmaklar[ParmakSayisi] = {
    {{27, 54},   0.12, 1.0, 18, 40, 18},  // left little finger
    {{52, 48},   0.04, 1.0, 28, 44, 21},
    {{75, 52},   0.0,  1.0, 36, 40, 21},
    {{95, 64},  -0.2,  1.0, 28, 36, 21},
    {{107, 123}, -0.8, 0.6, 18, 30, 22},  // left thumb
    {{167, 125}, 0.8,  0.6, 18, 30, 22},  // right thumb
    {{173, 61},  0.25, 1.0, 26, 36, 21},
    {{196, 53},  0.05, 1.0, 36, 40, 21},
    {{223, 45}, -0.04, 1.0, 26, 48, 21},
    {{246, 51}, -0.12, 1.0, 18, 44, 18},  // right little finger
};
// clang-format on

const QRect SolAvuc(18, 82, 82, 84);
const QRect SagAvuc(174, 82, 82, 84);
constexpr int AvucYaricap = 26;

const QColor Zemin(196, 220, 244);
const QColor Cizgi(255, 255, 255);

QPainterPath parmakYolu(const Parmak &p)
{
    QPainterPath yol;
    yol.addRoundedRect(QRectF(-p.en / 2, -p.uc, p.en, p.uc + p.kok), p.en / 2, p.en / 2);
    // The local y axis runs from the tip to the base.
    const double aci = std::atan2(p.dx, p.dy) * 180.0 / M_PI;
    QTransform t;
    t.translate(p.nokta.x(), p.nokta.y());
    t.rotate(-aci);
    return t.map(yol);
}

QPainterPath avucYolu(const QRect &r)
{
    QPainterPath yol;
    yol.addRoundedRect(r, AvucYaricap, AvucYaricap);
    return yol;
}

} // namespace

QColor RenkDegeri(Renk renk)
{
    switch (renk) {
    case Kayitli:
        return QColor(0, 174, 0);
    case SeciliKayitli:
        return QColor(70, 242, 70);
    case SeciliBos:
        return QColor(250, 240, 0);
    case Bos:
        break;
    }
    return QColor(0, 102, 203);
}

Renk ParmakRengi(bool kayitli, bool secili)
{
    if (secili)
        return kayitli ? SeciliKayitli : SeciliBos;
    return kayitli ? Kayitli : Bos;
}

QPoint ParmakNoktasi(int parmak)
{
    return parmak >= 0 && parmak < ParmakSayisi ? Parmaklar[parmak].nokta : QPoint(-1, -1);
}

QImage ElCizimi()
{
    QImage resim(282, 172, QImage::Format_RGB32);
    resim.fill(Zemin);
    QPainter p(&resim);
    // Filled without smoothing, so that each finger is one exact colour up to its outline; the
    // palms, drawn last, close the fingers at their base.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Cizgi, 2));
    p.setBrush(RenkDegeri(Bos));
    for (const Parmak &parmak : Parmaklar)
        p.drawPath(parmakYolu(parmak));
    p.drawPath(avucYolu(SolAvuc));
    p.drawPath(avucYolu(SagAvuc));
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(Cizgi);
    p.drawText(SolAvuc.adjusted(0, 20, 0, 0), Qt::AlignCenter, QStringLiteral("L"));
    p.drawText(SagAvuc.adjusted(0, 20, 0, 0), Qt::AlignCenter, QStringLiteral("R"));
    return resim;
}

QImage ElKalibi()
{
    QImage kalip(290, 174, QImage::Format_RGB32);
    kalip.fill(Qt::white);
    QPainter p(&kalip);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Each finger with its outline, so that pointing at the edge of a finger still finds it.
    for (int i = 0; i < ParmakSayisi; ++i) {
        const QColor c(34, 200 + i, 76);
        p.setPen(QPen(c, 2));
        p.setBrush(c);
        p.drawPath(parmakYolu(Parmaklar[i]));
    }
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::white);
    p.drawPath(avucYolu(SolAvuc));
    p.drawPath(avucYolu(SagAvuc));
    return kalip;
}

int KalipParmagi(const QImage &kalip, const QPoint &p)
{
    if (!kalip.rect().contains(p))
        return -1;
    const QColor c = kalip.pixelColor(p);
    return c.blue() == 76 ? c.green() % 10 : -1;
}

void AlanDoldur(QImage &resim, const QPoint &baslangic, const QColor &yeni)
{
    if (!resim.rect().contains(baslangic))
        return;
    if (resim.format() != QImage::Format_RGB32 && resim.format() != QImage::Format_ARGB32)
        resim = resim.convertToFormat(QImage::Format_RGB32);
    const QRgb eski = resim.pixel(baslangic);
    const QRgb hedef = yeni.rgb() | (eski & 0xFF000000);
    if (eski == hedef)
        return;
    const int w = resim.width(), h = resim.height();
    // Scanline fill: each popped point fills its whole run and queues the runs above and below.
    QVector<QPoint> yigin{baslangic};
    while (!yigin.isEmpty()) {
        const QPoint n = yigin.takeLast();
        auto *satir = reinterpret_cast<QRgb *>(resim.scanLine(n.y()));
        if (satir[n.x()] != eski)
            continue;
        int sol = n.x(), sag = n.x();
        while (sol > 0 && satir[sol - 1] == eski)
            --sol;
        while (sag < w - 1 && satir[sag + 1] == eski)
            ++sag;
        for (int x = sol; x <= sag; ++x)
            satir[x] = hedef;
        for (const int y : {n.y() - 1, n.y() + 1}) {
            if (y < 0 || y >= h)
                continue;
            const auto *komsu = reinterpret_cast<const QRgb *>(resim.constScanLine(y));
            for (int x = sol; x <= sag; ++x)
                if (komsu[x] == eski && (x == sol || komsu[x - 1] != eski))
                    yigin.append(QPoint(x, y));
        }
    }
}

void ParmakBoya(QImage &cizim, int parmak, Renk renk)
{
    AlanDoldur(cizim, ParmakNoktasi(parmak), RenkDegeri(renk));
}

} // namespace ParmakiziResmi
