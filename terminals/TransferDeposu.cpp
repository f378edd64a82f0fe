#include "terminals/TransferDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

using namespace ImportDetail;

namespace {

// Reruns of the writers side by side after lock conflicts (a cluster's certification failures
// among them), as the database layer logs those of its transactions.
Q_LOGGING_CATEGORY(lcAktarim, "rv.aktarim")

// Values per IN list: well below the server's bind limit.
constexpr int kInListesi = 1000;
// Keys per list beside other writers: below the size from which the server turns a list into
// a table joined by a scan, which could read (and wait for) other writers' rows.
constexpr int kNoktaListesi = 500;
// The fewest card texts a writer is given to look up at the start of a run (one statement's
// list, see KartSahipleriniYukle): fewer texts go to fewer writers.
constexpr int kKartParcasi = 1000;
// Keys (person and day) per key search beside other writers; see grubuAra.
constexpr int kEnCokAralik = 2000;
// A writer's batch holds at least this many rows per person of its own (about a week of an
// entry and an exit a day): a batch also searches the two days before its first day and the day
// after its last, so a batch of less than a day of its persons' punches (a large workforce
// shared among a few writers) would read several movements per row it imports.
constexpr int kKisiBasinaSatir = 12;
// A run of at least this many rows is shared out among writers when the machine decides.
constexpr int kYanYanaEnAz = 10000;
constexpr int kEnCokYazici = 8;
// Connections that read the waiting rows of a large table side by side, a range of ids each.
constexpr int kOkuyucu = 4;
// Rows per write statement at the start of a run, and the fewest it is halved to.
constexpr int kIlkSatirSiniri = 5000;
constexpr int kEnAzSatirSiniri = 250;

// The statement time-out of the connection ([Database] ZamanAsimi, set as its read time-out),
// in milliseconds; 60 s when the connection names none.
int zamanAsimiMs(const QSqlDatabase &db)
{
    static const QRegularExpression okuma(QStringLiteral("MYSQL_OPT_READ_TIMEOUT=(\\d+)"));
    const QRegularExpressionMatch m = okuma.match(db.connectOptions());
    const int sn = m.hasMatch() ? m.captured(1).toInt() : 0;
    return (sn > 0 ? sn : 60) * 1000;
}

QString sinirsizAd(QString ad)
{
    ad = ad.trimmed();
    if (ad.endsWith(QLatin1Char('.')))
        ad.chop(1);
    if (ad.size() > 2 && ad.startsWith(QLatin1Char('`')) && ad.endsWith(QLatin1Char('`')))
        ad = ad.mid(1, ad.size() - 2);
    return ad;
}

} // namespace

QString TransferVeritabaniAdi(const QString &ayar)
{
    return sinirsizAd(ayar);
}

QString TransferTablosuAdi(const QString &veritabani)
{
    const QString ad = sinirsizAd(veritabani);
    if (ad.isEmpty())
        return QStringLiteral("transfertable");
    const QString q = Db::quoteIdentifier(ad);
    return q.isEmpty() ? QString() : q + QStringLiteral(".transfertable");
}

bool TransferTablosunuBul(QSqlDatabase db, const QString &ayar, QString *tablo, QString *hata)
{
    const QString ad = sinirsizAd(ayar);
    const auto reddet = [&](const QString &neden) {
        if (hata)
            *hata = QStringLiteral("Transfer tablosunun veritabanı \"%1\" %2 (Ayarlar.ini, TransferTabloDataBase). "
                                   "Aktarım yapılmadı: kayıtlar o veritabanında bekliyor.")
                        .arg(ad, neden);
        tablo->clear();
        return false;
    };
    *tablo = TransferTablosuAdi(ad);
    if (ad.isEmpty())
        return true;
    if (tablo->isEmpty())
        return reddet(QStringLiteral("geçerli bir veritabanı adı değil"));
    QString e;
    QSqlQuery q(db);
    // Exact names: "_" in a name must not match any character.
    if (!Db::run(db, &q,
                 QStringLiteral("select (select count(*) from information_schema.schemata where schema_name = ?), "
                                "(select count(*) from information_schema.tables where table_schema = ? and "
                                "table_name = 'transfertable')"),
                 {ad, ad}, &e) ||
        !q.next()) {
        if (hata)
            *hata = e;
        tablo->clear();
        return false;
    }
    if (q.value(0).toInt() != 1)
        return reddet(QStringLiteral("bulunamadı"));
    if (q.value(1).toInt() != 1)
        return reddet(QStringLiteral("içinde transfer tablosu (transfertable) yok"));
    return true;
}

TransferDeposu::TransferDeposu(QSqlDatabase db, const AktarimAyarlari &ayarlar)
    : m_db(db), m_ayarlar(ayarlar), m_satirSiniri(kIlkSatirSiniri), m_zamanAsimiMs(zamanAsimiMs(db))
{}

QString TransferDeposu::transferVeritabani() const
{
    return sinirsizAd(m_ayarlar.TransferTabloOnEki);
}

QString TransferDeposu::TransferTablosu() const
{
    return TransferTablosuAdi(m_ayarlar.TransferTabloOnEki);
}

bool TransferDeposu::sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata)
{
    ++m_komut;
    QSqlQuery yerel;
    return Db::run(m_db, q ? q : &yerel, text, binds, hata);
}

bool TransferDeposu::olculu(const std::function<bool()> &komut)
{
    QElapsedTimer t;
    t.start();
    const bool ok = komut();
    if (t.elapsed() * 4 > m_zamanAsimiMs)
        m_satirSiniri = std::max(kEnAzSatirSiniri, m_satirSiniri / 2);
    return ok;
}

bool TransferDeposu::BekleyenSatirlar(QList<qint64> *idler, QString *hata)
{
    const QString t = TransferTablosu();
    if (t.isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    m_kartlar = SatirKartlari();
    m_bekleyen.clear();
    m_onceBulunan = OnceBulunan();
    if (!BekleyenSatirlariOku(m_db, t, idler, &m_komut, hata, &m_kartlar))
        return false;
    m_bekleyen = *idler;
    return true;
}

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

// Runs `is` for the parts 0 .. parca - 1 side by side: part 0 on `db`, each other on a copy of its
// connection opened for it, on a thread of its own. A part whose copy could not be opened is not
// run; the caller finds it undone.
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
    // side (the read is a walk of the whole key, the longest step before a large run's writers
    // start), the sorted ranges then merged. The last range is open above, as one walk is.
    constexpr qint64 kEnAlt = std::numeric_limits<qint64>::min(), kEnUst = std::numeric_limits<qint64>::max();
    QList<qint64> sinirlar{kEnAlt, kEnUst};
    if (okuyucu > 1) {
        QSqlQuery q(db);
        if (komut)
            ++*komut;
        if (!Db::exec(db, QStringLiteral("select min(id), max(id) from %1").arg(tablo), {}, hata, &q))
            return false;
        if (q.next() && !q.value(0).isNull()) {
            const qint64 enAz = q.value(0).toLongLong(), aralik = q.value(1).toLongLong() - enAz + 1;
            const int parca = int(std::clamp<qint64>(aralik / kBekleyenParca, 1, okuyucu));
            for (int k = 1; k < parca; ++k)
                sinirlar.insert(k, enAz - 1 + aralik * k / parca);
        }
    }
    const int parca = int(sinirlar.size()) - 1;
    std::vector<BekleyenParca> parcalar(parca);
    YanYanaCalistir(db, parca, [&](int k, QSqlDatabase c) {
        bekleyenParcaOku(c, tablo, sinirlar[k], sinirlar[k + 1], kartlar != nullptr, &parcalar[k]);
    });
    // A range whose connection could not be opened is read on this one.
    for (int k = 1; k < parca; ++k)
        if (!parcalar[k].ok && parcalar[k].satirlar.isEmpty()) {
            parcalar[k] = BekleyenParca();
            bekleyenParcaOku(db, tablo, sinirlar[k], sinirlar[k + 1], kartlar != nullptr, &parcalar[k]);
        }
    for (const BekleyenParca &p : parcalar) {
        if (komut)
            *komut += p.komut;
        if (!p.ok) {
            if (hata)
                *hata = p.hata;
            return false;
        }
    }

    // Together: the texts and cards of each range after those of the ranges before it, then the
    // sorted ranges merged, taking the first row of whichever range comes first.
    QList<BekleyenMetin> metinler = std::move(parcalar[0].metinler);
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
        const int metinOnce = int(metinler.size());
        metinler += p.metinler;
        for (BekleyenSira &s : p.satirlar) {
            if (s.metin >= 0)
                s.metin += metinOnce;
            if (s.kart >= 0)
                s.kart = yerler[s.kart];
        }
        toplam += p.satirlar.size();
    }
    idler->clear();
    idler->reserve(toplam);
    if (kartlar)
        kartlar->sira.reserve(toplam);
    std::vector<qsizetype> bas(parca, 0); // each range's next row
    const auto satir = [&](int k) -> const BekleyenSira & { return std::as_const(parcalar[k].satirlar)[bas[k]]; };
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
    return true;
}

