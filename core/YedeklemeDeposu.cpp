/*
 * Reads and writes the backup settings in the [Ayarlar] section of an ini file, turns the stored
 * date and time texts into QDate and QTime with fallbacks, decides whether an automatic backup is
 * due, and builds the names of backup files and folders. No state is kept between calls: each
 * writer opens the ini file afresh and writes one key. The date that SonYedeklemeTarihiYaz writes
 * in "dd.MM.yyyy" is read back through SonYedeklemeTarihiCoz and compared with the current time in
 * OtoYedekZamaniGeldi.
 */
#include "core/YedeklemeDeposu.h"

#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Key names shared by the readers and the writers; renaming one here leaves any values already
// stored under the old name unread.
const QString kBolum = QStringLiteral("Ayarlar");
const QString kYedekKlasor = QStringLiteral("YedekKlasor");
const QString kYedekPeriyot = QStringLiteral("YedekPeriyot");
const QString kOtoYedek = QStringLiteral("OtoYedek");
const QString kSonYedeklemeTarihi = QStringLiteral("SonYedeklemeTarihi");
const QString kYedeklemeSaati = QStringLiteral("YedeklemeSaati");

// The parts of a "12.05.2024" or "10:00" text as numbers, each with its default when missing or
// not a number.
QList<int> parcalar(const QString &metin, QChar ayirici, const QList<int> &varsayilanlar)
{
    // The number of results follows varsayilanlar, not the text: "12.05" with {1, 1, 2000} gives
    // 12, 5, 2000, extra parts are ignored, and "ab.3" gives 1, 3, 2000.
    const QStringList p = metin.split(ayirici);
    QList<int> sonuc;
    for (int i = 0; i < varsayilanlar.size(); ++i) {
        bool ok = false;
        // A part the text lacks leaves ok false, so its default is used.
        const int n = i < p.size() ? p[i].trimmed().toInt(&ok) : 0;
        sonuc << (ok ? n : varsayilanlar[i]);
    }
    return sonuc;
}

QString tarihSaat(const QDateTime &z)
{
    // Minute precision: two calls within the same minute give the same text, and
    // GuvenlikYedekDosyaAdi adds a counter for that case.
    return z.toString(QStringLiteral("yyyyMMdd_HHmm"));
}

} // namespace

