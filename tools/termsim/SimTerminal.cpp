/*
 * The state of one simulated terminal and its JSON form. Users, templates and message bindings are
 * linked only by user id, and removeUser drops all three for an id. Logs get increasing arrival
 * numbers from nextSeq through addLog, which listings use to mark logs read. fromJson reads an
 * object over a base terminal. A list key such as users, templates, logs, messages or
 * scanQualities replaces that whole list, while status, info, options, userMessages, timeZones and
 * groups are merged entry by entry. toJson writes the full state back.
 */
#include "tools/termsim/SimTerminal.h"

#include <QDateTime>
#include <algorithm>

SimUser simUserFromJson(const QJsonObject &o)
{
    SimUser u;
    // Going through QVariant accepts an id written as a JSON number or as text, so 17 becomes
    // "17".
    u.id = o.value(QStringLiteral("id")).toVariant().toString();
    u.name = o.value(QStringLiteral("name")).toString();
    u.password = o.value(QStringLiteral("password")).toVariant().toString();
    u.privilege = o.value(QStringLiteral("privilege")).toInt(0);
    // A missing field gives enabled true, group 1, privilege 0 and card 0.
    u.enabled = o.value(QStringLiteral("enabled")).toBool(true);
    u.card = o.value(QStringLiteral("card")).toVariant().toLongLong();
    u.group = o.value(QStringLiteral("group")).toInt(1);
    return u;
}

QJsonObject simUserToJson(const SimUser &u)
{
    return {{QStringLiteral("id"), u.id},
            {QStringLiteral("name"), u.name},
            {QStringLiteral("password"), u.password},
            {QStringLiteral("privilege"), u.privilege},
            {QStringLiteral("enabled"), u.enabled},
            {QStringLiteral("card"), u.card},
            {QStringLiteral("group"), u.group}};
}