bool SatirlariKilitleAl(QSqlDatabase db, const QString &tablo, const QStringList &kosullar, const QList<qint64> &idler,
                        bool onayTipi, QVector<TransferSatiri> *satirlar, qint64 *komut, QString *hata)
{
    QHash<qint64, TransferSatiri> okunan;
    okunan.reserve(idler.size());
    for (const QString &kosul : kosullar) {
        if (komut)
            ++*komut;
        if (!Db::readRows(
                db,
                QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, %3 from %1 "
                               "force index (primary) where %2 for update")
                    .arg(tablo, kosul, onayTipi ? QStringLiteral("OnayTipi") : QStringLiteral("0")),
                {},
                [&](const Db::RawRow &r) {
                    TransferSatiri s;
                    s.id = r.number(0);
                    s.KartNo = r.text(1);
                    s.Tarih = r.text(2);
                    s.Saat = r.text(3);
                    s.CihazNo = r.text(4);
                    s.GCDurum = r.text(5);
                    s.NedenKodu = r.text(6);
                    s.OnayTipi = int(r.number(7));
                    okunan.insert(s.id, s);
                },
                hata))
            return false;
    }
    satirlar->clear();
    satirlar->reserve(okunan.size());
    for (qint64 id : idler)
        if (okunan.contains(id))
            satirlar->push_back(okunan.take(id));
    return true;
}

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
    struct Okuma {
        bool acildi = false, ok = false;
        QList<qint64> idler;
        SatirKartlari kartlar;
        OnceBulunan sahipler;
        bool sahiplerOk = false;
        qint64 komut = 0;
        QString hata;
    } o;
    m_onceBulunan = OnceBulunan();
    QElapsedTimer sure;
    sure.start();
    std::thread okuyucu([this, &o, &t] {
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("aktarim_okuyucu_%1").arg(++sayac);
        o.acildi = Db::openCopy(m_db, ad, &o.hata);
        if (o.acildi)
            o.ok = BekleyenSatirlariOku(Db::connection(ad), t, &o.idler, &o.komut, &o.hata, &o.kartlar, kOkuyucu);
        // A run for writers side by side: its persons too, still beside the pass (paralelIsle).
        // Should that fail, paralelIsle tries again and reports.
        QString e;
        if (o.ok && yaziciSayisi(int(o.idler.size())) > 1)
            o.sahiplerOk = sahipleriTablodanBul(Db::connection(ad), o.kartlar.farkli, &o.sahipler, &o.komut, &e);
        Db::close(ad);
    });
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
    // The reason rows the pass deleted, out of the rows and of their cards alike: a mark for each
    // id of their range where that is at most a byte a waiting row (a million rows pass it in a
    // few milliseconds, where a set took 35), else a set.
    m_bekleyen.clear();
    m_kartlar = SatirKartlari();
    m_kartlar.farkli = std::move(o.kartlar.farkli);
    if (neden->silinen.isEmpty()) {
        m_bekleyen = std::move(o.idler);
        m_kartlar.sira = std::move(o.kartlar.sira);
        m_kartlar.sira.resize(m_bekleyen.size(), -1);
    } else {
        const auto [enAz, enCok] = std::minmax_element(neden->silinen.cbegin(), neden->silinen.cend());
        const qint64 alt = *enAz, ust = *enCok;
        const bool isaretle = ust - alt < 8 * (o.idler.size() + 1024);
        std::vector<bool> silindi(isaretle ? std::size_t(ust - alt + 1) : 0);
        QSet<qint64> silinenler;
        for (qint64 id : std::as_const(neden->silinen))
            if (isaretle)
                silindi[std::size_t(id - alt)] = true;
            else
                silinenler.insert(id);
        const auto gitti = [&](qint64 id) {
            return id >= alt && id <= ust &&
                   (isaretle ? bool(silindi[std::size_t(id - alt)]) : silinenler.contains(id));
        };
        m_bekleyen.reserve(o.idler.size());
        m_kartlar.sira.reserve(o.idler.size());
        for (qsizetype i = 0; i < o.idler.size(); ++i)
            if (const qint64 id = o.idler[i]; !gitti(id)) {
                m_bekleyen.push_back(id);
                m_kartlar.sira.push_back(o.kartlar.sira.value(i, -1));
            }
    }
    *idler = m_bekleyen;
    if (o.sahiplerOk)
        m_onceBulunan = std::move(o.sahipler);
    m_sureler.hazirlik += sure.nsecsElapsed() / 1e9;
    return true;
}

bool TransferDeposu::NedenKodlariylaTumunuIsle(NedenKoduSonucu *neden, AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    if (!NedenKodlariVeBekleyenler(neden, &idler, hata))
        return false;
    sayaclar.IslenenKayitSayisi += neden->islenen;
    return Isle(idler, sayaclar, hata);
}

bool TransferDeposu::TumunuIsle(AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    QElapsedTimer t;
    t.start();
    if (!BekleyenSatirlar(&idler, hata))
        return false;
    m_sureler.hazirlik += t.nsecsElapsed() / 1e9;
    return Isle(idler, sayaclar, hata);
}

bool TransferDeposu::TransferKaydiIsle(qint64 id, AktarimSayaclari &sayaclar, QString *hata)
{
    return Isle({id}, sayaclar, hata);
}

bool TransferDeposu::sabitleriYukle(QString *hata)
{
    AktarimDurumu &d = m_sabit;
    d = AktarimDurumu();
    m_sorulan.clear();
    m_kartTablosu.reset();
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select ID from puantajgruplari"), {}, &q, hata))
        return false;
    while (q.next())
        d.puantajGruplari.insert(q.value(0).toLongLong());

    if (!sql(QStringLiteral("select ID, TusKontrol from vardiyagruplari"), {}, &q, hata))
        return false;
    while (q.next())
        d.vardiyaGruplari.insert(q.value(0).toLongLong(), VardiyaGrubu{q.value(1).toInt(), {}});

    // Windows in the order the engine walks them: previous-day shifts first, then by earliest entry.
    if (!sql(QStringLiteral("select v.VardiyaID, TIME_TO_SEC(v.Basla), TIME_TO_SEC(v.Bitis), v.GunlukHesapID, "
                            "TIME_TO_SEC(g.EnErkenGiris), TIME_TO_SEC(g.EnGecCikis), g.VardiyaGun, "
                            "TIME_TO_SEC(g.CikisSaati), g.VardiyaAdi from vardiyalar v "
                            "inner join gunluk_hesap g on v.GunlukHesapID = g.ID "
                            "order by v.VardiyaID, g.VardiyaGun desc, g.EnErkenGiris"),
             {}, &q, hata))
        return false;
    while (q.next()) {
        auto it = d.vardiyaGruplari.find(q.value(0).toLongLong());
        if (it == d.vardiyaGruplari.end())
            continue;
        VardiyaPenceresi p;
        p.Basla = q.value(1).toInt() / 60;
        p.Bitis = q.value(2).toInt() / 60;
        p.GunlukHesapID = q.value(3).toLongLong();
        p.EnErkenGiris = q.value(4).toInt();
        p.EnGecCikis = q.value(5).toInt() / 60;
        p.VardiyaGun = q.value(6).toInt();
        p.CikisSaati = q.value(7).toInt();
        p.VardiyaAdi = q.value(8).toString();
        it->pencereler.push_back(p);
    }

    if (!sql(QStringLiteral("select n.NedenKodu, n.TatilID, n.NedenAdi, n.Tip from nedenkodlari n "
                            "inner join tatiller t on t.id = n.TatilID"),
             {}, &q, hata))
        return false;
    while (q.next()) {
        bool ok = false;
        const qint64 kod = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && !d.nedenKodlari.contains(kod))
            d.nedenKodlari.insert(kod, NedenKodu{q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toInt()});
    }

    if (m_ayarlar.TransferCihazFiltreTip > 0) {
        if (!sql(QStringLiteral("select GrupID, CihazNo from transfer_cihaz_filtre where (GrupTip=?) and (Aktar='1')"),
                 {m_ayarlar.TransferCihazFiltreTip}, &q, hata))
            return false;
        while (q.next())
            if (!q.value(0).isNull() && !q.value(1).isNull())
                d.cihazFiltresi.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }
    return true;
}

// One batch between its searches and its writes.
struct TransferDeposu::Grup {
    QVector<TransferSatiri> satirlar; // the claimed rows, in the run's order
    // Claimed by deleting them: every stored column of each row as the server sent it, in the
    // order of m_transferKolonlari (see ButunSatir), to put back the rows the batch rejects.
    QHash<qint64, QByteArray> silinenSatirlar;
    AktarimDurumu d;                  // what their decisions read
    QList<qint64> silinen;            // rows paired (or already paired): deleted
    QMap<int, QList<qint64>> hatalar; // rows rejected, by error number
};

bool TransferDeposu::tabloyuTani(QString *hata)
{
    QSqlQuery q(m_db);
    // Whether the transfer table takes part in transactions (the transfer program may have made
    // it MyISAM) and has the verification column (the schema step adds it to the program's own
    // table only), and whether movements and leaves have their person index.
    if (!sql(QStringLiteral(
                 "select (select ENGINE from information_schema.tables where "
                 "table_schema=coalesce(nullif(?, ''), database()) and table_name='transfertable'), "
                 "(select count(*) from information_schema.columns where table_schema=coalesce(nullif(?, ''), "
                 "database()) and table_name='transfertable' and column_name='OnayTipi'), "
                 "(select count(distinct table_name) from information_schema.statistics where "
                 "table_schema=database() and index_name='PersonelTarih' and "
                 "table_name in ('hareketler', 'personelizin'))"),
             {transferVeritabani(), transferVeritabani()}, &q, hata) ||
        !q.next())
        return false;
    m_transferIslemsel = q.value(0).toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    m_onayTipiVar = q.value(1).toInt() > 0;
    m_kisiIndeksleri = q.value(2).toInt() == 2;
    // Every stored column, those the import does not know too, so that a rejected row claimed by
    // deleting it comes back whole.
    m_transferKolonlari.clear();
    if (!m_transferIslemsel)
        return true;
    return Db::readRows(
        m_db,
        QStringLiteral("select column_name from information_schema.columns where "
                       "table_schema=coalesce(nullif(?, ''), database()) and table_name='transfertable' and "
                       "extra not like '%GENERATED%' order by ordinal_position"),
        {transferVeritabani()}, [&](const Db::RawRow &r) { m_transferKolonlari << r.text(0); }, hata);
}

