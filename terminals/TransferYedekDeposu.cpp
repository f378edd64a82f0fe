/*
 * Lists the backup folder's files, saves the two backup settings, and restores backup lines into
 * the transfer file. YedekleriGeriYukle reads each backup file in turn and keeps the lines
 * YedekSatiriAlinir accepts. It then appends them all with one atomic write. Reading and filtering
 * happen before the lock is taken, so the lock covers only the reread and the rewrite of the
 * transfer file.
 */
#include "terminals/TransferYedekDeposu.h"

#include "core/Fonksiyonlar.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/SharedFile.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A date of the day serial 10 or earlier (1900-01-08 and before) is no punch.
const QDate kEnErkenGun(1900, 1, 9);
} // namespace

QString YedekKlasoruBelirle(const QString &ayardakiKlasor, const QString &programKlasoru)
{
    const QString ayardaki = AyarYolu(ayardakiKlasor, programKlasoru);
    // An empty setting, or one naming a folder that does not exist, falls through to the Yedekler
    // folder.
    if (!ayardaki.isEmpty() && QFileInfo(ayardaki).isDir())
        return ayardaki;
    const QString yedekler = QDir(programKlasoru).filePath(QStringLiteral("Yedekler"));
    if (QFileInfo(yedekler).isDir())
        return yedekler;
    return programKlasoru;
}

namespace {
// Writes one key under [Ayarlar]; the error text is filled only when the caller passed a pointer
// for it.
bool ayarYaz(const QString &ayarDosyasi, const QString &anahtar, const QString &deger, QString *hata)
{
    IniFile ini(ayarDosyasi);
    if (ini.writeString(QStringLiteral("Ayarlar"), anahtar, deger))
        return true;
    if (hata)
        *hata = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(ayarDosyasi);
    return false;
}
} // namespace

bool YedekFiltresiKaydet(const QString &ayarDosyasi, const QString &maske, QString *hata)
{
    if (!ayarYaz(ayarDosyasi, QStringLiteral("YedekKlasorFiltre"), maske, hata))
        return false;
    // Set only after the file took the value, so a failed write leaves the running setting as it
    // was.
    ProgramAyarlari.YedekKlasorFiltre = maske;
    return true;
}

bool YedekKlasoruKaydet(const QString &ayarDosyasi, const QString &klasor, QString *hata)
{
    if (!ayarYaz(ayarDosyasi, QStringLiteral("AktarimYedekKlasoru"), klasor, hata))
        return false;
    // Same order as the filter: file first, memory second.
    ProgramAyarlari.AktarimYedekKlasoru = klasor;
    return true;
}

