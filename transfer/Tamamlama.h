#pragma once
#include "transfer/AktarimIsi.h"
#include "transfer/CihazIsListesi.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

// The completion of a transfer on the UI thread, once every worker has finished: the
// workers' INSERT batches, the reason-code pass, the hand-over to transfertable or to the
// transfer text file with the daily backup file, then clearing the terminals and closing
// their connections.
//
// Nothing is lost on a fault: a terminal's memory is cleared only after all of its batches
// were stored and the hand-over and the backup were saved; the hand-over runs in one
// transaction under the transfer file's lock, so a failure leaves every punch in
// cihaz_hareket (and on the terminal) for the next run.
//
// It touches no widget: it reports through its signals, and runs on any thread that owns its
// connection.
namespace rl {

class Tmainform;
struct SatirFormati;

struct TamamlamaAyarlari {
    bool DosyaModu = false;     // punches go to the transfer text file, else to transfertable
    bool HafizaBosalt = true;   // clear the terminals' log memory afterwards
    int KilitBeklemeMs = 60000; // how long to wait for a file that the main program holds
};

class Tamamlama : public QObject
{
    Q_OBJECT
public:
    // Works on `db`, a connection of the thread it runs on.
    explicit Tamamlama(QSqlDatabase db, QObject *parent = nullptr);

    // The window's progress panel, rows and error list follow the signals.
    void FormaBagla(Tmainform &form);

    TamamlamaAyarlari ayarlar;

    // One supervisor tick: writes each slot's percent to cihaz_liste.TransferDurum; true
    // when every slot has finished.
    bool Izle(CihazIsListesi &liste);
    // The whole completion; frees the slots. Failures come back in the result.
    AktarimSonucu Tamamla(CihazIsListesi &liste);

    // The reason-code pass over the punches of every terminal of cihaz_liste, in one
    // transaction; and of one terminal.
    bool NedenKodlariniUygula(QString *hata = nullptr);
    bool NedenKodlariniUygula(qint64 cihazId, QString *hata = nullptr);

    // Not failures: person numbers that did not fit their field.
    const QStringList &uyarilar() const { return m_uyarilar; }

    // "Yedekler\yyyy-mm-dd.txt" below the program folder.
    static QString YedekDosyasi(const QDate &gun);
    // The transfer file of the settings, below the program folder unless rooted.
    static QString AktarimDosyasiYolu();

signals:
    // A warning, not a failure (a person number cut to its field).
    void uyari(const QString &metin);
    // The stage now running ("Hareketler Kaydediliyor...") and its percent.
    void asama(const QString &yazi);
    void ilerleme(int yuzde);
    // What a terminal's download brought, once its records were stored (or could not be).
    void cihazSonucu(int cihazNo, int adet, bool saklandi);

private:
    bool nedenKodlari(const QString &kosul, const QVariantList &degerler, QString *hata);
    bool komutlariCalistir(CihazIsKaydi &slot, QStringList &hatalar);
    bool tekTekSakla(const CihazIsKaydi &slot, const QStringList &komutlar, const QList<HataliKayit> &hatalilar,
                     QStringList &hatalar);
    bool gunceSaklanmis(const CihazIsKaydi &slot, bool *saklanmisti, QString *e);
    bool hepsiniYaz(const CihazIsKaydi &slot, const QStringList &komutlar, const QList<HataliKayit> &hatalilar,
                    bool cihazdaKalir, QString *e);
    // The error records of a slot as transfer rows that the user sees (each once).
    bool hataliKayitlariYaz(const CihazIsKaydi &slot, const QList<HataliKayit> &kayitlar, QString *hata);
    // Counted and reported; their raw fields go to the day's backup too.
    void hatalilariBildir(const CihazIsKaydi &slot, const QList<HataliKayit> &kayitlar, QStringList &hatalar);
    struct Teslim; // the hand-over's steps
    bool aktar(QStringList &hatalar);
    // Reloads the previous transfer file into cihaz_hareket; `artan` the lines that are no
    // punches, `hareketler` the punch lines (counted).
    bool dosyadanAl(const QString &dosya, const SatirFormati &format, bool *yuklendi, QStringList *artan,
                    QHash<QString, int> *hareketler, QString *hata);
    // A hand-over killed after its commit, before the rewrite of the file, is finished from its note.
    bool oncekiTeslimiBitir(const QString &notYolu, const QString &dosya, QStringList &hatalar);
    bool tabloKopyala(const QString &hedef, const QString &kaynak, QString *hata);
    bool temizlenebilir(const CihazIsKaydi &slot) const;
    void uyar(const QString &metin);
    void panel(const QString &yazi);
    void yuzdeBildir(int yuzde);

    QSqlDatabase m_db;
    QStringList m_uyarilar;
    QStringList m_hataliYedek; // lines of the day's backup for the error records stored
    int m_sonYuzde = -1;
};

// The transfer whose completion is the one above. The download job derives from it: its
// start() calls AktarimiHazirla() and then fills the slots of Liste() and starts their
// workers.
class HareketAktarimIsi : public AktarimIsi
{
public:
    bool poll(Tmainform &form) override;
    AktarimSonucu finish(Tmainform &form, QSqlDatabase db) override;

    CihazIsListesi &Liste() { return m_liste; }
    TamamlamaAyarlari &Ayarlari() { return m_ayarlar; }

protected:
    // Reads the export mode and the clearing box as they are at the job's start and
    // starts with an empty slot list.
    void AktarimiHazirla();

    CihazIsListesi m_liste;
    TamamlamaAyarlari m_ayarlar;
};

} // namespace rl
