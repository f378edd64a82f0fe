/*
 * Writes, reads back and checks the punch journals of terminals, and keeps the files beside them:
 * the checkpoint (".son"), the missed window (".eksik") and plain record counts. PunchJournal
 * locks its file through an AppendFile and writes checksummed lines: a "G" header, numbered "K"
 * records and an "S" closing line with the count. readJournal splits a file into lines and hands
 * each to JournalLineReader, which fills a JournalReading with the records, bad lines, gaps and
 * the first loss. pendingJournals takes over the journals left behind, oldest first.
 * noteMissedWindows then folds those that lie after their terminal's checkpoint into its window,
 * through missedWindowOf and MissedWindow::addJournal.
 */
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

// Written as the header's second field; readers treat a header whose version field is 1 as the
// earlier format, with no checksums or numbers.
constexpr int kVersion = 2;
const QString kSuffix = QStringLiteral(".gnc");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
// Journal names carry the start down to milliseconds, and journalName parses them back with this
// same format.
const QString kNameTime = QStringLiteral("yyyyMMdd-HHmmss-zzz");

QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray dayText(const QDate &d)
{
    // An invalid date becomes an empty field, and readDay turns an empty field back into an
    // invalid QDate.
    return d.isValid() ? d.toString(kDayFormat).toLatin1() : QByteArray();
}

QDate readDay(const QByteArray &m)
{
    return QDate::fromString(QString::fromLatin1(m), kDayFormat);
}

QByteArray checksumText(const QByteArray &bytes)
{
    // Always eight lowercase hex digits, zero-padded: a checksum of 0x1a2b becomes "00001a2b".
    // readCheckedLine relies on that width.
    return QByteArray::number(journalChecksum(bytes), 16).rightJustified(8, '0');
}

// A line of fields with its checksum, without the line feed.
QByteArray checkedLine(const QByteArrayList &fields)
{
    // The chop removes the line feed that encodeLine's result ends in. The checksum covers the
    // encoded fields only, not the blank put before it.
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
    // A line written on Windows may keep its carriage return; it is not part of the checksummed
    // text.
    if (l.endsWith('\r'))
        l.chop(1);
    const qsizetype blank = l.lastIndexOf(' ');
    // The text after the last blank must be exactly eight characters and equal the checksum of
    // everything before that blank. No blank, or a blank at the very start, fails too.
    if (blank <= 0 || l.size() - blank - 1 != 8 || checksumText(l.left(blank)) != l.mid(blank + 1))
        return false;
    *fields = decodeLine(l.left(blank));
    // A line whose checksum matches but that decodes to no fields is still refused.
    return !fields->isEmpty();
}

bool parseRecord(const QByteArrayList &a, qsizetype at, JournalRecord *r)
{
    // Needs the person, eight numbers and the garbled flag, ten fields from `at`; any fields after
    // them are kept as `raw`. `at` is 2 in checked lines (after "K" and the record number) and 1
    // in the earlier format.
    if (a.size() < at + 10)
        return false;
    r->person = QString::fromUtf8(a[at]);
    int *field[] = {&r->year, &r->month, &r->day, &r->hour, &r->minute, &r->second, &r->inOut, &r->verify};
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        *field[i] = int(toInt(a[at + 1 + i], &ok));
        // Any one of the eight fields that is not a number rejects the whole record.
        if (!ok)
            return false;
    }
    r->garbled = toInt(a[at + 9]) != 0;
    r->raw = a.mid(at + 10);
    bool number = false;
    // The trimmed person is parsed as a number: " 0042" gives 42, while "A12" is no number and
    // gives 0.
    r->number = r->person.trimmed().toLongLong(&number);
    if (!number)
        r->number = 0;
    return true;
}

bool parseHeader(const QByteArrayList &a, JournalHeader *h)
{
    // Only the tag and the field count are checked here; field 1, the version, is read by the
    // caller.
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
    // Applied to the name with its prefix removed. The groups are the terminal id, the start time,
    // an optional "-p" part (eight digits or "0") and an optional counter. open() adds that
    // counter when a name is taken.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d+)-(\d{8}-\d{6}-\d{3})(?:-p(\d{8}|0))?(?:-(\d+))?\.gnc$)"));
    return re;
}

} // namespace

