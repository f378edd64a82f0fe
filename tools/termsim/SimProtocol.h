#pragma once
#include "tools/termsim/SimTerminal.h"

#include <QByteArrayList>
#include <optional>
#include <vector>

// What a simulated terminal answers to one request line of the device protocol.
struct SimReply {
    QByteArrayList head;           // "OK ..." or "ERR ..." fields
    bool list = false;             // records and "END" follow
    std::vector<QByteArray> lines; // encoded record lines, each with its line feed
    // Logs of a listing still to be encoded (nullopt: a garbled record); simRender turns them
    // into lines outside the simulator's lock, so terminals list their logs side by side.
    std::vector<std::optional<DeviceRecords::Log>> logs;
    qint64 markReadUpTo = 0; // logs up to this arrival number are read once the listing went out
    bool bye = false;
};

struct SimSession {
    bool greeted = false;
    QByteArray dialect;
};

// Runs one request on the terminal's state (the caller holds the simulator's lock).
SimReply simHandle(SimTerminal &t, SimSession &session, const QByteArrayList &request);
// Encodes the reply's pending logs into its lines (needs no lock).
void simRender(SimReply &reply);
