/*
 * simHandle answers one request, already split into fields, by matching its first field and
 * running a handler that reads or changes a SimTerminal and builds a SimReply. The reply head is
 * "OK" plus values, or "ERR", a code and a text, and listings also set list, fill lines and append
 * their count to head. A session gets error 9 for every command until a HELLO succeeds. Log
 * listings leave their entries in reply.logs, and simRender encodes them later, while markReadUpTo
 * tells the caller up to which arrival number logs count as read. The terminal's faults change
 * listed counts, garble records by their place in a listing, or refuse the password.
 */
#include "tools/termsim/SimProtocol.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <cmath>

using namespace TerminalProtocol;
using namespace DeviceRecords;

namespace {

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

// The given fields follow "OK", so ok({"5"}) gives the head OK 5.
SimReply ok(QByteArrayList fields = {})
{
    SimReply r;
    r.head = QByteArrayList{"OK"} + fields;
    return r;
}

// The head always has three fields, for example ERR 3 no such user.
SimReply err(int code, const QByteArray &text)
{
    SimReply r;
    r.head = {"ERR", num(code), text};
    return r;
}

// Every record line starts with the field R, and encodeLine joins the fields into one line.
void addRecord(SimReply &r, const QByteArrayList &fields)
{
    r.lines.push_back(encodeLine(QByteArrayList{"R"} + fields));
}

// A field past the end of the request reads as an empty byte array, because value() returns a
// default for an index out of range.
QString text(const QByteArrayList &req, int i)
{
    return QString::fromUtf8(req.value(i));
}
int integer(const QByteArrayList &req, int i)
{
    // toInt gives a qint64, and this cuts it to int.
    return int(toInt(req.value(i)));
}

// A value stored in the terminal's status map wins over the derived one. Otherwise the values are:
// item 2 the user count, item 6 the log count, item 11 the unread count (both plus countDelta),
// items 7 and 22 a fixed 3000, item 21 one, and anything else zero. For example, 4 logs with 1
// read and countDelta -1 give 3 for item 6 and 2 for item 11.
int statusItem(const SimTerminal &t, int item)
{
    if (t.status.contains(item))
        return t.status.value(item);
    switch (item) {
    case 2:
        return int(t.users.size());
    case 6:
        return int(t.logs.size()) + t.faults.countDelta;
    case 11:
        return t.unreadLogs() + t.faults.countDelta;
    case 7:
    case 22:
        return 3000; // template capacity: fingers and faces are taken
    case 21:
        return 1; // faces can be read
    default:
        return 0;
    }
}

int infoItem(const SimTerminal &t, int item)
{
    // Values set by INFO.SET or the state file come before the fixed defaults below.
    if (t.info.contains(item))
        return t.info.value(item);
    switch (item) {
    case 2:
        return t.machine;
    case 3:
        return 1;
    case 5:
        return 10;
    case 16:
        return 1;
    default:
        return 0;
    }
}

QDateTime clockOf(const SimTerminal &t)
{
    // The terminal clock is host time shifted by clockOffsetMs, so it keeps running between
    // requests. CLOCK.SET and fromJson only change the offset.
    return QDateTime::currentDateTime().addMSecs(t.clockOffsetMs);
}

// A garbled record: the fields do not read as numbers.
QByteArray garbledLog()
{
    // simRender sends this line in place of each log that the garble fault picked.
    return QByteArrayLiteral("R ?? x1 y% -- 9a :: 0x ## ! ? @ ~\n");
}

// Logs are listed in stored order, and onlyNew skips read ones. index counts only the listed logs,
// starting at 1, so garbles sees each log's place in this listing. For example, with seqs 1 to 3
// and seq 1 read, a "new" listing gives index 1 to seq 2 and index 2 to seq 3, and markReadUpTo
// becomes 3.
SimReply listLogs(SimTerminal &t, bool onlyNew)
{
    SimReply r = ok();
    qint64 maxSeq = 0;
    int index = 0;
    r.logs.reserve(t.logs.size());
    // Logs with no card take the card of the user with the same id. A person with no user gets 0
    // from the hash default.
    QHash<QString, qint64> cards;
    for (const SimUser &u : t.users)
        cards.insert(u.id, u.card);
    for (const SimLog &l : t.logs) {
        if (onlyNew && l.read)
            continue;
        // maxSeq grows before the garble check, so a garbled log is still marked read once the
        // listing goes out.
        maxSeq = std::max(maxSeq, l.seq);
        ++index;
        if (t.faults.garbles(index)) {
            r.logs.emplace_back(std::nullopt);
            continue;
        }
        Log out = l;
        if (out.card == 0)
            out.card = cards.value(l.person);
        r.logs.emplace_back(std::move(out));
    }
    // The count counts garbled entries and adds countDelta, so it can differ from the number of
    // records that follow.
    r.head.append(num(qint64(r.logs.size()) + t.faults.countDelta));
    r.list = true;
    r.markReadUpTo = maxSeq;
    return r;
}

// --- card terminal items (backup numbers) ---

bool itemPresent(SimTerminal &t, const SimUser &u, int backup, int fingerKind, int faceKind)
{
    // Backups 0 to 9 are finger slots, 10 and 15 both mean the password, 11 means the card, and 17
    // is a face in slot 50 that only counts when faceKind is nonzero. Any other backup number is
    // absent. A negative kind passed to findTemplate matches any kind.
    if (backup >= 0 && backup <= 9)
        return t.findTemplate(u.id, backup, fingerKind) != nullptr;
    if (backup == 10 || backup == 15)
        return !u.password.isEmpty();
    if (backup == 11)
        return u.card != 0;
    if (backup == 17)
        return faceKind && t.findTemplate(u.id, 50, faceKind) != nullptr;
    return false;
}

// Each record is id, backup, privilege and enabled flag, listed per user in sortedUsers order and
// per user in the backup order below. Backup 15 is never listed, although putItem accepts it.
SimReply listItems(SimTerminal &t, int fingerKind, int faceKind)
{
    SimReply r = ok();
    // The templates each user has, by slot, found in one pass: a search of every template per
    // user and slot made the listing of a terminal with ten thousand users outlast a read time-out.
    QHash<QString, quint64> yuvalar; // bit s: a template in slot s (0..9 fingers, 50 face)
    // A negative fingerKind or faceKind takes templates of any kind, and faceKind 0 leaves faces
    // out. Bit 50 fits because the mask is 64 bits wide.
    for (const SimTemplate &s : t.templates)
        if ((s.slot <= 9 && (fingerKind < 0 || s.kind == fingerKind)) ||
            (s.slot == 50 && faceKind && (faceKind < 0 || s.kind == faceKind)))
            yuvalar[s.user] |= quint64(1) << s.slot;
    for (const SimUser *u : t.sortedUsers()) {
        const quint64 var = yuvalar.value(u->id);
        for (int backup : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17}) {
            // Only backups 10 and 11 fall through to itemPresent, which checks the user's password
            // and card.
            const bool present = backup <= 9   ? (var >> backup) & 1
                                 : backup == 17 ? (var >> 50) & 1
                                                : itemPresent(t, const_cast<SimUser &>(*u), backup, fingerKind, faceKind);
            if (present)
                addRecord(r, {u->id.toUtf8(), num(backup), num(u->privilege), num(u->enabled ? 1 : 0)});
        }
    }
    r.head.append(num(qint64(r.lines.size())));
    r.list = true;
    return r;
}

