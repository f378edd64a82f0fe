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

std::array<int, 21> CikisKodTablosu(const QString &cikislar)
{
    std::array<int, 21> t;
    t.fill(1);
    QList<int> kodlar;
    for (const QString &p : cikislar.split(QLatin1Char(','))) {
        bool ok = false;
        const int k = p.trimmed().toInt(&ok);
        if (ok && k >= 0)
            kodlar << k;
    }
    if (kodlar.isEmpty())
        kodlar = {5, 7};
    for (const int k : kodlar)
        if (k <= 20)
            t[size_t(k)] = 2;
    return t;
}

namespace {
QString KartNoBicimleMetin(const QString &s, int uzunluk)
{
    return s.size() > uzunluk ? s.right(uzunluk) : s.rightJustified(uzunluk, QLatin1Char('0'));
}
} // namespace

QString KartNoBicimle(qint64 enrolNo, int uzunluk)
{
    if (enrolNo < 0 || uzunluk < 1 || uzunluk > 20)
        return uzunluk < 1 ? QString::number(enrolNo)
                           : KartNoBicimleMetin(QString::number(enrolNo), uzunluk);
    // Built once in place: a card number for every punch of a transfer.
    char16_t b[24];
    int n = 0;
    for (quint64 v = quint64(enrolNo); n < uzunluk && (v || n == 0); v /= 10)
        b[23 - n++] = char16_t(u'0' + v % 10);
    while (n < uzunluk)
        b[23 - n++] = u'0';
    return QString(reinterpret_cast<const QChar *>(b + 24 - n), n);
}

bool KartHareketiGecerli(const KartHareketi &h, const TarihPenceresi &pencere)
{
    if (h.EnrolNo < 1 || h.Yil < 1951 || h.Yil > 2099 || h.Ay < 1 || h.Ay > 12 || h.Gun < 1 || h.Gun > 31 ||
        h.Saat < 0 || h.Saat > 24 || h.Dakika < 0 || h.Dakika > 59 || h.Saniye < 0 || h.Saniye > 59)
        return false;
    // A day its month does not have (31 April) cannot be stored as a date.
    const QDate gun(h.Yil, h.Ay, h.Gun);
    if (!gun.isValid())
        return false;
    if (pencere.aktif()) {
        if (pencere.Baslangic.isValid() && gun < pencere.Baslangic)
            return false;
        if (pencere.Bitis.isValid() && gun > pencere.Bitis)
            return false;
    }
    return true;
}

int KartHareketiYonu(const KartHareketi &h, int cihazGirisCikis, const std::array<int, 21> &cikislar)
{
    if (cihazGirisCikis != 0)
        return cihazGirisCikis == 2 ? 2 : 1;
    const int tus = (h.DogrulamaModu / 256) % 256;
    return tus >= 0 && tus <= 20 ? cikislar[size_t(tus)] : 1;
}

QString KartHareketSatiri(const HareketSatirVerisi &v, int kartNoUzunluk, const QString &girisSTR,
                          const QString &cikisSTR)
{
    QByteArray satir;
    KartHareketSatiriEkle(satir, v, kartNoUzunluk, (v.GirisCikis == 2 ? cikisSTR : girisSTR).left(7).toUtf8());
    satir.chop(2);
    return QString::fromUtf8(satir);
}

