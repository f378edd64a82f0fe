/*
 * Drives one terminal connection for reading users. Baglan opens it for device type 1, 3 or 6.
 * KullanicilariOku or TamponaOku reads the user list, SablonlariOku fetches one user's finger and
 * face templates, Aktar copies chosen users through CihazPersonelDeposu, and Sil deletes users
 * from the terminal. Baglan must come first: it stores the type, the terminal record, the id mode
 * and the face status value the later calls branch on, after dropping any earlier connection.
 * Types 1 and 6 go through a CihazBaglantisi and type 3 through an ADeviceClient; the per-user
 * loops check `dur` between users.
 */
#include "transfer/CihazPersonelMotoru.h"

#include "platform/devices/ADevice.h"
#include "platform/devices/FpClock.h"
#include "platform/devices/QbTermLink.h"
#include "transfer/BaglantiKanal.h"
#include "transfer/CihazBaglantisi.h"

#include <QHash>

namespace rl {

namespace {
constexpr int YuzSlotu = 50;
constexpr int KayitCihazi = 0;

// Keeps the low 32 bits as the int the device calls take. For example, 4294967297 (2^32+1) gives
// 1, and a number whose low bits exceed 2^31-1 turns negative.
int dusuk32(qint64 sayi)
{
    return int(quint32(quint64(sayi) & 0xffffffffu));
}

QString hataSatiri(int sira)
{
    return QStringLiteral("!!! ------ Hata : Personel no cihazdan 0 geldi --- Sıra No = ") + QString::number(sira);
}

// Progress in whole percent that only moves forward.
struct YuzdeSayaci {
    // Held by reference, so the counter must not outlive the callback it was built from.
    const CihazPersonelMotoru::Ilerleme &ilerleme;
    int toplam;
    int son = -1;
    // Reports only when the rounded percent rises past the last one reported. With 1000 items,
    // item 1 reports 0%, items 2 to 4 stay silent and item 5 reports 1%. Nothing is reported with
    // an empty callback or a total of 0.
    void operator()(int yapilan)
    {
        if (!ilerleme || toplam <= 0)
            return;
        const int yuzde = int(qRound(double(yapilan) * 100.0 / double(toplam)));
        if (yuzde > son) {
            son = yuzde;
            ilerleme(yapilan, toplam);
        }
    }
};
} // namespace

CihazPersonelMotoru::CihazPersonelMotoru() = default;

CihazPersonelMotoru::~CihazPersonelMotoru()
{
    BaglantiyiKes();
}

bool CihazPersonelMotoru::Baglan(int cihazTipi, const CihazKaydi &cihaz, QString *hata)
{
    // Any previous connection is closed first, and the id mode and face value are reset, so
    // nothing carries over from an earlier terminal.
    BaglantiyiKes();
    m_tip = cihazTipi;
    m_cihaz = cihaz;
    m_cihaz.CihazTipi = cihazTipi;
    m_kimlikModu = 0;
    m_yuzKapisi = 0;
    switch (cihazTipi) {
    case 1:
    case 6:
        m_baglanti = CihazBaglantisi::Baglan(m_cihaz, hata);
        m_bagli = m_baglanti != nullptr;
        // Only type 1 asks the terminal for its id mode and for a status value into m_yuzKapisi.
        // SablonlariOku later reads faces only when that value is above 0.
        if (m_bagli && cihazTipi == 1) {
            IQbTermLink &qb = *m_baglanti->QB();
            m_kimlikModu = QbKimlikModu(qb, cihaz.makineno);
            qb.DurumBilgisiAl(cihaz.makineno, 21, m_yuzKapisi);
        }
        break;
    case 3: {
        // Type 3 connects over the network with a fresh client. When connecting fails, the error
        // text is taken from that client.
        m_master = std::make_unique<ADeviceClient>();
        bool sonuc = false;
        m_master->AgBaglan(cihaz.ipadres, cihaz.ipport, cihaz.makineno, sonuc);
        m_bagli = sonuc;
        if (!sonuc && hata)
            *hata = m_master->lastError();
        break;
    }
    // Any other type fails without opening a connection.
    default:
        m_bagli = false;
        if (hata)
            *hata = QStringLiteral("Bu cihaz tipinden personel okunamaz.");
    }
    return m_bagli;
}

void CihazPersonelMotoru::BaglantiyiKes()
{
    if (m_baglanti)
        m_baglanti->BaglantiyiKes();
    // Both connection objects are dropped whichever type was used, and a missing one is simply
    // skipped.
    m_baglanti.reset();
    m_master.reset();
    m_bagli = false;
}

QList<int> CihazPersonelMotoru::ParmakTipleri() const
{
    // Type 6 stores finger kind 6 and any other type kinds 1 and 2, matching the Tip values
    // SablonlariOku sets.
    return m_tip == 6 ? QList<int>{6} : QList<int>{1, 2};
}

bool CihazPersonelMotoru::KullanicilariOku(QList<TamponKaydi> *kayitlar, QStringList *hatalar, const Ilerleme &ilerleme,
                                           const std::atomic<bool> *dur, QString *hata)
{
    kayitlar->clear();
    if (!m_bagli) {
        if (hata)
            *hata = QStringLiteral("Cihaza bağlı değil.");
        return false;
    }
    const int makine = m_cihaz.makineno;
    // A user numbered 0 is not buffered, only noted; false when the read is to stop.
    int toplam = 0;
    // The total starts at 0 and is copied into the counter for every user. Type 1 learns it from
    // the terminal, and type 3 from the list length, only after this point.
    YuzdeSayaci sayac{ilerleme, 0};
    auto al = [&](const TamponKaydi &t, int sira) {
        // A number that is 0, negative or not numeric after trimming is not kept. When `hatalar`
        // is given, a line naming its position in the read order is added instead.
        if (t.PersonelNo.trimmed().toLongLong() > 0)
            kayitlar->append(t);
        else if (hatalar)
            hatalar->append(hataSatiri(sira));
        sayac.toplam = toplam;
        sayac(sira);
        return !durdu(dur);
    };
    if (m_tip == 1) {
        IQbTermLink &qb = *m_baglanti->QB();
        // The call with 0 before reading is paired with the call with -1 after it. Both the end of
        // the list and a stop request break out of the loop, so the second call always runs.
        qb.DurumBilgisiAl(makine, 2, toplam);
        qb.CihaziEtkinlestir(makine, 0);
        qb.TumKullanicilariOku(makine);
        // The id mode chooses between the text-id read and the numeric one; the numeric result is
        // turned into text for PersonelNo.
        const bool metin = MetinKimlik(m_kimlikModu);
        int sira = 0;
        while (true) {
            TamponKaydi t;
            QString sifre;
            bool etkin = true;
            if (metin) {
                if (!qb.SiradakiKullaniciAlMetin(makine, t.PersonelNo, t.Isim, sifre, t.Yetki, etkin))
                    break;
            } else {
                int no = 0;
                if (!qb.SiradakiKullaniciAl(makine, no, t.Isim, sifre, t.Yetki, etkin))
                    break;
                t.PersonelNo = QString::number(no);
            }
            ++sira;
            t.Sifre = sifre;
            // Card number and group come from separate calls after each user. The card value is
            // printed as unsigned 32-bit, so a negative result shows as a large positive number.
            t.KartNo = QString::number(quint32(qb.KartNumarasi(0)));
            t.GrupNo = qb.AccGroup();
            t.IzinDurum = etkin ? 1 : 2;
            if (!al(t, sira))
                break;
        }
        qb.CihaziEtkinlestir(makine, -1);
        return true;
    }
    if (m_tip == 3) {
        QList<ADeviceUser> kullanicilar;
        // A failed list read counts as an empty result: true with no users, not an error.
        if (!m_master->TumKullanicilariOku(m_cihaz.ipadres, m_cihaz.ipport, makine, kullanicilar))
            return true; // nothing read
        toplam = int(kullanicilar.size());
        int sira = 0;
        for (const ADeviceUser &u : kullanicilar) {
            ++sira;
            TamponKaydi t;
            t.PersonelNo = QString::number(u.personNo);
            t.Isim = u.name;
            t.Sifre = QString::number(u.password);
            t.KartNo = QString::number(u.cardNo);
            // A negative group is stored as 0.
            t.GrupNo = u.group < 0 ? 0 : u.group;
            t.Yetki = 0;
            t.IzinDurum = 1; // the server tells no enabled state
            if (!al(t, sira))
                break;
        }
        return true;
    }
    // FP_CLOCK: one record per user and stored item; the listing is read whole before the
    // per-user calls, which cannot run while it is open.
    IFpClock &saat = *m_baglanti->FP_Clock();
    struct Oge {
        int no, bayrak, yetki, yedek, kayitCihazi;
    };
    QList<Oge> ogeler;
    saat.TumKullanicilariOku(makine);
    Oge o{};
    // A stop request ends the listing early and, through the check below, the second pass too.
    while (saat.SiradakiKullaniciAl(makine, o.no, o.bayrak, o.yetki, o.yedek, o.kayitCihazi)) {
        ogeler.append(o);
        if (durdu(dur))
            break;
    }
    // `sira` maps a user number to its index in `kayitlar`, so several items of one user merge
    // into one row. Items 0, 3 and 10 for user 7 give one row with BackupList "0,3" and the
    // password from item 10.
    QHash<int, qsizetype> sira;
    QVector<int> sayilar(FpClockClient::TemplateSize, 0);
    for (const Oge &g : ogeler) {
        if (durdu(dur))
            break;
        auto it = sira.find(g.no);
        if (it == sira.end()) {
            TamponKaydi t;
            t.PersonelNo = QString::number(g.no);
            saat.KullaniciAdiAl(makine, g.kayitCihazi, g.no, g.kayitCihazi, t.Isim);
            t.Yetki = g.yetki;
            t.IzinDurum = 1;
            t.GrupNo = 1;
            // Item numbers below 10 go into BackupList; items 10 and 11 supply the password and
            // the card number fetched below.
            if (g.yedek < 10)
                t.BackupList = QString::number(g.yedek);
            kayitlar->append(t);
            it = sira.insert(g.no, kayitlar->size() - 1);
        } else if (g.yedek < 10) {
            QString &liste = (*kayitlar)[it.value()].BackupList;
            liste += liste.isEmpty() ? QString::number(g.yedek) : QStringLiteral(",") + QString::number(g.yedek);
        }
        TamponKaydi &t = (*kayitlar)[it.value()];
        if (g.yedek == 10 || g.yedek == 11) {
            int yetki = 0, deger = 0;
            if (saat.KayitVerisiAl(makine, g.no, g.kayitCihazi, g.yedek, yetki, sayilar, deger)) {
                if (g.yedek == 10)
                    t.Sifre = QString::number(deger);
                else
                    t.KartNo = QString::number(deger);
            }
        }
    }
    return true;
}

bool CihazPersonelMotoru::TamponaOku(QSqlDatabase db, QStringList *hatalar, const Ilerleme &ilerleme,
                                     const std::atomic<bool> *dur, QString *hata)
{
    // The buffer is emptied before reading, so a failed or empty read leaves it empty. A stopped
    // read still buffers the users read up to that point.
    CihazPersonelDeposu depo(db);
    QList<TamponKaydi> kayitlar;
    return depo.TamponuBosalt(hata) && KullanicilariOku(&kayitlar, hatalar, ilerleme, dur, hata) &&
           depo.TamponaYaz(kayitlar, hata);
}

void CihazPersonelMotoru::SablonlariOku(const TamponKaydi &t, const AktarimSecenekleri &secenek, OkunanSablonlar *s)
{
    // Cleared first so no template from the previous user survives, even when nothing is read or
    // the device is not connected.
    s->Temizle();
    if (!m_bagli)
        return;
    const int makine = m_cihaz.makineno;
    if (m_tip == 1) {
        IQbTermLink &qb = *m_baglanti->QB();
        if (secenek.Parmak) {
            for (int p = 0; p < OkunanSablonlar::ParmakSayisi; ++p) {
                QString sablon;
                int uzunluk = 0, bayrak = 0;
                bool okundu = false;
                // Mode 0 reads by the low 32 bits of the numeric id, mode 1 by text id, and any
                // other mode by text id through the call that also returns a flag. Fingers read in
                // mode 2 and up get kind 2, all others kind 1.
                switch (m_kimlikModu) {
                case 0:
                    okundu = qb.ParmakiziAl(makine, dusuk32(t.PersonelNo.toLongLong()), p, sablon, uzunluk);
                    break;
                case 1:
                    okundu = qb.ParmakiziAlMetin(makine, t.PersonelNo, p, sablon, uzunluk);
                    break;
                default:
                    okundu = qb.ParmakiziAlMetin10(makine, t.PersonelNo, p, bayrak, sablon, uzunluk);
                    break;
                }
                if (okundu) {
                    s->Parmak[size_t(p)] = sablon;
                    s->Okundu[size_t(p)] = true;
                    s->Tip[size_t(p)] = m_kimlikModu >= 2 ? 2 : 1;
                } else if (m_kimlikModu == 0) {
                    break; // numeric ids: the fingers are read up to the first one missing
                }
            }
        }
        // A face is read only when asked for and when the status value read in Baglan is above 0;
        // it always goes into slot YuzSlotu.
        if (secenek.Yuz && m_yuzKapisi > 0) {
            QString sablon;
            int uzunluk = 0;
            if (qb.YuzSablonuAl(makine, t.PersonelNo, YuzSlotu, sablon, uzunluk)) {
                s->Yuz = sablon;
                s->YuzOkundu = true;
            }
        }
        return;
    }
    // Type 6 reads only the finger slots the listing named in BackupList. Entries such as "x" or
    // "12" are skipped.
    if (m_tip == 6 && secenek.Parmak) {
        IFpClock &saat = *m_baglanti->FP_Clock();
        saat.CihaziEtkinlestir(makine, 0);
        const int no = dusuk32(t.PersonelNo.toLongLong());
        for (const QString &parca : t.BackupList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int p = parca.trimmed().toInt(&ok);
            if (!ok || p < 0 || p > 9)
                continue;
            QVector<int> sayilar(FpClockClient::TemplateSize, 0);
            int yetki = 0, deger = 0;
            if (!saat.KayitVerisiAl(makine, no, KayitCihazi, p, yetki, sayilar, deger))
                continue;
            // The template's integers are stored as text, one number per CRLF-ended line: values 5
            // and 7 give "5\r\n7\r\n".
            QString metin;
            for (int v : sayilar)
                metin += QString::number(v) + QStringLiteral("\r\n");
            s->Parmak[size_t(p)] = metin;
            s->Okundu[size_t(p)] = true;
            s->Tip[size_t(p)] = 6;
        }
        saat.CihaziEtkinlestir(makine, 1);
    }
}

bool CihazPersonelMotoru::Aktar(QSqlDatabase db, const QList<TamponKaydi> &secilenler,
                                const AktarimSecenekleri &secenek, bool tumSablonlariOku, const Ilerleme &ilerleme,
                                const std::atomic<bool> *dur, QString *hata)
{
    const int makine = m_cihaz.makineno;
    // For type 1, one bulk template read runs before the per-user reads, wrapped in the same 0 and
    // -1 calls as the user listing.
    if (m_bagli && m_tip == 1 && tumSablonlariOku && (secenek.Parmak || secenek.Yuz)) {
        IQbTermLink &qb = *m_baglanti->QB();
        qb.CihaziEtkinlestir(makine, 0);
        qb.TumSablonlariOku(makine);
        qb.CihaziEtkinlestir(makine, -1);
    }
    CihazPersonelDeposu depo(db);
    const QList<int> tipler = ParmakTipleri();
    // The total is the number of chosen users, so it is known before the loop starts.
    YuzdeSayaci sayac{ilerleme, int(secilenler.size())};
    OkunanSablonlar sablonlar;
    int yapilan = 0;
    for (const TamponKaydi &t : secilenler) {
        if (durdu(dur))
            break;
        // Templates are read and written one user at a time, each write in its own transaction. A
        // failure returns with the earlier users already stored.
        SablonlariOku(t, secenek, &sablonlar);
        if (!depo.KullaniciKaydet(t, sablonlar, secenek, tipler, hata))
            return false;
        sayac(++yapilan);
    }
    // Also reached after a stop request, since the loop only breaks.
    return depo.SecimleriEsitle(hata);
}

bool CihazPersonelMotoru::Sil(const QList<TamponKaydi> &kayitlar, const Ilerleme &ilerleme,
                              const std::atomic<bool> *dur, QString *hata)
{
    if (!m_bagli) {
        if (hata)
            *hata = QStringLiteral("Cihaza bağlı değil.");
        return false;
    }
    const int makine = m_cihaz.makineno;
    YuzdeSayaci sayac{ilerleme, int(kayitlar.size())};
    int yapilan = 0;
    if (m_tip == 1) {
        IQbTermLink &qb = *m_baglanti->QB();
        const bool metin = MetinKimlik(m_kimlikModu);
        for (const TamponKaydi &t : kayitlar) {
            if (durdu(dur))
                break;
            // Text-id terminals delete by PersonelNo, numeric ones by its low 32 bits.
            if (metin)
                qb.KullaniciSilMetin(makine, t.PersonelNo, 12);
            else
                qb.KullaniciSil(makine, dusuk32(t.PersonelNo.toLongLong()), 1, 12);
            sayac(++yapilan);
        }
    } else if (m_tip == 3) {
        // Type 3 deletes all users in one call, each identified only by card number. Progress
        // jumps straight to the full count, and the stop flag is not consulted.
        QList<ADeviceUser> kullanicilar;
        for (const TamponKaydi &t : kayitlar) {
            ADeviceUser u;
            u.cardNo = t.KartNo.toLongLong();
            kullanicilar.append(u);
        }
        m_master->KullaniciSil(m_cihaz.ipadres, m_cihaz.ipport, makine, kullanicilar);
        sayac(int(kayitlar.size()));
    } else if (m_tip == 6) {
        IFpClock &saat = *m_baglanti->FP_Clock();
        saat.CihaziEtkinlestir(makine, 0);
        for (const TamponKaydi &t : kayitlar) {
            if (durdu(dur))
                break;
            // Every item number from 0 through 12 is deleted for the user, which includes the
            // finger items and items 10 and 11 read during listing.
            for (int b = 0; b <= 12; ++b)
                saat.KayitVerisiSil(makine, dusuk32(t.PersonelNo.toLongLong()), KayitCihazi, b);
            sayac(++yapilan);
        }
        saat.CihaziEtkinlestir(makine, 1);
    }
    return true;
}

} // namespace rl