bool takeRecord(RecordCounts &counts, const QString &key)
{
    // A key whose count reaches zero is erased, so the hash never keeps empty entries; a missing
    // key or a count of zero or less gives false.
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

// Table-driven reflected CRC-32 with polynomial 0xEDB88320, started and finished with all ones.
// The table is built once, on the first call, as a static local. The well-known check value holds:
// "123456789" gives 0xCBF43926.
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
    // Numbers are not padded: person "7" at 9:04:00 with inOut 1 and verify 2 gives "7|<y>-<m>-<d>
    // 9:4|1|2". A second of 5 makes the time "9:4:5". keyDay reads the day back by splitting this
    // text.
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
    // For example, prefix "kart-", id 12 and suffix ".son" give "<folder>/kart-12.son".
    return QDir(folder).filePath(prefix + QString::number(terminalId) + suffix);
}

// --- writing -----------------------------------------------------------------------------------

bool PunchJournal::open(const JournalPlace &place, const JournalHeader &h, QString *error)
{
    // The folder is made before any name is chosen.
    if (!makeFolder(place.folder, error))
        return false;
    const QString name = QStringLiteral("%1%2-%3-p%4")
                             .arg(place.prefix)
                             .arg(h.terminalId)
                             .arg(h.start.toString(kNameTime),
                                  h.previousListing.isValid() ? h.previousListing.toString(QStringLiteral("yyyyMMdd"))
                                                              : QStringLiteral("0"));
    QString path = QDir(place.folder).filePath(name + kSuffix);
    // Names in use get "-1", "-2" and so on until a free one is found; the name pattern's last
    // group accepts that counter.
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = QDir(place.folder).filePath(QStringLiteral("%1-%2%3").arg(name).arg(i).arg(kSuffix));
    // The count restarts for each new journal, so the first record is numbered 1.
    m_count = 0;
    // The file's name is on the disk once open() returns (its folder is synced): a crash leaves
    // at least the name, which tells the terminal and the window. Its lines are synced at the end.
    if (!m_file.open(path) || !m_file.tryLock() ||
        !m_file.append(checkedLine({"G", num(kVersion), num(h.terminalId), num(h.terminalNo), num(h.kind),
                                    h.letter.toUtf8(), num(h.directionMode), h.start.toString(Qt::ISODateWithMs).toLatin1(),
                                    dayText(h.previousListing)}))) {
        // A failure at any of the three steps closes the file and hands back the file's own error
        // text.
        if (error)
            *error = m_file.error();
        m_file.close();
        return false;
    }
    return true;
}

bool PunchJournal::adopt(const QString &path)
{
    // Locking fails while another run holds the file. The file is then closed, so this object
    // holds nothing.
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
    // The garbled flag is written as 1 or 0, matching what parseRecord reads as field nine.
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
    // Counted only after the line is built, so the number written is one more than the records
    // before it.
    ++m_count;
    // Lines stay in memory until the buffer reaches 64 KiB (65536 bytes), and only then go to the
    // file. The result is flush's own.
    return m_buffer.size() < 64 * 1024 || flush();
}

bool PunchJournal::flush()
{
    if (m_buffer.isEmpty())
        return true;
    // AppendFile adds the line feed of the last line.
    m_buffer.chop(1);
    const bool ok = m_file.append(m_buffer);
    // The buffer is emptied even when the append failed, so those lines are not offered again.
    m_buffer.clear();
    return ok;
}

bool PunchJournal::finish()
{
    // The steps short-circuit: if flushing fails, no closing line is written and nothing is
    // synced, so a later read finds the journal not whole.
    return flush() && m_file.append(checkedLine({"S", num(m_count)})) && m_file.sync();
}

bool PunchJournal::remove(QString *error)
{
    // The file is closed even when removing it failed.
    const bool ok = removeJournalFile(m_file.path(), error);
    m_file.close();
    return ok;
}

bool PunchJournal::setAside(QString *error)
{
    const QString from = m_file.path();
    QString to = from;
    // "<name>.gnc" becomes "<name>.bozuk". A file already under that name is removed first, since
    // QFile::rename does not replace an existing target.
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
    // A file that is already gone counts as removed.
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return true;
    if (error)
        *error = QStringLiteral("%1: silinemedi").arg(nativePath(path));
    return false;
}

