/*
 * Builds a MIME message and delivers it over SMTP with libcurl. composeMail writes the headers,
 * then body() nests quoted-printable text parts and base64 attachments in multipart/alternative
 * and multipart/mixed parts. SmtpMailer::send checks the settings and addresses, and keeps one
 * curl handle in Handle that it resets and reuses across sends. It streams the composed bytes
 * through readUpload, and onProgress reports progress and watches the stop flag. Each curl result
 * becomes a message with the password masked, and m_serverFailed records the server flag that fail
 * was given.
 */
#include "platform/net/SmtpMailer.h"

#include "platform/net/Curl.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>
#include <curl/curl.h>

namespace Net {

namespace {

const QByteArray Crlf = "\r\n";

// Printable ASCII plus tab passes; any other control character, or anything past "~", forces
// encoding.
bool isAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// A header text as it may stand in a header: as it is when plain ASCII, else RFC 2047 words of
// whole characters, each word at most 75 characters, folded onto continuation lines.
QByteArray headerText(const QString &text)
{
    // Line breaks become spaces, so a value cannot start a new header line.
    QString plain = text;
    plain.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (isAscii(plain))
        return plain.toLatin1();
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += Crlf + ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A surrogate pair is taken as one unit, so no encoded word splits a character.
        qsizetype n = plain.at(i).isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        const QByteArray ch = plain.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + ch.size() > 45) // 60 base64 characters and 12 of the frame
            flush();
        chunk += ch;
    }
    flush();
    return out;
}

QByteArray header(const QByteArray &name, const QByteArray &value)
{
    return name + ": " + value + Crlf;
}

// RFC 5322 date with the English names the standard asks for, in local time with its offset.
QByteArray mailDate(const QDateTime &when)
{
    // An invalid date means the current time.
    const QDateTime t = when.isValid() ? when : QDateTime::currentDateTime();
    // The offset is in minutes: UTC+03:00 gives 180 and the zone "+0300", and -90 gives "-0130".
    const int offset = t.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    // QLocale::c() keeps the day and month names in English whatever the system locale.
    return (QLocale::c().toString(t, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

// Quoted-printable of UTF-8 text with CRLF lines of at most 76 characters. A dot that begins a
// line is encoded as well, so the body never ends the SMTP data early.
QByteArray quotedPrintable(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    QString normalized = text;
    // Every line-end form becomes "\n" first, so each one is written as exactly one CRLF.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QList<QByteArray> lines = normalized.toUtf8().split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QByteArray &line = lines[l];
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // Printable ASCII stays literal except "="; space and tab stay literal too, unless
            // they end the line (a final space becomes "=20"). A "." that opens a line is encoded.
            if ((b >= 33 && b <= 126 && b != '=' && !(b == '.' && current.isEmpty())) ||
                ((b == ' ' || b == '\t') && !last))
                piece = QByteArray(1, char(b));
            else
                piece = QByteArray("=") + hex[b >> 4] + hex[b & 0xF];
            // A limit of 75 leaves room for the "=" soft break within 76. After the break the
            // piece opens a new line, so a "." there is encoded again.
            if (current.size() + piece.size() > 75) {
                out += current + "=" + Crlf;
                current.clear();
                if (piece == ".")
                    piece = "=2E";
            }
            current += piece;
        }
        out += current;
        if (l + 1 < lines.size())
            out += Crlf;
    }
    // Every source line ends with CRLF, including the last.
    return out + Crlf;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Writes 76 base64 characters per line, each line ended by CRLF; empty data gives empty
    // output.
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + Crlf;
    return out;
}

QByteArray newBoundary()
{
    // Four random 32-bit numbers in hex follow a fixed prefix, so each multipart gets its own
    // boundary.
    QByteArray b = "=_rv_";
    for (int i = 0; i < 4; ++i)
        b += QByteArray::number(QRandomGenerator::global()->generate(), 16);
    return b;
}

QByteArray textPart(const QByteArray &subtype, const QString &text)
{
    return header("Content-Type", "text/" + subtype + "; charset=UTF-8") +
           header("Content-Transfer-Encoding", "quoted-printable") + Crlf + quotedPrintable(text);
}

QByteArray multipart(const QByteArray &subtype, const QList<QByteArray> &parts)
{
    const QByteArray boundary = newBoundary();
    // Each part follows a "--boundary" line, and every part already ends in CRLF, so each
    // delimiter starts on its own line.
    QByteArray out = header("Content-Type", "multipart/" + subtype + "; boundary=\"" + boundary + "\"") + Crlf;
    for (const QByteArray &p : parts)
        out += "--" + boundary + Crlf + p;
    return out + "--" + boundary + "--" + Crlf;
}

// A file name parameter: quoted when plain ASCII, else RFC 2231 UTF-8.
QByteArray fileNameParameter(const QByteArray &name, const QString &fileName)
{
    QString plain = fileName;
    // Control characters, double quotes and backslashes are removed, so the name cannot leave the
    // quoted string or the header.
    plain.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\"\\\\]")));
    if (isAscii(plain))
        return name + "=\"" + plain.toLatin1() + "\"";
    // Every byte that is not unreserved ASCII is percent-encoded: "ö.pdf" becomes
    // "name*=UTF-8''%C3%B6.pdf".
    return name + "*=UTF-8''" + plain.toUtf8().toPercentEncoding();
}

