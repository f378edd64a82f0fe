#include "terminals/FaceCihazAktarimMotoru.h"

#include "platform/devices/HwDevComm.h"
#include "platform/files/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

bool SonucBasarili(const QString &cevap)
{
    const qsizetype r = cevap.indexOf(QLatin1String("result"));
    if (r < 0)
        return false;
    const qsizetype a = cevap.indexOf(QLatin1Char('"'), r);
    if (a < 0)
        return false;
    const qsizetype b = cevap.indexOf(QLatin1Char('"'), a + 1);
    return b > a && cevap.mid(a + 1, b - a - 1) == QLatin1String("success");
}

QString AnahtarDegeri(const QString &satir, const QString &anahtar)
{
    const QString ara = anahtar + QStringLiteral("=\"");
    const qsizetype a = satir.indexOf(ara);
    if (a < 0)
        return {};
    const qsizetype bas = a + ara.size();
    const qsizetype b = satir.indexOf(QLatin1Char('"'), bas);
    return b < 0 ? satir.mid(bas) : satir.mid(bas, b - bas);
}

bool SonucDegeriBasarili(const QString &satir)
{
    return satir.contains(QLatin1String("result=\"")) &&
           AnahtarDegeri(satir, QStringLiteral("result")) == QLatin1String("success");
}

