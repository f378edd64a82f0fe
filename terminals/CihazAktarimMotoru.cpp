#include "terminals/CihazAktarimMotoru.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/HandOverNote.h"
#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <optional>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// One punch on its way out: a row left in cihaz_hareket by an earlier run, or a record read now.
struct TeslimSatiri {
    HareketSatirVerisi v;
    bool yeni = true;
    int sira = 0; // the order of the rows by id
    int saniye() const { return v.Saat * 3600 + v.Dakika * 60 + v.Saniye; }
    // Date and time as one number that sorts as "yyyy/mm/dd" and "hh:mm:ss" do.
    qint64 an() const
    {
        return v.Tarih.isValid() ? v.Tarih.toJulianDay() * 100000 + saniye()
                                 : std::numeric_limits<qint64>::min() + saniye();
    }
};

// Runs `is` over [bas, son) in a few stretches side by side, each on a thread of its own; a
// short range on the calling thread alone.
void parcalaraBol(size_t bas, size_t son, const std::function<void(size_t, size_t)> &is)
{
    constexpr size_t kEnAz = 20000;
    const size_t n = son > bas ? son - bas : 0;
    const size_t parca = std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()), n / kEnAz + 1});
    if (parca <= 1) {
        is(bas, son);
        return;
    }
    std::vector<std::thread> isciler;
    for (size_t k = 1; k < parca; ++k)
        isciler.emplace_back(is, bas + n * k / parca, bas + n * (k + 1) / parca);
    is(bas, bas + n / parca);
    for (std::thread &t : isciler)
        t.join();
}

// The row a record of a terminal becomes.
TeslimSatiri teslimSatiri(const JournalRecord &r, int cihazNo, int girisCikisDurum, int kartNoUzunluk,
                          const std::array<int, 21> &cikislar)
{
    const KartHareketi h = KartHareketiOf(r);
    TeslimSatiri t;
    t.v.CihazNo = cihazNo;
    t.v.PersonelID = KartNoBicimle(h.EnrolNo, kartNoUzunluk);
    t.v.GirisCikis = KartHareketiYonu(h, girisCikisDurum, cikislar);
    t.v.Tarih = QDate(h.Yil, h.Ay, h.Gun);
    t.v.Saat = h.Saat;
    t.v.Dakika = h.Dakika;
    t.v.Saniye = h.Saniye;
    t.v.OnayTipi = h.DogrulamaModu % 256;
    return t;
}

// The columns of the transfer table that the rows fill, and how each row is written there.
struct TabloBicimi {
    bool onayTipi = true;
    QByteArray girisAlani, cikisAlani; // the entry and exit texts as the load reads them, escaped once

    // The schema step adds OnayTipi to the program's own table only; one in another database
    // may lack it.
    TabloBicimi(QSqlDatabase db, const CihazAktarimAyarlari &a)
    {
        QSqlQuery sutun(db);
        onayTipi = Db::run(db, &sutun, QStringLiteral("show columns from %1 like 'OnayTipi'").arg(a.TransferTablosu)) &&
                   sutun.next();
        sutun.finish();
        Db::appendBulkField(girisAlani, a.GirisSTR);
        Db::appendBulkField(cikisAlani, a.CikisSTR);
    }
    QStringList sutunlar() const
    {
        QStringList s{QStringLiteral("KartNo"),  QStringLiteral("Tarih"),     QStringLiteral("Saat"),
                      QStringLiteral("CihazNo"), QStringLiteral("GCDurum"),   QStringLiteral("NedenKodu"),
                      QStringLiteral("HataNo")};
        if (onayTipi)
            s << QStringLiteral("OnayTipi");
        return s;
    }
    void ekle(Db::BulkRows &tablo, const TeslimSatiri &t, QByteArray &tarih) const
    {
        tarih.clear();
        appendPaddedNumber(tarih, t.v.Tarih.year(), 4);
        tarih += '/';
        appendPaddedNumber(tarih, t.v.Tarih.month(), 2);
        tarih += '/';
        appendPaddedNumber(tarih, t.v.Tarih.day(), 2);
        tablo.text(t.v.PersonelID).plain(tarih).timeOfDay(t.saniye()).number(t.v.CihazNo);
        // Escaped already: taken as they stand.
        tablo.plain(t.v.GirisCikis == 2 ? cikisAlani : girisAlani).plain("0").plain("0");
        if (onayTipi)
            tablo.number(t.v.OnayTipi);
        tablo.endRow();
    }
};

} // namespace

