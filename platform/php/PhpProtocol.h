#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

// What the program and its script runner `rvphp` say to each other. The program writes one
// request to the runner's standard input and closes it; the runner answers on its standard
// output with frames: a type byte, the payload's length (4 bytes, little endian), the payload.
//
//   W  the beginning of one write of the script (at most PieceSize bytes)
//   C  the next piece of the same write
//   L  an error or warning line of the engine (UTF-8, at most PieceSize bytes)
//   E  the end: one byte 1 (the script ran to its end) or 0, then the exit status (4 bytes)
namespace PhpProtocol {

constexpr quint32 Magic = 0x52565048; // "RVPH"
constexpr quint32 Version = 1;
constexpr qsizetype PieceSize = qsizetype(1) << 20;
constexpr qsizetype HeaderSize = 5;

enum FrameType : char { Write = 'W', WriteMore = 'C', Log = 'L', End = 'E' };

struct Request {
    QString iniFolder;      // where php.ini is looked for (the program folder)
    QString script;         // a full path
    qint64 memoryLimit = 0; // bytes; 0 leaves PHP's own
    QList<QPair<QString, QString>> variables;
};

inline QByteArray encodeRequest(const Request &r)
{
    QByteArray data;
    QDataStream s(&data, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << Magic << Version << r.iniFolder << r.script << r.memoryLimit << quint32(r.variables.size());
    for (const auto &[name, value] : r.variables)
        s << name << value;
    return data;
}

inline bool decodeRequest(const QByteArray &data, Request *r)
{
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    s >> magic >> version >> r->iniFolder >> r->script >> r->memoryLimit >> count;
    if (s.status() != QDataStream::Ok || magic != Magic || version != Version)
        return false;
    r->variables.clear();
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        QString name, value;
        s >> name >> value;
        r->variables.append({name, value});
    }
    return s.status() == QDataStream::Ok && s.atEnd();
}

inline void appendFrame(QByteArray &out, char type, QByteArrayView payload)
{
    const quint32 n = quint32(payload.size());
    const char header[HeaderSize] = {type, char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff),
                                     char((n >> 24) & 0xff)};
    out.append(header, HeaderSize);
    out.append(payload);
}

// The end frame's payload.
inline QByteArray endPayload(bool ok, int exitStatus)
{
    const quint32 s = quint32(exitStatus);
    const char p[5] = {char(ok ? 1 : 0), char(s & 0xff), char((s >> 8) & 0xff), char((s >> 16) & 0xff),
                       char((s >> 24) & 0xff)};
    return QByteArray(p, 5);
}
inline bool readEndPayload(const QByteArray &p, bool *ok, int *exitStatus)
{
    if (p.size() != 5)
        return false;
    *ok = p.at(0) == 1;
    quint32 s = 0;
    for (int i = 4; i >= 1; --i)
        s = (s << 8) | uchar(p.at(i));
    *exitStatus = int(s);
    return true;
}

// Cuts the bytes read from the runner into frames.
class FrameReader
{
public:
    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next whole frame; false while none is whole.
    bool next(char *type, QByteArray *payload)
    {
        if (m_buffer.size() - m_pos < HeaderSize)
            return compact();
        const auto *h = reinterpret_cast<const uchar *>(m_buffer.constData() + m_pos);
        const qsizetype n =
            qsizetype(h[1]) | (qsizetype(h[2]) << 8) | (qsizetype(h[3]) << 16) | (qsizetype(h[4]) << 24);
        if (n > PieceSize) { // no frame is longer: what follows cannot be read
            m_broken = true;
            return false;
        }
        if (m_buffer.size() - m_pos - HeaderSize < n)
            return compact();
        *type = char(h[0]);
        *payload = m_buffer.mid(m_pos + HeaderSize, n);
        m_pos += HeaderSize + n;
        return true;
    }
    // A header announced more than a frame holds.
    bool broken() const { return m_broken; }

private:
    bool compact()
    {
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        return false;
    }
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_broken = false;
};

} // namespace PhpProtocol
