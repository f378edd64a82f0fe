/*
 * Free functions over the `cihazlar` and `Cihaz_Durum` tables, Ayarlar.ini and shared text files,
 * each returning bool with an optional error text instead of showing anything. Rows are read
 * through the file-local kayitOku into CihazKaydi values, which KartCihazinaBaglan then uses to
 * pick the terminal's connection. Status columns are written one at a time through Db::exec, and
 * DurumYaz combines the two writes without passing their results on. File appends go through
 * MetinEkle, which SatirlariEkle feeds after joining lines with CR LF.
 */
#include "terminals/CihazDeposu.h"

#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SharedFile.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

// Whitespace is trimmed before parsing: " 42 " gives 42, while "abc" or an empty password fails
// toInt and gives 0.
int CihazKaydi::ParolaSayi() const
{
    bool ok = false;
    const int p = Parola.trimmed().toInt(&ok);
    return ok ? p : 0;
}

namespace {

// Columns are read by name, so the query's column order does not matter; the name is cut to 30 and
// the address to 20 characters, the limits the edit form uses, so a 35-character name keeps its
// first 30.
CihazKaydi kayitOku(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    const auto v = [&](const char *alan) { return r.value(QString::fromLatin1(alan)); };
    CihazKaydi c;
    c.id = v("id").toLongLong();
    c.CihazNo = v("CihazNo").toInt();
    c.Adi = v("Adi").toString().left(30);
    c.CihazTipi = v("CihazTipi").toInt();
    c.BaglantiTipi = v("BaglantiTipi").toInt();
    c.MakineNo = v("MakineNo").toInt();
    c.SeriPortNo = v("SeriPortNo").toInt();
    c.Baudrate = v("Baudrate").toInt();
    c.IpAdres = v("IpAdres").toString().left(20);
    c.IPPort = v("IPPort").toInt();
    c.Parola = v("Parola").toString();
    c.GirisCikisDurum = v("GirisCikisDurum").toInt();
    c.Secim = v("Secim").toInt();
    return c;
}

} // namespace