QByteArray attachmentPart(const MailAttachment &a)
{
    QByteArray type = a.contentType.isEmpty() ? QByteArray("application/octet-stream") : a.contentType;
    // CR and LF are removed from a caller's type, so it cannot add header lines.
    type.replace('\r', "").replace('\n', "");
    return header("Content-Type", type + "; " + fileNameParameter("name", a.fileName)) +
           header("Content-Transfer-Encoding", "base64") +
           header("Content-Disposition", "attachment; " + fileNameParameter("filename", a.fileName)) + Crlf +
           base64Lines(a.data);
}

QByteArray domainOf(const QString &address)
{
    const QString d = address.section(QLatin1Char('@'), -1).trimmed();
    // Falls back to a fixed domain when the text after the last "@" is empty or not ASCII. An
    // address without "@" yields the whole address.
    return isAscii(d) && !d.isEmpty() ? d.toLatin1() : QByteArray("rostervale.local");
}

QByteArray body(const MailMessage &m)
{
    QList<QByteArray> alternatives;
    // A plain part is written when there is text, or when there is no HTML, so the message always
    // has a body part. With both, plain comes first and HTML last, since multipart/alternative
    // lists parts from least to most preferred.
    if (!m.text.isEmpty() || m.html.isEmpty())
        alternatives << textPart("plain", m.text);
    if (!m.html.isEmpty())
        alternatives << textPart("html", m.html);
    // A single alternative is used bare, without a multipart wrapper.
    QByteArray content = alternatives.size() == 1 ? alternatives.first() : multipart("alternative", alternatives);
    if (m.attachments.isEmpty())
        return content;
    QList<QByteArray> parts{content};
    for (const MailAttachment &a : m.attachments)
        parts << attachmentPart(a);
    return multipart("mixed", parts);
}

struct Upload {
    const QByteArray *data = nullptr;
    qsizetype offset = 0;
};

// Read callback: copies the next slice of the composed message, and a return of 0 tells curl the
// data is complete.
size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data->size() - u->offset);
    memcpy(buffer, u->data->constData() + u->offset, size_t(n));
    u->offset += n;
    return size_t(n);
}

struct ProgressData {
    const SmtpMailer::Progress *progress = nullptr;
    const std::atomic<bool> *stop = nullptr;
    qint64 total = 0;
};

// Only the upload count is reported; it is capped at total, so progress never goes past the
// message size.
int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto *p = static_cast<ProgressData *>(user);
    if (p->stop && p->stop->load())
        return 1;
    if (p->progress && *p->progress)
        (*p->progress)(std::min<qint64>(qint64(ulnow), p->total), p->total);
    return 0;
}

// The host as it may stand in the URL: a name, an IPv4 address or a bracketed IPv6 address.
bool urlHost(const QString &host, QByteArray *out)
{
    // Accepts a plain name or IPv4 address, or an IPv6 form made only of hex digits, colons and
    // dots. A host with any other character, such as a space or "/", is refused before it reaches
    // the URL.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]+$"));
    static const QRegularExpression v6(QStringLiteral("^\\[?[0-9A-Fa-f:.]+\\]?$"));
    const QString h = host.trimmed();
    if (name.match(h).hasMatch()) {
        *out = h.toLatin1();
        return true;
    }
    if (h.contains(QLatin1Char(':')) && v6.match(h).hasMatch()) {
        QString bare = h;
        bare.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        *out = "[" + bare.toLatin1() + "]";
        return true;
    }
    return false;
}

} // namespace

