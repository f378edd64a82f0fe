#include "platform/files/PunchJournal.h"

#include "platform/devices/TerminalLink.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

using TerminalProtocol::decodeLine;
using TerminalProtocol::encodeLine;
using TerminalProtocol::toInt;

constexpr int kVersion = 2;
const QString kSuffix = QStringLiteral(".gnc");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kNameTime = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray dayText(const QDate &d)
{
    return d.isValid() ? d.toString(kDayFormat).toLatin1() : QByteArray();
}

QDate readDay(const QByteArray &m)
{
    return QDate::fromString(QString::fromLatin1(m), kDayFormat);
}

QByteArray checksumText(const QByteArray &bytes)
{
    return QByteArray::number(journalChecksum(bytes), 16).rightJustified(8, '0');
}

// A line of fields with its checksum, without the line feed.
QByteArray checkedLine(const QByteArrayList &fields)
{
    QByteArray line = encodeLine(fields);
    line.chop(1);
    line += ' ';
    line += checksumText(line.left(line.size() - 1));
    return line;
}

// The fields of a checked line; false when its checksum does not match.
bool readCheckedLine(const QByteArray &line, QByteArrayList *fields)
{
    QByteArray l = line;
    if (l.endsWith('\r'))
        l.chop(1);
    const qsizetype blank = l.lastIndexOf(' ');
    if (blank <= 0 || l.size() - blank - 1 != 8 || checksumText(l.left(blank)) != l.mid(blank + 1))
        return false;
    *fields = decodeLine(l.left(blank));
    return !fields->isEmpty();
}

bool parseRecord(const QByteArrayList &a, qsizetype at, JournalRecord *r)
{
    if (a.size() < at + 10)
        return false;
    r->person = QString::fromUtf8(a[at]);
    int *field[] = {&r->year, &r->month, &r->day, &r->hour, &r->minute, &r->second, &r->inOut, &r->verify};
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        *field[i] = int(toInt(a[at + 1 + i], &ok));
        if (!ok)
            return false;
    }
    r->garbled = toInt(a[at + 9]) != 0;
    r->raw = a.mid(at + 10);
    bool number = false;
    r->number = r->person.trimmed().toLongLong(&number);
    if (!number)
        r->number = 0;
    return true;
}

bool parseHeader(const QByteArrayList &a, JournalHeader *h)
{
    if (a.size() < 9 || a[0] != "G")
        return false;
    h->terminalId = toInt(a[2]);
    h->terminalNo = int(toInt(a[3]));
    h->kind = int(toInt(a[4]));
    h->letter = QString::fromUtf8(a[5]);
    h->directionMode = int(toInt(a[6]));
    h->start = QDateTime::fromString(QString::fromLatin1(a[7]), Qt::ISODateWithMs);
    h->previousListing = readDay(a[8]);
    return true;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// "<prefix><id>-<time>[-p<day>|-p0][-<n>].gnc"; version 1 names have no "-p" part.
const QRegularExpression &namePattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d+)-(\d{8}-\d{6}-\d{3})(?:-p(\d{8}|0))?(?:-(\d+))?\.gnc$)"));
    return re;
}

} // namespace

bool takeRecord(RecordCounts &counts, const QString &key)
{
    auto it = counts.find(key);
    if (it == counts.end() || *it <= 0)
        return false;
    if (--*it == 0)
        counts.erase(it);
    return true;
}

int recordTotal(const RecordCounts &counts)
{
    int n = 0;
    for (const int v : counts)
        n += v;
    return n;
}

