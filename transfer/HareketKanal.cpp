#include "transfer/HareketKanal.h"

#include "platform/db/Database.h"
#include "platform/devices/ADevice.h"
#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "platform/devices/Sbxpc.h"
#include "transfer/Ayarlar.h"
#include "transfer/Fonksiyonlar.h"

#include <chrono>

namespace rl {

QDate YedekBaslangicTarihi;
QDate YedekBitisTarihi;

namespace {

qint64 simdi()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Appends the number zero-padded to `genislik` digits (the record's fields are small and positive).
void sifirli(QString &s, int sayi, int genislik)
{
    const QString t = QString::number(sayi);
    for (int i = int(t.size()); i < genislik; ++i)
        s += QLatin1Char('0');
    s += t;
}

const QLatin1String kKomutBasi("insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, "
                               "OnayTipi, Cihazno, CihazHarf, NedenKodu, KartNo,  Yeni, CihazId) values(");

} // namespace

QString SifirDoldur(qint64 sayi, int genislik)
{
    return QString::number(sayi).rightJustified(genislik, QLatin1Char('0'));
}

// --- statements ---

HareketKomutlari::HareketKomutlari(const Sabitler &s) : m_s(s)
{
    if (m_s.maxSatir <= 0)
        m_s.maxSatir = 100;
    m_cihazNo = Db::quote(SayiHizala(m_s.cihazNoGenisligi, 1, true, m_s.CihazNo));
    m_gcModu = QString::number(m_s.GirisCikisModu);
    // NedenKodu "0", KartNo "", Yeni "1", then the terminal id.
    m_sabitSon = QLatin1String(", ") + m_cihazNo + QLatin1String(", ") + Db::quote(m_s.CihazHarf) +
                 QLatin1String(", '0', '', '1', ") + QString::number(m_s.CihazID) + QLatin1Char(')');
}

bool HareketKomutlari::Gecerli(const CihazHareketi &h)
{
    return h.yil >= 1951 && h.yil <= 2099 && h.ay >= 1 && h.ay <= 12 && h.gun >= 1 && h.gun <= 31 &&
           QDate::isValid(h.yil, h.ay, h.gun) && h.saat >= 0 && h.saat <= 24 && h.dakika >= 0 && h.dakika <= 59 &&
           h.saniye >= 0 && h.saniye <= 59;
}

bool HareketKomutlari::Ekle(const CihazHareketi &h)
{
    if (!Gecerli(h))
        return false;
    if (++m_sayac > m_s.maxSatir) {
        m_sayac = 0;
        m_tamamlanan << m_guncel;
        m_guncel.clear();
    }
    if (!m_basladi || m_sayac == 0) {
        m_basladi = true;
        m_guncel.reserve((m_s.maxSatir + 1) * 110 + 200);
        m_guncel += kKomutBasi;
    } else {
        m_guncel += QLatin1String(", (");
    }
    QString &s = m_guncel;
    s += QLatin1Char('\'');
    sifirli(s, h.yil, 4);
    s += QLatin1Char('-');
    sifirli(s, h.ay, 2);
    s += QLatin1Char('-');
    sifirli(s, h.gun, 2);
    s += QLatin1String("', '");
    sifirli(s, h.saat, 2);
    s += QLatin1Char(':');
    sifirli(s, h.dakika, 2);
    s += QLatin1Char(':');
    sifirli(s, h.saniye, 2);
    s += QLatin1String("', ");
    s += Db::quote(SifirDoldur(h.PersonelNo, m_s.kisiGenisligi));
    s += QLatin1String(", ");
    s += QString::number(h.GirisCikis);
    s += QLatin1String(", ");
    s += m_gcModu;
    s += QLatin1String(", ");
    s += Db::quote(SayiMetni(h.OnayTipi, 1));
    s += m_sabitSon;
    ++m_toplamSatir;
    return true;
}

QStringList HareketKomutlari::TamamlananlariAl()
{
    QStringList t;
    t.swap(m_tamamlanan);
    return t;
}

QStringList HareketKomutlari::HepsiniAl()
{
    QStringList t = TamamlananlariAl();
    if (!m_guncel.isEmpty())
        t << m_guncel;
    m_guncel.clear();
    m_basladi = false;
    m_sayac = 0;
    return t;
}

// --- worker ---

namespace {

HareketKomutlari::Sabitler sabitler(const CihazIsKaydi &slot, const KanalAyarlari &a)
{
    HareketKomutlari::Sabitler s;
    s.maxSatir = a.maxSatir;
    s.kisiGenisligi = a.kisiGenisligi;
    s.cihazNoGenisligi = a.cihazNoGenisligi;
    s.CihazNo = slot.CihazNo;
    s.CihazHarf = slot.CihazHarf;
    s.GirisCikisModu = slot.GirisCikis;
    s.CihazID = slot.CihazID;
    return s;
}

bool kontrolVar(int tip)
{
    return tip >= 1 && tip <= 6;
}

// Kinds 2 and 5 never connect, so their connection kind does not matter.
bool baglantiTipiUygun(int tip, int baglantiTipi)
{
    return tip == 2 || tip == 5 || (baglantiTipi >= 1 && baglantiTipi <= 3);
}

} // namespace

THareketKanal::THareketKanal(CihazIsKaydi &slot, int slotIndex, const KanalAyarlari &ayarlar,
                             const std::atomic<bool> *iptal)
    : m_slot(slot), m_slotIndex(slotIndex), m_ayarlar(ayarlar), m_iptal(iptal), m_komutlar(sabitler(slot, ayarlar))
{
    switch (slot.CihazTipi) {
    case 1: {
        m_qb = std::make_unique<QbTermLinkClient>();
        QbTermLinkClient *qb = m_qb.get();
        // Only when the terminal holds no more records than this run read, or clearing is forced.
        m_slot.HafizaTemizle = [qb](const CihazIsKaydi &s) {
            int sayi = 0;
            if (!qb->isConnected() || !qb->DurumBilgisiAl(s.MakineNo, 6, sayi))
                return false;
            if (sayi > s.Okunan.load() && !ayar.SilmeyeZorla)
                return false;
            return qb->HareketleriTemizle(s.MakineNo);
        };
        break;
    }
    case 3:
        m_adevice = std::make_unique<ADeviceClient>();
        // The server has no count of its own: the log is listed again, and a terminal that took
        // punches since the download keeps them all.
        m_slot.HafizaTemizle = [](const CihazIsKaydi &s) {
            ADeviceClient d;
            if (!ayar.SilmeyeZorla) {
                QList<ADeviceLog> kayitlar;
                bool sonuc = false;
                d.TumHareketleriOku(s.IpAdres, s.IpPort, s.MakineNo, 0, kayitlar, -1, sonuc);
                if (!sonuc || kayitlar.size() > s.Okunan.load())
                    return false;
            }
            bool sonuc = false;
            d.HareketleriTemizle(s.IpAdres, s.IpPort, s.MakineNo, sonuc);
            return sonuc;
        };
        break;
    case 4:
        m_sbxpc = std::make_unique<SbxpcClient>();
        break;
    case 6:
        m_saat = std::make_unique<FpClockClient>();
        break;
    default:
        break;
    }
    m_slot.BaglantiyiKapat = [this](CihazIsKaydi &) { Kapat(); };
}

THareketKanal::~THareketKanal()
{
    Kapat();
}

void THareketKanal::Baslat()
{
    if (!kontrolVar(m_slot.CihazTipi) || !baglantiTipiUygun(m_slot.CihazTipi, m_slot.BaglantiTipi)) {
        m_baslama = simdi();
        m_durum = Baglanamadi;
        Bitir(KanalSonucu::Desteklenmiyor, false);
        return;
    }
    if (Iptal()) {
        m_baslama = simdi();
        m_durum = Baglanamadi;
        Bitir(KanalSonucu::Iptal, false);
        return;
    }
    m_thread = std::thread([this] { Execute(); });
}

void THareketKanal::Bekle()
{
    if (m_thread.joinable())
        m_thread.join();
}

void THareketKanal::Kapat()
{
    // The thread ends first (it stops at its next check when cancelled); then the connection
    // that the completion cleared through is closed. The slot may already be freed here.
    Bekle();
    if (m_qb)
        m_qb->BaglantiyiKes();
    if (m_sbxpc)
        m_sbxpc->BaglantiyiKes();
    if (m_saat)
        m_saat->BaglantiyiKes();
}

QString THareketKanal::HataMetni() const
{
    const int no = m_slot.CihazNo;
    switch (m_sonuc.load()) {
    case KanalSonucu::Baglanamadi:
        return QStringLiteral("Cihaz %1: bağlantı kurulamadı").arg(no);
    case KanalSonucu::Koptu:
        return QStringLiteral("Cihaz %1: kayıtlar okunurken bağlantı koptu; okunamayan kayıtlar cihazda kaldı").arg(no);
    case KanalSonucu::Desteklenmiyor:
        return QStringLiteral("Cihaz %1: bu cihaz tipinden (%2) ya da bağlantı tipinden (%3) kayıt alınamıyor")
            .arg(no)
            .arg(m_slot.CihazTipi)
            .arg(m_slot.BaglantiTipi);
    case KanalSonucu::Iptal:
        return QStringLiteral("Cihaz %1: aktarım iptal edildi").arg(no);
    case KanalSonucu::Calisiyor:
    case KanalSonucu::Tamam:
        break;
    }
    return QString();
}

void THareketKanal::Execute()
{
    m_baslama = simdi();
    const bool baglandi = !Iptal() && KanalBaglan(true);
    m_beklenen = 100;
    m_toplam = 100;
    m_ilerlemeSayaci = 0;
    m_ilerleme = 0;
    m_durum = baglandi ? Baglandi : Baglanamadi;
    if (!baglandi) {
        Bitir(Iptal() ? KanalSonucu::Iptal : KanalSonucu::Baglanamadi, false);
        return;
    }
    Indir();
}

bool THareketKanal::KanalBaglan(bool sifreIle)
{
    const CihazIsKaydi &s = m_slot;
    const int sifre = m_ayarlar.Sifre;
    switch (s.CihazTipi) {
    case 1: {
        if (sifreIle)
            m_qb->HaberlesmeSifresiAyarla(sifre);
        bool bagli = false;
        switch (s.BaglantiTipi) {
        case 1:
            bagli = m_qb->AgBaglan(s.IpAdres, s.IpPort);
            break;
        case 2:
            bagli = m_qb->SeriBaglan(s.ComPort, s.MakineNo, s.BaudRate);
            break;
        case 3:
            bagli = m_qb->UsbBaglan(s.MakineNo);
            break;
        default:
            break;
        }
        if (bagli && sifreIle) {
            m_kimlikBicimi = m_qb->MetinKimlikliMi(1) ? 1 : 0;
            QString surum;
            if (m_qb->SistemSecenegiAl(1, QStringLiteral("~QBFPVersion"), surum) && surum == QLatin1String("10"))
                m_kimlikBicimi = 2;
        }
        return bagli;
    }
    case 3: {
        bool sonuc = false;
        m_adevice->AgBaglan(s.IpAdres, s.IpPort, s.MakineNo, sonuc);
        return sonuc;
    }
    case 4:
        switch (s.BaglantiTipi) {
        case 1:
            return m_sbxpc->AgBaglan(s.MakineNo, s.IpAdres, s.IpPort, sifre);
        case 2:
            return m_sbxpc->SeriBaglan(s.MakineNo, s.ComPort, s.BaudRate);
        case 3:
            return m_sbxpc->SeriBaglan(1, 0, s.BaudRate);
        default:
            return false;
        }
    case 6:
        switch (s.BaglantiTipi) {
        case 1:
            return m_saat->AgAyarla(s.IpAdres, s.IpPort, sifre) && m_saat->BaglantiAc(s.MakineNo);
        case 2:
            return m_saat->BaglantiAc(s.MakineNo);
        case 3:
            m_saat->setIsUSB(true);
            return m_saat->BaglantiAc(s.MakineNo);
        default:
            return false;
        }
    default:
        return false;
    }
}

void THareketKanal::Indir()
{
    switch (m_slot.CihazTipi) {
    case 1:
        QbIndir();
        break;
    case 3:
        ADeviceIndir();
        break;
    case 4:
        SbxpcIndir();
        break;
    case 6:
        SaatIndir();
        break;
    default:
        Bitir(KanalSonucu::Desteklenmiyor, false);
        break;
    }
}

void THareketKanal::QbIndir()
{
    const int makine = m_slot.MakineNo;
    int beklenen = 0;
    m_qb->DurumBilgisiAl(makine, 6, beklenen);
    const bool listelendi = m_qb->TumHareketleriOku(makine);
    BeklenenAyarla(beklenen);

    int okunan = 0;
    // The terminal keeps every record until it is cleared, so a cancelled read loses nothing.
    while (listelendi && !Iptal()) {
        CihazHareketi h;
        if (m_kimlikBicimi == 1 || m_kimlikBicimi == 2) {
            QString kisi;
            int isKodu = 0;
            if (!m_qb->SiradakiHareketiAlMetin(makine, kisi, h.OnayTipi, h.GirisCikis, h.yil, h.ay, h.gun, h.saat,
                                               h.dakika, h.saniye, isKodu))
                break;
            bool sayi = false;
            h.PersonelNo = kisi.trimmed().toLongLong(&sayi);
            if (!sayi)
                h.PersonelNo = 0;
        } else {
            int cihaz = 0, kisi = 0, kaydeden = 0;
            if (!m_qb->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, h.OnayTipi, h.GirisCikis, h.yil, h.ay, h.gun,
                                          h.saat, h.dakika))
                break;
            h.PersonelNo = kisi;
            h.saniye = 0;
        }
        m_slot.Okunan = ++okunan;
        HareketSQLEkle(h);
    }
    const bool iptal = Iptal();
    const bool tamam = listelendi && !iptal && m_qb->isConnected();
    m_qb->BaglantiyiKes();
    // The completion clears the memory through this second connection.
    const bool yeniden = KanalBaglan(false);
    Bitir(tamam ? KanalSonucu::Tamam : (iptal ? KanalSonucu::Iptal : KanalSonucu::Koptu), yeniden);
}

void THareketKanal::ADeviceIndir()
{
    QList<ADeviceLog> kayitlar;
    bool sonuc = false;
    m_adevice->TumHareketleriOku(m_slot.IpAdres, m_slot.IpPort, m_slot.MakineNo, 0, kayitlar, -1, sonuc);
    if (!sonuc) {
        Bitir(KanalSonucu::Koptu, true);
        return;
    }
    BeklenenAyarla(int(kayitlar.size()));
    m_slot.Okunan = int(kayitlar.size());
    for (const ADeviceLog &k : std::as_const(kayitlar)) {
        if (k.kind >= 3) {
            IlerlemeBildir();
            continue;
        }
        CihazHareketi h;
        if (k.time.isValid()) {
            const QDate d = k.time.date();
            const QTime t = k.time.time();
            h.yil = d.year();
            h.ay = d.month();
            h.gun = d.day();
            h.saat = t.hour();
            h.dakika = t.minute();
            h.saniye = t.second();
        }
        h.OnayTipi = 1;
        h.GirisCikis = 0;
        h.PersonelNo = k.personNo > 0 ? k.personNo : k.altNo;
        HareketSQLEkle(h);
    }
    Bitir(KanalSonucu::Tamam, true);
}

void THareketKanal::SbxpcIndir()
{
    const int makine = m_slot.MakineNo;
    const bool yedek = m_ayarlar.HareketYedekleriniAl;
    m_sbxpc->setReadMark(!yedek);
    int beklenen = 0;
    m_sbxpc->DurumBilgisiAl(makine, 11, beklenen);
    const bool listelendi = m_sbxpc->TumHareketleriOku(makine);
    BeklenenAyarla(beklenen == 0 ? 1 : beklenen);

    if (listelendi)
        KartHareketleriniOku([this, makine](CihazHareketi &h) {
            int cihaz = 0, kisi = 0, kaydeden = 0, dogrulama = 0;
            if (!m_sbxpc->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, dogrulama, h.yil, h.ay, h.gun, h.saat,
                                             h.dakika, h.saniye))
                return false;
            h.PersonelNo = kisi;
            // Low byte: how the person was verified; second byte: the key pressed (entry, exit, ...).
            h.OnayTipi = dogrulama & 0xFF;
            h.GirisCikis = (dogrulama >> 8) & 0xFF;
            return true;
        });
    const bool tamam = listelendi && m_sbxpc->isConnected();
    m_sbxpc->BaglantiyiKes();
    Bitir(tamam ? KanalSonucu::Tamam : KanalSonucu::Koptu, true);
}

