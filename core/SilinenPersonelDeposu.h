#pragma once
// The archive of deleted personnel, free of widgets. A person is never deleted outright: the
// person and every per-person row are copied into the archive tables (the live names with the
// prefix silinen_) and the live rows are deleted in the same transaction, only when every copy
// succeeded. An archived person is restored under a new id, all or nothing, or purged for good.
//
//   SilinenPersonelDeposu::Sonuc s;
//   if (!SilinenPersonelDeposu::Arsivle(db, personelId, &s))
//       show("Personel silinemedi. Hata =" + s.hataKodu);   // nothing changed
//
// Every column that a live table and its archive twin both have is copied (a column added to
// both later is copied too); a copy that would cut a value short fails its step instead.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace SilinenPersonelDeposu {

// One per-person table: its step number (the number in the error code), its person column and
// whether it runs only when both it and its twin exist (the others always run, and fail when a
// table is missing).
struct Adim {
    int no = 0;
    QString tablo;
    QString kisiAlani;
    bool kosullu = false;
};
// The detail steps in the order they run (step 1 is the person row itself; 14 is the code of an
// archive entry that could not be found).
const QList<Adim> &DetayAdimlari();
inline constexpr int KisiAdimi = 1;
inline constexpr int ArsivIdAdimi = 14;

// A failed statement: the SQL text as it ran (its values written in) and the server's text.
struct AdimHatasi {
    int adim = 0;
    QString sql;
    QString hata;
};

struct Sonuc {
    // Each step that ran adds "," and its number times its failure (0 or 1): ",0,0,0,4,0".
    QString hataKodu;
    int hataSayisi = 0;
    QList<AdimHatasi> hatalar;
    // A failure outside the steps (the connection, the transaction, a person not found).
    QString hata;
    qint64 arsivId = 0; // the archive entry written (archive) or read (restore)
    qint64 yeniId = 0;  // the restored person's new id
};

// Archives the person and deletes the live rows, in one transaction: true when the person is
// gone and archived; false when any step failed, and then nothing has changed.
bool Arsivle(QSqlDatabase db, qint64 personelId, Sonuc *sonuc);

enum class GeriAlma {
    Tamam,
    KartNoKullaniliyor, // a live person has the archived card number: nothing changed
    Bulunamadi,         // no such archive entry (purged meanwhile)
    Hata,               // a step failed: nothing changed
};
// Restores an archived person under a new id (the id the insert gives) with every archived
// row, and removes the archive entry; all in one transaction.
GeriAlma GeriAl(QSqlDatabase db, qint64 arsivId, Sonuc *sonuc);

// Removes an archive entry and its archived rows for good, in one transaction.
bool KaliciSil(QSqlDatabase db, qint64 arsivId, QString *hata = nullptr);

// The SQL of the archive list: the columns the screen shows and those the rights read (never the
// photograph), the archived persons of the groups the user may see, by card number.
QString ListeSql();

// A statement with its '?' marks replaced by the quoted values, for a person to read.
QString OkunurSql(const QString &sql, const QVariantList &degerler);

} // namespace SilinenPersonelDeposu
