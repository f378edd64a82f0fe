/*
 * Reads the rule tables and each person's period data into the plain structs of PuantajVeri.h, and
 * writes result rows back by deleting the period's rows and bulk-inserting the new ones in one
 * transaction. Every reader goes through sorgu, which streams rows to a callback as Satir, a
 * by-name column reader. SonucYazici moves writing onto a thread with its own copy of the
 * connection: yaz queues blocks of rows, the thread writes them in order, and bitir waits for the
 * queue to drain. When the copy cannot be opened, yaz writes each block itself on the caller's
 * connection.
 */
#include "attendance/PuantajVeritabani.h"

#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Puantaj {

namespace {

// Reads columns by name (any case); a missing column reads as NULL.
class Satir
{
public:
    // Holds a reference to the query, so a Satir is only good for the row the query stands on; the
    // record is taken once per row for the name lookups.
    explicit Satir(const QSqlQuery &q) : m_q(q), m_kayit(q.record()) {}
    QVariant deger(const char *ad) const
    {
        const int i = m_kayit.indexOf(QLatin1String(ad));
        return i < 0 ? QVariant() : m_q.value(i);
    }
    // NULL, an empty value or text that is not a whole number gives the default, e.g. " 7 " reads
    // 7 but NULL reads varsayilan.
    int tam(const char *ad, int varsayilan = 0) const
    {
        bool ok = false;
        const int v = deger(ad).toString().trimmed().toInt(&ok);
        return ok ? v : varsayilan;
    }
    qint64 uzun(const char *ad) const { return deger(ad).toLongLong(); }
    QString metin(const char *ad) const { return deger(ad).toString(); }
    // Negative seconds are clamped to 0, and the division truncates: 5430 seconds (01:30:30) gives
    // 90 minutes.
    int dakika(const char *ad) const { return std::max(0, detail::SaniyeDegeri(deger(ad))) / 60; }
    // Unlike dakika, this is not clamped, so a negative result such as the -1 that movements use
    // for a missing time passes through.
    int saniye(const char *ad) const { return detail::SaniyeDegeri(deger(ad)); }
    QDate tarih(const char *ad) const { return detail::TarihDegeri(deger(ad)); }
    Tutar tutar(const char *ad) const { return Tutar::degerden(deger(ad)); }

private:
    const QSqlQuery &m_q;
    QSqlRecord m_kayit;
};

// Forward-only, so rows stream without being cached. Returns false as soon as Db::exec fails,
// before any row reaches the callback.
template<class F>
bool sorgu(QSqlDatabase db, const QString &sql, const QVariantList &baglar, QString *hata, F &&her)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(db, sql, baglar, hata, &q))
        return false;
    while (q.next()) {
        Satir s(q);
        her(s);
    }
    return true;
}

} // namespace

namespace {

// The casts read the FLOAT and time columns as the server's text, so the multipliers keep the
// digits the user typed and the penalty and period times stay text.
bool gruplariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(
        db,
        QStringLiteral("select *, cast(CezaSuresi as char) as CezaMetni, "
                       "cast(DonemlikCalismaSaati as char) as DonemlikMetni, cast(DevamsizlikCarpani as char) as "
                       "DevamsizlikCarpaniMetni, cast(CezaCarpani as char) as CezaCarpaniMetni "
                       "from puantajgruplari"),
        {}, hata, [&](const Satir &s) {
            CalismaGrubu g;
            g.id = s.tam("id");
            g.gunlukDakika = s.dakika("GunlukSaat");
            g.devamsizlikId = s.tam("DevamsizlikID");
            g.cezaBordroId = s.tam("CezaBordroId");
            g.cezaSuresi = s.metin("CezaMetni");
            g.gelismisAyarlar = s.tam("GelismisAyarlar") == 1;
            g.elleDevamsizlikAyarla = s.tam("ElleDevamsizlikAyarla") == 1;
            g.devamsizlikDakika = s.dakika("DevamsizlikSuresi");
            g.devamsizlikCarpani = s.tutar("DevamsizlikCarpaniMetni");
            g.devamsizlikUcreti = s.tam("DevamsizlikUcreti");
            g.cezaCarpani = s.tutar("CezaCarpaniMetni");
            g.cezaUcreti = s.tam("CezaUcreti");
            g.elleDonemlikSaatiAyarla = s.tam("ElleDonemlikSaatiAyarla") == 1;
            g.donemlikCalismaSaati = s.metin("DonemlikMetni");
            k.gruplar.insert(g.id, g);
        });
}

