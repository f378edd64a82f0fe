#pragma once
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"

#include <memory>

// The program's connection and a user with rights on every group, as the login leaves them for
// the result review screen's tests.
inline std::unique_ptr<TDatalar> hesapOturumu(const DbSettings &ayarlar, int kullaniciId)
{
    auto d = std::make_unique<TDatalar>();
    d->Baglanti.ayarlar = ayarlar;
    if (!d->Baglan())
        return nullptr;
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = kullaniciId;
    AktifKullanici.AktifGruplaraTamYetkili = 1;
    d->HareketIslemYaz(kullaniciId);
    return d;
}
