#pragma once
#include "transfer/AktarimIsi.h"
#include "transfer/CihazIsListesi.h"
#include "transfer/HareketKanal.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QWidget;

// The log download of a transfer: one job slot and one worker per terminal that is ticked and
// displayed. Kinds 4 and 6 are read one after another before the others; kinds 1, 2, 3 and 5 then
// run in parallel. The slots are handed to the completion once every one has finished.
namespace rl {

class Tdatalar;
struct CihazKaydi;

class HareketIndirmeIsi : public AktarimIsi
{
public:
    // The completion over the finished slots (batches, clearing, reason codes, export); it may
    // free the slots. Without one, the download's statements are dropped.
    using Tamamlayici = std::function<AktarimSonucu(Tmainform &, QSqlDatabase, CihazIsListesi &)>;
    // Called on every supervisor tick with the slots (e.g. to write the percent column).
    using Izleyici = std::function<void(Tmainform &, CihazIsListesi &)>;

    HareketIndirmeIsi();
    // Cancels a running download and waits for its threads.
    ~HareketIndirmeIsi() override;

    void start(Tmainform &form) override;
    bool poll(Tmainform &form) override;
    AktarimSonucu finish(Tmainform &form, QSqlDatabase db) override;

    // The same without a window: builds the slots from the terminal table of `datalar` and
    // starts the workers (`ebeveyn` owns the SDK version message); then true once every slot
    // has finished; the download's failures, one line per terminal.
    void Baslat(Tdatalar &datalar, QWidget *ebeveyn = nullptr);
    bool HepsiBitti() const;
    QStringList Hatalar() const;

    void setTamamlayici(Tamamlayici t) { m_tamamlayici = std::move(t); }
    void setIzleyici(Izleyici i) { m_izleyici = std::move(i); }
    // Widths of the person-number and terminal-number fields of the export line (5 and 3 by
    // default), taken by the workers of the next start.
    void setAlanGenislikleri(int kisi, int cihazNo);

    // Asks the workers to stop; a terminal whose listing marks records as read is still read
    // to its end, so that nothing it handed over is lost.
    void Iptal() { m_iptal = true; }

    // State of the run, as taken at its start.
    bool DosyaModu() const { return m_dosyaModu; }
    bool HafizaBosalt() const { return m_hafizaBosalt; }
    CihazIsListesi &Liste() { return m_liste; }
    const std::vector<std::unique_ptr<THareketKanal>> &Kanallar() const { return m_kanallar; }

    // `SdkSurumuYeterli`: the kind-1 SDK server is at least 6.2.3.8. The answer is cached for the
    // program's run once the version could be read.
    static bool SdkSurumuYeterli(QWidget *parent);
    static void SdkSurumTestiniSifirla();

private:
    void beklet();
    void kapat();
    // The steps of Baslat, in order.
    KanalAyarlari kanalSablonu() const;
    void bekleyenGunceleriAl(const QList<CihazKaydi> &cihazlar, const KanalAyarlari &sablon);
    void kanallariKur(Tdatalar &datalar, const QList<CihazKaydi> &cihazlar, const KanalAyarlari &sablon,
                      QWidget *ebeveyn);
    THareketKanal *kanalEkle(Tdatalar &datalar, const CihazKaydi &c, const KanalAyarlari &sablon);
    void kanallariBaslat();

    CihazIsListesi m_liste;
    std::vector<std::unique_ptr<THareketKanal>> m_kanallar;
    std::vector<THareketKanal *> m_sirali;  // kinds 4 and 6, one after another
    std::vector<THareketKanal *> m_paralel; // the others, together
    std::thread m_baslatici;
    std::atomic<bool> m_iptal{false};
    struct Gosterilen {
        int ilerleme = -2, durum = -2, toplam = -2;
    };
    std::vector<Gosterilen> m_gosterilen;
    Tamamlayici m_tamamlayici;
    Izleyici m_izleyici;
    int m_kisiGenisligi = 5;
    int m_cihazNoGenisligi = 3;
    QStringList m_gunceHatalari; // journals left behind that could not be read
    bool m_dosyaModu = false;
    bool m_hafizaBosalt = true;
};

} // namespace rl