bool isMailAddress(const QString &address)
{
    // Checks only for one "@" with non-empty parts on both sides, and none of white space, control
    // characters or the listed separators. The form of the domain is not checked.
    static const QRegularExpression re(
        QStringLiteral("^[^\\s<>()\\[\\],;:\"@\\x00-\\x1f\\x7f]+@[^\\s<>()\\[\\],;:\"@\\x00-\\x1f\\x7f]+$"));
    return re.match(address).hasMatch();
}

QByteArray composeMail(const MailMessage &m, bool unsent)
{
    QByteArray out;
    out += header("Date", mailDate(m.date));
    if (!m.from.trimmed().isEmpty()) // a draft may leave the sender to the mail program
        out += header("From", m.from.trimmed().toUtf8());
    if (!m.replyTo.trimmed().isEmpty())
        out += header("Reply-To", m.replyTo.trimmed().toUtf8());
    QStringList to;
    for (const QString &a : m.to)
        to << a.trimmed();
    // Recipients are joined by a comma and a folding break, one address per line, as raw UTF-8.
    out += header("To", to.join(QStringLiteral(",\r\n ")).toUtf8());
    out += header("Subject", headerText(m.subject));
    // The Message-ID is built from the time in milliseconds and a random 64-bit number, both in
    // base 36, at the sender's domain.
    out += header("Message-ID", "<" + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + "." +
                                    QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@" +
                                    domainOf(m.from) + ">");
    if (unsent)
        out += header("X-Unsent", "1");
    out += header("MIME-Version", "1.0");
    return out + body(m);
}

