/*
 * Builds the input of one personnel job: persons go into one list and their templates into a
 * single shared list, and each person keeps the indexes of its own templates.
 */
#include "transfer/PersonelIsi.h"

namespace rl {

void PersonelIsKaydi::setSifre(const QString &sifre)
{
    // Only an exact "0" becomes an empty password; any other text is cut to MaxSifre (10)
    // characters, so "12345678901" is kept as "1234567890".
    Sifre = sifre == QLatin1String("0") ? QString() : sifre.left(MaxSifre);
}

int PersonelIsGirdisi::PersonelEkle(const PersonelIsKaydi &kayit)
{
    Personeller.push_back(kayit);
    PersonelSayisi = int(Personeller.size());
    // PersonelSayisi always equals the list size, so the returned value is the new person's
    // position.
    return PersonelSayisi - 1;
}

bool PersonelIsGirdisi::SablonEkle(int personelIndex, TParmakiziItem sablon)
{
    if (personelIndex < 0 || personelIndex >= int(Personeller.size()))
        return false;
    PersonelIsKaydi &p = Personeller[size_t(personelIndex)];
    const bool yuz = sablon.ParmakNo == PersonelIsKaydi::YuzSlotu;
    // A face template (slot 50) is not counted against MaxSablon and only sets YuzIndex; a later
    // face template of the same person moves YuzIndex to the newer one.
    if (!yuz && p.SablonSayisi >= PersonelIsKaydi::MaxSablon)
        return false;
    sablon.PersonelIndex = personelIndex;
    const int index = int(Sablonlar.size());
    Sablonlar.push_back(std::move(sablon));
    if (yuz)
        p.YuzIndex = index;
    else
        p.SablonIndex[size_t(p.SablonSayisi++)] = index;
    return true;
}

} // namespace rl
