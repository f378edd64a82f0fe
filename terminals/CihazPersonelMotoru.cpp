/*
 * Drives one terminal through ISbxpc for four user tasks: sending the ticked users with their
 * templates, reading the terminal's users into the staging list, importing ticked staging users
 * and their templates, and deleting ticked staging users from the terminal. Each task disables the
 * terminal with CihaziEtkinlestir(..., 0) while it works and enables it again at the end. Before
 * each user it checks durdurulsun, and it reports progress through the optional ilerleme callback.
 * Results gather in CihazPersonelSonucu, which SonucMetni turns into a message: hata ends the run,
 * reddedilen collects per-item failures, and islenen/toplam track progress.
 */
#include "terminals/CihazPersonelMotoru.h"

#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"

#include <QHash>
#include <algorithm>

using namespace CihazPersonelDeposu;

namespace {

bool sablonYedegi(int yedek)
{
    // Backups 0..9 are finger templates and YedekYuz is the face; the card and password backups
    // are not templates.
    return (yedek >= 0 && yedek <= 9) || yedek == YedekYuz;
}

QString sablonAdi(int yedek)
{
    return yedek == YedekYuz ? QStringLiteral("yüz şablonu") : QStringLiteral("%1. parmak şablonu").arg(yedek);
}

} // namespace

CihazPersonelMotoru::CihazPersonelMotoru(QSqlDatabase db, ISbxpc &cihaz, int makineNo)
    : m_db(db), m_cihaz(cihaz), m_makine(makineNo)
{}

QString CihazPersonelMotoru::baglantiKoptu()
{
    return QStringLiteral("Cihazla bağlantı koptu; işlem yarıda kaldı.");
}

bool CihazPersonelMotoru::Baglan(ISbxpc &cihaz, const CihazKaydi &c)
{
    // Type 1 is network with address, port and password; 2 is serial on the port held in IPPort; 3
    // is serial on port 0. Any other type fails without calling the device.
    switch (c.BaglantiTipi) {
    case 1:
        return cihaz.AgBaglan(c.MakineNo, c.IpAdres, c.IPPort, c.ParolaSayi());
    case 2:
        return cihaz.SeriBaglan(c.MakineNo, c.IPPort, 115200);
    case 3:
        return cihaz.SeriBaglan(c.MakineNo, 0, 115200);
    default:
        return false;
    }
}

void CihazPersonelMotoru::ilerle(const CihazPersonelSonucu &s) const
{
    if (ilerleme)
        ilerleme(s.islenen, s.toplam);
}

bool CihazPersonelMotoru::bagli(CihazPersonelSonucu *s) const
{
    // A connected device leaves hata untouched.
    if (m_cihaz.isConnected())
        return true;
    s->hata = baglantiKoptu();
    return false;
}

bool CihazPersonelMotoru::tekTek(const QList<CihazKullanicisi> &kullanicilar, CihazPersonelSonucu *s,
                                 const std::function<bool(const CihazKullanicisi &)> &is)
{
    s->toplam = int(kullanicilar.size());
    ilerle(*s);
    // The terminal stays disabled for the whole loop and is enabled again however the loop ends:
    // finished, stopped, failed or disconnected.
    m_cihaz.CihaziEtkinlestir(m_makine, 0);
    for (const CihazKullanicisi &k : kullanicilar) {
        if (durdurulsun()) {
            s->durduruldu = true;
            break;
        }
        // Stops when the job returns false or the line drops; the user in hand is then not counted
        // in islenen.
        if (!is(k) || !bagli(s))
            break;
        ++s->islenen;
        ilerle(*s);
    }
    m_cihaz.CihaziEtkinlestir(m_makine, 1);
    // Success depends on hata alone, so a stopped run, or one with entries in reddedilen, still
    // returns true.
    return s->hata.isEmpty();
}

// ---- Cihazlara Gönder ---------------------------------------------------------------------