bool TransferDeposu::Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    if (TransferTablosu().isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Geçersiz transfer tablosu veritabanı adı");
        return false;
    }
    if (idler.isEmpty())
        return true;
    // Persons found before the run serve this run alone.
    const auto birak = qScopeGuard([this] { m_onceBulunan = OnceBulunan(); });
    if (!sabitleriYukle(hata) || !tabloyuTani(hata) || !SahiplikHazirla(m_db, &m_sahiplen, hata))
        return false;
    m_kullanilanYazici = 1;
    if (const int yazici = yaziciSayisi(idler.size()); yazici > 1 && m_kisiIndeksleri) {
        bool denenmedi = false;
        if (paralelIsle(idler, yazici, sayaclar, hata, &denenmedi))
            return true;
        if (!denenmedi)
            return false;
    }
    return tekBaglantidaIsle(idler, sayaclar, hata);
}

bool TransferDeposu::tekBaglantidaIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    const int grup = std::max(1, m_ayarlar.SatirGrubu);
    for (int i = 0; i < idler.size(); i += grup) {
        if (!grubuIsle(idler.mid(i, grup), sayaclar, hata))
            return false;
        if (ilerleme && !ilerleme(std::min<int>(i + grup, idler.size()), idler.size()))
            break;
    }
    return true;
}

// A person as the card lookups read it: the columns of kKisiKolonlari.
static const QLatin1String kKisiKolonlari("ID, KartNo, KartNo2, GirisTarihi, CikisTarihi, HesapGrupKodu, Kurum, "
                                          "Departman, Bolum, AltBolum1, AltBolum2, AltBolum3");

static Kisi kisiSatiri(const Db::RawRow &r)
{
    Kisi k;
    k.ID = r.number(0);
    k.GirisTarihi = r.date(3);
    k.CikisTarihi = r.date(4);
    k.HesapGrupKodu = r.number(5);
    k.FiltreGruplari[1] = k.HesapGrupKodu;
    for (int f = 2; f <= 7; ++f)
        k.FiltreGruplari[f] = r.number(4 + f);
    return k;
}

bool KartTablodaAranir(const QString &a)
{
    return !a.isEmpty() && std::all_of(a.cbegin(), a.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool KartTablosunuOku(QSqlDatabase db, int parca, KartTablosu *t, qint64 *komut, QString *hata)
{
    *t = KartTablosu();
    QSqlQuery q(db);
    if (komut)
        ++*komut;
    if (!Db::exec(db, QStringLiteral("select min(ID), max(ID) from personel"), {}, hata, &q))
        return false;
    if (!q.next() || q.value(0).isNull())
        return true; // no persons
    const qint64 enAz = q.value(0).toLongLong(), enCok = q.value(1).toLongLong();
    parca = int(std::clamp<qint64>(parca, 1, enCok - enAz + 1));
    t->enAz = enAz;
    t->boy = (enCok - enAz) / parca + 1;
    t->kisiler.resize(parca);
    std::vector<QHash<QString, qint64>> sahip(parca); // each range's, merged below
    std::vector<QString> hatalar(parca);
    std::vector<char> okundu(parca, 0);
    const auto oku = [&](int k, QSqlDatabase c) {
        okundu[k] = 1;
        const qint64 ilk = enAz + k * t->boy, son = std::min(enCok, ilk + t->boy - 1);
        if (!Db::readRows(
                c, QStringLiteral("select %1 from personel where ID between ? and ?").arg(kKisiKolonlari), {ilk, son},
                [&](const Db::RawRow &r) {
                    const Kisi kisi = kisiSatiri(r);
                    for (int kolon = 1; kolon <= 2; ++kolon) // KartNo, KartNo2
                        if (!r.isNull(kolon))
                            if (const QString a = kartAnahtari(r.text(kolon)); KartTablodaAranir(a))
                                if (auto it = sahip[k].find(a); it == sahip[k].end() || *it > kisi.ID)
                                    sahip[k].insert(a, kisi.ID);
                    t->kisiler[k].insert(kisi.ID, kisi);
                },
                &hatalar[k]) &&
            hatalar[k].isEmpty())
            hatalar[k] = QStringLiteral("Kart sahipleri okunamadı");
    };
    YanYanaCalistir(db, parca, oku);
    for (int k = 1; k < parca; ++k)
        if (!okundu[k])
            oku(k, db);
    if (komut)
        *komut += parca;
    for (const QString &e : hatalar)
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
    // The ranges hold apart persons, so a card of several persons keeps the lowest id of all.
    t->sahip = std::move(sahip[0]);
    for (int k = 1; k < parca; ++k)
        for (auto it = sahip[k].cbegin(); it != sahip[k].cend(); ++it)
            if (auto var = t->sahip.find(it.key()); var == t->sahip.end() || *var > *it)
                t->sahip.insert(it.key(), *it);
    return true;
}

// The owner the table gives of a folded card text that it answers, into `d`; false when none.
static bool tablodanBul(const KartTablosu &t, const QString &a, AktarimDurumu &d)
{
    if (d.kartSahibi.contains(a))
        return true;
    const auto it = t.sahip.constFind(a);
    if (it == t.sahip.cend())
        return false;
    d.kartSahibi.insert(a, *it);
    if (!d.kisiler.contains(*it))
        d.kisiler.insert(*it, t.kisiler[(*it - t.enAz) / t.boy].value(*it));
    return true;
}

QStringList TablodakiKartSahipleriniBul(const KartTablosu &t, const QStringList &kartlar, AktarimDurumu &d,
                                        QList<qint64> *sahipleri)
{
    QStringList diger;
    if (sahipleri)
        sahipleri->reserve(sahipleri->size() + kartlar.size());
    for (const QString &k : kartlar) {
        const QString a = kartAnahtari(k);
        if (!KartTablodaAranir(a)) {
            if (!k.trimmed().isEmpty())
                diger << k;
            if (sahipleri)
                sahipleri->push_back(-1);
            continue;
        }
        if (!tablodanBul(t, a, d))
            for (const QString &v : kartDenemeleri(k)) // digits too
                tablodanBul(t, kartAnahtari(v), d);
        // The table's answer is final for the texts it answers.
        if (sahipleri)
            sahipleri->push_back(KartSahibiBul(d, k));
    }
    return diger;
}

bool KartSahipleriniYukle(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &d, QSet<QString> &sorulan,
                          qint64 *komut, QString *hata, const KartTablosu *tablo)
{
    QStringList yeni;
    for (const QString &k : kartlar) {
        const QString a = kartAnahtari(k);
        if (tablo && KartTablodaAranir(a)) {
            tablodanBul(*tablo, a, d);
        } else if (!sorulan.contains(a)) {
            sorulan.insert(a);
            yeni << k;
        }
    }
    for (int i = 0; i < yeni.size(); i += kInListesi) {
        const QStringList parca = yeni.mid(i, kInListesi);
        const QString yer = QStringList(parca.size(), QStringLiteral("?")).join(QLatin1Char(','));
        QVariantList binds;
        for (const QString &k : parca)
            binds << k;
        binds += binds;
        if (komut)
            ++*komut;
        const bool ok = Db::readRows(
            db,
            QStringLiteral("select %2 from personel where (KartNo in (%1)) or (KartNo2 in (%1))")
                .arg(yer, kKisiKolonlari),
            binds,
            [&](const Db::RawRow &r) {
                const Kisi k = kisiSatiri(r);
                d.kisiler.insert(k.ID, k);
                // The person with the lowest id wins, as the table's own order gives it.
                for (int c = 1; c <= 2; ++c) {
                    if (r.isNull(c))
                        continue;
                    const QString a = kartAnahtari(r.text(c));
                    if (!sorulan.contains(a))
                        continue;
                    auto it = d.kartSahibi.find(a);
                    if (it == d.kartSahibi.end() || *it > k.ID)
                        d.kartSahibi.insert(a, k.ID);
                }
            },
            hata);
        if (!ok)
            return false;
    }
    return true;
}

static QStringList bulunmayanlarinDenemeleri(const QStringList &kartlar, const AktarimDurumu &d)
{
    QStringList denemeler;
    for (const QString &k : kartlar)
        if (!d.kartSahibi.contains(kartAnahtari(k)))
            denemeler += kartDenemeleri(k);
    return denemeler;
}

bool KartSahipleriniBul(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &d, QSet<QString> &sorulan,
                        qint64 *komut, QString *hata, const KartTablosu *tablo)
{
    // The cards as punched first, the leading-zero variants only for those not found.
    if (!KartSahipleriniYukle(db, kartlar, d, sorulan, komut, hata, tablo))
        return false;
    const QStringList denemeler = bulunmayanlarinDenemeleri(kartlar, d);
    return denemeler.isEmpty() || KartSahipleriniYukle(db, denemeler, d, sorulan, komut, hata, tablo);
}

void YaziciKilitlendiUyarisi()
{
    qCWarning(lcAktarim).noquote() << QStringLiteral(
        "Kilit çakışması: yazıcının grubu bitirilemedi, kalan kayıtlar tek bağlantıya bırakıldı");
}

QString TekBaglantiyaDonusNedeni(qsizetype kalan)
{
    return QStringLiteral("Yan yana yazan bağlantılar kayıt kilitlerinde bekleşti; kalan %1 kayıt tek bağlantıyla "
                          "aktarılıyor")
        .arg(kalan);
}

int YanYanaYaziciSayisi(int istenen, qsizetype satir)
{
    if (istenen > 0)
        return int(std::min<qsizetype>(istenen, std::max<qsizetype>(1, satir)));
    if (satir < kYanYanaEnAz)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, kEnCokYazici);
}

int TransferDeposu::yaziciSayisi(int satir) const
{
    return YanYanaYaziciSayisi(m_ayarlar.Yazicilar, satir);
}

// ---- Writers side by side -------------------------------------------------------------------
//
// A large run is shared among writer connections by blocks of persons, each block the punches
// of its persons (a person's punches never part, so every decision is the one a single connection
// makes). The persons of the punches' cards are found first: cards of digits in the personnel
// table read once (KartTablosu; on the transfer screen's road beside the reason-code pass), the
// others asked on the writers' connections, each a share of the texts (a month of a large
// workforce has tens of thousands, the leading-zero variants of unknown cards among them, and
// the server reads the whole personnel table for each list). There are a few blocks for every
// writer, of about equal punches; a writer takes the next block no writer has taken whenever it
// finishes one, so that the writers also finish together when the server serves some of them
// slower (with one block each, the last writer ended 20 % after the first). Each writer goes
// through its block batch after batch on its own, as one connection does (grubuIsle): claims the
// batch's transfer rows, reads and locks its persons' movements and leaves, decides, loads its
// new rows, deletes and marks its transfer rows, commits. Every lock a writer takes is on its own
// rows, by key, so writers never wait for each other's rows; their loads into `hareketler` take
// turns on the table's AUTO-INC lock for a statement each, and the server makes all their row
// changes take turns more widely still (docs/terminals.md).
// A writer's key search names every day it reads (grubuAra): a search of a range of days beside
// the other writers' loads reads on through their rows, which it cannot see yet, to the next row
// it can, so a first import into an empty table searched for seconds. Named days end at once.
// A batch undone by a lock conflict runs again (the database layer's transaction runner, within
// the connection's time-out); should the conflicts outlast it, the writers stop after the batch
// they are in and the rest of the run goes on the caller's connection alone (the steady path),
// so a run finishes.

struct TransferDeposu::Yazici {
    int no = 0;          // its place among the writers
    QList<qint64> idler; // the punches of the blocks it took, block after block, each in the run's order
    int islenen = 0;     // rows of its committed batches: the first `islenen` of idler
    AktarimSayaclari sayac;
    AktarimSureleri sure;
    qint64 komut = 0;
    int acik = 0;            // 1 connected, -1 could not
    bool kilitlendi = false; // stopped after lock conflicts that did not go away
    bool bitti = false;
    QString hata;
};

// A block of persons' punches, which one writer imports.
struct TransferDeposu::Blok {
    QList<qint64> idler; // its punches, in the run's order
    int grup = 1;        // rows per batch
};

struct TransferDeposu::YaziciOrtami {
    enum Asama { Baglan, Calis, Vazgec };
    std::mutex m; // guards asama, the job and the writers' fields that the caller reads
    std::condition_variable degisti;
    Asama asama = Baglan;
    std::atomic<bool> dur{false}; // stop after the batch in progress
    // A job for every writer's connection while they wait to start (yazicilardaCalistir).
    std::function<bool(int yazici, QSqlDatabase db, QString *hata)> is;
    int isNo = 0;  // jobs given so far
    int biten = 0; // writers done with the last one
    // The run's blocks of persons (paylastir), taken by the writers in turn as they finish one.
    std::vector<Blok> bloklar;
    int siradakiBlok = 0; // the first block no writer has taken
};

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

QList<int> KisiBloklarinaPaylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                                   const AktarimDurumu &sahipler, int yazici, QList<int> *kisiSayisi,
                                   const QList<qint64> *bilinen)
{
    // Whose punches: each row's card, and the persons found for the cards.
    QList<qint64> kartSahibi(kartlar.farkli.size());
    for (int i = 0; i < kartlar.farkli.size(); ++i)
        kartSahibi[i] = bilinen && i < bilinen->size() && (*bilinen)[i] >= 0
                            ? (*bilinen)[i]
                            : KartSahibiBul(sahipler, kartlar.farkli[i]);

    // Blocks of persons in id order, of about equal numbers of punches; punches of no person
    // (unknown cards, unreadable rows) are only marked and go round the writers. Counted by
    // card first: a run has far fewer cards than punches.
    QList<int> kartSatirlari(kartlar.farkli.size());
    for (int i = 0; i < idler.size(); ++i)
        if (kartlar.sira[i] >= 0)
            ++kartSatirlari[kartlar.sira[i]];
    QHash<qint64, int> kisiSatirlari;
    int kisili = 0;
    for (int c = 0; c < kartSahibi.size(); ++c)
        if (const qint64 kisi = kartSahibi[c]; kisi > 0 && kartSatirlari[c] > 0) {
            kisiSatirlari[kisi] += kartSatirlari[c];
            kisili += kartSatirlari[c];
        }
    QList<qint64> kisiler = kisiSatirlari.keys();
    std::sort(kisiler.begin(), kisiler.end());
    QHash<qint64, int> blogu;
    blogu.reserve(kisiler.size());
    int birikmis = 0;
    for (qint64 kisi : std::as_const(kisiler)) {
        blogu.insert(kisi, int(qint64(birikmis) * yazici / std::max(1, kisili)));
        birikmis += kisiSatirlari.value(kisi);
    }
    if (kisiSayisi) {
        *kisiSayisi = QList<int>(yazici);
        for (int w : std::as_const(blogu))
            ++(*kisiSayisi)[w];
    }
    QList<int> kartBlogu(kartSahibi.size(), -1);
    for (int c = 0; c < kartSahibi.size(); ++c)
        if (kartSahibi[c] > 0)
            kartBlogu[c] = blogu.value(kartSahibi[c]);
    QList<int> pay(idler.size(), -1);
    int sahipsiz = 0;
    for (int i = 0; i < idler.size(); ++i)
        if (const int c = kartlar.sira[i]; c >= 0 && kartSahibi[c] >= 0) // else gone meanwhile
            pay[i] = kartSahibi[c] ? kartBlogu[c] : sahipsiz++ % yazici;
    return pay;
}