// Owns the easy handle so it is released with the mailer; it is created on the first send and
// reused by later ones.
struct SmtpMailer::Handle {
    CURL *curl = nullptr;
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

SmtpMailer::SmtpMailer(const SmtpSettings &settings) : m_settings(settings), m_handle(std::make_unique<Handle>())
{
    initialize();
}

SmtpMailer::~SmtpMailer() = default;

bool SmtpMailer::send(const MailMessage &message, QString *error)
{
    const SmtpSettings &s = m_settings;
    // Cleared first, so a flag from an earlier send does not carry into this call's result.
    m_serverFailed = false;
    // Every failure goes through here. The password is masked wherever it appears in the text, and
    // server=false marks problems that lie with the message rather than the server or its
    // settings.
    const auto fail = [&](QString text, bool server = true) {
        if (!s.password.isEmpty())
            text.replace(s.password, QStringLiteral("****"));
        if (error)
            *error = text;
        m_serverFailed = server;
        return false;
    };
    QByteArray host;
    if (!urlHost(s.host, &host))
        return fail(QStringLiteral("Posta sunucusunun adı geçersiz: \"%1\".").arg(s.host.trimmed()));
    if (s.port <= 0 || s.port > 65535)
        return fail(QStringLiteral("Posta sunucusunun port numarası geçersiz: %1.").arg(s.port));
    if (!isMailAddress(message.from.trimmed()))
        return fail(QStringLiteral("Gönderen adresi geçersiz: \"%1\".").arg(message.from.trimmed()));
    if (message.to.isEmpty())
        return fail(QStringLiteral("İletinin alıcısı yok."), false);
    for (const QString &a : message.to)
        if (!isMailAddress(a.trimmed()))
            return fail(QStringLiteral("Alıcı adresi geçersiz: \"%1\".").arg(a.trimmed()), false);

    // The system's authorities, and the company's own when one is named.
    QByteArray authorities;
    // The named file is read before any network work, so an unreadable file fails at once.
    if (!s.caFile.trimmed().isEmpty()) {
        QFile f(s.caFile.trimmed());
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Sertifika dosyası okunamadı: %1").arg(s.caFile.trimmed()));
        authorities = f.readAll();
    }

    if (!m_handle->curl)
        m_handle->curl = curl_easy_init();
    CURL *c = m_handle->curl;
    if (!c)
        return fail(QStringLiteral("Posta gönderimi hazırlanamadı."));
    // The reset clears every option set by the previous send, while the handle keeps its live
    // connections and caches.
    curl_easy_reset(c);

    const QByteArray where = host + ":" + QByteArray::number(s.port);
    const QByteArray url = (s.implicitTls ? "smtps://" : "smtp://") + where;
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    const QByteArray from = "<" + message.from.trimmed().toUtf8() + ">";
    curl_slist *rcpt = nullptr;
    for (const QString &a : message.to)
        rcpt = curl_slist_append(rcpt, QByteArray("<" + a.trimmed().toUtf8() + ">").constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(rcpt, curl_slist_free_all);

    const QByteArray data = composeMail(message);
    // upload, progress and reason live in this stack frame and are used only during
    // curl_easy_perform.
    Upload upload{&data, 0};
    ProgressData progress{&m_progress, m_stop, data.size()};
    char reason[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // TLS whenever the server can; a login insists on it unless the settings allow a plain one
    // (CURLUSESSL_TRY would log in over the plain connection when STARTTLS is missing or refused).
    const bool plainRefused = !s.implicitTls && !user.isEmpty() && !s.allowPlainLogin;
    // Example: with port 587, a user set and allowPlainLogin false, STARTTLS is required and the
    // login never goes out in clear text. With no user, a refused STARTTLS still sends the mail
    // unencrypted.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(s.implicitTls || plainRefused ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // TLS 1.2 is the lowest version accepted.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray bundle;
    // CAINFO_BLOB replaces curl's default bundle, so the system bundle is read first and the named
    // file is appended, and authorities from both are accepted. If curl reports no bundle path, or
    // it cannot be read, only the named file counts. With NOCOPY, curl reads bundle in place, and
    // bundle lives until perform ends.
    if (!authorities.isEmpty()) {
        char *system = nullptr;
        curl_easy_getinfo(c, CURLINFO_CAINFO, &system);
        if (system) {
            QFile f(QString::fromLocal8Bit(system));
            if (f.open(QIODevice::ReadOnly))
                bundle = f.readAll() + "\n";
        }
        bundle += authorities;
        curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(s.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.timeoutMs));
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);

    const CURLcode rc = curl_easy_perform(c);
    // The error buffer points into this stack frame; it is detached so that later use of the
    // reused handle cannot write to it.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (rc == CURLE_OK) {
        // A final report at the full size, so listeners always see completion.
        if (m_progress)
            m_progress(data.size(), data.size());
        return true;
    }
    const QString detail = reason[0] ? QString::fromUtf8(reason).trimmed() : QString::fromUtf8(curl_easy_strerror(rc));
    const QString server = QString::fromLatin1(where);
    switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK:
        return fail(QStringLiteral("Posta gönderimi durduruldu."));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return fail(QStringLiteral("Posta sunucusuna bağlanılamadı (%1): %2").arg(server, detail));
    case CURLE_LOGIN_DENIED:
        return fail(QStringLiteral("Posta sunucusu (%1) kullanıcı adını ya da parolayı kabul etmedi.").arg(server));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return fail(QStringLiteral("Posta sunucusunun (%1) sertifikası doğrulanamadı: %2").arg(server, detail));
    case CURLE_USE_SSL_FAILED:
        // A refused STARTTLS gets its own message only when it kept a password from being sent;
        // plainLoginSetting, when given, is appended as a hint.
        if (plainRefused) {
            QString text = QStringLiteral("Posta sunucusu (%1) şifreli bağlantıya (STARTTLS) geçmedi; parola "
                                          "şifresiz bir bağlantıdan gönderilmedi.")
                               .arg(server);
            if (!s.plainLoginSetting.isEmpty())
                text +=
                    QStringLiteral(" Sunucu yalnızca şifresiz bağlantı kabul ediyorsa: %1.").arg(s.plainLoginSetting);
            return fail(text);
        }
        // In every other case it is reported like any other TLS failure.
        [[fallthrough]];
    case CURLE_SSL_CONNECT_ERROR:
        return fail(QStringLiteral("Posta sunucusuyla (%1) güvenli bağlantı kurulamadı: %2").arg(server, detail));
    default:
        // Any other curl error is passed with server=false.
        return fail(QStringLiteral("İleti posta sunucusuna (%1) gönderilemedi: %2").arg(server, detail), false);
    }
}

} // namespace Net
