#pragma once
#include "platform/net/SmtpMailer.h"

#include <QString>

// The mail server settings of [Mail] in Dosyalar\OtoMail.ini, used by the report mail and the
// scheduled reports. The file keeps the server's password: it is made readable by its owner
// only, and the password never goes into a log or a message.
struct MailAyarlari {
    bool otoRapor = false;                            // OtoRapor
    QString sunucu;                                   // SMTP_Server
    QString kullanici;                                // SMTP_User
    QString parola;                                   // SMTP_Password
    QString port = QStringLiteral("587");             // SMTP_Port, as text
    QString kimden;                                   // Kimden: sender and reply-to
    bool ssl = false;                                 // SSL_Durum: implicit TLS
    QString baslik = QStringLiteral("Tessaro Rapor"); // Baslik: subject prefix (read only)
    QString sertifikaDosyasi;                         // SMTP_CAFile: an extra authority for a company's own server
};

namespace OtoMailDeposu {

// [Mail] of the file with its defaults. A file that holds a password and that others may read
// is made readable by its owner only.
MailAyarlari Oku(const QString &otoMailIni);
// A mail server is configured (SMTP_Server not blank).
bool SunucuVar(const MailAyarlari &a);
// The port text as a number: 25 when it is not a number.
int Port(const QString &metin);
// The mailer's settings. A relative CA file is taken under the program folder.
Net::SmtpSettings SmtpAyarlari(const MailAyarlari &a);

} // namespace OtoMailDeposu
