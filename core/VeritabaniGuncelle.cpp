/*
 * Brings a database's schema up to what the programs need at connect time. Guncelle builds a
 * SemaGuncelleyici. Its calistir checks the server, reads every column of the current database
 * into m_sutunlar, creates missing tables from TabloKatalogu, adds and widens columns, and adds
 * indexes. It then runs the numbered version steps or the table repair, the optional module tables
 * and the personnel archive twins. Every change goes through komut, which records errors in the
 * caller's list and refreshes that table's cached columns so later checks see the change. Once the
 * connection is lost, m_koptu stops every later command.
 */
#include "core/VeritabaniGuncelle.h"

#include "core/SilinenPersonelDeposu.h"
#include "core/TabloKatalogu.h"
#include "platform/db/Database.h"
#include "platform/db/ServerCheck.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

using TabloKatalogu::Tablo;

std::array<int, 4> VersiyonParcala(const QString &versiyon)
{
    std::array<int, 4> p{0, 0, 0, 0};
    const QStringList parcalar = versiyon.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parcalar.size(); ++i) {
        bool ok = false;
        const int n = parcalar.at(i).trimmed().toInt(&ok);
        p[i] = ok ? n : 0;
    }
    return p;
}

int VersiyonKarsilastir(const QString &kayitli, const QString &esik, int adim, int onceki)
{
    if (onceki > 0)
        return onceki;
    return VersiyonParcala(kayitli) < VersiyonParcala(esik) ? adim : onceki;
}

namespace {

// One cached column as information_schema reports it; tip is the whole COLUMN_TYPE text, such as
// "int(11) unsigned".
struct SutunBilgisi {
    QString ad;
    QString tip;
    QString varsayilan; // as SHOW COLUMNS gives it, empty for a NULL default
};

// Server errors that only say that what we add is there already.
bool zatenVar(const QSqlError &e)
{
    const QString kod = e.nativeErrorCode();
    // komut counts these codes as success, so repeating an add that was done earlier does not
    // count as an error.
    return kod == QLatin1String("1050") || kod == QLatin1String("1060") || kod == QLatin1String("1061");
}

// The server has gone away: nothing more can be done in this connect.
bool baglantiKoptu(const QSqlError &e)
{
    const QString kod = e.nativeErrorCode();
    // When this holds, komut sets m_koptu and every later command is skipped.
    return kod == QLatin1String("2006") || kod == QLatin1String("2013") || e.type() == QSqlError::ConnectionError;
}

// Wraps a name in backticks for the ALTER statements built below.
QString q(const QString &ad) { return QLatin1Char('`') + ad + QLatin1Char('`'); }

// Runs one pass of the schema step over one connection. m_koptu is only ever set, never cleared,
// so after a lost connection or a failed read the object changes nothing more.
class SemaGuncelleyici
{
public:
    SemaGuncelleyici(QSqlDatabase db, const GuncelleSecenekleri &s, QStringList *hatalar) : m_db(db), m_s(s), m_hatalar(hatalar) {}

    bool calistir();

private:
    // --- what the database holds, read once and refreshed per table after each change
    bool yukle();
    void tabloYenile(const QString &tablo);
    // Looks only in the cache, so it is as current as the last yukle or tabloYenile.
    bool tabloVar(const QString &t) const { return m_sutunlar.contains(t.toLower()); }
    const SutunBilgisi *alan(const QString &t, const QString &s) const;
    bool alanVar(const QString &t, const QString &s) const { return alan(t, s) != nullptr; }
    bool alanTipiKontrol(const QString &t, const QString &s, const QString &tip, const QString &varsayilan) const;
    bool indeksVar(const QString &t, const QString &ad);
    bool indeksSutunlarlaVar(const QString &t, const QStringList &sutunlar);
    bool ayarVar(const QString &alanAdi);
    // A read of what the database holds failed: the step stops, and says why.
    void okunamadi(const QString &hata)
    {
        if (m_hatalar && !m_koptu)
            *m_hatalar << QStringLiteral("Veritabanı okunamadı : ") + hata;
        m_koptu = true;
    }

    // --- changes
    bool komut(const QString &sql, const QString &tablo = QString());
    bool olustur(const QString &tablo, bool ikincilAnahtarlar = true);
    bool sutunEkle(const QString &tablo, const QString &sutun, const QString &sonra = QString(), QString tanim = QString());
    bool sutunDegistir(const QString &tablo, const QString &sutun, const QString &tanim);
    void genislet(const QString &tablo, const QString &sutun, const QStringList &darTipler, const QString &tanim);
    void indeksEkle(const QString &tablo, const QString &ad, const QStringList &sutunlar);

    // --- the step in its parts
    void anaListe();
    void genisletmeler();
    void versiyonlar();
    bool vUpdate(int ilkAdim);
    bool versiyonYaz(const QString &v, bool hepsiniSil);
    void tamirEt();
    void yemekhaneModulu();
    void accessModulu();
    void arsivler();

