#include "attendance/HareketDuzenleMotoru.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <memory>

namespace HareketDuzenle {

namespace {

const QString Bolum = QStringLiteral("HareketDuzenle");

// Dates and times as the system's short forms ("dd.MM.yyyy", "HH:mm:ss"); the ISO forms are read too.
QDate tarihOku(const QString &metin, const QDate &varsayilan)
{
    for (const char *bicim : {"dd.MM.yyyy", "yyyy-MM-dd", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(metin.trimmed(), QLatin1String(bicim));
        if (d.isValid())
            return d;
    }
    return varsayilan;
}

QTime saatOku(const QString &metin, const QTime &varsayilan)
{
    for (const char *bicim : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(metin.trimmed(), QLatin1String(bicim));
        if (t.isValid())
            return t;
    }
    return varsayilan;
}

QString saatMetni(const QTime &t)
{
    return SaatSTR(t);
}

// The keys of the table with their readers and writers.
struct Anahtar {
    const char *ad;
    bool Secimler::*bayrak = nullptr;
    QTime Secimler::*saat = nullptr;
    QString Secimler::*metin = nullptr;
};

const Anahtar Anahtarlar[] = {
    {"GirisAralik", &Secimler::girisAralik},
    {"CikisAralik", &Secimler::cikisAralik},
    {"GirisAralikBasla", nullptr, &Secimler::girisAralikBasla},
    {"GirisAralikBitis", nullptr, &Secimler::girisAralikBitis},
    {"CikisAralikBasla", nullptr, &Secimler::cikisAralikBasla},
    {"CikisAralikBitis", nullptr, &Secimler::cikisAralikBitis},
    {"GirisDuzelt", &Secimler::girisDuzelt},
    {"CikisDuzelt", &Secimler::cikisDuzelt},
    {"GirisSaat", nullptr, &Secimler::girisSaat},
    {"CikisSaat", nullptr, &Secimler::cikisSaat},
    {"GirisTolerans", &Secimler::girisTolerans},
    {"CikisTolerans", &Secimler::cikisTolerans},
    {"GirisToleransDakika", nullptr, nullptr, &Secimler::girisToleransDakika},
    {"CikisToleransDakika", nullptr, nullptr, &Secimler::cikisToleransDakika},
};

// The number of tolerance values of a side: the minutes typed + 1 when the tolerance is on, else 1.
int toleransAdedi(bool acik, const QString &dakika)
{
    if (!acik)
        return 1;
    bool ok = false;
    const int d = dakika.trimmed().toInt(&ok);
    return (ok ? std::max(0, d) : 0) + 1;
}

// A clock-range condition on a time column; a range whose end is before its start runs across midnight.
QString aralikKosulu(const QString &sutun, const QTime &basla, const QTime &bitis, QVariantList &baglar)
{
    baglar << SaatSTR(basla) << SaatSTR(bitis);
    if (ZamanDakika(bitis) >= ZamanDakika(basla))
        return QStringLiteral(" and (%1 between ? and ?)").arg(sutun);
    return QStringLiteral(" and ((%1 >= ?) or (%1 <= ?))").arg(sutun);
}

} // namespace

Secimler SecimleriOku(IniFile &ini, const QDate &bugun)
{
    Secimler s;
    s.tarihBasla = tarihOku(ini.readString(Bolum, QStringLiteral("TarihBasla")), bugun);
    s.tarihBitis = tarihOku(ini.readString(Bolum, QStringLiteral("TarihBitis")), bugun);
    const Secimler varsayilan;
    for (const Anahtar &a : Anahtarlar) {
        const QString ad = QLatin1String(a.ad);
        const bool var = ini.valueExists(Bolum, ad);
        if (a.bayrak) {
            s.*a.bayrak = ini.readBool(Bolum, ad, varsayilan.*a.bayrak);
            if (!var)
                ini.writeBool(Bolum, ad, varsayilan.*a.bayrak);
        } else if (a.saat) {
            s.*a.saat = saatOku(ini.readString(Bolum, ad), varsayilan.*a.saat);
            if (!var)
                ini.writeString(Bolum, ad, saatMetni(varsayilan.*a.saat));
        } else {
            // The minutes box takes digits only.
            QString m = ini.readString(Bolum, ad, varsayilan.*a.metin);
            m.removeIf([](QChar c) { return !c.isDigit(); });
            s.*a.metin = m;
            if (!var)
                ini.writeString(Bolum, ad, varsayilan.*a.metin);
        }
    }
    return s;
}

bool SecimleriYaz(IniFile &ini, const Secimler &s)
{
    bool ok = ini.writeString(Bolum, QStringLiteral("TarihBasla"), s.tarihBasla.toString(QStringLiteral("dd.MM.yyyy")));
    ok =
        ini.writeString(Bolum, QStringLiteral("TarihBitis"), s.tarihBitis.toString(QStringLiteral("dd.MM.yyyy"))) && ok;
    for (const Anahtar &a : Anahtarlar) {
        const QString ad = QLatin1String(a.ad);
        if (a.bayrak)
            ok = ini.writeBool(Bolum, ad, s.*a.bayrak) && ok;
        else if (a.saat)
            ok = ini.writeString(Bolum, ad, saatMetni(s.*a.saat)) && ok;
        else
            ok = ini.writeString(Bolum, ad, s.*a.metin) && ok;
    }
    return ok;
}

QString RedMetni(Red red)
{
    switch (red) {
    case TarihYok:
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarih aralığını seçiniz.");
    case TarihSirasi:
        return QStringLiteral(
            "Başlangıç tarihi bitiş tarihinden büyük olamaz. Lütfen tarih aralığını yeniden seçiniz.");
    case DuzeltmeYok:
        return QStringLiteral("Giriş ya da Çıkış saatini düzelt seçeneklerinden en az birini seçiniz.");
    case PersonelYok:
        return QStringLiteral("Düzeltme yapacağınız personeli seçiniz.");
    case RedYok:
        break;
    }
    return QString();
}

Red Denetle(const Secimler &s, const Kapsam &k)
{
    if (!s.tarihBasla.isValid() || !s.tarihBitis.isValid())
        return TarihYok;
    if (s.tarihBitis < s.tarihBasla)
        return TarihSirasi;
    if (!s.girisDuzelt && !s.cikisDuzelt)
        return DuzeltmeYok;
    if (!k.tumPersonel && !k.secimVar)
        return PersonelYok;
    return RedYok;
}

RastgeleKaynak SaatleTohumlanmis()
{
    auto uretec = std::make_shared<QRandomGenerator>(quint32(QDateTime::currentMSecsSinceEpoch()));
    return [uretec](int adet) { return adet <= 1 ? 0 : int(uretec->bounded(adet)); };
}

namespace {

// The targets and tolerance counts of a run's choices, worked out once for all its movements.
class Kural
{
public:
    explicit Kural(const Secimler &s)
        : m_giris(s.girisDuzelt), m_cikis(s.cikisDuzelt), m_ge(ZamanDakika(s.girisSaat)),
          m_ce(ZamanDakika(s.cikisSaat)), m_tg(toleransAdedi(s.girisTolerans, s.girisToleransDakika)),
          m_tc(toleransAdedi(s.cikisTolerans, s.cikisToleransDakika))
    {}

