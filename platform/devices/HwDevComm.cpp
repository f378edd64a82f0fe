/*
 * Serves the face-terminal entry point over a TerminalSession. HwDev_Execute reads the key="value"
 * pairs of the device text, connects to the terminal by IP, sends the command in a FACE list
 * request, and joins the first field of each record into CR LF lines. Every failure becomes one
 * result="fail" line and a return of -1.
 */
#include "platform/devices/HwDevComm.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

std::unique_ptr<IHwDevComm> HwDevCommClient::load(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.compare(libraryFileName(), Qt::CaseInsensitive) == 0)
            return std::make_unique<HwDevCommClient>();
    return nullptr;
}

static QHash<QString, QString> deviceFields(const QString &device)
{
    // Keys are lowercased so lookups ignore case; a repeated key keeps its last value.
    static const QRegularExpression pair(QStringLiteral(R"re((\w+)\s*=\s*"([^"]*)")re"));
    QHash<QString, QString> out;
    for (auto it = pair.globalMatch(device); it.hasNext();) {
        const auto m = it.next();
        out.insert(m.captured(1).toLower(), m.captured(2));
    }
    return out;
}

static QString failure(const QString &reason)
{
    // Quotes in the reason become apostrophes so they cannot end the quoted value early.
    return QStringLiteral("result=\"fail\" reason=\"%1\"\r\n")
        .arg(QString(reason).replace(QLatin1Char('"'), QLatin1Char('\'')));
}

int HwDevCommClient::HwDev_Execute(const QString &device, int deviceLength, const QString &command, int commandLength,
                                   QString *reply, int *value, int)
{
    // A negative length takes the whole text, and so does a length past its end.
    const QString dev = deviceLength >= 0 ? device.left(deviceLength) : device;
    const QString cmd = commandLength >= 0 ? command.left(commandLength) : command;
    if (value)
        *value = 0;
    const QHash<QString, QString> f = deviceFields(dev);
    QString text;
    int rc = -1;
    bool portOk = false;
    const int port = f.value(QStringLiteral("port_number")).trimmed().toInt(&portOk);
    // Only comm_type "ip" with a numeric port is served; anything else fails with reason device.
    if (f.value(QStringLiteral("comm_type")).compare(QLatin1String("ip"), Qt::CaseInsensitive) != 0 || !portOk) {
        text = failure(QStringLiteral("device"));
    } else {
        TerminalSession s;
        s.setTimeouts(m_timeouts);
        // An empty password value is sent as 0: a terminal with a password refuses it.
        const qint64 password = f.value(QStringLiteral("password")).trimmed().toLongLong();
        if (!s.connectTo(f.value(QStringLiteral("ip_address")).trimmed(), port, password, 0, "face")) {
            text = failure(s.lastError());
        } else if (!s.beginList({"FACE", cmd.toUtf8()})) {
            text = failure(s.lastError());
        } else {
            QByteArrayList line;
            while (s.nextRecord(&line))
                text += QString::fromUtf8(line.value(0)) + QStringLiteral("\r\n");
            // A false nextRecord on a live session only ends the list.
            if (!s.isConnected())
                text = failure(s.lastError()); // a reply cut short is no reply
            else
                rc = 0;
        }
        s.disconnect();
    }
    if (reply)
        *reply = text;
    return rc;
}
