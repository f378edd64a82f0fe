/*
 * Checks and runs the bulk wage raise in one transaction. Each person is read with the permission
 * condition evaluated as a column, and those it refuses are only counted. Existing rows at the
 * raise date are deleted. For every other person, the newest earlier wage row is the base for a
 * new row: the monthly wage is raised, the daily and hourly wages are derived from the person's
 * work group or scaled with the monthly wage, and the five other wages are copied unchanged. The
 * rows go in with one bulk insert.
 */
#include "core/TopluMaasDeposu.h"

#include "core/Fonksiyonlar.h"
#include "core/PersonelDeposu.h"
#include "core/Tutar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/ui/NumberText.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <optional>

namespace TopluMaasDeposu {

namespace {

// A person's wages from his newest row before the raise date. A person without such a row gets the
// default values through eskiler.value.
struct Ucretler {
    Tutar aylik, gunluk, saatlik;
    std::array<Tutar, 5> diger;
};

// The rate and the amount as the user typed them ("2,5", "36.500,50").
NumberText::Reading sayiOku(const QString &metin)
{
    // Dogrula and Calistir both read the typed text through this, so a text that passes the check
    // is the same number that gets applied.
    return NumberText::read(metin, 5, true);
}

Tutar virgullu(const QString &metin)
{
    return Tutar::metinden(sayiOku(metin).value);
}

} // namespace

bool Dogrula(const Istek &istek, QString *mesaj)
{
    auto uyar = [mesaj](const QString &metin) {
        *mesaj = metin;
        return false;
    };
    if (!istek.tarih.isValid())
        return uyar(QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihi seçiniz."));
    if (!istek.tumPersonel && istek.secim.isEmpty())
        return uyar(QStringLiteral("Lütfen maaş arttırımı yapılacak personeli seçiniz."));
    // Only the field of the chosen mode is read; the other may hold anything.
    const NumberText::Reading r = sayiOku(istek.mod == Oran ? istek.oran : istek.miktar);
    // A refused reading carries its own message. An acceptable text that is not a number, such as
    // an empty one, gets the mode's warning instead.
    if (r.refused())
        return uyar(r.message);
    if (istek.mod == Oran && !r.isNumber())
        return uyar(QStringLiteral("Maaş arttırım oranını giriniz."));
    if (istek.mod == Miktar && !r.isNumber())
        return uyar(QStringLiteral("Maaş arttırım miktarını giriniz."));
    return true;
}

bool Calistir(QSqlDatabase db, const Istek &istek, Sonuc *sonuc, QString *hata)
{
    QString mesaj;
    if (!Dogrula(istek, &mesaj))
        return *hata = mesaj, false;
    const QString tarih = TarihSQL(istek.tarih);
    const Tutar oran = virgullu(istek.oran), miktar = virgullu(istek.miktar);
    // The multiplier for a rate, e.g. "10" gives 1 + 10/100 = 1.1 and "2,5" gives 1.025.
    const Tutar carpan = Tutar(1) + oran / Tutar(100);
    Sonuc s;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            // The counts come from this body alone, and they reach *sonuc only after the
            // transaction succeeds.
            s = Sonuc();
            // The third column is the permission condition per row, or the constant 1 when the
            // condition is empty. Rows where it is not 1 are counted in yetkisiz and skipped.
            QString sql = QStringLiteral("select p.ID, p.HesapGrupKodu, %1 from personel p")
                              .arg(istek.yetkiKosulu.trimmed().isEmpty() ? QStringLiteral("1")
                                                                         : QLatin1Char('(') + istek.yetkiKosulu + u')');
            if (!istek.tumPersonel)
                sql += QStringLiteral(" where p.ID in (%1)").arg(Db::idList(istek.secim));
            QSqlQuery q;
            if (!Db::exec(db, sql + QStringLiteral(" order by p.ID"), {}, e, &q))
                return false;
            QList<qint64> kisiler;
            QHash<qint64, QVariant> gruplar;
            while (q.next()) {
                if (q.value(2).toInt() != 1) {
                    ++s.yetkisiz;
                    continue;
                }
                kisiler << q.value(0).toLongLong();
                gruplar.insert(kisiler.last(), q.value(1));
            }
            // When no person is allowed, nothing is deleted or written, and yazilan stays 0.
            if (kisiler.isEmpty())
                return true;
            const QString idler = Db::idList(kisiler);
            // A raise repeated for the same date replaces its rows.
            if (!Db::exec(
                    db,
                    QStringLiteral("delete from personel_ucretleri where Tarih = ? and PersonelID in (%1)").arg(idler),
                    {tarih}, e))
                return false;
            // With Tarih desc and then id desc, the first row for each person is the newest one
            // before the date; the contains check skips the older ones.
            if (!Db::exec(
                    db,
                    QStringLiteral("select PersonelID, AylikUcreti, GunlukUcreti, SaatlikUcreti, DigerUcret1, "
                                   "DigerUcret2, DigerUcret3, DigerUcret4, DigerUcret5 from personel_ucretleri "
                                   "where Tarih < ? and PersonelID in (%1) order by PersonelID, Tarih desc, id desc")
                        .arg(idler),
                    {tarih}, e, &q))
                return false;
            QHash<qint64, Ucretler> eskiler;
            while (q.next()) {
                const qint64 id = q.value(0).toLongLong();
                if (eskiler.contains(id))
                    continue;
                Ucretler u{Tutar::degerden(q.value(1)), Tutar::degerden(q.value(2)), Tutar::degerden(q.value(3)), {}};
                for (int i = 0; i < 5; ++i)
                    u.diger[i] = Tutar::degerden(q.value(4 + i));
                eskiler.insert(id, u);
            }

            // Keyed by group code, so each group is read once. A code that is not a number, or a
            // group UcretGrubuOku cannot read, caches nullopt.
            QHash<qint64, std::optional<PersonelDeposu::UcretGrubu>> grupOnbellek;
            Db::BulkRows r({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("AylikUcreti"),
                            QStringLiteral("GunlukUcreti"), QStringLiteral("SaatlikUcreti"),
                            QStringLiteral("DigerUcret1"), QStringLiteral("DigerUcret2"), QStringLiteral("DigerUcret3"),
                            QStringLiteral("DigerUcret4"), QStringLiteral("DigerUcret5")});
            const QByteArray tarihMetni = tarih.toLatin1();
            for (qint64 id : kisiler) {
                const Ucretler eski = eskiler.value(id);
                // E.g. a base of 20000 gives 22000 at a 10 rate, or 21500 with an amount of 1500;
                // it is rounded to 5 decimals. A person without a base row gets 0 by rate, or just
                // the amount.
                const Tutar aylik = (istek.mod == Oran ? eski.aylik * carpan : eski.aylik + miktar).yuvarla(5);
                QString gunluk, saatlik;
                bool sayi = false;
                const qint64 kod = gruplar.value(id).toLongLong(&sayi);
                if (!grupOnbellek.contains(kod)) {
                    PersonelDeposu::UcretGrubu g;
                    grupOnbellek.insert(kod, sayi && PersonelDeposu::UcretGrubuOku(db, kod, &g)
                                                 ? std::optional<PersonelDeposu::UcretGrubu>(g)
                                                 : std::nullopt);
                }
                if (const auto &g = grupOnbellek.value(kod)) {
                    const PersonelDeposu::TuretilmisUcret t = PersonelDeposu::TuretilmisUcretHesapla(aylik.metin(), *g);
                    gunluk = t.GunlukUcreti;
                    saatlik = t.SaatlikUcreti;
                } else {
                    // Without a work group the daily and hourly wages follow the monthly one.
                    const Tutar oranla = istek.mod == Oran      ? carpan
                                         : eski.aylik.sifirMi() ? Tutar(1)
                                                                : aylik / eski.aylik;
                    gunluk = (eski.gunluk * oranla).sabitMetin(5);
                    saatlik = (eski.saatlik * oranla).sabitMetin(5);
                }
                // Values follow the column order given to BulkRows: id, date, monthly, daily,
                // hourly, then the five other wages.
                r.number(id).plain(tarihMetni).plain(aylik.sabitMetin(5).toLatin1()).plain(gunluk.toLatin1());
                r.plain(saatlik.toLatin1());
                for (const Tutar &d : eski.diger)
                    r.plain(d.sabitMetin(5).toLatin1());
                r.endRow();
            }
            if (!Db::bulkInsert(db, QStringLiteral("personel_ucretleri"), r, e))
                return false;
            s.yazilan = r.rowCount();
            return true;
        },
        hata);
    if (ok && sonuc)
        *sonuc = s;
    return ok;
}

} // namespace TopluMaasDeposu
