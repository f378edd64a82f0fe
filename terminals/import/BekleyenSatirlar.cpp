#include "terminals/import/BekleyenSatirlar.h"

#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// The order of the waiting rows, computed here as the server sorts "order by Tarih, Saat, ID":
// NULL first, trailing blanks ignored, letters without case. The texts the programs write
// ("yyyy/mm/dd", "HH:mm" or "HH:mm:ss") get a number that sorts as they do; others are
// compared as texts.
struct BekleyenSira {
    qint64 anahtar = -1; // tarih * 10^7 + saat, -1 for a row compared as text
    qint64 id = 0;
    int metin = -1; // index of its texts, for a row compared as text
    int kart = -1;  // index of its card text (SatirKartlari)

    static bool rakam(char c) { return c >= '0' && c <= '9'; }
    static int sayi(QByteArrayView b, int bas, int n)
    {
        int v = 0;
        for (int i = bas; i < bas + n; ++i)
            v = v * 10 + (b[i] - '0');
        return v;
    }
    static qint64 tarihSayisi(QByteArrayView b)
    {
        if (b.size() != 10 || b[4] != '/' || b[7] != '/')
            return -1;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (!rakam(b[i]))
                return -1;
        return qint64(sayi(b, 0, 4)) * 10000 + sayi(b, 5, 2) * 100 + sayi(b, 8, 2);
    }
    // "HH:mm" before "HH:mm:00" before "HH:mm:01"
    static qint64 saatSayisi(QByteArrayView b)
    {
        if ((b.size() != 5 && b.size() != 8) || b[2] != ':' || !rakam(b[0]) || !rakam(b[1]) || !rakam(b[3]) ||
            !rakam(b[4]))
            return -1;
        if (b.size() == 8 && (b[5] != ':' || !rakam(b[6]) || !rakam(b[7])))
            return -1;
        return qint64(sayi(b, 0, 2) * 100 + sayi(b, 3, 2)) * 1000 + (b.size() == 8 ? 1 + sayi(b, 6, 2) : 0);
    }
};

struct BekleyenMetin {
    bool tarihYok = false, saatYok = false;
    QString tarih, saat;
};

QString katla(QByteArrayView b)
{
    QString s = QString::fromUtf8(b);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    for (QChar &c : s)
        if (c.unicode() < 128)
            c = c.toUpper();
    return s;
}

BekleyenMetin metni(const BekleyenSira &s, const QList<BekleyenMetin> &metinler)
{
    if (s.metin >= 0)
        return metinler[s.metin];
    const qint64 t = s.anahtar / 10000000, h = s.anahtar % 10000000;
    BekleyenMetin m;
    m.tarih = QStringLiteral("%1/%2/%3")
                  .arg(t / 10000, 4, 10, QLatin1Char('0'))
                  .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
                  .arg(t % 100, 2, 10, QLatin1Char('0'));
    m.saat =
        QStringLiteral("%1:%2").arg(h / 100000, 2, 10, QLatin1Char('0')).arg(h / 1000 % 100, 2, 10, QLatin1Char('0'));
    if (h % 1000)
        m.saat += QStringLiteral(":%1").arg(h % 1000 - 1, 2, 10, QLatin1Char('0'));
    return m;
}

// Each card text once, looked up by the bytes the server sent: a large run carries a few
// thousand cards over a million rows.
class KartSozlugu
{
public:
    explicit KartSozlugu(QStringList *farkli) : m_farkli(farkli) {}
    int sira(const Db::RawRow &r, int kolon)
    {
        const QByteArrayView b = r.isNull(kolon) ? QByteArrayView() : r.bytes(kolon);
        const std::string_view v(b.data() ? b.data() : "", size_t(b.size()));
        if (auto it = m_sira.find(v); it != m_sira.end())
            return it->second;
        const int i = int(m_farkli->size());
        m_farkli->push_back(r.isNull(kolon) ? QString() : r.text(kolon));
        m_sira.emplace(std::string(v), i);
        return i;
    }

private:
    struct Ozet {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<std::string, int, Ozet, std::equal_to<>> m_sira;
    QStringList *m_farkli;
};

} // namespace

