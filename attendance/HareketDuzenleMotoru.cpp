#include "attendance/HareketDuzenleMotoru.h"

#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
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

struct Kisi {
    qint64 id = 0;
    QDate girisTarihi, cikisTarihi;
};

// One UPDATE for many rows: each column set per row by id.
class TopluGuncelleme
{
public:
    void ekle(qint64 id, const QString &sutun, const QVariant &deger)
    {
        m_sutunlar[sutun].append({id, deger});
        if (!m_idler.contains(id))
            m_idler << id;
    }
    bool bosMu() const { return m_idler.isEmpty(); }
    bool calistir(QSqlDatabase db, QString *hata)
    {
        QStringList atamalar;
        QVariantList baglar;
        for (auto it = m_sutunlar.cbegin(); it != m_sutunlar.cend(); ++it) {
            QString durum = QStringLiteral("%1 = CASE id").arg(it.key());
            for (const auto &[id, deger] : it.value()) {
                durum += QStringLiteral(" WHEN ? THEN ?");
                baglar << id << deger;
            }
            atamalar << durum + QStringLiteral(" ELSE %1 END").arg(it.key());
        }
        const QString sql = QStringLiteral("Update Hareketler set %1 where id in (%2)")
                                .arg(atamalar.join(QStringLiteral(", ")), Db::idList(m_idler));
        m_sutunlar.clear();
        m_idler.clear();
        return Db::exec(db, sql, baglar, hata);
    }

private:
    QMap<QString, QList<QPair<qint64, QVariant>>> m_sutunlar;
    QList<qint64> m_idler;
};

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

Duzeltme HareketiDuzelt(const Secimler &s, const QDate &tarih, const RastgeleKaynak &rastgele)
{
    Duzeltme d;
    d.tarih = tarih;
    if (s.girisDuzelt) {
        // An entry spread before midnight belongs to the previous day.
        int m = ZamanDakika(s.girisSaat) - rastgele(toleransAdedi(s.girisTolerans, s.girisToleransDakika));
        if (m < 0) {
            d.tarih = tarih.addDays(-1);
            m += 1440;
        }
        d.girisDakika = m;
    }
    if (s.cikisDuzelt) {
        // An exit spread past midnight stays on the movement's day.
        int m = ZamanDakika(s.cikisSaat) + rastgele(toleransAdedi(s.cikisTolerans, s.cikisToleransDakika));
        if (m >= 1440)
            m -= 1440;
        d.cikisDakika = m;
    }
    return d;
}

