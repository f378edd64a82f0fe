#pragma once
#include "platform/net/SmtpMailer.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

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
    bool sifrelenmemisGiris = false; // SifrelenmemisGiris: the login may go over a connection the server does not encrypt
};

// The scheduled transfers of [Transfer] in the same file.
struct TransferAyarlari {
    static constexpr int SaatSayisi = 10;
    bool otoTransfer = false;    // OtoTransfer
    bool aktarimPeriyot = false; // AktarimPeriyot
    int periyot = 0;             // Periyot: minutes between periodic transfers
    QString parametre;           // Parametre: the outside transfer program's command line
    // Zaman1 .. Zaman10: the fixed transfer times; 00:00 switches a time off.
    std::array<QTime, SaatSayisi> zamanlar = [] {
        std::array<QTime, SaatSayisi> z;
        z.fill(QTime(0, 0));
        return z;
    }();
};
// Tarih1 .. Tarih10: the day on which each fixed time last started a transfer.
using AktarimTarihleri = std::array<QDate, TransferAyarlari::SaatSayisi>;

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

// [Transfer] with its defaults; a time that cannot be read is 00:00 (off).
TransferAyarlari TransferOku(const QString &otoMailIni);
// Tarih1 .. Tarih10 ("dd.mm.yyyy"); a missing or unreadable date is `varsayilan`.
AktarimTarihleri TarihleriOku(const QString &otoMailIni, const QDate &varsayilan);
// Writes Tarih<n> (n = 1 .. 10).
bool TarihYaz(const QString &otoMailIni, int n, const QDate &tarih, QString *hata = nullptr);
// "Kaydet ve Kapat": every key of both sections that the screen edits ([Mail] without Baslik,
// SMTP_CAFile and SifrelenmemisGiris, which it never writes; [Transfer] without the dates). The booleans of
// [Transfer] go as -1 or 0. A file that gets a password is readable by its owner only from its
// first byte.
bool Yaz(const QString &otoMailIni, const MailAyarlari &mail, const TransferAyarlari &transfer,
         QString *hata = nullptr);

// "dd.mm.yyyy" and "hh:mm", whatever the desktop's settings are.
QString TarihMetni(const QDate &tarih);
QString SaatMetni(const QTime &saat);

} // namespace OtoMailDeposu