bool gunlukHesaplariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from gunluk_hesap"), {}, hata, [&](const Satir &s) {
        GunlukHesap g;
        g.id = s.tam("id");
        g.vardiyaAdi = s.metin("VardiyaAdi");
        // Negative or missing times become 0. The minute value is truncated from the seconds, e.g.
        // 19845 s (05:30:45) gives 330, while the seconds stay for exact comparisons.
        g.enErkenGirisSaniye = std::max(0, s.saniye("EnErkenGiris"));
        g.enErkenGiris = g.enErkenGirisSaniye / 60;
        g.vardiyaGun = s.tam("VardiyaGun");
        g.tatilId = s.tam("TatilId");
        g.devamsizlikSaatTipi = s.tam("DevamsizlikSaatTipi");
        g.devamsizlikSaati = s.dakika("DevamsizlikSaati");
        g.tamGunDevamsizlikSaatTipi = s.tam("TamGunDevamsizlikSaatTipi");
        g.girisSaati = s.dakika("GirisSaati");
        g.cikisSaati = s.dakika("CikisSaati");
        g.gecGelme = s.dakika("GecGelme");
        g.erkenCikma = s.dakika("ErkenCikma");
        g.gecErkenHesaplama = s.tam("GecErkenHesaplama");
        g.hesapTipi = s.tam("HesapTipi");
        g.molaOtele = s.tam("MolaOtele");
        // A NULL or non-numeric rounding set reads as -1, the same as the field's default.
        g.girisYuvarlama = s.tam("GirisYuvarlama", -1);
        g.cikisYuvarlama = s.tam("CikisYuvarlama", -1);
        k.gunlukHesaplar.insert(g.id, g);
    });
}

bool vardiyalariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from vardiyalar"), {}, hata, [&](const Satir &s) {
        // The brace order must follow VardiyaPenceresi's fields: id, vardiyaId, gunlukHesapId,
        // basla, bitis.
        k.vardiyalar.append({s.tam("id"), s.tam("VardiyaID"), s.tam("GunlukHesapID"), s.dakika("Basla"), s.dakika("Bitis")});
    });
}

bool bordroPencereleriOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db,
                 QStringLiteral("SELECT BordroAlanlari.BordroAdi, BordroAlanlari.BordroTipi, gunluk_hesap_bordrolar.*, "
                                "cast(gunluk_hesap_bordrolar.Carpan as char) as CarpanMetni "
                                "FROM gunluk_hesap_bordrolar inner join BordroAlanlari "
                                "on BordroAlanlari.id=gunluk_hesap_bordrolar.BordroId"),
                 {}, hata, [&](const Satir &s) {
                     BordroPenceresi b;
                     b.id = s.tam("id");
                     b.gunlukHesapId = s.tam("GunlukHesapID");
                     b.bordroId = s.tam("BordroID");
                     b.basla = s.dakika("Basla");
                     b.bitis = s.dakika("Bitis");
                     b.min = s.dakika("Min");
                     b.max = s.dakika("Max");
                     b.ekle = s.dakika("Ekle");
                     b.carpan = s.tutar("CarpanMetni");
                     b.ucret = s.tam("Ucret");
                     b.bordroTipi = s.tam("BordroTipi");
                     // The payroll name is cut to its first 30 characters.
                     b.bordroAdi = s.metin("BordroAdi").left(30);
                     k.bordrolar.append(b);
                 });
}

bool molalariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from gunluk_mola"), {}, hata, [&](const Satir &s) {
        k.molalar.append({s.tam("id"), s.tam("GunlukHesapId"), s.dakika("Basla"), s.dakika("Bitis")});
    });
}

bool cezalariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select *, cast(Carpan as char) as CarpanMetni from gunluk_ceza"), {}, hata,
                 [&](const Satir &s) {
                     CezaKurali c;
                     c.id = s.tam("id");
                     c.gunlukHesapId = s.tam("GunlukHesapId");
                     c.hesapTipi = s.tam("HesapTipi");
                     c.basla = s.dakika("Basla");
                     c.bitis = s.dakika("Bitis");
                     c.cezaMiktari = s.dakika("CezaMiktari");
                     c.carpan = s.tutar("CarpanMetni");
                     c.bordroId = s.tam("BordroId");
                     c.ucret = s.tam("Ucret");
                     k.cezalar.append(c);
                 });
}

