#pragma once
#include "transfer/CihazIsListesi.h"
#include "transfer/PersonelIsi.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <memory>
#include <thread>

class ADeviceClient;
class IQbTermLink;

// The worker of one terminal in a personnel job: connects by the terminal's kind, then sends
// the job's users with their cards, passwords and templates, deletes them, or binds a message
// to them. Like the log download's worker it runs no SQL and touches no widget: it reads the
// job input (which nobody changes during the run) and writes only its own slot's progress and
// finished flag and its connection state, all atomics that the window's timer polls.
namespace rl {

class CihazBaglantisi;

// Job kinds of a worker.
enum PersonelIsTuru { KullaniciGonderIsi = 1, KullaniciSilIsi = 2, MesajIsi = 4 };

// What a worker is made with, as the selection window takes it from the terminal's row.
struct KanalBilgisi {
    int BaglantiTipi = 1; // 1 Ethernet, 2 serial, 3 USB
    int IsTuru = KullaniciGonderIsi;
    int Parola = 0; // communication password
    int SlotIndex = 0;
    int BaudRate = 19200;
    int ComPort = 1;
    int MakineNo = 1;
    int Port = 4370;
    QString IpAdres;
    qint64 CihazID = 0;
    int CihazTipi = 1; // 1 qbtermlink, 3 Master, 6 FP_CLOCK; no other kind connects
};

// Connection state of a worker as cihaz_liste.BaglantiDurum takes it.
enum KanalBaglantiDurumu { BaglantiBekleniyor = 0, KanalBagli = 1, KanalBagliDegil = 2 };

class TBaglantiKanal
{
public:
    // Makes the terminal's control and starts the thread at once. `slot` and `girdi` must
    // outlive the worker.
    TBaglantiKanal(const KanalBilgisi &bilgi, CihazIsKaydi &slot, std::shared_ptr<const PersonelIsGirdisi> girdi);
    // Cancels, waits for the thread and closes the connection.
    ~TBaglantiKanal();
    TBaglantiKanal(const TBaglantiKanal &) = delete;
    TBaglantiKanal &operator=(const TBaglantiKanal &) = delete;

    // The thread stops before its next person (and still marks its slot finished).
    void IptalEt() { m_iptal = true; }
    bool IptalIstendi() const { return m_iptal.load(); }
    // Waits for the thread.
    void Bekle();
    // Closes the qbtermlink connection (the run's end; the worker itself leaves it open).
    void BaglantiyiKes();

    KanalBaglantiDurumu BaglantiDurumu() const { return m_baglantiDurumu.load(); }
    // Kind 1 once connected: 0 numeric ids and algorithm 9, 1 text ids and 9, 2 numeric and 10,
    // 3 text and 10.
    int KimlikModu() const { return m_kimlikModu.load(); }
    const KanalBilgisi &Bilgi() const { return m_bilgi; }
    std::thread::id ThreadID() const { return m_thread.get_id(); }

private:
    void Execute();
    bool KanalBaglan();
    void KullanicilariGonder();
    void MasterKullanicilariGonder();
    void SaatKullanicilariGonder();
    void KullanicilariSil();
    void MasterKullanicilariSil();
    void SaatKullanicilariSil();
    void KullaniciMesajiGonder();
    // A free message slot of the terminal (an expired one is freed), written with the
    // message; -1 when every slot holds a message still active.
    int BosMesajYeriBul();
    // Walks the persons in order until the end or a cancel; the progress is the index of the
    // person handled last.
    template <class F> void KisileriGez(F &&kisi);

    const KanalBilgisi m_bilgi;
    CihazIsKaydi &m_slot;
    const std::shared_ptr<const PersonelIsGirdisi> m_girdi;
    std::unique_ptr<CihazBaglantisi> m_baglanti; // kinds 1 and 6, made by the worker's connect
    std::unique_ptr<ADeviceClient> m_master;     // kind 3
    std::atomic<bool> m_iptal{false};
    std::atomic<KanalBaglantiDurumu> m_baglantiDurumu{BaglantiBekleniyor};
    std::atomic<int> m_kimlikModu{0};
    static constexpr int KayitCihazi = 0; // the enrolling terminal of the FP_CLOCK record calls
    std::thread m_thread;
};

// The id mode of a connected qbtermlink terminal: 1 when it keeps person numbers as text,
// else 0; 2 more when it runs fingerprint algorithm 10.
int QbKimlikModu(IQbTermLink &qb, int makine);
// Id modes 1 and 3 address users by their number as text.
inline bool MetinKimlik(int kimlikModu)
{
    return kimlikModu == 1 || kimlikModu == 3;
}

// The FP_CLOCK template text as the 355 numbers the terminal takes: line j read as an integer,
// 0 where a line is missing or no number.
QVector<int> SaatSablonSayilari(const QString &sablon);

} // namespace rl
