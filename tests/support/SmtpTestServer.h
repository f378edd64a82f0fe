#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QProcess;

// A local SMTP server (python3-aiosmtpd, run with /usr/bin/python3) on a free loopback port,
// speaking implicit TLS, STARTTLS or plain SMTP with a certificate made for the test (openssl),
// optionally asking for a login, which it also takes over a plain connection. Every message it
// accepts is read back as Python's mail parser sees it, and every login attempt with whether it
// came encrypted (see tests/support/smtp_test_server.py). Stopped by its PID when the object goes.
class SmtpTestServer
{
public:
    // RefusesTls offers STARTTLS and refuses it when asked.
    enum Mode { ImplicitTls, StartTls, Plain, RefusesTls };

    // A certificate for 127.0.0.1 and its key, made once per test program.
    struct Certificate {
        QString certFile, keyFile;
    };
    static bool makeCertificate(const QString &folder, Certificate *out, QString *error);

    SmtpTestServer(Mode mode, const Certificate &cert, const QString &user = QString(),
                   const QString &password = QString());
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    bool isRunning() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }

    // Waits until `count` messages arrived (false after `timeoutMs`).
    bool waitForMessages(int count, int timeoutMs = 10000) const;
    // The messages received so far, in order of arrival.
    QList<QJsonObject> messages() const;
    // The login attempts so far ({"login": user, "tls": encrypted then}), in order.
    QList<QJsonObject> logins() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};