    Duzeltme uygula(const QDate &tarih, const RastgeleKaynak &rastgele) const
    {
        Duzeltme d;
        d.tarih = tarih;
        if (m_giris) {
            // An entry spread before midnight belongs to the previous day.
            int m = m_ge - rastgele(m_tg);
            if (m < 0) {
                d.tarih = tarih.addDays(-1);
                m += 1440;
            }
            d.girisDakika = m;
        }
        if (m_cikis) {
            // An exit spread past midnight stays on the movement's day.
            int m = m_ce + rastgele(m_tc);
            if (m >= 1440)
                m -= 1440;
            d.cikisDakika = m;
        }
        return d;
    }

private:
    bool m_giris, m_cikis;
    int m_ge, m_ce, m_tg, m_tc;
};

} // namespace

Duzeltme HareketiDuzelt(const Secimler &s, const QDate &tarih, const RastgeleKaynak &rastgele)
{
    return Kural(s).uygula(tarih, rastgele);
}

namespace {

// A person in scope, with the hire and leaving dates that narrow the range of his movements.
struct Kisi {
    qint64 id;
    QDate giris, cikis;
};

// A movement to correct.
struct Satir {
    qint64 id, kisi;
    QDate tarih;
};

// The persons in scope in card order.
bool kisileriOku(QSqlDatabase db, const Kapsam &k, QVector<Kisi> *kisiler, QString *hata)
{
    QString sql = QStringLiteral("Select p.id, p.GirisTarihi, p.CikisTarihi from Personel p where (%1)")
                      .arg(k.yetkiKosulu.isEmpty() ? QStringLiteral("0 = 1") : k.yetkiKosulu);
    if (!k.tumPersonel)
        sql += QStringLiteral(" and p.id in (%1)").arg(Db::idList(k.secim));
    return Db::readRows(
        db, sql + QStringLiteral(" order by p.KartNo, p.id"), {},
        [&](const Db::RawRow &r) {
            kisiler->append({r.number(0), r.date(1), r.date(2)});
        },
        hata);
}

// Their movements of the range, read by the (PersonelID, Tarih) key alone, each person's by date
// and id.
bool hareketleriOku(QSqlDatabase db, const Secimler &s, const QVector<Kisi> &kisiler,
                    QHash<qint64, QVector<QPair<qint64, QDate>>> *hareketleri, QString *hata)
{
    if (kisiler.isEmpty())
        return true;
    QList<qint64> idler;
    idler.reserve(kisiler.size());
    for (const Kisi &kisi : kisiler)
        idler << kisi.id;
    QVariantList baglar = {TarihSQL(s.tarihBasla), TarihSQL(s.tarihBitis)};
    QString sql = QStringLiteral("Select h.id, h.PersonelID, h.Tarih from Hareketler h where (") +
                  Db::idCondition(QStringLiteral("h.PersonelID"), idler) +
                  QStringLiteral(") and (h.Tarih between ? and ?)");
    if (s.girisAralik)
        sql += aralikKosulu(QStringLiteral("h.GirisSaat"), s.girisAralikBasla, s.girisAralikBitis, baglar);
    if (s.cikisAralik)
        sql += aralikKosulu(QStringLiteral("h.CikisSaat"), s.cikisAralikBasla, s.cikisAralikBitis, baglar);
    return Db::readRows(
        db, sql + QStringLiteral(" order by h.PersonelID, h.Tarih, h.id"), baglar,
        [&](const Db::RawRow &r) {
            (*hareketleri)[r.number(1)].append({r.number(0), r.date(2)});
        },
        hata);
}

// The movements to correct in card order, those outside a person's employment left out.
bool duzeltilecekleriOku(QSqlDatabase db, const Secimler &s, const Kapsam &k, QVector<Satir> *satirlar, QString *hata)
{
    QVector<Kisi> kisiler;
    QHash<qint64, QVector<QPair<qint64, QDate>>> hareketleri;
    if (!kisileriOku(db, k, &kisiler, hata) || !hareketleriOku(db, s, kisiler, &hareketleri, hata))
        return false;
    for (const Kisi &kisi : std::as_const(kisiler)) {
        for (const auto &[id, tarih] : hareketleri.value(kisi.id)) {
            if (!k.tarihleriDikkateAlma &&
                ((kisi.giris.isValid() && tarih < kisi.giris) || (kisi.cikis.isValid() && tarih > kisi.cikis)))
                continue;
            satirlar->append({id, kisi.id, tarih});
        }
    }
    return true;
}

// The end of the part that starts at `bas`: whole persons of at least `parti` movements, or the
// rest.
int partiSonu(const QVector<Satir> &satirlar, int bas, int parti)
{
    int i = bas;
    while (i < satirlar.size() && (i - bas < parti || satirlar.at(i).kisi == satirlar.at(i - 1).kisi))
        ++i;
    return i;
}

// Writes parts of a run. A part's new times go to the server as one bulk load and into the
// movements by one joined UPDATE that sets the corrected sides and their stamps; the few movements
// moved to the day before get their day and both stamps by a second one. The draws are made
// before a part's transaction, so that a retried transaction writes the same times.
class PartiYazici
{
public:
    PartiYazici(const Secimler &s, const Kapsam &k) : m_kural(s)
    {
        QStringList atamalar;
        for (const auto &[duzelt, taraf] :
             {std::pair{s.girisDuzelt, QStringLiteral("Giris")}, std::pair{s.cikisDuzelt, QStringLiteral("Cikis")}}) {
            if (!duzelt)
                continue;
            m_sutunlar << taraf + QStringLiteral("Saat");
            m_tanimlar << taraf + QStringLiteral("Saat time");
            atamalar << QStringLiteral("h.%1Saat = d.%1Saat, h.%1Mudahale = %2").arg(taraf).arg(k.kullaniciId);
        }
        // The movements' key narrowed to the ids of the part, so that the server reads no more of
        // the table than it must, whichever side it walks first.
        m_saatler = QStringLiteral("update Hareketler h inner join gecici_hareket_saatleri d on d.id = h.id "
                                   "set ") +
                    atamalar.join(QStringLiteral(", ")) + QStringLiteral(" where h.id between ? and ?");
        m_gunler = QStringLiteral("update Hareketler h inner join gecici_hareket_gunleri d on d.id = h.id set h.Tarih "
                                  "= d.Tarih, h.GirisMudahale = %1, h.CikisMudahale = %1")
                       .arg(k.kullaniciId);
    }

