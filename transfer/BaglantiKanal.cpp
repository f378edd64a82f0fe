/*
 * Runs one terminal's share of a personnel job on its own thread, started by the constructor.
 * Execute connects according to the terminal kind and records the result in the slot and the
 * connection state. It then picks the send, delete or message routine by job kind and terminal
 * kind, and each routine walks the persons through KisileriGez. KisileriGez checks the cancel flag
 * before each person and writes the progress after each one. The slot's Bitti flag is written
 * last, after the Master client is released. The destructor cancels, joins and only then drops the
 * connection, so the worker never loses its connection while it is still using it.
 */
#include "transfer/BaglantiKanal.h"

#include "platform/devices/ADevice.h"
#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "transfer/CihazBaglantisi.h"

#include <QDateTime>

namespace rl {

namespace {
// Status items of a qbtermlink terminal that gate the templates it takes.
constexpr int ParmakKapisi = 7;
constexpr int YuzKapisi = 22;
constexpr int YuzSlotu = 50;
constexpr int SonMesajYeri = 1000;
constexpr int MesajEtiketi = 254;

// Gate values from 1 to 100000 count as open. The 0 the callers start with, or any negative value,
// means the terminal takes no such template.
bool kapiAcik(int deger)
{
    return deger >= 1 && deger <= 100000;
}

QString kisiMetni(const PersonelIsKaydi &p)
{
    return QString::number(p.PersonelNo);
}

// Keeps only the low 32 bits of the value. For example 4294967297 (2^32 + 1) becomes 1.
int dusuk32(qint64 sayi)
{
    return int(quint32(quint64(sayi) & 0xffffffffu));
}
} // namespace

// For example, a terminal with text ids that reports ~QBFPVersion as "10" gives 1 + 2 = 3. A
// numeric-id terminal whose option cannot be read gives 0.
int QbKimlikModu(IQbTermLink &qb, int makine)
{
    int mod = qb.MetinKimlikliMi(makine) ? 1 : 0;
    QString surum;
    if (qb.SistemSecenegiAl(makine, QStringLiteral("~QBFPVersion"), surum) && surum == QLatin1String("10"))
        mod += 2;
    return mod;
}

QVector<int> SaatSablonSayilari(const QString &sablon)
{
    // Lines beyond TemplateSize are ignored, and missing lines stay 0. For example, "12\nx" gives
    // 12, 0, 0, … up to TemplateSize numbers.
    QVector<int> sayilar(FpClockClient::TemplateSize, 0);
    const QStringList satirlar = sablon.split(QLatin1Char('\n'));
    for (int j = 0; j < sayilar.size() && j < satirlar.size(); ++j) {
        bool ok = false;
        const int v = satirlar[j].trimmed().toInt(&ok);
        sayilar[j] = ok ? v : 0;
    }
    return sayilar;
}

TBaglantiKanal::TBaglantiKanal(const KanalBilgisi &bilgi, CihazIsKaydi &slot,
                               std::shared_ptr<const PersonelIsGirdisi> girdi)
    : m_bilgi(bilgi), m_slot(slot), m_girdi(std::move(girdi))
{
    // Only kind 3 talks through the Master client, and it is made before the thread starts so that
    // Execute finds it ready.
    if (m_bilgi.CihazTipi == 3)
        m_master = std::make_unique<ADeviceClient>();
    // The thread starts here and the constructor returns without waiting. m_thread is the last
    // member, so every other member is already built when Execute runs.
    m_thread = std::thread([this] { Execute(); });
}

TBaglantiKanal::~TBaglantiKanal()
{
    IptalEt();
    Bekle();
    m_baglanti.reset(); // closes the connection
}

void TBaglantiKanal::Bekle()
{
    // A thread cannot join itself, so a call made from the worker's own thread just returns.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TBaglantiKanal::BaglantiyiKes()
{
    // Waiting first keeps the connection from being closed under a worker that is still sending.
    Bekle();
    if (m_baglanti)
        m_baglanti->BaglantiyiKes();
}

void TBaglantiKanal::Execute()
{
    const bool bagli = KanalBaglan();
    m_slot.Baglandi = bagli;
    m_baglantiDurumu = bagli ? KanalBagli : KanalBagliDegil;
    if (bagli) {
        const int tip = m_bilgi.CihazTipi;
        switch (m_bilgi.IsTuru) {
        case KullaniciGonderIsi:
            // Kind 1 is qbtermlink and kind 3 is Master. Any other connected kind, which can only
            // be 6, takes the FP_CLOCK routines.
            tip == 1 ? KullanicilariGonder() : tip == 3 ? MasterKullanicilariGonder() : SaatKullanicilariGonder();
            break;
        case KullaniciSilIsi:
            tip == 1 ? KullanicilariSil() : tip == 3 ? MasterKullanicilariSil() : SaatKullanicilariSil();
            break;
        case MesajIsi:
            if (tip == 1)
                KullaniciMesajiGonder();
            break;
        default:
            break;
        }
    }
    m_master.reset();
    // m_master is released before this flag is set, so a poller that sees Bitti knows the worker
    // is done with the device.
    m_slot.Bitti = true; // the worker's last write
}

bool TBaglantiKanal::KanalBaglan()
{
    const int tip = m_bilgi.CihazTipi;
    if (tip == 3) {
        bool sonuc = false;
        m_master->AgBaglan(m_bilgi.IpAdres, m_bilgi.Port, m_bilgi.MakineNo, sonuc);
        return sonuc;
    }
    // Any other kind fails to connect, so its slot ends as not connected and no job runs.
    if (tip != 1 && tip != 6)
        return false;
    CihazKaydi c;
    c.CihazTipi = tip;
    c.baglantitipi = m_bilgi.BaglantiTipi;
    c.ipadres = m_bilgi.IpAdres;
    c.ipport = m_bilgi.Port;
    c.makineno = m_bilgi.MakineNo;
    c.portno = m_bilgi.ComPort;
    c.baudrate = m_bilgi.BaudRate;
    c.parola = QString::number(m_bilgi.Parola);
    m_baglanti = CihazBaglantisi::Baglan(c);
    if (!m_baglanti)
        return false;
    if (tip == 1)
        m_kimlikModu = QbKimlikModu(*m_baglanti->QB(), m_bilgi.MakineNo);
    return true;
}

template <class F> void TBaglantiKanal::KisileriGez(F &&kisi)
{
    const PersonelIsListesi &liste = m_girdi->Personeller;
    for (size_t i = 0; i < liste.size(); ++i) {
        // The flag is checked before each person, never in the middle of one. With three persons
        // and no cancel, Ilerleme ends at 2.
        if (m_iptal)
            break;
        kisi(liste[i]);
        m_slot.Ilerleme = int(i);
    }
}

void TBaglantiKanal::KullanicilariGonder()
{
    IQbTermLink &qb = *m_baglanti->QB();
    const int makine = m_bilgi.MakineNo;
    const int mod = m_kimlikModu;
    const SablonListesi &sablonlar = m_girdi->Sablonlar;
    // Fingers of the terminal's own algorithm only: kind 1 to algorithm 9, kind 2 to 10.
    const int parmakTipi = mod >= 2 ? 2 : 1;
    KisileriGez([&](const PersonelIsKaydi &p) {
        int parmakKapisi = 0, yuzKapisi = 0;
        // The gates are read again for every person. A call that writes nothing leaves 0, which
        // counts as closed.
        qb.DurumBilgisiAl(makine, ParmakKapisi, parmakKapisi);
        qb.DurumBilgisiAl(makine, YuzKapisi, yuzKapisi);
        qb.setKartNumarasi(0, dusuk32(p.KartNo));
        qb.setAccGroup(p.GrupNo);
        const QString no = kisiMetni(p);
        // Modes 1 and 3 write the user under the number as text. Modes 0 and 2 write the low 32
        // bits of the number.
        if (MetinKimlik(mod))
            qb.KullaniciYazMetin(makine, no, p.Isim, p.Sifre, p.Yetki, p.Etkin);
        else
            qb.KullaniciYaz(makine, dusuk32(p.PersonelNo), p.Isim, p.Sifre, p.Yetki, p.Etkin);
        if (p.SablonSayisi > 0 && kapiAcik(parmakKapisi)) {
            for (int k = 0; k < p.SablonSayisi; ++k) {
                const int index = p.SablonIndex[size_t(k)];
                if (index < 0 || index >= int(sablonlar.size()))
                    continue;
                const TParmakiziItem &s = sablonlar[size_t(index)];
                if (s.ParmakTip != parmakTipi)
                    continue;
                // Only mode 0 writes templates by numeric id. Modes 1 to 3, mode 2 included, use
                // the text call with the number as text.
                if (mod == 0)
                    qb.ParmakiziYaz(makine, dusuk32(p.PersonelNo), s.ParmakNo, s.Parmakizi);
                else
                    qb.ParmakiziYazMetin(makine, no, s.ParmakNo, 1, s.Parmakizi);
            }
        }
        // The face template goes to the fixed slot 50, with its length in characters.
        if (p.YuzIndex >= 0 && p.YuzIndex < int(sablonlar.size()) && kapiAcik(yuzKapisi)) {
            const QString &yuz = sablonlar[size_t(p.YuzIndex)].Parmakizi;
            qb.YuzSablonuYaz(makine, no, YuzSlotu, yuz, int(yuz.size()));
        }
    });
    // Runs after the walk even when it was cancelled part way.
    qb.CihaziEtkinlestir(makine, -1);
}

void TBaglantiKanal::MasterKullanicilariGonder()
{
    // Each person is written on his own: the terminal keeps what was written before, so a
    // collection grown by one user per write would only send the earlier users again.
    KisileriGez([&](const PersonelIsKaydi &p) {
        ADeviceUser u;
        u.cardNo = p.KartNo;
        u.personNo = p.PersonelNo;
        u.name = p.Isim;
        m_master->KullaniciYaz(m_bilgi.IpAdres, m_bilgi.Port, m_bilgi.MakineNo, {u}, -1);
    });
}

void TBaglantiKanal::SaatKullanicilariGonder()
{
    IFpClock &saat = *m_baglanti->FP_Clock();
    const int makine = m_bilgi.MakineNo;
    const SablonListesi &sablonlar = m_girdi->Sablonlar;
    QVector<int> sayilar(FpClockClient::TemplateSize, 0);
    // The clock is disabled (0) during the writes and enabled (1) again after the walk, cancelled
    // or not.
    saat.CihaziEtkinlestir(makine, 0);
    KisileriGez([&](const PersonelIsKaydi &p) {
        const int no = dusuk32(p.PersonelNo);
        bool ok = false;
        const int sifre = p.Sifre.toInt(&ok);
        // A password that does not read as a number becomes 0, and then no password record is
        // written.
        const int sifreSayisi = ok ? sifre : 0;
        // A blank name is sent as a single space.
        saat.KullaniciAdiYaz(0, makine, no, KayitCihazi, p.Isim.trimmed().isEmpty() ? QStringLiteral(" ") : p.Isim);
        for (int k = 0; k < p.SablonSayisi; ++k) {
            const int index = p.SablonIndex[size_t(k)];
            // Only templates of kind 6 go to this terminal.
            if (index < 0 || index >= int(sablonlar.size()) || sablonlar[size_t(index)].ParmakTip != 6)
                continue;
            const TParmakiziItem &s = sablonlar[size_t(index)];
            sayilar = SaatSablonSayilari(s.Parmakizi);
            saat.KayitVerisiYaz(makine, no, KayitCihazi, s.ParmakNo, p.Yetki, sayilar, sifreSayisi);
        }
        // Records 11 (card) and 10 (password) carry the numbers of the person's last kind-6
        // template. If no earlier person had one either, they carry all zeros, since sayilar is
        // shared across the walk.
        if (p.KartNo > 0)
            saat.KayitVerisiYaz(makine, no, KayitCihazi, 11, p.Yetki, sayilar, dusuk32(p.KartNo));
        if (sifreSayisi > 0)
            saat.KayitVerisiYaz(makine, no, KayitCihazi, 10, p.Yetki, sayilar, sifreSayisi);
    });
    saat.CihaziEtkinlestir(makine, 1);
}

void TBaglantiKanal::KullanicilariSil()
{
    IQbTermLink &qb = *m_baglanti->QB();
    const int makine = m_bilgi.MakineNo;
    const bool metin = MetinKimlik(m_kimlikModu);
    KisileriGez([&](const PersonelIsKaydi &p) {
        // Text-id terminals delete by the number as text, and the others by its low 32 bits.
        if (metin)
            qb.KullaniciSilMetin(makine, kisiMetni(p), 12);
        else
            qb.KullaniciSil(makine, dusuk32(p.PersonelNo), 1, 12);
    });
}

void TBaglantiKanal::MasterKullanicilariSil()
{
    QList<ADeviceUser> kullanicilar;
    // Only the card number is collected. A cancel still deletes the users gathered so far, in one
    // call, and an empty job sends an empty list.
    KisileriGez([&](const PersonelIsKaydi &p) {
        ADeviceUser u;
        u.cardNo = p.KartNo;
        kullanicilar.append(u);
    });
    m_master->KullaniciSil(m_bilgi.IpAdres, m_bilgi.Port, m_bilgi.MakineNo, kullanicilar);
}

void TBaglantiKanal::SaatKullanicilariSil()
{
    IFpClock &saat = *m_baglanti->FP_Clock();
    const int makine = m_bilgi.MakineNo;
    saat.CihaziEtkinlestir(makine, 0);
    KisileriGez([&](const PersonelIsKaydi &p) {
        // Record numbers 0 to 12 are each deleted, so 13 calls are made per person.
        for (int b = 0; b <= 12; ++b)
            saat.KayitVerisiSil(makine, dusuk32(p.PersonelNo), KayitCihazi, b);
    });
    saat.CihaziEtkinlestir(makine, 1);
}

int TBaglantiKanal::BosMesajYeriBul()
{
    IQbTermLink &qb = *m_baglanti->QB();
    const int makine = m_bilgi.MakineNo;
    const MesajAyarlari &m = m_girdi->Mesaj;
    // A message counts as expired when it started before now minus its active minutes. For
    // example, with 60 minutes at 12:00, a message that started before 11:00 is expired.
    const QDateTime esik = QDateTime::currentDateTime().addSecs(-qint64(m.AktifDakika) * 60);
    int bulunan = -1;
    // Slots 0 to 1000 are scanned in order, and the first slot that reads nothing or holds an
    // expired message is taken. An expired message is deleted before its slot is reused.
    for (int i = 0; i <= SonMesajYeri && bulunan < 0; ++i) {
        int etiket = 0, dakika = 0;
        QString baslangic, icerik;
        if (!qb.MesajAl(makine, i, etiket, dakika, baslangic, icerik)) {
            bulunan = i;
            break;
        }
        // "yyyy-mm-dd hh:mm:ss"; a start that does not read counts as long past.
        const QDateTime an = QDateTime(QDate::fromString(baslangic.left(10), QStringLiteral("yyyy-MM-dd")),
                                       QTime::fromString(baslangic.mid(11, 8), QStringLiteral("HH:mm:ss")));
        if (!an.isValid() || an < esik) {
            qb.MesajSil(makine, i);
            bulunan = i;
        }
    }
    // When no slot is free, no message is written and -1 is returned.
    if (bulunan >= 0)
        qb.MesajYaz(makine, bulunan, MesajEtiketi, m.AktifDakika, m.Baslangic, m.Metin);
    return bulunan;
}

void TBaglantiKanal::KullaniciMesajiGonder()
{
    IQbTermLink &qb = *m_baglanti->QB();
    const int yer = BosMesajYeriBul();
    KisileriGez([&](const PersonelIsKaydi &p) { qb.KullaniciMesajiBagla(m_bilgi.MakineNo, kisiMetni(p), yer); });
    qb.CihaziEtkinlestir(m_bilgi.MakineNo, -1);
}

} // namespace rl
