/*
 * Runs the per-terminal worker of a log download and builds the insert statements for the records
 * it reads. THareketKanal picks a client by terminal kind, connects by connection type and reads
 * the records on its own thread. Each record then passes through a filter: the journal for kinds 4
 * and 6, or the book of handed-over records for kinds where KayitlarCihazdaKalir holds. Records
 * that pass go to HareketKomutlari, which batches them into multi-row insert statements and hands
 * each full statement to the slot. Bitir flushes the rest and sets Bitti last, so the completion
 * reads the slot only after the worker is done.
 */
#include "transfer/HareketKanal.h"

#include "platform/db/Database.h"
#include "platform/devices/ADevice.h"
#include "platform/devices/DeviceRecords.h"
#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "platform/devices/Sbxpc.h"
#include "transfer/Ayarlar.h"
#include "transfer/Fonksiyonlar.h"
#include "platform/hooks/KillPoint.h"

#include <QRegularExpression>
#include <chrono>

namespace rl {

QDate YedekBaslangicTarihi;
QDate YedekBitisTarihi;

namespace {

// Monotonic nanoseconds, so only differences such as m_bitis minus m_baslama mean anything.
qint64 simdi()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Appends the number zero-padded to `genislik` digits (the record's fields are small and positive).
void sifirli(QString &s, int sayi, int genislik)
{
    const QString t = QString::number(sayi);
    // Pads only up to the width: 7 at width 2 gives "07", while 2024 at width 2 is appended whole.
    for (int i = int(t.size()); i < genislik; ++i)
        s += QLatin1Char('0');
    s += t;
}

// The first six columns are written per row by Ekle in this order, and the last six come from
// m_sabitSon.
const QLatin1String kKomutBasi("insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, "
                               "OnayTipi, Cihazno, CihazHarf, NedenKodu, KartNo,  Yeni, CihazId) values(");

} // namespace

QString SifirDoldur(qint64 sayi, int genislik)
{
    // rightJustified does not truncate, so 42 at width 5 gives "00042" and a longer number stays
    // whole.
    return QString::number(sayi).rightJustified(genislik, QLatin1Char('0'));
}

// --- statements ---

HareketKomutlari::HareketKomutlari(const Sabitler &s) : m_s(s)
{
    // A positive limit is needed because Ekle closes a statement only once its counter passes
    // maxSatir.
    if (m_s.maxSatir <= 0)
        m_s.maxSatir = 100;
    // The columns after OnayTipi are the same for every row of this terminal, so their text is
    // built once here.
    m_cihazNo = Db::quote(SayiHizala(m_s.cihazNoGenisligi, 1, true, m_s.CihazNo));
    m_gcModu = QString::number(m_s.GirisCikisModu);
    // NedenKodu "0", KartNo "", Yeni "1", then the terminal id.
    m_sabitSon = QLatin1String(", ") + m_cihazNo + QLatin1String(", ") + Db::quote(m_s.CihazHarf) +
                 QLatin1String(", '0', '', '1', ") + QString::number(m_s.CihazID) + QLatin1Char(')');
}

bool HareketKomutlari::Gecerli(const CihazHareketi &h)
{
    // Checks each field's range before QDate::isValid, which also rejects days a month lacks, such
    // as day 30 of month 2. An hour of 24 passes this check.
    return h.year >= 1951 && h.year <= 2099 && h.month >= 1 && h.month <= 12 && h.day >= 1 && h.day <= 31 &&
           QDate::isValid(h.year, h.month, h.day) && h.hour >= 0 && h.hour <= 24 && h.minute >= 0 && h.minute <= 59 &&
           h.second >= 0 && h.second <= 59;
}

// Returns false and adds nothing for a record that fails Gecerli. When the counter passes
// maxSatir, the open statement moves to the completed list and the counter restarts at 0 with the
// record that opens the next statement.
bool HareketKomutlari::Ekle(const CihazHareketi &h)
{
    if (!Gecerli(h))
        return false;
    if (++m_sayac > m_s.maxSatir) {
        m_sayac = 0;
        m_tamamlanan << m_guncel;
        m_guncel.clear();
    }
    // A new statement starts with the column list, whose text already ends in "values(". Later
    // rows continue the values list with ", (".
    if (!m_basladi || m_sayac == 0) {
        m_basladi = true;
        // Reserves about 110 characters per row, plus room for the column list.
        m_guncel.reserve((m_s.maxSatir + 1) * 110 + 200);
        m_guncel += kKomutBasi;
    } else {
        m_guncel += QLatin1String(", (");
    }
    QString &s = m_guncel;
    s += QLatin1Char('\'');
    sifirli(s, h.year, 4);
    s += QLatin1Char('-');
    sifirli(s, h.month, 2);
    s += QLatin1Char('-');
    sifirli(s, h.day, 2);
    s += QLatin1String("', '");
    sifirli(s, h.hour, 2);
    s += QLatin1Char(':');
    sifirli(s, h.minute, 2);
    s += QLatin1Char(':');
    sifirli(s, h.second, 2);
    s += QLatin1String("', ");
    s += Db::quote(SifirDoldur(h.number, m_s.kisiGenisligi));
    s += QLatin1String(", ");
    s += QString::number(h.inOut);
    s += QLatin1String(", ");
    s += m_gcModu;
    s += QLatin1String(", ");
    s += Db::quote(SayiMetni(h.verify, 1));
    // Closes the row with the constant columns and its ')'.
    s += m_sabitSon;
    ++m_toplamSatir;
    return true;
}

namespace {

// A person number as the system keeps one: digits only, few enough for a 64-bit number.
bool sayiMi(const QString &metin)
{
    // Allows at most 18 digits, so toLongLong on a match cannot overflow.
    static const QRegularExpression rakamlar(QStringLiteral("^[0-9]{1,18}$"));
    return rakamlar.match(metin).hasMatch();
}

// The field of a raw record, or the number read from it when there is no raw record.
QString hamAlan(const CihazHareketi &h, int sira, int deger)
{
    // Hata reads fields 1 to 3 as the date and 4 to 6 as the time. A raw record too short for the
    // index falls back to the parsed number.
    return h.raw.size() > sira ? QString::fromUtf8(h.raw.at(sira)) : QString::number(deger);
}

} // namespace

// The checks run in order, garbled record, then person number, then date and time, and the first
// failure sets the kind. A record that passes all of them gives nullopt.
std::optional<HataliKayit> HareketKomutlari::Hata(const CihazHareketi &h)
{
    HataliKayit k;
    if (h.garbled)
        k.tur = HataliKayit::Bozuk;
    else if (!sayiMi(h.person.trimmed()))
        k.tur = HataliKayit::KisiNoSayiDegil;
    else if (!Gecerli(h))
        k.tur = HataliKayit::TarihGecersiz;
    else
        return std::nullopt;
    k.PersonelMetni = h.person.trimmed();
    const QDate gun = h.date();
    // When the date cannot be formed, the raw fields are joined with slashes so the user sees what
    // the terminal sent.
    k.Tarih = gun.isValid() && h.year >= 1951 && h.year <= 2099
                  ? gun.toString(QStringLiteral("yyyy/MM/dd"))
                  : QStringList{hamAlan(h, 1, h.year), hamAlan(h, 2, h.month), hamAlan(h, 3, h.day)}.join(QLatin1Char('/'));
    k.Saat = QTime::isValid(h.hour, h.minute, h.second)
                 ? QTime(h.hour, h.minute, h.second).toString(QStringLiteral("HH:mm:ss"))
                 : QStringList{hamAlan(h, 4, h.hour), hamAlan(h, 5, h.minute), hamAlan(h, 6, h.second)}.join(
                       QLatin1Char(':'));
    k.GirisCikis = h.inOut;
    QStringList ham;
    for (const QByteArray &a : h.raw)
        ham << QString::fromUtf8(a);
    k.Ham = ham.join(QLatin1Char(' '));
    return k;
}

QString HareketKomutlari::SatirKimligi(const CihazHareketi &h, const Sabitler &s)
{
    // Gives a key of the form date|time|padded person number|direction. Records equal in these
    // fields get the same key.
    return QString::asprintf("%04d-%02d-%02d|%02d:%02d:%02d|", h.year, h.month, h.day, h.hour, h.minute, h.second) +
           SifirDoldur(h.person.trimmed().toLongLong(), s.kisiGenisligi) + QLatin1Char('|') + QString::number(h.inOut);
}

// Takes the record by value so that h.number can be rewritten before it is added. Faulty records
// go to the slot's list of bad records and never into a statement.
void HareketKomutlari::KayitAl(CihazHareketi h, CihazIsKaydi &slot)
{
    if (const std::optional<HataliKayit> hata = Hata(h)) {
        if (hata->tur == HataliKayit::Bozuk)
            slot.BozukVar = true;
        slot.HataliEkle(*hata);
        return;
    }
    // The number as the terminal wrote it: the control's own integer may have overflowed.
    h.number = h.person.trimmed().toLongLong();
    // A statement can only have been completed by a successful Ekle. It is handed to the slot at
    // once, so only the open statement stays here.
    if (Ekle(h) && TamamlananVar())
        for (const QString &k : TamamlananlariAl())
            slot.KomutEkle(k);
}

QStringList HareketKomutlari::TamamlananlariAl()
{
    QStringList t;
    // The swap leaves the completed list empty for the next batch.
    t.swap(m_tamamlanan);
    return t;
}

// Resets the builder state so that the next Ekle opens a fresh statement with the column list.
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

bool kontrolVar(int tip)
{
    // Kinds 2 and 5 pass this check, but KanalBaglan has no case for them, so their thread ends
    // with Baglanamadi.
    return tip >= 1 && tip <= 6;
}

// Kinds 2 and 5 never connect, so their connection kind does not matter.
bool baglantiTipiUygun(int tip, int baglantiTipi)
{
    return tip == 2 || tip == 5 || (baglantiTipi >= 1 && baglantiTipi <= 3);
}

} // namespace

// Copies the widths and the per-terminal columns. A non-positive maxSatir is corrected in the
// HareketKomutlari constructor.
HareketKomutlari::Sabitler KomutSabitleri(const CihazIsKaydi &slot, const KanalAyarlari &a)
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

THareketKanal::THareketKanal(CihazIsKaydi &slot, int slotIndex, const KanalAyarlari &ayarlar,
                             const std::atomic<bool> *iptal)
    : m_slot(slot), m_slotIndex(slotIndex), m_ayarlar(ayarlar), m_iptal(iptal),
      m_komutlar(KomutSabitleri(slot, ayarlar))
{
    // For these kinds the book of records a former run handed over is loaded; HareketSQLEkle
    // consumes it.
    if (KayitlarCihazdaKalir(slot.CihazTipi))
        m_verilen = readRecordCounts(VerilenDefteri(slot.CihazID));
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
            // Builds its own client on each call and lists the log again with the same call
            // ADeviceIndir uses.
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
    // Captures this, so the slot's disconnect acts on this channel's clients.
    m_slot.BaglantiyiKapat = [this](CihazIsKaydi &) { Kapat(); };
}

THareketKanal::~THareketKanal()
{
    Kapat();
}

void THareketKanal::Baslat()
{
    // Unsupported and pre-cancelled runs finish on the calling thread with no thread started.
    // m_baslama is still set so the run has a start time.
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
    // Everything else runs on m_thread; Bekle and Kapat join it.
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
    // Returns an empty string for a run that ended well and had no journal or recovery problem.
    const int no = m_slot.CihazNo;
    switch (m_sonuc.load()) {
    case KanalSonucu::Baglanamadi: {
        const MissedWindow pencere =
            m_ayarlar.Gunce ? readMissedWindow(GunceYeri(), m_slot.CihazID) : MissedWindow();
        if (pencere.exists)
            return QStringLiteral("Cihaz %1: bağlantı kurulamadı; günceden eksik kalan kayıtlar%2 sonraki aktarımda "
                                  "cihazın hareket yedeklerinden okunacak")
                .arg(no)
                .arg(pencere.missing > 0 ? QStringLiteral(" (%1 kayıt)").arg(pencere.missing) : QString());
        return QStringLiteral("Cihaz %1: bağlantı kurulamadı").arg(no);
    }
    case KanalSonucu::Koptu:
        if (m_ayarlar.Gunce)
            return QStringLiteral("Cihaz %1: kayıtlar okunurken bağlantı koptu; okunan kayıtlar saklandı, kaçanlar "
                                  "sonraki aktarımda cihazın hareket yedeklerinden okunacak")
                .arg(no);
        return QStringLiteral("Cihaz %1: kayıtlar okunurken bağlantı koptu; okunamayan kayıtlar cihazda kaldı").arg(no);
    case KanalSonucu::GunceYok:
        return QStringLiteral("Cihaz %1: günce dosyası açılamadı (%2); cihazdan kayıt alınmadı")
            .arg(no)
            .arg(m_gunceHatasi);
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
    // For a finished or running channel, a recovery problem is reported before a journal write
    // error.
    if (!m_kurtarmaSorunu.isEmpty())
        return QStringLiteral("Cihaz %1: %2").arg(no).arg(m_kurtarmaSorunu);
    if (!m_gunceHatasi.isEmpty())
        return QStringLiteral("Cihaz %1: günce yazılamadı (%2); kayıtlar yalnızca bu aktarımda saklanabilir")
            .arg(no)
            .arg(m_gunceHatasi);
    return QString();
}

void THareketKanal::Execute()
{
    m_baslama = simdi();
    // The connection is not tried at all when cancellation was already asked for.
    const bool baglandi = !Iptal() && KanalBaglan(true);
    // Placeholder totals of 100 until BeklenenAyarla sets the count the terminal reports.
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

// sifreIle is false only for the reconnect after the read, which skips the password and the
// record-format probe.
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
            // m_kimlikBicimi is 1 for text person ids, 2 when the option reads "10", and 0
            // otherwise. It chooses the reading call in QbIndir.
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
            // USB mode is set before the connection is opened.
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
    // Status 6 is taken as the expected total, and a failed query leaves it at 0.
    m_qb->DurumBilgisiAl(makine, 6, beklenen);
    const bool listelendi = m_qb->TumHareketleriOku(makine);
    BeklenenAyarla(beklenen);

    int okunan = 0;
    // The terminal keeps every record until it is cleared, so a cancelled read loses nothing.
    while (listelendi && !Iptal()) {
        CihazHareketi h;
        // Formats 1 and 2 read the person as text; a text that is not a number gives 0 as the
        // number.
        if (m_kimlikBicimi == 1 || m_kimlikBicimi == 2) {
            QString kisi;
            int isKodu = 0;
            if (!m_qb->SiradakiHareketiAlMetin(makine, kisi, h.verify, h.inOut, h.year, h.month, h.day, h.hour,
                                               h.minute, h.second, isKodu))
                break;
            bool sayi = false;
            h.number = kisi.trimmed().toLongLong(&sayi);
            if (!sayi)
                h.number = 0;
            HamAlanlar(h, m_qb->lastRecord());
            // Without raw fields the trimmed text becomes the person, since HamAlanlar set it from
            // the number.
            if (h.raw.isEmpty())
                h.person = kisi.trimmed();
        } else {
            int cihaz = 0, kisi = 0, kaydeden = 0;
            if (!m_qb->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, h.verify, h.inOut, h.year, h.month, h.day,
                                          h.hour, h.minute))
                break;
            h.number = kisi;
            // This reading call gives no seconds, so they are set to 0.
            h.second = 0;
            HamAlanlar(h, m_qb->lastRecord());
        }
        // Okunan is updated per record, because the clearing callback compares it with the
        // terminal's count.
        m_slot.Okunan = ++okunan;
        HareketSQLEkle(h);
    }
    const bool iptal = Iptal();
    // The run counts as complete only if the listing started, was not cancelled and the link is
    // still up at the end.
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
    // The whole log comes in one call, so cancellation is not checked during the read.
    m_adevice->TumHareketleriOku(m_slot.IpAdres, m_slot.IpPort, m_slot.MakineNo, 0, kayitlar, -1, sonuc);
    if (!sonuc) {
        // A failed listing still passes true as Baglandi.
        Bitir(KanalSonucu::Koptu, true);
        return;
    }
    BeklenenAyarla(int(kayitlar.size()));
    // Okunan is the full listing size, including skipped entries, matching the count the clearing
    // callback compares against.
    m_slot.Okunan = int(kayitlar.size());
    for (const ADeviceLog &k : std::as_const(kayitlar)) {
        // Entries of kind 3 and above are not punches; they only advance the progress.
        if (k.kind >= 3) {
            IlerlemeBildir();
            continue;
        }
        CihazHareketi h;
        if (k.time.isValid()) {
            const QDate d = k.time.date();
            const QTime t = k.time.time();
            h.year = d.year();
            h.month = d.month();
            h.day = d.day();
            h.hour = t.hour();
            h.minute = t.minute();
            h.second = t.second();
        }
        h.verify = 1;
        h.inOut = 0;
        // Uses the person number, or altNo when there is none.
        h.number = k.personNo > 0 ? k.personNo : k.altNo;
        HamAlanlar(h, k.fields);
        // A record without a person number is the card's.
        if (!h.garbled && k.personNo <= 0 && k.altNo > 0)
            h.person = QString::number(k.altNo);
        HareketSQLEkle(h);
    }
    Bitir(KanalSonucu::Tamam, true);
}

bool THareketKanal::GunceAc()
{
    // With the journal off, m_gunce stays null and HareketSQLEkle uses the handed-over book
    // instead.
    if (!m_ayarlar.Gunce)
        return true;
    JournalHeader b;
    b.terminalId = m_slot.CihazID;
    b.terminalNo = m_slot.CihazNo;
    b.kind = m_slot.CihazTipi;
    b.letter = m_slot.CihazHarf;
    b.directionMode = m_slot.GirisCikis;
    b.start = QDateTime::currentDateTime();
    auto gunce = std::make_unique<JournaledListing>(GunceYeri(), b);
    // The backups of the days the user chose are no listing of new records.
    gunce->setMovesCheckpoint(!m_ayarlar.HareketYedekleriniAl);
    // On failure m_gunceHatasi holds the reason that HataMetni shows for GunceYok.
    if (!gunce->open(&m_gunceHatasi))
        return false;
    // The slot shares the journal so the completion can use it.
    m_slot.Gunce = gunce->journal();
    m_gunce = std::move(gunce);
    return true;
}

void THareketKanal::SbxpcIndir()
{
    const int makine = m_slot.MakineNo;
    const bool yedek = m_ayarlar.HareketYedekleriniAl;
    // Without a journal nothing is read from the terminal.
    if (!GunceAc()) {
        m_sbxpc->BaglantiyiKes();
        Bitir(KanalSonucu::GunceYok, false);
        return;
    }
    const auto sonraki = [this, makine](CihazHareketi &h) {
        int cihaz = 0, kisi = 0, kaydeden = 0, dogrulama = 0;
        if (!m_sbxpc->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, dogrulama, h.year, h.month, h.day, h.hour, h.minute,
                                         h.second))
            return false;
        h.number = kisi;
        // Low byte: how the person was verified; second byte: the key pressed (entry, exit, ...).
        h.verify = dogrulama & 0xFF;
        h.inOut = (dogrulama >> 8) & 0xFF;
        HamAlanlar(h, m_sbxpc->lastRecord());
        return true;
    };
    // The missed window first, listed whole and without read marks; the new records then.
    const bool eksikler = EksikleriOku(
        [this, makine] {
            m_sbxpc->setReadMark(false);
            return m_sbxpc->TumHareketleriOku(makine);
        },
        sonraki);
    bool tamam = false;
    if (eksikler) {
        // When backups are read, the terminal is asked not to mark the records as read.
        m_sbxpc->setReadMark(!yedek);
        int beklenen = 0;
        m_sbxpc->DurumBilgisiAl(makine, 11, beklenen);
        const bool listelendi = m_sbxpc->TumHareketleriOku(makine);
        // A reported count of 0 becomes 1, so the expected total is never zero.
        BeklenenAyarla(beklenen == 0 ? 1 : beklenen);
        if (listelendi)
            KartHareketleriniOku(sonraki);
        tamam = listelendi && m_sbxpc->isConnected();
    }
    // Called on every path after the journal opened, with both outcomes.
    GunceyiKapat(tamam, eksikler);
    m_sbxpc->BaglantiyiKes();
    Bitir(tamam ? KanalSonucu::Tamam : KanalSonucu::Koptu, true);
}