// --- reading -----------------------------------------------------------------------------------

bool JournalReading::whole() const
{
    // One bad line is allowed only when it is the header's. Any gap in the numbers, or a file cut
    // inside a line, means the journal is not whole.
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
        // At most ten line numbers are named: with 12 bad lines, the first ten are listed followed
        // by "...".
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
    // The name is matched without its prefix. The header's other fields are left as they are.
    const auto m = namePattern().match(fileName.mid(place.prefix.size()));
    if (!m.hasMatch())
        return false;
    h->terminalId = m.captured(1).toLongLong();
    h->start = QDateTime::fromString(m.captured(2), kNameTime);
    const QString p = m.captured(3);
    // Only an eight-digit "-p" part gives a day; "-p0" and names without the part give an invalid
    // date.
    h->previousListing = p.size() == 8 ? QDate::fromString(p, QStringLiteral("yyyyMMdd")) : QDate();
    return true;
}

namespace {

// Reads a journal's lines in order: the header, records numbered without a gap, the closing line
// with its count; what it cannot read is a bad line, and the first record lost is marked.
struct JournalLineReader {
    // The reading being filled; reset by readJournal before the reader starts.
    JournalReading *g;
    int expected = 1;     // the number of the next record
    bool counted = false; // a closing line of this version: its count can be compared

    void lose()
    {
        // Only the first loss is kept, as the number of records read before it.
        if (g->firstLoss < 0)
            g->firstLoss = int(g->records.size());
    }

    bool checkedLine(const QByteArrayList &a)
    {
        // Only the first header that parses is taken; a second "G" line falls through and becomes
        // a bad line.
        if (a[0] == "G" && !g->headerRead && parseHeader(a, &g->header)) {
            g->headerRead = true;
            g->version = int(toInt(a[1]));
            return true;
        }
        JournalRecord r;
        if (a[0] == "K" && a.size() >= 2 && parseRecord(a, 2, &r)) {
            const int n = int(toInt(a[1]));
            // A number below the next expected one, whether a repeat or a step back, is refused as
            // a bad line. A jump forward counts the skipped numbers as missing: expected 4 and
            // number 7 add 3, with the loss placed before this record.
            if (n < expected)
                return false;
            if (n > expected) {
                lose();
                g->missing += n - expected;
            }
            expected = n + 1;
            g->records << r;
            return true;
        }
        // Only the first closing line is taken, and only in this format does its count get
        // compared at the end.
        if (a[0] == "S" && a.size() >= 2 && !g->closed) {
            g->closed = true;
            counted = true;
            g->announced = int(toInt(a[1]));
            return true;
        }
        return false;
    }

    // The earlier version: no checksums, no numbers, and a count that is no count.
    bool earlierVersionLine(const QByteArray &line)
    {
        const QByteArrayList a = decodeLine(line);
        JournalRecord r;
        // A line that decodes to nothing is accepted and ignored in the earlier format.
        if (a.isEmpty())
            return true;
        if (a[0] == "K" && parseRecord(a, 1, &r)) {
            g->records << r;
            return true;
        }
        // The earlier closing line closes the journal but leaves `announced` at -1.
        if (a[0] == "S") {
            g->closed = true;
            return true;
        }
        return false;
    }

    bool earlierVersionHeader(const QByteArray &line)
    {
        const QByteArrayList a = decodeLine(line);
        // Read only for the first line, and only when its version field is 1.
        if (a.size() >= 2 && a[0] == "G" && toInt(a[1]) == 1 && parseHeader(a, &g->header)) {
            g->headerRead = true;
            g->version = 1;
            return true;
        }
        return false;
    }