void CihazPersonelMotoru::kullaniciGonder(const CihazKullanicisi &k, const QMap<int, QString> &sablonlar,
                                          CihazPersonelSonucu *s)
{
    const int enrol = int(k.PersonelNo);
    const int sifre = int(k.Sifre);
    // A call that failed on a broken line is told once, by the caller.
    const auto reddet = [&](const QString &ne) {
        // On a dropped line nothing is recorded here, so the single connection error set by bagli
        // covers it.
        if (m_cihaz.isConnected())
            s->reddedilen << QStringLiteral("%1: %2").arg(k.PersonelNo).arg(ne);
    };
    QVector<int> dizi;
    for (auto it = sablonlar.cbegin(); it != sablonlar.cend(); ++it) {
        const bool yuz = it.key() == YuzParmakNo;
        // Database slot 51 maps to face backup 17 with size 6917; a finger keeps its number as the
        // backup, with size 354.
        const int yedek = yuz ? YedekYuz : it.key();
        if (!SablonDizisi(*it, yuz ? YuzBoyu : ParmakBoyu, &dizi))
            reddet(sablonAdi(yedek) + QStringLiteral(" eksik ya da bozuk; gönderilmedi"));
        else if (!m_cihaz.KayitVerisiYaz(m_makine, enrol, m_makine, yedek, k.Yetki, dizi, sifre))
            reddet(sablonAdi(yedek) + QStringLiteral(" cihaz tarafından alınmadı"));
        else
            ++s->sablon;
    }
    // The card keeps its whole value; a card text that is no number sends no card.
    const qint64 kart = KartSayisi(k.KartNo);
    // A card number of 0 is not sent, whether the text was "0" or not a number.
    if (kart != 0 && !m_cihaz.KartNoYaz(m_makine, enrol, k.Yetki, kart))
        reddet(QStringLiteral("kart numarası cihaz tarafından alınmadı"));
    const bool sifreVar = k.Sifre > 0;
    if (sifreVar) {
        int bos = 0;
        // The password is written into both password backups; either write failing gives one
        // rejection.
        if (!m_cihaz.KayitVerisiYazSayi(m_makine, enrol, YedekSifre1, k.Yetki, bos, sifre) ||
            !m_cihaz.KayitVerisiYazSayi(m_makine, enrol, YedekSifre2, k.Yetki, bos, sifre))
            reddet(QStringLiteral("şifre cihaz tarafından alınmadı"));
    }
    // The backup named here is the password backup when a password is set and the card backup
    // otherwise; any IzinDurum other than 1 disables the user.
    if (!m_cihaz.KullaniciEtkinlestir(m_makine, enrol, m_makine, sifreVar ? YedekSifre2 : YedekKart,
                                      k.IzinDurum == 1 ? 1 : 0))
        reddet(QStringLiteral("izin durumu cihaz tarafından alınmadı"));
    if (!m_cihaz.KullaniciAdiYaz(m_makine, enrol, k.isim))
        reddet(QStringLiteral("isim cihaz tarafından alınmadı"));
}

bool CihazPersonelMotoru::Gonder(CihazPersonelSonucu *s)
{
    QList<CihazKullanicisi> kullanicilar;
    if (!SeciliKullanicilar(m_db, &kullanicilar, &s->hata))
        return false;
    // Every chosen user's templates in one read, before the terminal is held.
    QList<qint64> nolar;
    nolar.reserve(kullanicilar.size());
    for (const CihazKullanicisi &k : std::as_const(kullanicilar))
        nolar << k.PersonelNo;
    QHash<qint64, QMap<int, QString>> sablonlar;
    if (!GonderilecekSablonlar(m_db, nolar, &sablonlar, &s->hata))
        return false;
    // A user with no stored templates gets this empty map, so only card, password, enable state
    // and name are sent.
    const QMap<int, QString> yok;
    return tekTek(kullanicilar, s, [&](const CihazKullanicisi &k) {
        const auto it = sablonlar.constFind(k.PersonelNo);
        kullaniciGonder(k, it == sablonlar.cend() ? yok : *it, s);
        // kullaniciGonder only adds rejections and never sets hata, so whether the loop goes on
        // rests on tekTek's connection check.
        return s->hata.isEmpty();
    });
}

// ---- Reading the terminal's users ---------------------------------------------------------

