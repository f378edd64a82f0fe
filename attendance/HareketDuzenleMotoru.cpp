#include "attendance/HareketDuzenleMotoru.h"

#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <array>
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

// One UPDATE for many movements, joined by id with the rows of new values (a value left NULL
// keeps the column), so that the server does the work of a part in one pass.
class TopluGuncelleme
{
public:
    void ekle(qint64 id, const QString &sutun, const QVariant &deger)
    {
        auto it = m_sira.constFind(id);
        if (it == m_sira.cend()) {
            it = m_sira.insert(id, int(m_satirlar.size()));
            m_satirlar.append(Satir{id, {}});
        }
        const int s = int(Sutunlar().indexOf(sutun));
        Q_ASSERT(s >= 0);
        m_satirlar[it.value()].degerler[size_t(s)] = deger;
    }
    bool calistir(QSqlDatabase db, QString *hata) const
    {
        if (m_satirlar.isEmpty())
            return true;
        // The values are written into the text rather than bound: they are ids, our own date and
        // time texts (quoted all the same) and the user's id, and thousands of bound values cost
        // the driver far more than the server's parsing of the text.
        const QStringList &sutunlar = Sutunlar();
        QString sql = QStringLiteral("update Hareketler h inner join (");
        sql.reserve(int(m_satirlar.size()) * 64 + 256);
        for (int i = 0; i < m_satirlar.size(); ++i) {
            const Satir &r = m_satirlar.at(i);
            sql += i ? QStringLiteral(" union all select ") : QStringLiteral("select ");
            sql += QString::number(r.id);
            if (!i)
                sql += QStringLiteral(" as id");
            for (size_t c = 0; c < r.degerler.size(); ++c) {
                sql += QLatin1Char(',');
                sql += r.degerler[c].isNull() ? QStringLiteral("NULL") : Db::quote(r.degerler[c].toString());
                if (!i)
                    sql += QStringLiteral(" as ") + sutunlar.at(int(c));
            }
        }
        sql += QStringLiteral(") v on h.id = v.id set ");
        for (int c = 0; c < sutunlar.size(); ++c)
            sql += (c ? QStringLiteral(", ") : QString()) +
                   QStringLiteral("h.%1 = coalesce(v.%1, h.%1)").arg(sutunlar.at(c));
        return Db::exec(db, sql, {}, hata);
    }

private:
    static const QStringList &Sutunlar()
    {
        static const QStringList s = {QStringLiteral("Tarih"), QStringLiteral("GirisSaat"), QStringLiteral("CikisSaat"),
                                      QStringLiteral("GirisMudahale"), QStringLiteral("CikisMudahale")};
        return s;
    }
    struct Satir {
        qint64 id;
        std::array<QVariant, 5> degerler;
    };
    QVector<Satir> m_satirlar;
    QHash<qint64, int> m_sira;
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
    // Every movement of the range of the persons in scope, person by person in card order; each
    // person's own hire and leaving dates narrow the range below.
    QVariantList baglar = {TarihSQL(s.tarihBasla), TarihSQL(s.tarihBitis)};
    QString sql =
        QStringLiteral("Select h.id, h.PersonelID, h.Tarih, p.GirisTarihi, p.CikisTarihi from Hareketler h "
                       "inner join Personel p on p.id = h.PersonelID where (%1) and (h.Tarih between ? and ?)")
            .arg(k.yetkiKosulu.isEmpty() ? QStringLiteral("0 = 1") : k.yetkiKosulu);
    if (!k.tumPersonel)
        sql += QStringLiteral(" and p.id in (%1)").arg(Db::idList(k.secim));
    if (s.girisAralik)
        sql += aralikKosulu(QStringLiteral("h.GirisSaat"), s.girisAralikBasla, s.girisAralikBitis, baglar);
    if (s.cikisAralik)
        sql += aralikKosulu(QStringLiteral("h.CikisSaat"), s.cikisAralikBasla, s.cikisAralikBitis, baglar);
    sql += QStringLiteral(" order by p.KartNo, p.id, h.Tarih, h.id");
    struct Satir {
        qint64 id, kisi;
        QDate tarih;
    };
    QVector<Satir> satirlar;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!Db::exec(db, sql, baglar, hata, &q))
            return false;
        while (q.next()) {
            const QDate tarih = Puantaj::detail::TarihDegeri(q.value(2));
            if (!k.tarihleriDikkateAlma) {
                const QDate giris = Puantaj::detail::TarihDegeri(q.value(3));
                const QDate cikis = Puantaj::detail::TarihDegeri(q.value(4));
                if ((giris.isValid() && tarih < giris) || (cikis.isValid() && tarih > cikis))
                    continue;
            }
            satirlar.append({q.value(0).toLongLong(), q.value(1).toLongLong(), tarih});
        }
    }

    const QString kullanici = QString::number(k.kullaniciId);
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
    // between persons. The draws are made before a part's transaction, so that a retried
    // transaction writes the same times; a statement sets at most 500 movements.
    constexpr int parti = 500;
    int i = 0;
    while (i < n) {
        if (durdur && durdur->load())
            break;
        QList<TopluGuncelleme> parcalar;
        int kisiler = 0;
        const int bas = i;
        for (; i < n && (i - bas < parti || satirlar.at(i).kisi == satirlar.at(i - 1).kisi); ++i) {
            const Satir &h = satirlar.at(i);
            if (i == bas || h.kisi != satirlar.at(i - 1).kisi)
                ++kisiler;
            if ((i - bas) % parti == 0)
                parcalar.append(TopluGuncelleme());
            TopluGuncelleme &guncelleme = parcalar.last();
            const Duzeltme d = HareketiDuzelt(s, h.tarih, rastgele);
            if (d.girisDakika >= 0) {
                guncelleme.ekle(h.id, QStringLiteral("GirisSaat"), SaniyeSaatSTR(d.girisDakika * 60));
                guncelleme.ekle(h.id, QStringLiteral("GirisMudahale"), kullanici);
            }
            if (d.cikisDakika >= 0) {
                guncelleme.ekle(h.id, QStringLiteral("CikisSaat"), SaniyeSaatSTR(d.cikisDakika * 60));
                guncelleme.ekle(h.id, QStringLiteral("CikisMudahale"), kullanici);
            }
            // A movement moved to another day is a hand edit of both sides, as in the one-day editor.
            if (d.tarih != h.tarih) {
                guncelleme.ekle(h.id, QStringLiteral("Tarih"), TarihSQL(d.tarih));
                if (d.cikisDakika < 0)
                    guncelleme.ekle(h.id, QStringLiteral("CikisMudahale"), kullanici);
                if (d.girisDakika < 0)
                    guncelleme.ekle(h.id, QStringLiteral("GirisMudahale"), kullanici);
            }
        }
        const bool yazildi = Db::transaction(
            db,
            [&](QString *e) {
                for (const TopluGuncelleme &parca : std::as_const(parcalar))
                    if (!parca.calistir(db, e))
                        return false;
                return true;
            },
            hata);
        if (!yazildi)
            return false;
        toplam.kisi += kisiler;
        toplam.satir += i - bas;
        if (sonuc)
            *sonuc = toplam;
        bildir(i);
    }
    if (sonuc)
        *sonuc = toplam;
    return true;
}

} // namespace HareketDuzenle