void KartHareketSatiriEkle(QByteArray &out, const HareketSatirVerisi &v, int kartNoUzunluk, const QByteArray &yon)
{
    const int genislik = kartNoUzunluk >= 1 ? kartNoUzunluk : 6;
    appendPaddedNumber(out, v.CihazNo, 3);
    out += ',';
    const QStringView kart = QStringView(v.PersonelID).trimmed();
    const QStringView parca = kart.size() >= genislik ? kart.right(genislik) : kart;
    for (qsizetype i = kart.size(); i < genislik; ++i)
        out += '0';
    // Card numbers are digits: copied as they stand, anything else made UTF-8.
    bool ascii = true;
    for (const QChar c : parca)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        const qsizetype bas = out.size();
        out.resize(bas + parca.size());
        char *d = out.data() + bas;
        for (const QChar c : parca)
            *d++ = char(c.unicode());
    } else {
        out += parca.toUtf8();
    }
    out += ',';
    out += yon;
    out += ',';
    appendPaddedNumber(out, v.Tarih.year(), 4);
    out += '/';
    appendPaddedNumber(out, v.Tarih.month(), 2);
    out += '/';
    appendPaddedNumber(out, v.Tarih.day(), 2);
    out += ',';
    appendPaddedNumber(out, v.Saat, 2);
    out += ':';
    appendPaddedNumber(out, v.Dakika, 2);
    out += ':';
    appendPaddedNumber(out, v.Saniye, 2);
    out += ',';
    appendPaddedNumber(out, v.NedenKodu, 3);
    out += ',';
    appendPaddedNumber(out, v.OnayTipi, 1);
    out += "\r\n";
}

JournalRecord KartKaydi(const KartHareketi &h)
{
    JournalRecord r;
    r.number = h.EnrolNo;
    r.person = QString::number(h.EnrolNo);
    r.year = h.Yil;
    r.month = h.Ay;
    r.day = h.Gun;
    r.hour = h.Saat;
    r.minute = h.Dakika;
    r.second = h.Saniye;
    r.inOut = (h.DogrulamaModu >> 8) & 0xFF;
    r.verify = h.DogrulamaModu & 0xFF;
    return r;
}

KartHareketi KartHareketiOf(const JournalRecord &r)
{
    KartHareketi h;
    h.EnrolNo = r.number;
    h.Yil = r.year;
    h.Ay = r.month;
    h.Gun = r.day;
    h.Saat = r.hour;
    h.Dakika = r.minute;
    h.Saniye = r.second;
    h.DogrulamaModu = ((r.inOut & 0xFF) << 8) | (r.verify & 0xFF);
    return h;
}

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

// The least time between two writes of a terminal's percent.
constexpr int kDurumAraligiMs = 250;

// The punches of one journal (of a terminal read now, or left by an earlier run), waiting to be
// handed on together with the others.
struct CihazAktarimMotoru::Parti {
    std::shared_ptr<PunchJournal> gunce; // none without a journal
    bool bozuk = false;                  // damaged on disk: kept aside once its punches are on
    int CihazNo = 1;
    int GirisCikisDurum = 0;
    QList<JournalRecord> kayitlar;
    qsizetype verilen = 0; // of them given to the loader
};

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

// The reading of one terminal: its connection, its journal, and the records it brings (its party).
struct CihazAktarimMotoru::Okuma {
    CihazAktarimMotoru &m;
    const CihazKaydi &c;
    CihazAktarimSonucu *sonuc;
    std::unique_ptr<ISbxpc> cihaz;
    std::unique_ptr<JournaledListing> gunce;
    Parti parti;
    int okunan = 0;

    bool baglan();
    bool gunceAc();
    bool kayitOku(KartHareketi &h);
    bool listele();
    bool yedeklerdenOku();
    void gunceyiBitir(bool tamam, bool yedekler);
    void sonucuYaz(bool tamam, bool yedekler);
};

void CihazAktarimMotoru::cihazAktar(const CihazKaydi &c, CihazAktarimSonucu *sonuc)
{
    Okuma o{*this, c, sonuc};
    if (!o.baglan() || !o.gunceAc())
        return;
    durum(c.id, QStringLiteral("Bilgiler Aktarılıyor..."));
    const bool tamam = o.listele();
    // A window missed by an earlier run is read again from the terminal's stored records.
    const bool yedekler = !(tamam && o.gunce && o.gunce->hasWindow()) || o.yedeklerdenOku();
    o.gunceyiBitir(tamam, yedekler);
    o.cihaz->BaglantiyiKes();
    nokta("listelemeSonu");
    o.sonucuYaz(tamam, yedekler);
    partiEkle(o.parti);
}

