// The card transfer's reading of one terminal: its connection, its journal, the listing and the
// terminal's stored records for a window an earlier run missed.
#include "terminals/CihazAktarimMotoru.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/HandOverNote.h"
#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <optional>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// The least time between two writes of a terminal's percent.
constexpr int kDurumAraligiMs = 250;

} // namespace

// The reading of one terminal: its connection, its journal, and the records it brings (its party).
struct CihazAktarimMotoru::Okuma {
    CihazAktarimMotoru &m;
    const CihazKaydi &c;
    CihazAktarimSonucu *sonuc;
    std::unique_ptr<ISbxpc> cihaz;
    std::unique_ptr<JournaledListing> gunce;
    Parti parti;
    int okunan = 0;

    bool baglan();
    bool gunceAc();
    bool kayitOku(KartHareketi &h);
    bool listele();
    bool yedeklerdenOku();
    void gunceyiBitir(bool tamam, bool yedekler);
    void sonucuYaz(bool tamam, bool yedekler);
};

void CihazAktarimMotoru::cihazAktar(const CihazKaydi &c, CihazAktarimSonucu *sonuc)
{
    Okuma o{*this, c, sonuc};
    if (!o.baglan() || !o.gunceAc())
        return;
    durum(c.id, QStringLiteral("Bilgiler Aktarılıyor..."));
    const bool tamam = o.listele();
    // A window missed by an earlier run is read again from the terminal's stored records.
    const bool yedekler = !(tamam && o.gunce && o.gunce->hasWindow()) || o.yedeklerdenOku();
    o.gunceyiBitir(tamam, yedekler);
    o.cihaz->BaglantiyiKes();
    nokta("listelemeSonu");
    o.sonucuYaz(tamam, yedekler);
    partiEkle(o.parti);
}

bool CihazAktarimMotoru::Okuma::baglan()
{
    m.durum(c.id, QStringLiteral("Bağlantı kuruluyor"));
    cihaz = m.m_yapici();
    if (CihazDeposu::KartCihazinaBaglan(*cihaz, c, false))
        return true;
    m.durum(c.id, QStringLiteral("Bağlantı Kurulamadı"));
    CihazDeposu::DurumKaydiEkle(m.m_db, c, false, 0);
    m.yaz(QStringLiteral("%1: bağlantı kurulamadı").arg(c.Adi));
    if (!m.m_a.GunceYok && readMissedWindow(m.m_yer, c.id).exists)
        sonuc->hatalar << QStringLiteral("%1: bağlantı kurulamadı; günceden eksik kalan kayıtlar sonraki aktarımda "
                                         "cihazın hareket yedeklerinden okunacak")
                              .arg(c.Adi);
    return false;
}

// The terminal marks what it lists as read: nothing is listed without a journal to take it.
bool CihazAktarimMotoru::Okuma::gunceAc()
{
    if (m.m_a.GunceYok)
        return true;
    JournalHeader b;
    b.terminalId = c.id;
    b.terminalNo = c.CihazNo;
    b.kind = c.CihazTipi;
    b.directionMode = c.GirisCikisDurum;
    b.start = QDateTime::currentDateTime();
    gunce = std::make_unique<JournaledListing>(m.m_yer, b);
    // The backups of chosen days are no listing of new records.
    gunce->setMovesCheckpoint(!m.m_a.YedekleriAl && !m.m_a.Pencere.aktif());
    QString hata;
    if (gunce->open(&hata))
        return true;
    cihaz->BaglantiyiKes();
    m.durum(c.id, QStringLiteral("Günce dosyası açılamadı"), 0);
    CihazDeposu::DurumKaydiEkle(m.m_db, c, true, 0);
    sonuc->hatalar << QStringLiteral("%1: günce dosyası açılamadı (%2); cihazdan kayıt alınmadı").arg(c.Adi, hata);
    m.yaz(sonuc->hatalar.last());
    return false;
}

bool CihazAktarimMotoru::Okuma::kayitOku(KartHareketi &h)
{
    int bos1 = 0, bos2 = 0, enrol = 0;
    if (!cihaz->SiradakiHareketiAl(c.MakineNo, bos1, enrol, bos2, h.DogrulamaModu, h.Yil, h.Ay, h.Gun, h.Saat,
                                   h.Dakika, h.Saniye))
        return false;
    h.EnrolNo = enrol;
    return true;
}