// Request fields are: 1 id, 2 backup, 3 privilege, 4 finger kind, 5 face kind, 6 template data, 7
// card or password number.
SimReply putItem(SimTerminal &t, const QByteArrayList &req)
{
    const QString id = text(req, 1);
    const int backup = integer(req, 2), privilege = integer(req, 3);
    const int fingerKind = integer(req, 4), faceKind = integer(req, 5);
    const QString data = text(req, 6);
    const qint64 value = toInt(req.value(7));
    // Accepted backups are 0 to 11, 15, and 17 with a nonzero face kind. Any other value, or an
    // empty id, changes nothing.
    if (id.isEmpty() || !((backup >= 0 && backup <= 11) || backup == 15 || (backup == 17 && faceKind)))
        return err(2, "bad item");
    // The user is created if absent, and its privilege is overwritten whatever the item is.
    SimUser &u = t.upsertUser(id);
    u.privilege = privilege;
    if (backup <= 9)
        t.putTemplate(id, backup, fingerKind, data);
    else if (backup == 17)
        t.putTemplate(id, 50, faceKind, data);
    else if (backup == 11)
        u.card = value;
    else
        u.password = value > 0 ? QString::number(value) : QString();
    return ok();
}

// Request fields are: 1 id, 2 backup, 3 finger kind, 4 face kind. For a template the reply is
// privilege, data and "0". For a card or password it is privilege, an empty field, then the card
// number or password text.
SimReply getItem(SimTerminal &t, const QByteArrayList &req)
{
    SimUser *u = t.findUser(text(req, 1));
    const int backup = integer(req, 2), fingerKind = integer(req, 3), faceKind = integer(req, 4);
    if (!u || !itemPresent(t, *u, backup, fingerKind, faceKind))
        return err(3, "no such item");
    // findTemplate cannot return null here, because itemPresent has just found the same user, slot
    // and kind.
    if (backup <= 9)
        return ok({num(u->privilege), t.findTemplate(u->id, backup, fingerKind)->data.toUtf8(), "0"});
    if (backup == 17)
        return ok({num(u->privilege), t.findTemplate(u->id, 50, faceKind)->data.toUtf8(), "0"});
    return ok({num(u->privilege), QByteArray(), backup == 11 ? num(u->card) : u->password.toUtf8()});
}