QStringList YedekDosyalari(const QString &klasor, const QString &maske)
{
    QStringList desenler;
    // Patterns are split at ';' or ',' and trimmed: "*.txt; *.log" gives "*.txt" and "*.log". A
    // mask with no parts, such as "" or ";;", lists every file.
    for (const QString &d : maske.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        desenler << d.trimmed();
    if (desenler.isEmpty())
        desenler << QStringLiteral("*");
    QDir dir(klasor);
    // Only plain files, sorted by name without regard to case, so "b.txt" follows "A.txt".
    return dir.entryList(desenler, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool YedekSatiriAlinir(const QString &satir, const YedekGeriYukleme &istek)
{
    // Formats outside 0-3 take no line, even when this is called without YedekleriGeriYukle's own
    // check.
    if (istek.format < 0 || istek.format > 3)
        return false;
    QString terminal, neden, saat, tarih, yon, kart;
    QDateTime ts;
    bool cozuldu = false;
    HareketSatiriCoz(satir, istek.format, istek.GirisSTR, istek.CikisSTR, terminal, ts, neden, saat, tarih, yon, kart,
                     &cozuldu);
    // A line is dropped when the parser reports failure, when the time stamp is invalid, or when
    // its date is not after kEnErkenGun.
    if (!cozuldu || !ts.isValid() || ts.date() <= kEnErkenGun)
        return false;
    // With tumu every parsed line is taken. Otherwise both ends count: with the range 08:00-17:00,
    // a punch at 17:00:00 is taken and one at 17:00:01 is not.
    return istek.tumu || (ts >= istek.baslangic && ts <= istek.bitis);
}

YedekGeriYuklemeSonucu YedekleriGeriYukle(const YedekGeriYukleme &istek, const std::function<bool(int, int)> &ilerleme)
{
    YedekGeriYuklemeSonucu sonuc;
    // Checked here as well, so the user gets the reason before any backup file is read.
    if (istek.format < 0 || istek.format > 3) {
        sonuc.hata = QStringLiteral("Yedekten geri yükleme yalnız Standart, Promag TR510 ve Moonwell MW-305 "
                                    "formatlarında yapılabilir.");
        return sonuc;
    }
    if (istek.hedef.trimmed().isEmpty() || !QFileInfo(istek.hedef).isFile()) {
        sonuc.hata = QStringLiteral("Aktarım dosyası bulunamadı: %1").arg(istek.hedef);
        return sonuc;
    }

    QByteArray eklenecek;
    int alinan = 0;
    for (int i = 0; i < istek.dosyalar.size(); ++i) {
        // Progress is reported before each file as (files done, total); a false answer cancels
        // with nothing written.
        if (ilerleme && !ilerleme(i, int(istek.dosyalar.size()))) {
            sonuc.hata = QStringLiteral("İptal edildi");
            return sonuc;
        }
        QByteArray veri;
        QString hata;
        // One unreadable backup aborts the whole run, and the lines already collected are
        // discarded.
        if (!readFile(istek.dosyalar[i], &veri, &hata)) {
            sonuc.hata = hata;
            return sonuc;
        }
        // Each line is trimmed before the check and written trimmed, ended with CRLF whatever the
        // backup used.
        for (const QString &s : splitTextLines(QString::fromUtf8(veri))) {
            const QString t = s.trimmed();
            if (YedekSatiriAlinir(t, istek)) {
                eklenecek += t.toUtf8() + "\r\n";
                ++alinan;
            }
        }
    }
    // A last report of (total, total) after all files gives the caller a final chance to cancel
    // before the lock.
    if (ilerleme && !ilerleme(int(istek.dosyalar.size()), int(istek.dosyalar.size()))) {
        sonuc.hata = QStringLiteral("İptal edildi");
        return sonuc;
    }
    // No matching lines gives an empty error and alinan 0, and the transfer file is neither locked
    // nor touched.
    if (alinan == 0)
        return sonuc;

    // The import road and the transfer program rewrite the file only under this lock.
    SharedFileLock kilit(istek.hedef);
    // The wait is bounded by kilitBeklemeMs; the message names the holder when another program has
    // the lock.
    if (!kilit.lock(istek.kilitBeklemeMs)) {
        sonuc.hata =
            kilit.heldByOther()
                ? QStringLiteral("Aktarım dosyası başka bir program (%1) tarafından kullanılıyor: %2")
                      .arg(kilit.holder(), istek.hedef)
                : QStringLiteral("Dosya kilitlenemedi: %1").arg(istek.hedef);
        return sonuc;
    }
    QByteArray mevcut;
    QString hata;
    // Checked again under the lock, since the file may have gone while the backups were read.
    if (!QFileInfo(istek.hedef).isFile()) {
        sonuc.hata = QStringLiteral("Aktarım dosyası bulunamadı: %1").arg(istek.hedef);
        return sonuc;
    }
    // The content is read only now, under the lock, so lines another writer added meanwhile stay
    // ahead of the appended ones.
    if (!readFile(istek.hedef, &mevcut, &hata)) {
        sonuc.hata = hata;
        return sonuc;
    }
    // The last line of the file may lack its line break: the first appended line starts a line of its own.
    if (!mevcut.isEmpty() && !mevcut.endsWith('\n') && !mevcut.endsWith('\r'))
        mevcut += "\r\n";
    // Old content and new lines are written as a whole; on failure alinan stays 0.
    if (!saveFileAtomically(istek.hedef, mevcut + eklenecek, &hata)) {
        sonuc.hata = QStringLiteral("Aktarım dosyası yazılamadı: %1").arg(hata);
        return sonuc;
    }
    sonuc.alinan = alinan;
    return sonuc;
}