void THareketKanal::SaatIndir()
{
    const int makine = m_slot.MakineNo;
    const bool yedek = m_ayarlar.HareketYedekleriniAl;
    if (!GunceAc()) {
        m_saat->BaglantiyiKes();
        Bitir(KanalSonucu::GunceYok, false);
        return;
    }
    // Called with 0 before the reads and with 1 after them, on every path past the journal.
    m_saat->CihaziEtkinlestir(makine, 0);
    m_saat->setReadMark(true);
    const auto sonraki = [this, makine](CihazHareketi &h) {
        int cihaz = 0, kisi = 0, kaydeden = 0;
        if (!m_saat->SiradakiHareketiAl(makine, cihaz, kisi, kaydeden, h.inOut, h.year, h.month, h.day, h.hour,
                                        h.minute))
            return false;
        h.number = kisi;
        HamAlanlar(h, m_saat->lastRecord());
        return true;
    };
    // The missed window first, from the log backups; the new records then.
    const bool eksikler = EksikleriOku([this, makine] { return m_saat->TumHareketleriOku(makine); }, sonraki);
    bool tamam = false;
    if (eksikler) {
        int beklenen = 0;
        m_saat->DurumBilgisiAl(makine, 6, beklenen);
        // With backups and no reported count, 100 stands as the expected total.
        BeklenenAyarla(yedek && beklenen == 0 ? 100 : beklenen);
        // The backups flag chooses between listing all records and listing only new ones.
        const bool listelendi = yedek ? m_saat->TumHareketleriOku(makine) : m_saat->YeniHareketleriOku(makine);
        if (listelendi)
            KartHareketleriniOku(sonraki);
        tamam = listelendi && m_saat->isConnected();
    }
    GunceyiKapat(tamam, eksikler);
    m_saat->CihaziEtkinlestir(makine, 1);
    m_saat->BaglantiyiKes();
    Bitir(tamam ? KanalSonucu::Tamam : KanalSonucu::Koptu, true);
}

