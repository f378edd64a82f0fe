#pragma once
#include "platform/files/TextFile.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The journal of a transfer from a terminal that marks its records as read or clears them: every
// record goes to a file of its own as it arrives, before anything else is done with it, so that a
// program killed or a database that fails afterwards loses nothing; the next run finishes from
// the journal before it reads anything new. A listing that was cut off, records that came
// garbled, or a journal damaged on disk leave a missed window for the terminal: the next run reads
// that window again from the terminal's log backups and keeps what is not known. Both programs use
// it: the transfer program for its terminals, the main program for its card and face terminals.
//
// A journal file ("<prefix><terminal id>-<yyyyMMdd-HHmmss-zzz>-p<yyyyMMdd|0>.gnc") holds a header,
// one line per record and a closing line once the listing ended. Every line ends with a CRC-32 of
// the line, each record line carries its number, and the closing line the number of records:
// a line that was changed, cut or lost is found and named. The name alone tells the terminal,
// the listing's start and the day from which its records may come, so that even a journal cut to
// nothing can be read again from the terminal. Files are readable by their owner only.
//
// Beside the journals, per terminal: "<prefix><id>.eksik" (the missed window) and
// "<prefix><id>.son" (the day of its last complete listing).

// One record as a terminal delivered it.
struct JournalRecord {
    QString person; // as the terminal wrote it, trimmed
    qint64 number = 0; // its value; 0 when it is no number (not kept in the file)
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int inOut = 0;  // the key pressed, or the direction
    int verify = 0; // how the person was verified
    // Garbled on its way: its fields do not read (kept whole in `raw`).
    bool garbled = false;
    QByteArrayList raw; // the fields as sent

    QDate date() const { return QDate(year, month, day); }
    // What tells a record seen again from a new one: person, minute (and second when not 0), key
    // and verification.
    QString key() const;
};

struct JournalHeader {
    qint64 terminalId = 0;
    int terminalNo = 1;
    int kind = 0;
    QString letter;
    int directionMode = 0;
    QDateTime start;
    QDate previousListing; // the terminal's last complete listing before this one (none: invalid)
};

// Where one family of terminals keeps its journals: a folder and a name prefix ("" for the
// transfer program, whose journals came first; "kart-" and "yuz-" for the main program's).
struct JournalPlace {
    QString folder;
    QString prefix;
    QString file(qint64 terminalId, const QString &suffix) const;
};

// One journal being written, held (locked) from its making until its records are stored, so
// that another run never takes it for one left behind.
class PunchJournal
{
public:
    PunchJournal() = default;
    PunchJournal(const PunchJournal &) = delete;
    PunchJournal &operator=(const PunchJournal &) = delete;

    // A new journal; false with the reason.
    bool open(const JournalPlace &place, const JournalHeader &header, QString *error = nullptr);
    // Takes over a journal left by a run that ended; false when a live run holds it.
    bool adopt(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    // One record. Records go to the system in writes of some kilobytes (a program killed before
    // one loses them from the journal, and the window of the cut listing brings them again).
    bool append(const JournalRecord &record);
    // What was appended, handed to the system.
    bool flush();
    // The listing ended: the closing line with the number of records, flushed to the disk with
    // every record.
    bool finish();
    int count() const { return m_count; }
    // The records are stored: the file goes.
    bool remove(QString *error = nullptr);
    // A damaged journal whose records are stored is kept aside for a look ("... .bozuk").
    bool setAside(QString *error = nullptr);
    QString path() const { return m_file.path(); }
    QString error() const { return m_file.error(); }

private:
    AppendFile m_file;
    QByteArray m_buffer;
    int m_count = 0;
};

// A journal as read back, checked line by line.
struct JournalReading {
    QString path;
    int version = 0;         // 2; 1 for a journal of the earlier version (no numbers, no checksums)
    bool headerRead = false; // else the header holds what the file's name tells
    JournalHeader header;
    QList<JournalRecord> records; // every record that read whole, in order
    bool closed = false;          // the closing line read whole
    int announced = -1;           // its count of records (-1: none read, or of the earlier version)
    QList<int> badLines;          // line numbers (from 1) that did not read whole
    bool headerLineBad = false;   // the first of them is the header's: no record lost there
    bool endsInLine = false;      // the file ends inside a line (cut while it was written)
    int missing = 0;              // records known to be lost: numbers skipped, the closing count
    // The first place where records went missing: the records before it are the listing's own,
    // whole and in order (records.size() when the loss is at the end; -1 when none is known).
    int firstLoss = -1;