void THareketKanal::SaatIndir()
{
    const int makine = m_slot.MakineNo;
    const bool yedek = m_ayarlar.HareketYedekleriniAl;
    m_saat->CihaziEtkinlestir(makine, 0);
    m_saat->setReadMark(true);
    int beklenen = 0;
    m_saat->DurumBilgisiAl(makine, 6, beklenen);
    BeklenenAyarla(yedek && beklenen == 0 ? 100 : beklenen);

    const bool listelendi = yedek ? m_saat->TumHareketleriOku(makine) : m_saat->YeniHareketleriOku(makine);
    if (listelendi)
        KartHareketleriniOku([this, makine](CihazHareketi &h) {
            int cihaz = 0, kisi = 0, kaydeden = 0;
            if (!m_saat->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, h.GirisCikis, h.yil, h.ay, h.gun, h.saat,
                                            h.dakika))
                return false;
            h.PersonelNo = kisi;
            return true;
        });
    const bool tamam = listelendi && m_saat->isConnected();
    m_saat->CihaziEtkinlestir(makine, 1);
    m_saat->BaglantiyiKes();
    Bitir(tamam ? KanalSonucu::Tamam : KanalSonucu::Koptu, true);
}

void THareketKanal::KartHareketleriniOku(const std::function<bool(CihazHareketi &)> &sonraki)
{
    // The terminal marks what it handed over as read: the listing is always read to its end.
    int okunan = 0;
    for (;;) {
        CihazHareketi h;
        if (!sonraki(h))
            break;
        h.saniye = 0;
        m_slot.Okunan = ++okunan;
        if (PencereIcinde(h))
            HareketSQLEkle(h);
    }
    if (m_ayarlar.HareketYedekleriniAl) {
        m_ilerlemeSayaci = m_beklenen;
        IlerlemeYaz();
    }
}