bool TransferDeposu::satirKartlari(const QList<qint64> &idler, SatirKartlari *kartlar, QString *hata)
{
    // As the waiting rows were read, when these are they; else read now in one walk of the key
    // over the run's ids.
    if (idler == m_bekleyen) {
        *kartlar = m_kartlar;
        return true;
    }
    return SatirKartlariniOku(m_db, TransferTablosu(), idler, kartlar, &m_komut, hata);
}

bool TransferDeposu::yazicilardaCalistir(YaziciOrtami &o, int yazici,
                                         const std::function<bool(int, QSqlDatabase, QString *)> &is, QString *hata)
{
    std::vector<QString> hatalar(yazici);
    std::unique_lock l(o.m);
    o.is = [&](int w, QSqlDatabase db, QString *e) {
        if (is(w, db, e))
            return true;
        hatalar[w] = *e;
        return false;
    };
    o.biten = 0;
    ++o.isNo;
    o.degisti.notify_all();
    o.degisti.wait(l, [&] { return o.biten == yazici; });
    o.is = nullptr;
    for (const QString &e : hatalar)
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
    return true;
}

bool TransferDeposu::kartSahipleriniYanYanaBul(const QStringList &kartlar, YaziciOrtami &o, int yazici, QString *hata)
{
    // Each card text asked once, the new ones shared out in runs among the writers' connections;
    // the persons and the owners they find are put together as one connection would have found
    // them (the person with the lowest id owns a card).
    const auto tur = [&](const QStringList &aranan) {
        QStringList yeni;
        QSet<QString> gorulen;
        for (const QString &k : aranan)
            if (const QString a = kartAnahtari(k); !m_sorulan.contains(a) && !gorulen.contains(a)) {
                gorulen.insert(a);
                yeni << k;
            }
        if (yeni.isEmpty())
            return true;
        const int parca = std::min<int>(yazici, (yeni.size() + kKartParcasi - 1) / kKartParcasi);
        const int boy = int((yeni.size() + parca - 1) / parca);
        std::vector<AktarimDurumu> bulunan(parca);
        std::vector<QSet<QString>> sorulan(parca);
        std::vector<qint64> komut(parca, 0);
        if (!yazicilardaCalistir(
                o, yazici,
                [&](int w, QSqlDatabase db, QString *e) {
                    if (w >= parca || KartSahipleriniYukle(db, yeni.mid(qsizetype(w) * boy, boy), bulunan[w],
                                                           sorulan[w], &komut[w], e, m_kartTablosu.get()))
                        return true;
                    if (e->isEmpty())
                        *e = QStringLiteral("Kart sahipleri okunamadı");
                    return false;
                },
                hata))
            return false;
        for (int w = 0; w < parca; ++w) {
            m_komut += komut[w];
            m_sorulan.unite(sorulan[w]);
            for (auto it = bulunan[w].kisiler.cbegin(); it != bulunan[w].kisiler.cend(); ++it)
                m_sabit.kisiler.insert(it.key(), it.value());
            for (auto it = bulunan[w].kartSahibi.cbegin(); it != bulunan[w].kartSahibi.cend(); ++it)
                if (auto var = m_sabit.kartSahibi.find(it.key()); var == m_sabit.kartSahibi.end() || *var > *it)
                    m_sabit.kartSahibi.insert(it.key(), *it);
        }
        return true;
    };
    // The cards as punched first, the leading-zero variants only for those not found.
    return tur(kartlar) && tur(bulunmayanlarinDenemeleri(kartlar, m_sabit));
}

bool TransferDeposu::sahipleriTablodanBul(QSqlDatabase db, const QStringList &kartlar, OnceBulunan *b, qint64 *komut,
                                          QString *hata)
{
    auto tablo = std::make_shared<KartTablosu>();
    if (!KartTablosunuOku(db, kOkuyucu, tablo.get(), komut, hata))
        return false;
    b->diger = TablodakiKartSahipleriniBul(*tablo, kartlar, b->sahipler, &b->kartSahipleri);
    b->tablo = std::move(tablo);
    return true;
}

