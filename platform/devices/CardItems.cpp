/*
 * Builds the ITEM, USER and STATUS requests shared by the card-terminal clients. Each is a single
 * call or listing on a session the caller has already connected. Every ITEM request carries the
 * finger and face kinds from CardItemKinds, so one code path serves both families.
 */
#include "platform/devices/CardItems.h"

#include "platform/devices/DeviceRecords.h"

using TerminalProtocol::toInt;

namespace CardItems {

static QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}

static QByteArrayList kinds(const CardItemKinds &k)
{
    return {num(k.fingerKind), num(k.faceKind)};
}

bool write(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo, int privilege,
           const QVector<int> &data, qint64 value)
{
    QByteArray payload;
    // Only finger items (0..9) and, when the family has a face kind, face items (17) carry a
    // template, cut to the family's array size. Other backups send an empty payload and put their
    // data in value.
    if (backupNo >= 0 && backupNo <= 9)
        payload = DeviceRecords::joinNumbers(QVector<int>(data).mid(0, k.fingerSize));
    else if (backupNo == 17 && k.faceKind)
        payload = DeviceRecords::joinNumbers(QVector<int>(data).mid(0, k.faceSize));
    QByteArrayList req{"ITEM.PUT", num(enrollNo), num(backupNo), num(privilege)};
    req += kinds(k);
    req += {payload, num(value)};
    return s.call(req);
}

bool read(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo, int *privilege, QVector<int> *data,
          qint64 *value)
{
    QByteArrayList req{"ITEM.GET", num(enrollNo), num(backupNo)};
    req += kinds(k);
    QByteArrayList r;
    // An answer needs privilege, data and value fields. Any output pointer may be null.
    if (!s.call(req, &r) || r.size() < 3)
        return false;
    if (privilege)
        *privilege = int(toInt(r.at(0)));
    if (data) {
        // splitNumbers pads or cuts the answer to the family's size, so a short answer yields
        // trailing zeros.
        const int size = backupNo == 17 ? k.faceSize : k.fingerSize;
        *data = DeviceRecords::splitNumbers(r.at(1), size);
    }
    if (value)
        *value = toInt(r.at(2));
    return true;
}

bool remove(TerminalSession &s, const CardItemKinds &k, int enrollNo, int backupNo)
{
    QByteArrayList req{"ITEM.DEL", num(enrollNo), num(backupNo)};
    req += kinds(k);
    return s.call(req);
}

bool beginItems(TerminalSession &s, const CardItemKinds &k)
{
    QByteArrayList req{"ITEMS"};
    req += kinds(k);
    return s.beginList(req);
}

bool nextItem(TerminalSession &s, int *enrollNo, int *backupNo, int *privilege, int *enabled)
{
    QByteArrayList f;
    if (!s.nextRecord(&f))
        return false;
    // Missing trailing fields read as 0, so a short record still fills all four outputs.
    while (f.size() < 4)
        f.append("0");
    *enrollNo = int(toInt(f.at(0)));
    *backupNo = int(toInt(f.at(1)));
    *privilege = int(toInt(f.at(2)));
    *enabled = int(toInt(f.at(3)));
    return true;
}

bool setUserField(TerminalSession &s, int enrollNo, const char *field, const QByteArray &value)
{
    return s.call({"USER.SET", num(enrollNo), QByteArray(field), value});
}

bool userName(TerminalSession &s, int enrollNo, QString *name)
{
    QByteArrayList r;
    if (!s.call({"USER.GET", num(enrollNo)}, &r))
        return false;
    *name = DeviceRecords::parseUser(r).name;
    return true;
}

bool status(TerminalSession &s, int item, int *value)
{
    QByteArrayList r;
    // The value is the first field of the answer.
    if (!s.call({"STATUS", num(item)}, &r) || r.isEmpty())
        return false;
    *value = int(toInt(r.first()));
    return true;
}

} // namespace CardItems
