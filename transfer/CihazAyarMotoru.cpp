/*
 * Runs settings, clears, clock, restart and network changes on one connected terminal, whose kind
 * is told by which of the QB, SBXPC and FP_Clock controls the connection gives. Each operation
 * tries those controls in its own fixed order. Most of them report success when the terminal has
 * no matching call. On failure, sonuc turns the connection's last error into the caller's message.
 * Card terminals (SBXPC) are disabled around their data changes through kilitliYap. The settings
 * window's input checks (IpGecerliMi, MacGecerliMi, SayiVeyaEksi11) run before any device call.
 */
#include "transfer/CihazAyarMotoru.h"

#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "platform/devices/Sbxpc.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace rl {

namespace {
// Items of the qbtermlink terminal's device information.
enum { BilgiCihazID = 2, BilgiDil = 3, BilgiKilit = 5, BilgiSes = 16 };
constexpr int kYenidenBaslatmaGecikmesi = 5; // seconds, kinds 4 and 6

QString hataMetni(const CihazBaglantisi &b)
{
    const QString neden = b.SonHata();
    return neden.isEmpty() ? QStringLiteral("Cihaz işlemi yapamadı.")
                           : QStringLiteral("Cihaz işlemi yapamadı: %1").arg(neden);
}
// A card terminal is locked while its data changes and released whatever came of it.
bool kilitliYap(ISbxpc &sb, int makine, const std::function<bool()> &is)
{
    // If disabling fails, is() never runs because of the &&, but enabling is still attempted.
    const bool tamam = sb.CihaziEtkinlestir(makine, 0) && is();
    const bool birakildi = sb.CihaziEtkinlestir(makine, 1);
    return tamam && birakildi;
}
} // namespace

CihazAyarMotoru::CihazAyarMotoru(std::unique_ptr<CihazBaglantisi> baglanti) : m_baglanti(std::move(baglanti)) {}

CihazAyarMotoru::~CihazAyarMotoru() = default;

bool CihazAyarMotoru::sonuc(bool tamam, QString *hata) const
{
    // The message is filled only on failure and only when a target is given, so a success leaves
    // *hata as it was.
    if (!tamam && hata)
        *hata = hataMetni(*m_baglanti);
    return tamam;
}

QString CihazAyarMotoru::SaatMetni(int yil, int ay, int gun, int saat, int dakika, int saniye)
{
    // The format is day.month.year - hours:minutes:seconds, with each part two digits and the year
    // four digits, all zero-padded.
    const auto iki = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1.%2.%3 - %4:%5:%6")
        .arg(iki(gun), iki(ay), QStringLiteral("%1").arg(yil, 4, 10, QLatin1Char('0')), iki(saat), iki(dakika),
             iki(saniye));
}