// A log is written as a compact array: [person, year, month, day, hour, minute, second, verify,
// inOut, workCode, event, read, card]. As input an object is taken too: {"user", "time" as
// "yyyy-MM-dd hh:mm:ss", or "year".."second" for impossible dates, "verify", "inout", ...}.
SimLog simLogFromJson(const QJsonValue &v)
{
    // Array elements past the end read as undefined, so they give 0 or false. That is how a card
    // left out by simLogToJson comes back as 0.
    SimLog l;
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        l.person = a.at(0).toVariant().toString();
        int *f[] = {&l.year,   &l.month,  &l.day,   &l.hour,     &l.minute,
                    &l.second, &l.verify, &l.inOut, &l.workCode, &l.event};
        for (int i = 0; i < 10; ++i)
            *f[i] = a.at(i + 1).toInt();
        l.read = a.at(11).toBool();
        l.card = a.at(12).toVariant().toLongLong();
        return l;
    }
    const QJsonObject o = v.toObject();
    l.person = o.value(QStringLiteral("user")).toVariant().toString();
    // The time is read first, so separate year to second keys can then override single parts and
    // make dates QDateTime would reject, such as month 13.
    const QDateTime t =
        QDateTime::fromString(o.value(QStringLiteral("time")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (t.isValid()) {
        l.year = t.date().year();
        l.month = t.date().month();
        l.day = t.date().day();
        l.hour = t.time().hour();
        l.minute = t.time().minute();
        l.second = t.time().second();
    }
    const auto take = [&](const char *key, int *target) {
        if (o.contains(QLatin1String(key)))
            *target = o.value(QLatin1String(key)).toInt();
    };
    take("year", &l.year);
    take("month", &l.month);
    take("day", &l.day);
    take("hour", &l.hour);
    take("minute", &l.minute);
    take("second", &l.second);
    // verify defaults to 1. Other absent keys keep the SimLog defaults.
    l.verify = o.value(QStringLiteral("verify")).toInt(1);
    take("inout", &l.inOut);
    take("workcode", &l.workCode);
    take("event", &l.event);
    l.read = o.value(QStringLiteral("read")).toBool(false);
    l.card = o.value(QStringLiteral("card")).toVariant().toLongLong();
    return l;
}

QJsonValue simLogToJson(const SimLog &l)
{
    // seq is not written, because addLog numbers logs again when the file is read.
    QJsonArray a{l.person, l.year,   l.month, l.day,      l.hour,  l.minute,
                 l.second, l.verify, l.inOut, l.workCode, l.event, l.read};
    if (l.card)
        a.append(l.card);
    return a;
}

// JSON keys must be text, so integer keys are written in decimal, as readIntMap reads them back.
template <typename Map> static QJsonObject intMapToJson(const Map &m)
{
    QJsonObject o;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        o.insert(QString::number(it.key()), it.value());
    return o;
}

void SimTerminal::applyFaults(const QJsonObject &o)
{
    // "clear" resets every fault first. Each key given then overwrites its fault, and keys not
    // given keep their current value. For example, {"clear":true,"delayMs":200} leaves only a 200
    // ms delay.
    if (o.contains(QStringLiteral("clear")))
        faults = SimFaults();
    faults.refuseConnect = o.value(QStringLiteral("refuseConnect")).toBool(faults.refuseConnect);
    faults.wrongPassword = o.value(QStringLiteral("wrongPassword")).toBool(faults.wrongPassword);
    faults.dropAfter = o.value(QStringLiteral("dropAfter")).toInt(faults.dropAfter);
    faults.delayMs = o.value(QStringLiteral("delayMs")).toInt(faults.delayMs);
    faults.malformedEvery = o.value(QStringLiteral("malformedEvery")).toInt(faults.malformedEvery);
    if (o.contains(QStringLiteral("malformedAt"))) {
        faults.malformedAt.clear();
        // A given malformedAt replaces the whole list.
        for (const QJsonValue &v : o.value(QStringLiteral("malformedAt")).toArray())
            faults.malformedAt << v.toInt();
    }
    faults.countDelta = o.value(QStringLiteral("countDelta")).toInt(faults.countDelta);
    faults.recordsPerSecond = o.value(QStringLiteral("recordsPerSecond")).toInt(faults.recordsPerSecond);
}

// Fields present in o replace those of base; so the same reader serves the state file and a
// partial "set" of the control port.
SimTerminal SimTerminal::fromJson(const QJsonObject &o)
{
    // Fields missing from o take SimTerminal's defaults.
    return fromJson(o, SimTerminal());
}

SimTerminal SimTerminal::fromJson(const QJsonObject &o, const SimTerminal &base)
{
    SimTerminal t = base;
    t.port = o.value(QStringLiteral("port")).toInt(t.port);
    t.kind = o.value(QStringLiteral("kind")).toString(t.kind);
    t.name = o.value(QStringLiteral("name")).toString(t.name);
    t.machine = o.value(QStringLiteral("machine")).toInt(t.machine);
    // A missing key reads as 0 here, so the base password is put back below.
    t.password = o.value(QStringLiteral("password")).toVariant().toLongLong();
    if (!o.contains(QStringLiteral("password")))
        t.password = base.password;
    t.textIds = o.value(QStringLiteral("textIds")).toBool(t.textIds);
    t.algorithm = o.value(QStringLiteral("algorithm")).toInt(t.algorithm);
    t.recordCapacity = o.value(QStringLiteral("capacity")).toInt(t.recordCapacity);
    t.clockOffsetMs = o.contains(QStringLiteral("clockOffsetMs"))
                          ? o.value(QStringLiteral("clockOffsetMs")).toVariant().toLongLong()
                          : t.clockOffsetMs;
    if (o.contains(QStringLiteral("clock"))) {
        const QDateTime c =
            QDateTime::fromString(o.value(QStringLiteral("clock")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (c.isValid())
            t.clockOffsetMs = QDateTime::currentDateTime().msecsTo(c);
    }
    t.ip = o.value(QStringLiteral("ip")).toString(t.ip);
    t.mac = o.value(QStringLiteral("mac")).toString(t.mac);
    // Entries are added to the base map, so keys the base has but o lacks are kept.
    const auto readIntMap = [&](const char *key, QMap<int, int> *target) {
        const QJsonObject m = o.value(QLatin1String(key)).toObject();
        for (auto it = m.begin(); it != m.end(); ++it)
            target->insert(it.key().toInt(), it.value().toInt());
    };
    readIntMap("status", &t.status);
    readIntMap("info", &t.info);
    const QJsonObject opts = o.value(QStringLiteral("options")).toObject();
    for (auto it = opts.begin(); it != opts.end(); ++it)
        t.options.insert(it.key(), it.value().toVariant().toString());
    if (o.contains(QStringLiteral("users"))) {
        t.users.clear();
        for (const QJsonValue &v : o.value(QStringLiteral("users")).toArray())
            t.users.push_back(simUserFromJson(v.toObject()));
    }
    if (o.contains(QStringLiteral("templates"))) {
        t.templates.clear();
        for (const QJsonValue &v : o.value(QStringLiteral("templates")).toArray()) {
            const QJsonObject x = v.toObject();
            t.templates.push_back({x.value(QStringLiteral("user")).toVariant().toString(),
                                   x.value(QStringLiteral("slot")).toInt(), x.value(QStringLiteral("kind")).toInt(),
                                   x.value(QStringLiteral("data")).toString()});
        }
    }
    if (o.contains(QStringLiteral("logs"))) {
        t.logs.clear();
        const QJsonArray logs = o.value(QStringLiteral("logs")).toArray();
        t.logs.reserve(size_t(logs.size()));
        // addLog continues from the base's nextSeq, so loaded logs get new, higher arrival
        // numbers.
        for (const QJsonValue &v : logs)
            t.addLog(simLogFromJson(v));
    }
    if (o.contains(QStringLiteral("messages"))) {
        t.messages.clear();
        for (const QJsonValue &v : o.value(QStringLiteral("messages")).toArray()) {
            const QJsonObject x = v.toObject();
            t.messages.insert(x.value(QStringLiteral("index")).toInt(),
                              {x.value(QStringLiteral("tag")).toInt(), x.value(QStringLiteral("minutes")).toInt(),
                               x.value(QStringLiteral("start")).toString(),
                               x.value(QStringLiteral("content")).toString()});
        }
    }
    // Bindings, time zones and groups merge into the base rather than replacing it.
    const QJsonObject bound = o.value(QStringLiteral("userMessages")).toObject();
    for (auto it = bound.begin(); it != bound.end(); ++it)
        t.userMessages.insert(it.key(), it.value().toInt());
    const QJsonObject zones = o.value(QStringLiteral("timeZones")).toObject();
    for (auto it = zones.begin(); it != zones.end(); ++it)
        t.timeZones.insert(it.key().toInt(), it.value().toString());
    const QJsonObject groups = o.value(QStringLiteral("groups")).toObject();
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        QList<int> g;
        for (const QJsonValue &v : it.value().toArray())
            g.append(v.toInt());
        t.groups.insert(it.key().toInt(), g);
    }
    if (o.contains(QStringLiteral("scanQualities"))) {
        t.scanQualities.clear();
        for (const QJsonValue &v : o.value(QStringLiteral("scanQualities")).toArray())
            t.scanQualities.append(v.toInt());
    }
    t.enrollResult = o.value(QStringLiteral("enrollResult")).toInt(t.enrollResult);
    // Without a faults key this applies an empty object, so the base's faults stay.
    t.applyFaults(o.value(QStringLiteral("faults")).toObject());
    return t;
}

// lockState and restarts are written for inspection only, since fromJson reads neither, and
// nextSeq is not written.
QJsonObject SimTerminal::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("port"), port);
    o.insert(QStringLiteral("kind"), kind);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("machine"), machine);
    o.insert(QStringLiteral("password"), password);
    o.insert(QStringLiteral("textIds"), textIds);
    o.insert(QStringLiteral("algorithm"), algorithm);
    o.insert(QStringLiteral("clockOffsetMs"), clockOffsetMs);
    o.insert(QStringLiteral("capacity"), recordCapacity);
    o.insert(QStringLiteral("ip"), ip);
    o.insert(QStringLiteral("mac"), mac);
    o.insert(QStringLiteral("status"), intMapToJson(status));
    o.insert(QStringLiteral("info"), intMapToJson(info));
    QJsonObject opts;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        opts.insert(it.key(), it.value());
    o.insert(QStringLiteral("options"), opts);
    QJsonArray u;
    for (const SimUser &x : users)
        u.append(simUserToJson(x));
    o.insert(QStringLiteral("users"), u);
    QJsonArray tp;
    for (const SimTemplate &x : templates)
        tp.append(QJsonObject{{QStringLiteral("user"), x.user},
                              {QStringLiteral("slot"), x.slot},
                              {QStringLiteral("kind"), x.kind},
                              {QStringLiteral("data"), x.data}});
    o.insert(QStringLiteral("templates"), tp);
    QJsonArray lg;
    for (const SimLog &x : logs)
        lg.append(simLogToJson(x));
    o.insert(QStringLiteral("logs"), lg);
    QJsonArray ms;
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        ms.append(QJsonObject{{QStringLiteral("index"), it.key()},
                              {QStringLiteral("tag"), it->tag},
                              {QStringLiteral("minutes"), it->minutes},
                              {QStringLiteral("start"), it->start},
                              {QStringLiteral("content"), it->content}});
    o.insert(QStringLiteral("messages"), ms);
    QJsonObject um;
    for (auto it = userMessages.cbegin(); it != userMessages.cend(); ++it)
        um.insert(it.key(), it.value());
    o.insert(QStringLiteral("userMessages"), um);
    QJsonObject tz;
    for (auto it = timeZones.cbegin(); it != timeZones.cend(); ++it)
        tz.insert(QString::number(it.key()), it.value());
    o.insert(QStringLiteral("timeZones"), tz);
    QJsonObject gr;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QJsonArray a;
        for (int v : it.value())
            a.append(v);
        gr.insert(QString::number(it.key()), a);
    }
    o.insert(QStringLiteral("groups"), gr);
    QJsonArray sq;
    for (int q : scanQualities)
        sq.append(q);
    o.insert(QStringLiteral("scanQualities"), sq);
    o.insert(QStringLiteral("enrollResult"), enrollResult);
    o.insert(QStringLiteral("lockState"), lockState);
    o.insert(QStringLiteral("restarts"), restarts);
    return o;
}