    void read(const QByteArray &line, qsizetype i)
    {
        QByteArrayList a;
        // A line with a good checksum is read the checked way, even in a journal whose header was
        // of the earlier format.
        if (readCheckedLine(line, &a)) {
            if (checkedLine(a))
                return;
        } else if (g->version == 1) {
            if (earlierVersionLine(line))
                return;
        } else if (!g->headerRead && i == 0) {
            if (earlierVersionHeader(line))
                return;
        }
        // Lines of only whitespace are ignored in earlier-format journals.
        if (line.trimmed().isEmpty() && g->version == 1)
            return;
        // Bad lines are numbered from 1. A bad first line marks the header alone; any other bad
        // line marks a loss at the records read so far.
        g->badLines << int(i) + 1;
        if (i == 0)
            g->headerLineBad = true; // the header: no record is lost with it
        else
            lose();
    }

    void end()
    {
        // The closing line's count against the numbers read: records after the last one read are lost.
        if (counted && g->announced > expected - 1) {
            lose();
            g->missing += g->announced - (expected - 1);
        }
        // A journal never closed, or cut inside a line, has lost records at its end, unless a loss
        // was already found earlier.
        if (!g->closed || g->endsInLine)
            lose();
    }
};

} // namespace

bool readJournal(const QString &path, JournalReading *g, QString *error)
{
    QByteArray data;
    // The reading is reset only after the file was read, so a failure leaves the caller's reading
    // untouched.
    if (!readFile(path, &data, error))
        return false;
    *g = JournalReading();
    g->path = path;
    const QString fileName = QFileInfo(path).fileName();
    // What the name tells stands until the header is read: the prefix is whatever comes before
    // the terminal id.
    {
        // The prefix is taken as the text before the first "<digits>-<eight digits>-": for
        // "kart-12-...", the prefix is "kart-".
        const qsizetype digits = fileName.indexOf(QRegularExpression(QStringLiteral(R"(\d+-\d{8}-)")));
        if (digits >= 0)
            journalName({QString(), fileName.left(digits)}, fileName, &g->header);
    }
    // Text after the last line feed is a cut line: it is flagged and not read. With no line feed
    // at all, nothing is read.
    const qsizetype end = data.lastIndexOf('\n');
    g->endsInLine = end + 1 < data.size();
    const QList<QByteArray> lines = data.left(end + 1).split('\n');
    JournalLineReader reader{g};
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line feed; the loop
    // reads the first two and skips the empty one.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        reader.read(lines.at(i), i);
    reader.end();
    return true;
}

QList<PendingJournal> pendingJournals(const JournalPlace &place, QStringList *errors)
{
    QList<PendingJournal> journals;
    const QDir folder(place.folder);
    QList<QPair<JournalHeader, QFileInfo>> files;
    // The glob for the empty prefix also matches "kart-..." files; journalName then drops them,
    // since its pattern must begin with the terminal id's digits.
    for (const QFileInfo &f : folder.entryInfoList({place.prefix + QStringLiteral("*") + kSuffix}, QDir::Files)) {
        JournalHeader h;
        if (journalName(place, f.fileName(), &h))
            files.append({h, f});
    }
    // The start time orders one terminal's downloads.
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        // File names break ties between equal starts, so the order is fixed.
        return a.first.start != b.first.start ? a.first.start < b.first.start : a.second.fileName() < b.second.fileName();
    });
    for (const auto &[h, f] : std::as_const(files)) {
        auto holder = std::make_shared<PunchJournal>();
        // Each journal is locked before it is read, so one that a live run is still writing is
        // never read.
        if (!holder->adopt(f.absoluteFilePath()))
            continue; // a live run writes it
        PendingJournal p;
        QString error;
        if (readJournal(f.absoluteFilePath(), &p.reading, &error)) {
            // The holder is kept only with a journal that was read; otherwise it is dropped along
            // with it.
            p.holder = holder;
            journals << p;
        } else if (errors) {
            *errors << error;
        }
    }
    return journals;
}

// --- the checkpoint ------------------------------------------------------------------------