namespace CihazDeposu {

bool Cihazlar(QSqlDatabase db, bool sadeceSecili, QList<CihazKaydi> *liste, QString *hata)
{
    // The list is emptied first, so on a failed query the caller gets an empty list rather than
    // rows from an earlier call.
    liste->clear();
    QSqlQuery q(db);
    const QString sql = sadeceSecili ? QStringLiteral("Select * From Cihazlar where Secim=1 order by CihazNo, id")
                                     : QStringLiteral("select * from Cihazlar Order By ID");
    if (!Db::run(db, &q, sql, {}, hata))
        return false;
    while (q.next())
        liste->append(kayitOku(q));
    return true;
}

bool Cihaz(QSqlDatabase db, qint64 id, CihazKaydi *kayit, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select * from Cihazlar where id=?"), {id}, hata))
        return false;
    // No row for the id is a failure with its own text; `kayit` is then left as it was.
    if (!q.next()) {
        if (hata)
            *hata = QStringLiteral("Cihaz bulunamadı");
        return false;
    }
    *kayit = kayitOku(q);
    return true;
}

bool AciklamaYaz(QSqlDatabase db, qint64 id, const QString &aciklama, QString *hata)
{
    // The text is cut to 30 characters before it is written.
    return Db::exec(db, QStringLiteral("Update Cihazlar Set Aciklama=? where id=?"), {aciklama.left(30), id}, hata);
}

bool YuzdeYaz(QSqlDatabase db, qint64 id, int yuzde, QString *hata)
{
    return Db::exec(db, QStringLiteral("Update Cihazlar Set TransferDurumu=? where id=?"), {yuzde, id}, hata);
}

void DurumYaz(QSqlDatabase db, qint64 id, const QString &aciklama, int yuzde)
{
    // Only a null QString() skips the text: an empty literal is not null and still overwrites the
    // column. Neither write is given an error pointer, so their failures are not reported.
    if (!aciklama.isNull())
        AciklamaYaz(db, id, aciklama);
    if (yuzde >= 0)
        YuzdeYaz(db, id, yuzde);
}

bool DurumlariSifirla(QSqlDatabase db, QString *hata)
{
    // Every row is reset at once, with no where clause.
    return Db::exec(db, QStringLiteral("update cihazlar set Durum=0, TransferDurumu=0"), {}, hata);
}

bool DurumKaydiEkle(QSqlDatabase db, const CihazKaydi &c, bool baglandi, int aktarilan, QString *hata)
{
    // One clock reading feeds both the date and the time column, so the two cannot straddle
    // midnight.
    const QDateTime simdi = QDateTime::currentDateTime();
    return Db::exec(db,
                    QStringLiteral("Insert Into Cihaz_Durum (CihazID, CihazNo, Tarih, Saat, BaglantiTipi, "
                                   "BaglantiDurumu, AktarilanKayitSayisi) values(?, ?, ?, ?, ?, ?, ?)"),
                    {c.id, c.CihazNo, simdi.date().toString(QStringLiteral("yyyy-MM-dd")),
                     simdi.time().toString(QStringLiteral("HH:mm:ss")), c.BaglantiTipi, baglandi ? 1 : 2, aktarilan},
                    hata);
}

bool SecimAyarla(QSqlDatabase db, Secim secim, QString *hata)
{
    QString deger;
    switch (secim) {
    case Secim::Tumu:
        deger = QStringLiteral("1");
        break;
    case Secim::Hicbiri:
        deger = QStringLiteral("0");
        break;
    case Secim::Tersi:
        // The chosen text is spliced into the statement, so it must stay one of these three fixed
        // expressions; Tersi flips each row, 0 becoming 1 and 1 becoming 0.
        deger = QStringLiteral("(Secim + 1) mod 2");
        break;
    }
    return Db::exec(db, QStringLiteral("update cihazlar set Secim=%1").arg(deger), {}, hata);
}

int SonCihazNo(QSqlDatabase db)
{
    const QVariant v = Db::scalar(db, QStringLiteral("Select CihazNo from Cihazlar Order By CihazNo desc limit 1"));
    // No row, as on an empty table, gives an invalid QVariant and a NULL number a null one; both
    // give 1.
    return v.isValid() && !v.isNull() ? v.toInt() : 1;
}

QVariantMap YeniCihazDegerleri(QSqlDatabase db, int ipPort)
{
    const int no = SonCihazNo(db);
    // The keys are column names, so the caller can set them on a new row by name; with a highest
    // number of 7 the name becomes "Cihaz7" and CihazNo 7.
    return {{QStringLiteral("BaglantiTipi"), 1},   {QStringLiteral("IPPort"), ipPort},
            {QStringLiteral("CihazNo"), no},       {QStringLiteral("Adi"), QStringLiteral("Cihaz%1").arg(no)},
            {QStringLiteral("MakineNo"), 1},       {QStringLiteral("Secim"), 1},
            {QStringLiteral("GirisCikisDurum"), 0}};
}

bool KartCihazinaBaglan(ISbxpc &cihaz, const CihazKaydi &c, bool ayarIslemi)
{
    // Only Ethernet uses the address, port and password; the numbers 1 to 3 match the edit form's
    // choices, and any other type fails without a connection attempt.
    switch (c.BaglantiTipi) {
    case 1:
        return cihaz.AgBaglan(c.MakineNo, c.IpAdres.trimmed(), c.IPPort, c.ParolaSayi());
    case 2:
        return cihaz.SeriBaglan(c.MakineNo, c.SeriPortNo, ayarIslemi ? 115200 : c.Baudrate);
    case 3:
        // USB is opened as serial port 0.
        return ayarIslemi ? cihaz.SeriBaglan(c.MakineNo, 0, 115200) : cihaz.SeriBaglan(1, 0, c.Baudrate);
    default:
        return false;
    }
}

bool AyarMetniYaz(const QString &bolum, const QString &anahtar, const QString &deger, QString *hata)
{
    // A blank section or key writes nothing yet returns true, so callers cannot tell it from a
    // write.
    if (bolum.trimmed().isEmpty() || anahtar.trimmed().isEmpty())
        return true;
    const QString yol = ProgramFolder::file(QStringLiteral("Ayarlar.ini"));
    IniFile ini(yol);
    if (!ini.writeString(bolum, anahtar, deger)) {
        if (hata)
            *hata = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(yol);
        return false;
    }
    return true;
}

bool AyarBoolYaz(const QString &bolum, const QString &anahtar, bool deger, QString *hata)
{
    // Booleans are stored as "1" or "0".
    return AyarMetniYaz(bolum, anahtar, deger ? QStringLiteral("1") : QStringLiteral("0"), hata);
}

QString GunlukYedekDosyasi(const QDate &gun)
{
    // The day is formatted yyyy-MM-dd and joined with backslashes under the program folder.
    return ProgramFolder::file(
        QStringLiteral("Rosterlink\\Backup\\%1.txt").arg(gun.toString(QStringLiteral("yyyy-MM-dd"))));
}

bool KlasorleriHazirla(QString *hata)
{
    return makeFolder(ProgramFolder::file(QStringLiteral("Rosterlink\\Backup")), hata);
}

bool SatirlariEkle(const QString &dosya, const QStringList &satirlar, QString *hata, int kilitBeklemeMs)
{
    QByteArray metin;
    // Each line is encoded as UTF-8 and ended by CR LF, so {"a", "b"} becomes "a\r\nb\r\n"; an
    // empty list gives no bytes, and MetinEkle still saves the file again.
    for (const QString &s : satirlar)
        metin += s.toUtf8() + "\r\n";
    return MetinEkle(dosya, metin, hata, kilitBeklemeMs);
}

bool MetinEkle(const QString &dosya, const QByteArray &satirlar, QString *hata, int kilitBeklemeMs)
{
    SharedFileLock kilit(dosya);
    // Waiting gives up after `kilitBeklemeMs`; the error then names the program holding the lock
    // when the lock reports one.
    if (!kilit.lock(kilitBeklemeMs)) {
        if (hata)
            *hata = kilit.heldByOther()
                        ? QStringLiteral("Dosya başka bir program (%1) tarafından kullanılıyor: %2")
                              .arg(kilit.holder(), dosya)
                        : QStringLiteral("Dosya kilitlenemedi: %1").arg(dosya);
        return false;
    }
    QByteArray icerik;
    // A missing file starts empty; a file that exists but cannot be read stops here before
    // anything is written.
    if (QFileInfo::exists(dosya) && !readFile(dosya, &icerik, hata))
        return false;
    // The last line of the file may lack its line break: the first new line starts a line of its own.
    if (!icerik.isEmpty() && !icerik.endsWith('\n') && !icerik.endsWith('\r'))
        icerik += "\r\n";
    icerik += satirlar;
    // The old content plus the new bytes is written as a whole, not appended in place.
    return saveFileAtomically(dosya, icerik, hata);
}

} // namespace CihazDeposu