// Returns the number of records listed, whether or not they fall in the date window.
int THareketKanal::KartHareketleriniOku(const std::function<bool(CihazHareketi &)> &sonraki)
{
    // The terminal marks what it handed over as read: the listing is always read to its end.
    int okunan = 0;
    for (;;) {
        CihazHareketi h;
        if (!sonraki(h))
            break;
        // These listings give no seconds, so 0 is used. The missed-window path does the same so
        // the journal matches both.
        h.second = 0;
        m_slot.Okunan = ++okunan;
        // Records outside the chosen days are counted but not added.
        if (PencereIcinde(h))
            HareketSQLEkle(h);
    }
    // What the backups gave counts as brought too.
    m_slot.Okunan = okunan + m_yedektenAlinan;
    if (m_ayarlar.HareketYedekleriniAl) {
        // With backups the bar is shown full once the listing ends.
        m_ilerlemeSayaci = m_beklenen;
        IlerlemeYaz();
    }
    return okunan;
}

bool THareketKanal::EksikleriOku(const std::function<bool()> &listele,
                                 const std::function<bool(CihazHareketi &)> &sonraki)
{
    // Returns true without a journal or without a missed window, so the normal listing still runs.
    if (!m_gunce || !m_gunce->hasWindow())
        return true;
    // A failed listing returns false, so the caller skips the normal listing and the run ends as
    // Koptu.
    if (!listele())
        return false;
    int alinan = 0;
    const auto al = [&](const CihazHareketi &h) {
        KillPoint::pass("kayit");
        KayitIsle(h);
        ++alinan;
    };
    for (;;) {
        CihazHareketi h;
        if (!sonraki(h))
            break;
        h.second = 0;
        // Journaled when new; known records, those before the checkpoint and those after this
        // run's listing are left.
        if (m_gunce->takeFromBackups(h))
            al(h);
    }
    // One of the two clients exists, since only the kind 4 and kind 6 paths call this.
    const bool sonuna = m_sbxpc ? m_sbxpc->isConnected() : m_saat->isConnected();
    // The journal's remaining records are taken only when the listing ran to its end.
    if (sonuna)
        for (const CihazHareketi &h : m_gunce->backupsEnded())
            al(h);
    m_yedektenAlinan = alinan;
    return sonuna;
}

