/*
 * Does the storage work of the calculation screen. It reads and writes the screen's settings in
 * the HesapForm ini section, loads the chosen persons, writes per-day totals into
 * Hesap_Toplamlari, and builds the queries and plan lookups for one focused person-day. The totals
 * path goes from ListeAraligi, which clips each person's range, to ToplamlariYaz, which splits the
 * ranges into parts by day count. For each part, parcaYaz sums hesap_sonuclari and replaces that
 * part's rows in one transaction, and ListeSorgusu then reads the rows back. The focused-day
 * functions need the rules from PlanKurallariniYukle first, and the leave-button helpers map up to
 * three chosen leave types onto three button slots.
 */
#include "attendance/HesapDeposu.h"

#include "attendance/PuantajHesapMotoru.h"
#include "attendance/PuantajPlan.h"
#include "attendance/PuantajVeritabani.h"
#include "core/Fonksiyonlar.h"
#include "core/GrupYetkisi.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <span>

namespace HesapDeposu {

namespace {

const QString Bolum = QStringLiteral("HesapForm");

QString tarihYazisi(QDate d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QDate tarihOku(const IniFile &ini, const QString &anahtar, QDate bugun)
{
    // Day and month may have one or two digits, so text written by tarihYazisi reads back, and so
    // does text without leading zeros. An empty, malformed or impossible date falls back to bugun.
    const QDate d = QDate::fromString(ini.readString(Bolum, anahtar).trimmed(), QStringLiteral("d.M.yyyy"));
    return d.isValid() ? d : bugun;
}

QString butonAnahtari(int i, bool isim)
{
    // Slots are counted from 0 in Ayarlar but from 1 in the keys: i = 0 gives IzinButon1, or
    // IzinButon1Isim with isim.
    return QStringLiteral("IzinButon%1%2").arg(i + 1).arg(isim ? QStringLiteral("Isim") : QString());
}

// Stores the message only when a target is given and always returns false, so callers can return
// its result directly.
bool hataVer(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

// A date column's value; invalid for NULL and zero dates.
QDate tarihDegeri(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// The old scale's "real date": a day 1000 or more days after 30.12.1899.
bool gercekTarih(QDate d)
{
    // Example: a date 999 days after SifirTarih is below the threshold, so ListeAraligi does not
    // treat it as an exit date.
    return d.isValid() && SifirTarih().daysTo(d) >= 1000;
}

// The sums of one person-day: per shown field, the minutes and the amount as the server's text.
struct Hucre {
    bool var = false; // the field has results that day
    qint64 dakika = 0;
    // Kept as the server's text of the summed amount, so it goes into the row as it came.
    QByteArray tutar;
};

} // namespace

// ---- Settings ----------------------------------------------------------------------------

Ayarlar AyarlariOku(const QString &ayarlarDosyasi, QDate bugun)
{
    const IniFile ini(ayarlarDosyasi);
    Ayarlar a;
    // Only the value 1 turns selection keeping on; any other number leaves it off.
    a.SecimSakla = ini.readInteger(Bolum, QStringLiteral("SecimSakla"), 0) == 1;
    a.Tarihinden = tarihOku(ini, QStringLiteral("Tarihinden"), bugun);
    a.Tarihine = tarihOku(ini, QStringLiteral("Tarihine"), bugun);
    a.PersonelList = ini.readString(Bolum, QStringLiteral("PersonelList"));
    for (int i = 0; i < 3; ++i) {
        a.IzinButon[size_t(i)] = ini.readInteger(Bolum, butonAnahtari(i, false), 0);
        a.IzinButonIsim[size_t(i)] = ini.readString(Bolum, butonAnahtari(i, true));
    }
    a.KartNoGen = ini.readInteger(Bolum, QStringLiteral("KartNo_Gen"), 60);
    a.AdGen = ini.readInteger(Bolum, QStringLiteral("Ad_Gen"), 100);
    a.SoyadGen = ini.readInteger(Bolum, QStringLiteral("Soyad_Gen"), 100);
    a.TarihGen = ini.readInteger(Bolum, QStringLiteral("Tarih_Gen"), 130);
    return a;
}

bool SecimiYaz(const QString &ayarlarDosyasi, const Ayarlar &a)
{
    IniFile ini(ayarlarDosyasi);
    // The writes are chained with &&, so the first failed write skips the rest and gives false;
    // the two other writers below behave the same way.
    return ini.writeInteger(Bolum, QStringLiteral("SecimSakla"), a.SecimSakla ? 1 : 0) &&
           ini.writeString(Bolum, QStringLiteral("Tarihinden"), tarihYazisi(a.Tarihinden)) &&
           ini.writeString(Bolum, QStringLiteral("Tarihine"), tarihYazisi(a.Tarihine)) &&
           ini.writeString(Bolum, QStringLiteral("PersonelList"), a.PersonelList);
}

bool IzinButonlariniYaz(const QString &ayarlarDosyasi, const Ayarlar &a)
{
    IniFile ini(ayarlarDosyasi);
    for (int i = 0; i < 3; ++i)
        if (!ini.writeInteger(Bolum, butonAnahtari(i, false), a.IzinButon[size_t(i)]) ||
            !ini.writeString(Bolum, butonAnahtari(i, true), a.IzinButonIsim[size_t(i)]))
            return false;
    return true;
}

bool GenislikleriYaz(const QString &ayarlarDosyasi, const Ayarlar &a)
{
    IniFile ini(ayarlarDosyasi);
    return ini.writeInteger(Bolum, QStringLiteral("KartNo_Gen"), a.KartNoGen) &&
           ini.writeInteger(Bolum, QStringLiteral("Ad_Gen"), a.AdGen) &&
           ini.writeInteger(Bolum, QStringLiteral("Soyad_Gen"), a.SoyadGen) &&
           ini.writeInteger(Bolum, QStringLiteral("Tarih_Gen"), a.TarihGen);
}

// Each run of digits becomes one id, whatever separates them: "3, 17;x42" gives 3, 17 and 42. A
// minus sign is not part of a run, so "-5" gives 5.
QList<qint64> SecimIdleri(const QString &secim)
{
    QList<qint64> ids;
    static const QRegularExpression sayi(QStringLiteral("\\d+"));
    for (auto it = sayi.globalMatch(secim); it.hasNext();)
        ids << it.next().captured().toLongLong();
    return ids;
}

// ---- Persons and totals ------------------------------------------------------------------

TListeTable GosterilenAlanlar(const TListeTable &tablo)
{
    // Sorts a copy with BordroAlanDeposu::Sirala, then keeps rows with Goster equal to 1, in that
    // order, until EnFazlaAlan are taken. The caller's table is not changed.
    TListeTable sirali = tablo;
    BordroAlanDeposu::Sirala(sirali);
    TListeTable alanlar;
    for (const BordroAlanSatiri &s : std::as_const(sirali))
        if (s.Goster == 1 && alanlar.size() < EnFazlaAlan)
            alanlar << s;
    return alanlar;
}

bool KisileriAl(QSqlDatabase db, const QList<qint64> &ids, QVector<Kisi> &kisiler, QString *hata)
{
    // The output is cleared first, so an empty id list gives an empty result and success without a
    // query. Only persons passing the PersonelGor group condition come back, ordered by id, so the
    // result can be shorter than ids and ordered differently.
    kisiler.clear();
    if (ids.isEmpty())
        return true;
    const QString grupAlani = GrupYetkisi::gruplamaAlani();
    const QString sql =
        QStringLiteral("Select id, KartNo, GirisTarihi, CikisTarihi, Adi, Soyadi%1 from Personel where (id in (%2)) "
                       "and (%3) order by id")
            .arg(grupAlani.isEmpty() ? QString() : QStringLiteral(", ") + Db::quoteIdentifier(grupAlani),
                 Db::idList(ids), GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor));
    QSqlQuery q(db);
    if (!Db::exec(db, sql, {}, hata, &q))
        return false;
    while (q.next()) {
        Kisi k;
        k.id = q.value(0).toLongLong();
        k.kartNo = q.value(1).toString();
        k.girisTarihi = tarihDegeri(q.value(2));
        k.cikisTarihi = tarihDegeri(q.value(3));
        k.adi = q.value(4).toString();
        k.soyadi = q.value(5).toString();
        // The group column is selected only when GrupYetkisi names one, and it is then the seventh
        // value.
        if (!grupAlani.isEmpty())
            k.grup = q.value(6);
        kisiler << k;
    }
    return true;
}

ToplamAraligi ListeAraligi(const Kisi &kisi, QDate bas, QDate son)
{
    ToplamAraligi a;
    a.personelId = kisi.id;
    // Clips the chosen range to the person's employment: a valid entry date after bas moves the
    // start up, and a real exit date on or before son moves the end down. Example: a range from
    // the 1st to the 30th, with entry on the 10th and exit on the 20th, gives the 10th to the
    // 20th. An exit before the entry or before bas leaves son before ilk, which is an empty range.
    a.ilk = kisi.girisTarihi.isValid() && kisi.girisTarihi > bas ? kisi.girisTarihi : bas;
    a.son = gercekTarih(kisi.cikisTarihi) && kisi.cikisTarihi <= son ? kisi.cikisTarihi : son;
    return a;
}

namespace {

// The days of a person's range.
qint64 gunSayisi(const ToplamAraligi &a)
{
    // An empty range counts 0 days; otherwise both ends are included, so ilk equal to son gives 1.
    return a.son < a.ilk ? 0 : a.ilk.daysTo(a.son) + 1;
}

// One part of a listing: the sums of its persons from one grouped query, their rows replaced in
// one transaction.
bool parcaYaz(QSqlDatabase db, int kullaniciId, std::span<const ToplamAraligi> araliklar, QDate silBas, QDate silSon,
              const TListeTable &alanlar, QString *hata)
{
    QList<qint64> ids;
    QDate enErken, enGec;
    // Every person goes into ids even with an empty range, so their old rows in silBas to silSon
    // are still deleted. Only non-empty ranges widen enErken to enGec, the span of the sums query.
    for (const ToplamAraligi &a : araliklar) {
        ids << a.personelId;
        if (a.son < a.ilk)
            continue;
        enErken = enErken.isValid() ? std::min(enErken, a.ilk) : a.ilk;
        enGec = enGec.isValid() ? std::max(enGec, a.son) : a.son;
    }
    // Fields past EnFazlaAlan are dropped, matching the Alan1 to AlanN columns built below.
    const int alanSayisi = int(std::min<qsizetype>(alanlar.size(), EnFazlaAlan));

    // The sums of every shown field of every person-day, from one grouped query.
    QHash<qint64, QList<int>> alanYerleri; // payroll item -> its field numbers (from 0)
    QList<qint64> bordroIdleri;
    // One payroll item may back several shown fields, so it maps to a list of positions and each
    // position gets the same cell.
    for (int k = 0; k < alanSayisi; ++k) {
        alanYerleri[alanlar[k].ID] << k;
        bordroIdleri << alanlar[k].ID;
    }
    QHash<QPair<qint64, qint64>, QVector<Hucre>> toplamlar; // (person, Julian day) -> the fields
    // The sums query runs only when there are fields and at least one non-empty range; otherwise
    // every cell is written as the zero texts.
    if (alanSayisi > 0 && enErken.isValid()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString sql =
            QStringLiteral("select personel_id, tarih, bordro_id, cast(sum(dakika) as signed), "
                           "cast(sum(miktar) as char) from hesap_sonuclari where personel_id in (%1) and "
                           "bordro_id in (%2) and tarih between ? and ? group by personel_id, tarih, bordro_id")
                .arg(Db::idList(ids), Db::idList(bordroIdleri));
        if (!Db::exec(db, sql, {TarihSQL(enErken), TarihSQL(enGec)}, hata, &q))
            return false;
        while (q.next()) {
            QVector<Hucre> &gun = toplamlar[{q.value(0).toLongLong(), q.value(1).toDate().toJulianDay()}];
            // A person-day's vector is sized on its first result, so fields without results keep
            // var false.
            if (gun.isEmpty())
                gun.resize(alanSayisi);
            const QVariant tutar = q.value(4);
            const Hucre h{true, q.value(3).toLongLong(),
                          tutar.isNull() ? FormatliSayi(5, 0).toLatin1() : tutar.toString().toLatin1()};
            for (int k : alanYerleri.value(q.value(2).toLongLong()))
                gun[k] = h;
        }
    }

    // The rows that stay keep their ids, so that a screen finds its row again.
    QHash<QPair<qint64, qint64>, qint64> eskiIdler;
    {
        // Collects the ids of the rows about to be deleted, over the whole silBas to silSon
        // window, keyed by person and Julian day.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Db::exec(db,
                      QStringLiteral("select id, PersonelID, Tarih from hesap_toplamlari where UserID = ? and "
                                     "PersonelID in (%1) and Tarih between ? and ?")
                          .arg(Db::idList(ids)),
                      {kullaniciId, TarihSQL(silBas), TarihSQL(silSon)}, hata, &q))
            return false;
        while (q.next())
            eskiIdler.insert({q.value(1).toLongLong(), q.value(2).toDate().toJulianDay()}, q.value(0).toLongLong());
    }

    QStringList sutunlar = {QStringLiteral("id"), QStringLiteral("PersonelID"), QStringLiteral("UserID"),
                            QStringLiteral("Tarih")};
    for (int k = 1; k <= alanSayisi; ++k)
        sutunlar << QStringLiteral("Alan%1Saat").arg(k) << QStringLiteral("Alan%1Ucret").arg(k);
    static const QByteArray sifirSaat = DakikaSaatSTR(0).toLatin1();
    static const QByteArray sifirTutar = FormatliSayi(5, 0).toLatin1();
    const QByteArray kullanici = QByteArray::number(kullaniciId);
    Db::BulkRows satirlar(sutunlar);
    // A null in the id column lets the database supply the id for a person-day that had no row
    // before.
    satirlar.setNullMeansDefault(QStringLiteral("id"));
    for (const ToplamAraligi &a : araliklar) {
        // One row for each day of each non-empty range, including days without results. Days of
        // the delete window outside a person's range are deleted and not written back.
        for (QDate d = a.ilk; d <= a.son; d = d.addDays(1)) {
            const QPair<qint64, qint64> anahtar{a.personelId, d.toJulianDay()};
            if (const auto it = eskiIdler.constFind(anahtar); it != eskiIdler.cend())
                satirlar.number(it.value());
            else
                satirlar.null();
            satirlar.number(a.personelId).plain(kullanici).date(d);
            const auto gun = toplamlar.constFind(anahtar);
            for (int k = 0; k < alanSayisi; ++k) {
                if (gun == toplamlar.cend() || !gun->at(k).var) {
                    satirlar.plain(sifirSaat).plain(sifirTutar);
                    continue;
                }
                const Hucre &h = gun->at(k);
                satirlar.plain(DakikaSaatSTR(int(h.dakika)).toLatin1()).plain(h.tutar);
            }
            satirlar.endRow();
        }
    }

    // The delete and the bulk insert share one Db::transaction call. The insert is skipped when no
    // row was built, for example when every range is empty.
    return Db::transaction(
        db,
        [&](QString *e) {
            return Db::exec(db,
                            QStringLiteral("Delete from Hesap_Toplamlari where (PersonelID in (%1)) and (UserID=?) and "
                                           "(Tarih between ? and ?)")
                                .arg(Db::idList(ids)),
                            {kullaniciId, TarihSQL(silBas), TarihSQL(silSon)}, e) &&
                   (satirlar.isEmpty() || Db::bulkInsert(db, QStringLiteral("hesap_toplamlari"), satirlar, e));
        },
        hata);
}

} // namespace

// Splits the ranges, in the given order, into parts whose day counts stay within parca.ilk for the
// first part and parca.sonraki for later ones, and writes each part with parcaYaz. A failure stops
// at that part, and earlier parts stay written. Progress is reported after each part as persons
// done out of n.
bool ToplamlariYaz(QSqlDatabase db, int kullaniciId, const QVector<ToplamAraligi> &araliklar, QDate silBas,
                   QDate silSon, const TListeTable &alanlar, const std::function<void(int, int)> &ilerleme,
                   QString *hata, ParcaBoyu parca)
{
    const int n = int(araliklar.size());
    for (int bas = 0; bas < n;) {
        // The persons of the part, in the order given: at least one, then as many as fit.
        const qint64 sinir = std::max(1, bas == 0 ? parca.ilk : parca.sonraki);
        qint64 satir = gunSayisi(araliklar[bas]);
        int son = bas + 1;
        while (son < n && satir + gunSayisi(araliklar[son]) <= sinir)
            satir += gunSayisi(araliklar[son++]);
        if (!parcaYaz(db, kullaniciId, std::span(araliklar.constData() + bas, size_t(son - bas)), silBas, silSon,
                      alanlar, hata))
            return false;
        bas = son;
        if (ilerleme)
            ilerleme(bas, n);
    }
    return true;
}

QString ListeSorgusu(const QList<qint64> &kisiler, int alanSayisi)
{
    // Only the columns the grid shows (the amounts and the fields beyond the shown ones are not);
    // a derived table, so that the grid's own conditions (its filters, one row's key) name each
    // column once.
    QString alanlar;
    // Example: alanSayisi 3 adds h.Alan1Saat, h.Alan2Saat and h.Alan3Saat.
    for (int k = 1; k <= qMin(alanSayisi, EnFazlaAlan); ++k)
        alanlar += QStringLiteral(", h.Alan%1Saat").arg(k);
    return QStringLiteral("select * from (select h.id, h.PersonelID, p.KartNo, p.Adi, p.Soyadi, h.UserID, h.Tarih%1 "
                          "from Hesap_Toplamlari h left join Personel p on p.ID = h.PersonelID where (h.PersonelID in "
                          "(%2)) and (h.UserID = ?) and (h.Tarih between ? and ?)) x order by PersonelID, Tarih")
        .arg(alanlar, Db::idList(kisiler));
}

QVariantList ListeDegerleri(int kullaniciId, QDate bas, QDate son)
{
    // The values fill the query's three placeholders in order: user, start, end.
    return {kullaniciId, TarihSQL(bas), TarihSQL(son)};
}

// ---- The focused day ---------------------------------------------------------------------

bool PlanKurallariniYukle(QSqlDatabase db, PlanKurallari &k, QString *hata)
{
    // The output is reset first, so a failure leaves yuklu false.
    k = PlanKurallari();
    if (!Puantaj::KurallariYukle(db, k.kurallar, hata))
        return false;
    QSqlQuery q(db);
    if (!Db::exec(db, QStringLiteral("Select id, Aciklama from VardiyaGruplari"), {}, hata, &q))
        return false;
    while (q.next())
        k.grupAdlari.insert(q.value(0).toInt(), q.value(1).toString());
    k.yuklu = true;
    return true;
}

// Works out the person's plan group for gun from the loaded rules, the person's special plans for
// gun and the next day, and HesapGrupKodu. A negative or unnamed group gives the not-found text.
bool GunPlaniBul(QSqlDatabase db, const PlanKurallari &k, qint64 personelId, QDate gun, GunPlani &plan, QString *hata)
{
    plan = GunPlani();
    QString e;
    const QVariant grup =
        Db::scalar(db, QStringLiteral("Select HesapGrupKodu from Personel where ID=?"), {personelId}, &e);
    // Db::scalar reports errors through the text, so a non-empty text is the failure test.
    if (!e.isEmpty())
        return hataVer(hata, e);
    // The person's own plans of the day and the next, the first of each day by id.
    Puantaj::PersonelVerisi v;
    QSqlQuery q(db);
    if (!Db::exec(db,
                  QStringLiteral("Select Tarih, VardiyaID from Personel_Ozel_Planlari where (VardiyaID>0) and "
                                 "(PersonelID=?) and (Tarih between ? and ?) order by id"),
                  {personelId, TarihSQL(gun), TarihSQL(gun.addDays(1))}, hata, &q))
        return false;
    while (q.next()) {
        const QDate d = q.value(0).toDate();
        if (!v.ozelPlanlar.contains(d))
            v.ozelPlanlar.insert(d, q.value(1).toInt());
    }
    const Puantaj::PuantajKurallari &r = k.kurallar;
    plan.grup = Puantaj::GunPlaniBul(r, v, grup.toInt(), gun);
    const auto ad = k.grupAdlari.constFind(plan.grup);
    plan.planMetni = plan.grup < 0 || ad == k.grupAdlari.cend() ? QStringLiteral("!!! Plan bulunamadı") : ad.value();
    const Puantaj::IlkGiris ilk = Puantaj::VardiyaIlkGirisBul(r, plan.grup, 0, false);
    plan.ilkGiris = ilk.dakika;
    plan.oncekiGun = ilk.oncekiGun;
    const Puantaj::GunlukHesap *vardiya =
        Puantaj::GrubunIlkVardiyasi(r, plan.grup, &Puantaj::GunlukHesap::enErkenGirisSaniye);
    plan.vardiyaMetni = vardiya ? vardiya->vardiyaAdi : QStringLiteral("Günlük Plan Bulunamadı !!!");
    const int sonraki = Puantaj::GunPlaniBul(r, v, grup.toInt(), gun.addDays(1));
    // sonrakiIlkGiris is the next day's first entry, or this day's own when no plan is found for
    // the next day. HareketDegerleri uses the two as the bounds of the movement window.
    plan.sonrakiIlkGiris =
        sonraki >= 0 ? Puantaj::VardiyaIlkGirisBul(r, sonraki, ilk.dakika, ilk.oncekiGun).dakika : ilk.dakika;
    return true;
}

QString HareketSorgusu()
{
    // Selects movements from the first entry on the first date up to before the next first entry
    // on the second date. A row without an entry time is placed by its exit time instead.
    // HareketDegerleri fills the nine placeholders.
    return QStringLiteral(
        "select hareketler.*, if(isnull(GirisSaat), CikisSaat, GirisSaat) as IslemGiris from hareketler where "
        "(PersonelID=?) AND ((((GirisSaat>=?) and (Tarih=?)) or ((GirisSaat<?) and (Tarih=?))) Or "
        "((isnull(GirisSaat)) and (((CikisSaat>=?) and (Tarih=?)) or ((CikisSaat<?) and (Tarih=?))))) "
        "Order by Tarih, IslemGiris");
}

QVariantList HareketDegerleri(qint64 personelId, QDate gun, const GunPlani &plan)
{
    // Minutes are turned into seconds for SaniyeSaatSTR. When the first entry belongs to the
    // previous day, the window runs from a on gun-1 to before b on gun; otherwise from a on gun to
    // before b on gun+1. The four values repeat for the entry branch and the exit branch.
    const QString a = SaniyeSaatSTR(plan.ilkGiris * 60), b = SaniyeSaatSTR(plan.sonrakiIlkGiris * 60);
    const QString ilk = TarihSQL(plan.oncekiGun ? gun.addDays(-1) : gun);
    const QString ikinci = TarihSQL(plan.oncekiGun ? gun : gun.addDays(1));
    return {personelId, a, ilk, b, ikinci, a, ilk, b, ikinci};
}

QString IzinSorgusu()
{
    return QStringLiteral("Select * from PersonelIzin where (PersonelID=?) and (Tarih=?) order by Basla");
}

QVariantList IzinDegerleri(qint64 personelId, QDate gun)
{
    return {personelId, TarihSQL(gun)};
}

std::optional<QString> GunlukVardiyaAdi(const PlanKurallari &k, const GunPlani &plan, std::optional<int> ilkHareket,
                                        std::optional<int> ilkIzin)
{
    if (!ilkHareket)
        return std::nullopt; // without movements the label keeps the group's first shift
    // Times before the plan's first entry belong to the next day, so 1440 minutes are added.
    // Example: with ilkGiris 480, a first movement at 120 becomes 1560, a leave at 540 stays 540,
    // and g is 540.
    const auto olcekte = [&](int dakika) { return dakika < plan.ilkGiris ? dakika + 1440 : dakika; };
    int g = olcekte(*ilkHareket);
    if (ilkIzin)
        g = std::min(g, olcekte(*ilkIzin));
    Puantaj::VardiyaBilgisi v;
    // A failed shift lookup and a missing daily calculation both give the same not-found text.
    if (!Puantaj::VardiyaBul(k.kurallar, plan.grup, plan.ilkGiris, g, v))
        return QStringLiteral("Günlük Vardiya Adı Bulunamadı!!!");
    const Puantaj::GunlukHesap *h = Puantaj::degerBul(k.kurallar.gunlukHesaplar, v.gunlukHesapId);
    return h ? h->vardiyaAdi : QStringLiteral("Günlük Vardiya Adı Bulunamadı!!!");
}

bool GunleriHesapla(QSqlDatabase db, qint64 personelId, QDate bas, QDate son, bool ilkGirisSonCikis,
                    const QDateTime &an, QString *hata)
{
    // A new engine for each call, limited to this one person and range.
    PuantajHesapMotoru motor;
    motor.personelListesi = {personelId};
    motor.baslangicTarihi = bas;
    motor.bitisTarihi = son;
    motor.ilkGirisSonCikis = ilkGirisSonCikis;
    motor.an = an;
    return motor.HesapBaslat(db, hata);
}

bool PlanDegistir(QSqlDatabase db, qint64 personelId, QDate gun, int vardiyaGrubu, QString *hata)
{
    // Inside one transaction, it updates every row of the person for that date when any exists;
    // otherwise it inserts one.
    return Db::transaction(
        db,
        [&](QString *e) {
            QString sorguHatasi;
            const QVariant var = Db::scalar(
                db, QStringLiteral("Select id from personel_ozel_planlari where (PersonelID=?) and (Tarih=?) limit 1"),
                {personelId, TarihSQL(gun)}, &sorguHatasi);
            if (!sorguHatasi.isEmpty())
                return hataVer(e, sorguHatasi);
            if (var.isValid())
                return Db::exec(db,
                                QStringLiteral("update personel_ozel_planlari set VardiyaID=? where (PersonelID=?) "
                                               "and (Tarih=?)"),
                                {vardiyaGrubu, personelId, TarihSQL(gun)}, e);
            return Db::exec(db,
                            QStringLiteral("insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values "
                                           "(?, ?, ?)"),
                            {personelId, TarihSQL(gun), vardiyaGrubu}, e);
        },
        hata);
}

// ---- Quick leave buttons -----------------------------------------------------------------

void IzinTipiEkle(QList<IzinTipi> &liste, int id, const QString &adi)
{
    // Sorts by siraNo and drops the last entry when more than two are present. It then appends the
    // new type with siraNo equal to the list size and its name cut to 30 characters. Example: with
    // types at 0, 1 and 2, the one at 2 is dropped and the new one takes siraNo 2.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const IzinTipi &a, const IzinTipi &b) { return a.siraNo < b.siraNo; });
    if (liste.size() > 2)
        liste.removeLast();
    liste.append({int(liste.size()), id, adi.left(30)});
}

void IzinTipiCikar(QList<IzinTipi> &liste, int satir)
{
    // A row outside the list is ignored.
    if (satir >= 0 && satir < liste.size())
        liste.removeAt(satir);
}

IzinButonlari IzinButonlariniGoster(const Ayarlar &a)
{
    IzinButonlari b;
    // When the third slot is set, all three buttons are marked narrow.
    const bool uc = a.IzinButon[2] > 0;
    for (size_t i = 0; i < 3; ++i) {
        b[i].tatilId = a.IzinButon[i];
        b[i].baslik = a.IzinButonIsim[i];
        // A slot with an id of 0 or less is hidden.
        b[i].gorunur = a.IzinButon[i] > 0;
        b[i].dar = uc;
    }
    return b;
}

IzinButonlari IzinButonlariniAyarla(QList<IzinTipi> secilen, Ayarlar &a)
{
    // The first three by siraNo fill the slots; a missing slot gets id 0 and an empty name, which
    // hides its button.
    std::stable_sort(secilen.begin(), secilen.end(),
                     [](const IzinTipi &x, const IzinTipi &y) { return x.siraNo < y.siraNo; });
    for (size_t i = 0; i < 3; ++i) {
        const bool var = qsizetype(i) < secilen.size();
        a.IzinButon[i] = var ? secilen[qsizetype(i)].id : 0;
        a.IzinButonIsim[i] = var ? secilen[qsizetype(i)].adi : QString();
    }
    return IzinButonlariniGoster(a);
}

} // namespace HesapDeposu