// The transfer rows of each party loaded as soon as it is read, by a thread with a connection of
// its own, while the next terminal is read: the server loads beside the downloads instead of after
// them. One transaction holds every party's rows until the hand-over commits it, so that all of
// them go or none, as with one load. The rows of a party go in date and time order (ties as
// read), the parties in the order they were read: the order the import takes them.
struct CihazAktarimMotoru::Yukleyici {
    Yukleyici(QSqlDatabase db, const CihazAktarimAyarlari &a, const std::array<int, 21> &cikislar)
        : m_a(a), m_cikislar(cikislar), m_baglanti(Db::settingsOf(db))
    {
        m_is = std::thread([this] { calis(); });
    }
    ~Yukleyici() { kapat(false); }

    // The records of the party not given yet.
    void ver(Parti &p)
    {
        if (p.verilen >= p.kayitlar.size())
            return;
        Is is{p.verilen == 0 ? p.kayitlar : p.kayitlar.mid(p.verilen), p.CihazNo, p.GirisCikisDurum};
        p.verilen = p.kayitlar.size();
        std::lock_guard l(m_kilit);
        m_kuyruk.push_back(std::move(is));
        m_degisti.notify_all();
    }
    // Waits until every party given is loaded. False when it could not be: `eskiYol` then tells
    // whether nothing is left of its transaction (it never began, or a conflict took it back),
    // so that the hand-over may write the rows itself.
    bool bitir(QString *hata, bool *eskiYol)
    {
        std::unique_lock l(m_kilit);
        m_bitti = true;
        m_degisti.notify_all();
        m_degisti.wait(l, [&] { return m_hazir; });
        *hata = m_hata;
        *eskiYol = m_eskiYol;
        return m_yuklendi;
    }
    // Commits the rows loaded (or takes them back) and ends the thread. False when the commit failed.
    // `commitOncesi` runs on the load's connection, in its transaction, just before the commit.
    bool kapat(bool onayla, QString *hata = nullptr, bool *eskiYol = nullptr,
               std::function<bool(QSqlDatabase, QString *)> commitOncesi = {})
    {
        {
            std::lock_guard l(m_kilit);
            if (!m_is.joinable())
                return false;
            m_commitOncesi = std::move(commitOncesi);
            m_karar = onayla ? Karar::Onayla : Karar::Vazgec;
            m_degisti.notify_all();
        }
        m_is.join();
        if (hata)
            *hata = m_hata;
        if (eskiYol)
            *eskiYol = m_eskiYol;
        return m_onaylandi;
    }
    int yuklenen() const { return m_yuklenen; }

private:
    enum class Karar { Bekle, Onayla, Vazgec };
    struct Is {
        QList<JournalRecord> kayitlar;
        int CihazNo = 1;
        int GirisCikisDurum = 0;
    };

    void calis()
    {
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("CihazAktarimYukleyici%1").arg(++sayac);
        QString e;
        bool ok = Db::open(ad, m_baglanti, &e);
        bool eskiYol = true; // nothing of the transaction is left to undo
        {
            QSqlDatabase db = ok ? Db::connection(ad) : QSqlDatabase();
            ok = ok && Db::begin(db, &e);
            std::optional<TabloBicimi> bicim;
            QStringList sutunlar;
            if (ok) {
                bicim.emplace(db, m_a);
                sutunlar = bicim->sutunlar();
            }
            for (;;) {
                Is is;
                {
                    std::unique_lock l(m_kilit);
                    m_degisti.wait(l, [&] { return !m_kuyruk.empty() || m_bitti || m_karar != Karar::Bekle; });
                    if (m_karar != Karar::Bekle || m_kuyruk.empty())
                        break;
                    is = std::move(m_kuyruk.front());
                    m_kuyruk.pop_front();
                }
                if (!ok)
                    continue;
                std::vector<TeslimSatiri> satirlar;
                satirlar.reserve(size_t(is.kayitlar.size()));
                std::vector<std::pair<qint64, int>> sira; // date and time, then the order read
                sira.reserve(size_t(is.kayitlar.size()));
                for (const JournalRecord &r : std::as_const(is.kayitlar)) {
                    satirlar.push_back(teslimSatiri(r, is.CihazNo, is.GirisCikisDurum, m_a.KartNoUzunluk, m_cikislar));
                    sira.emplace_back(satirlar.back().an(), int(sira.size()));
                }
                std::sort(sira.begin(), sira.end());
                Db::BulkRows tablo(sutunlar);
                QByteArray tarih;
                for (const auto &[an, i] : sira)
                    bicim->ekle(tablo, satirlar[size_t(i)], tarih);
                ok = Db::bulkInsert(db, m_a.TransferTablosu, tablo, &e);
                if (ok) {
                    m_yuklenen += tablo.rowCount();
                } else {
                    eskiYol = Db::lastFailureWasLockConflict(db);
                    Db::rollback(db);
                }
            }
            {
                std::unique_lock l(m_kilit);
                m_yuklendi = ok;
                m_hata = e;
                m_eskiYol = !ok && eskiYol;
                m_hazir = true;
                m_degisti.notify_all();
                m_degisti.wait(l, [&] { return m_karar != Karar::Bekle; });
            }
            if (ok && m_karar == Karar::Onayla) {
                m_onaylandi = (!m_commitOncesi || m_commitOncesi(db, &e)) && Db::commit(db, &e);
                if (!m_onaylandi) {
                    m_hata = e;
                    m_eskiYol = Db::lastFailureWasLockConflict(db);
                    Db::rollback(db);
                }
            } else if (ok) {
                Db::rollback(db);
            }
        }
        Db::close(ad);
    }