bool CihazPersonelMotoru::TamponaOku(CihazPersonelSonucu *s)
{
    // The staging list is emptied before the device is touched; if that fails, the terminal is
    // left enabled and nothing else happens.
    if (!TamponuBosalt(m_db, &s->hata))
        return false;
    m_cihaz.CihaziEtkinlestir(m_makine, 0);
    // The listing is read whole first: no other call may come between its records. One record
    // is one stored item (backup number) of one user.
    QList<CihazKullanicisi> kullanicilar;
    // Maps an enrol number to its index in kullanicilar, so a later record with the same number
    // only adds its backup.
    QHash<int, qsizetype> sira;
    int enrol = 0, terminal = 0, yedek = 0, yetki = 0, etkin = 0;
    if (m_cihaz.TumKullanicilariOku(m_makine)) {
        // For example, records (5, backup 0), (5, backup 11), (7, backup 10) give user 5 with {0,
        // 11} and user 7 with {10}.
        while (m_cihaz.SiradakiKullaniciAl(m_makine, enrol, terminal, yedek, yetki, etkin)) {
            const auto it = sira.constFind(enrol);
            if (it != sira.cend()) {
                kullanicilar[*it].yedekler << yedek;
                continue;
            }
            CihazKullanicisi k;
            k.PersonelNo = enrol;
            k.Yetki = yetki;
            // Gives 0 or 1 even for negative values: -1 % 2 is -1, plus 2 is 1, and % 2 is 1; 4
            // gives 0.
            k.IzinDurum = ((etkin % 2) + 2) % 2;
            k.yedekler << yedek;
            sira.insert(enrol, kullanicilar.size());
            kullanicilar << k;
        }
    } else if (m_cihaz.isConnected()) {
        s->hata = QStringLiteral("Cihazdaki kullanıcılar okunamadı.");
    }
    // If the line dropped during the listing, nothing is staged and the terminal is enabled again.
    if (s->hata.isEmpty() && !bagli(s)) {
        m_cihaz.CihaziEtkinlestir(m_makine, 1);
        return false;
    }
    s->toplam = int(kullanicilar.size());
    ilerle(*s);
    for (CihazKullanicisi &k : kullanicilar) {
        // A listing error set above skips the loop, so islenen stays 0 and nothing is staged.
        if (!s->hata.isEmpty())
            break;
        if (durdurulsun()) {
            s->durduruldu = true;
            break;
        }
        const int no = int(k.PersonelNo);
        if (!m_cihaz.KullaniciAdiAl(m_makine, no, k.isim) && m_cihaz.isConnected())
            s->reddedilen << QStringLiteral("%1: isim okunamadı").arg(no);
        for (int y : std::as_const(k.yedekler)) {
            int bos = 0, deger = 0, yetkiOku = 0;
            if (y == YedekSifre1 || y == YedekSifre2) {
                // Both password backups fill the same Sifre; when both are listed, the later one
                // wins.
                if (m_cihaz.KayitVerisiAlSayi(m_makine, no, y, yetkiOku, bos, deger))
                    k.Sifre = deger;
                else if (m_cihaz.isConnected())
                    s->reddedilen << QStringLiteral("%1: şifre okunamadı").arg(no);
            } else if (y == YedekKart) {
                qint64 kart = 0;
                if (m_cihaz.KartNoAl(m_makine, no, yetkiOku, kart))
                    k.KartNo = QString::number(kart);
                else if (m_cihaz.isConnected())
                    s->reddedilen << QStringLiteral("%1: kart numarası okunamadı").arg(no);
            }
        }
        if (!bagli(s))
            break;
        ++s->islenen;
        ilerle(*s);
    }
    // What was read whole is kept, also when the work ended early.
    QString hata;
    // Only the first islenen users were read completely, so a user cut off by a stop or a dropped
    // line is left out. A staging write error is reported only when no earlier error is set.
    if (!TamponaEkle(m_db, kullanicilar.mid(0, s->islenen), &hata) && s->hata.isEmpty())
        s->hata = hata;
    m_cihaz.CihaziEtkinlestir(m_makine, 1);
    return s->hata.isEmpty();
}

// ---- Seçilenleri Bilgisayara Aktar --------------------------------------------------------

bool CihazPersonelMotoru::sablonlariOku(const CihazKullanicisi &k, AktarilanKullanici *a, CihazPersonelSonucu *s)
{
    a->kullanici = k;
    const int enrol = int(k.PersonelNo);
    QVector<int> dizi;
    for (int y : k.yedekler) {
        if (!sablonYedegi(y))
            continue; // card and passwords came with the staging row
        int yetki = 0, sifre = 0;
        if (!m_cihaz.KayitVerisiAl(m_makine, enrol, m_makine, y, yetki, dizi, sifre)) {
            // A failure on a dropped line ends this user at once: bagli sets hata and returns
            // false, so the caller stops.
            if (!m_cihaz.isConnected())
                return bagli(s);
            s->reddedilen << QStringLiteral("%1: %2 okunamadı").arg(k.PersonelNo).arg(sablonAdi(y));
        } else if (!SablonDolu(dizi, y == YedekYuz ? YuzBoyu : ParmakBoyu)) {
            s->reddedilen
                << QStringLiteral("%1: %2 boş ya da eksik okundu; kaydedilmedi").arg(k.PersonelNo).arg(sablonAdi(y));
        } else {
            // The face is stored under slot 51 and fingers under their own number, as
            // KullanicilariKaydet expects.
            a->sablonlar.append({y == YedekYuz ? YuzParmakNo : y, SablonMetni(dizi)});
        }
    }
    // A rejected template does not fail the user, who is imported with the templates that were
    // read.
    return true;
}