// The first row of a shift by SiraNo (then id) is its extra calculation.
bool ekHesaplariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    // The sort makes the first row seen for each shift the one with the lowest SiraNo, then the
    // lowest id; the contains check skips every later row of that shift.
    return sorgu(db, QStringLiteral("select * from gunluk_ekhesap order by GunlukHesapID, SiraNo, id"), {}, hata,
                 [&](const Satir &s) {
                     const int gh = s.tam("GunlukHesapID");
                     if (!k.ekHesaplar.contains(gh))
                         k.ekHesaplar.insert(gh, {s.tam("NeredenID"), s.tam("NereyeID")});
                 });
}

bool yuvarlamalariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from yuvarlama_saatler"), {}, hata, [&](const Satir &s) {
        // Basla is clamped at 0 and kept both in minutes and in seconds.
        const int saniye = std::max(0, s.saniye("Basla"));
        k.yuvarlamalar[s.tam("YuvarlamaID")].append(
            {s.tam("id"), saniye / 60, saniye, s.dakika("Bitis"), s.dakika("SonucSaat")});
    });
}

bool tatilleriOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from Tatiller"), {}, hata, [&](const Satir &s) {
        TatilTipi t;
        t.id = s.tam("id");
        t.tatilAdi = s.metin("TatilAdi");
        t.bordroId = s.tam("BordroId");
        t.ucretTipi = s.tam("UcretTipi");
        // A NULL or non-numeric TatilHesapTipi reads as -1, outside the 0..3 of the header.
        t.tatilHesapTipi = s.tam("TatilHesapTipi", -1);
        t.tatilSuresi = s.dakika("TatilSuresi");
        t.sureElleAyarla = s.tam("SureElleAyarla") == 1;
        k.tatiller.insert(t.id, t);
    });
}

bool planlariOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    return sorgu(db, QStringLiteral("select * from planlar"), {}, hata, [&](const Satir &s) {
        HaftalikPlan h;
        h.id = s.tam("id");
        h.grupId = s.tam("GrupID");
        h.tarih = s.tarih("Tarih");
        // The column order puts Sunday at index 0, as HaftalikPlan::gunler expects.
        const char *gunler[] = {"Pazar", "Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi"};
        for (size_t i = 0; i < 7; ++i)
            h.gunler[i] = s.tam(gunler[i]);
        k.haftalikPlanlar.append(h);
    });
}

bool grupOzelPlanlariniOku(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    // Only rows with a positive VardiyaID are loaded; they come in the server's order.
    return sorgu(db, QStringLiteral("select * from GrupOzelPlanlari where VardiyaID>0"), {}, hata, [&](const Satir &s) {
        k.grupOzelPlanlari.append({s.tam("id"), s.tam("GrupID"), s.tarih("Tarih"), s.tam("VardiyaID")});
    });
}

} // namespace

// Wages and multipliers are FLOAT columns: they are read as the server's text of them ("33.3"),
// not as the binary float (33.2999992...), so that amounts come out as the user typed them.
bool KurallariYukle(QSqlDatabase db, PuantajKurallari &k, QString *hata)
{
    // Starts from empty so no rows of an earlier load remain. The && chain stops at the first
    // failing reader, whose message is left in hata, and hazirla runs only after every table has
    // loaded.
    k = PuantajKurallari();
    const bool ok = gruplariOku(db, k, hata) && gunlukHesaplariOku(db, k, hata) && vardiyalariOku(db, k, hata) &&
                    bordroPencereleriOku(db, k, hata) && molalariOku(db, k, hata) && cezalariOku(db, k, hata) &&
                    ekHesaplariOku(db, k, hata) && yuvarlamalariOku(db, k, hata) && tatilleriOku(db, k, hata) &&
                    planlariOku(db, k, hata) && grupOzelPlanlariniOku(db, k, hata);
    if (ok)
        k.hazirla();
    return ok;
}