void TransferDeposu::paylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                               const QList<qint64> &kartSahipleri, int yazici, std::vector<Blok> &bloklar)
{
    const int blok = yazici * kYaziciBasinaBlok;
    QList<int> kisiSayisi;
    const QList<int> pay = KisiBloklarinaPaylastir(idler, kartlar, m_sabit, blok, &kisiSayisi, &kartSahipleri);
    bloklar.assign(blok, {});
    std::vector<qsizetype> boy(blok, 0);
    for (int b : pay)
        if (b >= 0)
            ++boy[b];
    for (int b = 0; b < blok; ++b)
        bloklar[b].idler.reserve(boy[b]);
    for (int i = 0; i < idler.size(); ++i)
        if (pay[i] >= 0)
            bloklar[pay[i]].idler.push_back(idler[i]);
    // A batch of one connection shared out among the writers, but at least kKisiBasinaSatir rows
    // a person of its block (never more than a batch of one connection), so that a batch spans
    // days of its persons' punches however large the workforce.
    const int grup = std::max(1, m_ayarlar.SatirGrubu);
    for (int b = 0; b < blok; ++b)
        bloklar[b].grup = std::max((grup + yazici - 1) / yazici,
                                   int(std::min<qint64>(grup, qint64(kKisiBasinaSatir) * kisiSayisi[b])));
    bloklar.erase(std::remove_if(bloklar.begin(), bloklar.end(), [](const auto &b) { return b.idler.isEmpty(); }),
                  bloklar.end());
}

void TransferDeposu::yaziciCalistir(Yazici &y, YaziciOrtami &o)
{
    static std::atomic<int> sayac{0};
    const QString ad = QStringLiteral("aktarim_yazici_%1").arg(++sayac);
    QString e;
    const bool acildi = Db::openCopy(m_db, ad, &e);
    bool calis;
    int yazici = 1;
    {
        std::unique_lock l(o.m);
        y.acik = acildi ? 1 : -1;
        o.degisti.notify_all();
        // Jobs given before the start (the card lookups), then the start.
        for (int yapilan = 0;;) {
            o.degisti.wait(l, [&] { return o.asama != YaziciOrtami::Baglan || o.isNo > yapilan; });
            if (o.asama != YaziciOrtami::Baglan)
                break;
            yapilan = o.isNo;
            const auto is = o.is;
            l.unlock();
            QString isHatasi;
            if (acildi)
                is(y.no, Db::connection(ad), &isHatasi);
            l.lock();
            ++o.biten;
            o.degisti.notify_all();
        }
        calis = acildi && o.asama == YaziciOrtami::Calis;
        yazici = std::max(1, m_kullanilanYazici);
    }
    if (calis) {
        TransferDeposu w(Db::connection(ad), m_ayarlar);
        w.m_sabit = m_sabit;
        w.m_sorulan = m_sorulan;
        w.m_kartTablosu = m_kartTablosu;
        w.m_transferIslemsel = m_transferIslemsel;
        w.m_onayTipiVar = m_onayTipiVar;
        w.m_transferKolonlari = m_transferKolonlari;
        w.m_kisiIndeksleri = m_kisiIndeksleri;
        w.m_sahiplen = m_sahiplen;
        w.m_satirSiniri = m_satirSiniri;
        w.m_yanYana = true;
        // Committed rows only: no gap locks, so no writer's new rows wait for another's search.
        bool ok = w.sql(QStringLiteral("set session transaction isolation level read committed"), {}, nullptr, &e);
        // Block after block while any is left, each batch after batch.
        int grup = 1;
        bool ilk = true;
        for (int i = 0; ok && !o.dur;) {
            if (i == y.idler.size()) {
                std::lock_guard l(o.m);
                if (o.siradakiBlok == int(o.bloklar.size()))
                    break;
                const Blok &b = o.bloklar[o.siradakiBlok++];
                y.idler += b.idler;
                grup = b.grup;
            }
            // The first batches grow with the writer's place: the loads into hareketler take turns
            // (on the table's AUTO-INC lock), and batches of one size would all reach theirs at
            // once, after claims that slowed one another, and then queue; so they come one after
            // another from the start.
            const int bu = ilk ? std::max(1, grup * std::min(y.no + 1, yazici) / yazici) : grup;
            ilk = false;
            const QList<qint64> parca = y.idler.mid(i, bu);
            AktarimSayaclari sayac;
            ok = w.grubuIsle(parca, sayac, &e);
            std::lock_guard l(o.m);
            if (ok) {
                i += int(parca.size());
                y.islenen = i;
                y.sayac.IslenenKayitSayisi += sayac.IslenenKayitSayisi;
                y.sayac.HataliKayitSayisi += sayac.HataliKayitSayisi;
                o.degisti.notify_all();
            } else if (Db::lastFailureWasLockConflict(w.m_db)) {
                YaziciKilitlendiUyarisi();
                y.kilitlendi = true;
                o.dur = true;
            }
        }
        std::lock_guard l(o.m);
        if (!ok && !y.kilitlendi) {
            y.hata = e;
            o.dur = true; // the others stop after the batch they are in
        }
        y.sure = w.m_sureler;
        y.komut = w.m_komut;
    }
    Db::close(ad);
    std::lock_guard l(o.m);
    y.bitti = true;
    o.degisti.notify_all();
}

bool TransferDeposu::paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                                 bool *denenmedi)
{
    *denenmedi = true;
    std::vector<Yazici> yazicilar(yazici);
    for (int w = 0; w < yazici; ++w)
        yazicilar[w].no = w;
    YaziciOrtami o;
    std::vector<std::thread> isler;
    isler.reserve(yazicilar.size());
    for (Yazici &y : yazicilar)
        isler.emplace_back([this, &y, &o] { yaziciCalistir(y, o); });
    const auto hepsi = [&](auto kosul) { return std::all_of(yazicilar.cbegin(), yazicilar.cend(), kosul); };
    std::unique_lock l(o.m, std::defer_lock);
    const auto son = qScopeGuard([&] {
        if (!l.owns_lock())
            l.lock();
        if (o.asama == YaziciOrtami::Baglan)
            o.asama = YaziciOrtami::Vazgec;
        l.unlock();
        o.degisti.notify_all();
        for (std::thread &i : isler)
            i.join();
        for (const Yazici &y : yazicilar) {
            m_komut += y.komut;
            m_sureler.okuma += y.sure.okuma;
            m_sureler.karar += y.sure.karar;
            m_sureler.yazma += y.sure.yazma;
            m_sureler.silme += y.sure.silme;
        }
    });

    // While the writers connect: the punches' cards. Then their persons, looked up on the
    // writers' connections side by side, and each writer's share.
    QElapsedTimer hazirlik;
    hazirlik.start();
    SatirKartlari kartlar;
    if (!satirKartlari(idler, &kartlar, hata))
        return *denenmedi = false;
    l.lock();
    o.degisti.wait(l, [&] { return hepsi([](const Yazici &y) { return y.acik != 0; }); });
    if (!hepsi([](const Yazici &y) { return y.acik > 0; }))
        return false; // the server gives no more connections: the caller's own does the work alone
    *denenmedi = false;
    l.unlock();
    // The persons: found beside the reason-code pass, or else now. The texts the personnel
    // table does not answer are asked on the writers' connections.
    if (!m_onceBulunan.tablo || idler != m_bekleyen) {
        m_onceBulunan = OnceBulunan();
        if (!sahipleriTablodanBul(m_db, kartlar.farkli, &m_onceBulunan, &m_komut, hata))
            return false;
    }
    m_kartTablosu = std::move(m_onceBulunan.tablo);
    if (m_sabit.kartSahibi.isEmpty() && m_sabit.kisiler.isEmpty()) {
        m_sabit.kartSahibi = std::move(m_onceBulunan.sahipler.kartSahibi);
        m_sabit.kisiler = std::move(m_onceBulunan.sahipler.kisiler);
    } else {
        m_sabit.kartSahibi.insert(m_onceBulunan.sahipler.kartSahibi);
        m_sabit.kisiler.insert(m_onceBulunan.sahipler.kisiler);
    }
    const QStringList diger = std::move(m_onceBulunan.diger);
    const QList<qint64> kartSahipleri = std::move(m_onceBulunan.kartSahipleri);
    m_onceBulunan = OnceBulunan();
    if (!diger.isEmpty() && !kartSahipleriniYanYanaBul(diger, o, yazici, hata))
        return false;
    l.lock();
    paylastir(idler, kartlar, kartSahipleri, yazici, o.bloklar);
    m_sureler.hazirlik += hazirlik.nsecsElapsed() / 1e9;
    m_kullanilanYazici = std::min(yazici, int(o.bloklar.size()));
    o.asama = YaziciOrtami::Calis;
    o.degisti.notify_all();

    // Progress after each committed batch, on the caller's thread.
    const int bildirilen =
        YanYanaIlerlemeyiBildir(l, o.degisti, yazicilar, int(idler.size()), sayaclar, ilerleme, o.dur);
    l.unlock();
    for (const Yazici &y : yazicilar)
        if (!y.hata.isEmpty()) {
            if (hata)
                *hata = y.hata;
            return false;
        }
    const bool kilitlendi =
        std::any_of(yazicilar.cbegin(), yazicilar.cend(), [](const Yazici &y) { return y.kilitlendi; });
    if (!kilitlendi) {
        if (ilerleme && bildirilen < idler.size() && !o.dur)
            ilerleme(int(idler.size()), int(idler.size()));
        return true;
    }

    // The writers kept meeting each other's locks: the rest on the caller's connection alone,
    // the rows of the writers' batches that did not commit and of the blocks none took.
    int yapilan = 0;
    const QList<qint64> kalan = KalanSatirlar(
        idler, yazicilar, o.bloklar, o.siradakiBlok, [](const Blok &b) -> const QList<qint64> & { return b.idler; },
        &yapilan);
    if (tekBaglantiyaDonuldu)
        tekBaglantiyaDonuldu(TekBaglantiyaDonusNedeni(kalan.size()));
    const auto dis = ilerleme;
    if (dis)
        ilerleme = [&](int islenen, int) { return dis(yapilan + islenen, int(idler.size())); };
    const auto geri = qScopeGuard([&] { ilerleme = dis; });
    return tekBaglantidaIsle(kalan, sayaclar, hata);
}

