#pragma once
#include "platform/devices/TerminalLink.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The fingerprint engine of the desk reader used to enrol fingers at the PC. An enrolment runs in
// the reader: after KayitBaslat it reports each scan (image, then feature info) and at the end the
// enrolment result with the template. Events reach the handlers below on the thread that calls
// ProcessEvents (a screen calls it from a timer), so no handler ever runs on a foreign thread.
class IFpEngine
{
public:
    virtual ~IFpEngine() = default;

    virtual int MotorHazirla() = 0;                              // prepares the engine; the answer is informative only
    virtual void setFPEngineVersion(const QString &version) = 0; // "10" or "9"
    virtual QString FPEngineVersion() const = 0;
    virtual void KayitSifirla() = 0;
    virtual void setEnrollCount(int count) = 0;
    virtual int EnrollCount() const = 0;
    virtual void KayitBaslat() = 0;
    virtual bool ResimKaydet(const QString &fileName) = 0; // the last finger image, as BMP
    virtual void SablonMetneCevir(const QByteArray &tmpl, QString &text) = 0;
    virtual bool IsRegister() const = 0; // an enrolment is running
    virtual int EnrollIndex() const = 0; // scans still to come, plus one

    // Delivers pending events; waits up to waitMs for the first. Answers the number delivered.
    virtual int ProcessEvents(int waitMs) = 0;

    std::function<void()> OnImageReceived;
    std::function<void(int quality)> OnFeatureInfo;                   // non-zero: poor quality
    std::function<void(int result, const QByteArray &tmpl)> OnEnroll; // 0: failed
};

// The reader is reached at the endpoint named "FPREADER" (DeviceEndpoints) unless set here.
class FpEngineClient : public IFpEngine
{
public:
    FpEngineClient();
    ~FpEngineClient() override;
    void setReader(const QString &host, int port);
    void setTimeouts(const DeviceTimeouts &timeouts) { m_session.setTimeouts(timeouts); }
    QString lastError() const { return m_error; }

    int MotorHazirla() override;
    void setFPEngineVersion(const QString &version) override { m_version = version; }
    QString FPEngineVersion() const override { return m_version; }
    void KayitSifirla() override;
    void setEnrollCount(int count) override { m_count = count; }
    int EnrollCount() const override { return m_count; }
    void KayitBaslat() override;
    bool ResimKaydet(const QString &fileName) override;
    void SablonMetneCevir(const QByteArray &tmpl, QString &text) override;
    bool IsRegister() const override { return m_registering; }
    int EnrollIndex() const override { return m_enrollIndex; }
    int ProcessEvents(int waitMs) override;

private:
    bool ensureOpen();
    TerminalSession m_session;
    QString m_host;
    int m_port = 0;
    QString m_version = QStringLiteral("10");
    int m_count = 3;
    bool m_registering = false;
    int m_enrollIndex = 0;
    QByteArray m_image;
    QString m_error;
};