bool PersonelleriYukle(QSqlDatabase db, const QList<qint64> &ids, QVector<PersonelKayit> &kayitlar, QString *hata)
{
    // The statement is built on one line: the string after the newline is joined to it, with a
    // space at the join.
    kayitlar.clear();
    QString sql = QStringLiteral("Select id, KartNo, SicilNo, Adi, Soyadi, HesapGrupKodu, MaasGrubu, GirisTarihi, "
                                 "CikisTarihi FROM Personel");
    // An empty id list loads every person; rows come sorted by card number, then id.
    if (!ids.isEmpty())
        sql += QStringLiteral(" where id in (") + Db::idList(ids) + QLatin1Char(')');
    sql += QStringLiteral(" Order By KartNo, id");
    return sorgu(db, sql, {}, hata, [&](const Satir &s) {
        PersonelKayit p;
        p.id = s.tam("id");
        p.kartNo = s.metin("KartNo");
        p.adi = s.metin("Adi");
        p.soyadi = s.metin("Soyadi");
        // The person's group is HesapGrupKodu; SicilNo and MaasGrubu are selected but not stored.
        p.grupId = s.tam("HesapGrupKodu");
        p.girisTarihi = s.tarih("GirisTarihi");
        const QDate cikis = s.tarih("CikisTarihi");
        // A leaving date before 9 April 1900 means none.
        if (cikis.isValid() && cikis >= QDate(1900, 4, 9))
            p.cikisTarihi = cikis;
        kayitlar.append(p);
    });
}

bool PersonelVerisiYukle(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                         QHash<int, PersonelVerisi> &veriler, QString *hata)
{
    // Every requested id gets an entry even with no rows, so lookups by id find empty lists rather
    // than nothing.
    veriler.clear();
    for (qint64 id : ids)
        veriler[int(id)];
    if (ids.isEmpty())
        return true;
    const QString liste = Db::idList(ids);
    // The ranges differ per table: special plans run from the start to the day after the end,
    // movements from the day before to the day after, and leaves and money items stay inside the
    // period.
    const QString once = TarihSQL(baslangic.addDays(-1)), bas = TarihSQL(baslangic), son = TarihSQL(bitis),
                  sonra = TarihSQL(bitis.addDays(1));
    // veriler[...] makes an entry for any id a row names; the IN filter keeps those ids to the
    // requested ones.
    auto kisi = [&](const Satir &s, const char *kolon) -> PersonelVerisi & { return veriler[s.tam(kolon)]; };
    bool ok = sorgu(db,
                    QStringLiteral("select id, PersonelID, Tarih, VardiyaID from Personel_Ozel_Planlari where VardiyaID>0 "
                                   "and PersonelID in (%1) and Tarih between ? and ? order by id")
                        .arg(liste),
                    {bas, sonra}, hata, [&](const Satir &s) {
                        PersonelVerisi &v = kisi(s, "PersonelID");
                        const QDate t = s.tarih("Tarih");
                        // Rows come by id, so for a repeated date the lowest id is kept and later
                        // ones are ignored.
                        if (!v.ozelPlanlar.contains(t))
                            v.ozelPlanlar.insert(t, s.tam("VardiyaID"));
                    });
    ok = ok && sorgu(db,
                     QStringLiteral("select id, PersonelID, Tarih, GirisSaat, CikisSaat from hareketler where "
                                    "PersonelID in (%1) and Tarih between ? and ?")
                         .arg(liste),
                     {once, sonra}, hata, [&](const Satir &s) {
                         kisi(s, "PersonelID")
                             .hareketler.append({s.uzun("id"), s.tarih("Tarih"), s.saniye("GirisSaat"), s.saniye("CikisSaat")});
                     });
    ok = ok && sorgu(db,
                     QStringLiteral("select Id, PersonelId, Tarih, TatilID, GunIciIzin, Basla, Bitis from PersonelIzin "
                                    "where PersonelId in (%1) and Tarih between ? and ? order by Id")
                         .arg(liste),
                     {bas, son}, hata, [&](const Satir &s) {
                         kisi(s, "PersonelId")
                             .izinler.append({s.uzun("Id"), s.tarih("Tarih"), s.tam("TatilID"), s.tam("GunIciIzin") == 1,
                                              s.dakika("Basla"), s.dakika("Bitis")});
                     });
    // Only an upper date bound, so a wage record dated before the period, the one still in force
    // on its first days, is loaded too.
    ok = ok && sorgu(db,
                     QStringLiteral("select ID, PersonelID, Tarih, cast(AylikUcreti as char) as AylikUcreti, "
                                    "cast(DigerUcret1 as char) as DigerUcret1, cast(DigerUcret2 as char) as DigerUcret2, "
                                    "cast(DigerUcret3 as char) as DigerUcret3, cast(DigerUcret4 as char) as DigerUcret4, "
                                    "cast(DigerUcret5 as char) as DigerUcret5 from personel_ucretleri "
                                    "where PersonelID in (%1) and Tarih<=?")
                         .arg(liste),
                     {son}, hata, [&](const Satir &s) {
                         UcretKaydi u;
                         u.id = s.uzun("ID");
                         u.tarih = s.tarih("Tarih");
                         u.aylikUcreti = s.tutar("AylikUcreti");
                         const char *diger[] = {"DigerUcret1", "DigerUcret2", "DigerUcret3", "DigerUcret4", "DigerUcret5"};
                         for (size_t i = 0; i < 5; ++i)
                             u.digerUcretler[i] = s.tutar(diger[i]);
                         kisi(s, "PersonelID").ucretler.append(u);
                     });
    // The table name is joined into the SQL; kesinti chooses which list of the person receives the
    // rows, and both tables are read the same way.
    auto paraKalemleri = [&](const QString &tablo, bool kesinti) {
        return sorgu(db,
                     QStringLiteral("select * from ") + tablo +
                         QStringLiteral(" where PersonelId in (") + liste +
                         QStringLiteral(") and Tarih between ? and ? order by id"),
                     {bas, son}, hata, [&](const Satir &s) {
                         PersonelVerisi &v = kisi(s, "PersonelId");
                         (kesinti ? v.kesintiler : v.ekGelirler)
                             .append({s.uzun("id"), s.tarih("Tarih"), s.tam("BordroId"), s.tutar("Ucret")});
                     });
    };
    ok = ok && paraKalemleri(QStringLiteral("PersonelKesintiler"), true);
    ok = ok && paraKalemleri(QStringLiteral("PersonelEkGelirler"), false);
    return ok;
}