QString FaceParolasi(const QString &parola)
{
    static const QRegularExpression sayi(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString p = parola.trimmed();
    if (!sayi.match(p).hasMatch())
        return {};
    bool ok = false;
    const qlonglong v = p.toLongLong(&ok);
    return ok && v != 0 ? p : QString();
}

bool FaceAdresiGecerli(const QString &adres)
{
    static const QRegularExpression izinli(QStringLiteral(R"(^[A-Za-z0-9.:\-]+$)"));
    return izinli.match(adres).hasMatch();
}

QString FaceCihazMetni(const CihazKaydi &c)
{
    const QString ip = c.IpAdres.trimmed();
    if (!FaceAdresiGecerli(ip))
        return {};
    return QStringLiteral("DeviceInfo(dev_id = \"%1\" dev_type = \"HW_HDCP\" comm_type = \"ip\" ip_address = \"%2\" "
                          "port_number = \"%3\" password = \"%4\")")
        .arg(0)
        .arg(ip, QString::number(c.IPPort), FaceParolasi(c.Parola));
}

QString FaceKayitSatiri(int cihazNo, int kisi, int yon, const QString &zaman)
{
    return QString::asprintf("%03d,%06d,%d,", cihazNo, kisi, yon) +
           QString(zaman).replace(QLatin1Char('-'), QLatin1Char('/'));
}

QStringList FaceKayitSatirlari(const QString &cevap, int cihazNo, int sabitYon, const QString &yonAnahtari, int *n)
{
    const QStringList satirlar = splitTextLines(cevap);
    const int N = int(satirlar.size()) - 1;
    if (n)
        *n = N;
    QStringList out;
    for (int i = 0; i < N; ++i) {
        const QString &s = satirlar.at(i);
        const QString zaman = AnahtarDegeri(s, QStringLiteral("time"));
        const int yon = sabitYon >= 0 ? sabitYon : (AnahtarDegeri(s, yonAnahtari) == QLatin1String("2") ? 0 : 1);
        bool ok = false;
        int kisi = AnahtarDegeri(s, QStringLiteral(" id")).toInt(&ok);
        if (!ok)
            kisi = -1;
        if (kisi > 0 && zaman.size() >= 17)
            out << FaceKayitSatiri(cihazNo, kisi, yon, zaman);
    }
    return out;
}

QString HwDevCalistir(const QString &klasor, const QString &cihaz, const QString &komut)
{
    const std::unique_ptr<IHwDevComm> kutuphane = HwDevCommClient::load(klasor);
    if (!kutuphane)
        return {};
    QString cevap;
    int deger = 0;
    kutuphane->HwDev_Execute(cihaz, int(cihaz.size()), komut, int(komut.size()), &cevap, &deger, 0);
    return cevap;
}

FaceCihazAktarimMotoru::FaceCihazAktarimMotoru(QSqlDatabase db, const FaceAktarimAyarlari &ayarlar, FaceKomutu komut)
    : m_db(db), m_a(ayarlar), m_komut(std::move(komut))
{
    if (!m_komut)
        m_komut = HwDevCalistir;
}

void FaceCihazAktarimMotoru::durum(qint64 id, const QString &aciklama, int yuzde)
{
    CihazDeposu::DurumYaz(m_db, id, aciklama, yuzde);
    if (durumDegisti)
        durumDegisti();
}

bool FaceCihazAktarimMotoru::Komut(const CihazKaydi &c, const QString &komut)
{
    const QString cihaz = FaceCihazMetni(c);
    return !cihaz.isEmpty() && SonucBasarili(m_komut(m_a.DLLKlasoru, cihaz, komut));
}

bool FaceCihazAktarimMotoru::Aktar(FaceAktarimSonucu *sonuc)
{
    const QString yonAnahtari = m_a.FaceDurumTip == 1 ? QStringLiteral("status") : QStringLiteral("workcode");
    QString hata;
    // Both files exist from the start of a run, as the import road expects.
    for (const QString &dosya : {m_a.AktarimDosyasi, m_a.YedekDosyasi})
        if (!dosya.isEmpty() && !QFileInfo::exists(dosya) &&
            !CihazDeposu::SatirlariEkle(dosya, {}, &hata, m_a.KilitBeklemeMs) && gunluk)
            gunluk(hata);
    QList<CihazKaydi> cihazlar;
    if (!CihazDeposu::Cihazlar(m_db, false, &cihazlar, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    bool tamam = true;
    for (const CihazKaydi &c : cihazlar) {
        if (durdur && durdur->load())
            break;
        if (c.Secim != 1 || c.BaglantiTipi != 1)
            continue;
        tamam = cihazAktar(c, yonAnahtari, sonuc) && tamam;
    }
    return tamam;
}

bool FaceCihazAktarimMotoru::cihazAktar(const CihazKaydi &c, const QString &yonAnahtari, FaceAktarimSonucu *sonuc)
{
    const int sabitYon = c.GirisCikisDurum == 1 ? 1 : c.GirisCikisDurum == 2 ? 0 : -1;
    durum(c.id, QStringLiteral("Bağlantı kuruluyor"));
    const QString cihaz = FaceCihazMetni(c);
    if (cihaz.isEmpty()) {
        durum(c.id, QStringLiteral("Bağlantı kurulamadı"));
        if (gunluk)
            gunluk(QStringLiteral("%1: IP adresi geçersiz: %2").arg(c.Adi, c.IpAdres));
        return true;
    }
    const QString cevap =
        m_komut(m_a.DLLKlasoru, cihaz,
                QStringLiteral("GetRecord(start_time=\"2000-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")"));
    const QStringList cevapSatirlari = splitTextLines(cevap);
    if (!SonucDegeriBasarili(cevapSatirlari.value(0))) {
        durum(c.id, QStringLiteral("Bağlantı kurulamadı"));
        if (gunluk)
            gunluk(QStringLiteral("%1: bağlantı kurulamadı").arg(c.Adi));
        return true;
    }
    durum(c.id, QStringLiteral("Bilgiler Aktarılıyor..."));
    int n = 0;
    const QStringList satirlar = FaceKayitSatirlari(cevap, c.CihazNo, sabitYon, yonAnahtari, &n);
    if (n < 1) {
        durum(c.id, QStringLiteral("Aktarım Tamamlandı"), 0);
        return true;
    }
    for (int i = 0, son = -1; i < n; ++i) {
        const int yuzde = int((i + 1) * 100LL / n);
        if (yuzde != son) {
            son = yuzde;
            durum(c.id, QString(), yuzde);
        }
    }
    durum(c.id, QString(), 100);

    QString hata;
    bool yedeklendi =
        satirlar.isEmpty() || CihazDeposu::SatirlariEkle(m_a.YedekDosyasi, satirlar, &hata, m_a.KilitBeklemeMs);
    if (!yedeklendi)
        sonuc->hatalar << QStringLiteral("%1: yedek dosyası yazılamadı: %2").arg(c.Adi, hata);
    bool yazildi =
        satirlar.isEmpty() || CihazDeposu::SatirlariEkle(m_a.AktarimDosyasi, satirlar, &hata, m_a.KilitBeklemeMs);
    if (!yazildi)
        sonuc->hatalar << QStringLiteral("%1: aktarım dosyası yazılamadı: %2").arg(c.Adi, hata);
    if (yazildi)
        sonuc->satir += int(satirlar.size());
    if (gunluk) {
        gunluk(QStringLiteral("%1: %2 kayıt alındı").arg(c.Adi).arg(satirlar.size()));
        if (!yedeklendi || !yazildi)
            gunluk(sonuc->hatalar.last());
    }
    if (!yedeklendi || !yazildi) {
        // The records stay on the terminal for the next run.
        durum(c.id, QStringLiteral("Dosyaya yazılamadı"));
        return false;
    }
    if (m_a.AktarimdanSonraSil) {
        durum(c.id, QStringLiteral("Cihazdaki kayıtlar siliniyor..."));
        m_komut(m_a.DLLKlasoru, cihaz, QStringLiteral("DeleteAllRecord()"));
    }
    durum(c.id, QStringLiteral("Aktarım Tamamlandı"));
    return true;
}
