/*
 * Runs a download from the terminals. Baslat ends any earlier run and turns journals left by
 * earlier runs into finished slots. It then adds one THareketKanal per ticked, displayed terminal
 * and starts them from a starter thread: kinds 4 and 6 one after another, then all the others.
 * poll runs on the UI thread, pushes changed progress to the main form and calls the watcher.
 * finish joins the starter, collects errors, runs the completer over every slot, then closes the
 * run. m_liste owns all slots, journal slots first, and the channels refer to them. m_gosterilen
 * runs in parallel with m_kanallar.
 */
#include "transfer/HareketIndirmeIsi.h"

#include "platform/devices/QbTermLink.h"
#include "platform/ui/MessageBox.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/Fonksiyonlar.h"

#include <mutex>
#include <stdexcept>

namespace rl {

namespace {

// Process-wide cache of the SDK version test, shared by all jobs. It stays in place until
// SdkSurumTestiniSifirla.
std::mutex s_surumKilidi;
bool s_surumTestiYapildi = false;
bool s_surumYeterli = false;

bool siraliTip(int tip)
{
    return tip == 4 || tip == 6;
}

// The slot of a journal a previous run left: its records are stored by this run's completion
// like a download's, before anything new (no terminal is read for it).
std::unique_ptr<CihazIsKaydi> gunceSlotu(const PendingJournal &p, const KanalAyarlari &sablon)
{
    // The journal header supplies the terminal's identity. No connection data is set because the
    // slot is never read from a terminal.
    const JournalHeader &b = p.reading.header;
    auto slot = std::make_unique<CihazIsKaydi>();
    slot->CihazID = int(b.terminalId);
    slot->Ad = QStringLiteral("Cihaz%1").arg(b.terminalId);
    slot->CihazTipi = b.kind;
    slot->CihazNo = b.terminalNo;
    slot->CihazHarf = b.letter;
    slot->GirisCikis = b.directionMode;
    slot->Tekrar = true;
    slot->Gunce = p.holder;
    slot->GunceBozuk = p.reading.damaged();
    const HareketKomutlari::Sabitler sabitler = KomutSabitleri(*slot, sablon);
    HareketKomutlari komutlar(sabitler);
    // Every record goes through KayitAl, but only records that Hata does not flag get an identity
    // line.
    for (const CihazHareketi &h : p.reading.records) {
        komutlar.KayitAl(h, *slot);
        if (!HareketKomutlari::Hata(h))
            slot->GunceSatirlari << HareketKomutlari::SatirKimligi(h, sabitler);
    }
    for (const QString &k : komutlar.HepsiniAl())
        slot->KomutEkle(k);
    // Both counts equal the records read and both done flags are set, so the slot shows as
    // complete at once.
    slot->BeklenenToplam = int(p.reading.records.size());
    slot->Okunan = int(p.reading.records.size());
    slot->IndirmeTamam = true;
    slot->Bitti = true;
    return slot;
}

} // namespace

HareketIndirmeIsi::HareketIndirmeIsi() = default;

HareketIndirmeIsi::~HareketIndirmeIsi()
{
    // The flag is set before closing so that channels holding a pointer to it see the cancel.
    m_iptal = true;
    kapat();
}

void HareketIndirmeIsi::setAlanGenislikleri(int kisi, int cihazNo)
{
    // Zero or negative widths fall back to 5 and 3.
    m_kisiGenisligi = kisi > 0 ? kisi : 5;
    m_cihazNoGenisligi = cihazNo > 0 ? cihazNo : 3;
}

bool HareketIndirmeIsi::SdkSurumuYeterli(QWidget *parent)
{
    {
        // The lock is held only while the flags are read or written, not during the SDK call or
        // the warning.
        std::lock_guard k(s_surumKilidi);
        if (s_surumTestiYapildi)
            return s_surumYeterli;
    }
    QbTermLinkClient VerTest;
    QString surum;
    if (!VerTest.SdkSurumuAl(surum))
        return false; // tried again by the next kind-1 terminal
    const bool yeterli = SurumSayisi(surum) >= SurumSayisi(QStringLiteral("6.2.3.8"));
    {
        std::lock_guard k(s_surumKilidi);
        s_surumTestiYapildi = true;
        s_surumYeterli = yeterli;
    }
    // The warning is shown once per cached test, because later calls return the cached value
    // earlier.
    if (!yeterli)
        Mesaj::uyari(QStringLiteral("Qbtermlink.dll dosyasının versiyonu gerekenden daha düşük. Lütfen 6.2.3.8 veya "
                                    "daha yeni bir versiyonu yükleyin."),
                     QString(), parent);
    return yeterli;
}

void HareketIndirmeIsi::SdkSurumTestiniSifirla()
{
    std::lock_guard k(s_surumKilidi);
    s_surumTestiYapildi = false;
    s_surumYeterli = false;
}

void HareketIndirmeIsi::start(Tmainform &form)
{
    Baslat(form.datalar(), &form);
}

bool HareketIndirmeIsi::HepsiBitti() const
{
    // With no channels this is true.
    for (const auto &k : m_kanallar)
        if (!k->Bitti())
            return false;
    return true;
}

QStringList HareketIndirmeIsi::Hatalar() const
{
    // Journal errors come first, then each channel's text in channel order.
    QStringList h = m_gunceHatalari;
    for (const auto &k : m_kanallar) {
        const QString metin = k->HataMetni();
        if (!metin.isEmpty())
            h << metin;
    }
    return h;
}

void HareketIndirmeIsi::Baslat(Tdatalar &datalar, QWidget *ebeveyn)
{
    // A run that was never completed is ended before its slots are replaced.
    m_iptal = true;
    kapat();
    m_iptal = false;

    // These settings are read once per run.
    m_dosyaModu = !ayar.TabloKayit;
    m_hafizaBosalt = SilKontrol;
    const KanalAyarlari sablon = kanalSablonu();

    QString hata;
    const QList<CihazKaydi> cihazlar = datalar.CihazListesi(&hata);
    // When the terminal list fails, the earlier run has already been cleared and nothing new is
    // set up.
    if (!hata.isEmpty())
        throw std::runtime_error(hata.toStdString());

    // Journals are read before the channels are set up, so their slots take the first places in
    // m_liste and the channels' SiraNo counts start after them.
    bekleyenGunceleriAl(cihazlar, sablon);
    kanallariKur(datalar, cihazlar, sablon, ebeveyn);
    // With no channels no starter thread exists, and beklet finds nothing to join.
    if (!m_kanallar.empty())
        kanallariBaslat();
}

KanalAyarlari HareketIndirmeIsi::kanalSablonu() const
{
    KanalAyarlari sablon;
    sablon.kisiGenisligi = m_kisiGenisligi;
    sablon.cihazNoGenisligi = m_cihazNoGenisligi;
    // A limit of zero or less means 100.
    sablon.maxSatir = ayar.MaxSQLSatir > 0 ? ayar.MaxSQLSatir : 100;
    sablon.HareketYedekleriniAl = YedektenOku;
    sablon.YedekBaslangic = YedekBaslangicTarihi;
    sablon.YedekBitis = YedekBitisTarihi;
    return sablon;
}

// What an earlier run received but did not store comes first; a journal cut short or damaged
// leaves its terminal a window to read again from its log backups.
void HareketIndirmeIsi::bekleyenGunceleriAl(const QList<CihazKaydi> &cihazlar, const KanalAyarlari &sablon)
{
    m_gunceHatalari.clear();
    const JournalPlace yer = GunceYeri();
    QList<PendingJournal> bekleyenler = pendingJournals(yer, &m_gunceHatalari);
    noteMissedWindows(yer, bekleyenler, &m_gunceHatalari);
    for (PendingJournal &p : bekleyenler) {
        JournalReading &g = p.reading;
        if (!g.headerRead) {
            // The name tells the terminal; the rest comes from its row.
            const auto c = std::find_if(cihazlar.cbegin(), cihazlar.cend(),
                                        [&](const CihazKaydi &k) { return k.id == g.header.terminalId; });
            // A journal whose terminal is gone is reported and gets no slot.
            if (c == cihazlar.cend()) {
                m_gunceHatalari << g.damageText() +
                                       QStringLiteral("; cihaz %1 artık tanımlı değil, kayıtları saklanamadı")
                                           .arg(g.header.terminalId);
                continue;
            }
            g.header.terminalNo = c->CihazNo;
            g.header.kind = c->CihazTipi;
            g.header.letter = c->CihazHarf;
            g.header.directionMode = c->giris_cikis;
        }
        auto slot = gunceSlotu(p, sablon);
        // The note says missing records will be read from backups only when the journal is not
        // whole.
        if (g.damaged())
            slot->Notlar << QStringLiteral("Cihaz %1: günce dosyası bozuk: %2; okunabilen %3 kayıt saklanıyor%4")
                                .arg(g.header.terminalNo)
                                .arg(g.damageText())
                                .arg(g.records.size())
                                .arg(g.whole() ? QString()
                                               : QStringLiteral(", eksikler cihazın hareket yedeklerinden okunacak"));
        m_liste.push_back(std::move(slot));
    }
}

// The terminals that are ticked and displayed: kinds 4 and 6 to be read one after another, the
// others together (kind 1 only with an SDK server new enough).
void HareketIndirmeIsi::kanallariKur(Tdatalar &datalar, const QList<CihazKaydi> &cihazlar,
                                     const KanalAyarlari &sablon, QWidget *ebeveyn)
{
    // Terminals outside the run are told apart by SiraNo -1.
    datalar.Komut(QStringLiteral("update cihaz_liste set SiraNo=-1"));
    // There are two passes so that the sequential terminals come first in m_kanallar.
    for (const CihazKaydi &c : cihazlar)
        if (siraliTip(c.CihazTipi) && c.baglan == 1 && c.AktarimdaGoster == 1)
            m_sirali.push_back(kanalEkle(datalar, c, sablon));
    for (const CihazKaydi &c : cihazlar) {
        if (siraliTip(c.CihazTipi) || c.baglan != 1 || c.AktarimdaGoster != 1)
            continue;
        // This may show a message box, so it runs here on the UI thread. An old SDK skips only
        // kind-1 terminals.
        if (c.CihazTipi == 1 && !SdkSurumuYeterli(ebeveyn))
            continue;
        m_paralel.push_back(kanalEkle(datalar, c, sablon));
    }
}

THareketKanal *HareketIndirmeIsi::kanalEkle(Tdatalar &datalar, const CihazKaydi &c, const KanalAyarlari &sablon)
{
    auto slot = std::make_unique<CihazIsKaydi>();
    slot->CihazID = int(c.id);
    slot->Ad = QStringLiteral("Cihaz%1").arg(c.id);
    slot->CihazTipi = c.CihazTipi;
    slot->CihazNo = c.CihazNo;
    slot->CihazHarf = c.CihazHarf;
    slot->BaglantiTipi = c.baglantitipi;
    slot->IpAdres = c.ipadres;
    slot->IpPort = c.ipport;
    slot->MakineNo = c.makineno;
    slot->BaudRate = c.baudrate;
    slot->ComPort = c.portno;
    slot->GirisCikis = c.giris_cikis;
    // The connection type overrides the row. Type 1 forces 19200 baud on COM1. Type 3 also forces
    // those and, like type 2, port 4370 and an empty IP. Type 2 keeps the row's baud rate and COM
    // port.
    switch (c.baglantitipi) {
    case 1:
        slot->BaudRate = 19200;
        slot->ComPort = 1;
        break;
    case 2:
    case 3:
        if (c.baglantitipi == 3) {
            slot->BaudRate = 19200;
            slot->ComPort = 1;
        }
        slot->IpPort = 4370;
        slot->IpAdres.clear();
        break;
    default:
        break;
    }
    // This is the slot's future place in m_liste: with two journal slots, the first terminal gets
    // 2.
    const int sira = int(m_liste.size());
    datalar.Komut(QStringLiteral("update cihaz_liste set TransferDurum=0, SiraNo=? where id=?"), {sira, c.id});
    KanalAyarlari a = sablon;
    // A password that is not a number becomes 0.
    a.Sifre = c.parola.trimmed().toInt();
    a.Gunce = siraliTip(c.CihazTipi);
    // The channel refers to *slot. Moving the unique_ptr into m_liste does not move the object, so
    // the reference stays valid until kapat clears the channels before the slots.
    m_kanallar.push_back(std::make_unique<THareketKanal>(*slot, sira, a, &m_iptal));
    m_liste.push_back(std::move(slot));
    // Holds the last values shown for this channel; poll compares against it.
    m_gosterilen.push_back({});
    return m_kanallar.back().get();
}

// Started off the UI thread, so that the terminals of kinds 4 and 6 follow one another without
// waiting for a timer tick and the window stays responsive.
void HareketIndirmeIsi::kanallariBaslat()
{
    // The thread captures this, so every path that ends the job joins it first. Each kind-4 or
    // kind-6 channel is waited for before the next starts, and the other channels start only after
    // all of those, so a slow sequential terminal delays all the rest.
    m_baslatici = std::thread([this] {
        for (THareketKanal *k : m_sirali) {
            k->Baslat();
            k->Bekle();
        }
        for (THareketKanal *k : m_paralel)
            k->Baslat();
    });
}

bool HareketIndirmeIsi::poll(Tmainform &form)
{
    bool hepsi = true;
    for (size_t i = 0; i < m_kanallar.size(); ++i) {
        const THareketKanal &k = *m_kanallar[i];
        // Read after the finished flag, so that a finished worker shows its last values.
        const bool bitti = k.Bitti();
        const Gosterilen g{k.GosterilenIlerleme(), k.GosterilenDurum(), k.GosterilenToplam()};
        Gosterilen &once = m_gosterilen[i];
        // Only changed values reach the form.
        if (g.ilerleme != once.ilerleme || g.durum != once.durum || g.toplam != once.toplam) {
            form.DurumGoster(k.Slot().CihazNo, g.ilerleme, g.durum, g.toplam);
            once = g;
        }
        if (!bitti)
            hepsi = false;
    }
    // The watcher gets every slot on each poll, including the journal slots.
    if (m_izleyici)
        m_izleyici(form, m_liste);
    return hepsi;
}

AktarimSonucu HareketIndirmeIsi::finish(Tmainform &form, QSqlDatabase db)
{
    // Joining the starter first means no channel is still being started while the slots are handed
    // on.
    beklet();
    AktarimSonucu sonuc;
    sonuc.hatalar = Hatalar();
    if (m_tamamlayici) {
        const AktarimSonucu t = m_tamamlayici(form, db, m_liste);
        // The completer's errors follow the job's own.
        sonuc.hatalar << t.hatalar;
    }
    // Closing clears the slots, so they are gone once finish returns.
    kapat();
    return sonuc;
}

void HareketIndirmeIsi::beklet()
{
    if (m_baslatici.joinable())
        m_baslatici.join();
}

void HareketIndirmeIsi::kapat()
{
    beklet();
    // Channels are closed and cleared before m_liste, because they refer to its slots.
    for (const auto &k : m_kanallar)
        k->Kapat();
    m_kanallar.clear();
    m_sirali.clear();
    m_paralel.clear();
    m_gosterilen.clear();
    m_liste.clear();
}

} // namespace rl