bool TransferDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // A batch undone by a lock conflict (another program's transaction, or a sibling writer's)
    // simply runs again.
    Grup g;
    QElapsedTimer saat;
    saat.start();
    const double once = m_sureler.okuma + m_sureler.karar + m_sureler.yazma + m_sureler.silme;
    m_komut += 2; // its start and its commit
    if (!Db::transaction(
            m_db,
            [&](QString *e) {
                g = Grup();
                // The claims read what the cluster committed before them (a run through
                // another node may have taken these rows).
                return Db::awaitCluster(m_db, e) && grubuAra(idler, g, e) && grubuYaz(g, e);
            },
            hata))
        return false;
    // The commit is part of the writing.
    m_sureler.yazma +=
        saat.nsecsElapsed() / 1e9 - (m_sureler.okuma + m_sureler.karar + m_sureler.yazma + m_sureler.silme - once);
    saat.restart();
    // A transfer table without transactions loses its rows only once the movements are
    // committed: a stop in between leaves punches that the next run finds already paired.
    if (!m_transferIslemsel && !satirlariBitir(g.silinen, g.hatalar, hata))
        return false;
    m_sureler.silme += saat.nsecsElapsed() / 1e9;
    sayaclar.IslenenKayitSayisi += int(g.satirlar.size());
    for (const QList<qint64> &l : std::as_const(g.hatalar))
        sayaclar.HataliKayitSayisi += int(l.size());
    return true;
}

QStringList TransferDeposu::anahtarKosullari(const QString &kolon, const QList<qint64> &idler) const
{
    // Beside other writers, lists only: a range also reads (and waits for) the first row past
    // its end, which may be another writer's.
    QList<qint64> sirali = idler;
    std::sort(sirali.begin(), sirali.end());
    QStringList kosullar;
    for (int i = 0; i < sirali.size(); i += m_satirSiniri)
        kosullar += m_yanYana ? Db::idConditions(kolon, sirali.mid(i, m_satirSiniri), kNoktaListesi, false)
                              : Db::idConditions(kolon, sirali.mid(i, m_satirSiniri), kInListesi);
    return kosullar;
}

// The claim: the batch's transfer rows are read again inside its transaction and locked by
// their key. Guarantees, until the batch commits or rolls back: no other transaction deletes,
// marks or claims these rows, so a punch is paired by one batch only; a row that another run
// already took (deleted) meanwhile is not among the answer and is left alone; each row is seen
// as it is now.
// On a transfer table with transactions the claim is the delete itself: the rows are deleted by
// their key as they are read (DELETE ... RETURNING, which locks them as a locked read does), and
// the rows that the batch then rejects are put back, every column as it was, with their error
// number, before it commits (reddedilenleriGeriKoy). Each key is searched once instead of twice
// (a locked read now, a delete at the end); a batch undone puts every row back as it was.
// A transfer table without transactions (MyISAM) takes no row locks and could not undo such a
// delete: there the rows are read, and deleted or marked only after the batch committed
// (grubuIsle); the program's single running import (VeriTransferiSuruyor) keeps two runs apart.
namespace {
// A row's fields as the server sent them, kept in one block a row (a claimed batch keeps every
// row until it knows which it rejects): for each field its length, -1 for NULL, and its bytes.
class ButunSatir
{
public:
    static QByteArray yaz(const Db::RawRow &r)
    {
        QByteArray b;
        for (int i = 0; i < r.size(); ++i) {
            const qint32 n = r.isNull(i) ? -1 : qint32(r.bytes(i).size());
            b.append(reinterpret_cast<const char *>(&n), sizeof n);
            if (n > 0)
                b.append(r.bytes(i));
        }
        return b;
    }
    explicit ButunSatir(const QByteArray &b) : m_b(b) {}
    // The next field; nothing for NULL (and past the last).
    std::optional<QByteArrayView> sonraki()
    {
        qint32 n = -1;
        if (m_yer + qsizetype(sizeof n) > m_b.size())
            return std::nullopt;
        std::memcpy(&n, m_b.constData() + m_yer, sizeof n);
        m_yer += sizeof n;
        if (n < 0)
            return std::nullopt;
        const QByteArrayView v(m_b.constData() + m_yer, n);
        m_yer += n;
        return v;
    }

private:
    QByteArray m_b;
    qsizetype m_yer = 0;
};
} // namespace

