// One listing of a terminal with its journal: the records it takes, the terminal's log backups
// read for a missed window, and at its end the checkpoint moved or the window left to read again.
#include "platform/files/PunchJournal.h"

#include <QFileInfo>
#include <algorithm>

// --- one listing with its journal ----------------------------------------------------------

JournaledListing::JournaledListing(const JournalPlace &place, const JournalHeader &header)
    : m_place(place), m_header(header)
{
    m_checkpoint = readCheckpoint(place, header.terminalId);
    m_header.previousListing = m_checkpoint.day;
    m_window = readMissedWindow(place, header.terminalId);
    m_skipping = m_window.known;
}

bool JournaledListing::open(QString *error)
{
    auto j = std::make_shared<PunchJournal>();
    if (!j->open(m_place, m_header, error))
        return false;
    m_journal = j;
    return true;
}

bool JournaledListing::journalRecord(const JournalRecord &r)
{
    if (m_journal && !m_journal->append(r) && m_journalError.isEmpty())
        m_journalError = m_journal->error();
    return true;
}

bool JournaledListing::take(const JournalRecord &r)
{
    m_listingStarted = true;
    if (r.garbled) {
        m_garbled = true;
        ++m_listedGarbled;
        ++m_garbledCount;
        // The point after a garbled record cannot be told by keys: the listing's own point starts
        // after it.
        m_listedOrder.clear();
        m_listedLong = false;
        return journalRecord(r);
    }
    const QString k = r.key();
    m_listedOrder << k;
    if (m_listedOrder.size() > 2 * Checkpoint::Length) {
        m_listedOrder = m_listedOrder.mid(m_listedOrder.size() - Checkpoint::Length);
        m_listedLong = true;
    }
    // The listing that was cut may have left its records unmarked: they come again here.
    if (m_window.exists && takeRecord(m_skipping, k))
        return false;
    // Taken from the backups a moment ago; a terminal that did not mark them hands them again.
    if (takeRecord(m_fromBackups, k))
        return false;
    ++m_listed[k];
    return journalRecord(r);
}

void JournaledListing::startBackups()
{
    m_backupPass = true;
    m_backupsFirst = !m_listingStarted;
    // Known: what was journaled since the checkpoint and what this run's listing just brought.
    m_backup = m_window;
    for (auto it = m_listed.cbegin(); it != m_listed.cend(); ++it)
        m_backup.known[it.key()] += it.value();
    m_toSee = m_listed;
    m_start = m_window.ownStart ? m_window.start : m_checkpoint;
    if (m_window.byDay) {
        m_mode = FromDay;
        m_fromDay = m_window.from;
    } else if (m_start.kind == Checkpoint::Day) {
        m_mode = FromDay;
        m_fromDay = m_start.day.addDays(-1); // the terminal's clock may run behind
    } else if (m_start.kind == Checkpoint::Anchor && !m_start.anchor.isEmpty()) {
        m_mode = AfterAnchor;
        // Should the checkpoint not be met, the records from about its day on are taken.
        QDate d = keyDay(m_start.anchor.last());
        if (!d.isValid() || (m_start.day.isValid() && m_start.day < d))
            d = m_start.day;
        m_fromDay = d.isValid() ? d.addDays(-1) : QDate();
    } else {
        m_mode = FromStart;
    }
    m_inWindow = m_mode != AfterAnchor;
}

