#pragma once
#include "tools/termsim/TermSim.h"
#include "tools/termsim/TermSimControl.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

// One in-process simulator per test program; each test adds the terminals it needs.
struct SimFixture {
    TermSim sim;
    TermSimControl control{&sim};

    bool start() { return sim.start(QString(), -1); }
    // A terminal of the kind; its port.
    int add(const QString &kind, const QJsonObject &fields = {})
    {
        const int port = control.addTerminal(kind, fields);
        if (port <= 0)
            qFatal("cannot add a terminal: %s", qPrintable(control.lastError()));
        return port;
    }

    // A log as the control port takes it.
    static QJsonObject log(const QString &user, const QString &time, int inOut = 0, int verify = 1, int workCode = 0)
    {
        return {{QStringLiteral("user"), user},
                {QStringLiteral("time"), time},
                {QStringLiteral("inout"), inOut},
                {QStringLiteral("verify"), verify},
                {QStringLiteral("workcode"), workCode}};
    }
    QJsonObject terminal(int port) { return control.state(port); }
    // The terminal's users in their stored order.
    QJsonArray users(int port) { return terminal(port).value(QStringLiteral("users")).toArray(); }
    int firstUserPrivilege(int port)
    {
        return users(port).first().toObject().value(QStringLiteral("privilege")).toInt();
    }
};

// Short time-outs, so that the fault tests end quickly.
inline DeviceTimeouts quickTimeouts()
{
    return {1000, 800};
}