void THareketKanal::GunceyiKapat(bool normalTamam, bool eksiklerOkundu)
{
    if (!m_gunce)
        return;
    QString hata;
    // Only the first error is kept, and a finish failure wins over a journal write failure.
    if (!m_gunce->finish(normalTamam, eksiklerOkundu, &hata) && m_gunceHatasi.isEmpty())
        m_gunceHatasi = hata;
    if (m_gunce->journalFailed() && m_gunceHatasi.isEmpty())
        m_gunceHatasi = m_gunce->journalError();
    // The recovery problem is overwritten every time, so an empty value clears it.
    m_kurtarmaSorunu = m_gunce->recoveryProblem();
}

void THareketKanal::BeklenenAyarla(int beklenen)
{
    m_beklenen = beklenen;
    m_toplam = beklenen;
    // Resets Okunan and the counter, so this must run before any record of the listing is counted.
    m_slot.BeklenenToplam = beklenen;
    m_slot.Okunan = 0;
    m_ilerlemeSayaci = 0;
    IlerlemeYaz();
}

bool THareketKanal::PencereIcinde(const CihazHareketi &h) const
{
    const QDate &bas = m_ayarlar.YedekBaslangic;
    const QDate &son = m_ayarlar.YedekBitis;
    // Filters only when backups are read and at least one bound is set. A missing bound is open,
    // so with only a start every later day passes.
    if (!m_ayarlar.HareketYedekleriniAl || (!bas.isValid() && !son.isValid()))
        return true;
    const QDate gun(h.year, h.month, h.day);
    if (!gun.isValid())
        return true; // dropped and counted as an impossible record
    return !(bas.isValid() && gun < bas) && !(son.isValid() && gun > son);
}

