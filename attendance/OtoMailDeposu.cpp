#include "attendance/OtoMailDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

namespace OtoMailDeposu {

namespace {
const QString Bolum = QStringLiteral("Mail");
}

MailAyarlari Oku(const QString &otoMailIni)
{
    const IniFile ini(otoMailIni);
    MailAyarlari a;
    a.otoRapor = ini.readBool(Bolum, QStringLiteral("OtoRapor"), false);
    a.sunucu = ini.readString(Bolum, QStringLiteral("SMTP_Server"));
    a.kullanici = ini.readString(Bolum, QStringLiteral("SMTP_User"));
    a.parola = ini.readString(Bolum, QStringLiteral("SMTP_Password"));
    a.port = ini.readString(Bolum, QStringLiteral("SMTP_Port"), a.port);
    a.kimden = ini.readString(Bolum, QStringLiteral("Kimden"));
    a.ssl = ini.readBool(Bolum, QStringLiteral("SSL_Durum"), false);
    a.baslik = ini.readString(Bolum, QStringLiteral("Baslik"), a.baslik);
    a.sertifikaDosyasi = ini.readString(Bolum, QStringLiteral("SMTP_CAFile"));
    const QFileDevice::Permissions baskalari =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (!a.parola.isEmpty() && (QFile::permissions(otoMailIni) & baskalari))
        QFile::setPermissions(otoMailIni, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return a;
}

bool SunucuVar(const MailAyarlari &a)
{
    return !a.sunucu.trimmed().isEmpty();
}

int Port(const QString &metin)
{
    return StrToIntDef(metin, 25);
}

Net::SmtpSettings SmtpAyarlari(const MailAyarlari &a)
{
    Net::SmtpSettings s;
    s.host = a.sunucu.trimmed();
    s.port = Port(a.port);
    s.user = a.kullanici;
    s.password = a.parola;
    s.implicitTls = a.ssl;
    const QString ca = a.sertifikaDosyasi.trimmed();
    if (!ca.isEmpty())
        s.caFile = QDir::isAbsolutePath(ca) ? ca : ProgramFolder::file(ca);
    return s;
}

} // namespace OtoMailDeposu