// Backup 12 removes the whole user. Any other backup removes one item, and then a user left with
// no password, card or template is removed too. For example, a user holding only card 77 who loses
// backup 11 disappears, and the reply is OK.
SimReply deleteItem(SimTerminal &t, const QByteArrayList &req)
{
    const QString id = text(req, 1);
    const int backup = integer(req, 2), fingerKind = integer(req, 3), faceKind = integer(req, 4);
    SimUser *u = t.findUser(id);
    if (!u)
        return err(3, "no such user");
    if (backup == 12)
        return t.removeUser(id) ? ok() : err(3, "no such user");
    bool removed = false;
    if (backup >= 0 && backup <= 9)
        removed = t.removeTemplates(id, backup, fingerKind);
    else if (backup == 17 && faceKind)
        removed = t.removeTemplates(id, 50, faceKind);
    else if ((backup == 10 || backup == 15) && !u->password.isEmpty()) {
        u->password.clear();
        removed = true;
    } else if (backup == 11 && u->card != 0) {
        u->card = 0;
        removed = true;
    }
    // A user left with no stored item is gone from the terminal.
    bool left = !u->password.isEmpty() || u->card != 0;
    for (const SimTemplate &tp : t.templates)
        left = left || tp.user == id;
    // This pass runs even when nothing was removed, so a user who already had no items goes, while
    // the reply is still error 3.
    if (!left)
        t.removeUser(id);
    return removed ? ok() : err(3, "no such item");
}

// --- face terminal command texts ---

