/*
 * Finds the persons who hold a batch's punched cards and stores them in an AktarimDurumu:
 * kartSahibi maps a folded card text to its owner, and kisiler maps an id to its person. For a
 * large run, KartTablosunuOku reads the personnel table whole, range by range, into a KartTablosu,
 * and tablodanBul answers digit-only texts from that table. Other texts, or every text when there
 * is no table, are asked of the server in IN lists. Wherever several persons hold one text, the
 * lowest id is kept.
 */
#include "terminals/import/KartDizini.h"

#include "platform/db/Database.h"
#include "terminals/import/AktarimSinirlari.h"
#include "terminals/import/BekleyenSatirlar.h"

#include <QSqlQuery>
#include <algorithm>

using namespace AktarimSinirlari;
using namespace ImportDetail;

// A person as the card lookups read it: the columns of kKisiKolonlari.
static const QLatin1String kKisiKolonlari("ID, KartNo, KartNo2, GirisTarihi, CikisTarihi, HesapGrupKodu, Kurum, "
                                          "Departman, Bolum, AltBolum1, AltBolum2, AltBolum3");

// Column 0 gives the id. FiltreGruplari 2..7 take columns 6..11 (4 + f), so f = 2 is Kurum and f =
// 7 is AltBolum3. The card columns 1 and 2 are left to the callers.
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
    // True only for a non-empty text made of the ASCII digits 0-9 alone.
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
    // A null min means the table is empty, so *t stays reset with an empty sahip, and tablodanBul
    // then answers nothing before it would index a range.
    if (!q.next() || q.value(0).isNull())
        return true; // no persons
    const qint64 enAz = q.value(0).toLongLong(), enCok = q.value(1).toLongLong();
    // Example: ids 1..100 with parca 8 give boy 99/8 + 1 = 13 and ranges 1-13 through 92-100. Ids
    // 1..10 with parca 8 give boy 2, so ranges 5 to 7 start past 10 and read nothing.
    parca = int(std::clamp<qint64>(parca, 1, enCok - enAz + 1));
    t->enAz = enAz;
    t->boy = (enCok - enAz) / parca + 1;
    t->kisiler.resize(parca);
    // Each range has its own owner map and error text, and only range k writes t->kisiler[k], so
    // the side-by-side readers share no container.
    std::vector<QHash<QString, qint64>> sahip(parca); // each range's, merged below
    std::vector<QString> hatalar(parca);
    std::vector<char> okundu(parca, 0);
    const auto oku = [&](int k, QSqlDatabase c) {
        okundu[k] = 1;
        const qint64 ilk = enAz + k * t->boy, son = std::min(enCok, ilk + t->boy - 1);
        // A failed read that left no message gets a fixed text, so the error check below still
        // sees that range.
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
    // Ranges the side-by-side run left unread (okundu still 0) are read here one after another on
    // db. Range 0 is not rechecked.
    for (int k = 1; k < parca; ++k)
        if (!okundu[k])
            oku(k, db);
    if (komut)
        *komut += parca;
    // The first error in range order is reported. *t is then left with kisiler filled and sahip
    // empty.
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
    // A text already owned in d answers at once, whether the table or the server gave that owner.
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
        // A blank text, or one with any non-digit, is left to the server. Blank texts are dropped
        // from the returned list but still get -1 in sahipleri, which keeps sahipleri aligned with
        // kartlar.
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
        // Texts the table answers are never put into sorulan, so a later call without a table
        // would still ask for them.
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
        // The list is bound twice, once for each IN clause, so 3 cards give 6 values.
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
                    // A row's other card column is recorded only if that text was asked at some
                    // point while this sorulan lived.
                    if (!sorulan.contains(a))
                        continue;
                    auto it = d.kartSahibi.find(a);
                    if (it == d.kartSahibi.end() || *it > k.ID)
                        d.kartSahibi.insert(a, k.ID);
                }
            },
            hata);
        // A failing chunk stops the remaining chunks, but owners from earlier chunks stay in d.
        if (!ok)
            return false;
    }
    return true;
}

QStringList BulunmayanlarinDenemeleri(const QStringList &kartlar, const AktarimDurumu &d)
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
    const QStringList denemeler = BulunmayanlarinDenemeleri(kartlar, d);
    return denemeler.isEmpty() || KartSahipleriniYukle(db, denemeler, d, sorulan, komut, hata, tablo);
}

QStringList SatirlarinKartlari(const QVector<TransferSatiri> &satirlar, QDate *enErken, QDate *enGec)
{
    QStringList kartlar;
    QSet<QString> gorulen;
    for (const TransferSatiri &s : satirlar) {
        const QDate gun = transferTarihi(s.Tarih);
        // Rows without a valid day, with a negative time or with a blank card give no card and do
        // not move the day bounds. enErken and enGec must be non-null and are only widened, so
        // valid values passed in remain bounds.
        if (!gun.isValid() || transferSaati(s.Saat) < 0 || s.KartNo.trimmed().isEmpty())
            continue;
        if (!enErken->isValid() || gun < *enErken)
            *enErken = gun;
        if (!enGec->isValid() || gun > *enGec)
            *enGec = gun;
        // Duplicates are judged by the raw text, not the folded key.
        if (!gorulen.contains(s.KartNo)) {
            gorulen.insert(s.KartNo);
            kartlar << s.KartNo;
        }
    }
    return kartlar;
}
