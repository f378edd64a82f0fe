#pragma once
// The test build of a program: its own code, with the test hooks set from the environment before
// it starts. Only the test launchers read these variables; the shipped programs never do.
//   RV_KESME_NOKTASI="<point>[:<n>[:bekle]]"   a kill point (platform/hooks/KillPoint.h)
//   RV_DEVICE_CONNECT_TIMEOUT_MS, RV_DEVICE_READ_TIMEOUT_MS   the device clients' time-outs
//   RV_DEVICE_ENDPOINTS="COM3=127.0.0.1:47103;USB=..."      serial and USB terminals redirected
#include "platform/devices/TerminalLink.h"
#include "platform/hooks/KillPoint.h"

#include <QtGlobal>

inline void testKancalariniKur()
{
    KillPoint::armFromText(qgetenv("RV_KESME_NOKTASI"));
    DeviceTimeouts t = DeviceTimeouts::defaults();
    bool ok = false;
    if (const int v = qEnvironmentVariableIntValue("RV_DEVICE_CONNECT_TIMEOUT_MS", &ok); ok && v > 0)
        t.connectMs = v;
    if (const int v = qEnvironmentVariableIntValue("RV_DEVICE_READ_TIMEOUT_MS", &ok); ok && v > 0)
        t.readMs = v;
    DeviceTimeouts::setDefaults(t);
    DeviceEndpoints::loadText(qEnvironmentVariable("RV_DEVICE_ENDPOINTS"));
}