bool SonuclariSil(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis, QString *hata)
{
    // No ids means nothing to delete, and the statement is never sent with an empty IN list.
    if (ids.isEmpty())
        return true;
    return Db::exec(db,
                    QStringLiteral("delete from hesap_sonuclari where personel_id in (%1) and (tarih between ? and ?)")
                        .arg(Db::idList(ids)),
                    {TarihSQL(baslangic), TarihSQL(bitis)}, hata);
}

// The values of each row must follow the ten column names in order, ending with endRow.
Db::BulkRows SonucSatirlari(const QVector<SonucSatiri> &satirlar)
{
    Db::BulkRows yeni({QStringLiteral("personel_id"), QStringLiteral("tarih"), QStringLiteral("giris"),
                       QStringLiteral("cikis"), QStringLiteral("bordro_id"), QStringLiteral("dakika"),
                       QStringLiteral("miktar"), QStringLiteral("aciklama"), QStringLiteral("satirno"),
                       QStringLiteral("etkisiz_ucret")});
    // The money kinds name no minutes: the column's default applies.
    yeni.setNullMeansDefault(QStringLiteral("dakika"));
    // An empty entry or exit text is written as NULL.
    auto saat = [&](const QString &metin) { metin.isEmpty() ? yeni.null() : yeni.text(metin); };
    for (const SonucSatiri &s : satirlar) {
        yeni.number(s.personelId).date(s.tarih);
        saat(s.giris);
        saat(s.cikis);
        yeni.number(s.bordroId);
        // A missing minute count is NULL, which setNullMeansDefault turns into the column's
        // default.
        s.dakika ? yeni.number(*s.dakika) : yeni.null();
        // The amount goes out as Tutar's text, so no binary float rounding enters the stored
        // value.
        yeni.text(s.miktar.metin()).text(s.aciklama).number(s.satirno).number(s.etkisizUcret).endRow();
    }
    return yeni;
}

