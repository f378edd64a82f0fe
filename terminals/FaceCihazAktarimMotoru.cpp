#include "terminals/FaceCihazAktarimMotoru.h"

#include "platform/devices/HwDevComm.h"
#include "platform/files/HandOverNote.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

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

QString FaceKayitSatiri(int cihazNo, const JournalRecord &kayit)
{
    return FaceKayitSatiri(cihazNo, int(kayit.number), kayit.inOut, QString::fromUtf8(kayit.raw.value(0)));
}

QList<JournalRecord> FaceKayitlari(const QString &cevap, int sabitYon, const QString &yonAnahtari, int *n)
{
    const QStringList satirlar = splitTextLines(cevap);
    const int N = int(satirlar.size()) - 1;
    if (n)
        *n = N;
    QList<JournalRecord> out;
    for (int i = 0; i < N; ++i) {
        const QString &s = satirlar.at(i);
        const QString zaman = AnahtarDegeri(s, QStringLiteral("time"));
        const int yon = sabitYon >= 0 ? sabitYon : (AnahtarDegeri(s, yonAnahtari) == QLatin1String("2") ? 0 : 1);
        bool ok = false;
        const int kisi = AnahtarDegeri(s, QStringLiteral(" id")).toInt(&ok);
        if (!ok || kisi <= 0 || zaman.size() < 17)
            continue;
        JournalRecord r;
        r.number = kisi;
        r.person = QString::number(kisi);
        r.inOut = yon;
        // The numbers of the time text, as far as it has them; the text itself goes out as it came.
        int *alan[] = {&r.year, &r.month, &r.day, &r.hour, &r.minute, &r.second};
        int k = 0;
        for (const QString &parca : zaman.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts))
            if (k < 6)
                *alan[k++] = parca.toInt();
        r.raw = {zaman.toUtf8()};
        out << r;
    }
    return out;
}

QStringList FaceKayitSatirlari(const QString &cevap, int cihazNo, int sabitYon, const QString &yonAnahtari, int *n)
{
    QStringList out;
    for (const JournalRecord &r : FaceKayitlari(cevap, sabitYon, yonAnahtari, n))
        out << FaceKayitSatiri(cihazNo, r);
    return out;
}

namespace {

// What tells a face record seen again: the person and the time as the terminal wrote it.
QString faceAnahtari(const JournalRecord &r)
{
    return r.person + QLatin1Char('|') + QString::fromUtf8(r.raw.value(0));
}

} // namespace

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
    : m_db(db), m_a(ayarlar), m_komut(std::move(komut)), m_yer(GunceYeri(ayarlar.GunceKlasoru))
{
    if (!m_komut)
        m_komut = HwDevCalistir;
}

JournalPlace FaceCihazAktarimMotoru::GunceYeri(const QString &klasor)
{
    return {klasor.isEmpty() ? ProgramFolder::file(QStringLiteral("AktarimGuncesi")) : klasor, QStringLiteral("yuz-")};
}

QString FaceCihazAktarimMotoru::BilinenDosyasi(const JournalPlace &yer, qint64 cihazId)
{
    return yer.file(cihazId, QStringLiteral(".bilinen"));
}

void FaceCihazAktarimMotoru::durum(qint64 id, const QString &aciklama, int yuzde)
{
    CihazDeposu::DurumYaz(m_db, id, aciklama, yuzde);
    if (durumDegisti)
        durumDegisti();
}