quint32 journalChecksum(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QString JournalRecord::key() const
{
    QString k = QStringLiteral("%1|%2-%3-%4 %5:%6")
                    .arg(person.trimmed())
                    .arg(year)
                    .arg(month)
                    .arg(day)
                    .arg(hour)
                    .arg(minute);
    if (second != 0)
        k += QLatin1Char(':') + QString::number(second);
    return k + QStringLiteral("|%1|%2").arg(inOut).arg(verify);
}

QString JournalPlace::file(qint64 terminalId, const QString &suffix) const
{
    return QDir(folder).filePath(prefix + QString::number(terminalId) + suffix);
}

// --- writing -----------------------------------------------------------------------------------

bool PunchJournal::open(const JournalPlace &place, const JournalHeader &h, QString *error)
{
    if (!makeFolder(place.folder, error))
        return false;
    const QString name = QStringLiteral("%1%2-%3-p%4")
                             .arg(place.prefix)
                             .arg(h.terminalId)
                             .arg(h.start.toString(kNameTime),
                                  h.previousListing.isValid() ? h.previousListing.toString(QStringLiteral("yyyyMMdd"))
                                                              : QStringLiteral("0"));
    QString path = QDir(place.folder).filePath(name + kSuffix);
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = QDir(place.folder).filePath(QStringLiteral("%1-%2%3").arg(name).arg(i).arg(kSuffix));
    m_count = 0;
    // The file's name is on the disk once open() returns (its folder is synced): a crash leaves
    // at least the name, which tells the terminal and the window. Its lines are synced at the end.
    if (!m_file.open(path) || !m_file.tryLock() ||
        !m_file.append(checkedLine({"G", num(kVersion), num(h.terminalId), num(h.terminalNo), num(h.kind),
                                    h.letter.toUtf8(), num(h.directionMode), h.start.toString(Qt::ISODateWithMs).toLatin1(),
                                    dayText(h.previousListing)}))) {
        if (error)
            *error = m_file.error();
        m_file.close();
        return false;
    }
    return true;
}

bool PunchJournal::adopt(const QString &path)
{
    if (m_file.open(path) && m_file.tryLock())
        return true;
    m_file.close();
    return false;
}

namespace {

void appendField(QByteArray &out, const QByteArray &raw)
{
    out += ' ';
    out += TerminalProtocol::encodeField(raw);
}

} // namespace

bool PunchJournal::append(const JournalRecord &r)
{
    // The line as checkedLine() makes it, built in place.
    const qsizetype start = m_buffer.size();
    m_buffer += "K ";
    appendPaddedNumber(m_buffer, m_count + 1);
    appendField(m_buffer, r.person.toUtf8());
    for (const int n : {r.year, r.month, r.day, r.hour, r.minute, r.second, r.inOut, r.verify, r.garbled ? 1 : 0}) {
        m_buffer += ' ';
        appendPaddedNumber(m_buffer, n);
    }
    for (const QByteArray &f : r.raw)
        appendField(m_buffer, f);
    const quint32 crc = journalChecksum(QByteArrayView(m_buffer).sliced(start));
    m_buffer += ' ';
    m_buffer += QByteArray::number(crc, 16).rightJustified(8, '0');
    m_buffer += '\n';
    ++m_count;
    return m_buffer.size() < 64 * 1024 || flush();
}

bool PunchJournal::flush()
{
    if (m_buffer.isEmpty())
        return true;
    // AppendFile adds the line feed of the last line.
    m_buffer.chop(1);
    const bool ok = m_file.append(m_buffer);
    m_buffer.clear();
    return ok;
}

bool PunchJournal::finish()
{
    return flush() && m_file.append(checkedLine({"S", num(m_count)})) && m_file.sync();
}

bool PunchJournal::remove(QString *error)
{
    const bool ok = removeJournalFile(m_file.path(), error);
    m_file.close();
    return ok;
}

bool PunchJournal::setAside(QString *error)
{
    const QString from = m_file.path();
    QString to = from;
    to.chop(kSuffix.size());
    to += QStringLiteral(".bozuk");
    QFile::remove(to);
    const bool ok = QFile::rename(from, to);
    if (!ok && error)
        *error = QStringLiteral("%1: ayrılamadı").arg(nativePath(from));
    m_file.close();
    return ok;
}

bool removeJournalFile(const QString &path, QString *error)
{
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return true;
    if (error)
        *error = QStringLiteral("%1: silinemedi").arg(nativePath(path));
    return false;
}

// --- reading -----------------------------------------------------------------------------------

bool JournalReading::whole() const
{
    if (badLines.size() > (headerLineBad ? 1 : 0) || missing > 0 || endsInLine)
        return false;
    // The earlier version carried no count to compare: its closing line is all it has.
    return closed && (version == 1 || announced == records.size());
}

QString JournalReading::damageText() const
{
    QStringList parts;
    if (!headerRead)
        parts << QStringLiteral("başlığı okunamadı");
    if (!badLines.isEmpty()) {
        QStringList numbers;
        for (int i = 0; i < badLines.size() && i < 10; ++i)
            numbers << QString::number(badLines.at(i));
        if (badLines.size() > 10)
            numbers << QStringLiteral("...");
        parts << QStringLiteral("%1 satır okunamadı (satır %2)").arg(badLines.size()).arg(numbers.join(QStringLiteral(", ")));
    }
    if (missing > 0)
        parts << QStringLiteral("%1 kayıt eksik").arg(missing);
    if (!closed)
        parts << QStringLiteral("kapanış satırı yok");
    return QStringLiteral("%1: %2").arg(nativePath(path), parts.join(QStringLiteral(", ")));
}

bool journalName(const JournalPlace &place, const QString &fileName, JournalHeader *h)
{
    if (!fileName.startsWith(place.prefix))
        return false;
    const auto m = namePattern().match(fileName.mid(place.prefix.size()));
    if (!m.hasMatch())
        return false;
    h->terminalId = m.captured(1).toLongLong();
    h->start = QDateTime::fromString(m.captured(2), kNameTime);
    const QString p = m.captured(3);
    h->previousListing = p.size() == 8 ? QDate::fromString(p, QStringLiteral("yyyyMMdd")) : QDate();
    return true;
}

bool readJournal(const QString &path, JournalReading *g, QString *error)
{
    QByteArray data;
    if (!readFile(path, &data, error))
        return false;
    *g = JournalReading();
    g->path = path;
    const QString fileName = QFileInfo(path).fileName();
    // What the name tells stands until the header is read: the prefix is whatever comes before
    // the terminal id.
    {
        const qsizetype digits = fileName.indexOf(QRegularExpression(QStringLiteral(R"(\d+-\d{8}-)")));
        if (digits >= 0)
            journalName({QString(), fileName.left(digits)}, fileName, &g->header);
    }
    const qsizetype end = data.lastIndexOf('\n');
    g->endsInLine = end + 1 < data.size();
    const QList<QByteArray> lines = data.left(end + 1).split('\n');
    int expected = 1;      // the number of the next record
    bool counted = false;  // a closing line of this version: its count can be compared
    const auto lose = [&] {
        if (g->firstLoss < 0)
            g->firstLoss = int(g->records.size());
    };
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int lineNo = int(i) + 1;
        QByteArrayList a;
        if (readCheckedLine(line, &a)) {
            if (a[0] == "G" && !g->headerRead && parseHeader(a, &g->header)) {
                g->headerRead = true;
                g->version = int(toInt(a[1]));
                continue;
            }
            JournalRecord r;
            if (a[0] == "K" && a.size() >= 2 && parseRecord(a, 2, &r)) {
                const int n = int(toInt(a[1]));
                if (n >= expected) {
                    if (n > expected) {
                        lose();
                        g->missing += n - expected;
                    }
                    expected = n + 1;
                    g->records << r;
                    continue;
                }
            } else if (a[0] == "S" && a.size() >= 2 && !g->closed) {
                g->closed = true;
                counted = true;
                g->announced = int(toInt(a[1]));
                continue;
            }
        } else if (g->version == 1) {
            // The earlier version: no checksums, no numbers, and a count that is no count.
            a = decodeLine(line);
            JournalRecord r;
            if (a.isEmpty())
                continue;
            if (a[0] == "K" && parseRecord(a, 1, &r)) {
                g->records << r;
                continue;
            }
            if (a[0] == "S") {
                g->closed = true;
                continue;
            }
        } else if (!g->headerRead && i == 0) {
            a = decodeLine(line);
            if (a.size() >= 2 && a[0] == "G" && toInt(a[1]) == 1 && parseHeader(a, &g->header)) {
                g->headerRead = true;
                g->version = 1;
                continue;
            }
        }
        if (line.trimmed().isEmpty() && g->version == 1)
            continue;
        g->badLines << lineNo;
        if (i == 0)
            g->headerLineBad = true; // the header: no record is lost with it
        else
            lose();
    }
    // The closing line's count against the numbers read: records after the last one read are lost.
    if (counted && g->announced > expected - 1) {
        lose();
        g->missing += g->announced - (expected - 1);
    }
    if (!g->closed || g->endsInLine)
        lose();
    return true;
}

