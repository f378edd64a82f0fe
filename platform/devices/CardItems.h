#pragma once
#include "platform/devices/TerminalLink.h"

#include <QVector>

// Per-user stored items of the card terminals (SBXPC and FP_CLOCK families), numbered by backup
// number: 0..9 fingers, 10 and 15 password, 11 card, 17 face, 12 the whole user in a delete.
// The two controls differ only in the template kinds and array sizes, given here.
struct CardItemKinds {
    int fingerKind;
    int fingerSize;
    int faceKind; // 0: the family keeps no face
    int faceSize;
};

namespace CardItems {
constexpr int FaceSlot = 50;
bool write(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo, int privilege,
           const QVector<int> &data, qint64 value);
bool read(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo, int *privilege, QVector<int> *data,
          qint64 *value);
bool remove(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo);
bool beginItems(TerminalSession &s, const CardItemKinds &k);
// Next item: enroll number, backup number, privilege, enabled.
bool nextItem(TerminalSession &s, int *enrollNo, int *backupNo, int *privilege, int *enabled);
bool setUserField(TerminalSession &s, int enrollNo, const char *field, const QByteArray &value);
bool userName(TerminalSession &s, int enrollNo, QString *name);
bool status(TerminalSession &s, int item, int *value);
} // namespace CardItems