QDate keyDay(const QString &key)
{
    // The day is the second '|' section, up to its blank, split at '-': "7|y-m-d 9:4|1|2" gives y,
    // m and d.
    const QStringList p = key.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
    return p.size() == 3 ? QDate(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QDate();
}

namespace {

QString fileName(const JournalReading &g)
{
    return QFileInfo(g.path).fileName();
}

} // namespace

Checkpoint Checkpoint::after(const QStringList &keys, bool overlap) const
{
    Checkpoint c = *this;
    // With no keys the point is returned unchanged, even when it is not an anchor.
    if (keys.isEmpty())
        return c;
    QStringList chain = kind == Anchor ? anchor : QStringList();
    qsizetype skip = 0;
    // The longest overlap wins. For example, chain [a,b,c] and keys [b,c,d] overlap by 2, so the
    // chain becomes [a,b,c,d].
    if (overlap)
        for (qsizetype o = std::min(chain.size(), keys.size()); o > 0; --o)
            if (chain.mid(chain.size() - o) == keys.mid(0, o)) {
                skip = o;
                break;
            }
    chain += keys.mid(skip);
    c.kind = Anchor;
    // Only the last Length (8) keys are kept. setBy, day and earlier are copied from this point
    // and left for the caller to set.
    c.anchor = chain.mid(std::max<qsizetype>(0, chain.size() - Length));
    return c;
}

Checkpoint Checkpoint::at(const QDateTime &start) const
{
    // The point itself is in force when it is no anchor, either time is unknown, or it was set by
    // a listing that started earlier than `start`.
    if (kind != Anchor || !setBy.isValid() || !start.isValid() || setBy < start)
        return *this;
    // The earlier points are newest first, so the first one set before `start` is the one in
    // force; with none, the memory's start (None) is.
    for (const Checkpoint &c : earlier)
        if (c.setBy.isValid() && c.setBy < start)
            return c;
    return Checkpoint();
}

bool Checkpoint::newerThan(const Checkpoint &other) const
{
    // None is older than everything, so two None points compare as false both ways.
    if (kind == None || other.kind == None)
        return kind != None && other.kind == None;
    if (kind != other.kind)
        return kind == Anchor;
    // Among points of the same kind, the later setBy wins. A point with no valid setBy is never
    // newer, and counts as older than one that has it.
    return setBy.isValid() && (!other.setBy.isValid() || other.setBy < setBy);
}

namespace {

// writeCheckpoint keeps at most this many earlier points.
constexpr int kEarlierPoints = 8;

// "S <set by>" and an "A <key>" a key; "H <set by> <day> <keys...>" for an earlier point.
QByteArray checkpointLines(const Checkpoint &c)
{
    QByteArray data;
    // Non-anchor points write no lines. The same lines serve both the ".son" file and the window's
    // own start.
    if (c.kind != Checkpoint::Anchor)
        return data;
    data += encodeLine({"S", c.setBy.toString(Qt::ISODateWithMs).toLatin1()});
    for (const QString &k : c.anchor)
        data += encodeLine({"A", k.toUtf8()});
    return data;
}

// Reads "S" and "A" lines into `c`; false for any other line.
bool readCheckpointLine(const QByteArrayList &a, Checkpoint *c)
{
    if (a.size() >= 2 && a[0] == "S") {
        c->kind = Checkpoint::Anchor;
        c->setBy = QDateTime::fromString(QString::fromLatin1(a[1]), Qt::ISODateWithMs);
        return true;
    }
    if (a.size() >= 2 && a[0] == "A") {
        c->anchor << QString::fromUtf8(a[1]);
        return true;
    }
    return false;
}

} // namespace

Checkpoint readCheckpoint(const JournalPlace &place, qint64 terminalId)
{
    Checkpoint c;
    const QString path = place.file(terminalId, QStringLiteral(".son"));
    QByteArray data;
    // A missing or unreadable file gives a point never set (None).
    if (!QFileInfo::exists(path) || !readFile(path, &data))
        return c;
    const QList<QByteArray> lines = data.split('\n');
    // The first line is the day, as the earlier version wrote it alone.
    c.day = readDay(lines.value(0).trimmed());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayList a = decodeLine(lines.at(i));
        if (readCheckpointLine(a, &c))
            continue;
        // Each "H" line becomes an earlier anchor point: its setBy, its day and its keys from the
        // fourth field on. These points carry no earlier points of their own.
        if (a.size() >= 3 && a[0] == "H") {
            Checkpoint e;
            e.kind = Checkpoint::Anchor;
            e.setBy = QDateTime::fromString(QString::fromLatin1(a[1]), Qt::ISODateWithMs);
            e.day = readDay(a[2]);
            for (qsizetype k = 3; k < a.size(); ++k)
                e.anchor << QString::fromUtf8(a[k]);
            c.earlier << e;
        }
    }
    // Without an "S" line, the file is of the earlier kind: any keys are dropped, and the day
    // alone decides between Day and None.
    if (c.kind != Checkpoint::Anchor) {
        c.anchor.clear();
        c.kind = c.day.isValid() ? Checkpoint::Day : Checkpoint::None;
    }
    return c;
}