    // Every record is there: the closing line's count is met and no line is damaged.
    bool whole() const;
    // Something that was written cannot be read (a damaged header included).
    bool damaged() const { return !headerRead || !badLines.isEmpty() || missing > 0; }
    // In words, naming the file: what could not be read.
    QString damageText() const;
};

// Reads and checks a journal; false only when the file cannot be read at all (a damaged one is
// read as far as it goes).
bool readJournal(const QString &path, JournalReading *reading, QString *error = nullptr);
// What a journal's name tells: terminal, start and the day its window starts from; false when the
// name is none of a journal of this place.
bool journalName(const JournalPlace &place, const QString &fileName, JournalHeader *header);

struct PendingJournal {
    JournalReading reading;
    std::shared_ptr<PunchJournal> holder; // held while its records wait to be stored
};
// The journals that runs which ended left, oldest first, each taken over; files that cannot be
// read at all are named in `errors`.
QList<PendingJournal> pendingJournals(const JournalPlace &place, QStringList *errors = nullptr);
bool removeJournalFile(const QString &path, QString *error = nullptr);

// How often each record key was seen.
using RecordCounts = QHash<QString, int>;
// Counts one record of the key off: false when none is left.
bool takeRecord(RecordCounts &counts, const QString &key);
int recordTotal(const RecordCounts &counts);
// The day of a record key ("person|yyyy-m-d h:m|...").
QDate keyDay(const QString &key);

// How far a terminal's log memory is accounted for: every record before this point went into a
// journal whose records are stored (or wait to be). The memory keeps its records in the order they
// came, and a listing of new records is always the part after the last one marked read; so a point
// is told by the keys of the records just before it, which a read of the log backups finds again.
// Dates tell nothing here: a terminal may hold records of any day that nobody has read yet.
struct Checkpoint {
    enum Kind {
        None,   // no listing of the terminal was ever completed: the memory's start
        Day,    // written by the earlier version: only the day of its last complete listing
        Anchor, // after the records `anchor` names (none: the memory's start)
    };
    static constexpr int Length = 8; // keys that tell a point

    Kind kind = None;
    QStringList anchor; // keys, oldest first
    QDate day;          // the day it was set
    QDateTime setBy;    // the start of the listing that set it: journals up to then are before it
    // The points before it, newest first (a few): a journal whose listing moved the point but that
    // was damaged on the disk afterwards is read again from the point before it.
    QList<Checkpoint> earlier;

    // The point after `keys`, records that follow this point in the memory (`overlap`: the first of
    // them may repeat the last ones before it, a listing of new records after a read of the backups
    // that did not mark them).
    Checkpoint after(const QStringList &keys, bool overlap = false) const;
    // The point in force when a listing started at `start`.
    Checkpoint at(const QDateTime &start) const;
    // Set later than `other` (a point never set is the oldest).
    bool newerThan(const Checkpoint &other) const;
};
Checkpoint readCheckpoint(const JournalPlace &place, qint64 terminalId);
bool writeCheckpoint(const JournalPlace &place, qint64 terminalId, const Checkpoint &checkpoint,
                     QString *error = nullptr);
// The day of the terminal's last complete listing (the checkpoint's day).
QDate lastListing(const JournalPlace &place, qint64 terminalId);

// The missed window of a terminal: records after its checkpoint may be gone from it unstored (a
// listing was cut, killed, damaged on disk or brought garbled records), and are read again from
// its log backups; those already journaled since the checkpoint (by their keys, counted) are not
// kept twice. `missing` is how many records are known to be lost (-1: not known), so that a read
// that brings fewer is told.
struct MissedWindow {
    bool exists = false;
    // A window the earlier version wrote: read again from this day (invalid: from the first record).
    bool byDay = false;
    QDate from;
    // Read from this point instead of the terminal's checkpoint: a journal damaged on the disk
    // after its listing had moved the checkpoint past it.
    bool ownStart = false;
    Checkpoint start;
    RecordCounts known;   // every record journaled since the point: stored, or waiting
    int missing = -1;
    bool damaged = false; // a journal was damaged: records were lost whatever the count tells
    QStringList journals; // the file names of the journals taken in

