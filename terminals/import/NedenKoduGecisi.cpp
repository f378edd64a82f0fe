// The reason-code pass of the transfer screen's road, with the waiting rows read beside it.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/TransferDeposu.h"
#include "terminals/import/AktarimSinirlari.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace AktarimSinirlari;

// What the reader beside the pass found.
struct TransferDeposu::YanOkuma {
    bool acildi = false, ok = false;
    QList<qint64> idler;
    SatirKartlari kartlar;
    OnceBulunan sahipler;
    bool sahiplerOk = false;
    qint64 komut = 0;
    QString hata;
};

bool TransferDeposu::NedenKodlariVeBekleyenler(NedenKoduSonucu *neden, QList<qint64> *idler, QString *hata,
                                               const std::function<void(int, int)> &nedenIlerleme)
{
    const QString t = TransferTablosu();
    if (t.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    // Both see what the cluster committed through any node before the run.
    if (!Db::awaitCluster(m_db, hata))
        return false;
    // The pass deletes reason rows and changes reason codes, neither of which the read of the
    // waiting rows takes (id, date, time and card): read beside it, the rows are the pass's
    // outcome once its deleted rows are left out. Both scan the whole table, so side by side
    // a large run waits for one scan instead of two before its writers start.
    YanOkuma o;
    m_onceBulunan = OnceBulunan();
    QElapsedTimer sure;
    sure.start();
    std::thread okuyucu([this, &o, &t] { bekleyenleriYanindaOku(t, &o); });
    const bool nedenOk = NedenKodlariniIsle(m_db, t, neden, hata, nedenIlerleme);
    okuyucu.join();
    m_komut += o.komut;
    if (!nedenOk)
        return false;
    if (!o.acildi) {
        qCInfo(lcAktarim).noquote() << QStringLiteral("Bekleyen kayıtlar ikinci bağlantıyla okunamadı (%1); "
                                                      "ana bağlantıyla okunuyor")
                                           .arg(o.hata);
        return BekleyenSatirlar(idler, hata);
    }
    if (!o.ok) {
        if (hata)
            *hata = o.hata;
        return false;
    }
    silinenleriCikar(*neden, o);
    *idler = m_bekleyen;
    if (o.sahiplerOk)
        m_onceBulunan = std::move(o.sahipler);
    m_sureler.hazirlik += sure.nsecsElapsed() / 1e9;
    return true;
}

void TransferDeposu::bekleyenleriYanindaOku(const QString &tablo, YanOkuma *o) const
{
    static std::atomic<int> sayac{0};
    const QString ad = QStringLiteral("aktarim_okuyucu_%1").arg(++sayac);
    o->acildi = Db::openCopy(m_db, ad, &o->hata);
    if (o->acildi)
        o->ok = BekleyenSatirlariOku(Db::connection(ad), tablo, &o->idler, &o->komut, &o->hata, &o->kartlar, kOkuyucu);
    // A run for writers side by side: its persons too, still beside the pass (paralelIsle).
    // Should that fail, paralelIsle tries again and reports.
    QString e;
    if (o->ok && yaziciSayisi(int(o->idler.size())) > 1)
        o->sahiplerOk = sahipleriTablodanBul(Db::connection(ad), o->kartlar.farkli, &o->sahipler, &o->komut, &e);
    Db::close(ad);
}

void TransferDeposu::silinenleriCikar(const NedenKoduSonucu &neden, YanOkuma &o)
{
    // The reason rows the pass deleted, out of the rows and of their cards alike: a mark for each
    // id of their range where that is at most a byte a waiting row (a million rows pass it in a
    // few milliseconds, where a set took 35), else a set.
    m_bekleyen.clear();
    m_kartlar = SatirKartlari();
    m_kartlar.farkli = std::move(o.kartlar.farkli);
    if (neden.silinen.isEmpty()) {
        m_bekleyen = std::move(o.idler);
        m_kartlar.sira = std::move(o.kartlar.sira);
        m_kartlar.sira.resize(m_bekleyen.size(), -1);
        return;
    }
    const auto [enAz, enCok] = std::minmax_element(neden.silinen.cbegin(), neden.silinen.cend());
    const qint64 alt = *enAz, ust = *enCok;
    const bool isaretle = ust - alt < 8 * (o.idler.size() + 1024);
    std::vector<bool> silindi(isaretle ? std::size_t(ust - alt + 1) : 0);
    QSet<qint64> silinenler;
    for (qint64 id : neden.silinen)
        if (isaretle)
            silindi[std::size_t(id - alt)] = true;
        else
            silinenler.insert(id);
    const auto gitti = [&](qint64 id) {
        return id >= alt && id <= ust && (isaretle ? bool(silindi[std::size_t(id - alt)]) : silinenler.contains(id));
    };
    m_bekleyen.reserve(o.idler.size());
    m_kartlar.sira.reserve(o.idler.size());
    for (qsizetype i = 0; i < o.idler.size(); ++i)
        if (const qint64 id = o.idler[i]; !gitti(id)) {
            m_bekleyen.push_back(id);
            m_kartlar.sira.push_back(o.kartlar.sira.value(i, -1));
        }
}
