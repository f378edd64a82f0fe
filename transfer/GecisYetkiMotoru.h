#pragma once
#include <QList>
#include <QString>
#include <array>

class IQbTermLink;

// Access time zones and groups of kind-1 terminals: a time zone gives a start and an end time
// for each day of the week, a group names up to three time zones. The access-group window keeps
// them in two tables in memory and sends them to the terminal whose settings window is open.
namespace rl {

// Days in the order of the terminal's text: Sunday first.
enum Gun { Pazar, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, GunSayisi };

struct ZamanDilimi {
    int ID = 0;
    // Minutes since midnight of each day's start and end, by Gun.
    std::array<int, GunSayisi> Basla{};
    std::array<int, GunSayisi> Bitis{};
};

struct GecisGrubu {
    int GrupID = 0;
    int ZamanDilim1 = 0;
    int ZamanDilim2 = 0;
    int ZamanDilim3 = 0;
    int Tatil = 0;
    int OnayTipi = 0;
};

// The 56 digits a terminal takes for one time zone: for Sunday .. Saturday the start and then
// the end as "hhmm".
QString ZamanDilimMetni(const ZamanDilimi &dilim);

// Sends every time zone (in ID order) and then every group to the connected terminal, machine
// number 1 in every call. The terminal's answers are not looked at: what it refuses it keeps as
// it was.
void GecisYetkileriniGonder(IQbTermLink &qb, QList<ZamanDilimi> dilimler, const QList<GecisGrubu> &gruplar);

} // namespace rl