bool CihazAyarMotoru::IpGecerliMi(const QString &ip)
{
    // At least four dot-separated parts are needed, and any parts after the fourth are ignored.
    // Each part must read as an integer, the first and last at least 1 and the middle two at least
    // 0.
    const QStringList p = ip.split(QLatin1Char('.'));
    if (p.size() < 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = p.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    return v[0] >= 1 && v[1] >= 0 && v[2] >= 0 && v[3] >= 1;
}

bool CihazAyarMotoru::MacGecerliMi(const QString &mac)
{
    // At least six colon-separated parts are needed. Each of the first six must be exactly two
    // characters, and its first character must be a hex digit.
    const QStringList p = mac.split(QLatin1Char(':'));
    if (p.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        const QString &s = p.at(i);
        if (s.size() != 2 || !isxdigit(s.at(0).toLatin1()))
            return false;
    }
    return true;
}

int CihazAyarMotoru::SayiVeyaEksi11(const QString &metin)
{
    bool ok = false;
    const int v = metin.trimmed().toInt(&ok);
    // Text that is not a number gives -11, which is below every threshold AyarlariGonder writes
    // at. For example, "abc" gives -11 and " 7 " gives 7.
    return ok ? v : -11;
}

bool CihazAyarMotoru::saatOku(QString *saat, QString *hata)
{
    const int m = MakineNo();
    int y = 0, a = 0, g = 0, s = 0, d = 0, sn = 0, hg = 0;
    bool tamam = false;
    // The first control that exists is used. With none of them, tamam stays false and the error is
    // reported. FP_Clock leaves sn at 0, so its seconds show as "00".
    if (IQbTermLink *qb = m_baglanti->QB())
        tamam = qb->CihazSaatiAl(m, y, a, g, s, d, sn);
    else if (ISbxpc *sb = m_baglanti->SBXPC())
        tamam = sb->CihazSaatiAl(m, y, a, g, s, d, sn, hg);
    else if (IFpClock *fp = m_baglanti->FP_Clock())
        tamam = fp->CihazSaatiAl(m, y, a, g, s, d); // this terminal tells no seconds
    if (tamam && saat)
        *saat = SaatMetni(y, a, g, s, d, sn);
    return sonuc(tamam, hata);
}

bool CihazAyarMotoru::Oku(CihazBilgileri *b, QString *hata)
{
    const int m = MakineNo();
    IQbTermLink *qb = m_baglanti->QB();
    // Terminals other than qbtermlink show the machine number as their ID and report only their
    // clock.
    if (!qb) {
        b->CihazID = QString::number(m);
        return saatOku(&b->Saat, hata);
    }
    int deger = 0;
    bool tamam = qb->CihazBilgisiAl(m, BilgiCihazID, deger);
    if (tamam)
        b->CihazID = QString::number(deger);
    // The chain stops at the first failed read. Fields read before it keep their new values, and
    // the rest keep the old ones.
    tamam = tamam && qb->CihazBilgisiAl(m, BilgiDil, deger);
    if (tamam)
        b->Dil = QString::number(deger);
    tamam = tamam && qb->CihazBilgisiAl(m, BilgiKilit, deger);
    if (tamam)
        b->Kilit = QString::number(deger);
    tamam = tamam && qb->IPAdresiAl(m, b->IP) && qb->MacAdresiAl(m, b->MAC);
    tamam = tamam && qb->CihazBilgisiAl(m, BilgiSes, deger);
    // Any sound value other than 0 or 1 is shown as -1.
    if (tamam)
        b->Ses = deger == 0 || deger == 1 ? deger : -1;
    if (!tamam)
        return sonuc(false, hata);
    return saatOku(&b->Saat, hata);
}

bool CihazAyarMotoru::AyarlariGonder(const CihazAyarlari &a, QString *hata)
{
    IQbTermLink *qb = m_baglanti->QB();
    if (!qb)
        return true;
    const int m = MakineNo();
    bool tamam = true;
    const int id = SayiVeyaEksi11(a.CihazID);
    // Every write is tried even after an earlier one failed, because the call stands before &&
    // tamam. ID and language are written only when above 0, the lock also when 0, and a blank
    // field is skipped.
    if (id > 0)
        tamam = qb->CihazBilgisiYaz(m, BilgiCihazID, id) && tamam;
    const int dil = SayiVeyaEksi11(a.Dil);
    if (dil > 0)
        tamam = qb->CihazBilgisiYaz(m, BilgiDil, dil) && tamam;
    const int kilit = SayiVeyaEksi11(a.Kilit);
    if (kilit >= 0)
        tamam = qb->CihazBilgisiYaz(m, BilgiKilit, kilit) && tamam;
    if (a.Ses >= 0)
        tamam = qb->CihazBilgisiYaz(m, BilgiSes, a.Ses) && tamam;
    return sonuc(tamam, hata);
}

bool CihazAyarMotoru::IpAdresiDegistir(const QString &ip, int port, int parola, QString *hata)
{
    if (!IpGecerliMi(ip)) {
        if (hata)
            *hata = QStringLiteral("Geçerli bir IP adresi giriniz.");
        return false;
    }
    // The address is checked before any device call. FP_Clock also takes the port and password,
    // and other kinds change nothing.
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->IPAdresiYaz(MakineNo(), ip), hata);
    if (IFpClock *fp = m_baglanti->FP_Clock())
        return sonuc(fp->AgAyarla(ip, port, parola), hata);
    return true;
}