QList<PendingJournal> pendingJournals(const JournalPlace &place, QStringList *errors)
{
    QList<PendingJournal> journals;
    const QDir folder(place.folder);
    QList<QPair<JournalHeader, QFileInfo>> files;
    for (const QFileInfo &f : folder.entryInfoList({place.prefix + QStringLiteral("*") + kSuffix}, QDir::Files)) {
        JournalHeader h;
        if (journalName(place, f.fileName(), &h))
            files.append({h, f});
    }
    // The start time orders one terminal's downloads.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return a.first.start != b.first.start ? a.first.start < b.first.start : a.second.fileName() < b.second.fileName();
    });
    for (const auto &[h, f] : std::as_const(files)) {
        auto holder = std::make_shared<PunchJournal>();
        if (!holder->adopt(f.absoluteFilePath()))
            continue; // a live run writes it
        PendingJournal p;
        QString error;
        if (readJournal(f.absoluteFilePath(), &p.reading, &error)) {
            p.holder = holder;
            journals << p;
        } else if (errors) {
            *errors << error;
        }
    }
    return journals;
}

// --- the missed window ---------------------------------------------------------------------

bool MissedWindow::takeKnown(const QString &key)
{
    return takeRecord(known, key);
}

void MissedWindow::addJournal(const JournalReading &g)
{
    const QString name = QFileInfo(g.path).fileName();
    if (journals.contains(name))
        return;
    journals << name;
    for (const JournalRecord &r : g.records)
        if (!r.garbled && r.date().isValid())
            ++known[r.key()];
    const MissedWindow w = missedWindowOf(g);
    if (!w.exists)
        return;
    if (!exists) {
        from = w.from;
        missing = w.missing;
    } else {
        if (!w.from.isValid() || (from.isValid() && w.from < from))
            from = w.from;
        missing = missing >= 0 && w.missing >= 0 ? missing + w.missing : -1;
    }
    exists = true;
}

