/*
 * Lists what a database server offers for the personnel-table link, and writes that link to an ini
 * file. Listele opens a fresh named connection per call, runs the one SHOW statement chosen by the
 * mode, collects column 0 of every row, and closes the connection whether or not the steps
 * succeeded. Kaydet checks the three names before writing the eight keys of [PersonelData].
 */
#include "transfer/VeritabaniAyarDeposu.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QSqlQuery>
#include <atomic>

namespace rl {

namespace {
QString adGecersiz(const QString &ad)
{
    return QStringLiteral("\"%1\" geçerli bir tablo ya da alan adı değil: yalnızca harf, rakam ve alt çizgi "
                          "kullanılabilir.")
        .arg(ad);
}
} // namespace

bool VeritabaniAyarDeposu::Listele(const DbSettings &baglanti, int mod, const QString &tablo, QStringList *liste,
                                   QString *hata)
{
    liste->clear();
    // Only mode 2 puts a caller's name into the SQL, so only there is it checked; it is quoted as
    // well.
    if (mod == AlanSecimi && !Db::isSafeIdentifier(tablo)) {
        if (hata)
            *hata = adGecersiz(tablo);
        return false;
    }
    DbSettings s = baglanti;
    // Connecting to "mysql" lets the server be listed without relying on the link's own database.
    if (mod == SunucuSecimi)
        s.database = QStringLiteral("mysql");
    // The first call uses "VeritabaniSecim1", the next "VeritabaniSecim2", and so on. The atomic
    // counter keeps names distinct even across threads, so two listings never share a connection.
    static std::atomic<int> sayac{0};
    const QString ad = QStringLiteral("VeritabaniSecim%1").arg(++sayac);
    bool tamam = Db::open(ad, s, hata);
    if (tamam) {
        QSqlQuery q(Db::connection(ad));
        const QString sql = mod == SunucuSecimi ? QStringLiteral("Show Databases")
                            : mod == TabloSecimi
                                ? QStringLiteral("Show Tables")
                                : QStringLiteral("Show columns from %1").arg(Db::quoteIdentifier(tablo));
        tamam = Db::run(Db::connection(ad), &q, sql, {}, hata);
        while (tamam && q.next())
            *liste << q.value(0).toString();
    }
    // Runs even when open failed, so a half-opened connection is not left registered.
    Db::close(ad);
    return tamam;
}

bool VeritabaniAyarDeposu::Kaydet(const QString &dosya, const tPersonelData &link, QString *hata)
{
    // Names are checked before the file is touched, so a rejected name writes nothing.
    for (const QString &ad : {link.Tablo, link.PersonelNoAlan, link.KartNoAlan})
        if (!Db::isSafeIdentifier(ad)) {
            if (hata)
                *hata = adGecersiz(ad);
            return false;
        }
    IniFile ini(dosya);
    // Set before any write, so the password is never written to a file others can read.
    ini.setOwnerOnly(true); // the other server's password goes in
    const QString b = QStringLiteral("PersonelData");
    // The chain stops at the first failed write, so later keys are skipped and yazildi reports the
    // failure.
    const bool yazildi = ini.writeString(b, QStringLiteral("Hostname"), link.Hostname) &&
                         ini.writeString(b, QStringLiteral("Database"), link.Database) &&
                         ini.writeString(b, QStringLiteral("UserName"), link.UserName) &&
                         ini.writeString(b, QStringLiteral("Password"), link.Password) &&
                         ini.writeInteger(b, QStringLiteral("Port"), link.Port) &&
                         ini.writeString(b, QStringLiteral("Tablo"), link.Tablo) &&
                         ini.writeString(b, QStringLiteral("PersonelNoAlan"), link.PersonelNoAlan) &&
                         ini.writeString(b, QStringLiteral("KartNoAlan"), link.KartNoAlan);
    if (!yazildi && hata)
        *hata = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(dosya);
    return yazildi;
}

} // namespace rl