// This is a linear search that returns the first user with the id. The pointer stays valid only
// until users changes size.
SimUser *SimTerminal::findUser(const QString &id)
{
    for (SimUser &u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

// The returned reference points into users, so a later push_back can move it.
SimUser &SimTerminal::upsertUser(const QString &id)
{
    if (SimUser *u = findUser(id))
        return *u;
    SimUser u;
    u.id = id;
    users.push_back(u);
    return users.back();
}

// Templates and the message binding of the id go even if no user had it. The result only tells
// whether a user was removed.
bool SimTerminal::removeUser(const QString &id)
{
    const auto before = users.size();
    std::erase_if(users, [&](const SimUser &u) { return u.id == id; });
    std::erase_if(templates, [&](const SimTemplate &t) { return t.user == id; });
    userMessages.remove(id);
    return users.size() != before;
}

std::vector<const SimUser *> SimTerminal::sortedUsers() const
{
    std::vector<const SimUser *> out;
    out.reserve(users.size());
    for (const SimUser &u : users)
        out.push_back(&u);
    // Numbers in numeric order, then texts.
    std::stable_sort(out.begin(), out.end(), [](const SimUser *a, const SimUser *b) {
        bool na = false, nb = false;
        const qint64 x = a->id.toLongLong(&na), y = b->id.toLongLong(&nb);
        if (na && nb)
            return x < y;
        if (na != nb)
            return na;
        return a->id < b->id;
    });
    return out;
}

// A negative kind matches any kind, and the first match in insertion order wins.
SimTemplate *SimTerminal::findTemplate(const QString &user, int slot, int kind)
{
    for (SimTemplate &t : templates)
        if (t.user == user && t.slot == slot && (kind < 0 || t.kind == kind))
            return &t;
    return nullptr;
}

// Updating in place keeps a single template per user, slot and kind.
void SimTerminal::putTemplate(const QString &user, int slot, int kind, const QString &data)
{
    if (SimTemplate *t = findTemplate(user, slot, kind))
        t->data = data;
    else
        templates.push_back({user, slot, kind, data});
}

// A negative slot or kind acts as a wildcard. The result is true when at least one template went.
bool SimTerminal::removeTemplates(const QString &user, int slot, int kind)
{
    const auto before = templates.size();
    std::erase_if(templates, [&](const SimTemplate &t) {
        return t.user == user && (slot < 0 || t.slot == slot) && (kind < 0 || t.kind == kind);
    });
    return templates.size() != before;
}

void SimTerminal::addLog(SimLog log)
{
    // Arrival numbers only rise and are never reused, even after logs are cleared.
    log.seq = nextSeq++;
    logs.push_back(std::move(log));
}

int SimTerminal::unreadLogs() const
{
    return int(std::count_if(logs.begin(), logs.end(), [](const SimLog &l) { return !l.read; }));
}
