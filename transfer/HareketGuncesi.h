#pragma once
#include "platform/files/TextFile.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// The journal of a download from a terminal that marks its records as read while it lists them
// (kinds 4 and 6): every record goes to a file of its own as it arrives, before anything else is
// done with it, so that a program killed or a database that fails afterwards loses nothing; the
// next run stores what the journal holds before it downloads anything new. A listing that was
// cut off, or that brought garbled records, leaves a missed window for its terminal: the next
// download reads that window again from the terminal's log backups and keeps what is not known.
//
// Files, in the folder "AktarimGuncesi" of the program folder, readable by their owner only:
//   <terminal id>-<time>.gnc  one download: a header, a line per record, and a closing line once
//                             the listing ended; deleted when its records are stored
//   <terminal id>.eksik       the missed window: its first day and the records already known
//   <terminal id>.son         the day of the terminal's last complete listing
namespace rl {

// One record as a terminal delivered it.
struct CihazHareketi {
    qint64 PersonelNo = 0;
    int yil = 0, ay = 0, gun = 0, saat = 0, dakika = 0, saniye = 0;
    int GirisCikis = 0;
    int OnayTipi = 0;
    // As the terminal sent them: the person number's text and the record's fields; a record
    // garbled on its way (Bozuk) has fields that do not read.
    QString PersonelMetni;
    QByteArrayList Ham;
    bool Bozuk = false;

    QDate Tarih() const { return QDate(yil, ay, gun); }
};

// What tells a record seen again from a new one: person, minute, key and verification.
QString KayitAnahtari(const CihazHareketi &h);

struct GunceBasligi {
    qint64 CihazID = 0;
    int CihazNo = 1;
    int CihazTipi = 4;
    QString CihazHarf;
    int GirisCikisModu = 1; // the terminal's direction mode
    QDateTime Baslangic;
    QDate OncekiListeleme; // the terminal's last complete listing before this one
};

// A journal file, held (locked) from its making until its records are stored, so that another
// window of the program never takes it for one left behind.
class HareketGuncesi
{
public:
    static QString Klasor();

    // A new journal for one download; false with the reason.
    bool Ac(const GunceBasligi &baslik, QString *hata = nullptr);
    // Takes over a journal left by a run that ended; false when another live run holds it.
    bool Devral(const QString &dosya);
    bool AcikMi() const { return m_dosya.isOpen(); }
    // One record, in one write.
    bool Yaz(const CihazHareketi &h);
    // The listing ended: the closing line, flushed to the disk with every record.
    bool ListelemeBitti(int okunan);
    // The records are stored: the file goes.
    bool Sil(QString *hata = nullptr);
    QString Dosya() const { return m_dosya.path(); }
    QString Hata() const { return m_dosya.error(); }

private:
    AppendFile m_dosya;
};

struct OkunanGunce {
    QString Dosya;
    GunceBasligi Baslik;
    QList<CihazHareketi> Kayitlar;
    bool Tamam = false;                    // the listing ended (the closing line is there)
    std::shared_ptr<HareketGuncesi> Sahip; // held while its records wait to be stored
};

// The journals that runs which ended left, oldest first, each taken over; unreadable ones are
// named in `hatalar`.
QList<OkunanGunce> BekleyenGunceler(QStringList *hatalar = nullptr);
bool GunceOku(const QString &dosya, OkunanGunce *gunce, QString *hata = nullptr);
bool GunceSil(const QString &dosya, QString *hata = nullptr);

// The missed window of a terminal: records from its first day on (no day: from the first record
// the terminal keeps) are read again from the log backups; those already known (by their keys,
// counted) are not kept twice.
struct EksikPencere {
    bool Var = false;
    QDate Baslangic;
    QHash<QString, int> Bilinen;

    bool Icinde(const QDate &gun) const { return !Baslangic.isValid() || gun >= Baslangic; }
    // Takes a known record: true when it was known (and is counted off), false when it is new.
    bool BiliniyorMu(const QString &anahtar);
    // Another view of the same window: the earlier first day, each key as often as either knew it.
    void Birlestir(const EksikPencere &diger);
};

EksikPencere EksikPencereOku(qint64 cihazId);
bool EksikPencereYaz(qint64 cihazId, const EksikPencere &pencere, QString *hata = nullptr);
bool EksikPencereSil(qint64 cihazId, QString *hata = nullptr);

// The window that a journal cut short leaves: from the day of its last record (the records
// after it came later), else from the day before the terminal's previous listing.
EksikPencere KesikGuncePenceresi(const OkunanGunce &gunce);

QDate SonListeleme(qint64 cihazId);
bool SonListelemeYaz(qint64 cihazId, const QDate &gun, QString *hata = nullptr);

} // namespace rl