    const CihazAktarimAyarlari m_a;
    const std::array<int, 21> m_cikislar;
    const DbSettings m_baglanti;
    std::thread m_is;
    std::mutex m_kilit;
    std::condition_variable m_degisti;
    std::deque<Is> m_kuyruk;
    bool m_bitti = false, m_hazir = false, m_yuklendi = false, m_eskiYol = false, m_onaylandi = false;
    Karar m_karar = Karar::Bekle;
    std::function<bool(QSqlDatabase, QString *)> m_commitOncesi;
    QString m_hata;
    int m_yuklenen = 0;
};

CihazAktarimMotoru::CihazAktarimMotoru(QSqlDatabase db, const CihazAktarimAyarlari &ayarlar, CihazYapici yapici)
    : m_db(db), m_a(ayarlar), m_yapici(std::move(yapici)), m_yer(GunceYeri(ayarlar.GunceKlasoru))
{
    if (!m_yapici)
        m_yapici = [] { return std::make_unique<SbxpcClient>(); };
}

CihazAktarimMotoru::~CihazAktarimMotoru() = default;

JournalPlace CihazAktarimMotoru::GunceYeri(const QString &klasor)
{
    return {klasor.isEmpty() ? ProgramFolder::file(QStringLiteral("AktarimGuncesi")) : klasor, QStringLiteral("kart-")};
}

void CihazAktarimMotoru::durum(qint64 id, const QString &aciklama, int yuzde)
{
    CihazDeposu::DurumYaz(m_db, id, aciklama, yuzde);
    if (durumDegisti)
        durumDegisti();
}

void CihazAktarimMotoru::yaz(const QString &satir)
{
    if (gunluk)
        gunluk(satir);
}

void CihazAktarimMotoru::nokta(const char *ad)
{
    if (kesmeNoktasi)
        kesmeNoktasi(ad);
}