namespace YedeklemeDeposu {

YedeklemeAyarlari AyarlariOku(const QString &ayarlarDosyasi)
{
    const IniFile ini(ayarlarDosyasi);
    YedeklemeAyarlari a;
    a.YedekKlasor = ini.readString(kBolum, kYedekKlasor);
    // A missing period reads as HaftadaBir here but as HerGun in OtoAyarlariOku, so the screen and
    // the timer disagree when the key is absent.
    a.YedekPeriyot = ini.readInteger(kBolum, kYedekPeriyot, HaftadaBir);
    // Only "1" or a missing key means on; any other text, such as "true", reads as off.
    a.OtoYedek = ini.readString(kBolum, kOtoYedek, QStringLiteral("1")) == QLatin1String("1");
    return a;
}

OtoYedekAyarlari OtoAyarlariOku(const QString &ayarlarDosyasi)
{
    IniFile ini(ayarlarDosyasi);
    // The default time is written to the file before it is read, so later reads find the key; this
    // is why the ini object is not const here.
    if (!ini.valueExists(kBolum, kYedeklemeSaati))
        ini.writeString(kBolum, kYedeklemeSaati, QStringLiteral("10:00"));
    OtoYedekAyarlari a;
    a.OtoYedek = ini.readString(kBolum, kOtoYedek, QStringLiteral("1")) == QLatin1String("1");
    a.YedekPeriyot = ini.readInteger(kBolum, kYedekPeriyot, HerGun);
    a.YedekKlasor = ini.readString(kBolum, kYedekKlasor);
    // A missing date reads as "01.01.2000", which makes a backup due at the timer's first test.
    a.SonYedeklemeTarihi =
        SonYedeklemeTarihiCoz(ini.readString(kBolum, kSonYedeklemeTarihi, QStringLiteral("01.01.2000")));
    a.YedeklemeSaati = YedeklemeSaatiCoz(ini.readString(kBolum, kYedeklemeSaati, QStringLiteral("10:00")));
    return a;
}

bool OtoYedekYaz(const QString &ayarlarDosyasi, bool acik)
{
    return IniFile(ayarlarDosyasi).writeString(kBolum, kOtoYedek, acik ? QStringLiteral("1") : QStringLiteral("0"));
}

bool YedekPeriyotYaz(const QString &ayarlarDosyasi, int periyot)
{
    return IniFile(ayarlarDosyasi).writeInteger(kBolum, kYedekPeriyot, periyot);
}

bool YedekKlasorYaz(const QString &ayarlarDosyasi, const QString &klasor)
{
    return IniFile(ayarlarDosyasi).writeString(kBolum, kYedekKlasor, klasor);
}

bool SonYedeklemeTarihiYaz(const QString &ayarlarDosyasi, const QDate &tarih)
{
    return IniFile(ayarlarDosyasi)
        .writeString(kBolum, kSonYedeklemeTarihi, tarih.toString(QStringLiteral("dd.MM.yyyy")));
}

QDate SonYedeklemeTarihiCoz(const QString &metin)
{
    const QList<int> p = parcalar(metin, QLatin1Char('.'), {1, 1, 2000});
    // QDate takes year, month and day, the reverse of the text's order; an impossible day such as
    // "31.02.2024" gives an invalid date and falls back to 01.01.2000.
    const QDate d(p[2], p[1], p[0]);
    return d.isValid() ? d : QDate(2000, 1, 1);
}

QTime YedeklemeSaatiCoz(const QString &metin)
{
    const QList<int> p = parcalar(metin, QLatin1Char(':'), {10, 0});
    // "7" reads as 07:00 because the minutes default to 0; "25:00" is no valid time and falls back
    // to 10:00.
    const QTime t(p[0], p[1]);
    return t.isValid() ? t : QTime(10, 0);
}

bool OtoYedekZamaniGeldi(int periyot, const QDate &sonYedek, const QTime &saat, const QDateTime &simdi)
{
    const QDate bugun = simdi.date();
    const QTime an = simdi.time();
    // Seconds are dropped, so with saat 10:00 the test at 10:00:30 passes; before saat no period
    // is ever due.
    if (QTime(an.hour(), an.minute()) < saat)
        return false;
    switch (periyot) {
    case HaftadaBir: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday; on a Wednesday (3) this steps back 2
        // days to the week's Monday.
        const QDate pazartesi = bugun.addDays(1 - bugun.dayOfWeek());
        // A last date after this week's Sunday also counts as outside the week, so it is due as
        // well.
        return sonYedek < pazartesi || sonYedek > pazartesi.addDays(6);
    }
    case AydaBir:
        // Year and month are both compared, so the same month of another year is due.
        return sonYedek.year() != bugun.year() || sonYedek.month() != bugun.month();
    default:
        // HerGun and any unknown period value: due once today is later than the last backup's
        // date.
        return bugun > sonYedek;
    }
}

QString ElleYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDateTime &zaman)
{
    return QDir(klasor).filePath(veritabani + QStringLiteral("_yedek_") + tarihSaat(zaman) + QStringLiteral(".dat"));
}

QString GuvenlikYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDateTime &zaman)
{
    const QString kok = veritabani + QStringLiteral("_yedek_") + tarihSaat(zaman) + QStringLiteral("_gerial");
    QString ad = QDir(klasor).filePath(kok + QStringLiteral(".dat"));
    // The first name has no counter; the loop then tries "_2", "_3" and so on until no file of
    // that name exists.
    for (int n = 2; QFileInfo::exists(ad); ++n)
        ad = QDir(klasor).filePath(kok + QLatin1Char('_') + QString::number(n) + QStringLiteral(".dat"));
    return ad;
}

QString OtoYedekDosyaAdi(const QString &klasor, const QString &veritabani, const QDate &tarih)
{
    // The date comes first, unlike the manual names; one automatic backup name per day, so a
    // second one on the same day gets the same name.
    return QDir(klasor).filePath(tarih.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_oto_yedek_") +
                                 veritabani + QStringLiteral(".dat"));
}

QString VarsayilanYedekKlasoru(const QString &programKlasoru)
{
    const QString klasor = ProgramFolder::resolve(programKlasoru, QStringLiteral("DataYedek"));
    // mkpath also answers true when the folder exists already; only when it fails is the program
    // folder itself returned.
    return QDir().mkpath(klasor) ? klasor : QDir(programKlasoru).absolutePath();
}

QString YedekKlasoru(const QString &ayar, const QString &programKlasoru)
{
    // A setting of blanks counts as empty; a non-empty setting is returned untrimmed and not
    // tested for existence.
    return ayar.trimmed().isEmpty() ? VarsayilanYedekKlasoru(programKlasoru) : ayar;
}

} // namespace YedeklemeDeposu
