#pragma once
#include "transfer/CihazIsListesi.h"
#include "transfer/HareketGuncesi.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class ADeviceClient;
class FpClockClient;
class QbTermLinkClient;
class SbxpcClient;

// The log download of one terminal on its own worker thread: connect by kind, read the stored
// records through the terminal's control and turn the valid ones into multi-row INSERT texts
// for cihaz_hareket. The thread runs no SQL and touches no widget; it shares only its job slot
// and its own display counters (atomics) with the UI thread.
namespace rl {

// The date window of "read the terminals' log backups" (kinds 4 and 6); an invalid date leaves
// that end of the window open. Set by the settings window, cleared at every start.
extern QDate YedekBaslangicTarihi;
extern QDate YedekBitisTarihi;

// `SifirDoldur`: the number as text, left-padded with "0" to the width; a longer one stays whole.
QString SifirDoldur(qint64 sayi, int genislik);

// Builds the multi-row INSERT statements of one terminal: the first statement holds `maxSatir`
// rows and each later one `maxSatir` + 1. Every text value is quoted by the database layer.
class HareketKomutlari
{
public:
    struct Sabitler {
        int maxSatir = 100;
        int kisiGenisligi = 5;    // width of the person-number field of the export line
        int cihazNoGenisligi = 3; // width of the terminal-number field
        int CihazNo = 1;
        QString CihazHarf;
        int GirisCikisModu = 1; // the terminal's direction mode
        qint64 CihazID = 0;
    };
    explicit HareketKomutlari(const Sabitler &s);

    // A real date of 1951..2099 and a time of 00:00 .. 24:59:59.
    static bool Gecerli(const CihazHareketi &h);
    // Appends a valid record; false (nothing added) for an invalid one.
    bool Ekle(const CihazHareketi &h);
    // What the record is, as the completion takes it: a punch (nullopt), or an error record.
    static std::optional<HataliKayit> Hata(const CihazHareketi &h);
    // A punch as its cihaz_hareket row reads: "yyyy-MM-dd|HH:mm:ss|PersonelID|GirisCikis".
    static QString SatirKimligi(const CihazHareketi &h, const Sabitler &s);
    // Takes one record: a punch into the statements (completed ones are handed to the slot),
    // anything else into the slot's error records.
    void KayitAl(CihazHareketi h, CihazIsKaydi &slot);
    // The statements completed since the last call (the one being filled stays).
    QStringList TamamlananlariAl();
    bool TamamlananVar() const { return !m_tamamlanan.isEmpty(); }
    // Everything still held, the unfinished statement included; empties the builder.
    QStringList HepsiniAl();
    int Satirlar() const { return m_toplamSatir; }

private:
    Sabitler m_s;
    QString m_sabitSon; // the quoted terminal fields that end every row
    QString m_cihazNo;  // quoted terminal-number text
    QString m_gcModu;
    QString m_cihazId;
    QString m_guncel;
    QStringList m_tamamlanan;
    int m_sayac = 0;
    bool m_basladi = false;
    int m_toplamSatir = 0;
};

// The connection and layout values of one worker, fixed when the job starts it.
struct KanalAyarlari {
    int kisiGenisligi = 5;
    int cihazNoGenisligi = 3;
    int maxSatir = 100;
    bool HareketYedekleriniAl = false;
    QDate YedekBaslangic;
    QDate YedekBitis;
    int Sifre = 0; // communication password
    // Kinds 4 and 6: the records go to a journal as they arrive, and the missed window of the
    // terminal is read again from its log backups.
    bool Gunce = false;
};

// The statement constants of a terminal's slot.
HareketKomutlari::Sabitler KomutSabitleri(const CihazIsKaydi &slot, const KanalAyarlari &ayarlar);

// Display state of a worker for the main window's row (DurumGoster).
enum KanalDurumu { DurumDegismedi = -1, Baglanamadi = 0, Baglandi = 1 };

// How a worker ended.
enum class KanalSonucu {
    Calisiyor,
    Tamam,          // read to the end
    Baglanamadi,    // no connection
    Koptu,          // the line broke during the download: what was read is kept, the rest stays
    Desteklenmiyor, // no control for this terminal or connection kind
    Iptal,          // cancelled before the download
    GunceYok,       // kinds 4 and 6: no journal could be made, so nothing was read
};

// `THareketKanal`: the worker of one terminal. The job creates it on the UI thread, fills its
// slot and starts it; the completion closes it through the slot's functions.
class THareketKanal
{
public:
    THareketKanal(CihazIsKaydi &slot, int slotIndex, const KanalAyarlari &ayarlar, const std::atomic<bool> *iptal);
    ~THareketKanal();
    THareketKanal(const THareketKanal &) = delete;
    THareketKanal &operator=(const THareketKanal &) = delete;