bool writeCheckpoint(const JournalPlace &place, qint64 terminalId, const Checkpoint &c, QString *error)
{
    // The day always comes first, as an empty line when it is invalid, since readCheckpoint reads
    // the first line as the day.
    QByteArray data = dayText(c.day) + '\n' + checkpointLines(c);
    for (const Checkpoint &e : c.earlier.mid(0, kEarlierPoints)) {
        // Earlier points that are not anchors are not written.
        if (e.kind != Checkpoint::Anchor)
            continue;
        QByteArrayList a{"H", e.setBy.toString(Qt::ISODateWithMs).toLatin1(), dayText(e.day)};
        for (const QString &k : e.anchor)
            a << k.toUtf8();
        data += encodeLine(a);
    }
    return makeFolder(place.folder, error) &&
           saveFileAtomically(place.file(terminalId, QStringLiteral(".son")), data, error);
}

QDate lastListing(const JournalPlace &place, qint64 terminalId)
{
    return readCheckpoint(place, terminalId).day;
}

// --- the missed window ---------------------------------------------------------------------

bool MissedWindow::takeKnown(const QString &key)
{
    return takeRecord(known, key);
}

void MissedWindow::addJournal(const JournalReading &g)
{
    const QString name = fileName(g);
    // Each journal is taken in once, by its file name.
    if (journals.contains(name))
        return;
    journals << name;
    // Garbled records and records whose date is invalid are never counted as known; the others are
    // counted even from a whole journal.
    for (const JournalRecord &r : g.records)
        if (!r.garbled && r.date().isValid())
            ++known[r.key()];
    const MissedWindow w = missedWindowOf(g);
    if (!w.exists)
        return;
    // The first open window takes the journal's count. After that, counts add only while both are
    // known: 3 and 2 give 5, while 3 and -1 give -1.
    missing = !exists ? w.missing : (missing >= 0 && w.missing >= 0 ? missing + w.missing : -1);
    damaged = damaged || w.damaged;
    exists = true;
}

MissedWindow missedWindowOf(const JournalReading &g)
{
    MissedWindow p;
    int garbled = 0;
    for (const JournalRecord &r : g.records)
        if (r.garbled)
            ++garbled;
    // A whole journal without garbled records leaves a closed, empty window.
    if (g.whole() && garbled == 0)
        return p;
    p.exists = true;
    for (const JournalRecord &r : g.records)
        if (!r.garbled && r.date().isValid())
            ++p.known[r.key()];
    // How many must come back is known only when the closing line told how many there were.
    const bool counted = g.announced >= 0 && !g.endsInLine;
    // For example, a closed journal with 2 numbers skipped and 1 garbled record gives 3.
    // Earlier-format journals, whose `announced` stays -1, give -1.
    p.missing = counted ? g.missing + garbled : -1;
    p.damaged = g.damaged();
    return p;
}

