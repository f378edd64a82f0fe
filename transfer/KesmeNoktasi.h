#pragma once
#include <functional>

// Named points of the transfer run where a fault test stops the program as a crash or a pulled
// plug would: "kayit" (a record of a listing journaled), "listelemeSonu" (a terminal's listing
// ended), "saklandi" (the downloaded punches stored), "okundu" (the punches to hand over read),
// "aktarim" (the hand-over written, not yet committed), "temizleme" (handed over, the terminals not yet cleared).
//
// The environment variable RV_KESME_NOKTASI="<point>[:<n>[:bekle]]" kills the program at the
// n-th pass (1 by default) through the point; with "bekle" the program instead makes the file
// "kesme-<point>" in its program folder and waits (two minutes at most) until the test removes
// it, so that the test can stop the database at that moment. Without the variable a point
// costs one look at a flag.
namespace rl {

void KesmeNoktasi(const char *ad);

// In-process tests watch the points instead (on the thread that passes them); empty: none.
void setKesmeNoktasiIzleyici(std::function<void(const char *ad)> izleyici);

} // namespace rl