    // Starts the thread; a kind or connection kind without a control finishes the slot at once.
    void Baslat();
    // Waits for the thread (UI thread).
    void Bekle();
    // Closes every connection of this worker and waits for its thread.
    void Kapat();

    bool Bitti() const { return m_slot.Bitti.load(); }
    int SlotIndex() const { return m_slotIndex; }
    CihazIsKaydi &Slot() const { return m_slot; }

    // What the row shows; read by the UI thread on its timer.
    int GosterilenIlerleme() const { return m_ilerleme.load(); }
    int GosterilenToplam() const { return m_toplam.load(); }
    int GosterilenDurum() const { return m_durum.load(); }
    KanalSonucu Sonuc() const { return m_sonuc.load(); }
    // A failure in words for the error memo; empty when the download went through.
    QString HataMetni() const;
    // Steady-clock times (ns) of the thread's start and end, 0 until then.
    qint64 BaslamaZamani() const { return m_baslama.load(); }
    qint64 BitisZamani() const { return m_bitis.load(); }

private:
    void Execute();
    bool KanalBaglan(bool sifreIle);
    void Indir();
    void QbIndir();
    void ADeviceIndir();
    void SbxpcIndir();
    void SaatIndir();
    // Read loop of kinds 4 and 6 over their next-record call.
    int KartHareketleriniOku(const std::function<bool(CihazHareketi &)> &sonraki);
    // Kinds 4 and 6: the journal of this download; false (with the reason kept) when none
    // could be made, and then nothing may be read.
    bool GunceAc();
    // The terminal's count for the bar; progress and read count start again at 0.
    void BeklenenAyarla(int beklenen);
    // Date window of kinds 4 and 6: false when the record lies outside it.
    bool PencereIcinde(const CihazHareketi &h) const;
    void HareketSQLEkle(CihazHareketi h);
    // The record's fields as the terminal sent them, and what they tell.
    static void HamAlanlar(CihazHareketi &h, const QByteArrayList &ham);
    // The record's own work after its journal: into the statements or the error records.
    void KayitIsle(CihazHareketi h);
    // Kinds 4 and 6: the missed window read again from the log backups (before the normal
    // listing, which then leaves what they gave); false when that listing broke.
    bool EksikleriOku(const std::function<bool()> &listele, const std::function<bool(CihazHareketi &)> &sonraki);
    // Kinds 4 and 6 at the end of their listings: the missed window left for the next run, the
    // day of this listing, the journal closed.
    void GunceyiKapat(bool normalTamam, bool eksiklerOkundu);
    void IlerlemeBildir();
    void IlerlemeYaz();
    void KomutlariTeslimEt(bool hepsi);
    void Bitir(KanalSonucu sonuc, bool baglandi);
    bool Iptal() const { return m_iptal && m_iptal->load(); }

    CihazIsKaydi &m_slot;
    const int m_slotIndex;
    const KanalAyarlari m_ayarlar;
    const std::atomic<bool> *m_iptal;
    HareketKomutlari m_komutlar;

    std::unique_ptr<QbTermLinkClient> m_qb;
    std::unique_ptr<SbxpcClient> m_sbxpc;
    std::unique_ptr<FpClockClient> m_saat;
    std::unique_ptr<ADeviceClient> m_adevice;
    int m_kimlikBicimi = 0; // kind 1: 0 numeric ids, 1 text ids, 2 text ids and algorithm 10
    std::unique_ptr<JournaledListing> m_gunce; // kinds 4 and 6
    QString m_gunceHatasi;
    QString m_kurtarmaSorunu; // what the read of a missed window could not make whole
    int m_yedektenAlinan = 0;  // records the read of the missed window took
    RecordCounts m_verilen;    // kinds 1 and 3: handed over before, the terminal not cleared since

    std::thread m_thread;
    int m_beklenen = 100;
    int m_ilerlemeSayaci = 0;
    std::atomic<int> m_ilerleme{0};
    std::atomic<int> m_toplam{100};
    std::atomic<int> m_durum{DurumDegismedi};
    std::atomic<KanalSonucu> m_sonuc{KanalSonucu::Calisiyor};
    std::atomic<qint64> m_baslama{0};
    std::atomic<qint64> m_bitis{0};
};

} // namespace rl