void FaceCihazAktarimMotoru::yaz(const QString &satir)
{
    if (gunluk)
        gunluk(satir);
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
            !CihazDeposu::SatirlariEkle(dosya, {}, &hata, m_a.KilitBeklemeMs))
            yaz(hata);
    QList<CihazKaydi> cihazlar;
    if (!CihazDeposu::Cihazlar(m_db, false, &cihazlar, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    // The table of the hand-over notes' tokens, made outside any transaction.
    HandOverNote::prepare(m_db);
    const int once = int(sonuc->hatalar.size());
    // What an earlier run read but did not hand over comes first.
    bekleyenleriAl(sonuc);
    bool tamam = sonuc->hatalar.size() == once;
    for (const CihazKaydi &c : cihazlar) {
        if (durdur && durdur->load())
            break;
        if (c.Secim != 1 || c.BaglantiTipi != 1)
            continue;
        tamam = cihazAktar(c, yonAnahtari, sonuc) && tamam;
    }
    return tamam;
}

void FaceCihazAktarimMotoru::bekleyenleriAl(FaceAktarimSonucu *sonuc)
{
    // A run killed while it handed over left a note naming its journal and the block of lines the
    // transfer file was to get: when those lines went (its token committed, or the file holds
    // them), the journal's records are only noted as handed over now, not written again.
    QSet<QString> dosyada, bekletilen;
    QList<std::pair<QString, HandOverNote::Left>> notlar;
    for (const QString &ad :
         QDir(m_yer.folder).entryList({m_yer.prefix + QStringLiteral("teslim-*.not")}, QDir::Files, QDir::Name)) {
        const QString yol = QDir(m_yer.folder).filePath(ad);
        HandOverNote::Left l;
        QString hata;
        const bool okundu = HandOverNote::read(yol, m_db, &l, &hata);
        if (!okundu)
            sonuc->hatalar << QStringLiteral("Önceki aktarımın teslim notu okunamadı: %1").arg(hata);
        // Unread, its journal waits: handing it over blind could double it.
        const bool teslimEdildi = okundu && HandOverNote::handedOver(l);
        for (const QString &k : std::as_const(l.items))
            if (k.startsWith(QLatin1String("- ")) || k.startsWith(QLatin1String("B ")))
                if (!okundu)
                    bekletilen.insert(k.mid(2));
                else if (teslimEdildi)
                    dosyada.insert(k.mid(2));
        if (okundu)
            notlar.emplace_back(yol, l);
    }
    QStringList okunamayan;
    for (PendingJournal &p : pendingJournals(m_yer, &okunamayan)) {
        const JournalReading &g = p.reading;
        if (bekletilen.contains(p.holder->path()))
            continue;
        int no = g.header.terminalNo;
        QString ad = QStringLiteral("Cihaz %1").arg(no);
        if (!g.headerRead) {
            CihazKaydi c;
            if (!CihazDeposu::Cihaz(m_db, g.header.terminalId, &c) || c.id != g.header.terminalId) {
                sonuc->hatalar << g.damageText() + QStringLiteral("; cihaz %1 bulunamadı, kayıtları aktarılamadı")
                                                       .arg(g.header.terminalId);
                continue;
            }
            no = c.CihazNo;
            ad = c.Adi;
        }
        // The terminal still holds its records: what the journal lost, the next read brings again.
        if (g.damaged())
            yaz(QStringLiteral(
                    "%1: günce dosyası bozuk: %2; okunabilen %3 kayıt aktarılıyor, eksikler cihazdan yeniden "
                    "okunacak")
                    .arg(ad, g.damageText())
                    .arg(g.records.size()));
        teslimEt(g.header.terminalId, no, g.records, p.holder, g.damaged(), sonuc, ad,
                 dosyada.contains(p.holder->path()));
    }
    sonuc->hatalar << okunamayan;
    // A note goes once no journal it names is left (a journal still there is held by a run going
    // on, or waits for the next run).
    for (const auto &[yol, l] : std::as_const(notlar)) {
        bool kalan = false;
        for (const QString &k : l.items)
            kalan = kalan || ((k.startsWith(QLatin1String("- ")) || k.startsWith(QLatin1String("B "))) &&
                              QFileInfo::exists(k.mid(2)));
        QString hata;
        if (!kalan && !HandOverNote::forget(yol, m_db, l, &hata))
            sonuc->hatalar << hata;
    }
}

// A note of its own for each hand-over: two programs may hand over from one folder.
static QString TeslimNotuYolu(const JournalPlace &yer)
{
    static std::atomic<int> sira{0};
    return QDir(yer.folder)
        .filePath(QStringLiteral("%1teslim-%2-%3-%4.not")
                      .arg(yer.prefix)
                      .arg(QCoreApplication::applicationPid())
                      .arg(QDateTime::currentMSecsSinceEpoch())
                      .arg(++sira));
}

bool FaceCihazAktarimMotoru::teslimEt(qint64 cihazId, int cihazNo, const QList<JournalRecord> &kayitlar,
                                      std::shared_ptr<PunchJournal> gunce, bool bozuk, FaceAktarimSonucu *sonuc,
                                      const QString &ad, bool dosyada)
{
    const QString bilinenDosya = BilinenDosyasi(m_yer, cihazId);
    RecordCounts bilinen = readRecordCounts(bilinenDosya);
    // A record already known was handed over before the run that wrote this journal ended.
    RecordCounts kalan = bilinen;
    QByteArray metin;
    int satir = 0;
    for (const JournalRecord &r : kayitlar) {
        if (takeRecord(kalan, faceAnahtari(r)))
            continue;
        metin += FaceKayitSatiri(cihazNo, r).toUtf8() + "\r\n";
        ++bilinen[faceAnahtari(r)];
        ++satir;
    }
    QString hata;
    // The files' change is the hand-over's commit; "what the terminal handed over" is written
    // after it. The note, written before, names the journal and the block of lines, so that a run
    // killed in between is finished by the next without writing the lines again.
    HandOverNote teslimNotu(TeslimNotuYolu(m_yer));
    if (satir > 0 && !dosyada) {
        QStringList kalemler = HandOverNote::blockItems(metin, {m_a.AktarimDosyasi});
        if (gunce)
            kalemler.prepend((bozuk ? QStringLiteral("B ") : QStringLiteral("- ")) + gunce->path());
        if (!teslimNotu.writeNote(kalemler, &hata)) {
            sonuc->hatalar << QStringLiteral("%1: teslim notu yazılamadı (%2); kayıtlar günce dosyasında, sonraki "
                                             "aktarımda aktarılacak")
                                  .arg(ad, hata);
            yaz(sonuc->hatalar.last());
            return false;
        }
        if (kesmeNoktasi)
            kesmeNoktasi("teslimNotu");
        if (!CihazDeposu::MetinEkle(m_a.YedekDosyasi, metin, &hata, m_a.KilitBeklemeMs)) {
            teslimNotu.drop();
            sonuc->hatalar << QStringLiteral("%1: yedek dosyası yazılamadı: %2").arg(ad, hata);
            yaz(sonuc->hatalar.last());
            return false;
        }
        if (!CihazDeposu::MetinEkle(m_a.AktarimDosyasi, metin, &hata, m_a.KilitBeklemeMs)) {
            teslimNotu.drop();
            sonuc->hatalar << QStringLiteral("%1: aktarım dosyası yazılamadı: %2").arg(ad, hata);
            yaz(sonuc->hatalar.last());
            return false;
        }
        sonuc->satir += satir;
        // Not there (the database away), the file's block still tells, until the import takes it.
        if (!teslimNotu.writeToken(m_db, &hata))
            yaz(QStringLiteral("%1: teslim notunun anahtarı yazılamadı: %2").arg(ad, hata));
        if (kesmeNoktasi)
            kesmeNoktasi("aktarildi");
    }
    if (satir > 0 && !writeRecordCounts(bilinenDosya, bilinen, &hata)) {
        sonuc->hatalar << QStringLiteral("%1: aktarılan kayıtlar not edilemedi (%2); bu kayıtlar bir sonraki "
                                         "aktarımda yeniden yazılabilir")
                              .arg(ad, hata);
        yaz(sonuc->hatalar.last());
        return false;
    }
    // A damaged journal is kept aside for a look.
    if (gunce && !(bozuk ? gunce->setAside(&hata) : gunce->remove(&hata))) {
        sonuc->hatalar << hata;
        return false;
    }
    teslimNotu.finish(m_db);
    return true;
}

bool FaceCihazAktarimMotoru::cihazAktar(const CihazKaydi &c, const QString &yonAnahtari, FaceAktarimSonucu *sonuc)
{
    const int sabitYon = c.GirisCikisDurum == 1 ? 1 : c.GirisCikisDurum == 2 ? 0 : -1;
    durum(c.id, QStringLiteral("Bağlantı kuruluyor"));
    const QString cihaz = FaceCihazMetni(c);
    if (cihaz.isEmpty()) {
        durum(c.id, QStringLiteral("Bağlantı kurulamadı"));
        yaz(QStringLiteral("%1: IP adresi geçersiz: %2").arg(c.Adi, c.IpAdres));
        return true;
    }
    const QString cevap =
        m_komut(m_a.DLLKlasoru, cihaz,
                QStringLiteral("GetRecord(start_time=\"2000-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")"));
    const QStringList cevapSatirlari = splitTextLines(cevap);
    if (!SonucDegeriBasarili(cevapSatirlari.value(0))) {
        durum(c.id, QStringLiteral("Bağlantı kurulamadı"));
        yaz(QStringLiteral("%1: bağlantı kurulamadı").arg(c.Adi));
        return true;
    }
    durum(c.id, QStringLiteral("Bilgiler Aktarılıyor..."));
    int n = 0;
    const QList<JournalRecord> kayitlar = FaceKayitlari(cevap, sabitYon, yonAnahtari, &n);
    if (n < 1) {
        durum(c.id, QStringLiteral("Aktarım Tamamlandı"), 0);
        return true;
    }
    // The records the terminal handed over before stay on it until it is cleared: only the rest is new.
    RecordCounts bilinen = readRecordCounts(BilinenDosyasi(m_yer, c.id));
    QList<JournalRecord> yeni;
    for (int i = 0, son = -1; i < kayitlar.size(); ++i) {
        if (!takeRecord(bilinen, faceAnahtari(kayitlar.at(i))))
            yeni << kayitlar.at(i);
        const int yuzde = int((i + 1) * 100LL / kayitlar.size());
        if (yuzde >= son + 5) {
            son = yuzde;
            durum(c.id, QString(), yuzde);
        }
    }
    durum(c.id, QString(), 100);

    if (!yeni.isEmpty()) {
        // On disk before the files: a run that dies between them hands them over next time.
        JournalHeader b;
        b.terminalId = c.id;
        b.terminalNo = c.CihazNo;
        b.directionMode = c.GirisCikisDurum;
        b.start = QDateTime::currentDateTime();
        auto gunce = std::make_shared<PunchJournal>();
        QString hata;
        bool yazildi = gunce->open(m_yer, b, &hata);
        for (int i = 0; yazildi && i < yeni.size(); ++i)
            yazildi = gunce->append(yeni.at(i));
        if (!yazildi || !gunce->finish()) {
            sonuc->hatalar << QStringLiteral("%1: günce dosyası yazılamadı (%2); kayıtlar cihazda kaldı")
                                  .arg(c.Adi, hata.isEmpty() ? gunce->error() : hata);
            yaz(sonuc->hatalar.last());
            if (gunce->isOpen())
                gunce->remove();
            durum(c.id, QStringLiteral("Dosyaya yazılamadı"));
            return false;
        }
        if (kesmeNoktasi)
            kesmeNoktasi("gunce");
        if (!teslimEt(c.id, c.CihazNo, yeni, gunce, false, sonuc, c.Adi)) {
            // The records stay on the terminal and in the journal for the next run.
            durum(c.id, QStringLiteral("Dosyaya yazılamadı"));
            return false;
        }
    }
    yaz(QStringLiteral("%1: %2 kayıt alındı").arg(c.Adi).arg(yeni.size()));
    if (m_a.AktarimdanSonraSil)
        gerekirseTemizle(c, cihaz, sabitYon, yonAnahtari, sonuc);
    durum(c.id, QStringLiteral("Aktarım Tamamlandı"));
    return true;
}

void FaceCihazAktarimMotoru::gerekirseTemizle(const CihazKaydi &c, const QString &cihaz, int sabitYon,
                                              const QString &yonAnahtari, FaceAktarimSonucu *sonuc)
{
    const QString bilgi = m_komut(m_a.DLLKlasoru, cihaz, QStringLiteral("GetDeviceInfo()"));
    if (!SonucBasarili(bilgi))
        return;
    bool ok = false;
    const int sayi = AnahtarDegeri(bilgi, QStringLiteral("record_count")).toInt(&ok);
    if (!ok)
        return;
    int kapasite = AnahtarDegeri(bilgi, QStringLiteral("record_capacity")).toInt(&ok);
    if (!ok || kapasite <= 0)
        kapasite = VarsayilanKapasite;
    // While the terminal has room it keeps its records: nothing can be lost by a clear.
    if (qint64(sayi) * 10 < qint64(kapasite) * DolulukOndaBir)
        return;
    // Right before the clear nothing may be on the terminal that was not handed over.
    const QString cevap =
        m_komut(m_a.DLLKlasoru, cihaz,
                QStringLiteral("GetRecord(start_time=\"2000-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")"));
    if (!SonucDegeriBasarili(splitTextLines(cevap).value(0)))
        return;
    const QString bilinenDosya = BilinenDosyasi(m_yer, c.id);
    RecordCounts bilinen = readRecordCounts(bilinenDosya);
    const int bilinenSayi = recordTotal(bilinen);
    for (const JournalRecord &r : FaceKayitlari(cevap, sabitYon, yonAnahtari)) {
        if (!takeRecord(bilinen, faceAnahtari(r))) {
            yaz(QStringLiteral("%1: okunduktan sonra yeni kayıt geldi; cihazdaki kayıtlar sonraki aktarımda silinecek")
                    .arg(c.Adi));
            return;
        }
    }
    durum(c.id, QStringLiteral("Cihazdaki kayıtlar siliniyor..."));
    const QString silme = m_komut(m_a.DLLKlasoru, cihaz, QStringLiteral("DeleteAllRecord()"));
    if (!SonucBasarili(silme)) {
        yaz(QStringLiteral("%1: cihazdaki kayıtlar silinemedi").arg(c.Adi));
        return;
    }
    ++sonuc->silinen;
    // The library tells how many records went: one that came in the instant before the clear is
    // named, not lost without a word.
    const int silinen = AnahtarDegeri(silme, QStringLiteral("count")).toInt(&ok);
    if (ok && silinen > bilinenSayi) {
        sonuc->hatalar << QStringLiteral("%1: cihaz silinirken son okumadan sonra gelen %2 kayıt da silindi")
                              .arg(c.Adi)
                              .arg(silinen - bilinenSayi);
        yaz(sonuc->hatalar.last());
    }
    QString hata;
    if (!removeJournalFile(bilinenDosya, &hata))
        yaz(hata);
    yaz(QStringLiteral("%1: cihazdaki %2 kayıt silindi").arg(c.Adi).arg(ok ? silinen : bilinenSayi));
}
