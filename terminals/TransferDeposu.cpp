/*
 * Turns the [Ayarlar] TransferTabloDataBase setting into a transfer table name, checks it on the
 * server, and drives TransferDeposu's import on one connection. The constructor reads the
 * connection's statement time-out once. Every statement passes through sql, which counts it.
 * olculu times write statements and halves the rows per statement. Isle first reloads the run's
 * constants into m_sabit, then probes the transfer table and prepares person claims. It then hands
 * the ids to writers side by side or to tekBaglantidaIsle, and always forgets the persons found
 * before the run when it returns.
 */
#include "terminals/TransferDeposu.h"

#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"
#include "terminals/import/AktarimSinirlari.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>

using namespace AktarimSinirlari;
using namespace ImportDetail;

Q_LOGGING_CATEGORY(lcAktarim, "rv.aktarim")

namespace {

// The statement time-out of the connection ([Database] ZamanAsimi, set as its read time-out),
// in milliseconds; 60 s when the connection names none.
int zamanAsimiMs(const QSqlDatabase &db)
{
    // The seconds are read from the connect options string, so "MYSQL_OPT_READ_TIMEOUT=30" gives
    // 30000 ms; a missing or zero value gives 60000.
    static const QRegularExpression okuma(QStringLiteral("MYSQL_OPT_READ_TIMEOUT=(\\d+)"));
    const QRegularExpressionMatch m = okuma.match(db.connectOptions());
    const int sn = m.hasMatch() ? m.captured(1).toInt() : 0;
    return (sn > 0 ? sn : 60) * 1000;
}

// Drops at most one trailing point, then one pair of enclosing back quotes: " `kayit`. " becomes
// "`kayit`" and then "kayit". A lone "``" is kept, because of the size check.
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
    // An empty name means the program's own database, so the table is left unqualified.
    if (ad.isEmpty())
        return QStringLiteral("transfertable");
    const QString q = Db::quoteIdentifier(ad);
    // An empty quoted form makes the whole result empty, which callers take as an invalid name.
    return q.isEmpty() ? QString() : q + QStringLiteral(".transfertable");
}

// `tablo` must not be null, but `hata` may be. On every failure `tablo` is left empty, so a caller
// never imports from a table that was not checked.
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
    // The program's own table is accepted without a server check.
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
        // A failed query passes on the driver's message rather than the settings message.
        if (hata)
            *hata = e;
        tablo->clear();
        return false;
    }
    // Each count must be exactly 1, so a missing database and a missing table give different
    // messages.
    if (q.value(0).toInt() != 1)
        return reddet(QStringLiteral("bulunamadı"));
    if (q.value(1).toInt() != 1)
        return reddet(QStringLiteral("içinde transfer tablosu (transfertable) yok"));
    return true;
}

// The row limit starts at kIlkSatirSiniri for each store. The time-out is read only here, so a
// later change to the connection options is not seen.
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

// A null `q` runs the statement on a throwaway query, for statements whose rows are not needed.
// Failed statements are counted too.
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
    // For example, with a 60000 ms time-out a 16 s statement gives 64000 > 60000, so a limit of
    // 1000 becomes 500. The limit never drops below kEnAzSatirSiniri, and nothing shown raises it
    // again.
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
    // The cached cards, waiting ids and persons found earlier are cleared before reading, so a
    // failed read leaves none of the earlier run's state behind.
    m_kartlar = SatirKartlari();
    m_bekleyen.clear();
    m_onceBulunan = OnceBulunan();
    if (!BekleyenSatirlariOku(m_db, t, idler, &m_komut, hata, &m_kartlar))
        return false;
    // The copy is kept only on success.
    m_bekleyen = *idler;
    return true;
}

bool TransferDeposu::NedenKodlariylaTumunuIsle(NedenKoduSonucu *neden, AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    if (!NedenKodlariVeBekleyenler(neden, &idler, hata))
        return false;
    // The reason rows are counted before Isle runs, so they stay counted even if Isle fails.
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
    // Only the reading of the waiting rows is timed here, in seconds.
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
    // Every run starts from empty constants, an empty list of looked-up cards and no card table,
    // so each Isle sees the tables as they are now.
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
        // Windows of shift groups missing from vardiyagruplari are dropped.
        if (it == d.vardiyaGruplari.end())
            continue;
        VardiyaPenceresi p;
        // Basla, Bitis and EnGecCikis are turned into minutes (08:30 → 30600 s → 510), while
        // EnErkenGiris and CikisSaati stay in seconds.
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
        // The reason code is parsed from text: rows that are not numeric are skipped, and for
        // duplicate codes the first row wins.
        const qint64 kod = q.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && !d.nedenKodlari.contains(kod))
            d.nedenKodlari.insert(kod, NedenKodu{q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toInt()});
    }

    // The device filter is read only for a filter kind above 0. Pairs with a null group or device
    // are ignored.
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
    // The engine name is compared without regard to case. A missing table yields an empty name and
    // counts as non-transactional.
    m_transferIslemsel = q.value(0).toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    m_onayTipiVar = q.value(1).toInt() > 0;
    // Both movements and leaves must have the index, which is why the count must reach 2.
    m_kisiIndeksleri = q.value(2).toInt() == 2;
    // Every stored column, those the import does not know too, so that a rejected row claimed by
    // deleting it comes back whole.
    m_transferKolonlari.clear();
    // The column list is read only for a transactional table, and is otherwise left empty.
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
    // An empty list returns true before any constants are loaded.
    if (idler.isEmpty())
        return true;
    // Persons found before the run serve this run alone.
    const auto birak = qScopeGuard([this] { m_onceBulunan = OnceBulunan(); });
    // The order is fixed: constants first, then the table probe, then the claim setup that batches
    // rely on.
    if (!sabitleriYukle(hata) || !tabloyuTani(hata) || !SahiplikHazirla(m_db, &m_sahiplen, hata))
        return false;
    m_kullanilanYazici = 1;
    // Writers side by side are used only when more than one is asked for and both person indexes
    // exist.
    if (const int yazici = yaziciSayisi(idler.size()); yazici > 1 && m_kisiIndeksleri) {
        bool denenmedi = false;
        if (paralelIsle(idler, yazici, sayaclar, hata, &denenmedi))
            return true;
        // If the writers started and then failed, the error stands. Only a failure before the
        // start falls back to one connection.
        if (!denenmedi)
            return false;
    }
    return tekBaglantidaIsle(idler, sayaclar, hata);
}

bool TransferDeposu::tekBaglantidaIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // With 250 ids and a batch size of 100, batches cover 0–99, 100–199 and 200–249, and progress
    // reports 100, 200 and 250. A batch size of 0 or less is treated as 1.
    const int grup = std::max(1, m_ayarlar.SatirGrubu);
    for (int i = 0; i < idler.size(); i += grup) {
        if (!grubuIsle(idler.mid(i, grup), sayaclar, hata))
            return false;
        // A false answer from the progress callback stops the run after a committed batch and
        // still returns true.
        if (ilerleme && !ilerleme(std::min<int>(i + grup, idler.size()), idler.size()))
            break;
    }
    return true;
}

int TransferDeposu::yaziciSayisi(int satir) const
{
    return YanYanaYaziciSayisi(m_ayarlar.Yazicilar, satir);
}
