/*
 * Database and file access for scheduled reports. BekleyenRaporlar, RaporOku and GonderildiYaz
 * read and stamp rows of Zamanlanmis_Raporlar, and the reading functions share one row reader.
 * Alicilar turns a row's user list into mail recipients, and the script helpers check, resolve and
 * list the .php files under Raporlar. KayitOku and KayitYaz move the dialog's values between a
 * DatasetModel row and OtoRaporKaydi, cutting text to length on the way back. The query functions
 * return false with the reason in hata when Db::run or Db::exec fails.
 */
#include "attendance/ZamanlanmisGorevDeposu.h"

#include "attendance/PuantajYardimci.h"
#include "attendance/RaporDeposu.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ZamanlanmisGorevDeposu {

namespace {

const QString Uzanti = QStringLiteral(".php");

QTime saatDegeri(const QVariant &v)
{
    const int saniye = Puantaj::detail::SaniyeDegeri(v);
    // A negative value from SaniyeDegeri gives an invalid QTime. Otherwise the seconds wrap into
    // one day, so 90000 seconds becomes 01:00.
    return saniye < 0 ? QTime() : QTime(0, 0).addSecs(saniye % 86400);
}

ZamanlanmisRapor satirOku(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    // Columns are looked up by name, so the column order of select * does not matter.
    const auto deger = [&](const char *alan) { return q.value(r.indexOf(QLatin1String(alan))); };
    ZamanlanmisRapor z;
    z.id = deger("id").toInt();
    z.raporAdi = deger("RaporAdi").toString();
    z.raporDosyaAdi = deger("RaporDosyaAdi").toString();
    z.raporNo = deger("RaporNo").toInt();
    z.gonderimSaati = saatDegeri(deger("GonderimSaati"));
    z.baslaGun = deger("BaslaGun").toInt();
    z.bitisGun = deger("BitisGun").toInt();
    z.gonderimTarihi = Puantaj::detail::TarihDegeri(deger("GonderimTarihi"));
    // The user list is decoded from the column's bytes as UTF-8 rather than taken as the driver's
    // string.
    z.kullanicilar = QString::fromUtf8(deger("Kullanicilar").toByteArray());
    return z;
}

} // namespace

QString Tumu()
{
    return QStringLiteral("Tümü");
}

bool BekleyenRaporlar(QSqlDatabase db, const QDateTime &simdi, QList<ZamanlanmisRapor> *liste, QString *hata)
{
    liste->clear();
    QSqlQuery q(db);
    // A row is due when its last sending day is before today and its sending time is at or before
    // now. Under SQL rules, a NULL GonderimTarihi never satisfies the < comparison.
    if (!Db::run(db, &q,
                 QStringLiteral("select * from Zamanlanmis_Raporlar where (GonderimTarihi<?) and (GonderimSaati<=?) "
                                "order by GonderimSaati, id"),
                 {TarihSQL(simdi.date()), SaatSTR(simdi.time())}, hata))
        return false;
    while (q.next())
        liste->append(satirOku(q));
    return true;
}

bool RaporOku(QSqlDatabase db, int id, ZamanlanmisRapor *rapor, bool *bulundu, QString *hata)
{
    *bulundu = false;
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select * from Zamanlanmis_Raporlar where id=?"), {id}, hata))
        return false;
    if (q.next()) {
        *rapor = satirOku(q);
        *bulundu = true;
    }
    return true;
}

bool GonderildiYaz(QSqlDatabase db, int id, const QDate &bugun, QString *hata)
{
    return Db::exec(db, QStringLiteral("update Zamanlanmis_Raporlar set GonderimTarihi=? where id=?"),
                    {TarihSQL(bugun), id}, hata);
}

QList<int> KullaniciIdleri(const QString &kullanicilar, bool *tumu)
{
    const QString liste = kullanicilar.trimmed();
    // tumu is set for an empty or all-blank list and for the exact word Tümü. The list is still
    // parsed, so "Tümü" yields no ids, and "3; 5;x;3" yields [3, 5]: x fails toInt and the second
    // 3 is dropped.
    if (tumu)
        *tumu = liste.isEmpty() || liste == Tumu();
    QList<int> idler;
    for (const QString &p : liste.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok && !idler.contains(id))
            idler << id;
    }
    return idler;
}

QString KullaniciListesi(const QList<int> &idler)
{
    return RaporDeposu::KullaniciListesiMetni(idler, Tumu());
}

bool Alicilar(QSqlDatabase db, const QString &kullanicilar, QList<RaporAlicisi> *liste, QString *hata)
{
    liste->clear();
    bool tumu = false;
    const QList<int> idler = KullaniciIdleri(kullanicilar, &tumu);
    QString kosul;
    // With tumu set, no where clause is added and every user is read. A list that is not Tümü but
    // holds no valid id returns true with an empty list and runs no query.
    if (!tumu) {
        if (idler.isEmpty())
            return true;
        kosul = QStringLiteral(" where id in (%1)").arg(Db::idList(QList<qint64>(idler.cbegin(), idler.cend())));
    }
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select MailAdres, id, YetkiGruplamaTipi, GruplaraTamYetkili from Kullanicilar") +
                     kosul + QStringLiteral(" order by Adi, id"),
                 {}, hata))
        return false;
    while (q.next()) {
        const QString adres = q.value(0).toString().trimmed();
        // Users whose address lacks an '@' are dropped here, so MailGonderBaslat's aliciSayisi
        // counts only users who can be mailed.
        if (adres.isEmpty() || !adres.contains(QLatin1Char('@')))
            continue;
        RaporAlicisi a;
        a.adres = adres.left(100);
        a.id = q.value(1).toInt();
        a.yetkiGruplamaTipi = q.value(2).toInt();
        a.gruplaraTamYetkili = q.value(3).isNull() ? 1 : q.value(3).toInt();
        liste->append(a);
    }
    return true;
}

