#include "core/IzinDeposu.h"

#include "core/YillikIzinDeposu.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

namespace IzinDeposu {

namespace {

// A date the user set: the date boxes' blank stands in far before this.
bool ayarli(const QDate &d)
{
    return d.isValid() && d >= QDate(1927, 5, 18);
}

QString gunMetni(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate tarihDegeri(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDate d = v.typeId() == QMetaType::QDate
                        ? v.toDate()
                        : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && d.year() > 1000 ? d : QDate();
}

Kisi kisiOku(const QSqlQuery &q)
{
    return {q.value(0).toLongLong(), tarihDegeri(q.value(1)), tarihDegeri(q.value(2)), q.value(3).toLongLong()};
}

const QString kisiSorgusu = QStringLiteral("select id, GirisTarihi, CikisTarihi, HesapGrupKodu from personel");

// The first and last day of the range that lie within the person's employment (invalid when
// none does). An unset start means the start of the employment.
bool kesisim(const Istek &istek, const Kisi &k, QDate *bas, QDate *bit)
{
    *bas = istek.baslangic.isValid() ? istek.baslangic : k.giris;
    *bit = istek.bitis;
    if (k.giris.isValid() && (!bas->isValid() || *bas < k.giris))
        *bas = k.giris;
    if (k.cikis.isValid() && *bit > k.cikis)
        *bit = k.cikis;
    return bit->isValid() && (!bas->isValid() || *bas <= *bit);
}

// "and dayofweek(Tarih) not in (...)" for the excluded weekend days (Sunday 1, Saturday 7).
QString haftaSonuKosulu(const Istek &istek)
{
    QStringList gunler;
    if (istek.pazarHaric)
        gunler << QStringLiteral("1");
    if (istek.cumartesiHaric)
        gunler << QStringLiteral("7");
    return gunler.isEmpty() ? QString()
                            : QStringLiteral(" and dayofweek(Tarih) not in (%1)").arg(gunler.join(QLatin1Char(',')));
}

// The days of the range within the person's employment, weekends included: the most rows the
// person can have written or deleted, by which a run is cut into parts.
qint64 gunSayisi(const Istek &istek, const Kisi &k)
{
    QDate bas, bit;
    if (!kesisim(istek, k, &bas, &bit))
        return 0;
    return bas.isValid() ? bas.daysTo(bit) + 1 : 1;
}

// Writes (or deletes) the leave of a part of the persons and books it on their entitlements,
// in the caller's transaction, in a few statements whatever the number of persons.
class Yazici
{
public:
    Yazici(QSqlDatabase db, const Istek &istek, const YillikIzinDeposu::Planlar *planlar)
        : m_db(db), m_istek(istek), m_planlar(planlar)
    {}

    // `satir` gets the rows written or deleted.
    bool parti(const QList<Kisi> &kisiler, int *satir, QString *e)
    {
        *satir = 0;
        QHash<qint64, int> sayilar;
        if (!(m_istek.mevcutlariSil ? sil(kisiler, &sayilar, e) : yaz(kisiler, &sayilar, e)))
            return false;
        QList<YillikIzinDeposu::Kullanim> kullanimlar;
        for (const Kisi &k : kisiler) {
            const int n = sayilar.value(k.id);
            *satir += n;
            if (n > 0 && m_planlar)
                kullanim(k, n, &kullanimlar);
        }
        return kullanimlar.isEmpty() ||
               YillikIzinDeposu::KullanimlariIsle(
                   m_db, *m_planlar, kullanimlar,
                   m_istek.mevcutlariSil ? YillikIzinDeposu::Yon::IadeEt : YillikIzinDeposu::Yon::Dus, e);
    }

private:
    bool yaz(const QList<Kisi> &kisiler, QHash<qint64, int> *sayilar, QString *e)
    {
        Db::BulkRows rows({QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("Basla"),
                           QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"), QStringLiteral("TatilID"),
                           QStringLiteral("Aciklama"), QStringLiteral("NedenIzin")});
        const bool saatlik = m_istek.saatlik;
        const int basla = saatlik ? m_istek.basla.msecsSinceStartOfDay() / 1000 : 0;
        const int bitis = saatlik ? m_istek.bitis_saat.msecsSinceStartOfDay() / 1000 : 0;
        for (const Kisi &k : kisiler) {
            const QList<QDate> gunler =
                IzinGunleri(m_istek.baslangic, m_istek.bitis, k, m_istek.cumartesiHaric, m_istek.pazarHaric);
            for (const QDate &d : gunler) {
                rows.number(k.id)
                    .date(d)
                    .timeOfDay(basla)
                    .timeOfDay(bitis)
                    .number(saatlik ? 1 : 0)
                    .number(m_istek.tatilId)
                    .text(m_istek.aciklama)
                    .number(0);
                rows.endRow();
            }
            sayilar->insert(k.id, int(gunler.size()));
        }
        return rows.isEmpty() || Db::bulkInsert(m_db, QStringLiteral("personelizin"), rows, e);
    }

    // One DELETE that hands back whose rows it took.
    bool sil(const QList<Kisi> &kisiler, QHash<qint64, int> *sayilar, QString *e)
    {
        // The persons by their range within the employment: most share the request's own.
        QMap<QPair<QDate, QDate>, QList<qint64>> araliklar;
        for (const Kisi &k : kisiler) {
            QDate bas, bit;
            if (kesisim(m_istek, k, &bas, &bit))
                araliklar[{bas, bit}] << k.id;
        }
        if (araliklar.isEmpty())
            return true;
        QStringList parcalar;
        QVariantList baglar{m_istek.tatilId};
        for (auto it = araliklar.cbegin(); it != araliklar.cend(); ++it) {
            const auto &[bas, bit] = it.key();
            parcalar << QLatin1Char('(') + Db::idCondition(QStringLiteral("PersonelId"), it.value()) +
                            (bas.isValid() ? QStringLiteral(" and Tarih between ? and ?)")
                                           : QStringLiteral(" and Tarih <= ?)"));
            if (bas.isValid())
                baglar << gunMetni(bas);
            baglar << gunMetni(bit);
        }
        return Db::readRows(
            m_db,
            QStringLiteral("delete from personelizin where TatilID = ? and (") + parcalar.join(QStringLiteral(" or ")) +
                QLatin1Char(')') + haftaSonuKosulu(m_istek) + QStringLiteral(" returning PersonelId"),
            baglar, [&](const Db::RawRow &r) { ++(*sayilar)[r.number(0)]; }, e);
    }

    // The person's rows booked on the entitlement year of the range's start, when his scheme
    // counts the type as annual leave.
    void kullanim(const Kisi &k, int n, QList<YillikIzinDeposu::Kullanim> *kullanimlar) const
    {
        const YillikIzinDeposu::Ayar ayar = m_planlar->grupAyari(k.grup);
        if (!ayar.yillikMi(m_istek.tatilId))
            return;
        // The year of the first day the range touches within the employment: a range that
        // starts before the employment would otherwise look for the year before it and book
        // nothing.
        QDate bas, bit;
        kesisim(m_istek, k, &bas, &bit);
        *kullanimlar << YillikIzinDeposu::Kullanim{{k.id, k.giris}, ayar, n, bas.isValid() ? bas : m_istek.baslangic};
    }

    QSqlDatabase m_db;
    const Istek &m_istek;
    const YillikIzinDeposu::Planlar *m_planlar; // null: nothing is booked
};

} // namespace

bool IzinTipleri(QSqlDatabase db, QList<QPair<qint64, QString>> *tipler, QString *hata)
{
    tipler->clear();
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select id, TatilAdi from tatiller order by TatilAdi, id"), {}, hata))
        return false;
    while (q.next())
        *tipler << qMakePair(q.value(0).toLongLong(), q.value(1).toString());
    return true;
}

QString AralikKontrolu(const Istek &istek)
{
    if (!istek.baslangic.isValid() || !istek.bitis.isValid())
        return QStringLiteral("Tarih Seçimi Yapılmamış...");
    if (istek.bitis < istek.baslangic)
        return QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...");
    if (istek.tatilId <= 0)
        return QStringLiteral("Lütfen izin tipini seçin...");
    const QDate sinir(1980, 1, 1);
    if (istek.baslangic < sinir || istek.bitis < sinir)
        return QStringLiteral("Seçilen tarihler çok küçük.");
    if (istek.baslangic.daysTo(istek.bitis) >= 368)
        return QStringLiteral("Tarihler arasındaki fark 1 yıldan büyük olamaz.");
    return {};
}

QString TopluKontrol(const Istek &istek)
{
    const bool bas = ayarli(istek.baslangic), bit = ayarli(istek.bitis);
    // A delete needs an end; without a start it reaches back to each person's employment.
    if (istek.mevcutlariSil ? !bit : !(bas && bit))
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.");
    if (bas && istek.bitis < istek.baslangic)
        return QStringLiteral(
            "Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz.");
    if (!istek.mevcutlariSil && istek.baslangic.daysTo(istek.bitis) >= 368)
        return QStringLiteral("Tarihler arasındaki fark 1 yıldan büyük olamaz.");
    if (istek.tatilId <= 0)
        return QStringLiteral("İzin tipi seçilmemiş. Lütfen izin tipini seçiniz.");
    if (istek.saatlik && istek.basla.msecsSinceStartOfDay() / 60000 == 0 &&
        istek.bitis_saat.msecsSinceStartOfDay() / 60000 == 0)
        return QStringLiteral("Saatlik izin verildiğinde izin saatleri girilmek zorundadır. Lütfen izin saatlerini "
                              "giriniz.");
    if (!istek.tumPersonel && !istek.secimVar)
        return QStringLiteral("Lütfen izin verilecek personeli seçiniz.");
    return {};
}

QList<QDate> IzinGunleri(const QDate &bas, const QDate &bit, const Kisi &kisi, bool cumartesiHaric, bool pazarHaric)
{
    Istek i;
    i.baslangic = bas;
    i.bitis = bit;
    QDate ilk, son;
    QList<QDate> gunler;
    if (!bas.isValid() || !kesisim(i, kisi, &ilk, &son))
        return gunler;
    for (QDate d = ilk; d <= son; d = d.addDays(1)) {
        const int g = d.dayOfWeek();
        if ((g == Qt::Saturday && cumartesiHaric) || (g == Qt::Sunday && pazarHaric))
            continue;
        gunler << d;
    }
    return gunler;
}

bool KisiyeIzinVer(QSqlDatabase db, qint64 personelId, const Istek &istek, bool yillikIzinHesapla, Sonuc *sonuc,
                   QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q, kisiSorgusu + QStringLiteral(" where id = ?"), {personelId}, hata))
        return false;
    QList<Kisi> kisi;
    if (q.next())
        kisi << kisiOku(q);
    Istek tek = istek;
    tek.mevcutlariSil = false;
    tek.saatlik = false;
    return TopluUygula(db, tek, kisi, yillikIzinHesapla, {}, sonuc, hata);
}