void THareketKanal::HamAlanlar(CihazHareketi &h, const QByteArrayList &ham)
{
    // A record counts as garbled only if it has raw fields that isWellFormedLog rejects.
    h.raw = ham;
    h.garbled = !ham.isEmpty() && !DeviceRecords::isWellFormedLog(ham);
    // The person comes from the first raw field, or from the number when no raw fields exist.
    h.person = ham.isEmpty() ? QString::number(h.number) : QString::fromUtf8(ham.first()).trimmed();
}

void THareketKanal::HareketSQLEkle(CihazHareketi h)
{
    if (h.person.isEmpty() && h.raw.isEmpty())
        h.person = QString::number(h.number);
    // On disk before anything else is done with it; one that a cut listing brought already (the
    // terminal had not marked it read) is left.
    bool yeni = !m_gunce || m_gunce->take(h);
    // This path runs only without a journal. A record that takeRecord finds in m_verilen is not
    // processed again; any other is counted in Alinanlar under its key, so a repeated key gets a
    // count above one.
    if (!m_gunce && KayitlarCihazdaKalir(m_slot.CihazTipi) && !h.garbled) {
        // Handed over by a run that died before it could clear the terminal: not again.
        const QString anahtar = h.key();
        if (takeRecord(m_verilen, anahtar))
            yeni = false;
        else
            ++m_slot.Alinanlar[anahtar];
    }
    // Reached whether the record is new or not, before it is processed.
    KillPoint::pass("kayit");
    if (yeni) {
        KayitIsle(h);
    } else {
        // Records that are not new still advance the progress, so the bar reaches the listing's
        // total.
        IlerlemeBildir();
    }
}

void THareketKanal::KayitIsle(CihazHareketi h)
{
    m_komutlar.KayitAl(h, m_slot);
    IlerlemeBildir();
}

void THareketKanal::IlerlemeBildir()
{
    ++m_ilerlemeSayaci;
    IlerlemeYaz();
}

void THareketKanal::IlerlemeYaz()
{
    // Mirrors the counter into the slot, where the supervisor reads it.
    m_ilerleme = m_ilerlemeSayaci;
    m_slot.Ilerleme = m_ilerlemeSayaci;
}

void THareketKanal::Bitir(KanalSonucu sonuc, bool baglandi)
{
    KillPoint::pass("listelemeSonu");
    // The open statement is flushed into the slot here, before Bitti is set.
    for (const QString &k : m_komutlar.HepsiniAl())
        m_slot.KomutEkle(k);
    // Any result other than Tamam shows as not connected.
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
