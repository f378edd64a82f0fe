#pragma once
#include "tools/termsim/SimTerminal.h"

#include <QJsonObject>
#include <QString>
#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The terminal simulator: any number of simulated terminals on 127.0.0.1, one port each, that
// speak the device clients' line protocol, and a control port that takes one JSON object per line
// (see command()). It runs on its own threads, so a test can start it in-process; the termsim
// program runs the same engine.
class TermSim
{
public:
    TermSim();
    ~TermSim();
    TermSim(const TermSim &) = delete;
    TermSim &operator=(const TermSim &) = delete;

    // Loads stateFile when it exists (and saves to it on stop and on "save"); an empty name keeps
    // the state in memory only. controlPort 0 takes a free port, -1 opens none.
    bool start(const QString &stateFile = QString(), int controlPort = 0);
    void stop();
    int controlPort() const { return m_controlPort; }
    // A "stop" came in on the control port; the program then calls stop().
    bool stopRequested() const { return m_stopping; }
    QString lastError() const;

    // Control commands (thread-safe), the same that the control port takes:
    //  {"cmd":"add","terminal":{...}}           -> {"ok":true,"port":N} (port 0 or absent: a free one)
    //  {"cmd":"remove","port":N}  {"cmd":"reset"}  {"cmd":"list"}  {"cmd":"save"}
    //  {"cmd":"set","port":N,"fields":{...}}      fields of the terminal, replaced where given
    //  {"cmd":"state","port":N}                   -> {"ok":true,"terminal":{...}}
    //  {"cmd":"users","port":N,"users":[...]}     add or replace users
    //  {"cmd":"templates","port":N,"templates":[...]}
    //  {"cmd":"logs","port":N,"logs":[...]}       append logs
    //  {"cmd":"punches","port":N,"cards":[...],"from":"yyyy-MM-dd","to":"yyyy-MM-dd","count":N,"seed":S}
    //  {"cmd":"faults","port":N,"faults":{...}}   see SimFaults; {"clear":true} resets them
    //  {"cmd":"trace","port":N}                   -> {"ok":true,"trace":[...]}; "clearTrace" empties it
    // Every answer has "ok"; a failed one has "error".
    QJsonObject command(const QJsonObject &request);
    int addTerminal(const QJsonObject &terminal); // the port, or -1
    bool save();

private:
    struct Listener {
        int fd = -1;
        int port = 0;
    };
    struct Connection {
        std::thread thread;
        int fd = -1;
        std::atomic<bool> done{false};
    };

    void acceptLoop();
    void abortStartLocked();
    void wake();
    void serveTerminal(int fd, int port, Connection *self);
    void serveControl(int fd, Connection *self);
    bool sleepUnlessStopped(int ms);
    QJsonObject commandLocked(const QJsonObject &request);
    bool openListener(int port, Listener *listener);
    void closeListenerLocked(int port);
    void reapConnections(bool all);
    bool saveLocked();

    mutable std::mutex m_mutex;
    std::map<int, SimTerminal> m_terminals; // by port
    std::map<int, Listener> m_listeners;    // by port; the control listener under its own port
    std::list<std::unique_ptr<Connection>> m_connections;
    std::mutex m_connMutex;
    std::thread m_acceptThread;
    std::atomic<bool> m_stopping{false};
    bool m_running = false;
    int m_wakePipe[2] = {-1, -1};
    int m_controlPort = -1;
    QString m_stateFile;
    QString m_error;
    bool m_dirty = false;
};