QString faceValue(const QString &command, const QString &key)
{
    // key is put into the pattern as it is. The value is the text inside the quotes after key=,
    // with optional spaces, so end_time="x" gives x, and a missing key gives an empty string.
    const QRegularExpression re(key + QStringLiteral(R"re(\s*=\s*"([^"]*)")re"));
    const auto m = re.match(command);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString logTimeText(const Log &l)
{
    // The fields are zero-padded to fixed width, so comparing these strings orders them by time,
    // which the range filter in GetRecord relies on.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute, l.second);
}

void faceLine(SimReply &r, const QString &line)
{
    r.lines.push_back(encodeLine({"R", line.toUtf8()}));
}

// The command name is the text before the first '('. Each reply is a result line, the records,
// then an end line, with the line count appended to head. DeleteAllRecord and unknown names build
// their own lines and return early.
SimReply face(SimTerminal &t, const QString &command)
{
    SimReply r = ok();
    r.list = true;
    const QString name = command.section(QLatin1Char('('), 0, 0).trimmed();
    QStringList records;
    if (name == QLatin1String("GetRecord")) {
        const QString from = faceValue(command, QStringLiteral("start_time"));
        const QString to = faceValue(command, QStringLiteral("end_time"));
        qint64 maxSeq = 0;
        int index = 0;
        for (const SimLog &l : t.logs) {
            const QString time = logTimeText(l);
            // Both bounds are inclusive, and an empty bound leaves that side open. index counts
            // only logs inside the range, as in listLogs.
            if ((!from.isEmpty() && time < from) || (!to.isEmpty() && time > to))
                continue;
            maxSeq = std::max(maxSeq, l.seq);
            ++index;
            if (t.faults.garbles(index)) {
                records << QStringLiteral("record dev_id=\"0\" id=\"x?\" time=\"--\"");
                continue;
            }
            records << QStringLiteral(
                           "record dev_id=\"0\" id=\"%1\" time=\"%2\" status=\"%3\" workcode=\"%4\" verify=\"%5\"")
                           .arg(l.person, time)
                           .arg(l.inOut)
                           .arg(l.workCode)
                           .arg(l.verify);
        }
        // Read logs are listed here too, and this marks everything listed as read.
        r.markReadUpTo = maxSeq;
    } else if (name == QLatin1String("DeleteAllRecord")) {
        // The reply tells how many records went.
        const int deleted = int(t.logs.size());
        t.logs.clear();
        faceLine(r, QStringLiteral("result=\"success\" count=\"%1\"").arg(deleted));
        faceLine(r, QStringLiteral("end=\"0\""));
        r.head.append(num(qint64(r.lines.size())));
        return r;
    } else if (name == QLatin1String("GetDeviceInfo")) {
        records << QStringLiteral("info dev_type=\"HW_HDCP\" user_count=\"%1\" record_count=\"%2\" "
                                  "record_capacity=\"%3\"")
                       .arg(t.users.size())
                       .arg(int(t.logs.size()) + t.faults.countDelta)
                       .arg(t.recordCapacity);
    } else if (name == QLatin1String("InitDeviceAdmin")) {
        // No records follow, so the reply is the result line with count 0 and end="0".
        for (SimUser &u : t.users)
            u.privilege = 0;
    } else {
        faceLine(r, QStringLiteral("result=\"unsupported\" command=\"%1\"").arg(name));
        faceLine(r, QStringLiteral("end=\"0\""));
        // The unsupported reply always has exactly two lines.
        r.head.append(num(2));
        return r;
    }
    faceLine(r, QStringLiteral("result=\"success\" count=\"%1\"").arg(records.size()));
    for (const QString &line : records)
        faceLine(r, line);
    // The reply always ends with a closing line after the last record.
    faceLine(r, QStringLiteral("end=\"%1\"").arg(records.size()));
    r.head.append(num(qint64(r.lines.size())));
    return r;
}

// --- desk reader enrolment ---

QByteArray fingerBitmap(int scan)
{
    // A 96 x 112 grey 24-bit BMP of ridges in an oval, a little different for each scan: enough
    // for a picture box to show something finger-like.
    QByteArray b;
    // The BMP header numbers are little-endian, written byte by byte.
    const auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    const auto le16 = [&](quint16 v) {
        b += char(v & 0xFF);
        b += char(v >> 8);
    };
    // Each row is 96 × 3 = 288 bytes, a multiple of four, so rows need no padding. The 54-byte
    // header is the 14-byte file header plus the 40-byte info header, so size = 54 + 288 × 112 =
    // 32310.
    const int w = 96, h = 112, row = w * 3, size = 54 + row * h;
    b += "BM";
    le32(size);
    le32(0);
    le32(54);
    le32(40);
    le32(w);
    le32(h);
    le16(1);
    le16(24);
    le32(0);
    le32(row * h);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    b.reserve(size);
    // A positive height in the header means rows are stored bottom-up.
    for (int y = 0; y < h; ++y) // bottom-up
        for (int x = 0; x < w; ++x) {
            // Pixels inside an ellipse centred at (48, 50 + 2·scan), with radii 40 and 52, get
            // dark or light ridges from a sine of the distance to a centre shifted one pixel per
            // scan. Pixels outside stay white.
            const double dx = (x - 48.0) / 40.0, dy = (y - 50.0 - 2 * scan) / 52.0;
            char v = char(255);
            if (dx * dx + dy * dy < 1.0) {
                const double r = std::sqrt((x - 46.0 - scan) * (x - 46.0 - scan) + (y - 46.0) * (y - 46.0) * 0.6);
                v = std::sin(r * 0.9 + x * 0.05) > 0.1 ? char(70) : char(225);
            }
            // Grey is written as three equal bytes for blue, green and red.
            b += v;
            b += v;
            b += v;
        }
    return b;
}

// Request fields are: 1 template version, "10" when empty, and 2 scan count, at least 1. Each scan
// adds an IMAGE record and a FEATURE record with the quality and the scans left, so a count of 3
// gives 3, 2, 1. An ENROLL record ends the list.
SimReply enrol(SimTerminal &t, const QByteArrayList &req)
{
    const QByteArray version = req.value(1).isEmpty() ? QByteArray("10") : req.value(1);
    const int count = std::max(1, integer(req, 2));
    SimReply r = ok();
    r.list = true;
    for (int i = 0; i < count; ++i) {
        // Queued qualities are used up across calls, and 0 is used once the queue is empty.
        const int quality = t.scanQualities.isEmpty() ? 0 : t.scanQualities.takeFirst();
        addRecord(r, {"IMAGE", fingerBitmap(i).toHex()});
        addRecord(r, {"FEATURE", num(quality), num(count - i)});
    }
    ++t.enrollCounter;
    // The template text is padded with letters to 96 bytes, so it differs per enrolment. With
    // counter 1 the first letters are 'A' + 13 = 'N', then 'A' + 20 = 'U'.
    QByteArray tmpl = "FPT" + version + ":" + num(t.enrollCounter) + ":";
    for (int i = 0; tmpl.size() < 96; ++i)
        tmpl += char('A' + (i * 7 + t.enrollCounter * 13) % 26);
    // An enrollResult of zero sends an empty template field.
    addRecord(r, {"ENROLL", num(t.enrollResult), t.enrollResult ? tmpl.toHex() : QByteArray()});
    r.head.append(num(qint64(r.lines.size())));
    return r;
}

} // namespace

// Commands are matched by exact text in order, and an unknown one gets error 4.
SimReply simHandle(SimTerminal &t, SimSession &s, const QByteArrayList &req)
{
    const QByteArray cmd = req.value(0);
    if (cmd == "HELLO") {
        const QByteArray given = req.value(2);
        // The wrongPassword fault refuses every greeting. Otherwise a terminal password of 0, or
        // an empty field 2, is accepted.
        if (t.faults.wrongPassword || (t.password != 0 && !given.isEmpty() && toInt(given) != t.password))
            return err(1, "wrong password");
        s.greeted = true;
        s.dialect = req.value(1);
        return ok({t.kind.toUtf8(), num(t.machine)});
    }
    // Only HELLO is answered before the session is greeted.
    if (!s.greeted)
        return err(9, "greet first");
    if (cmd == "BYE") {
        SimReply r = ok();
        // The caller acts on bye, and this handler keeps no state for it.
        r.bye = true;
        return r;
    }
    if (cmd == "TEXTIDS")
        return ok({t.textIds ? "1" : "0"});
    if (cmd == "OPT.GET") {
        const QString name = text(req, 1);
        if (t.options.contains(name))
            return ok({t.options.value(name).toUtf8()});
        // A stored option of the same name takes precedence over the algorithm value.
        if (name == QLatin1String("~QBFPVersion"))
            return ok({num(t.algorithm)});
        return err(3, "no such option");
    }
    if (cmd == "STATUS")
        return ok({num(statusItem(t, integer(req, 1)))});
    if (cmd == "INFO.GET")
        return ok({num(infoItem(t, integer(req, 1)))});
    if (cmd == "INFO.SET") {
        t.info.insert(integer(req, 1), integer(req, 2));
        return ok();
    }
    if (cmd == "NET.GET")
        return ok({(req.value(1) == "mac" ? t.mac : t.ip).toUtf8()});
    if (cmd == "NET.SET") {
        (req.value(1) == "mac" ? t.mac : t.ip) = text(req, 2);
        return ok();
    }
    if (cmd == "CLOCK.GET") {
        const QDateTime c = clockOf(t);
        // QDate gives Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 to Saturday 7.
        // For example, Sunday 7 becomes 1 and Monday 1 becomes 2.
        return ok({num(c.date().year()), num(c.date().month()), num(c.date().day()), num(c.time().hour()),
                   num(c.time().minute()), num(c.time().second()), num(c.date().dayOfWeek() % 7 + 1)});
    }
    if (cmd == "CLOCK.SET") {
        const QDateTime c(QDate(integer(req, 1), integer(req, 2), integer(req, 3)),
                          QTime(integer(req, 4), integer(req, 5), integer(req, 6)));
        // Impossible values, such as month 13 or hour 25, give an invalid QDateTime and error 2.
        if (!c.isValid())
            return err(2, "bad time");
        t.clockOffsetMs = QDateTime::currentDateTime().msecsTo(c);
        return ok();
    }
    if (cmd == "ENABLE") {
        // lockState is stored only, and toJson reports it.
        t.lockState = integer(req, 1);
        return ok();
    }
    if (cmd == "LOGS")
        return listLogs(t, req.value(1) == "new");
    if (cmd == "LOGS.CLEAR") {
        // nextSeq is not reset, so new logs keep rising arrival numbers.
        t.logs.clear();
        return ok();
    }
    if (cmd == "ADMINS.CLEAR") {
        for (SimUser &u : t.users)
            u.privilege = 0;
        return ok();
    }
    // Only these collections are emptied. Options, status, network settings, the password and the
    // faults stay.
    if (cmd == "FACTORY") {
        t.users.clear();
        t.templates.clear();
        t.logs.clear();
        t.messages.clear();
        t.userMessages.clear();
        t.timeZones.clear();
        t.groups.clear();
        t.info.clear();
        return ok();
    }
    if (cmd == "RESTART") {
        ++t.restarts;
        return ok();
    }
    if (cmd == "TZ.PUT") {
        // Field 2 must be exactly 56 bytes long.
        if (req.value(2).size() != 56)
            return err(2, "a time zone has 56 digits");
        t.timeZones.insert(integer(req, 1), text(req, 2));
        return ok();
    }
    if (cmd == "GROUP.PUT") {
        t.groups.insert(integer(req, 1),
                        {integer(req, 2), integer(req, 3), integer(req, 4), integer(req, 5), integer(req, 6)});
        return ok();
    }
    // All six fields of an existing user are overwritten. Its templates and message binding are
    // kept.
    if (cmd == "USER.PUT") {
        const User u = parseUser(req.mid(1));
        if (u.id.isEmpty())
            return err(2, "no user number");
        SimUser &x = t.upsertUser(u.id);
        x.name = u.name;
        x.password = u.password;
        x.privilege = u.privilege;
        x.enabled = u.enabled;
        x.card = u.card;
        x.group = u.group;
        return ok();
    }
    if (cmd == "USER.SET") {
        const QString id = text(req, 1);
        if (id.isEmpty())
            return err(2, "no user number");
        // The user is created before the field name is checked, so a request with an unknown field
        // still leaves the user in place.
        SimUser &x = t.upsertUser(id);
        const QByteArray field = req.value(2);
        if (field == "name")
            x.name = text(req, 3);
        else if (field == "password")
            x.password = text(req, 3);
        else if (field == "privilege")
            x.privilege = integer(req, 3);
        else if (field == "enabled")
            x.enabled = integer(req, 3) != 0;
        else if (field == "card")
            x.card = toInt(req.value(3));
        else if (field == "group")
            x.group = integer(req, 3);
        else
            return err(2, "no such field");
        return ok();
    }
    if (cmd == "USER.GET") {
        const SimUser *u = t.findUser(text(req, 1));
        if (!u)
            return err(3, "no such user");
        return ok(userFields(*u));
    }
    if (cmd == "USER.DEL")
        return t.removeUser(text(req, 1)) ? ok() : err(3, "no such user");
    if (cmd == "USER.DELCARD") {
        const qint64 card = toInt(req.value(1));
        QStringList ids;
        // Matching ids are collected first, because removeUser erases from the users vector being
        // walked.
        for (const SimUser &u : t.users)
            if (u.card == card)
                ids << u.id;
        for (const QString &id : ids)
            t.removeUser(id);
        return ids.isEmpty() ? err(3, "no such card") : ok();
    }
    if (cmd == "USERS") {
        SimReply r = ok();
        // Users go out in sortedUsers order, one record per user.
        for (const SimUser *u : t.sortedUsers())
            addRecord(r, userFields(*u));
        r.head.append(num(qint64(r.lines.size())));
        r.list = true;
        return r;
    }
    if (cmd == "TPL.PUT") {
        const QString id = text(req, 1);
        if (!t.findUser(id))
            return err(3, "no such user");
        int kind = integer(req, 3);
        // OwnFinger stands for the terminal's own finger kind, resolved the same way in TPL.GET
        // and TPL.DEL.
        if (kind == OwnFinger)
            kind = t.ownFingerKind();
        t.putTemplate(id, integer(req, 2), kind, text(req, 4));
        return ok();
    }
    if (cmd == "TPL.GET") {
        int kind = integer(req, 3);
        if (kind == OwnFinger)
            kind = t.ownFingerKind();
        // A negative kind matches any kind.
        const SimTemplate *tp = t.findTemplate(text(req, 1), integer(req, 2), kind);
        if (!tp)
            return err(3, "no such template");
        return ok({num(tp->kind), tp->data.toUtf8()});
    }
    if (cmd == "TPL.DEL") {
        int kind = integer(req, 3);
        if (kind == OwnFinger)
            kind = t.ownFingerKind();
        // A negative slot or kind removes templates in every slot or of every kind.
        return t.removeTemplates(text(req, 1), integer(req, 2), kind) ? ok() : err(3, "no such template");
    }
    // The command is accepted and changes nothing, as is ENROL.RESET below.
    if (cmd == "TPL.LOAD")
        return ok();
    if (cmd == "ITEMS")
        return listItems(t, integer(req, 1), integer(req, 2));
    if (cmd == "ITEM.PUT")
        return putItem(t, req);
    if (cmd == "ITEM.GET")
        return getItem(t, req);
    if (cmd == "ITEM.DEL")
        return deleteItem(t, req);
    if (cmd == "MSG.GET") {
        const auto it = t.messages.constFind(integer(req, 1));
        if (it == t.messages.constEnd())
            return err(3, "empty message slot");
        return ok({num(it->tag), num(it->minutes), it->start.toUtf8(), it->content.toUtf8()});
    }
    if (cmd == "MSG.PUT") {
        const int index = integer(req, 1);
        // Slots 0 to 1000 inclusive are accepted. MSG.GET and MSG.DEL look up any number.
        if (index < 0 || index > 1000)
            return err(2, "no such message slot");
        t.messages.insert(index, {integer(req, 2), integer(req, 3), text(req, 4), text(req, 5)});
        return ok();
    }
    if (cmd == "MSG.DEL")
        return t.messages.remove(integer(req, 1)) ? ok() : err(3, "empty message slot");
    if (cmd == "MSG.BIND") {
        // Binding does not check that the user or the message slot exists.
        t.userMessages.insert(text(req, 1), integer(req, 2));
        return ok();
    }
    if (cmd == "FACE")
        return face(t, text(req, 1));
    if (cmd == "ENROL.START")
        return enrol(t, req);
    if (cmd == "ENROL.RESET")
        return ok();
    return err(4, "unknown command");
}

// Lines are appended after any lines already present, and logs is emptied, so a second call adds
// nothing.
void simRender(SimReply &r)
{
    r.lines.reserve(r.lines.size() + r.logs.size());
    for (const std::optional<Log> &l : r.logs)
        r.lines.push_back(l ? encodeLine(QByteArrayList{"R"} + logFields(*l)) : garbledLog());
    r.logs.clear();
}