// The new records, each journaled before anything else is done with it; true when the listing
// was read to its end.
bool CihazAktarimMotoru::Okuma::listele()
{
    cihaz->setReadMark(!m.m_a.YedekleriAl);
    int toplam = 0;
    if (!cihaz->DurumBilgisiAl(c.MakineNo, 6, toplam) || toplam <= 0)
        toplam = 1;
    parti.gunce = gunce ? gunce->journal() : nullptr;
    parti.CihazNo = c.CihazNo;
    parti.GirisCikisDurum = c.GirisCikisDurum;
    // The count the terminal tells is only a hint (a wrong one costs no more than a regrowth).
    parti.kayitlar.reserve(std::min(toplam, 1 << 20));
    int sonYuzde = 0;
    QElapsedTimer sonYazma;
    sonYazma.start();
    if (!cihaz->TumHareketleriOku(c.MakineNo))
        return false;
    KartHareketi h;
    while (kayitOku(h)) {
        ++okunan;
        if (KartHareketiGecerli(h, m.m_a.Pencere)) {
            const JournalRecord r = KartKaydi(h);
            // A record that a cut listing brought already (the terminal had not marked it) is left.
            if (!gunce || gunce->take(r)) {
                parti.kayitlar << r;
                m.partiyiVer(parti);
            }
        }
        m.nokta("kayit");
        // The status is written every few percent, a few times a second at most: each write
        // is a statement the server commits.
        const int yuzde = std::min(100, int(std::lround(double(okunan) / toplam * 100.0)));
        if (yuzde >= sonYuzde + 5 && sonYazma.elapsed() >= kDurumAraligiMs) {
            sonYuzde = yuzde;
            sonYazma.restart();
            m.durum(c.id, QString(), yuzde);
        }
    }
    // The listing ends with its closing line; a connection lost before it cut the listing.
    return cihaz->isConnected();
}

// The journal's missed window read from the terminal's stored records; true when read to its end.
bool CihazAktarimMotoru::Okuma::yedeklerdenOku()
{
    cihaz->setReadMark(false);
    bool yedekler = cihaz->TumHareketleriOku(c.MakineNo);
    KartHareketi h;
    while (yedekler && kayitOku(h)) {
        ++okunan;
        const JournalRecord r = KartKaydi(h);
        if (KartHareketiGecerli(h, {}) && gunce->takeFromBackups(r))
            parti.kayitlar << r;
    }
    yedekler = yedekler && cihaz->isConnected();
    if (yedekler)
        parti.kayitlar << gunce->backupsEnded();
    return yedekler;
}

void CihazAktarimMotoru::Okuma::gunceyiBitir(bool tamam, bool yedekler)
{
    if (!gunce)
        return;
    QString hata;
    if (!gunce->finish(tamam, tamam && yedekler, &hata))
        sonuc->hatalar << QStringLiteral("%1: günce yazılamadı: %2").arg(c.Adi, hata);
    else if (gunce->journalFailed())
        sonuc->hatalar << QStringLiteral("%1: günce yazılamadı: %2; kayıtlar yalnızca bu aktarımda aktarılabilir")
                              .arg(c.Adi, gunce->journalError());
    if (!gunce->recoveryProblem().isEmpty())
        sonuc->hatalar << QStringLiteral("%1: %2").arg(c.Adi, gunce->recoveryProblem());
    else if (gunce->recovered() > 0)
        m.yaz(QStringLiteral("%1: eksik kalan %2 kayıt cihazın hareket yedeklerinden alındı")
                  .arg(c.Adi)
                  .arg(gunce->recovered()));
}

// The terminal's status, its status record and the log line.
void CihazAktarimMotoru::Okuma::sonucuYaz(bool tamam, bool yedekler)
{
    sonuc->okunan += okunan;
    sonuc->kaydedilen += int(parti.kayitlar.size());
    if (!tamam || !yedekler) {
        m.durum(c.id, QStringLiteral("Bağlantı koptu"), 0);
        CihazDeposu::DurumKaydiEkle(m.m_db, c, false, int(parti.kayitlar.size()));
        m.yaz(gunce ? QStringLiteral("%1: bağlantı aktarım sırasında koptu; okunan %2 kayıt aktarılacak, kaçanlar "
                                     "sonraki aktarımda cihazın hareket yedeklerinden okunacak")
                          .arg(c.Adi)
                          .arg(parti.kayitlar.size())
                    : QStringLiteral("%1: bağlantı aktarım sırasında koptu").arg(c.Adi));
    } else {
        if (okunan == 0)
            m.durum(c.id, QStringLiteral("Aktarım Tamamlandı"));
        else
            m.durum(c.id, QStringLiteral("Aktarım Tamamlandı"), 100);
        CihazDeposu::DurumKaydiEkle(m.m_db, c, true, int(parti.kayitlar.size()));
        m.yaz(QStringLiteral("%1: %2 kayıt okundu, %3 kayıt alındı").arg(c.Adi).arg(okunan).arg(parti.kayitlar.size()));
    }
}


// A note of its own for each run: two programs may hand over from one folder.