bool TransferDeposu::transferSatirlariniAl(const QList<qint64> &idler, Grup &g, QString *hata)
{
    const QStringList kosullar = anahtarKosullari(QStringLiteral("id"), idler);
    if (!m_transferIslemsel)
        return SatirlariKilitleAl(m_db, TransferTablosu(), kosullar, idler, m_onayTipiVar, &g.satirlar, &m_komut, hata);
    const auto yeri = [&](const char *ad) {
        for (int i = 0; i < m_transferKolonlari.size(); ++i)
            if (m_transferKolonlari[i].compare(QLatin1String(ad), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int id = yeri("id"), kart = yeri("KartNo"), tarih = yeri("Tarih"), saat = yeri("Saat"),
              cihaz = yeri("CihazNo"), gc = yeri("GCDurum"), neden = yeri("NedenKodu"), onay = yeri("OnayTipi");
    if (id < 0) {
        if (hata)
            *hata = QStringLiteral("Transfer tablosunda id alanı yok");
        return false;
    }
    QStringList kolonlar;
    for (const QString &k : std::as_const(m_transferKolonlari))
        kolonlar << Db::quoteIdentifier(k);
    const QString donen = kolonlar.join(QStringLiteral(", "));
    const auto metin = [](const Db::RawRow &r, int i) { return i < 0 ? QString() : r.text(i); };
    QHash<qint64, TransferSatiri> okunan;
    okunan.reserve(idler.size());
    g.silinenSatirlar.reserve(idler.size());
    for (const QString &kosul : kosullar) {
        ++m_komut;
        if (!Db::readRows(
                m_db, Db::keyedDelete(TransferTablosu(), kosul) + QStringLiteral(" returning ") + donen, {},
                [&](const Db::RawRow &r) {
                    TransferSatiri s;
                    s.id = r.number(id);
                    s.KartNo = metin(r, kart);
                    s.Tarih = metin(r, tarih);
                    s.Saat = metin(r, saat);
                    s.CihazNo = metin(r, cihaz);
                    s.GCDurum = metin(r, gc);
                    s.NedenKodu = metin(r, neden);
                    s.OnayTipi = onay < 0 ? 0 : int(r.number(onay));
                    g.silinenSatirlar.insert(s.id, ButunSatir::yaz(r));
                    okunan.insert(s.id, s);
                },
                hata))
            return false;
    }
    g.satirlar.clear();
    g.satirlar.reserve(okunan.size());
    for (qint64 i : idler)
        if (okunan.contains(i))
            g.satirlar.push_back(okunan.take(i));
    return true;
}

bool TransferDeposu::reddedilenleriGeriKoy(const Grup &g, QString *hata)
{
    if (g.hatalar.isEmpty())
        return true;
    int hataNo = -1;
    for (int i = 0; i < m_transferKolonlari.size(); ++i)
        if (m_transferKolonlari[i].compare(QLatin1String("HataNo"), Qt::CaseInsensitive) == 0)
            hataNo = i;
    QStringList kolonlar = m_transferKolonlari;
    if (hataNo < 0)
        kolonlar << QStringLiteral("HataNo");
    Db::BulkRows satirlar(kolonlar);
    for (auto it = g.hatalar.cbegin(); it != g.hatalar.cend(); ++it)
        for (qint64 id : *it) {
            const auto bu = g.silinenSatirlar.constFind(id);
            if (bu == g.silinenSatirlar.cend()) { // every rejected row was claimed: cannot happen
                if (hata)
                    *hata = QStringLiteral("Reddedilen kayıt %1 alınan kayıtlar arasında yok").arg(id);
                return false;
            }
            ButunSatir okunan(*bu);
            for (int i = 0; i < m_transferKolonlari.size(); ++i) {
                const std::optional<QByteArrayView> v = okunan.sonraki();
                if (i == hataNo)
                    satirlar.number(it.key());
                else if (!v)
                    satirlar.null();
                else
                    satirlar.text(QString::fromUtf8(*v));
            }
            if (hataNo < 0)
                satirlar.number(it.key());
            satirlar.endRow();
        }
    ++m_komut;
    return olculu([&] { return Db::insertRows(m_db, TransferTablosu(), satirlar, QString(), hata); });
}

bool TransferDeposu::grubuAra(const QList<qint64> &idler, Grup &g, QString *hata)
{
    QElapsedTimer saat;
    saat.start();
    if (!transferSatirlariniAl(idler, g, hata))
        return false;

    // Persons are kept for the whole run; the import does not change them. Each card text is
    // looked at once per batch, however many punches carry it.
    QStringList kartlar;
    QSet<QString> gorulen;
    QDate enErken, enGec;
    for (const TransferSatiri &s : std::as_const(g.satirlar)) {
        const QDate gun = transferTarihi(s.Tarih);
        if (!gun.isValid() || transferSaati(s.Saat) < 0 || s.KartNo.trimmed().isEmpty())
            continue;
        if (!enErken.isValid() || gun < enErken)
            enErken = gun;
        if (!enGec.isValid() || gun > enGec)
            enGec = gun;
        if (!gorulen.contains(s.KartNo)) {
            gorulen.insert(s.KartNo);
            kartlar << s.KartNo;
        }
    }
    if (!KartSahipleriniBul(m_db, kartlar, m_sabit, m_sorulan, &m_komut, hata, m_kartTablosu.get()))
        return false;

    AktarimDurumu &d = g.d;
    d = m_sabit;
    QSet<qint64> kisiSet, grupSet;
    for (const QString &k : std::as_const(kartlar))
        if (const qint64 kisi = KartSahibiBul(d, k)) {
            kisiSet.insert(kisi);
            grupSet.insert(d.kisiler.value(kisi).HesapGrupKodu);
        }
    QList<qint64> kisiIdleri(kisiSet.cbegin(), kisiSet.cend());
    std::sort(kisiIdleri.begin(), kisiIdleri.end());
    const QList<qint64> gruplar(grupSet.cbegin(), grupSet.cend());
    if (kisiIdleri.isEmpty()) {
        m_sureler.okuma += saat.nsecsElapsed() / 1e9;
        return true;
    }
    // The batch first claims its persons: on a cluster the locks below hold on this node only,
    // and a writer side by side reads committed movements without gap locks, so where a person
    // has no movement yet nothing would keep another batch of that person away.
    if (m_sahiplen) {
        m_komut += (kisiIdleri.size() + 499) / 500;
        if (!KisileriSahiplen(m_db, SahiplikTuru::Hareketler, kisiIdleri, hata))
            return false;
    }
    // The days a row can reach: its plans, movements and leaves of D-2 .. D+1.
    const QDate bas = enErken.addDays(-2), son = enGec.addDays(1);
    const QString grupListesi = Db::idList(gruplar);
    const auto oku = [&](const QString &metin, const QVariantList &degerler,
                         const std::function<void(const Db::RawRow &)> &satir) {
        ++m_komut;
        return Db::readRows(m_db, metin, degerler, satir, hata);
    };
    // Persons in lists of a bounded length: every search is a walk of the person index over
    // these keys, whatever the server's row statistics say, and no statement grows with the batch.
    QStringList kisiListeleri;
    for (int i = 0; i < kisiIdleri.size(); i += kNoktaListesi)
        kisiListeleri << Db::idList(kisiIdleri.mid(i, kNoktaListesi));
    for (const QString &kisiListesi : std::as_const(kisiListeleri))
        if (!oku(QStringLiteral("select PersonelID, Tarih, VardiyaID from personel_ozel_planlari "
                                "where (PersonelID in (%1)) and (Tarih between ? and ?)")
                     .arg(kisiListesi),
                 {bas, son}, [&](const Db::RawRow &r) {
                     d.kisiOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
                 }))
            return false;
    if (!oku(QStringLiteral("select GrupID, Tarih, VardiyaID from grupozelplanlari "
                            "where (GrupID in (%1)) and (Tarih between ? and ?)")
                 .arg(grupListesi),
             {bas, son},
             [&](const Db::RawRow &r) {
                 d.grupOzelPlanlari[{r.number(0), r.date(1).toJulianDay()}].push_back(r.number(2));
             }) ||
        !oku(QStringLiteral("select GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar "
                            "from planlar where (GrupID in (%1)) and (Tarih <= ?)")
                 .arg(grupListesi),
             {son}, [&](const Db::RawRow &r) {
                 HaftalikPlan p;
                 p.Tarih = r.date(1);
                 for (int gun = 1; gun <= 7; ++gun)
                     p.gun[gun] = r.number(1 + gun);
                 d.haftalikPlanlar[r.number(0)].push_back(p);
             }))
        return false;

    // The movements and leaves the rows may pair with, locked until the batch is written,
    // found through the person index by name. Beside other writers, their keys are found first
    // without locks and the rows then locked by key alone: a locking range would also wait for
    // the first row past its end, which may be another writer's. And there every day is named:
    // a search of a range of days reads on past its last day through the rows that other
    // writers have loaded and not yet committed, up to the next row it may see, which beside
    // a first import into an empty table is the end of the index (measured: 4 loads of 12,000
    // rows, a search of 250 persons' 17 days took as long as the loads' transactions stayed
    // open, 3-4 s, and 0.04-0.09 s with the days named). A named day ends at its last key.
    const QString kisiIndeksi = m_kisiIndeksleri ? QStringLiteral(" force index (PersonelTarih)") : QString();
    QList<QPair<QString, QString>> gunlukKosullar; // beside others: persons and their days named
    if (m_yanYana) {
        QStringList gunler;
        for (QDate g = bas; g <= son; g = g.addDays(1))
            gunler << QLatin1Char('\'') + g.toString(Qt::ISODate) + QLatin1Char('\'');
        // At most kEnCokAralik keys (a person's day) a statement, however many days and persons
        // a batch has: no statement grows with the batch.
        const int gunParcasi = int(std::min<qsizetype>(gunler.size(), kEnCokAralik));
        const int kisiParcasi = std::clamp(kEnCokAralik / gunParcasi, 1, kNoktaListesi);
        QStringList gunListeleri;
        for (qsizetype i = 0; i < gunler.size(); i += gunParcasi)
            gunListeleri << gunler.mid(i, gunParcasi).join(QLatin1Char(','));
        for (qsizetype i = 0; i < kisiIdleri.size(); i += kisiParcasi) {
            const QString kisiler = Db::idList(kisiIdleri.mid(i, kisiParcasi));
            for (const QString &g : std::as_const(gunListeleri))
                gunlukKosullar.push_back({kisiler, g});
        }
    }
    const auto kilitliOku = [&](const QString &tablo, const QString &idKolonu, const QString &kolonlar,
                                const QString &kosul, const std::function<bool(const Db::RawRow &)> &halaUyar,
                                const std::function<void(const Db::RawRow &)> &satir) {
        if (!m_yanYana) {
            for (const QString &kisiListesi : std::as_const(kisiListeleri))
                if (!oku(QStringLiteral("select %1 from %2%3 where %4 order by %5 for update")
                             .arg(kolonlar, tablo, kisiIndeksi,
                                  kosul.arg(kisiListesi, QStringLiteral("(Tarih between ? and ?)")), idKolonu),
                         {bas, son}, satir))
                    return false;
            return true;
        }
        for (const auto &[kisiler, gunler] : std::as_const(gunlukKosullar)) {
            QList<qint64> idler;
            // All the columns, not the id alone: a read that the index covers may also be a walk
            // of the whole index, and the server takes that when its statistics still say the
            // table is empty (a first import: the reading of 1,000,000 punches took 254 s
            // summed over 8 writers against 22 s). One that reads rows is the list's keys only.
            if (!oku(QStringLiteral("select %1 from %2%3 where %4")
                         .arg(kolonlar, tablo, kisiIndeksi,
                              kosul.arg(kisiler, QStringLiteral("(Tarih in (%1))").arg(gunler))),
                     {}, [&](const Db::RawRow &r) { idler.push_back(r.number(0)); }))
                return false;
            for (const QString &a : anahtarKosullari(idKolonu, idler))
                if (!oku(QStringLiteral("select %1 from %2 force index (primary) where %3 order by %4 for update")
                             .arg(kolonlar, tablo, a, idKolonu),
                         {}, [&](const Db::RawRow &r) {
                             // Changed meanwhile so that the batch would not have read it: left alone.
                             if (halaUyar(r))
                                 satir(r);
                         }))
                    return false;
        }
        return true;
    };
    // Columns 1 and 2 of both reads: the person and the day.
    const auto kapsamda = [&](const Db::RawRow &r) {
        const QDate gun = r.date(2);
        return kisiSet.contains(r.number(1)) && gun >= bas && gun <= son;
    };
    const auto saniye = [](const Db::RawRow &r, int i) { return r.isNull(i) ? -1 : int(r.number(i)); };
    if (!kilitliOku(QStringLiteral("hareketler"), QStringLiteral("id"),
                    QStringLiteral("id, PersonelID, Tarih, TIME_TO_SEC(GirisSaat), GirisCihazID, GirisMudahale, "
                                   "TIME_TO_SEC(CikisSaat), CikisCihazID, CikisMudahale, NedenKodu, GirisTipi, "
                                   "CikisTipi"),
                    QStringLiteral("(PersonelID in (%1)) and %2"), kapsamda,
                    [&](const Db::RawRow &r) {
                        Hareket h;
                        h.id = r.number(0);
                        h.PersonelID = r.number(1);
                        h.Tarih = r.date(2);
                        h.GirisSaat = saniye(r, 3);
                        if (!r.isNull(4))
                            h.GirisCihazID = r.number(4);
                        h.GirisMudahale = int(r.number(5));
                        h.CikisSaat = saniye(r, 6);
                        if (!r.isNull(7))
                            h.CikisCihazID = r.number(7);
                        h.CikisMudahale = int(r.number(8));
                        h.NedenKodu = r.number(9);
                        h.GirisTipi = int(r.number(10));
                        h.CikisTipi = int(r.number(11));
                        d.hareketler[h.PersonelID].push_back(h);
                    }) ||
        !kilitliOku(
            QStringLiteral("personelizin"), QStringLiteral("Id"),
            QStringLiteral("Id, PersonelId, Tarih, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), GunIciIzin, "
                           "TatilID, Aciklama, NedenIzin"),
            QStringLiteral("(PersonelId in (%1)) and %2 and (NedenIzin='1')"),
            [&](const Db::RawRow &r) { return kapsamda(r) && r.number(8) == 1; },
            [&](const Db::RawRow &r) {
                Izin i;
                i.id = r.number(0);
                i.PersonelId = r.number(1);
                i.Tarih = r.date(2);
                i.Basla = std::max(0, saniye(r, 3));
                i.Bitis = std::max(0, saniye(r, 4));
                i.GunIciIzin = int(r.number(5));
                i.TatilID = r.number(6);
                i.Aciklama = r.text(7);
                i.NedenIzin = int(r.number(8));
                d.izinler[i.PersonelId].push_back(i);
            }))
        return false;
    m_sureler.okuma += saat.nsecsElapsed() / 1e9;
    return true;
}

bool TransferDeposu::grubuYaz(Grup &g, QString *hata)
{
    QElapsedTimer saat;
    saat.start();
    const auto sure = [&saat](double &alan) { alan += saat.nsecsElapsed() / 1e9, saat.restart(); };
    // The decisions, row by row, each seeing the effects of the rows before it.
    QSet<qint64> hareketIdleri, izinIdleri;
    g.silinen.clear();
    g.hatalar.clear();
    for (const TransferSatiri &s : std::as_const(g.satirlar)) {
        const TransferKarari k = KarariUygula(g.d, TransferKaydiKarari(s, g.d, m_ayarlar));
        if (k.hataNo) {
            g.hatalar[k.hataNo].push_back(s.id);
            continue;
        }
        g.silinen.push_back(s.id);
        for (const HareketEtkisi &e : k.hareketler)
            hareketIdleri.insert(e.h.id);
        for (const IzinEtkisi &e : k.izinler)
            izinIdleri.insert(e.i.id);
    }
    sure(m_sureler.karar);
    if (!yaz(g.d, hareketIdleri, izinIdleri, hata))
        return false;
    sure(m_sureler.yazma);
    if (m_transferIslemsel && !reddedilenleriGeriKoy(g, hata))
        return false;
    sure(m_sureler.silme);
    return true;
}

// Writes the final state of the touched rows of one table: rows made in this batch are inserted
// once, as they end, in bulk loads (in the order they were made, so their ids follow it);
// stored rows (locked since they were read) go through an upsert that only rewrites the columns
// the import owns. At most `parca` rows a statement, each statement through `olculu`.
template <class Satir, class Degerler>
static bool satirlariYaz(QSqlDatabase db, const QHash<qint64, QVector<Satir>> &tablo, const QSet<qint64> &idler,
                         const QString &ad, const QString &idKolonu, const QStringList &kolonlar,
                         const QString &guncellenen, Degerler degerler, const int &parca,
                         const std::function<bool(const std::function<bool()> &)> &olculu, qint64 *komut, QString *hata)
{
    QVector<const Satir *> yeni, eski;
    for (const QVector<Satir> &liste : tablo)
        for (const Satir &x : liste)
            if (idler.contains(x.id))
                (x.id < 0 ? yeni : eski).push_back(&x);
    // In the order they were made (temporary ids count down) or stored.
    std::sort(yeni.begin(), yeni.end(), [](auto a, auto b) { return a->id > b->id; });
    std::sort(eski.begin(), eski.end(), [](auto a, auto b) { return a->id < b->id; });
    for (qsizetype i = 0; i < yeni.size();) {
        Db::BulkRows satirlar(kolonlar);
        const qsizetype son = std::min(yeni.size(), i + std::max(1, parca));
        for (; i < son; ++i) {
            degerler(*yeni[i], satirlar);
            satirlar.endRow();
        }
        ++*komut;
        if (!olculu([&] { return Db::bulkInsert(db, ad, satirlar, hata); }))
            return false;
    }
    for (qsizetype i = 0; i < eski.size();) {
        Db::BulkRows satirlar(QStringList{idKolonu} + kolonlar);
        const qsizetype son = std::min(eski.size(), i + std::max(1, parca));
        for (; i < son; ++i) {
            satirlar.number(eski[i]->id);
            degerler(*eski[i], satirlar);
            satirlar.endRow();
        }
        ++*komut;
        if (!olculu([&] {
                return Db::insertRows(db, ad, satirlar, QStringLiteral("on duplicate key update ") + guncellenen, hata);
            }))
            return false;
    }
    return true;
}

bool TransferDeposu::yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri,
                         QString *hata)
{
    const auto saat = [](Db::BulkRows &b, int saniye) { saniye < 0 ? b.null() : b.timeOfDay(saniye); };
    const auto tamsayi = [](Db::BulkRows &b, const std::optional<qint64> &v) { v ? b.number(*v) : b.null(); };
    const auto olcerek = [this](const std::function<bool()> &komut) { return olculu(komut); };
    return satirlariYaz(
               m_db, d.hareketler, hareketIdleri, QStringLiteral("hareketler"), QStringLiteral("id"),
               {QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("GirisSaat"),
                QStringLiteral("GirisCihazID"), QStringLiteral("GirisMudahale"), QStringLiteral("CikisSaat"),
                QStringLiteral("CikisCihazID"), QStringLiteral("CikisMudahale"), QStringLiteral("NedenKodu"),
                QStringLiteral("GirisTipi"), QStringLiteral("CikisTipi")},
               QStringLiteral("GirisMudahale=values(GirisMudahale), CikisSaat=values(CikisSaat), "
                              "CikisCihazID=values(CikisCihazID), CikisMudahale=values(CikisMudahale), "
                              "NedenKodu=values(NedenKodu), CikisTipi=values(CikisTipi)"),
               [&](const Hareket &h, Db::BulkRows &b) {
                   b.number(h.PersonelID).date(h.Tarih);
                   saat(b, h.GirisSaat);
                   tamsayi(b, h.GirisCihazID);
                   b.number(h.GirisMudahale);
                   saat(b, h.CikisSaat);
                   tamsayi(b, h.CikisCihazID);
                   b.number(h.CikisMudahale).number(h.NedenKodu).number(h.GirisTipi).number(h.CikisTipi);
               },
               m_satirSiniri, olcerek, &m_komut, hata) &&
           satirlariYaz(
               m_db, d.izinler, izinIdleri, QStringLiteral("personelizin"), QStringLiteral("Id"),
               {QStringLiteral("PersonelId"), QStringLiteral("TatilID"), QStringLiteral("Tarih"),
                QStringLiteral("Basla"), QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"),
                QStringLiteral("Aciklama"), QStringLiteral("NedenIzin")},
               QStringLiteral("TatilID=values(TatilID), Bitis=values(Bitis), Aciklama=values(Aciklama), "
                              "NedenIzin=values(NedenIzin)"),
               [](const Izin &i, Db::BulkRows &b) {
                   b.number(i.PersonelId).number(i.TatilID).date(i.Tarih).timeOfDay(i.Basla).timeOfDay(i.Bitis);
                   b.number(i.GunIciIzin).text(i.Aciklama).number(i.NedenIzin);
               },
               m_satirSiniri, olcerek, &m_komut, hata);
}

QList<SilmeAraligi> silmeAraliklari(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, int enCok,
                                    QList<qint64> *tekTek)
{
    // A run of consecutive keys costs one walk of the key where a list costs a search from the
    // root for every key (about half the time, measured deleting 100,000 rows). Its rows that
    // are marked instead stay out by a short list; it ends on a deleted row and stops after its
    // last one, so that the walk never reads (and waits for) the row past its end: every key
    // from its start to its end is one of the batch's own claimed rows.
    constexpr qsizetype kUzunKosu = 64; // fewer rows cost less in a list
    constexpr qsizetype kEnCokDisinda = 100;
    QList<qint64> sil = silinen;
    std::sort(sil.begin(), sil.end());
    sil.erase(std::unique(sil.begin(), sil.end()), sil.end());
    QList<qint64> isaret;
    for (const QList<qint64> &l : hatalar)
        isaret += l;
    std::sort(isaret.begin(), isaret.end());
    isaret.erase(std::unique(isaret.begin(), isaret.end()), isaret.end());
    QList<SilmeAraligi> araliklar;
    tekTek->clear();
    qsizetype i = 0, j = 0; // the next of sil, of isaret
    while (i < sil.size()) {
        // A run: sil[i] onwards, while the next key is deleted or marked.
        SilmeAraligi a;
        a.bas = a.son = sil[i];
        const qsizetype ilk = i;
        while (j < isaret.size() && isaret[j] < a.bas)
            ++j;
        QList<qint64> disinda;
        qsizetype son = i; // index of the last deleted key of the run
        for (qint64 sonraki = a.bas + 1;; ++sonraki) {
            if (i + 1 < sil.size() && sil[i + 1] == sonraki) {
                son = ++i;
            } else if (j < isaret.size() && isaret[j] == sonraki) {
                disinda.push_back(isaret[j++]);
            } else {
                break;
            }
            if (son - ilk + 1 >= enCok || disinda.size() > kEnCokDisinda)
                break;
        }
        a.son = sil[son];
        while (!disinda.isEmpty() && disinda.last() > a.son)
            disinda.removeLast();
        a.satir = int(son - ilk + 1);
        if (a.satir >= kUzunKosu && disinda.size() <= kEnCokDisinda) {
            a.disinda = disinda;
            araliklar.push_back(a);
        } else {
            *tekTek += sil.mid(ilk, son - ilk + 1);
        }
        i = son + 1;
    }
    return araliklar;
}

bool TransferDeposu::satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar,
                                    QString *hata)
{
    // By the key alone, in runs of consecutive keys or lists of single ones (Db::keyedDelete: a
    // DELETE that merely names its index may still read the whole table, and beside other
    // writers it then waits on their rows; under READ COMMITTED a DELETE locks what it reads, an
    // UPDATE reads the last committed version first. 1 run in 5 of 1,000,000 punches had two
    // writers' deletes deadlock so, each waiting on a row far outside its own list).
    const QString t = TransferTablosu();
    for (const QString &kosul : anahtarKosullari(QStringLiteral("id"), silinen))
        if (!olculu([&] { return sql(Db::keyedDelete(t, kosul), {}, nullptr, hata); }))
            return false;
    for (auto it = hatalar.cbegin(); it != hatalar.cend(); ++it)
        for (const QString &kosul : anahtarKosullari(QStringLiteral("id"), *it))
            if (!olculu([&] {
                    return sql(QStringLiteral("update %1 force index (primary) set HataNo=? where %2").arg(t, kosul),
                               {it.key()}, nullptr, hata);
                }))
                return false;
    return true;
}