    // Corrects satirlar[bas .. son) in one transaction; the persons it held in `kisiSayisi`.
    bool yaz(QSqlDatabase db, const QVector<Satir> &satirlar, int bas, int son, const RastgeleKaynak &rastgele,
             int *kisiSayisi, QString *hata) const
    {
        Db::BulkRows degerler(m_sutunlar);
        Db::BulkRows tasinan({QStringLiteral("id"), QStringLiteral("Tarih")});
        *kisiSayisi = 0;
        qint64 enKucuk = satirlar.at(bas).id, enBuyuk = enKucuk;
        for (int i = bas; i < son; ++i) {
            const Satir &h = satirlar.at(i);
            if (i == bas || h.kisi != satirlar.at(i - 1).kisi)
                ++*kisiSayisi;
            enKucuk = std::min(enKucuk, h.id);
            enBuyuk = std::max(enBuyuk, h.id);
            const Duzeltme d = m_kural.uygula(h.tarih, rastgele);
            degerler.number(h.id);
            if (d.girisDakika >= 0)
                degerler.timeOfDay(d.girisDakika * 60);
            if (d.cikisDakika >= 0)
                degerler.timeOfDay(d.cikisDakika * 60);
            degerler.endRow();
            // A movement moved to another day is a hand edit of both sides, as in the one-day editor.
            if (d.tarih != h.tarih)
                tasinan.number(h.id).date(d.tarih).endRow();
        }
        return Db::transaction(
            db,
            [&](QString *e) {
                return Db::loadTempTable(db, QStringLiteral("gecici_hareket_saatleri"),
                                         QLatin1Char('(') + m_tanimlar.join(QStringLiteral(", ")) +
                                             QStringLiteral(") engine=memory"),
                                         degerler, e) &&
                       Db::exec(db, m_saatler, {enKucuk, enBuyuk}, e) &&
                       (tasinan.isEmpty() ||
                        (Db::loadTempTable(db, QStringLiteral("gecici_hareket_gunleri"),
                                           QStringLiteral("(id int unsigned primary key, Tarih date) engine=memory"),
                                           tasinan, e) &&
                         Db::exec(db, m_gunler, {}, e)));
            },
            hata);
    }

private:
    const Kural m_kural;
    QStringList m_sutunlar{QStringLiteral("id")}, m_tanimlar{QStringLiteral("id int unsigned primary key")};
    QString m_saatler, m_gunler;
};

} // namespace

bool Calistir(QSqlDatabase db, const Secimler &s, const Kapsam &k, const RastgeleKaynak &rastgele, Sonuc *sonuc,
              QString *hata, const std::function<void(int)> &ilerleme, const std::atomic<bool> *durdur, int partiSatir)
{
    Sonuc toplam;
    if (sonuc)
        *sonuc = toplam;
    if (Denetle(s, k) != RedYok) {
        if (hata)
            *hata = RedMetni(Denetle(s, k));
        return false;
    }
    QVector<Satir> satirlar;
    if (!duzeltilecekleriOku(db, s, k, &satirlar, hata))
        return false;

    const int n = int(satirlar.size());
    int sonYuzde = -1;
    auto bildir = [&](int yapilan) {
        const int yuzde = n > 0 ? int(qint64(yapilan) * 100 / n) : 100;
        if (yuzde != sonYuzde && ilerleme)
            ilerleme(yuzde);
        sonYuzde = yuzde;
    };
    bildir(0);
    // Written in parts of whole persons, each part in a transaction of its own: a stop comes
    // between persons.
    const PartiYazici yazici(s, k);
    const int parti = std::max(1, partiSatir);
    for (int i = 0; i < n;) {
        if (durdur && durdur->load())
            break;
        const int son = partiSonu(satirlar, i, parti);
        int kisiSayisi = 0;
        if (!yazici.yaz(db, satirlar, i, son, rastgele, &kisiSayisi, hata))
            return false;
        toplam.kisi += kisiSayisi;
        toplam.satir += son - i;
        if (sonuc)
            *sonuc = toplam;
        i = son;
        bildir(i);
    }
    if (sonuc)
        *sonuc = toplam;
    return true;
}

} // namespace HareketDuzenle
