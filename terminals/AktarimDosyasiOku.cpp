#include "terminals/AktarimDosyasiOku.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/ColumnLimits.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SharedFile.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

QList<AktarimFormati> AktarimFormatlari;

namespace {

const QString kBolum = QStringLiteral("AktarimFormat");
const QString kVarsayilanFormat = QStringLiteral("XXX,#####,$,YYYY/AA/GG,SS:DD:00");
constexpr int kSatirPaketi = 500; // rows per multi-row INSERT
constexpr int kEnKisaSatir = 11;  // shorter lines (trimmed) are no punches

QString alan(const QString &satir, const AktarimFormati::Alan &a)
{
    return a.var ? satir.mid(a.bas - 1, a.genislik) : QString();
}

} // namespace

AktarimFormati::Alan FormatAlanBul(const QString &format, QChar harf)
{
    AktarimFormati::Alan a;
    const int ilk = int(format.indexOf(harf));
    if (ilk < 0)
        return a;
    const int adet = int(format.count(harf));
    // A letter alone at the very end of the text does not count.
    if (adet == 1 && ilk == format.size() - 1)
        return a;
    a.bas = ilk + 1;
    a.genislik = adet;
    a.var = true;
    return a;
}

QList<AktarimFormati> AktarimFormatlariOku(const IniFile &ini)
{
    QList<AktarimFormati> liste;
    for (int n = 1; n <= 20; ++n) {
        const QString sira = QString::number(n);
        if (!ini.valueExists(kBolum, QStringLiteral("FormatAdi") + sira))
            continue;
        AktarimFormati f;
        f.Adi = ini.readString(kBolum, QStringLiteral("FormatAdi") + sira, QStringLiteral("Format") + sira).left(50);
        f.Tip = ini.readInteger(kBolum, QStringLiteral("FormatTip") + sira, 1);
        const QString metin = ini.readString(kBolum, QStringLiteral("Format") + sira, kVarsayilanFormat);
        f.Kart = FormatAlanBul(metin, QLatin1Char('#'));
        f.Gun = FormatAlanBul(metin, QLatin1Char('G'));
        f.Ay = FormatAlanBul(metin, QLatin1Char('A'));
        f.Yil = FormatAlanBul(metin, QLatin1Char('Y'));
        f.Saat = FormatAlanBul(metin, QLatin1Char('S'));
        f.Dakika = FormatAlanBul(metin, QLatin1Char('D'));
        f.Saniye = FormatAlanBul(metin, QLatin1Char('N'));
        f.Cihaz = FormatAlanBul(metin, QLatin1Char('X'));
        f.Tus = FormatAlanBul(metin, QLatin1Char('$'));
        f.Neden = FormatAlanBul(metin, QLatin1Char('%'));
        f.T = FormatAlanBul(metin, QLatin1Char('T'));
        if (!f.Kart.var || !f.Gun.var || !f.Ay.var || !f.Yil.var || !f.Saat.var || !f.Dakika.var)
            continue;
        f.No = 4 + int(liste.size());
        liste << f;
    }
    return liste;
}

void AktarimFormatlariAl()
{
    AktarimFormatlari = AktarimFormatlariOku(IniFile(ProgramFolder::file(QStringLiteral("Ayarlar.ini"))));
}

const AktarimFormati *AktarimFormatiBul(const QList<AktarimFormati> &liste, int no)
{
    for (const AktarimFormati &f : liste)
        if (f.No == no)
            return &f;
    return nullptr;
}

std::optional<AktarimSatiri> AktarimSatiriCoz(const QString &satir, int format, const AktarimFormati *kullanici,
                                              const QString &girisSTR, const QString &cikisSTR)
{
    if (satir.size() < kEnKisaSatir)
        return std::nullopt;
    AktarimSatiri s;
    if (format >= 0 && format <= 3) {
        QString terminal, neden, saat, tarih, yon, kart;
        QDateTime tarihSaat;
        HareketSatiriCoz(satir, format, girisSTR, cikisSTR, terminal, tarihSaat, neden, saat, tarih, yon, kart);
        s = {kart, tarih, saat, terminal, yon, neden};
    } else {
        if (!kullanici || kullanici->No != format)
            return std::nullopt;
        const AktarimFormati &f = *kullanici;
        QString yil = alan(satir, f.Yil);
        if (yil.size() == 2)
            yil.prepend(QStringLiteral("20"));
        else if (yil.size() == 3)
            yil.prepend(QLatin1Char('2'));
        s.KartNo = alan(satir, f.Kart);
        s.Tarih = yil + QLatin1Char('/') + alan(satir, f.Ay) + QLatin1Char('/') + alan(satir, f.Gun);
        s.Saat = alan(satir, f.Saat) + QLatin1Char(':') + alan(satir, f.Dakika) + QLatin1Char(':') +
                 (f.Saniye.var ? alan(satir, f.Saniye) : QStringLiteral("00"));
        s.CihazNo = f.Cihaz.var ? alan(satir, f.Cihaz) : QStringLiteral("1");
        s.GCDurum = f.Tus.var ? alan(satir, f.Tus) : QStringLiteral("1");
        s.NedenKodu = f.Neden.var ? alan(satir, f.Neden) : QStringLiteral("0");
    }
    return s;
}