bool RaporDosyaAdiGecerli(const QString &dosyaAdi)
{
    const QString ad = dosyaAdi.trimmed();
    // Rejects anything that could name a folder: "." and "..", either slash, and NUL. So "a.b"
    // passes, while "../x" and "sub\x" do not.
    return !ad.isEmpty() && ad != QLatin1String(".") && ad != QLatin1String("..") && !ad.contains(QLatin1Char('/')) &&
           !ad.contains(QLatin1Char('\\')) && !ad.contains(QChar(0));
}

QString RaporDosyasi(const QString &programKlasoru, const QString &dosyaAdi)
{
    // The name is trimmed again so it matches the trimmed name that RaporDosyaAdiGecerli checked.
    // The backslash separator is passed to ProgramFolder::resolve as it stands.
    return ProgramFolder::resolve(programKlasoru, QStringLiteral("Raporlar\\") + dosyaAdi.trimmed() + Uzanti);
}

bool RaporListesi(const QString &programKlasoru, QList<OtoRaporOgesi> *liste)
{
    const QString klasor = ProgramFolder::resolve(programKlasoru, QStringLiteral("Raporlar"));
    const QDir dizin(klasor);
    // Returns before the output list is cleared, so a caller's previous list survives a missing or
    // unreadable folder.
    if (!QFileInfo(klasor).isDir() || !dizin.isReadable())
        return false;
    liste->clear();
    // Only files of the folder itself are listed, hidden ones included, sorted by name without
    // regard to case.
    const QFileInfoList dosyalar = dizin.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : dosyalar) {
        const QString ad = f.fileName();
        if (!ad.endsWith(Uzanti, Qt::CaseInsensitive))
            continue;
        const IniFile ini(f.absoluteFilePath());
        OtoRaporOgesi o;
        // The extension is matched without regard to case, so "Ay.PHP" gives dosyaAdi "Ay".
        o.dosyaAdi = ad.left(ad.size() - Uzanti.size());
        o.metin = ini.readString(QStringLiteral("Rapor"), QStringLiteral("Baslik"));
        if (o.metin.isEmpty())
            o.metin = o.dosyaAdi;
        // Each script is read as an INI file; one without [Rapor] RaporNo gets 0.
        o.raporNo = ini.readInteger(QStringLiteral("Rapor"), QStringLiteral("RaporNo"), 0);
        liste->append(o);
    }
    return true;
}

OtoRaporKaydi KayitOku(const DatasetModel &tablo, int satir)
{
    OtoRaporKaydi k;
    const auto deger = [&](const char *alan) { return tablo.value(satir, QLatin1String(alan)); };
    k.raporAdi = deger("RaporAdi").toString();
    k.raporDosyaAdi = deger("RaporDosyaAdi").toString();
    k.raporNo = deger("RaporNo").toInt();
    const QTime saat = saatDegeri(deger("GonderimSaati"));
    // An unreadable time shows as 00:00 in the dialog rather than as an invalid time.
    k.saat = saat.isValid() ? saat : QTime(0, 0);
    k.baslaGun = deger("BaslaGun").toInt();
    k.bitisGun = deger("BitisGun").toInt();
    k.kullanicilar = QString::fromUtf8(deger("Kullanicilar").toByteArray());
    return k;
}

bool KayitYaz(DatasetModel &tablo, int satir, const OtoRaporKaydi &kayit, const std::optional<QDate> &gonderimTarihi,
              QString *hata)
{
    // Names are cut to 50 characters, and the time loses its seconds, so 08:30:45 is stored as
    // 08:30.
    const QList<std::pair<const char *, QVariant>> degerler = {
        {"RaporAdi", kayit.raporAdi.left(50)},
        {"RaporDosyaAdi", kayit.raporDosyaAdi.left(50)},
        {"RaporNo", kayit.raporNo},
        {"GonderimSaati", SaatSTR(QTime(kayit.saat.hour(), kayit.saat.minute()))},
        {"BaslaGun", kayit.baslaGun},
        {"BitisGun", kayit.bitisGun},
        {"Kullanicilar", kayit.kullanicilar},
    };
    for (const auto &[alan, deger] : degerler)
        tablo.setValue(satir, QLatin1String(alan), deger);
    // Without a date, the row's GonderimTarihi is left as it is.
    if (gonderimTarihi)
        tablo.setValue(satir, QStringLiteral("GonderimTarihi"), TarihSQL(*gonderimTarihi));
    return tablo.post(satir, hata);
}

} // namespace ZamanlanmisGorevDeposu