bool SonuclariYaz(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                  const QVector<SonucSatiri> &satirlar, QString *hata)
{
    // Converts the rows and uses the bulk overload without a between-steps callback.
    return SonuclariYaz(db, ids, baslangic, bitis, SonucSatirlari(satirlar), hata);
}

bool SonuclariYaz(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis, const Db::BulkRows &satirlar,
                  QString *hata, const std::function<void(QSqlDatabase)> &silindikten)
{
    // With no ids nothing is deleted or written, even when rows were given.
    if (ids.isEmpty())
        return true;
    // One bulk load of the rows (INSERTs where the server takes no local files). A second
    // calculation of the same persons in another program is waited out.
    return Db::transaction(
        db,
        [&](QString *e) {
            // Delete, then the callback, then the insert, all inside the one Db::transaction call
            // on the same connection; any step returning false ends it with its message in e.
            if (!SonuclariSil(db, ids, baslangic, bitis, e))
                return false;
            if (silindikten)
                silindikten(db);
            return Db::bulkInsert(db, QStringLiteral("hesap_sonuclari"), satirlar, e);
        },
        hata);
}

// Shared by the caller's thread and the writer thread. Every field except yazmaNs is read and
// changed under m, and degisti is notified after each change in either direction.
struct SonucYazici::Ic {
    struct Blok {
        QList<qint64> ids;
        Db::BulkRows satirlar;
    };
    QSqlDatabase db;
    QDate bas, son;
    std::mutex m;
    std::condition_variable degisti;
    std::deque<Blok> kuyruk;
    // yaz waits while this many blocks are queued, so at most two blocks wait besides the one
    // being written.
    static constexpr size_t sinir = 2; // blocks queued at most
    bool yaziyor = false;
    bool hazir = false; // the writer tried to open its connection
    bool acik = false;  // and did
    bool kapan = false;
    QString hata;
    // Atomic because the writer adds to it without holding the lock and yazmaNs() reads it without
    // the lock.
    std::atomic<qint64> yazmaNs{0};
    std::thread yazici;
    int blokNo = 0; // blocks handed to SonuclariYaz so far
    std::function<void(const QList<qint64> &)> yazildi;
    std::function<void(int, QSqlDatabase)> blokArasi;

    // The block number is taken before writing, so a failed block still uses one. blokArasi gets
    // that number and runs between the delete and the insert; yazildi runs only after the block
    // was written.
    bool blokYaz(QSqlDatabase baglanti, const QList<qint64> &ids, const Db::BulkRows &satirlar, QString *e)
    {
        const int no = ++blokNo;
        std::function<void(QSqlDatabase)> ara;
        if (blokArasi)
            ara = [this, no](QSqlDatabase d) { blokArasi(no, d); };
        if (!SonuclariYaz(baglanti, ids, bas, son, satirlar, e, ara))
            return false;
        if (yazildi)
            yazildi(ids);
        return true;
    }

    // Runs on the writer thread. The static counter gives each writer its own connection name, so
    // writers in the same process do not share a connection.
    void calis()
    {
        static std::atomic<int> sayac{0};
        const QString ad = QStringLiteral("puantaj_yazici_%1").arg(++sayac);
        const bool ok = Db::openCopy(db, ad);
        {
            std::lock_guard l(m);
            // Set whether or not the copy opened, so the constructor's wait always ends.
            hazir = true;
            acik = ok;
        }
        degisti.notify_all();
        if (ok) {
            QSqlDatabase baglanti = Db::connection(ad);
            for (;;) {
                std::optional<Blok> b;
                {
                    std::unique_lock l(m);
                    degisti.wait(l, [&] { return kapan || !kuyruk.empty(); });
                    // Reached only when kapan is set and the queue is empty; with kapan set and
                    // blocks still queued, they are written first.
                    if (kuyruk.empty())
                        break;
                    b.emplace(std::move(kuyruk.front()));
                    kuyruk.pop_front();
                    // Set before the lock is released, so bitir cannot see an empty queue while
                    // this block is still being written.
                    yaziyor = true;
                }
                // Wakes a yaz waiting for room in the queue.
                degisti.notify_all();
                QElapsedTimer t;
                t.start();
                QString yazmaHatasi;
                const bool yazildi = blokYaz(baglanti, b->ids, b->satirlar, &yazmaHatasi);
                yazmaNs += t.nsecsElapsed();
                {
                    std::lock_guard l(m);
                    yaziyor = false;
                    // Only the first error is kept. The queue is dropped so no later block is
                    // written after a failure, and each later yaz and bitir returns this error.
                    if (!yazildi && hata.isEmpty()) {
                        hata = yazmaHatasi;
                        kuyruk.clear();
                    }
                }
                degisti.notify_all();
            }
        }
        // Closed by name even when the copy failed to open.
        Db::close(ad);
    }
};

