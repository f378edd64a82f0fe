#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// Mail through libcurl's SMTP, on the calling thread (run it on a worker).
//
//   Net::SmtpSettings s{host, port, user, password};      // implicitTls for the SSL switch
//   Net::SmtpMailer mailer(s);
//   mailer.setProgress([](qint64 sent, qint64 total) { ... });
//   for (const QString &to : addresses) {
//       Net::MailMessage m{from, from, {to}, subject, text, html};
//       if (!mailer.send(m, &error)) break;                // error: a sentence for the user
//   }
//
// With implicitTls the connection speaks TLS from its first byte; without it the mailer upgrades
// with STARTTLS whenever the server offers it. A login (a user given) goes only over an encrypted
// connection: a server that offers no STARTTLS, or refuses it, gets no password unless
// allowPlainLogin says so. The server's certificate is always verified (against the system's
// authorities and, when given, an extra CA file) and TLS is 1.2 or later. Messages are
// UTF-8 and say so; header texts that are not ASCII go as RFC 2047 words. The password never
// appears in an error text.
namespace Net {

struct SmtpSettings {
    QString host;
    int port = 587;
    QString user; // no login when empty
    QString password;
    bool implicitTls = false;
    QString caFile; // an extra authority (a company's own server), in PEM
    // The password may cross a connection the server does not encrypt. `plainLoginSetting` is
    // how a user allows it, named in the refusal.
    bool allowPlainLogin = false;
    QString plainLoginSetting;
    int connectTimeoutMs = 10000;
    int timeoutMs = 300000; // a whole message, however large
};

struct MailAttachment {
    QString fileName;
    QByteArray contentType = "application/octet-stream";
    QByteArray data;
};

struct MailMessage {
    QString from;
    QString replyTo; // none when empty
    QStringList to;  // one message to all of them
    QString subject;
    QString text; // the plain part
    QString html; // the HTML part
    QList<MailAttachment> attachments;
    QDateTime date; // the Date header; now when not valid
};

// The message as it goes to the server: RFC 5322 headers and a MIME body, CRLF lines. A plain
// and an HTML part become multipart/alternative; attachments wrap that in multipart/mixed.
// `unsent` adds "X-Unsent: 1", so that a desktop mail program opens the file as a draft.
QByteArray composeMail(const MailMessage &message, bool unsent = false);

// An address fit for the envelope and the headers: something@something, no blanks or control
// characters.
bool isMailAddress(const QString &address);

class SmtpMailer
{
public:
    // Bytes sent of the current message and its size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    explicit SmtpMailer(const SmtpSettings &settings);
    ~SmtpMailer();
    SmtpMailer(const SmtpMailer &) = delete;
    SmtpMailer &operator=(const SmtpMailer &) = delete;

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // When the flag is set the message under way is abandoned within a second.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }

    // Sends one message; the connection is kept for the next one. False with the reason.
    bool send(const MailMessage &message, QString *error = nullptr);
    // The last send failed for the server's or the settings' sake (no connection, login or TLS
    // refused, time-out, a stop), so that the next message would fail as well; false after a
    // failure of that one message (an address refused) or a success.
    bool serverFailed() const { return m_serverFailed; }

private:
    struct Handle;
    SmtpSettings m_settings;
    std::unique_ptr<Handle> m_handle;
    Progress m_progress;
    const std::atomic<bool> *m_stop = nullptr;
    bool m_serverFailed = false;
};

} // namespace Net
