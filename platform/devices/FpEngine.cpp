/*
 * Runs a fingerprint enrolment in the reader over one TerminalSession, which ensureOpen opens on
 * demand. KayitBaslat sends the start request and marks the enrolment running. ProcessEvents then
 * drains the reader's records: it keeps the last image, takes the enrolment index from feature
 * records, and ends the enrolment on the result record or when the connection drops. Failures are
 * kept for lastError.
 */
#include "platform/devices/FpEngine.h"

#include "platform/files/TextFile.h"

#include <QFile>

using TerminalProtocol::toInt;

FpEngineClient::FpEngineClient() = default;
FpEngineClient::~FpEngineClient()
{
    m_session.disconnect();
}

void FpEngineClient::setReader(const QString &host, int port)
{
    m_host = host;
    m_port = port;
    m_session.disconnect();
}

bool FpEngineClient::ensureOpen()
{
    if (m_session.isConnected())
        return true;
    // A port above zero selects a direct TCP connection; the default of 0 uses the endpoint mapped
    // to FPREADER.
    const bool ok = m_port > 0 ? m_session.connectTo(m_host, m_port, -1, 0, "reader")
                               : m_session.connectMapped(QStringLiteral("FPREADER"), -1, 0, "reader");
    if (!ok)
        m_error = m_session.lastError();
    return ok;
}

int FpEngineClient::MotorHazirla()
{
    return ensureOpen() ? 0 : -1;
}

void FpEngineClient::KayitSifirla()
{
    m_registering = false;
    m_enrollIndex = 0;
    if (m_session.isConnected())
        m_session.call({"ENROL.RESET"}); // also skips what is left of an enrolment in progress
}

void FpEngineClient::KayitBaslat()
{
    if (!ensureOpen())
        return;
    if (!m_session.beginList({"ENROL.START", m_version.toUtf8(), QByteArray::number(m_count)})) {
        m_error = m_session.lastError();
        return;
    }
    m_registering = true;
    // Starts at count plus one, e.g. 4 for the default count of 3, until a FEATURE record sets it.
    m_enrollIndex = m_count + 1;
}

bool FpEngineClient::ResimKaydet(const QString &fileName)
{
    if (m_image.isEmpty())
        return false;
    // A finger's image is the person's own.
    return saveFileAtomically(fileName, m_image, nullptr, FileAccess::OwnerOnly);
}

void FpEngineClient::SablonMetneCevir(const QByteArray &tmpl, QString &text)
{
    text = QString::fromLatin1(tmpl.toBase64());
}

int FpEngineClient::ProcessEvents(int waitMs)
{
    int delivered = 0;
    int wait = waitMs;
    while (m_registering && m_session.recordReady(wait)) {
        // Only the first record is waited for; later passes take just what is already pending.
        wait = 0;
        QByteArrayList f;
        if (!m_session.nextRecord(&f)) {
            // The reader went away in the middle of an enrolment: that enrolment failed.
            if (!m_session.isConnected()) {
                m_error = m_session.lastError();
                m_registering = false;
                // The lost enrolment counts as a delivered event and reaches OnEnroll as result 0
                // with an empty template.
                ++delivered;
                if (OnEnroll)
                    OnEnroll(0, QByteArray());
            }
            break;
        }
        ++delivered;
        const QByteArray kind = f.value(0);
        if (kind == "IMAGE") {
            m_image = QByteArray::fromHex(f.value(1));
            if (OnImageReceived)
                OnImageReceived();
        } else if (kind == "FEATURE") {
            m_enrollIndex = int(toInt(f.value(2)));
            if (OnFeatureInfo)
                OnFeatureInfo(int(toInt(f.value(1))));
        } else if (kind == "ENROLL") {
            // Cleared before the handler runs, so OnEnroll sees IsRegister() answer false.
            m_registering = false;
            if (OnEnroll)
                OnEnroll(int(toInt(f.value(1))), QByteArray::fromHex(f.value(2)));
        }
    }
    return delivered;
}