SonucYazici::SonucYazici(QSqlDatabase db, QDate baslangic, QDate bitis) : m_ic(new Ic)
{
    m_ic->db = db;
    m_ic->bas = baslangic;
    m_ic->son = bitis;
    // m_ic is set in the initializer, before the thread starts and uses it.
    m_ic->yazici = std::thread([this] { m_ic->calis(); });
    std::unique_lock l(m_ic->m);
    // Waits until the writer has tried its connection, so acik is settled before any yaz reads it.
    m_ic->degisti.wait(l, [&] { return m_ic->hazir; });
}

SonucYazici::~SonucYazici()
{
    {
        std::lock_guard l(m_ic->m);
        // The writer writes what is still queued, then exits; join comes before delete so Ic
        // outlives the thread.
        m_ic->kapan = true;
    }
    m_ic->degisti.notify_all();
    m_ic->yazici.join();
    delete m_ic;
}

bool SonucYazici::yaz(const QList<qint64> &ids, const QVector<SonucSatiri> &sonuclar, QString *hata)
{
    // Made here, beside the calculation, so that the writer only waits on the server.
    Db::BulkRows satirlar = SonucSatirlari(sonuclar);
    QElapsedTimer t;
    t.start();
    std::unique_lock l(m_ic->m);
    // No writer connection: the block is written here, on the caller's connection and under the
    // lock. After the first error every later call fails without writing.
    if (!m_ic->acik) {
        QString e;
        const bool ok = m_ic->hata.isEmpty() && m_ic->blokYaz(m_ic->db, ids, satirlar, &e);
        m_ic->yazmaNs += t.nsecsElapsed();
        if (!ok && m_ic->hata.isEmpty())
            m_ic->hata = e;
        if (!ok && hata)
            *hata = m_ic->hata;
        return ok;
    }
    // Back-pressure: blocks while the queue is full, unless an error is already recorded; the time
    // spent waiting goes to m_beklemeNs.
    m_ic->degisti.wait(l, [&] { return !m_ic->hata.isEmpty() || m_ic->kuyruk.size() < Ic::sinir; });
    m_beklemeNs += t.nsecsElapsed();
    if (!m_ic->hata.isEmpty()) {
        if (hata)
            *hata = m_ic->hata;
        return false;
    }
    // The rows are moved into the queue, not copied.
    m_ic->kuyruk.push_back({ids, std::move(satirlar)});
    l.unlock();
    m_ic->degisti.notify_all();
    return true;
}

bool SonucYazici::bitir(QString *hata)
{
    QElapsedTimer t;
    t.start();
    std::unique_lock l(m_ic->m);
    // Waits until the queue is empty and no block is in flight. Without a writer connection both
    // are always true, so it returns at once with any recorded error.
    m_ic->degisti.wait(l, [&] { return m_ic->kuyruk.empty() && !m_ic->yaziyor; });
    m_beklemeNs += t.nsecsElapsed();
    if (!m_ic->hata.isEmpty()) {
        if (hata)
            *hata = m_ic->hata;
        return false;
    }
    return true;
}

void SonucYazici::setYazildi(std::function<void(const QList<qint64> &)> yazildi)
{
    std::lock_guard l(m_ic->m);
    // Receives the ids of each block once its rows are written.
    m_ic->yazildi = std::move(yazildi);
}

void SonucYazici::setBlokArasi(std::function<void(int, QSqlDatabase)> blokArasi)
{
    std::lock_guard l(m_ic->m);
    // Receives the block's number, counting from 1, and the connection, between the delete and the
    // insert of that block.
    m_ic->blokArasi = std::move(blokArasi);
}

qint64 SonucYazici::yazmaNs() const
{
    // Write time summed over every block, whether written by the writer thread or in yaz.
    return m_ic->yazmaNs;
}

} // namespace Puantaj