void noteMissedWindows(const JournalPlace &place, const QList<PendingJournal> &journals, QStringList *errors)
{
    QHash<qint64, MissedWindow> windows;
    for (const PendingJournal &p : journals) {
        const qint64 id = p.reading.header.terminalId;
        auto it = windows.find(id);
        if (it == windows.end())
            it = windows.insert(id, readMissedWindow(place, id));
        it->addJournal(p.reading);
    }
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        QString error;
        if (it->exists && !writeMissedWindow(place, it.key(), *it, &error) && errors)
            *errors << error;
    }
}

MissedWindow missedWindowOf(const JournalReading &g)
{
    MissedWindow p;
    // Records that came garbled are read again like lost ones.
    int garbled = 0, firstGarbled = -1;
    for (int i = 0; i < g.records.size(); ++i)
        if (g.records.at(i).garbled && garbled++ == 0)
            firstGarbled = i;
    int first = g.firstLoss;
    if (firstGarbled >= 0 && (first < 0 || firstGarbled < first))
        first = firstGarbled;
    if (first < 0)
        return p;
    p.exists = true;
    // The day of the last whole record before the first loss: the records after it came later.
    QDate lastGood;
    for (int i = 0; i < first && i < g.records.size(); ++i)
        if (!g.records.at(i).garbled && g.records.at(i).date().isValid())
            lastGood = g.records.at(i).date();
    if (lastGood.isValid())
        p.from = lastGood;
    else if (g.header.previousListing.isValid())
        p.from = g.header.previousListing.addDays(-1); // the terminal's clock may run behind
    for (const JournalRecord &r : g.records)
        if (!r.garbled && r.date().isValid() && p.contains(r.date()))
            ++p.known[r.key()];
    // How many must come back is known only when the closing line told how many there were.
    const bool counted = g.announced >= 0 && !g.endsInLine;
    p.missing = counted ? g.missing + garbled : -1;
    return p;
}