bool CihazAktarimMotoru::Okuma::baglan()
{
    m.durum(c.id, QStringLiteral("Bağlantı kuruluyor"));
    cihaz = m.m_yapici();
    if (CihazDeposu::KartCihazinaBaglan(*cihaz, c, false))
        return true;
    m.durum(c.id, QStringLiteral("Bağlantı Kurulamadı"));
    CihazDeposu::DurumKaydiEkle(m.m_db, c, false, 0);
    m.yaz(QStringLiteral("%1: bağlantı kurulamadı").arg(c.Adi));
    if (!m.m_a.GunceYok && readMissedWindow(m.m_yer, c.id).exists)
        sonuc->hatalar << QStringLiteral("%1: bağlantı kurulamadı; günceden eksik kalan kayıtlar sonraki aktarımda "
                                         "cihazın hareket yedeklerinden okunacak")
                              .arg(c.Adi);
    return false;
}

// The terminal marks what it lists as read: nothing is listed without a journal to take it.
bool CihazAktarimMotoru::Okuma::gunceAc()
{
    if (m.m_a.GunceYok)
        return true;
    JournalHeader b;
    b.terminalId = c.id;
    b.terminalNo = c.CihazNo;
    b.kind = c.CihazTipi;
    b.directionMode = c.GirisCikisDurum;
    b.start = QDateTime::currentDateTime();
    gunce = std::make_unique<JournaledListing>(m.m_yer, b);
    // The backups of chosen days are no listing of new records.
    gunce->setMovesCheckpoint(!m.m_a.YedekleriAl && !m.m_a.Pencere.aktif());
    QString hata;
    if (gunce->open(&hata))
        return true;
    cihaz->BaglantiyiKes();
    m.durum(c.id, QStringLiteral("Günce dosyası açılamadı"), 0);
    CihazDeposu::DurumKaydiEkle(m.m_db, c, true, 0);
    sonuc->hatalar << QStringLiteral("%1: günce dosyası açılamadı (%2); cihazdan kayıt alınmadı").arg(c.Adi, hata);
    m.yaz(sonuc->hatalar.last());
    return false;
}

bool CihazAktarimMotoru::Okuma::kayitOku(KartHareketi &h)
{
    int bos1 = 0, bos2 = 0, enrol = 0;
    if (!cihaz->SiradakiHareketiAl(c.MakineNo, bos1, enrol, bos2, h.DogrulamaModu, h.Yil, h.Ay, h.Gun, h.Saat,
                                   h.Dakika, h.Saniye))
        return false;
    h.EnrolNo = enrol;
    return true;
}

// The new records, each journaled before anything else is done with it; true when the listing
// was read to its end.
bool CihazAktarimMotoru::Okuma::listele()
{
    cihaz->setReadMark(!m.m_a.YedekleriAl);
    int toplam = 0;
    if (!cihaz->DurumBilgisiAl(c.MakineNo, 6, toplam) || toplam <= 0)
        toplam = 1;
    parti.gunce = gunce ? gunce->journal() : nullptr;
    parti.CihazNo = c.CihazNo;
    parti.GirisCikisDurum = c.GirisCikisDurum;
    // The count the terminal tells is only a hint (a wrong one costs no more than a regrowth).
    parti.kayitlar.reserve(std::min(toplam, 1 << 20));
    int sonYuzde = 0;
    QElapsedTimer sonYazma;
    sonYazma.start();
    if (!cihaz->TumHareketleriOku(c.MakineNo))
        return false;
    KartHareketi h;
    while (kayitOku(h)) {
        ++okunan;
        if (KartHareketiGecerli(h, m.m_a.Pencere)) {
            const JournalRecord r = KartKaydi(h);
            // A record that a cut listing brought already (the terminal had not marked it) is left.
            if (!gunce || gunce->take(r)) {
                parti.kayitlar << r;
                if (m.m_yukleyici && parti.kayitlar.size() - parti.verilen >= std::max(1, m.m_a.YuklemeDilimi))
                    m.m_yukleyici->ver(parti);
            }
        }
        m.nokta("kayit");
        // The status is written every few percent, a few times a second at most: each write
        // is a statement the server commits.
        const int yuzde = std::min(100, int(std::lround(double(okunan) / toplam * 100.0)));
        if (yuzde >= sonYuzde + 5 && sonYazma.elapsed() >= kDurumAraligiMs) {
            sonYuzde = yuzde;
            sonYazma.restart();
            m.durum(c.id, QString(), yuzde);
        }
    }
    // The listing ends with its closing line; a connection lost before it cut the listing.
    return cihaz->isConnected();
}