void THareketKanal::BeklenenAyarla(int beklenen)
{
    m_beklenen = beklenen;
    m_toplam = beklenen;
    m_slot.BeklenenToplam = beklenen;
    m_slot.Okunan = 0;
    m_ilerlemeSayaci = 0;
    IlerlemeYaz();
}

bool THareketKanal::PencereIcinde(const CihazHareketi &h) const
{
    const QDate &bas = m_ayarlar.YedekBaslangic;
    const QDate &son = m_ayarlar.YedekBitis;
    if (!m_ayarlar.HareketYedekleriniAl || (!bas.isValid() && !son.isValid()))
        return true;
    const QDate gun(h.yil, h.ay, h.gun);
    if (!gun.isValid())
        return true; // dropped and counted as an impossible record
    return !(bas.isValid() && gun < bas) && !(son.isValid() && gun > son);
}

void THareketKanal::HareketSQLEkle(const CihazHareketi &h)
{
    if (m_komutlar.Ekle(h) && m_komutlar.TamamlananVar()) {
        const QStringList tamam = m_komutlar.TamamlananlariAl();
        for (const QString &k : tamam)
            m_slot.KomutEkle(k);
    }
    IlerlemeBildir();
}

void THareketKanal::IlerlemeBildir()
{
    ++m_ilerlemeSayaci;
    IlerlemeYaz();
}

void THareketKanal::IlerlemeYaz()
{
    m_ilerleme = m_ilerlemeSayaci;
    m_slot.Ilerleme = m_ilerlemeSayaci;
}

void THareketKanal::Bitir(KanalSonucu sonuc, bool baglandi)
{
    for (const QString &k : m_komutlar.HepsiniAl())
        m_slot.KomutEkle(k);
    if (sonuc != KanalSonucu::Tamam)
        m_durum = Baglanamadi;
    m_slot.Baglandi = baglandi;
    m_slot.IndirmeTamam = sonuc == KanalSonucu::Tamam;
    m_sonuc = sonuc;
    m_bitis = simdi();
    // The last write: the completion may read the statements from here on.
    m_slot.Bitti = true;
}

} // namespace rl