bool TopluKisiler(QSqlDatabase db, const Istek &istek, const QString &yetkiKosulu, QList<Kisi> *kisiler, QString *hata)
{
    kisiler->clear();
    QString sql = kisiSorgusu + QStringLiteral(" where (") +
                  (yetkiKosulu.isEmpty() ? QStringLiteral("0 = 1") : yetkiKosulu) + QLatin1Char(')');
    if (!istek.tumPersonel)
        sql += QStringLiteral(" and id in (%1)").arg(Db::idList(istek.secim));
    QSqlQuery q(db);
    if (!Db::run(db, &q, sql + QStringLiteral(" order by id"), {}, hata))
        return false;
    while (q.next())
        *kisiler << kisiOku(q);
    return true;
}

bool TopluUygula(QSqlDatabase db, const Istek &istek, const QList<Kisi> &kisiler, bool yillikIzinHesapla,
                 const std::function<bool(int)> &ilerleme, Sonuc *sonuc, QString *hata, int partiSatir)
{
    *sonuc = Sonuc();
    // The schemes of the persons' groups and their plans, once for the run; no entitlement is
    // read when the type is annual leave in none of them.
    YillikIzinDeposu::Planlar planlar;
    bool yillik = false;
    if (yillikIzinHesapla && !kisiler.isEmpty()) {
        QSet<qint64> gruplar;
        for (const Kisi &k : kisiler)
            gruplar.insert(k.grup);
        if (!planlar.oku(db, gruplar.values(), hata))
            return false;
        yillik = planlar.yillikVar(istek.tatilId);
    }
    Yazici yazici(db, istek, yillik ? &planlar : nullptr);
    // Parts of whole persons, each in a transaction of its own, so that no statement outlives
    // the server's time-out and a stop comes between parts.
    const qsizetype n = kisiler.size();
    for (qsizetype i = 0; i < n;) {
        qsizetype j = i;
        for (qint64 gunler = 0; j < n; ++j) {
            const qint64 g = gunSayisi(istek, kisiler.at(j));
            if (j > i && gunler + g > partiSatir)
                break;
            gunler += g;
        }
        const QList<Kisi> parca = kisiler.mid(i, j - i);
        int satir = 0;
        if (!Db::transaction(
                db, [&](QString *e) { return yazici.parti(parca, &satir, e); }, hata))
            return false;
        sonuc->satir += satir;
        sonuc->kisi = int(j);
        i = j;
        if (ilerleme && !ilerleme(sonuc->kisi) && i < n) {
            sonuc->durduruldu = true;
            return true;
        }
    }
    return true;
}

} // namespace IzinDeposu