    bool contains(const QDate &day) const { return !byDay || !from.isValid() || day >= from; }
    // Takes a known record: true when it was known (and is counted off), false when it is new.
    bool takeKnown(const QString &key);
    // Takes a journal in, once (by its file name): its records become known, and when it lost
    // records (cut, damaged, or holding garbled ones) the window opens and counts them, when it
    // can.
    void addJournal(const JournalReading &reading);
};

// What a journal leaves its terminal's window: its records known; open when it lost records, with
// their number when the journal tells it.
MissedWindow missedWindowOf(const JournalReading &reading);
// The journals left behind that come after their terminal's checkpoint (their listings were never
// completed) are taken into its window, which opens; their records are stored by the run that
// found them. What could not be written goes to `errors`.
void noteMissedWindows(const JournalPlace &place, const QList<PendingJournal> &journals,
                       QStringList *errors = nullptr);
MissedWindow readMissedWindow(const JournalPlace &place, qint64 terminalId);
bool writeMissedWindow(const JournalPlace &place, qint64 terminalId, const MissedWindow &window,
                       QString *error = nullptr);
bool removeMissedWindow(const JournalPlace &place, qint64 terminalId, QString *error = nullptr);

// Record counts kept in a file of their own (the records a face terminal handed over since it was
// last cleared); written atomically.
RecordCounts readRecordCounts(const QString &path);
bool writeRecordCounts(const QString &path, const RecordCounts &counts, QString *error = nullptr);

// CRC-32 (IEEE) of the bytes, as the journal lines carry it.
quint32 journalChecksum(QByteArrayView bytes);

// One listing of a terminal that marks its records as read, with its journal: the records as they
// arrive; and, when the terminal has a missed window, that window read again from its log backups
// (before the listing or after it), in the terminal's order, records already known skipped; then
// the end of the listing, which moves the terminal's checkpoint or leaves the next run what it must
// read again. Used by one thread at a time.
class JournaledListing
{
public:
    // `header.previousListing` is filled from the place; the terminal's checkpoint and missed
    // window are read.
    JournaledListing(const JournalPlace &place, const JournalHeader &header);

    // Opens the journal; false with the reason, and then nothing may be read.
    bool open(QString *error = nullptr);
    std::shared_ptr<PunchJournal> journal() const { return m_journal; }
    const JournalHeader &header() const { return m_header; }