void YanYanaCalistir(QSqlDatabase db, int parca, const std::function<void(int, QSqlDatabase)> &is)
{
    std::vector<std::thread> isler;
    for (int k = 1; k < parca; ++k)
        isler.emplace_back([&, k] {
            static std::atomic<int> sayac{0};
            const QString ad = QStringLiteral("yanyana_okuyucu_%1").arg(++sayac);
            QString e;
            if (Db::openCopy(db, ad, &e))
                is(k, Db::connection(ad));
            Db::close(ad);
        });
    is(0, db);
    for (std::thread &i : isler)
        i.join();
}

namespace {

// Rows read at a time: each statement a bounded walk of the primary key.
constexpr int kBekleyenParca = 50000;

// The waiting rows of one range of ids, each in its order: the rows, the texts of those
// compared as texts, their card texts (each once).
struct BekleyenParca {
    QVector<BekleyenSira> satirlar;
    QList<BekleyenMetin> metinler;
    QStringList kartlar;
    qint64 komut = 0;
    bool ok = false;
    QString hata;
};

bool bekleyenSirasi(const BekleyenSira &a, const BekleyenSira &b, const QList<BekleyenMetin> &metinler)
{
    if (a.metin < 0 && b.metin < 0)
        return a.anahtar != b.anahtar ? a.anahtar < b.anahtar : a.id < b.id;
    const BekleyenMetin x = metni(a, metinler), y = metni(b, metinler);
    if (x.tarihYok != y.tarihYok)
        return x.tarihYok;
    if (const int c = x.tarih.compare(y.tarih); c != 0)
        return c < 0;
    if (x.saatYok != y.saatYok)
        return x.saatYok;
    if (const int c = x.saat.compare(y.saat); c != 0)
        return c < 0;
    return a.id < b.id;
}

// The rows whose id is above `alt` and at most `ust`, read in runs of the key and sorted.
void bekleyenParcaOku(QSqlDatabase db, const QString &tablo, qint64 alt, qint64 ust, bool kartli, BekleyenParca *p)
{
    std::optional<KartSozlugu> sozluk;
    if (kartli)
        sozluk.emplace(&p->kartlar);
    qint64 son = alt;
    for (int okunan = kBekleyenParca; okunan == kBekleyenParca;) {
        okunan = 0;
        ++p->komut;
        if (!Db::readRows(
                db,
                QStringLiteral("select id, Tarih, Saat, KartNo from %1 force index (primary) where id > ? and id <= ? "
                               "order by id limit %2")
                    .arg(tablo)
                    .arg(kBekleyenParca),
                {son, ust},
                [&](const Db::RawRow &r) {
                    ++okunan;
                    BekleyenSira s;
                    s.id = son = r.number(0);
                    const qint64 t = r.isNull(1) ? -1 : BekleyenSira::tarihSayisi(r.bytes(1));
                    const qint64 h = r.isNull(2) ? -1 : BekleyenSira::saatSayisi(r.bytes(2));
                    if (t >= 0 && h >= 0) {
                        s.anahtar = t * 10000000 + h;
                    } else {
                        s.metin = int(p->metinler.size());
                        p->metinler.push_back({r.isNull(1), r.isNull(2), katla(r.bytes(1)), katla(r.bytes(2))});
                    }
                    if (sozluk)
                        s.kart = sozluk->sira(r, 3);
                    p->satirlar.push_back(s);
                },
                &p->hata))
            return;
    }
    std::sort(p->satirlar.begin(), p->satirlar.end(),
              [&](const BekleyenSira &a, const BekleyenSira &b) { return bekleyenSirasi(a, b, p->metinler); });
    p->ok = true;
}

// The bounds of the ranges of ids a table is read in: up to `okuyucu` ranges of at least
// kBekleyenParca ids, the first open below and the last open above, as one walk is.
bool okumaSinirlari(QSqlDatabase db, const QString &tablo, int okuyucu, qint64 *komut, QList<qint64> *sinirlar,
                    QString *hata)
{
    constexpr qint64 kEnAlt = std::numeric_limits<qint64>::min(), kEnUst = std::numeric_limits<qint64>::max();
    *sinirlar = {kEnAlt, kEnUst};
    if (okuyucu <= 1)
        return true;
    QSqlQuery q(db);
    if (komut)
        ++*komut;
    if (!Db::exec(db, QStringLiteral("select min(id), max(id) from %1").arg(tablo), {}, hata, &q))
        return false;
    if (q.next() && !q.value(0).isNull()) {
        const qint64 enAz = q.value(0).toLongLong(), aralik = q.value(1).toLongLong() - enAz + 1;
        const int parca = int(std::clamp<qint64>(aralik / kBekleyenParca, 1, okuyucu));
        for (int k = 1; k < parca; ++k)
            sinirlar->insert(k, enAz - 1 + aralik * k / parca);
    }
    return true;
}

// Each range read and sorted on a connection of its own side by side (the read is a walk of the
// whole key, the longest step before a large run's writers start); a range whose connection could
// not be opened is read on `db` afterwards.
std::vector<BekleyenParca> parcalariOku(QSqlDatabase db, const QString &tablo, const QList<qint64> &sinirlar,
                                        bool kartli)
{
    const int parca = int(sinirlar.size()) - 1;
    std::vector<BekleyenParca> parcalar(parca);
    YanYanaCalistir(db, parca, [&](int k, QSqlDatabase c) {
        bekleyenParcaOku(c, tablo, sinirlar[k], sinirlar[k + 1], kartli, &parcalar[k]);
    });
    for (int k = 1; k < parca; ++k)
        if (!parcalar[k].ok && parcalar[k].satirlar.isEmpty()) {
            parcalar[k] = BekleyenParca();
            bekleyenParcaOku(db, tablo, sinirlar[k], sinirlar[k + 1], kartli, &parcalar[k]);
        }
    return parcalar;
}

// The texts and cards of each range put after those of the ranges before it (a card text once,
// the rows' indexes moved to match): into `metinler` and `kartlar` (optional). Returns the rows.
qsizetype metinleriBirlestir(std::vector<BekleyenParca> &parcalar, QList<BekleyenMetin> *metinler,
                             SatirKartlari *kartlar)
{
    const int parca = int(parcalar.size());
    *metinler = std::move(parcalar[0].metinler);
    if (kartlar)
        kartlar->farkli = std::move(parcalar[0].kartlar);
    QHash<QString, int> kartSirasi; // a card text -> its index, once ranges are joined
    int bosKart = -1;               // and the NULL card's
    const auto kartYeri = [&](const QString &kart, int yeni) {
        int *yer = &bosKart;
        if (!kart.isNull()) {
            auto it = kartSirasi.find(kart);
            if (it == kartSirasi.end())
                it = kartSirasi.insert(kart, -1);
            yer = &it.value();
        }
        if (*yer < 0) {
            *yer = yeni < 0 ? int(kartlar->farkli.size()) : yeni;
            if (yeni < 0)
                kartlar->farkli.push_back(kart);
        }
        return *yer;
    };
    if (kartlar && parca > 1)
        for (int i = 0; i < kartlar->farkli.size(); ++i)
            kartYeri(kartlar->farkli[i], i);
    qsizetype toplam = parcalar[0].satirlar.size();
    for (int k = 1; k < parca; ++k) {
        BekleyenParca &p = parcalar[k];
        QList<int> yerler(p.kartlar.size());
        for (int i = 0; i < p.kartlar.size(); ++i)
            yerler[i] = kartYeri(p.kartlar[i], -1);
        const int metinOnce = int(metinler->size());
        *metinler += p.metinler;
        for (BekleyenSira &s : p.satirlar) {
            if (s.metin >= 0)
                s.metin += metinOnce;
            if (s.kart >= 0)
                s.kart = yerler[s.kart];
        }
        toplam += p.satirlar.size();
    }
    return toplam;
}

// The sorted ranges merged, taking the first row of whichever range comes first.
void siraylaBirlestir(const std::vector<BekleyenParca> &parcalar, const QList<BekleyenMetin> &metinler,
                      qsizetype toplam, QList<qint64> *idler, SatirKartlari *kartlar)
{
    const int parca = int(parcalar.size());
    idler->clear();
    idler->reserve(toplam);
    if (kartlar)
        kartlar->sira.reserve(toplam);
    std::vector<qsizetype> bas(parca, 0); // each range's next row
    const auto satir = [&](int k) -> const BekleyenSira & { return parcalar[k].satirlar[bas[k]]; };
    for (;;) {
        int ilk = -1;
        for (int k = 0; k < parca; ++k)
            if (bas[k] < parcalar[k].satirlar.size() && (ilk < 0 || bekleyenSirasi(satir(k), satir(ilk), metinler)))
                ilk = k;
        if (ilk < 0)
            break;
        const BekleyenSira &s = satir(ilk);
        ++bas[ilk];
        idler->push_back(s.id);
        if (kartlar)
            kartlar->sira.push_back(s.kart);
    }
}

} // namespace

