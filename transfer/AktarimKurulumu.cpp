/*
 * Builds the window's log transfer. The download job gets the person and terminal field widths of
 * the configured layout. Its supervisor watches the job list through a Tamamlama on the window's
 * connection. Its completer runs a Tamamlama on the worker's own connection, with the job's
 * DosyaModu and HafizaBosalt values copied in.
 */
#include "transfer/AktarimKurulumu.h"

#include "transfer/AktarimDosyasi.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/HareketIndirmeIsi.h"
#include "transfer/Tamamlama.h"

namespace rl {

std::unique_ptr<AktarimIsi> HareketAktarimiOlustur()
{
    auto is = std::make_unique<HareketIndirmeIsi>();
    HareketIndirmeIsi *ham = is.get();
    const SatirFormati format = FormatCoz(ayar.Format);
    // A layout without a person or terminal field gets widths 5 and 3, those of the default
    // layout's "#####" and "XXX".
    ham->setAlanGenislikleri(format.var(PersonelAlani) ? format.genislik[PersonelAlani] : 5,
                             format.var(CihazNoAlani) ? format.genislik[CihazNoAlani] : 3);
    ham->setIzleyici([](Tmainform &form, CihazIsListesi &liste) { Tamamlama(form.datalar().Baglanti()).Izle(liste); });
    ham->setTamamlayici([ham](Tmainform &form, QSqlDatabase db, CihazIsListesi &liste) {
        Tamamlama tamamlama(db);
        tamamlama.FormaBagla(form);
        tamamlama.ayarlar.DosyaModu = ham->DosyaModu();
        tamamlama.ayarlar.HafizaBosalt = ham->HafizaBosalt();
        return tamamlama.Tamamla(liste);
    });
    return is;
}

} // namespace rl