QString GunlukYedekDosyasi(const QString &yedekKlasoru, const QDate &gun)
{
    QString klasor = yedekKlasoru;
    if (!klasor.endsWith(QLatin1Char('/')))
        klasor += QLatin1Char('/');
    return klasor + gun.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

namespace {

// The transfer file's lock, then the backup's, each waited for `kilitBeklemeMs`; on failure the
// state and message of the result.
bool dosyalariKilitle(SharedFileLock &dosyaKilidi, SharedFileLock &yedekKilidi, const DosyaAlmaAyarlari &a,
                      const QString &yedek, const std::function<void(int, int)> &ilerleme, DosyaAlmaDurumu *durum,
                      QString *hata)
{
    const auto bekle = [&] {
        if (ilerleme)
            ilerleme(0, 0);
    };
    for (auto [kilit, yol] : {std::pair{&dosyaKilidi, a.dosya}, std::pair{&yedekKilidi, yedek}}) {
        if (kilit->lock(a.kilitBeklemeMs, bekle))
            continue;
        // A folder where no lock file can be made is no passing state: the user must hear of it.
        if (!kilit->heldByOther()) {
            *durum = DosyaAlmaDurumu::Hata;
            *hata = QStringLiteral("Dosya kilitlenemedi: %1").arg(yol);
            return false;
        }
        *durum = DosyaAlmaDurumu::Kilitli;
        *hata = QStringLiteral("%1 başka bir program (%2) tarafından kullanılıyor: %3")
                    .arg(kilit == &dosyaKilidi ? QStringLiteral("Aktarım dosyası") : QStringLiteral("Yedek dosyası"),
                         kilit->holder(), yol);
        return false;
    }
    return true;
}

// The lines of the file cut into their fields: those taken (`satirlar`, trimmed, with `alanlar`),
// and those with a field longer than its column (named in `reddedilenler`, kept in `kalan`).
// Lines shorter than kEnKisaSatir once trimmed are neither.
void satirlariAyir(const QByteArray &veri, const Db::ColumnLimits &sinirlar, const DosyaAlmaAyarlari &a,
                   const AktarimFormati *kullanici, QStringList *satirlar, QList<AktarimSatiri> *alanlar,
                   QByteArray *kalan, QStringList *reddedilenler)
{
    int satirNo = 0;
    for (const QString &s : splitTextLines(QString::fromUtf8(veri))) {
        ++satirNo;
        const QString t = s.trimmed();
        if (t.size() < kEnKisaSatir)
            continue;
        const AktarimSatiri f = *AktarimSatiriCoz(t, a.format, kullanici, a.GirisSTR, a.CikisSTR);
        QString neden;
        for (const auto &[ad, deger] : {std::pair{"KartNo", &f.KartNo}, std::pair{"Tarih", &f.Tarih},
                                        std::pair{"Saat", &f.Saat}, std::pair{"CihazNo", &f.CihazNo},
                                        std::pair{"GCDurum", &f.GCDurum}, std::pair{"NedenKodu", &f.NedenKodu}}) {
            const Db::ColumnLimit l = sinirlar.value(QString::fromLatin1(ad).toLower());
            if (neden.isEmpty() && !l.fits(*deger))
                neden = l.refusal(QString::fromLatin1(ad), *deger);
        }
        if (!neden.isEmpty()) {
            *reddedilenler << QStringLiteral("%1. satır: %2").arg(satirNo).arg(neden);
            *kalan += t.toUtf8() + "\r\n";
            continue;
        }
        *satirlar << t;
        *alanlar << f;
    }
}

// The lines inserted into the table and appended to the day's backup, in one transaction: the
// inserts and the backup stand or fall together.
bool satirlariYaz(QSqlDatabase db, const DosyaAlmaAyarlari &a, const QString &yedek, const QStringList &satirlar,
                  const QList<AktarimSatiri> &alanlar, const std::function<void(int, int)> &ilerleme, QString *hata)
{
    // The backup's new content is made once: a run repeated after a lock conflict writes the same file.
    QByteArray yedekVeri;
    if (QFileInfo::exists(yedek) && !readFile(yedek, &yedekVeri, hata))
        return false;
    if (!yedekVeri.isEmpty() && !yedekVeri.endsWith('\n') && !yedekVeri.endsWith('\r'))
        yedekVeri += "\r\n";
    for (const QString &s : satirlar)
        yedekVeri += s.toUtf8() + "\r\n";

    const QString bas =
        QStringLiteral("insert into %1 (Kartno, Tarih, Saat, CihazNo, GCdurum, NedenKodu, HataNo) values ")
            .arg(a.tablo);
    const QString tek = QStringLiteral("(?, ?, ?, ?, ?, ?, '0')");
    return Db::transaction(
        db,
        [&](QString *e) {
            for (qsizetype i = 0; i < satirlar.size(); i += kSatirPaketi) {
                const qsizetype n = std::min<qsizetype>(kSatirPaketi, satirlar.size() - i);
                QVariantList b;
                b.reserve(n * 6);
                for (qsizetype j = i; j < i + n; ++j) {
                    const AktarimSatiri &s = alanlar[j];
                    b << s.KartNo << s.Tarih << s.Saat << s.CihazNo << s.GCDurum << s.NedenKodu;
                }
                if (!Db::exec(db, bas + QStringList(int(n), tek).join(QLatin1Char(',')), b, e))
                    return false;
                if (ilerleme)
                    ilerleme(int(i + n), int(satirlar.size()));
            }
            QString h;
            if (saveFileAtomically(yedek, yedekVeri, &h))
                return true;
            *e = QStringLiteral("Yedek dosyası yazılamadı: %1").arg(h);
            return false;
        },
        hata);
}

} // namespace

DosyaAlmaSonucu KayitlariDosyadanAl(QSqlDatabase db, const DosyaAlmaAyarlari &a,
                                    const std::function<void(int, int)> &ilerleme)
{
    DosyaAlmaSonucu sonuc;
    const auto basarisiz = [&](DosyaAlmaDurumu durum, const QString &hata) {
        sonuc.durum = durum;
        sonuc.alinan = 0;
        sonuc.hata = hata;
        return sonuc;
    };
    const AktarimFormati *kullanici = nullptr;
    if (a.format < 0 || a.format > 3) {
        kullanici = AktarimFormatiBul(a.formatlar, a.format);
        if (!kullanici)
            return basarisiz(DosyaAlmaDurumu::FormatYok,
                             QStringLiteral("Aktarım dosyası formatı (%1) tanımlı değil").arg(a.format));
    }
    if (a.dosya.isEmpty() || !QFileInfo(a.dosya).isFile())
        return basarisiz(DosyaAlmaDurumu::DosyaYok, QStringLiteral("Aktarım dosyası bulunamadı: %1").arg(a.dosya));

    // A missing backup folder would stop every run after the insert and before the emptying.
    QString hata;
    if (!makeFolder(a.yedekKlasoru, &hata))
        return basarisiz(DosyaAlmaDurumu::Hata, QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(hata));
    const QString yedek = GunlukYedekDosyasi(a.yedekKlasoru, a.bugun.isValid() ? a.bugun : QDate::currentDate());

    // Held until the file has been emptied: the transfer program rewrites the file only under
    // this lock, so no line can come in between the read and the emptying.
    SharedFileLock dosyaKilidi(a.dosya), yedekKilidi(yedek);
    DosyaAlmaDurumu durum = DosyaAlmaDurumu::Tamam;
    if (!dosyalariKilitle(dosyaKilidi, yedekKilidi, a, yedek, ilerleme, &durum, &hata))
        return basarisiz(durum, hata);

    QByteArray veri;
    if (!readFile(a.dosya, &veri, &hata))
        return basarisiz(DosyaAlmaDurumu::Hata, hata);
    // A field longer than its column would be cut by the server (a card cut short may be another
    // person's): such a line is not taken, but named and left in the file.
    Db::ColumnLimits sinirlar;
    if (!Db::readColumnLimits(db, a.tablo, &sinirlar, &hata))
        return basarisiz(DosyaAlmaDurumu::Hata, hata);
    QStringList satirlar;
    QList<AktarimSatiri> alanlar;
    QByteArray kalan;
    satirlariAyir(veri, sinirlar, a, kullanici, &satirlar, &alanlar, &kalan, &sonuc.reddedilenler);
    // The file is emptied only after the inserts and the backup.
    if (!satirlar.isEmpty() && !satirlariYaz(db, a, yedek, satirlar, alanlar, ilerleme, &hata))
        return basarisiz(DosyaAlmaDurumu::Hata, hata);
    sonuc.alinan = int(satirlar.size());

    // Blank and short lines go too: the file keeps only the lines refused above.
    if (!veri.isEmpty() && veri != kalan && !saveFileAtomically(a.dosya, kalan, &hata)) {
        sonuc.durum = DosyaAlmaDurumu::Hata;
        sonuc.hata = QStringLiteral("Aktarım dosyası boşaltılamadı: %1").arg(hata);
    }
    return sonuc;
}
