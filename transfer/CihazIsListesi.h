#pragma once
#include "transfer/HareketGuncesi.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The job slot of one terminal in a transfer. The job fills the identity before the worker
// starts; the worker writes the progress fields and the statements; the UI thread reads
// them on its timer and, once `Bitti` is set, runs the completion over the whole list.
namespace rl {

// A record that is no punch the system can take: kept whole, as a transfer row with an error
// number that the user sees (and can correct) in the main program, and counted and reported.
struct HataliKayit {
    enum Tur {
        Bozuk = 1,       // garbled on its way: its fields do not read (read again later)
        TarihGecersiz,   // an impossible date or time, as the terminal stored it
        KisiNoSayiDegil, // the person number is no number (or too long for one)
    };
    Tur tur = Bozuk;
    QString PersonelMetni;
    QString Tarih; // "yyyy/mm/dd", or as the terminal sent it
    QString Saat;  // "hh:mm:ss", or as sent
    int GirisCikis = 0;
    QString Ham; // the record's fields as sent, joined by blanks
    // The transfer table's error: 1 date or time, 2 card not found.
    int HataNo() const { return tur == KisiNoSayiDegil ? 2 : 1; }
};

struct CihazIsKaydi {
    // Identity, set by the job before the worker starts and not changed afterwards.
    int CihazID = 0;   // cihaz_liste.id
    QString Ad;        // "Cihaz" followed by the terminal id
    int CihazTipi = 1; // terminal kind (1..7)
    int CihazNo = 1;
    QString CihazHarf;
    int BaglantiTipi = 1; // 1 Ethernet, 2 serial, 3 USB
    QString IpAdres;
    int IpPort = 4370;
    int MakineNo = 1;
    int BaudRate = 19200;
    int ComPort = 1;
    int GirisCikis = 1; // direction mode: 0 by the record, 1 always entry, 2 always exit

    // Written by the worker, read by the UI thread.
    std::atomic<bool> Baglandi{false};     // the connection the completion clears through is open
    std::atomic<bool> IndirmeTamam{false}; // the log was read to its end without a fault
    std::atomic<int> BeklenenToplam{-1};   // records the terminal reported (-1 unknown)
    std::atomic<int> Ilerleme{-1};         // records handled so far
    std::atomic<int> Okunan{0};            // records read from the terminal
    std::atomic<int> BildirilenYuzde{-1};  // last percent shown by a personnel job
    std::atomic<bool> BozukVar{false};     // a record came garbled: the terminal is not cleared
    // Set as the worker's very last write: the statements are complete.
    std::atomic<bool> Bitti{false};
    // Kinds 4 and 6: the journal holding this download's records until they are stored (the
    // completion deletes it then); set before the worker starts reading.
    std::shared_ptr<PunchJournal> Gunce;
    // The slot replays the journal of an earlier run (no terminal is read for it); a damaged one
    // is kept aside once its records are stored, and what was found is told in `Notlar`.
    bool Tekrar = false;
    bool GunceBozuk = false;
    QStringList Notlar;
    // Of a replayed journal: each punch as its cihaz_hareket row reads ("yyyy-MM-dd|HH:mm:ss|
    // PersonelID|GirisCikis"), to tell a journal whose rows were stored by a run that died before
    // it could delete the journal.
    QStringList GunceSatirlari;
    // Kinds that keep their records until cleared: the keys of the punches this download took.
    // Noted before they are handed over, until the terminal is cleared, so that a run that dies in
    // between does not hand them over again.
    RecordCounts Alinanlar;

    // UI thread only: the percent last written to cihaz_liste.TransferDurum.
    int YazilanYuzde = -1;

    // Clears the terminal's log memory; true when it was cleared. Called by the completion on
    // the UI thread only when every punch of this terminal is safely handed over. It must
    // itself refuse when the terminal now holds more records than were read, unless
    // `ayar.SilmeyeZorla` is set. Empty: the kind is never cleared.
    std::function<bool(const CihazIsKaydi &)> HafizaTemizle;
    // Closes the terminal's connection and ends (joins) its worker; called once by the
    // completion before the slot is freed.
    std::function<void(CihazIsKaydi &)> BaglantiyiKapat;

    // The multi-row INSERT statements for cihaz_hareket (values quoted by the database layer).
    void KomutEkle(const QString &komut);
    void KomutlariAyarla(const QStringList &komutlar);
    QStringList Komutlar() const;
    void HataliEkle(const HataliKayit &kayit);
    QList<HataliKayit> Hatalilar() const;

private:
    mutable QMutex m_kilit;
    QStringList m_komutlar;
    QList<HataliKayit> m_hatalilar;
};

// The slots of one transfer in the order the job created them; a slot's index is stored in
// its terminal's cihaz_liste.SiraNo.
using CihazIsListesi = std::vector<std::unique_ptr<CihazIsKaydi>>;

// Kinds whose terminal hands every stored record again until its memory is cleared: for
// them an incomplete download is dropped (the next run reads it whole) and a new download
// replaces the copies still waiting from an earlier run.
bool KayitlarCihazdaKalir(int cihazTipi);

} // namespace rl
