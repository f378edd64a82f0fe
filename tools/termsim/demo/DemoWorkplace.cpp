#include "tools/termsim/demo/DemoWorkplace.h"

#include "attendance/PlanliGunler.h"
#include "platform/db/Database.h"
#include "tools/termsim/TermSimControl.h"
#include "tools/termsim/demo/DemoPunches.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

struct DemoTerminal {
    int port = 0;
    QString kind;
    QString name;
    int direction = 0; // giris_cikis: 0 per record, 1 always entry, 2 always exit
};

// CihazTipi 3, 4 and 6 map to their simulator kinds; every other value, 0 included, gives "qbt".
QString simKind(int cihazTipi)
{
    switch (cihazTipi) {
    case 3:
        return QStringLiteral("master");
    case 4:
        return QStringLiteral("smack");
    case 6:
        return QStringLiteral("timmy");
    default:
        return QStringLiteral("qbt");
    }
}

// Stores the error and answers false, so each failing step can return in one statement.
bool fail(DemoSeed *seed, const QString &error)
{
    seed->error = error;
    return false;
}

} // namespace

// The seed is reset first, so counts and error start empty even when a step fails early.
bool seedDemoWorkplace(TermSimControl &control, QSqlDatabase db, const QDateTime &since, const QDateTime &now,
                       DemoSeed *seed)
{
    *seed = DemoSeed();
    QString e;
    QList<DemoTerminal> terminals;
    {
        // Ordered by id, so the first terminal is the lowest id, which terminalOf falls back to.
        QSqlQuery q;
        if (!Db::exec(db,
                      QStringLiteral("select ipport, CihazTipi, cihazadi, giris_cikis from cihaz_liste where "
                                     "ipadres='127.0.0.1' and ipport>0 order by id"),
                      {}, &e, &q))
            return fail(seed, e);
        while (q.next())
            terminals.append(
                {q.value(0).toInt(), simKind(q.value(1).toInt()), q.value(2).toString().trimmed(), q.value(3).toInt()});
    }
    if (terminals.isEmpty())
        return fail(seed, QStringLiteral("the database names no terminal on 127.0.0.1 (cihaz_liste)"));

    // A failed "list" reply has no "terminals" array and reads as an empty simulator.
    const QJsonArray present =
        control.command({{QStringLiteral("cmd"), QStringLiteral("list")}}).value(QStringLiteral("terminals")).toArray();
    if (present.isEmpty()) {
        QJsonArray users;
        QSqlQuery q;
        if (!Db::exec(db,
                      QStringLiteral("select KartNo, Adi, Soyadi, KartNo2 from personel where KartNo<>'' and "
                                     "(CikisTarihi is null or CikisTarihi<'1900-04-09' or CikisTarihi>=?) order by "
                                     "KartNo"),
                      {now.date().toString(Qt::ISODate)}, &e, &q))
            return fail(seed, e);
        // The name is trimmed after joining, so a missing surname leaves no trailing space; the
        // card comes from KartNo2 as an integer.
        while (q.next())
            users.append(QJsonObject{
                {QStringLiteral("id"), q.value(0).toString().trimmed()},
                {QStringLiteral("name"),
                 (q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed()},
                {QStringLiteral("card"), q.value(3).toLongLong()}});
        // Every terminal gets the same user list; the first failure stops the loop, and terminals
        // already added stay in the simulator.
        for (const DemoTerminal &t : terminals) {
            if (control.addTerminal(t.kind, {{QStringLiteral("port"), t.port},
                                             {QStringLiteral("name"), t.name},
                                             {QStringLiteral("users"), users}}) < 0)
                return fail(seed, control.lastError());
            ++seed->terminals;
        }
    }

    // The shifts after the last day the database has movements of: those are already punched.
    const QDate last = Db::scalar(db, QStringLiteral("select max(Tarih) from hareketler"), {}, &e).toDate();
    if (!e.isEmpty())
        return fail(seed, e);
    // If the last movement is on day D, punches start at D+1; a database with no movements gets
    // the last seven days.
    seed->firstDay = last.isValid() ? last.addDays(1) : now.date().addDays(-7);
    // Nothing is left to punch: success with zero punches.
    if (seed->firstDay > now.date())
        return true;
    QVector<Puantaj::PlanliGun> gunler;
    if (!Puantaj::PlanliGunleriYukle(db, seed->firstDay, now.date(), &gunler, &e))
        return fail(seed, e);
    QVector<PlannedShift> shifts;
    shifts.reserve(gunler.size());
    for (const Puantaj::PlanliGun &g : gunler)
        shifts.append({g.kartNo.trimmed(), g.tarih, g.giris, g.cikis});

    // The first terminal with the wanted direction, else the first terminal; with no entry-only or
    // exit-only terminal, both entries and exits go to that one.
    const auto terminalOf = [&](int direction) {
        for (const DemoTerminal &t : terminals)
            if (t.direction == direction)
                return t.port;
        return terminals.first().port;
    };
    const int entryPort = terminalOf(1), exitPort = terminalOf(2);
    QHash<int, QJsonArray> logs;
    // Only a simulator that already had terminals is topped up; a fresh one gets every punch from
    // firstDay, whatever since says.
    const bool topUp = since.isValid() && present.size() > 0;
    for (const DemoPunch &p : demoPunches(shifts)) {
        if (p.time > now || (topUp && p.time <= since))
            continue;
        // inout 0 marks an entry and 1 an exit.
        logs[p.entry ? entryPort : exitPort].append(
            QJsonObject{{QStringLiteral("user"), p.person},
                        {QStringLiteral("time"), p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                        {QStringLiteral("inout"), p.entry ? 0 : 1},
                        {QStringLiteral("verify"), 1}});
        ++seed->punches;
    }
    // One seedLogs call per port; seed->punches already counts every collected punch when a send
    // fails.
    for (auto it = logs.cbegin(); it != logs.cend(); ++it)
        if (!control.seedLogs(it.key(), it.value()))
            return fail(seed, control.lastError());
    return true;
}