bool CihazAktarimMotoru::Aktar(CihazAktarimSonucu *sonuc)
{
    m_cikislar = CikisKodTablosu(m_a.Cikislar);
    m_partiler.clear();
    QString hata;
    QList<CihazKaydi> cihazlar;
    if (!Db::exec(m_db, QStringLiteral("Update Cihazlar Set Aciklama='', TransferDurumu=0"), {}, &hata) ||
        !CihazDeposu::Cihazlar(m_db, true, &cihazlar, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    if (durumDegisti)
        durumDegisti();
    // The table of the hand-over's notes, made outside its transaction (a failure here shows at
    // the hand-over, which then leaves the punches in the journals).
    if (!m_a.GunceYok)
        HandOverNote::prepare(m_db);
    // Rows left in cihaz_hareket go first in the one load of the hand-over; without them the
    // rows are loaded party by party as they are read.
    if (m_a.TabloKayit && !m_a.TransferTablosu.isEmpty() &&
        !Db::scalar(m_db, QStringLiteral("Select id from cihaz_hareket limit 1"), {}, &hata).isValid() &&
        hata.isEmpty())
        m_yukleyici = std::make_unique<Yukleyici>(m_db, m_a, m_cikislar);
    hata.clear();
    // What an earlier run read but did not hand on comes first.
    if (!m_a.GunceYok)
        bekleyenleriAl(sonuc);
    for (const CihazKaydi &c : cihazlar) {
        if (durdur && durdur->load())
            break;
        cihazAktar(c, sonuc);
    }
    const bool ok = teslim(sonuc);
    m_yukleyici.reset();
    m_partiler.clear();
    return ok;
}

void CihazAktarimMotoru::partiEkle(Parti &parti)
{
    if (m_yukleyici)
        m_yukleyici->ver(parti);
    m_partiler << parti;
}

// A party read far enough goes to the loader while the terminal is still being read.
void CihazAktarimMotoru::partiyiVer(Parti &parti)
{
    if (m_yukleyici && parti.kayitlar.size() - parti.verilen >= std::max(1, m_a.YuklemeDilimi))
        m_yukleyici->ver(parti);
}

void CihazAktarimMotoru::oncekiTeslimleriBitir(CihazAktarimSonucu *sonuc)
{
    const QStringList notlar = QDir(m_yer.folder).entryList({m_yer.prefix + QStringLiteral("teslim-*.not")}, QDir::Files,
                                                            QDir::Name);
    for (const QString &ad : notlar) {
        const QString yol = QDir(m_yer.folder).filePath(ad);
        HandOverNote::Left l;
        QString hata;
        if (!HandOverNote::read(yol, m_db, &l, &hata)) {
            sonuc->hatalar << QStringLiteral("Önceki aktarımın teslim notu okunamadı: %1").arg(hata);
            continue;
        }
        // The journals of a run still going are held by it: its note is its own.
        std::vector<std::pair<bool, std::unique_ptr<PunchJournal>>> gunceler; // (kept aside, journal)
        bool tutuluyor = false;
        for (const QString &k : std::as_const(l.items)) {
            if (!QFileInfo::exists(k.mid(2)))
                continue;
            auto j = std::make_unique<PunchJournal>();
            if (!j->adopt(k.mid(2))) {
                tutuluyor = true;
                break;
            }
            gunceler.emplace_back(k.startsWith(QLatin1Char('B')), std::move(j));
        }
        if (tutuluyor)
            continue;
        // Committed: those journals' punches were handed over; they go as that run would have let
        // them go. Not committed: they are handed over now, with the others left; unless that run
        // was killed after its lines reached the transfer files, which hold them now.
        bool bitti = true;
        const bool dosyalarda = !l.committed && HandOverNote::filesHoldBlock(l.items);
        if (dosyalarda) {
            qint64 sonId = 0;
            for (const QString &k : std::as_const(l.items))
                if (k.startsWith(QLatin1String("K ")))
                    sonId = k.mid(2).toLongLong();
            if (sonId > 0 && !Db::exec(m_db, QStringLiteral("Delete from Cihaz_Hareket where id<=?"), {sonId}, &hata)) {
                sonuc->hatalar << QStringLiteral("Önceki aktarımın dosyaya yazılmış hareketleri silinemedi: %1").arg(hata);
                continue;
            }
        }
        if (l.committed || dosyalarda) {
            for (auto &[bozuk, j] : gunceler)
                if (!(bozuk ? j->setAside(&hata) : j->remove(&hata))) {
                    sonuc->hatalar << QStringLiteral("%1; kayıtları yeniden aktarılabilir").arg(hata);
                    bitti = false;
                }
            if (!gunceler.empty())
                yaz(QStringLiteral("Önceki aktarımda teslim edilmiş %1 günce dosyası kaldırıldı").arg(gunceler.size()));
        }
        gunceler.clear();
        if (bitti && !HandOverNote::forget(yol, m_db, l, &hata))
            sonuc->hatalar << hata;
    }
}

void CihazAktarimMotoru::bekleyenleriAl(CihazAktarimSonucu *sonuc)
{
    // A run that died after its hand-over committed, before its journals went, left a note.
    oncekiTeslimleriBitir(sonuc);
    QStringList okunamayan;
    QList<PendingJournal> bekleyenler = pendingJournals(m_yer, &okunamayan);
    noteMissedWindows(m_yer, bekleyenler, &okunamayan);
    for (PendingJournal &p : bekleyenler) {
        JournalReading &g = p.reading;
        if (!g.headerRead) {
            // The name tells the terminal; the rest comes from its row.
            CihazKaydi c;
            QString hata;
            if (!CihazDeposu::Cihaz(m_db, g.header.terminalId, &c, &hata) || c.id != g.header.terminalId) {
                sonuc->hatalar << g.damageText() +
                                      QStringLiteral("; cihaz %1 bulunamadı, kayıtları aktarılamadı").arg(g.header.terminalId);
                continue;
            }
            g.header.terminalNo = c.CihazNo;
            g.header.directionMode = c.GirisCikisDurum;
        }
        if (g.damaged())
            yaz(QStringLiteral("Cihaz %1: günce dosyası bozuk: %2; okunabilen %3 kayıt aktarılıyor%4")
                    .arg(g.header.terminalNo)
                    .arg(g.damageText())
                    .arg(g.records.size())
                    .arg(g.whole() ? QString() : QStringLiteral(", eksikler cihazın hareket yedeklerinden okunacak")));
        Parti parti;
        parti.gunce = p.holder;
        parti.bozuk = g.damaged();
        parti.CihazNo = g.header.terminalNo;
        parti.GirisCikisDurum = g.header.directionMode;
        for (const JournalRecord &r : std::as_const(g.records))
            if (KartHareketiGecerli(KartHareketiOf(r), {}))
                parti.kayitlar << r;
        yaz(QStringLiteral("Cihaz %1: önceki aktarımdan kalan %2 kayıt aktarılacak")
                .arg(parti.CihazNo)
                .arg(parti.kayitlar.size()));
        partiEkle(parti);
    }
    sonuc->hatalar << okunamayan;
}

static QString TeslimNotuYolu(const JournalPlace &yer)
{
    return QDir(yer.folder).filePath(QStringLiteral("%1teslim-%2-%3.not")
                                         .arg(yer.prefix)
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(QDateTime::currentMSecsSinceEpoch()));
}

// The hand-over of one run: the rows left in cihaz_hareket and the parties' records, put in
// order and handed on to the transfer table or to the transfer files.
struct CihazAktarimMotoru::Teslim {
    CihazAktarimMotoru &m;
    CihazAktarimSonucu *sonuc;
    qint64 sonId = 0; // the last row left in cihaz_hareket, 0 when none
    std::vector<TeslimSatiri> satirlar;
    std::vector<int> sira;        // the file's and the backup's order
    std::vector<int> tabloSirasi; // the transfer table's order
    // The journals are still there after the commit, until gunceleriBitir: a note beside them
    // names them, and its token commits with the rows (or is written once the file holds them).
    HandOverNote teslimNotu{TeslimNotuYolu(m.m_yer)};

    bool kalanlariOku();
    QStringList notKalemleri() const;
    bool notuYaz(QSqlDatabase db, QString *e);
    void kayitlariEkle();
    void sirala();
    bool yedegeYaz(const QByteArray &yedek, QString *e) const;
    bool tabloyaYaz(QString *e, const std::function<void()> &teslimOncesi);
    bool tabloyaTeslim();
    bool dosyayaTeslim();
    void gunceleriBitir();
    void hataYaz(const QString &metin)
    {
        sonuc->hatalar << metin;
        m.yaz(metin);
    }
};

// The journals whose punches this hand-over takes ("B " before one kept aside as damaged).
QStringList CihazAktarimMotoru::Teslim::notKalemleri() const
{
    QStringList gunceler;
    for (const Parti &p : std::as_const(m.m_partiler))
        if (p.gunce)
            gunceler << (p.bozuk ? QStringLiteral("B ") : QStringLiteral("- ")) + p.gunce->path();
    return gunceler;
}

bool CihazAktarimMotoru::Teslim::notuYaz(QSqlDatabase db, QString *e)
{
    const QStringList gunceler = notKalemleri();
    return gunceler.isEmpty() || teslimNotu.write(db, gunceler, e);
}

bool CihazAktarimMotoru::teslim(CihazAktarimSonucu *sonuc)
{
    Teslim t{*this, sonuc};
    if (!t.kalanlariOku())
        return false;
    t.kayitlariEkle();
    if (t.satirlar.empty()) {
        t.gunceleriBitir();
        return true;
    }
    t.sirala();
    if (!(m_a.TabloKayit ? t.tabloyaTeslim() : t.dosyayaTeslim()))
        return false;
    if (t.sonId > 0)
        Db::exec(m_db, QStringLiteral("alter table Cihaz_Hareket AUTO_INCREMENT=1"));
    t.gunceleriBitir();
    return true;
}

// Rows an earlier version of the program (or another program) left in cihaz_hareket go with the
// records, in their id order before them.
bool CihazAktarimMotoru::Teslim::kalanlariOku()
{
    QString hata;
    const QVariant son =
        Db::scalar(m.m_db, QStringLiteral("Select id from cihaz_hareket order by ID desc limit 1"), {}, &hata);
    if (!hata.isEmpty()) {
        hataYaz(QStringLiteral("Hareketler aktarılamadı; kayıtlar günce dosyalarında, sonraki aktarımda "
                               "aktarılacak: %1")
                    .arg(hata));
        return false;
    }
    sonId = son.isValid() && !son.isNull() ? son.toLongLong() : 0;
    if (sonId <= 0)
        return true;
    QSqlQuery q(m.m_db);
    if (!Db::run(m.m_db, &q,
                 QStringLiteral("select CihazNo, PersonelID, GirisCikis, Tarih, cast(Saat as char), NedenKodu, "
                                "OnayTipi, Yeni from cihaz_hareket where id<=? order by id"),
                 {sonId}, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    while (q.next()) {
        TeslimSatiri t;
        t.v.CihazNo = q.value(0).toInt();
        t.v.PersonelID = q.value(1).toString();
        t.v.GirisCikis = q.value(2).toInt();
        t.v.Tarih = q.value(3).toDate();
        const QStringList s = q.value(4).toString().split(QLatin1Char(':'));
        t.v.Saat = s.value(0).toInt();
        t.v.Dakika = s.value(1).toInt();
        t.v.Saniye = s.value(2).toInt();
        t.v.NedenKodu = q.value(5).toInt();
        t.v.OnayTipi = q.value(6).toInt();
        t.yeni = q.value(7).toInt() == 1;
        t.sira = int(satirlar.size());
        satirlar.push_back(std::move(t));
    }
    return true;
}

// The records after the rows left, party by party. Each becomes its row apart from the others: a
// large run is shared among a few threads, each filling its own stretch.
void CihazAktarimMotoru::Teslim::kayitlariEkle()
{
    std::vector<std::pair<size_t, const Parti *>> partiBaslari; // the first row of each party
    size_t satirSayisi = satirlar.size();
    for (const Parti &p : std::as_const(m.m_partiler)) {
        partiBaslari.emplace_back(satirSayisi, &p);
        satirSayisi += size_t(p.kayitlar.size());
    }
    const size_t ilkKayit = satirlar.size();
    satirlar.resize(satirSayisi);
    const auto donustur = [&](size_t bas, size_t son) {
        auto pb = std::upper_bound(partiBaslari.cbegin(), partiBaslari.cend(), bas,
                                   [](size_t i, const auto &b) { return i < b.first; });
        for (size_t i = bas; i < son; ++i) {
            while (pb != partiBaslari.cend() && pb->first <= i)
                ++pb;
            const Parti &p = *std::prev(pb)->second;
            TeslimSatiri &t = satirlar[i];
            t = teslimSatiri(p.kayitlar[qsizetype(i - std::prev(pb)->first)], p.CihazNo, p.GirisCikisDurum,
                             m.m_a.KartNoUzunluk, m.m_cikislar);
            t.sira = int(i);
        }
    };
    parcalaraBol(ilkKayit, satirSayisi, donustur);
}

// Rows by date and time, ties in id order: the order in which the import takes them, and the
// transfer table's. The file and the backup take them in date, time, card and id order.
void CihazAktarimMotoru::Teslim::sirala()
{
    std::vector<qint64> anlar(satirlar.size());
    sira.resize(satirlar.size());
    for (size_t i = 0; i < sira.size(); ++i) {
        sira[i] = int(i);
        anlar[i] = satirlar[i].an();
    }
    std::stable_sort(sira.begin(), sira.end(), [&](int a, int b) { return anlar[size_t(a)] < anlar[size_t(b)]; });
    // The transfer table takes them so: its date and time key is then filled at its end, not
    // all over, which costs the server a good part of the load.
    if (m.m_a.TabloKayit)
        tabloSirasi = sira;
    for (size_t bas = 0; bas < sira.size();) {
        size_t son = bas + 1;
        while (son < sira.size() && anlar[size_t(sira[son])] == anlar[size_t(sira[bas])])
            ++son;
        if (son - bas > 1)
            std::stable_sort(sira.begin() + qsizetype(bas), sira.begin() + qsizetype(son), [&](int a, int b) {
                return QString::compare(satirlar[size_t(a)].v.PersonelID, satirlar[size_t(b)].v.PersonelID) < 0;
            });
        bas = son;
    }
}

// The lines of the new rows go to the backup; the file takes every row's.
bool CihazAktarimMotoru::Teslim::yedegeYaz(const QByteArray &yedek, QString *e) const
{
    return yedek.isEmpty() || CihazDeposu::MetinEkle(m.m_a.YedekDosyasi, yedek, e, m.m_a.KilitBeklemeMs);
}

// The transfer rows in parts, each loaded as soon as it is made: a thread makes the next part
// while the server loads the one before. One transaction holds every part and the removal of the
// rows left, so that all of them go or none.
bool CihazAktarimMotoru::Teslim::tabloyaYaz(QString *e, const std::function<void()> &teslimOncesi)
{
    const TabloBicimi bicim(m.m_db, m.m_a);
    const QStringList sutunlar = bicim.sutunlar();
    constexpr size_t kParca = 25000;
    const size_t parcaSayisi = (tabloSirasi.size() + kParca - 1) / kParca;
    std::vector<std::unique_ptr<Db::BulkRows>> parcalar(parcaSayisi);
    std::mutex kilit;
    std::condition_variable yapildi;
    size_t hazir = 0;
    std::atomic<bool> vazgec{false};
    std::thread yapici([&] {
        QByteArray tarih;
        for (size_t k = 0; k < parcaSayisi && !vazgec.load(); ++k) {
            auto tablo = std::make_unique<Db::BulkRows>(sutunlar);
            for (size_t j = k * kParca; j < std::min(tabloSirasi.size(), (k + 1) * kParca); ++j) {
                bicim.ekle(*tablo, satirlar[size_t(tabloSirasi[j])], tarih);
            }
            std::lock_guard l(kilit);
            parcalar[k] = std::move(tablo);
            hazir = k + 1;
            yapildi.notify_one();
        }
    });
    // A conflict runs the work again: the parts stay until the end.
    const bool ok = Db::transaction(
        m.m_db,
        [&](QString *e) {
            for (size_t k = 0; k < parcaSayisi; ++k) {
                {
                    std::unique_lock l(kilit);
                    yapildi.wait(l, [&] { return hazir > k; });
                }
                if (!Db::bulkInsert(m.m_db, m.m_a.TransferTablosu, *parcalar[k], e))
                    return false;
            }
            if (sonId > 0 && !Db::exec(m.m_db, QStringLiteral("Delete from Cihaz_Hareket where id<=?"), {sonId}, e))
                return false;
            if (!notuYaz(m.m_db, e))
                return false;
            teslimOncesi();
            m.nokta("teslim");
            return true;
        },
        e);
    vazgec = true;
    yapici.join();
    if (!ok && !Db::lastCommitOutcomeUnknown(m.m_db))
        teslimNotu.drop();
    return ok;
}

bool CihazAktarimMotoru::Teslim::tabloyaTeslim()
{
    if (m.m_a.TransferTablosu.isEmpty()) {
        sonuc->hatalar << QStringLiteral("Transfer tablosu veritabanı adı geçersiz");
        return false;
    }
    // The backup is written beside the load, which keeps the server busy meanwhile, and is on
    // disk before the rows are committed.
    QString yedekHatasi;
    std::thread yedekci([&] {
        const QByteArray giris = m.m_a.GirisSTR.left(7).toUtf8(), cikis = m.m_a.CikisSTR.left(7).toUtf8();
        QByteArray yedek;
        yedek.reserve(qsizetype(satirlar.size()) * 40);
        for (const int i : sira) {
            const TeslimSatiri &t = satirlar[size_t(i)];
            if (t.yeni)
                KartHareketSatiriEkle(yedek, t.v, m.m_a.KartNoUzunluk, t.v.GirisCikis == 2 ? cikis : giris);
        }
        yedegeYaz(yedek, &yedekHatasi);
    });
    const auto yedekBitti = [&] {
        if (!yedekci.joinable())
            return;
        yedekci.join();
        if (!yedekHatasi.isEmpty())
            hataYaz(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(yedekHatasi));
    };
    // The rows loaded while the terminals were read are committed here; where that road is closed
    // (rows left in cihaz_hareket meanwhile, no connection of its own, a conflict that took them
    // back) they are written by one load.
    QString hata;
    bool ok = false, eskiYol = true;
    if (m.m_yukleyici && sonId == 0) {
        if (m.m_yukleyici->bitir(&hata, &eskiYol)) {
            yedekBitti();
            m.nokta("teslim");
            ok = m.m_yukleyici->kapat(true, &hata, &eskiYol,
                                      [this](QSqlDatabase db, QString *e) { return notuYaz(db, e); });
        }
        if (ok)
            sonuc->aktarilan += m.m_yukleyici->yuklenen();
    }
    m.m_yukleyici.reset();
    if (!ok && eskiYol) {
        hata.clear();
        ok = tabloyaYaz(&hata, yedekBitti);
        if (ok)
            sonuc->aktarilan += int(tabloSirasi.size());
    }
    yedekBitti();
    if (!ok) {
        hataYaz(QStringLiteral("Transfer tablosuna yazılamadı; kayıtlar günce dosyalarında, sonraki "
                               "aktarımda aktarılacak: %1")
                    .arg(hata));
        return false;
    }
    m.yaz(QStringLiteral("%1 hareket transfer tablosuna aktarıldı").arg(tabloSirasi.size()));
    return true;
}

bool CihazAktarimMotoru::Teslim::dosyayaTeslim()
{
    if (m.m_a.AktarimDosyasi.isEmpty()) {
        sonuc->hatalar << QStringLiteral("Aktarım dosyası seçilmemiş; kayıtlar günce dosyalarında bekliyor");
        return false;
    }
    const QByteArray giris = m.m_a.GirisSTR.left(7).toUtf8(), cikis = m.m_a.CikisSTR.left(7).toUtf8();
    QString hata;
    QByteArray yedek, hepsi;
    hepsi.reserve(qsizetype(satirlar.size()) * 40);
    for (const int i : sira) {
        const TeslimSatiri &t = satirlar[size_t(i)];
        const qsizetype bas = hepsi.size();
        KartHareketSatiriEkle(hepsi, t.v, m.m_a.KartNoUzunluk, t.v.GirisCikis == 2 ? cikis : giris);
        if (t.yeni)
            yedek.append(hepsi.constData() + bas, hepsi.size() - bas);
    }
    if (!yedegeYaz(yedek, &hata))
        hataYaz(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(hata));
    // The files' change is this hand-over's commit: the note, written before it, names the
    // journals, the rows left and the block of lines each file gets, so that a run killed after the
    // lines went finds them there and does not hand them on again.
    QStringList kalemler = notKalemleri();
    const bool notlu = !kalemler.isEmpty() || sonId > 0;
    if (notlu) {
        kalemler << QStringLiteral("K %1").arg(sonId)
                 << HandOverNote::blockItems(hepsi, {m.m_a.AktarimDosyasi, m.m_a.AktarimDosyasi2});
        if (!teslimNotu.writeNote(kalemler, &hata)) {
            hataYaz(QStringLiteral("Teslim notu yazılamadı; kayıtlar günce dosyalarında, sonraki aktarımda "
                                   "aktarılacak: %1")
                        .arg(hata));
            return false;
        }
    }
    // The rows go only once every named file holds their lines.
    for (const QString &dosya : {m.m_a.AktarimDosyasi, m.m_a.AktarimDosyasi2}) {
        if (dosya.isEmpty())
            continue;
        if (!CihazDeposu::MetinEkle(dosya, hepsi, &hata, m.m_a.KilitBeklemeMs)) {
            hataYaz(QStringLiteral("Aktarım dosyası yazılamadı; kayıtlar günce dosyalarında, sonraki "
                                   "aktarımda aktarılacak: %1")
                        .arg(hata));
            return false;
        }
    }
    m.nokta("teslim");
    // The rows left go with the note's token, together.
    if (!Db::transaction(
            m.m_db,
            [&](QString *e) {
                return (sonId <= 0 || Db::exec(m.m_db, QStringLiteral("Delete from Cihaz_Hareket where id<=?"), {sonId}, e)) &&
                       (!notlu || teslimNotu.writeToken(m.m_db, e));
            },
            &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    sonuc->aktarilan += int(satirlar.size());
    m.yaz(QStringLiteral("%1 hareket aktarım dosyasına yazıldı").arg(satirlar.size()));
    return true;
}

// The journals go once their punches are on their way (a damaged one is kept aside).
void CihazAktarimMotoru::Teslim::gunceleriBitir()
{
    m.nokta("teslimSonu");
    for (Parti &p : m.m_partiler) {
        if (!p.gunce)
            continue;
        QString e;
        if (!(p.bozuk ? p.gunce->setAside(&e) : p.gunce->remove(&e)))
            hataYaz(QStringLiteral("%1; kayıtları sonraki aktarımda yeniden aktarılabilir").arg(e));
        p.gunce.reset();
    }
    teslimNotu.finish(m.m_db);
}