bool BekleyenSatirlariOku(QSqlDatabase db, const QString &tablo, QList<qint64> *idler, qint64 *komut, QString *hata,
                          SatirKartlari *kartlar, int okuyucu)
{
    if (kartlar)
        *kartlar = SatirKartlari();
    // On a cluster node, punches committed through another node just now are read too.
    if (!Db::awaitCluster(db, hata))
        return false;
    // A large table in ranges of ids, each read and sorted on a connection of its own side by
    // side, the sorted ranges then merged.
    QList<qint64> sinirlar;
    if (!okumaSinirlari(db, tablo, okuyucu, komut, &sinirlar, hata))
        return false;
    std::vector<BekleyenParca> parcalar = parcalariOku(db, tablo, sinirlar, kartlar != nullptr);
    for (const BekleyenParca &p : parcalar) {
        if (komut)
            *komut += p.komut;
        if (!p.ok) {
            if (hata)
                *hata = p.hata;
            return false;
        }
    }
    QList<BekleyenMetin> metinler;
    const qsizetype toplam = metinleriBirlestir(parcalar, &metinler, kartlar);
    siraylaBirlestir(parcalar, metinler, toplam, idler, kartlar);
    return true;
}

bool SatirKartlariniOku(QSqlDatabase db, const QString &tablo, const QList<qint64> &idler, SatirKartlari *kartlar,
                        qint64 *komut, QString *hata)
{
    *kartlar = SatirKartlari();
    QHash<qint64, int> kartSirasi; // row -> its card text, -1 until read
    kartSirasi.reserve(idler.size());
    for (qint64 id : idler)
        kartSirasi.insert(id, -1);
    KartSozlugu sozluk(&kartlar->farkli);
    QList<qint64> sirali = idler;
    std::sort(sirali.begin(), sirali.end());
    for (int i = 0; i < sirali.size(); i += 50000) {
        const QList<qint64> parca = sirali.mid(i, 50000);
        if (komut)
            ++*komut;
        if (!Db::readRows(
                db,
                QStringLiteral("select id, KartNo from %1 force index (primary) where id between ? and ?").arg(tablo),
                {parca.first(), parca.last()},
                [&](const Db::RawRow &r) {
                    if (auto it = kartSirasi.find(r.number(0)); it != kartSirasi.end())
                        *it = sozluk.sira(r, 1);
                },
                hata))
            return false;
    }
    kartlar->sira.reserve(idler.size());
    for (qint64 id : idler)
        kartlar->sira.push_back(kartSirasi.value(id, -1));
    return true;
}
