#pragma once
// The two hands of the fingerprint enrolment screen: the drawing the user sees, the hidden mask
// that tells which finger lies under a point, and the colours a finger is painted with. Fingers
// are numbered 0..9 from the left hand's little finger through its thumb (4) to the right hand's
// thumb (5) and little finger (9). Plain images, no widgets.
#include <QColor>
#include <QImage>
#include <QPoint>

namespace ParmakiziResmi {

constexpr int ParmakSayisi = 10;

// The colours a finger is painted with.
enum Renk {
    Bos = 0,     // no template (the drawing's own blue)
    Kayitli = 1, // template stored
    SeciliKayitli = 2,
    SeciliBos = 3,
};
QColor RenkDegeri(Renk renk);
// The colour of a finger by its state.
Renk ParmakRengi(bool kayitli, bool secili);

// A point inside finger n of the drawing (and of the mask): where painting it starts.
QPoint ParmakNoktasi(int parmak);

// The drawing (282 x 172): two hands marked "L" and "R" on a blue ground, each finger a closed
// outlined area in the colour Bos.
QImage ElCizimi();
// The mask (290 x 174): white, with the area of finger n in red 34, green 200 + n, blue 76.
QImage ElKalibi();
// The finger under point p of the mask, -1 for none (outside, or not a finger's colour).
int KalipParmagi(const QImage &kalip, const QPoint &p);

// Paints finger n of the drawing: the connected area of the colour found at its point becomes
// the given colour.
void ParmakBoya(QImage &cizim, int parmak, Renk renk);

// The image an area fill gives: the connected area of the colour at `baslangic` (4-neighbours)
// takes `yeni`. Nothing changes when that colour already is `yeni` or the point is outside.
void AlanDoldur(QImage &resim, const QPoint &baslangic, const QColor &yeni);

} // namespace ParmakiziResmi