void noteMissedWindows(const JournalPlace &place, const QList<PendingJournal> &journals, QStringList *errors)
{
    struct Terminal {
        Checkpoint checkpoint;
        MissedWindow window;
        QList<const JournalReading *> after; // journals after the checkpoint, not taken in yet
        bool lost = false;                   // one of them, or a damaged one before it, lost records
    };
    QHash<qint64, Terminal> terminals;
    for (const PendingJournal &p : journals) {
        const qint64 id = p.reading.header.terminalId;
        auto it = terminals.find(id);
        if (it == terminals.end())
            it = terminals.insert(id, {readCheckpoint(place, id), readMissedWindow(place, id), {}, false});
        // Journals the saved window already took in are passed over.
        if (it->window.journals.contains(fileName(p.reading)))
            continue;
        const bool lost = missedWindowOf(p.reading).exists;
        // A journal whose listing completed moved the checkpoint itself: its records lie before it.
        const Checkpoint &c = it->checkpoint;
        const QDateTime &start = p.reading.header.start;
        if (c.kind == Checkpoint::Anchor && c.setBy.isValid() && start.isValid() && start <= c.setBy) {
            if (!lost)
                continue;
            // Damaged on the disk since: read again from the point in force when it started.
            const Checkpoint from = c.at(start);
            MissedWindow &w = it->window;
            const Checkpoint current = w.ownStart ? w.start : c;
            // The window's start only ever moves back, to the older of its current start and the
            // point in force at the journal's start.
            if (current.newerThan(from)) {
                w.ownStart = true;
                w.start = from;
            }
        }
        // A damaged journal from before the checkpoint still joins the window, so its records
        // count as known.
        it->after << &p.reading;
        it->lost = it->lost || lost;
    }
    for (auto it = terminals.begin(); it != terminals.end(); ++it) {
        // A listing that never ended (or a journal damaged since): what the terminal marked read
        // and the journals do not hold is read again from the backups, every journal since the
        // point known. Journals whole without a window wait only to be stored.
        MissedWindow &w = it->window;
        // Terminals with no window and no lost records write nothing.
        if (it->after.isEmpty() || (!w.exists && !it->lost))
            continue;
        for (const JournalReading *g : std::as_const(it->after))
            w.addJournal(*g);
        // The window is marked open even when none of its journals lost records.
        w.exists = true;
        QString error;
        if (!writeMissedWindow(place, it.key(), w, &error) && errors)
            *errors << error;
    }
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
        if (a.size() >= 1 && a[0] == "W") {
            p.exists = true;
        } else if (a.size() >= 2 && a[0] == "P") {
            p.exists = true;
            p.byDay = true;
            p.from = readDay(a[1]);
        } else if (a.size() >= 3 && a[0] == "K") {
            // Repeated keys add up.
            p.known[QString::fromUtf8(a[1])] += int(toInt(a[2]));
        } else if (a.size() >= 2 && a[0] == "E") {
            p.missing = int(toInt(a[1]));
        } else if (a.size() >= 2 && a[0] == "J") {
            p.journals << QString::fromUtf8(a[1]);
        } else if (a.size() >= 1 && a[0] == "D") {
            p.damaged = true;
        } else if (a.size() >= 1 && a[0] == "B") {
            p.ownStart = true;
        } else if (p.ownStart && readCheckpointLine(a, &p.start)) {
        }
    }
    return p;
}

bool writeMissedWindow(const JournalPlace &place, qint64 terminalId, const MissedWindow &p, QString *error)
{
    // "P" or "W" comes first and "E" is always written. "B" is placed before the start's "S"/"A"
    // lines, since the reader takes those only after "B".
    QByteArray data = p.byDay ? encodeLine({"P", dayText(p.from)}) : encodeLine({"W"});
    data += encodeLine({"E", num(p.missing)});
    if (p.damaged)
        data += encodeLine({"D"});
    if (p.ownStart)
        data += encodeLine({"B"}) + checkpointLines(p.start);
    for (const QString &j : p.journals)
        data += encodeLine({"J", j.toUtf8()});
    for (auto it = p.known.cbegin(); it != p.known.cend(); ++it)
        if (it.value() > 0)
            data += encodeLine({"K", it.key().toUtf8(), num(it.value())});
    return makeFolder(place.folder, error) &&
           saveFileAtomically(place.file(terminalId, QStringLiteral(".eksik")), data, error);
}

bool removeMissedWindow(const JournalPlace &place, qint64 terminalId, QString *error)
{
    return removeJournalFile(place.file(terminalId, QStringLiteral(".eksik")), error);
}

RecordCounts readRecordCounts(const QString &path)
{
    RecordCounts counts;
    QByteArray data;
    // A missing or unreadable file gives no counts.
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
    // Reserves about 40 bytes per key as a starting capacity.
    data.reserve(counts.size() * 40);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 0)
            data += encodeLine({it.key().toUtf8(), num(it.value())});
    // The folder is made from the target path before the counts are saved.
    return makeFolder(QFileInfo(path).absolutePath(), error) && saveFileAtomically(path, data, error);
}