bool CihazAyarMotoru::MacAdresiDegistir(const QString &mac, QString *hata)
{
    if (!MacGecerliMi(mac)) {
        if (hata)
            *hata = QStringLiteral("Geçerli bir MAC adresi giriniz.");
        return false;
    }
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->MacAdresiYaz(MakineNo(), mac), hata);
    return true;
}

bool CihazAyarMotoru::YetkilileriSil(QString *hata)
{
    const int m = MakineNo();
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->YetkilileriTemizle(m), hata);
    if (IFpClock *fp = m_baglanti->FP_Clock())
        return sonuc(fp->YetkilileriTemizle(m), hata);
    ISbxpc *sb = m_baglanti->SBXPC();
    if (!sb)
        return true;
    struct Kayit {
        int no, cihaz, yedek;
    };
    return sonuc(kilitliYap(*sb, m,
                            [sb, m] {
                                // The whole list is read before the first change: a call in the
                                // middle of a listing would end the listing.
                                QList<Kayit> kayitlar;
                                if (!sb->TumKullanicilariOku(m))
                                    return false;
                                int no = 0, cihaz = 0, yedek = 0, yetki = 0, etkin = 0;
                                while (sb->SiradakiKullaniciAl(m, no, cihaz, yedek, yetki, etkin))
                                    kayitlar.append({no, cihaz, yedek});
                                bool tamam = true;
                                for (const Kayit &k : kayitlar)
                                    tamam = sb->YetkiAyarla(m, k.no, k.cihaz, k.yedek, 0) && tamam;
                                return tamam;
                            }),
                 hata);
}

bool CihazAyarMotoru::HareketleriSil(QString *hata)
{
    const int m = MakineNo();
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->HareketleriTemizle(m), hata);
    if (IFpClock *fp = m_baglanti->FP_Clock())
        return sonuc(fp->HareketleriTemizle(m), hata);
    ISbxpc *sb = m_baglanti->SBXPC();
    if (!sb)
        return true;
    // On a card terminal the log clear runs between disable and enable.
    return sonuc(kilitliYap(*sb, m, [sb, m] { return sb->HareketleriTemizle(m); }), hata);
}

bool CihazAyarMotoru::FabrikaAyarlarinaDon(QString *hata)
{
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->FabrikaAyarlarinaDon(MakineNo()), hata);
    if (IFpClock *fp = m_baglanti->FP_Clock())
        return sonuc(fp->FabrikaAyarlarinaDon(MakineNo()), hata);
    return true;
}

bool CihazAyarMotoru::SaatGuncelle(const QDateTime &pc, QString *saat, QString *hata)
{
    const int m = MakineNo();
    bool tamam = true;
    // qbtermlink is given the PC time field by field, and the other two kinds take their own sync
    // call. A successful change is then read back so the caller shows the terminal's actual clock.
    if (IQbTermLink *qb = m_baglanti->QB())
        tamam = qb->CihazSaatiYaz(m, pc.date().year(), pc.date().month(), pc.date().day(), pc.time().hour(),
                                  pc.time().minute(), pc.time().second());
    else if (ISbxpc *sb = m_baglanti->SBXPC())
        tamam = sb->CihazSaatiniEsitle(m);
    else if (IFpClock *fp = m_baglanti->FP_Clock())
        tamam = fp->CihazSaatiniEsitle(m);
    if (!tamam)
        return sonuc(false, hata);
    // With no known control, tamam stays true but saatOku fails, so the call reports an error.
    return saatOku(saat, hata);
}

bool CihazAyarMotoru::YenidenBaslat(QString *hata)
{
    const int m = MakineNo();
    if (IQbTermLink *qb = m_baglanti->QB())
        return sonuc(qb->YenidenBaslat(m), hata);
    if (ISbxpc *sb = m_baglanti->SBXPC())
        return sonuc(sb->YenidenBaslat(m, kYenidenBaslatmaGecikmesi), hata);
    if (IFpClock *fp = m_baglanti->FP_Clock())
        return sonuc(fp->YenidenBaslat(m, kYenidenBaslatmaGecikmesi), hata);
    return true;
}

void CihazAyarMotoru::BaglantiyiKes()
{
    m_baglanti->BaglantiyiKes();
}

} // namespace rl