    // A record of the normal listing: on disk before anything else is done with it, and true;
    // false for one taken already (a listing that was cut brought it before the terminal marked
    // it read, or this run's read of the backups took it), which is left.
    bool take(const JournalRecord &record);
    // A record could not be written to the journal (it is still the listing's: the caller keeps
    // it, and says so).
    bool journalFailed() const { return !m_journalError.isEmpty(); }
    QString journalError() const { return m_journalError; }
    // The terminal has a window to read again from its log backups.
    bool hasWindow() const { return m_window.exists; }
    const MissedWindow &window() const { return m_window; }
    const Checkpoint &checkpoint() const { return m_checkpoint; }
    // A record of the backup read, in the terminal's order: true when it is new (and then
    // journaled), false when it lies before the checkpoint, is known already, or came after this
    // run's listing (the next listing brings it).
    bool takeFromBackups(const JournalRecord &record);
    // The backup read reached its end. When the checkpoint was not found in it (the terminal's
    // memory was emptied or changed), the records of the days from the checkpoint's on that are
    // not known are taken (journaled) and given back here for the caller to take too; the end of
    // the listing then tells it as a problem.
    QList<JournalRecord> backupsEnded();
    // The end of the listing: `whole` the normal listing read to its end, `backupsRead` the window
    // (when there was one) read to its end. Writes the checkpoint, what the next run must read
    // again and the closing line. False with the reason when a file could not be written.
    bool finish(bool whole, bool backupsRead, QString *error = nullptr);
    // Of the records known to be lost in the window, those the backup read did not bring back (it
    // was read to its end); 0 when none or not known.
    int unrecovered() const { return m_unrecovered; }
    int recovered() const { return m_recovered; }
    // What the backup read, read to its end, could not make whole, in words (empty when nothing):
    // records known to be lost that it did not bring back, records known to have been on the
    // terminal that its backups no longer hold, or a checkpoint its backups no longer hold.
    QString recoveryProblem() const { return m_problem; }
    bool garbledSeen() const { return m_garbled; }

    // A listing that is no listing of new records (the log backups of days the user chose): it
    // moves no checkpoint.
    void setMovesCheckpoint(bool moves) { m_movesCheckpoint = moves; }

private:
    enum Mode { FromStart, AfterAnchor, FromDay };
    void startBackups();
    // The steps of finish.
    void judgeRecovery();
    MissedWindow windowLeft(bool windowDone, bool cut, const QString &name, const Checkpoint &base,
                            Checkpoint *next) const;
    bool moveCheckpoint(Checkpoint next, QString *error) const;
    bool journalRecord(const JournalRecord &r);
    bool takeBackupRecord(const JournalRecord &r);

    JournalPlace m_place;
    JournalHeader m_header;
    Checkpoint m_checkpoint; // as the terminal's file holds it
    MissedWindow m_window;   // as the terminal's window file holds it
    std::shared_ptr<PunchJournal> m_journal;
    QString m_journalError;

    // The normal listing.
    RecordCounts m_skipping;    // what it may bring again of the window's known records
    RecordCounts m_listed;      // the records it took
    QStringList m_listedOrder;  // the keys it brought, taken or not, after its last garbled one
    bool m_listedLong = false;  // more than those (m_listedOrder holds the last of them)
    int m_listedGarbled = 0;
    bool m_listingStarted = false;
    bool m_movesCheckpoint = true;

    // The backup read.
    bool m_backupPass = false;
    bool m_backupEnded = false;
    bool m_backupsFirst = false;    // read before the normal listing
    Mode m_mode = FromStart;
    Checkpoint m_start;             // where the read of the window starts
    QDate m_fromDay;                // FromDay: the first day read; AfterAnchor: the day held from
    MissedWindow m_backup;          // the window while the read counts off what it knows
    RecordCounts m_toSee;           // this run's listing, still to be met in the backups
    bool m_pastListing = false;     // the backups went beyond this run's listing
    bool m_inWindow = false;        // the checkpoint was met (or the window needs none)
    QStringList m_recent;           // keys of the last records read, to meet the checkpoint by
    QStringList m_backupEnd;        // the same where the window ends (all accounted for up to it)
    QList<JournalRecord> m_held;    // records before the checkpoint, kept in case it is not met
    RecordCounts m_fromBackups;     // what the read took, while the listing may bring it again
    RecordCounts m_backupTaken;     // what the read took
    bool m_backupGarbled = false;
    bool m_checkpointLost = false;
    int m_windowSeen = 0; // records of the window the backup read brought, known or new

    bool m_garbled = false;
    int m_garbledCount = 0;
    int m_recovered = 0;
    int m_unrecovered = 0;
    QString m_problem;
};