bool CihazPersonelMotoru::yiginiYaz(QList<AktarilanKullanici> *bekleyen, CihazPersonelSonucu *s)
{
    const auto yazildi = [s](const AktarilanKullanici &a) {
        ++s->islenen;
        s->sablon += int(a.sablonlar.size());
    };
    QString hata;
    // The whole batch is tried first in one transaction; on success every user is counted.
    if (KullanicilariKaydet(m_db, *bekleyen, &hata)) {
        for (const AktarilanKullanici &a : std::as_const(*bekleyen))
            yazildi(a);
    } else {
        // Each user alone, so that only the one the database refuses stays out.
        QStringList reddedilen;
        for (const AktarilanKullanici &a : std::as_const(*bekleyen)) {
            // KullanicilariKaydet is all or nothing, so retrying one user at a time isolates the
            // refused ones. hata ends up holding the last failure's text.
            if (KullanicilariKaydet(m_db, {a}, &hata))
                yazildi(a);
            else
                reddedilen << QStringLiteral("%1: kaydedilemedi: %2").arg(a.kullanici.PersonelNo).arg(hata);
        }
        // Not one of several written: the database itself fails, not a user.
        if (bekleyen->size() > 1 && reddedilen.size() == bekleyen->size())
            s->hata = hata;
        else
            s->reddedilen += reddedilen;
    }
    // The batch is emptied whatever the outcome, so no user is written twice.
    bekleyen->clear();
    ilerle(*s);
    return s->hata.isEmpty();
}

bool CihazPersonelMotoru::SecilenleriAktar(CihazPersonelSonucu *s)
{
    QList<CihazKullanicisi> kullanicilar;
    if (!SeciliTamponKullanicilari(m_db, &kullanicilar, &s->hata))
        return false;
    s->toplam = int(kullanicilar.size());
    ilerle(*s);
    m_cihaz.CihaziEtkinlestir(m_makine, 0);
    // The templates are read from the terminal user by user; the users read are then written
    // together, a few statements for the lot.
    QList<AktarilanKullanici> bekleyen;
    for (const CihazKullanicisi &k : std::as_const(kullanicilar)) {
        if (durdurulsun()) {
            s->durduruldu = true;
            break;
        }
        AktarilanKullanici a;
        if (!sablonlariOku(k, &a, s))
            break;
        bekleyen.append(std::move(a));
        // A yigin below 1 counts as 1, so each user is then written at once.
        if (bekleyen.size() >= std::max(1, yigin) && !yiginiYaz(&bekleyen, s))
            break;
    }
    // Writes the leftover batch even after a stop or break, so templates already read are kept; a
    // failure here shows only through s->hata.
    if (!bekleyen.isEmpty())
        yiginiYaz(&bekleyen, s);
    m_cihaz.CihaziEtkinlestir(m_makine, 1);
    return s->hata.isEmpty();
}

// ---- Cihazdan Sil -------------------------------------------------------------------------

bool CihazPersonelMotoru::CihazdanSil(CihazPersonelSonucu *s)
{
    QList<CihazKullanicisi> kullanicilar;
    if (!SeciliTamponKullanicilari(m_db, &kullanicilar, &s->hata))
        return false;
    // Deletes, one by one, every backup the terminal listed for the user; failures are only
    // collected, so the loop goes on while the line is up.
    return tekTek(kullanicilar, s, [&](const CihazKullanicisi &k) {
        for (int y : k.yedekler)
            if (!m_cihaz.KayitVerisiSil(m_makine, int(k.PersonelNo), m_makine, y) && m_cihaz.isConnected())
                s->reddedilen << QStringLiteral("%1: %2 numaralı kayıt silinemedi").arg(k.PersonelNo).arg(y);
        return true;
    });
}

QString SonucMetni(const CihazPersonelSonucu &s, const QString &yapilan)
{
    QString m;
    if (!s.hata.isEmpty())
        m = s.hata + QLatin1Char('\n');
    else if (s.durduruldu)
        m = QStringLiteral("İşlem durduruldu.\n");
    // An incomplete run shows, for example, "12 / 40 kullanıcı ...", while a complete one shows
    // only the total.
    if (s.islenen == s.toplam)
        m += QStringLiteral("%1 kullanıcı %2.").arg(s.toplam).arg(yapilan);
    else
        m += QStringLiteral("%1 / %2 kullanıcı %3.").arg(s.islenen).arg(s.toplam).arg(yapilan);
    if (!s.reddedilen.isEmpty()) {
        constexpr int Gosterilen = 25;
        // Lists only the first 25 rejections and counts the rest: 30 rejections give 25 lines and
        // "... ve 5 satır daha".
        m += QStringLiteral("\n\nYapılamayanlar:\n") + s.reddedilen.mid(0, Gosterilen).join(QLatin1Char('\n'));
        if (s.reddedilen.size() > Gosterilen)
            m += QStringLiteral("\n... ve %1 satır daha").arg(s.reddedilen.size() - Gosterilen);
    }
    return m;
}
