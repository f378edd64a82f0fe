/*
 * Reads and writes the [Mail] and [Transfer] sections of the mail settings INI file through
 * IniFile. It turns their text keys into MailAyarlari, TransferAyarlari and the per-time
 * last-transfer dates, and turns MailAyarlari into the mailer's Net::SmtpSettings. Each call opens
 * the file by its path and keeps nothing between calls, so Oku, TransferOku and TarihleriOku can
 * run in any order. Dates and times go to the file in fixed formats built here, not in the
 * desktop's format.
 */
#include "attendance/OtoMailDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

namespace OtoMailDeposu {

namespace {
const QString Bolum = QStringLiteral("Mail");
const QString TransferBolumu = QStringLiteral("Transfer");
const QString TarihBicimi = QStringLiteral("dd.MM.yyyy");

// Builds numbered key names: anahtar("Zaman", 3) gives "Zaman3". The loops below run n from 1 to
// SaatSayisi, one key for each array slot n - 1.
QString anahtar(const char *ad, int n)
{
    return QLatin1String(ad) + QString::number(n);
}

} // namespace

MailAyarlari Oku(const QString &otoMailIni)
{
    const IniFile ini(otoMailIni);
    MailAyarlari a;
    a.otoRapor = ini.readBool(Bolum, QStringLiteral("OtoRapor"), false);
    a.sunucu = ini.readString(Bolum, QStringLiteral("SMTP_Server"));
    a.kullanici = ini.readString(Bolum, QStringLiteral("SMTP_User"));
    a.parola = ini.readString(Bolum, QStringLiteral("SMTP_Password"));
    // The member values serve as defaults, so a missing SMTP_Port stays "587" and a missing Baslik
    // keeps the built-in subject prefix.
    a.port = ini.readString(Bolum, QStringLiteral("SMTP_Port"), a.port);
    a.kimden = ini.readString(Bolum, QStringLiteral("Kimden"));
    a.ssl = ini.readBool(Bolum, QStringLiteral("SSL_Durum"), false);
    a.baslik = ini.readString(Bolum, QStringLiteral("Baslik"), a.baslik);
    a.sertifikaDosyasi = ini.readString(Bolum, QStringLiteral("SMTP_CAFile"));
    a.sifrelenmemisGiris = ini.readBool(Bolum, QStringLiteral("SifrelenmemisGiris"), false);
    // A file that holds a password is no one else's to read.
    if (!a.parola.isEmpty())
        restrictToOwner(otoMailIni);
    return a;
}

bool SunucuVar(const MailAyarlari &a)
{
    return !a.sunucu.trimmed().isEmpty();
}

// StrToIntDef falls back to 25 for text that is not a number, so "abc" gives 25, while a missing
// key, read as "587" by Oku, gives 587.
int Port(const QString &metin)
{
    return StrToIntDef(metin, 25);
}

Net::SmtpSettings SmtpAyarlari(const MailAyarlari &a)
{
    Net::SmtpSettings s;
    // Spaces around the host are dropped here as in SunucuVar, so a padded server name both counts
    // as configured and is used without its spaces.
    s.host = a.sunucu.trimmed();
    s.port = Port(a.port);
    s.user = a.kullanici;
    s.password = a.parola;
    s.implicitTls = a.ssl;
    s.allowPlainLogin = a.sifrelenmemisGiris;
    s.plainLoginSetting = QStringLiteral("Dosyalar\\OtoMail.ini dosyasının [Mail] bölümüne SifrelenmemisGiris=1 yazın");
    const QString ca = a.sertifikaDosyasi.trimmed();
    // A blank CA setting leaves caFile as it is; a relative name is resolved under the program
    // folder, not the working directory.
    if (!ca.isEmpty())
        s.caFile = QDir::isAbsolutePath(ca) ? ca : ProgramFolder::file(ca);
    return s;
}

TransferAyarlari TransferOku(const QString &otoMailIni)
{
    const IniFile ini(otoMailIni);
    TransferAyarlari t;
    t.otoTransfer = ini.readBool(TransferBolumu, QStringLiteral("OtoTransfer"), false);
    t.aktarimPeriyot = ini.readBool(TransferBolumu, QStringLiteral("AktarimPeriyot"), false);
    t.periyot = ini.readInteger(TransferBolumu, QStringLiteral("Periyot"), 0);
    t.parametre = ini.readString(TransferBolumu, QStringLiteral("Parametre"));
    for (int n = 1; n <= TransferAyarlari::SaatSayisi; ++n) {
        // An empty or malformed value gives an invalid QTime, which is stored as 00:00 and so
        // switches that time off.
        const QTime z = QTime::fromString(ini.readString(TransferBolumu, anahtar("Zaman", n)), QStringLiteral("H:m"));
        t.zamanlar[n - 1] = z.isValid() ? z : QTime(0, 0);
    }
    return t;
}

AktarimTarihleri TarihleriOku(const QString &otoMailIni, const QDate &varsayilan)
{
    const IniFile ini(otoMailIni);
    AktarimTarihleri tarihler;
    for (int n = 1; n <= TransferAyarlari::SaatSayisi; ++n) {
        const QDate d =
            QDate::fromString(ini.readString(TransferBolumu, anahtar("Tarih", n)), QStringLiteral("d.M.yyyy"));
        // Each missing or unreadable date becomes the caller's varsayilan, so a file with no Tarih
        // keys gives ten equal dates.
        tarihler[n - 1] = d.isValid() ? d : varsayilan;
    }
    return tarihler;
}

namespace {
// Fills the error text when the caller asked for one and returns false, so callers can return `ok
// || yazilamadi(...)` as their result.
bool yazilamadi(const QString &yol, QString *hata)
{
    if (hata)
        *hata = QStringLiteral("%1 dosyasına yazılamadı.").arg(QDir::toNativeSeparators(yol));
    return false;
}
} // namespace

bool TarihYaz(const QString &otoMailIni, int n, const QDate &tarih, QString *hata)
{
    IniFile ini(otoMailIni);
    return ini.writeString(TransferBolumu, anahtar("Tarih", n), TarihMetni(tarih)) || yazilamadi(otoMailIni, hata);
}

bool Yaz(const QString &otoMailIni, const MailAyarlari &mail, const TransferAyarlari &transfer, QString *hata)
{
    IniFile ini(otoMailIni);
    ini.setOwnerOnly(true); // the mail server's (and the SMS gateway's) password
    // The booleans of [Transfer] are stored as integers: true as -1 and false as 0.
    const auto eksi1 = [](bool b) { return b ? -1 : 0; };
    // The && chain stops at the first write that fails and leaves the later keys unwritten.
    // Baslik, SMTP_CAFile and SifrelenmemisGiris of [Mail] are never written here.
    bool ok = ini.writeBool(Bolum, QStringLiteral("OtoRapor"), mail.otoRapor) &&
              ini.writeString(Bolum, QStringLiteral("SMTP_Server"), mail.sunucu) &&
              ini.writeString(Bolum, QStringLiteral("SMTP_User"), mail.kullanici) &&
              ini.writeString(Bolum, QStringLiteral("SMTP_Password"), mail.parola) &&
              ini.writeString(Bolum, QStringLiteral("SMTP_Port"), mail.port) &&
              ini.writeString(Bolum, QStringLiteral("Kimden"), mail.kimden) &&
              ini.writeBool(Bolum, QStringLiteral("SSL_Durum"), mail.ssl) &&
              ini.writeInteger(TransferBolumu, QStringLiteral("OtoTransfer"), eksi1(transfer.otoTransfer)) &&
              ini.writeInteger(TransferBolumu, QStringLiteral("AktarimPeriyot"), eksi1(transfer.aktarimPeriyot)) &&
              ini.writeInteger(TransferBolumu, QStringLiteral("Periyot"), transfer.periyot) &&
              ini.writeString(TransferBolumu, QStringLiteral("Parametre"), transfer.parametre);
    // The ten times are written only while every earlier write succeeded. Each goes through
    // SaatMetni, so an invalid time is written as 00:00.
    for (int n = 1; ok && n <= TransferAyarlari::SaatSayisi; ++n)
        ok = ini.writeString(TransferBolumu, anahtar("Zaman", n), SaatMetni(transfer.zamanlar[n - 1]));
    return ok || yazilamadi(otoMailIni, hata);
}

QString TarihMetni(const QDate &tarih)
{
    return tarih.toString(TarihBicimi);
}

QString SaatMetni(const QTime &saat)
{
    // An invalid time becomes "00:00", the value TransferOku treats as off.
    return (saat.isValid() ? saat : QTime(0, 0)).toString(QStringLiteral("HH:mm"));
}

} // namespace OtoMailDeposu