MissedWindow readMissedWindow(const JournalPlace &place, qint64 terminalId)
{
    MissedWindow p;
    const QString path = place.file(terminalId, QStringLiteral(".eksik"));
    QByteArray data;
    if (!QFileInfo::exists(path) || !readFile(path, &data))
        return p;
    // A window written by the earlier version tells no losses: -1 stays.
    for (const QByteArray &s : data.split('\n')) {
        const QByteArrayList a = decodeLine(s);
        if (a.size() >= 2 && a[0] == "P") {
            p.exists = true;
            p.from = readDay(a[1]);
        } else if (a.size() >= 3 && a[0] == "K") {
            p.known[QString::fromUtf8(a[1])] += int(toInt(a[2]));
        } else if (a.size() >= 2 && a[0] == "E") {
            p.missing = int(toInt(a[1]));
        } else if (a.size() >= 2 && a[0] == "J") {
            p.journals << QString::fromUtf8(a[1]);
        }
    }
    return p;
}

bool writeMissedWindow(const JournalPlace &place, qint64 terminalId, const MissedWindow &p, QString *error)
{
    QByteArray data = encodeLine({"P", dayText(p.from)});
    data += encodeLine({"E", num(p.missing)});
    for (const QString &j : p.journals)
        data += encodeLine({"J", j.toUtf8()});
    for (auto it = p.known.cbegin(); it != p.known.cend(); ++it)
        data += encodeLine({"K", it.key().toUtf8(), num(it.value())});
    return makeFolder(place.folder, error) &&
           saveFileAtomically(place.file(terminalId, QStringLiteral(".eksik")), data, error);
}

bool removeMissedWindow(const JournalPlace &place, qint64 terminalId, QString *error)
{
    return removeJournalFile(place.file(terminalId, QStringLiteral(".eksik")), error);
}

QDate lastListing(const JournalPlace &place, qint64 terminalId)
{
    const QString path = place.file(terminalId, QStringLiteral(".son"));
    QByteArray data;
    if (!QFileInfo::exists(path) || !readFile(path, &data))
        return {};
    return readDay(data.trimmed());
}

bool writeLastListing(const JournalPlace &place, qint64 terminalId, const QDate &day, QString *error)
{
    return makeFolder(place.folder, error) &&
           saveFileAtomically(place.file(terminalId, QStringLiteral(".son")), dayText(day) + '\n', error);
}

RecordCounts readRecordCounts(const QString &path)
{
    RecordCounts counts;
    QByteArray data;
    if (!QFileInfo::exists(path) || !readFile(path, &data))
        return counts;
    for (const QByteArray &s : data.split('\n')) {
        const QByteArrayList a = decodeLine(s);
        if (a.size() >= 2)
            counts[QString::fromUtf8(a[0])] += int(toInt(a[1]));
    }
    return counts;
}

bool writeRecordCounts(const QString &path, const RecordCounts &counts, QString *error)
{
    QByteArray data;
    data.reserve(counts.size() * 40);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 0)
            data += encodeLine({it.key().toUtf8(), num(it.value())});
    return makeFolder(QFileInfo(path).absolutePath(), error) && saveFileAtomically(path, data, error);
}

// --- one listing with its journal ----------------------------------------------------------

