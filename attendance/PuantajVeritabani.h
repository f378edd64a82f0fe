#pragma once
#include "attendance/PuantajVeri.h"
#include "platform/db/BulkLoad.h"

#include <QSqlDatabase>
#include <functional>

// Reading the calculation's inputs and writing its results. The rule tables are read once
// per run; a person's period in a few statements; results in one transaction per person.
namespace Puantaj {

bool KurallariYukle(QSqlDatabase db, PuantajKurallari &k, QString *hata = nullptr);

// Persons of the list (all when empty) with fields 1-7 of the record, by card number then id.
bool PersonelleriYukle(QSqlDatabase db, const QList<qint64> &ids, QVector<PersonelKayit> &kayitlar,
                       QString *hata = nullptr);

// Plans (period and the day after), movements (the day before to the day after), leave, wages,
// deductions and extra incomes of the persons, by person id; one statement per table for all.
bool PersonelVerisiYukle(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                         QHash<int, PersonelVerisi> &veriler, QString *hata = nullptr);

// Deletes the results of the persons over the period.
bool SonuclariSil(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis, QString *hata = nullptr);

// Replaces the persons' results of the period: delete and one bulk load in one transaction,
// so that an error leaves each person's rows whole (old or new, never half).
bool SonuclariYaz(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis,
                  const QVector<SonucSatiri> &satirlar, QString *hata = nullptr);
// The rows as SonuclariYaz sends them to hesap_sonuclari, and SonuclariYaz of rows made so.
Db::BulkRows SonucSatirlari(const QVector<SonucSatiri> &satirlar);
// `silindikten` (tests) runs inside the transaction, between the delete and the load.
bool SonuclariYaz(QSqlDatabase db, const QList<qint64> &ids, QDate baslangic, QDate bitis, const Db::BulkRows &satirlar,
                  QString *hata = nullptr, const std::function<void(QSqlDatabase)> &silindikten = {});

// Writes the results of blocks of persons with SonuclariYaz in the background, on a connection
// of its own (one transaction per block, in the order given), while the caller reads and
// calculates the next blocks. When that connection does not open, each block is written at once
// on the caller's connection. (Writers side by side gain nothing: InnoDB holds the table's
// auto-increment lock through a bulk load, and the deleting of one block's old rows locks the gap
// that the next block's rows go into.)
class SonucYazici
{
public:
    SonucYazici(QSqlDatabase db, QDate baslangic, QDate bitis);
    ~SonucYazici(); // waits for the queued blocks
    SonucYazici(const SonucYazici &) = delete;
    SonucYazici &operator=(const SonucYazici &) = delete;

    // Queues a block (waits while enough blocks are queued). False, with the first error, once a
    // write failed: the blocks queued after it are not written.
    bool yaz(const QList<qint64> &ids, const QVector<SonucSatiri> &satirlar, QString *hata = nullptr);
    // Waits until every queued block is written; false with the first error.
    bool bitir(QString *hata = nullptr);
    // Called on the thread that wrote it, once a block's transaction is committed.
    void setYazildi(std::function<void(const QList<qint64> &ids)> yazildi);
    // For tests: runs inside the transaction of the block numbered `blok` (from 1), after its old
    // rows are deleted and before the new ones are loaded, with the writing connection.
    void setBlokArasi(std::function<void(int blok, QSqlDatabase db)> blokArasi);
    // Time the writer spent writing, and the caller spent waiting for it.
    qint64 yazmaNs() const;
    qint64 beklemeNs() const { return m_beklemeNs; }

private:
    struct Ic;
    Ic *m_ic;
    qint64 m_beklemeNs = 0;
};

} // namespace Puantaj
