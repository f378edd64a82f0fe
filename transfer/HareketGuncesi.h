#pragma once
#include "platform/files/PunchJournal.h"

// The journal of the downloads from terminals that mark their records as read while they list
// them (kinds 4 and 6): the platform's journal (PunchJournal), in the folder "AktarimGuncesi" of
// the program folder, named without a prefix as the earlier version named them, so that a
// journal left by it at an upgrade is still finished.
namespace rl {

// One record as a terminal delivered it.
using CihazHareketi = JournalRecord;

JournalPlace GunceYeri();

// The punches of a terminal that keeps its records until it is cleared (kinds 1 and 3) that were
// handed over while it was not cleared yet ("<id>.verilen" beside the journals).
QString VerilenDefteri(qint64 cihazId);

} // namespace rl
