#pragma once
#include "platform/devices/TerminalLink.h"

#include <QString>
#include <memory>

// The face-terminal library: one entry point that takes a device description text
// ('DeviceInfo(dev_id = "0" ... ip_address = "..." port_number = "..." password = "...")') and a
// command text ("GetRecord(...)", "DeleteAllRecord()", "GetDeviceInfo()", "InitDeviceAdmin()"),
// and gives back a reply text: a first line with result="success" (or another result), one line
// per record (time="...", id="...", status="...", workcode="...") and a closing line.
class IHwDevComm
{
public:
    virtual ~IHwDevComm() = default;
    // *reply receives the reply text (lines ended by CR LF); *value an integer the callers ignore.
    virtual int HwDev_Execute(const QString &device, int deviceLength, const QString &command, int commandLength,
                              QString *reply, int *value, int flags) = 0;
};

class HwDevCommClient : public IHwDevComm
{
public:
    void setTimeouts(const DeviceTimeouts &timeouts) { m_timeouts = timeouts; }

    // The library as the programs find it: present when the file "HwDevComm.dll" is in the folder
    // (name matched without regard to case); null otherwise.
    static std::unique_ptr<IHwDevComm> load(const QString &folder);
    static QString libraryFileName() { return QStringLiteral("HwDevComm.dll"); }

    int HwDev_Execute(const QString &device, int deviceLength, const QString &command, int commandLength,
                      QString *reply, int *value, int flags) override;

private:
    DeviceTimeouts m_timeouts = DeviceTimeouts::defaults();
};