bool Calistir(QSqlDatabase db, const Secimler &s, const Kapsam &k, const RastgeleKaynak &rastgele, Sonuc *sonuc,
              QString *hata, const std::function<void(int)> &ilerleme, const std::atomic<bool> *durdur)
{
    Sonuc toplam;
    if (sonuc)
        *sonuc = toplam;
    if (Denetle(s, k) != RedYok) {
        if (hata)
            *hata = RedMetni(Denetle(s, k));
        return false;
    }
    QString sql = QStringLiteral("Select p.id, p.GirisTarihi, p.CikisTarihi from Personel p where (%1)")
                      .arg(k.yetkiKosulu.isEmpty() ? QStringLiteral("0 = 1") : k.yetkiKosulu);
    if (!k.tumPersonel)
        sql += QStringLiteral(" and p.id in (%1)").arg(Db::idList(k.secim));
    sql += QStringLiteral(" order by p.KartNo, p.id");
    QList<Kisi> kisiler;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Db::exec(db, sql, {}, hata, &q))
            return false;
        while (q.next())
            kisiler.append({q.value(0).toLongLong(), Puantaj::detail::TarihDegeri(q.value(1)),
                            Puantaj::detail::TarihDegeri(q.value(2))});
    }

    QVariantList aralikBaglari;
    QString araliklar;
    if (s.girisAralik)
        araliklar += aralikKosulu(QStringLiteral("GirisSaat"), s.girisAralikBasla, s.girisAralikBitis, aralikBaglari);
    if (s.cikisAralik)
        araliklar += aralikKosulu(QStringLiteral("CikisSaat"), s.cikisAralikBasla, s.cikisAralikBitis, aralikBaglari);
    const QString satirSorgusu =
        QStringLiteral("Select id, Tarih from Hareketler where (PersonelID=?) and (Tarih between ? and ?)") +
        araliklar + QStringLiteral(" order by Tarih, id");
    const QString kullanici = QString::number(k.kullaniciId);

    const int n = int(kisiler.size());
    int sonYuzde = -1;
    auto bildir = [&](double ilerlenen) {
        const int yuzde = n > 0 ? int(ilerlenen * 100 / n) : 100;
        if (yuzde != sonYuzde && ilerleme)
            ilerleme(yuzde);
        sonYuzde = yuzde;
    };
    bildir(0);
    for (int i = 0; i < n; ++i) {
        if (durdur && durdur->load())
            break;
        const Kisi &kisi = kisiler.at(i);
        QDate bas = s.tarihBasla, son = s.tarihBitis;
        if (!k.tarihleriDikkateAlma) {
            if (kisi.girisTarihi.isValid() && kisi.girisTarihi > bas)
                bas = kisi.girisTarihi;
            if (kisi.cikisTarihi.isValid() && kisi.cikisTarihi < son)
                son = kisi.cikisTarihi;
        }
        QList<QPair<qint64, QDate>> satirlar;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Db::exec(db, satirSorgusu, QVariantList{kisi.id, TarihSQL(bas), TarihSQL(son)} + aralikBaglari, hata, &q))
            return false;
        while (q.next())
            satirlar.append({q.value(0).toLongLong(), Puantaj::detail::TarihDegeri(q.value(1))});
        ++toplam.kisi;
        if (satirlar.isEmpty()) {
            bildir(i + 1);
            continue;
        }
        // The draws are made before the person's transaction, so that a retried transaction
        // writes the same times.
        // At most 500 movements a statement, so that a range of years stays within the server's
        // limit of bound values.
        QList<TopluGuncelleme> parcalar;
        for (int r = 0; r < satirlar.size(); ++r) {
            if (r % 500 == 0)
                parcalar.append(TopluGuncelleme());
            TopluGuncelleme &guncelleme = parcalar.last();
            const auto &[id, tarih] = satirlar.at(r);
            const Duzeltme d = HareketiDuzelt(s, tarih, rastgele);
            if (d.girisDakika >= 0) {
                guncelleme.ekle(id, QStringLiteral("GirisSaat"), SaniyeSaatSTR(d.girisDakika * 60));
                guncelleme.ekle(id, QStringLiteral("GirisMudahale"), kullanici);
            }
            if (d.cikisDakika >= 0) {
                guncelleme.ekle(id, QStringLiteral("CikisSaat"), SaniyeSaatSTR(d.cikisDakika * 60));
                guncelleme.ekle(id, QStringLiteral("CikisMudahale"), kullanici);
            }
            // A movement moved to another day is a hand edit of both sides, as in the one-day editor.
            if (d.tarih != tarih) {
                guncelleme.ekle(id, QStringLiteral("Tarih"), TarihSQL(d.tarih));
                if (d.cikisDakika < 0)
                    guncelleme.ekle(id, QStringLiteral("CikisMudahale"), kullanici);
                if (d.girisDakika < 0)
                    guncelleme.ekle(id, QStringLiteral("GirisMudahale"), kullanici);
            }
            bildir(i + double(r + 1) / satirlar.size() * 0.99);
        }
        const bool yazildi = Db::transaction(
            db,
            [&](QString *e) {
                for (TopluGuncelleme parca : std::as_const(parcalar))
                    if (!parca.calistir(db, e))
                        return false;
                return true;
            },
            hata);
        if (!yazildi)
            return false;
        toplam.satir += int(satirlar.size());
        if (sonuc)
            *sonuc = toplam;
        bildir(i + 1);
    }
    if (sonuc)
        *sonuc = toplam;
    return true;
}

} // namespace HareketDuzenle