bool JournaledListing::takeFromBackups(const JournalRecord &r)
{
    if (!m_backupPass)
        startBackups();
    // Past this run's listing: the records after it came later, and the next listing brings them.
    if (m_pastListing)
        return false;
    const QString k = r.garbled ? QString() : r.key();
    if (r.garbled) {
        m_recent.clear();
    } else {
        m_recent << k;
        if (m_recent.size() > Checkpoint::Length)
            m_recent.removeFirst();
    }
    if (!m_inWindow) {
        const QStringList &a = m_start.anchor;
        if (!r.garbled && m_recent.size() >= a.size() && m_recent.mid(m_recent.size() - a.size()) == a) {
            m_inWindow = true;
            m_held.clear();
        } else if (r.garbled || !m_fromDay.isValid() || r.date() >= m_fromDay) {
            m_held << r;
        }
        return false;
    }
    if (m_mode == FromDay && !r.garbled && m_fromDay.isValid() && r.date() < m_fromDay)
        return false;
    ++m_windowSeen;
    if (!r.garbled) {
        const bool listed = takeRecord(m_toSee, k);
        if (m_backup.takeKnown(k)) {
            if (listed && m_toSee.isEmpty()) {
                m_pastListing = true;
                m_backupEnd = m_recent;
            }
            return false;
        }
    }
    return takeBackupRecord(r);
}

bool JournaledListing::takeBackupRecord(const JournalRecord &r)
{
    if (r.garbled) {
        m_garbled = true;
        m_backupGarbled = true;
        ++m_garbledCount;
    } else {
        ++m_recovered;
        ++m_fromBackups[r.key()];
        ++m_backupTaken[r.key()];
    }
    return journalRecord(r);
}

QList<JournalRecord> JournaledListing::backupsEnded()
{
    if (!m_backupPass)
        startBackups();
    QList<JournalRecord> taken;
    if (m_backupEnded)
        return taken;
    m_backupEnded = true;
    if (!m_inWindow) {
        // The checkpoint is gone from the terminal's memory: what may be after it is taken by its
        // day, known records left.
        m_checkpointLost = true;
        for (const JournalRecord &r : std::as_const(m_held)) {
            ++m_windowSeen;
            if (!r.garbled && m_backup.takeKnown(r.key()))
                continue;
            takeBackupRecord(r);
            taken << r;
        }
    }
    m_held.clear();
    if (!m_pastListing)
        m_backupEnd = m_recent;
    return taken;
}

bool JournaledListing::finish(bool whole, bool backupsRead, QString *error)
{
    bool ok = true;
    const auto failed = [&](const QString &e) {
        if (ok && error)
            *error = e;
        ok = false;
    };
    const qint64 id = m_header.terminalId;
    QString e;
    if (m_journal && !m_journal->flush())
        failed(m_journal->error());
    const bool readWhole = m_window.exists && backupsRead && m_backupEnded;
    // The window is done with once the backups were read to their end whole.
    const bool windowDone = readWhole && !m_backupGarbled;
    if (windowDone || (readWhole && m_checkpointLost))
        judgeRecovery();
    const bool cut = !whole || (m_window.exists && !backupsRead);
    const QString name = m_journal ? QFileInfo(m_journal->path()).fileName() : QString();

    // The point up to which everything is accounted for before this run's listing, and after it.
    Checkpoint base = m_checkpoint;
    if (windowDone) {
        base.kind = Checkpoint::Anchor;
        base.anchor = m_backupEnd;
    }
    Checkpoint next = base;
    const MissedWindow window = windowLeft(windowDone, cut, name, base, &next);
    if (window.exists ? !writeMissedWindow(m_place, id, window, &e)
                      : (m_window.exists && !removeMissedWindow(m_place, id, &e)))
        failed(e);
    // A listing read to its end moves the checkpoint (and tells, by its start, that this journal
    // lies before it).
    const bool moved = windowDone || (!m_window.exists && whole && m_listedGarbled == 0 && m_movesCheckpoint);
    // (A point no listing has told yet stays untold: the next window is read from the memory's
    // start, or by the day the earlier version wrote.)
    if (moved && next.kind != Checkpoint::None && !moveCheckpoint(next, &e))
        failed(e);
    if (m_journal && !m_journal->finish())
        failed(m_journal->error());
    return ok;
}