JournaledListing::JournaledListing(const JournalPlace &place, const JournalHeader &header)
    : m_place(place), m_header(header)
{
    m_header.previousListing = lastListing(place, header.terminalId);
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

bool JournaledListing::take(const JournalRecord &r)
{
    if (r.garbled) {
        m_garbled = true;
    } else if (m_window.exists) {
        // The listing that was cut may have left its records unmarked: they come again here.
        if (takeRecord(m_skipping, r.key()))
            return false;
        ++m_listed[r.key()];
    }
    if (m_journal && !m_journal->append(r) && m_journalError.isEmpty())
        m_journalError = m_journal->error();
    return true;
}

bool JournaledListing::takeFromBackups(const JournalRecord &r)
{
    if (!m_backupPass) {
        // Known: what earlier runs took of the window and what the normal listing just brought.
        m_backupPass = true;
        m_backup = m_window;
        for (auto it = m_listed.cbegin(); it != m_listed.cend(); ++it)
            m_backup.known[it.key()] += it.value();
        m_listed.clear();
    }
    if (!r.garbled && !m_backup.contains(r.date()))
        return false;
    ++m_windowSeen;
    if (!r.garbled && m_backup.takeKnown(r.key()))
        return false;
    if (r.garbled)
        m_garbled = true;
    else
        ++m_recovered;
    if (m_journal && !m_journal->append(r) && m_journalError.isEmpty())
        m_journalError = m_journal->error();
    return true;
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
    const bool windowDone = m_window.exists && backupsRead;
    if (windowDone) {
        if (!m_backupPass) {
            m_backupPass = true;
            m_backup = m_window;
        }
        // Known records of the window that the backups did not show: the terminal no longer holds
        // all it held, so what was lost may be gone from it too.
        int unseen = 0;
        for (auto it = m_backup.known.cbegin(); it != m_backup.known.cend(); ++it) {
            const QString day = it.key().section(QLatin1Char('|'), 1, 1).section(QLatin1Char(' '), 0, 0);
            const QStringList p = day.split(QLatin1Char('-'));
            const QDate d = p.size() == 3 ? QDate(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QDate();
            if (d.isValid() && m_backup.contains(d))
                unseen += it.value();
        }
        if (m_window.missing > m_recovered)
            m_unrecovered = m_window.missing - m_recovered;
        if (m_unrecovered > 0)
            m_problem = QStringLiteral("günceden eksik %1 kayıt cihazın hareket yedeklerinde de bulunamadı; bu "
                                       "kayıtlar kurtarılamadı")
                            .arg(m_unrecovered);
        else if (unseen > 0)
            m_problem = QStringLiteral("cihazın hareket yedekleri, bilinen %1 kaydı artık tutmuyor; günceden eksik "
                                       "kayıtlar kurtarılamamış olabilir")
                            .arg(unseen);
        else if (m_window.missing < 0 && m_windowSeen == 0)
            m_problem = QStringLiteral("günceden kaç kaydın eksik olduğu bilinmiyor ve cihazın hareket yedeklerinde "
                                       "%1 tarihinden sonra hiç kayıt yok; eksik kayıtlar kurtarılamamış olabilir")
                            .arg(m_window.from.isValid() ? m_window.from.toString(QStringLiteral("dd.MM.yyyy"))
                                                         : QStringLiteral("ilk kayıt"));
    }
    // Cut: the listing, or the read of the window, did not reach its end.
    const bool cut = !whole || (m_window.exists && !backupsRead);
    if (cut || m_garbled) {
        // What went missing is read again by the next run; written before the journal says that
        // its listing ended, so that a crash in between leaves the journal to tell it.
        JournalReading g;
        if (m_journal && readJournal(m_journal->path(), &g, &e)) {
            g.closed = !cut;
            g.announced = cut ? -1 : int(g.records.size());
            if (!cut)
                g.firstLoss = -1;
            // A window read to its end is done with: what is left is this listing's own.
            MissedWindow p = windowDone ? MissedWindow() : m_window;
            p.addJournal(g);
            if (p.exists ? !writeMissedWindow(m_place, id, p, &e) : !removeMissedWindow(m_place, id, &e))
                failed(e);
        } else {
            failed(e.isEmpty() ? QStringLiteral("günce dosyası yok") : e);
        }
    } else if (windowDone && !removeMissedWindow(m_place, id, &e)) {
        failed(e);
    }
    if (whole && m_header.previousListing != QDate::currentDate() &&
        !writeLastListing(m_place, id, QDate::currentDate(), &e))
        failed(e);
    if (m_journal && !m_journal->finish())
        failed(m_journal->error());
    return ok;
}