// The journal's missed window read from the terminal's stored records; true when read to its end.
bool CihazAktarimMotoru::Okuma::yedeklerdenOku()
{
    cihaz->setReadMark(false);
    bool yedekler = cihaz->TumHareketleriOku(c.MakineNo);
    KartHareketi h;
    while (yedekler && kayitOku(h)) {
        ++okunan;
        const JournalRecord r = KartKaydi(h);
        if (KartHareketiGecerli(h, {}) && gunce->takeFromBackups(r))
            parti.kayitlar << r;
    }
    yedekler = yedekler && cihaz->isConnected();
    if (yedekler)
        parti.kayitlar << gunce->backupsEnded();
    return yedekler;
}

void CihazAktarimMotoru::Okuma::gunceyiBitir(bool tamam, bool yedekler)
{
    if (!gunce)
        return;
    QString hata;
    if (!gunce->finish(tamam, tamam && yedekler, &hata))
        sonuc->hatalar << QStringLiteral("%1: günce yazılamadı: %2").arg(c.Adi, hata);
    else if (gunce->journalFailed())
        sonuc->hatalar << QStringLiteral("%1: günce yazılamadı: %2; kayıtlar yalnızca bu aktarımda aktarılabilir")
                              .arg(c.Adi, gunce->journalError());
    if (!gunce->recoveryProblem().isEmpty())
        sonuc->hatalar << QStringLiteral("%1: %2").arg(c.Adi, gunce->recoveryProblem());
    else if (gunce->recovered() > 0)
        m.yaz(QStringLiteral("%1: eksik kalan %2 kayıt cihazın hareket yedeklerinden alındı")
                  .arg(c.Adi)
                  .arg(gunce->recovered()));
}

// The terminal's status, its status record and the log line.
void CihazAktarimMotoru::Okuma::sonucuYaz(bool tamam, bool yedekler)
{
    sonuc->okunan += okunan;
    sonuc->kaydedilen += int(parti.kayitlar.size());
    if (!tamam || !yedekler) {
        m.durum(c.id, QStringLiteral("Bağlantı koptu"), 0);
        CihazDeposu::DurumKaydiEkle(m.m_db, c, false, int(parti.kayitlar.size()));
        m.yaz(gunce ? QStringLiteral("%1: bağlantı aktarım sırasında koptu; okunan %2 kayıt aktarılacak, kaçanlar "
                                     "sonraki aktarımda cihazın hareket yedeklerinden okunacak")
                          .arg(c.Adi)
                          .arg(parti.kayitlar.size())
                    : QStringLiteral("%1: bağlantı aktarım sırasında koptu").arg(c.Adi));
    } else {
        if (okunan == 0)
            m.durum(c.id, QStringLiteral("Aktarım Tamamlandı"));
        else
            m.durum(c.id, QStringLiteral("Aktarım Tamamlandı"), 100);
        CihazDeposu::DurumKaydiEkle(m.m_db, c, true, int(parti.kayitlar.size()));
        m.yaz(QStringLiteral("%1: %2 kayıt okundu, %3 kayıt alındı").arg(c.Adi).arg(okunan).arg(parti.kayitlar.size()));
    }
}


// A note of its own for each run: two programs may hand over from one folder.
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