    QSqlDatabase m_db;
    GuncelleSecenekleri m_s;
    QStringList *m_hatalar;
    // Set by a lost connection or a failed read; komut then refuses every command.
    bool m_koptu = false;
    QHash<QString, QList<SutunBilgisi>> m_sutunlar; // lower-case table name -> columns in order
};

// Shared by the full load and the per-table refresh; each adds its own filter and order.
const char *kolonSorgusu =
    "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, COLUMN_DEFAULT FROM information_schema.COLUMNS "
    "WHERE TABLE_SCHEMA = DATABASE()";

SutunBilgisi sutunOku(const QSqlQuery &r)
{
    // Columns 1 to 3 of kolonSorgusu: name, type and default.
    SutunBilgisi b{r.value(1).toString(), r.value(2).toString(), QString()};
    // information_schema writes a default as SQL: NULL, a number, or a quoted string.
    const QVariant d = r.value(3);
    QString v = d.isNull() ? QString() : d.toString();
    // Example: a default written as 'it''s' becomes it's. A NULL default, the text NULL and an
    // empty-string default all end up empty, so they cannot be told apart.
    if (v == QLatin1String("NULL"))
        v.clear();
    else if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    b.varsayilan = v;
    return b;
}

bool SemaGuncelleyici::yukle()
{
    QSqlQuery r;
    QString hata;
    // One query reads the whole schema ordered by table and position, so each table's list comes
    // out in column order.
    if (!Db::exec(m_db, QString::fromLatin1(kolonSorgusu) + QStringLiteral(" ORDER BY TABLE_NAME, ORDINAL_POSITION"), {}, &hata, &r)) {
        okunamadi(hata);
        return false;
    }
    // The cache is cleared only after the read has succeeded.
    m_sutunlar.clear();
    while (r.next())
        m_sutunlar[r.value(0).toString().toLower()].append(sutunOku(r));
    return true;
}

void SemaGuncelleyici::tabloYenile(const QString &tablo)
{
    QSqlQuery r;
    QString hata;
    // Re-reads one table after a change. An empty result removes the table from the cache, as
    // happens when the table does not exist.
    if (!Db::exec(m_db, QString::fromLatin1(kolonSorgusu) + QStringLiteral(" AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                  {tablo.toLower()}, &hata, &r)) {
        okunamadi(hata);
        return;
    }
    QList<SutunBilgisi> l;
    while (r.next())
        l.append(sutunOku(r));
    if (l.isEmpty())
        m_sutunlar.remove(tablo.toLower());
    else
        m_sutunlar.insert(tablo.toLower(), l);
}

const SutunBilgisi *SemaGuncelleyici::alan(const QString &t, const QString &s) const
{
    // Tables are found by lower-cased name and columns ignoring case. The returned pointer points
    // into m_sutunlar and stays valid only until that table is refreshed.
    auto it = m_sutunlar.constFind(t.toLower());
    if (it == m_sutunlar.constEnd())
        return nullptr;
    for (const SutunBilgisi &b : *it)
        if (b.ad.compare(s, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

bool SemaGuncelleyici::alanTipiKontrol(const QString &t, const QString &s, const QString &tip, const QString &varsayilan) const
{
    const SutunBilgisi *b = alan(t, s);
    // Both the type text and the default must match exactly; a missing column also gives false.
    return b && b->tip == tip && b->varsayilan == varsayilan;
}

bool SemaGuncelleyici::indeksVar(const QString &t, const QString &ad)
{
    QString hata;
    const QVariant n = Db::scalar(m_db,
                                  QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = ?"),
                                  {t.toLower(), ad}, &hata);
    // A failed read marks the connection as lost and answers false.
    if (!n.isValid())
        okunamadi(hata);
    return n.toInt() > 0;
}

bool SemaGuncelleyici::indeksSutunlarlaVar(const QString &t, const QStringList &sutunlar)
{
    QSqlQuery r;
    QString hata;
    if (!Db::exec(m_db,
                  QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY INDEX_NAME, SEQ_IN_INDEX"),
                  {t.toLower()}, &hata, &r)) {
        okunamadi(hata);
        // On a failed read this answers true, so indeksEkle adds nothing.
        return true;
    }
    QHash<QString, QStringList> indeksler;
    while (r.next())
        indeksler[r.value(0).toString()].append(r.value(1).toString().toLower());
    QStringList aranan;
    for (const QString &s : sutunlar)
        aranan << s.toLower();
    for (const QStringList &l : std::as_const(indeksler))
        if (l.mid(0, aranan.size()) == aranan)
            return true;
    return false;
}

bool SemaGuncelleyici::ayarVar(const QString &alanAdi)
{
    QString hata;
    // A failed read answers false but sets m_koptu, so komut then skips the insert that follows.
    const QVariant n = Db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM genel_ayarlar WHERE Alan = ?"), {alanAdi}, &hata);
    if (!n.isValid())
        okunamadi(hata);
    return n.toInt() > 0;
}

bool SemaGuncelleyici::komut(const QString &sql, const QString &tablo)
{
    // After a lost connection or a failed read, every command is skipped and reported as not done.
    if (m_koptu)
        return false;
    QSqlQuery r;
    const bool ok = Db::exec(m_db, sql, {}, nullptr, &r);
    const QSqlError e = r.lastError();
    // An already-there error counts as success and still refreshes the table; any other error is
    // recorded together with its SQL text.
    if (!ok && !zatenVar(e)) {
        if (m_hatalar)
            *m_hatalar << QStringLiteral("SQL Komut Hatası : ") + sql + QStringLiteral("\n") + e.text();
        if (baglantiKoptu(e))
            m_koptu = true;
        return false;
    }
    // Only commands given a table refresh the cache; key changes and inserts leave it as it was.
    if (!tablo.isEmpty())
        tabloYenile(tablo);
    return true;
}

bool SemaGuncelleyici::olustur(const QString &tablo, bool ikincilAnahtarlar)
{
    // Answers true only when this call created the table, so callers can seed rows or settings
    // just once.
    if (tabloVar(tablo))
        return false;
    const Tablo *t = TabloKatalogu::Bul(tablo);
    // Every table named to olustur must be in TabloKatalogu.
    Q_ASSERT(t);
    // Success also needs the refreshed cache to show the table.
    return komut(TabloKatalogu::OlusturSQL(*t, ikincilAnahtarlar), tablo) && tabloVar(tablo);
}

bool SemaGuncelleyici::sutunEkle(const QString &tablo, const QString &sutun, const QString &sonra, QString tanim)
{
    // A missing table or an existing column counts as done (true), so version steps do not fail on
    // either.
    if (!tabloVar(tablo) || alanVar(tablo, sutun))
        return true;
    // Without an explicit definition the column's definition comes from its catalogue entry, which
    // must exist.
    if (tanim.isEmpty()) {
        const Tablo *t = TabloKatalogu::Bul(tablo);
        const TabloKatalogu::Sutun *s = t ? t->sutun(sutun) : nullptr;
        Q_ASSERT(s);
        tanim = TabloKatalogu::SutunTanimi(*s);
    }
    QString sql = QStringLiteral("Alter Table %1 ADD COLUMN %2 %3").arg(q(tablo), q(sutun), tanim);
    // Placing the column is cosmetic: never fail because the neighbour is missing.
    if (!sonra.isEmpty() && alanVar(tablo, sonra))
        sql += QStringLiteral(" After ") + q(sonra);
    return komut(sql, tablo);
}

bool SemaGuncelleyici::sutunDegistir(const QString &tablo, const QString &sutun, const QString &tanim)
{
    // MODIFY replaces the whole definition, so tanim must carry the default as well as the type.
    return komut(QStringLiteral("Alter Table %1 MODIFY COLUMN %2 %3").arg(q(tablo), q(sutun), tanim), tablo);
}

void SemaGuncelleyici::genislet(const QString &tablo, const QString &sutun, const QStringList &darTipler, const QString &tanim)
{
    const SutunBilgisi *b = alan(tablo, sutun);
    // Only a current type listed in darTipler leads to a change; a column that is already wider,
    // of another type, or missing is left alone.
    if (b && darTipler.contains(b->tip))
        sutunDegistir(tablo, sutun, tanim);
}

void SemaGuncelleyici::indeksEkle(const QString &tablo, const QString &ad, const QStringList &sutunlar)
{
    // Nothing is done when the table is missing, when an index already leads with these columns,
    // or when the connection is lost; a missing column also stops it below.
    if (!tabloVar(tablo) || indeksSutunlarlaVar(tablo, sutunlar) || m_koptu)
        return;
    QStringList cols;
    for (const QString &s : sutunlar) {
        if (!alanVar(tablo, s))
            return;
        cols << q(s);
    }
    // No table is passed to komut, because a key does not change the column cache.
    komut(QStringLiteral("Alter Table %1 ADD KEY %2 (%3)").arg(q(tablo), q(ad), cols.join(QLatin1Char(','))));
}

void SemaGuncelleyici::anaListe()
{
    // Each listed table is created only if it is missing; existing tables are not altered here.
    for (const char *t : {"personelekgelirler", "personelkesintiler", "cihazlar", "cihaz_durum", "cihaz_hareket", "cihaz_personel", "cihaz_parmakizi"})
        olustur(QString::fromLatin1(t));
    // BackupList is added only when the table was already there; a table created now takes the
    // catalogue's definition.
    if (!olustur(QStringLiteral("cihaz_personel_tampon")))
        sutunEkle(QStringLiteral("cihaz_personel_tampon"), QStringLiteral("BackupList"));
    sutunEkle(QStringLiteral("cihaz_parmakizi"), QStringLiteral("PersonelNo"));
    for (const char *t : {"silinen_personel", "silinen_hareketler", "silinen_personelizin", "silinen_personel_ozel_planlari",
                          "silinen_personel_ucretleri", "silinen_personelekgelirler", "silinen_personelkesintiler", "grupekhesaplari"})
        olustur(QString::fromLatin1(t));
    sutunEkle(QStringLiteral("puantajgruplari"), QStringLiteral("YillikIzinHesapID"), QString(), QStringLiteral("int(11) default NULL"));
    for (const char *t : {"personel_izin_haklari", "silinen_personel_izin_haklari", "yillik_izin_ayarlari", "yillik_izin_planlari"})
        olustur(QString::fromLatin1(t));
    sutunEkle(QStringLiteral("personelekgelirler"), QStringLiteral("IzinGun"));
    sutunEkle(QStringLiteral("silinen_personelekgelirler"), QStringLiteral("IzinGun"));
    // NedenKodu becomes char(20) whenever it has any other type, wider or narrower.
    if (alanVar(QStringLiteral("transfertable"), QStringLiteral("NedenKodu")) &&
        alan(QStringLiteral("transfertable"), QStringLiteral("NedenKodu"))->tip != QLatin1String("char(20)"))
        sutunDegistir(QStringLiteral("transfertable"), QStringLiteral("NedenKodu"), QStringLiteral("char(20) default '0'"));
    sutunEkle(QStringLiteral("transfertable"), QStringLiteral("OnayTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    sutunEkle(QStringLiteral("hareketler"), QStringLiteral("GirisTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    sutunEkle(QStringLiteral("hareketler"), QStringLiteral("CikisTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    // An archived movement keeps how each side was made.
    sutunEkle(QStringLiteral("silinen_hareketler"), QStringLiteral("GirisTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    sutunEkle(QStringLiteral("silinen_hareketler"), QStringLiteral("CikisTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    sutunEkle(QStringLiteral("cihaz_parmakizi"), QStringLiteral("ParmakTip"), QStringLiteral("ParmakNo"));
    // Parmakizi is rewritten as longblob unless it is already exactly longblob with no default.
    if (tabloVar(QStringLiteral("cihaz_parmakizi")) &&
        !alanTipiKontrol(QStringLiteral("cihaz_parmakizi"), QStringLiteral("Parmakizi"), QStringLiteral("longblob"), QString()))
        sutunDegistir(QStringLiteral("cihaz_parmakizi"), QStringLiteral("Parmakizi"), QStringLiteral("longblob"));

    // Person columns: the live table first, then its archive.
    const QStringList kisiler = {QStringLiteral("personel"), QStringLiteral("silinen_personel")};
    // kisiSutunu takes each definition from the catalogue's personel table, so every name passed
    // to it must be a personel column there; the archive table gets the same definition.
    const Tablo *personel = TabloKatalogu::Bul(QStringLiteral("personel"));
    auto kisiSutunu = [&](const QString &ad, const QString &sonra) {
        for (const QString &t : kisiler)
            sutunEkle(t, ad, sonra, TabloKatalogu::SutunTanimi(*personel->sutun(ad)));
    };
    kisiSutunu(QStringLiteral("KanGrubu"), QStringLiteral("Resim"));
    kisiSutunu(QStringLiteral("AzamiHak"), QStringLiteral("KanGrubu"));
    sutunEkle(QStringLiteral("gunluk_hesap"), QStringLiteral("MolaOtele"), QString(), QStringLiteral("int(11) default '0'"));
    kisiSutunu(QStringLiteral("Notlar"), QString());

    olustur(QStringLiteral("hesap_toplamlari"));
    // The FazlaMesaiPlanlari setting row is inserted only in the connect that creates the plan
    // table, and only if the row is absent.
    if (olustur(QStringLiteral("fazla_mesai_planlari")) && tabloVar(QStringLiteral("genel_ayarlar")) && !ayarVar(QStringLiteral("FazlaMesaiPlanlari")))
        komut(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values ('FazlaMesaiPlanlari', '', 0)"));
    sutunEkle(QStringLiteral("yillik_izin_ayarlari"), QStringLiteral("DigerTatilID"));
    for (const char *t : {"gunluk_ekhesap", "yuvarlamalar", "yuvarlama_saatler"})
        olustur(QString::fromLatin1(t));
    // Both rounding columns are added together, keyed only on GirisYuvarlama being absent.
    if (tabloVar(QStringLiteral("gunluk_hesap")) && !alanVar(QStringLiteral("gunluk_hesap"), QStringLiteral("GirisYuvarlama"))) {
        sutunEkle(QStringLiteral("gunluk_hesap"), QStringLiteral("GirisYuvarlama"), QString(), QStringLiteral("int(11) default NULL"));
        sutunEkle(QStringLiteral("gunluk_hesap"), QStringLiteral("CikisYuvarlama"), QString(), QStringLiteral("int(11) default NULL"));
    }
    for (const char *t : {"malzemeler", "zimmet_alanlari", "personel_malzemeler"})
        olustur(QString::fromLatin1(t));
    for (const char *s : {"BankaAdi", "BankaSubeKodu", "BankaHesapNo", "IBAN"})
        kisiSutunu(QString::fromLatin1(s), QString());
    sutunEkle(QStringLiteral("gunluk_hesap"), QStringLiteral("TamGunDevamsizlikSaatTipi"), QString(), QStringLiteral("tinyint(4) default '0'"));
    // The education levels are seeded only in the connect that creates the table, so later
    // connects never insert them again.
    if (olustur(QStringLiteral("ogrenim_durumlari")))
        komut(QStringLiteral("insert into ogrenim_durumlari (id, SiraNo, Adi) values (1, 1, 'İlkokul'), (10, 2, 'İlköğretim'), "
                             "(2, 3, 'Ortaokul'), (3, 4, 'Lise'), (4, 5, 'Önlisans'), (5, 6, 'Lisans'), (6, 7, 'YüksekLisans'), "
                             "(7, 8, 'Doktora ve Üstü'), (9, 51, 'Cahil'), (8, 52, 'Okur Yazar')"));
    kisiSutunu(QStringLiteral("Ayrilma_Nedeni"), QString());
    // The !m_koptu test covers a failed ayarVar read, which answers false.
    if (tabloVar(QStringLiteral("genel_ayarlar")) && !ayarVar(QStringLiteral("TransferCihazFiltreTip")) && !m_koptu)
        komut(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values ('TransferCihazFiltreTip', '', 0)"));
    olustur(QStringLiteral("transfer_cihaz_filtre"));
    sutunEkle(QStringLiteral("cihazlar"), QStringLiteral("BaglantiDurum"));

    // Archives of the module tables follow their live tables, without their secondary keys.
    const std::pair<const char *, const char *> arsivler[] = {
        {"yemekhaklari", "silinen_yemekhaklari"}, {"yemekhareket", "silinen_yemekhareket"}, {"yemekkontor", "silinen_yemekkontor"}};
    // An archive is made only for a module whose live table exists, and without secondary keys.
    for (const auto &[canli, arsiv] : arsivler)
        if (tabloVar(QString::fromLatin1(canli)))
            olustur(QString::fromLatin1(arsiv), false);
    olustur(QStringLiteral("yemekhane_hareket_logs"));
    if (tabloVar(QStringLiteral("access_hareketler")))
        olustur(QStringLiteral("silinen_access_hareketler"), false);
    if (tabloVar(QStringLiteral("access_ozel_izinler")))
        olustur(QStringLiteral("silinen_access_ozel_izinler"), false);

    // In both movement tables the device id columns become int(11) default NULL, unless they are
    // already int(11) with a NULL default.
    for (const char *t : {"hareketler", "silinen_hareketler"})
        for (const char *s : {"GirisCihazID", "CikisCihazID"})
            if (tabloVar(QString::fromLatin1(t)) &&
                !alanTipiKontrol(QString::fromLatin1(t), QString::fromLatin1(s), QStringLiteral("int(11)"), QString()))
                sutunDegistir(QString::fromLatin1(t), QString::fromLatin1(s), QStringLiteral("int(11) default NULL"));
    sutunEkle(QStringLiteral("yemekhanecihazlar"), QStringLiteral("TransferDurumu"));
    sutunEkle(QStringLiteral("access_cihazlar"), QStringLiteral("TransferDurumu"));
}

// Older databases: columns too narrow for what they hold, and the indexes that the import and
// the calculation search by.
void SemaGuncelleyici::genisletmeler()
{
    // Widening touches only columns whose current type is in the narrow list, so it changes
    // nothing on databases that are already widened.
    const QStringList tiny = {QStringLiteral("tinyint(4)"), QStringLiteral("tinyint(4) unsigned"), QStringLiteral("tinyint(1)")};
    for (const char *t : {"hareketler", "silinen_hareketler"})
        for (const char *s : {"GirisMudahale", "CikisMudahale"})
            genislet(QString::fromLatin1(t), QString::fromLatin1(s), tiny, QStringLiteral("int(11) default '0'"));
    for (const char *t : {"personel_izin_haklari", "silinen_personel_izin_haklari"})
        for (const char *s : {"Miktar", "Devir", "Toplam", "Kullanilan", "Kalan"})
            genislet(QString::fromLatin1(t), QString::fromLatin1(s), tiny, QStringLiteral("smallint(6) default '0'"));
    genislet(QStringLiteral("hesap_toplamlari"), QStringLiteral("UserID"),
             {QStringLiteral("smallint(6) unsigned"), QStringLiteral("smallint(6)"), QStringLiteral("tinyint(4) unsigned")},
             QStringLiteral("int(11) unsigned default NULL"));
    for (const char *t : {"personel", "silinen_personel"})
        genislet(QString::fromLatin1(t), QStringLiteral("Resim"), {QStringLiteral("blob"), QStringLiteral("tinyblob")}, QStringLiteral("mediumblob"));
    if (const SutunBilgisi *p = alan(QStringLiteral("kullanicilar"), QStringLiteral("Parola"))) {
        // A salted password hash does not fit the old 20 characters.
        if (p->tip.startsWith(QLatin1String("varchar(")) || p->tip.startsWith(QLatin1String("char("))) {
            // Reads the length between the parentheses: "varchar(20)" gives 20, which is below
            // 255, so the column becomes varchar(255).
            const int n = p->tip.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toInt();
            if (n < 255)
                sutunDegistir(QStringLiteral("kullanicilar"), QStringLiteral("Parola"), QStringLiteral("varchar(255) default NULL"));
        }
    }
    // Each index is added only if no index already leads with its columns.
    indeksEkle(QStringLiteral("personel"), QStringLiteral("KartNo"), {QStringLiteral("KartNo")});
    indeksEkle(QStringLiteral("personel"), QStringLiteral("KartNo2"), {QStringLiteral("KartNo2")});
    indeksEkle(QStringLiteral("hareketler"), QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelID"), QStringLiteral("Tarih")});
    indeksEkle(QStringLiteral("hesap_sonuclari"), QStringLiteral("personel_tarih"), {QStringLiteral("personel_id"), QStringLiteral("tarih")});
    // The date-and-time key that earlier versions put on the transfer table served the import's
    // read in that order; the import now sorts the waiting rows itself, and the key only cost
    // every punch that the transfer program writes and every row the import deletes.
    if (tabloVar(QStringLiteral("transfertable")) &&
        indeksVar(QStringLiteral("transfertable"), QStringLiteral("TarihSaat")) && !m_koptu)
        komut(QStringLiteral("Alter Table %1 DROP KEY %2")
                  .arg(q(QStringLiteral("transfertable")), q(QStringLiteral("TarihSaat"))));
    for (const char *t : {"personelekgelirler", "personelkesintiler", "personel_izin_haklari"})
        indeksEkle(QString::fromLatin1(t), QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelId"), QStringLiteral("Tarih")});
    indeksEkle(QStringLiteral("personel_malzemeler"), QStringLiteral("PersonelID"), {QStringLiteral("PersonelID")});
}

bool SemaGuncelleyici::versiyonYaz(const QString &v, bool hepsiniSil)
{
    // With hepsiniSil every versiyon row is deleted and one row is inserted; the insert is skipped
    // if the delete fails.
    if (hepsiniSil) {
        return komut(QStringLiteral("Delete from genel_ayarlar where Alan='versiyon'")) &&
               komut(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values ('versiyon', %1, 0)").arg(Db::quote(v)));
    }
    // Otherwise the lowest-ID versiyon row is updated, which is the row versiyonlar reads. A row
    // is inserted only when none exists.
    const QVariant id = Db::scalar(m_db, QStringLiteral("Select ID from genel_ayarlar where Alan='versiyon' order by ID limit 1"));
    if (id.isValid())
        return Db::exec(m_db, QStringLiteral("Update genel_ayarlar set DegerSTR=? where ID=?"), {v, id});
    return komut(QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values ('versiyon', %1, 0)").arg(Db::quote(v)));
}

bool SemaGuncelleyici::vUpdate(int ilkAdim)
{
    // Steps run in order from ilkAdim (at least 2) up to 5. Each step writes its version only
    // after its own change, so a stop leaves the version at the last completed step. Example:
    // ilkAdim 4 runs steps 4 and 5.
    for (int adim = qMax(2, ilkAdim); adim <= 5 && !m_koptu; ++adim) {
        // The error count is kept so that a failed step that recorded no error of its own still
        // gets one message.
        const int hataSayisi = m_hatalar ? int(m_hatalar->size()) : 0;
        bool ok = true;
        switch (adim) {
        case 2:
            olustur(QStringLiteral("zamanlanmis_raporlar"));
            // The version is written only if the table exists afterwards, whether it was created
            // now or was already there.
            ok = tabloVar(QStringLiteral("zamanlanmis_raporlar")) && versiyonYaz(QStringLiteral("1.0.0.4"), false);
            break;
        case 3:
            // sutunEkle answers true when personel is missing or already has Resim, so the version
            // moves on in those cases too.
            ok = sutunEkle(QStringLiteral("personel"), QStringLiteral("Resim"), QString(), QStringLiteral("mediumblob")) &&
                 versiyonYaz(QStringLiteral("1.0.0.5"), false);
            break;
        case 4: {
            const std::pair<const char *, const char *> sutunlar[] = {
                {"CihazNo", "int(11) NOT NULL default '1'"},
                {"CihazNoSTR", "char(5) default '1'"},
                {"CihazTipi", "tinyint(4) default '1'"},
                {"BaglantiTipi", "tinyint(4) unsigned NOT NULL default '1'"},
                {"MakineNo", "tinyint(5) unsigned default '1'"},
                {"SeriPortNo", "tinyint(4) unsigned default '1'"},
                {"Baudrate", "int(11) unsigned default '115200'"},
                {"IpAdres", "char(20) default '192.168.1.201'"},
                {"IPPort", "int(11) unsigned default '5005'"},
                {"Parola", "char(10) default '0'"},
                {"GirisCikisDurum", "tinyint(4) default '1'"},
                {"Durum", "tinyint(4) default '0'"},
                {"Secim", "tinyint(4) NOT NULL default '1'"},
                {"SiraNo", "tinyint(4) default NULL"},
                {"CihazID", "int(11) default '0'"},
                {"TransferDurumu", "int(11) unsigned default '0'"},
                {"Aciklama", "char(30) default NULL"},
            };
            // onceki tracks the previous column so that CihazNo goes after id and CihazNoSTR after
            // CihazNo.
            QString onceki = QStringLiteral("id");
            for (const auto &[ad, tanim] : sutunlar) {
                const QString sutun = QString::fromLatin1(ad);
                // Only the first two have a place; the rest go to the end.
                const QString sonra = (sutun == QLatin1String("CihazNo") || sutun == QLatin1String("CihazNoSTR")) ? onceki : QString();
                // The call comes before && ok, so every column is still tried after one fails; ok
                // ends false if any of them failed.
                ok = sutunEkle(QStringLiteral("cihazlar"), sutun, sonra, QString::fromLatin1(tanim)) && ok;
                onceki = sutun;
            }
            // The device-number key is added only when every column is in place and no key named
            // cihazno exists.
            if (ok && tabloVar(QStringLiteral("cihazlar")) && !indeksVar(QStringLiteral("cihazlar"), QStringLiteral("cihazno")))
                ok = komut(QStringLiteral("Alter Table `cihazlar` ADD KEY `cihazno` (`CihazNo`)"));
            ok = ok && tabloVar(QStringLiteral("cihazlar")) && versiyonYaz(QStringLiteral("1.0.0.7"), true);
            break;
        }
        case 5:
            olustur(QStringLiteral("ozelplantampon"));
            // The last step writes EnYeniVersiyon and removes any duplicate versiyon rows.
            ok = tabloVar(QStringLiteral("ozelplantampon")) && versiyonYaz(QString::fromLatin1(EnYeniVersiyon), true);
            break;
        }
        if (!ok) {
            if (m_hatalar && m_hatalar->size() == hataSayisi)
                *m_hatalar << QStringLiteral("Veritabanı sürüm adımı %1 tamamlanamadı.").arg(adim);
            return false; // the version stays where it was; the next connect tries again
        }
    }
    // A connection lost during the last step still reports failure.
    return !m_koptu;
}

void SemaGuncelleyici::versiyonlar()
{
    QSqlQuery r;
    // With no versiyon row, or a failed read, every step runs from 2.
    if (!Db::exec(m_db, QStringLiteral("Select DegerSTR from genel_ayarlar where Alan='versiyon' order by ID limit 1"), {}, nullptr, &r) ||
        !r.next()) {
        vUpdate(2);
        return;
    }
    const QString kayitli = r.value(0).toString();
    int adim = 0;
    adim = VersiyonKarsilastir(kayitli, QStringLiteral("1.0.0.4"), 2, adim);
    adim = VersiyonKarsilastir(kayitli, QStringLiteral("1.0.0.5"), 3, adim);
    adim = VersiyonKarsilastir(kayitli, QStringLiteral("1.0.0.7"), 4, adim);
    adim = VersiyonKarsilastir(kayitli, QStringLiteral("1.0.0.8"), 5, adim);
    if (adim > 0)
        vUpdate(adim);
}

void SemaGuncelleyici::tamirEt()
{
    QSqlQuery r;
    // If Show Tables fails the repair ends without a message; each REPAIR error goes through komut
    // into the error list.
    if (!Db::exec(m_db, QStringLiteral("Show Tables"), {}, nullptr, &r))
        return;
    QStringList tablolar;
    while (r.next())
        tablolar << r.value(0).toString();
    for (const QString &t : std::as_const(tablolar))
        komut(QStringLiteral("Repair Table ") + q(t));
}

void SemaGuncelleyici::yemekhaneModulu()
{
    for (const char *t : {"yemekhanecihazlar", "yemekhaklari", "yemekhaneogunler", "yemekhareket", "yemekkontor", "yemekhane_transfer"})
        olustur(QString::fromLatin1(t));
    sutunEkle(QStringLiteral("yemekhanecihazlar"), QStringLiteral("Yasakla"));
    // Harcanan and Kalan are added to both the live and the archive counter tables, but only when
    // the live table lacks Harcanan.
    if (tabloVar(QStringLiteral("yemekkontor")) && !alanVar(QStringLiteral("yemekkontor"), QStringLiteral("Harcanan"))) {
        for (const char *t : {"yemekkontor", "silinen_yemekkontor"}) {
            sutunEkle(QString::fromLatin1(t), QStringLiteral("Harcanan"), QString(), QStringLiteral("int(11) unsigned default '0'"));
            sutunEkle(QString::fromLatin1(t), QStringLiteral("Kalan"), QString(), QStringLiteral("int(11) unsigned default '0'"));
        }
    }
    sutunEkle(QStringLiteral("yemekhaneogunler"), QStringLiteral("AzamiHak"));
    sutunEkle(QStringLiteral("yemekhane_transfer"), QStringLiteral("OnayTipi"));
    sutunEkle(QStringLiteral("yemekhareket"), QStringLiteral("KontorluGecis"));
}

void SemaGuncelleyici::accessModulu()
{
    for (const char *t : {"access_cihazlar", "access_gun_detay", "access_gunler", "access_hareket_logs", "access_hareketler",
                          "silinen_access_hareketler", "access_kapi_gruplari", "access_kapi_yetkileri", "access_ozel_izinler",
                          "silinen_access_ozel_izinler"})
        olustur(QString::fromLatin1(t));
    const QString oi = QStringLiteral("access_ozel_izinler");
    // A layout with a single Tarih column has it renamed to Tarihinden, keeping its data. The
    // cache lookup ignores case, and the rename refreshes the table so that Tarihine can be placed
    // after it.
    if (alanVar(oi, QStringLiteral("tarih")) && !alanVar(oi, QStringLiteral("tarihinden")))
        komut(QStringLiteral("Alter Table access_ozel_izinler Change column Tarih Tarihinden date NOT NULL default '0000-00-00'"), oi);
    sutunEkle(oi, QStringLiteral("Tarihine"), QStringLiteral("Tarihinden"), QStringLiteral("date NOT NULL default '0000-00-00'"));
    // The occupancy columns are added only when the caller's options ask for them.
    if (m_s.dolulukKontrol) {
        const QString kg = QStringLiteral("access_kapi_gruplari");
        sutunEkle(kg, QStringLiteral("DolulukKontrol"), QStringLiteral("AntiPassBack"), QStringLiteral("tinyint(4) NOT NULL default '0'"));
        sutunEkle(kg, QStringLiteral("DoluMu"), QStringLiteral("DolulukKontrol"), QStringLiteral("tinyint(4) NOT NULL default '0'"));
    }
    for (const char *t : {"ziyaretci_gecisyetkileri", "kartlar", "ziyaretci_hareket", "ziyaretler"})
        olustur(QString::fromLatin1(t));
    sutunEkle(QStringLiteral("access_cihazlar"), QStringLiteral("Yasakla"));
    sutunEkle(QStringLiteral("access_hareketler"), QStringLiteral("Aktarildi"));
    sutunEkle(QStringLiteral("yetki_program"), QStringLiteral("MolaYetkilendirme"), QString(), QStringLiteral("tinyint(4) default '0'"));
    sutunEkle(QStringLiteral("yetki_program"), QStringLiteral("ZiyaretciTakip"), QString(), QStringLiteral("tinyint(4) default '0'"));
}

// The archive of deleted personnel follows the per-person tables: a twin for each, with every
// column its catalogue gives (a column added to a live table later is added to its twin too, so
// that archiving loses nothing), and a key on the person, which restore and purge read by.
void SemaGuncelleyici::arsivler()
{
    for (const char *t : {"silinen_personel_malzemeler", "silinen_fazla_mesai_planlari", "silinen_hesap_sonuclari",
                          "silinen_hesap_toplamlari"})
        olustur(QString::fromLatin1(t));
    // silinen_personel gets its missing columns but no person key. Each detail step from
    // SilinenPersonelDeposu adds its silinen_ twin along with that step's person column.
    QList<std::pair<QString, QString>> ikizler = {{QStringLiteral("silinen_personel"), QString()}};
    for (const SilinenPersonelDeposu::Adim &a : SilinenPersonelDeposu::DetayAdimlari())
        ikizler.append({QStringLiteral("silinen_") + a.tablo, a.kisiAlani});
    for (const auto &[ikiz, kisi] : std::as_const(ikizler)) {
        const Tablo *t = TabloKatalogu::Bul(ikiz);
        // Twins that are not in the catalogue or not in the database are skipped, not created.
        if (!t || !tabloVar(ikiz))
            continue;
        for (const TabloKatalogu::Sutun &s : t->sutunlar)
            sutunEkle(ikiz, s.ad);
        if (!kisi.isEmpty())
            indeksEkle(ikiz, kisi, {kisi});
    }
}

bool SemaGuncelleyici::calistir()
{
    // A closed connection returns false without any message.
    if (!m_db.isOpen())
        return false;
    // On a server that the programs cannot work with nothing is created: a table made there
    // would be found by one spelling of its name and missed by the next.
    Db::ServerCheck sunucu;
    QString hata;
    if (!Db::checkServer(m_db, &sunucu, &hata)) {
        okunamadi(hata);
        return false;
    }
    // Refusals from the server check are passed on unchanged, and nothing in the database is
    // changed.
    if (!sunucu.refusals().isEmpty()) {
        if (m_hatalar)
            *m_hatalar << sunucu.refusals();
        return false;
    }
    // After a failed full read, okunamadi has already recorded the reason.
    if (!yukle())
        return false;
    // Without genel_ayarlar nothing is changed, since the version row and the setting rows are
    // read and written there.
    if (!tabloVar(QStringLiteral("genel_ayarlar"))) {
        if (m_hatalar)
            *m_hatalar << QStringLiteral("Veritabanında genel_ayarlar tablosu yok: kurulumun ilk veritabanı yüklenmemiş.");
        return false;
    }
    anaListe();
    genisletmeler();
    // Structure comes first: a lost connection here stops the step before versions, modules and
    // archives.
    if (m_koptu)
        return false;
    if (m_s.veritabaniTamir)
        tamirEt(); // the version stays as it is; the next normal connect runs what is pending
    else
        versiyonlar();
    if (m_s.yemekhane)
        yemekhaneModulu();
    if (m_s.access)
        accessModulu();
    arsivler();
    // Returns true even when some commands failed with ordinary errors. Only a lost connection or
    // a failed read makes it false, so callers should also read the error list.
    return !m_koptu;
}

} // namespace

bool Guncelle(QSqlDatabase db, const GuncelleSecenekleri &secenekler, QStringList *hatalar)
{
    // Each call builds a fresh updater, so a lost-connection state never carries over from an
    // earlier call.
    return SemaGuncelleyici(db, secenekler, hatalar).calistir();
}

// The table name is compared lower-cased. An empty veritabani means the connection's current
// database. A failed query gives a value whose toInt is 0, so the answer is false.
bool TabloVar(QSqlDatabase db, const QString &tablo, const QString &veritabani)
{
    if (veritabani.isEmpty())
        return Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                          {tablo.toLower()})
                   .toInt() > 0;
    return Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                      {veritabani, tablo.toLower()})
               .toInt() > 0;
}

bool AlanVar(QSqlDatabase db, const QString &tablo, const QString &alan)
{
    // Checks only the current database; the table name is lower-cased and the column name is
    // passed as given. A failed query answers false.
    return Db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                      {tablo.toLower(), alan})
               .toInt() > 0;
}