// The window's backups were read to their end: what could not be recovered is said.
void JournaledListing::judgeRecovery()
{
    // Known records of the window that the backups did not show: the terminal no longer holds
    // all it held, so what was lost may be gone from it too.
    int unseen = 0;
    if (!m_pastListing && !m_checkpointLost)
        for (auto it = m_backup.known.cbegin(); it != m_backup.known.cend(); ++it)
            if (m_mode != FromDay || !m_fromDay.isValid() || keyDay(it.key()) >= m_fromDay)
                unseen += it.value();
    if (m_window.missing > m_recovered)
        m_unrecovered = m_window.missing - m_recovered;
    if (m_checkpointLost)
        m_problem = QStringLiteral("cihazın hareket yedeklerinde son tam aktarımın yeri bulunamadı (hafızası "
                                   "boşaltılmış ya da kayıtları değişmiş olabilir); %1 tarihinden sonraki bilinmeyen "
                                   "%2 kayıt alındı, günceden eksik kayıtlar kurtarılamamış olabilir")
                        .arg(m_fromDay.isValid() ? m_fromDay.toString(QStringLiteral("dd.MM.yyyy"))
                                                 : QStringLiteral("ilk kayıt"))
                        .arg(m_recovered);
    else if (m_unrecovered > 0)
        m_problem = QStringLiteral("günceden eksik %1 kayıt cihazın hareket yedeklerinde de bulunamadı; bu "
                                   "kayıtlar kurtarılamadı")
                        .arg(m_unrecovered);
    else if (unseen > 0)
        m_problem = QStringLiteral("cihazın hareket yedekleri, bilinen %1 kaydı artık tutmuyor; günceden eksik "
                                   "kayıtlar kurtarılamamış olabilir")
                        .arg(unseen);
    else if ((m_mode == FromDay || m_window.damaged) && m_window.missing < 0 && m_windowSeen == 0)
        m_problem = QStringLiteral("günceden kaç kaydın eksik olduğu bilinmiyor ve cihazın hareket yedeklerinde "
                                   "%1 tarihinden sonra hiç kayıt yok; eksik kayıtlar kurtarılamamış olabilir")
                        .arg(m_fromDay.isValid() ? m_fromDay.toString(QStringLiteral("dd.MM.yyyy"))
                                                 : QStringLiteral("ilk kayıt"));
}

// The window to read again that this run leaves (none: `exists` false); a listing that read
// everything moves `next` past itself.
MissedWindow JournaledListing::windowLeft(bool windowDone, bool cut, const QString &name, const Checkpoint &base,
                                          Checkpoint *next) const
{
    MissedWindow window;
    if (m_window.exists && !windowDone) {
        // The window stays, everything this run journaled known.
        window = m_window;
        if (!window.journals.contains(name)) {
            window.journals << name;
            for (const RecordCounts *c : {&m_listed, &m_backupTaken})
                for (auto it = c->cbegin(); it != c->cend(); ++it)
                    window.known[it.key()] += it.value();
            window.missing = cut || window.missing < 0
                                 ? -1
                                 : std::max(0, window.missing - m_recovered) + m_garbledCount;
        }
    } else if (windowDone && !m_backupsFirst) {
        // Read after the listing: the backups took in the listing, garbled records included.
    } else if (cut || m_listedGarbled > 0) {
        // This listing lost records: a window from the point before it, its own records known.
        window.exists = true;
        window.journals << name;
        window.known = m_listed;
        // A terminal that hands unread records again after the backups took them may have garbled
        // one of those: then how many are lost is not known.
        window.missing = cut || !m_backupTaken.isEmpty() ? -1 : m_listedGarbled;
    } else if (m_movesCheckpoint) {
        *next = m_listedLong ? Checkpoint().after(m_listedOrder) : base.after(m_listedOrder, m_backupPass);
    }
    return window;
}

bool JournaledListing::moveCheckpoint(Checkpoint next, QString *error) const
{
    next.day = QDate::currentDate();
    next.setBy = m_header.start;
    next.earlier = m_checkpoint.earlier;
    if (m_checkpoint.kind == Checkpoint::Anchor) {
        Checkpoint once = m_checkpoint;
        once.earlier.clear();
        next.earlier.prepend(once);
    }
    return writeCheckpoint(m_place, m_header.terminalId, next, error);
}
