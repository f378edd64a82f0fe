#include "terminals/CihazAktarimMotoru.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/devices/Sbxpc.h"

#include <QSqlQuery>
#include <cmath>

std::array<int, 21> CikisKodTablosu(const QString &cikislar)
{
    std::array<int, 21> t;
    t.fill(1);
    QList<int> kodlar;
    for (const QString &p : cikislar.split(QLatin1Char(','))) {
        bool ok = false;
        const int k = p.trimmed().toInt(&ok);
        if (ok && k >= 0)
            kodlar << k;
    }
    if (kodlar.isEmpty())
        kodlar = {5, 7};
    for (const int k : kodlar)
        if (k <= 20)
            t[size_t(k)] = 2;
    return t;
}

QString KartNoBicimle(qint64 enrolNo, int uzunluk)
{
    const QString s = QString::number(enrolNo);
    if (uzunluk < 1)
        return s;
    return s.size() > uzunluk ? s.right(uzunluk) : s.rightJustified(uzunluk, QLatin1Char('0'));
}

bool KartHareketiGecerli(const KartHareketi &h, const TarihPenceresi &pencere)
{
    if (h.EnrolNo < 1 || h.Yil < 1951 || h.Yil > 2099 || h.Ay < 1 || h.Ay > 12 || h.Gun < 1 || h.Gun > 31 ||
        h.Saat < 0 || h.Saat > 24 || h.Dakika < 0 || h.Dakika > 59 || h.Saniye < 0 || h.Saniye > 59)
        return false;
    // A day its month does not have (31 April) cannot be stored as a date.
    const QDate gun(h.Yil, h.Ay, h.Gun);
    if (!gun.isValid())
        return false;
    if (pencere.aktif()) {
        if (pencere.Baslangic.isValid() && gun < pencere.Baslangic)
            return false;
        if (pencere.Bitis.isValid() && gun > pencere.Bitis)
            return false;
    }
    return true;
}

int KartHareketiYonu(const KartHareketi &h, int cihazGirisCikis, const std::array<int, 21> &cikislar)
{
    if (cihazGirisCikis != 0)
        return cihazGirisCikis == 2 ? 2 : 1;
    const int tus = (h.DogrulamaModu / 256) % 256;
    return tus >= 0 && tus <= 20 ? cikislar[size_t(tus)] : 1;
}

QString KartHareketSatiri(const HareketSatirVerisi &v, int kartNoUzunluk, const QString &girisSTR,
                          const QString &cikisSTR)
{
    const int genislik = kartNoUzunluk >= 1 ? kartNoUzunluk : 6;
    const QString kart = v.PersonelID.trimmed();
    const QString kartMetni =
        kart.size() > genislik ? kart.right(genislik) : kart.rightJustified(genislik, QLatin1Char('0'));
    const QString yon = (v.GirisCikis == 2 ? cikisSTR : girisSTR).left(7);
    return QString::asprintf("%03d,", v.CihazNo) + kartMetni + QLatin1Char(',') + yon +
           QString::asprintf(",%04d/%02d/%02d,%02d:%02d:%02d,%03d,%d", v.Tarih.year(), v.Tarih.month(), v.Tarih.day(),
                             v.Saat, v.Dakika, v.Saniye, v.NedenKodu, v.OnayTipi);
}

QList<int> HareketGruplari(int kayitSayisi)
{
    QList<int> g;
    int kalan = kayitSayisi;
    int boy = 200;
    while (kalan > 0) {
        g << std::min(boy, kalan);
        kalan -= g.last();
        boy = 201;
    }
    return g;
}

CihazAktarimMotoru::CihazAktarimMotoru(QSqlDatabase db, const CihazAktarimAyarlari &ayarlar, CihazYapici yapici)
    : m_db(db), m_a(ayarlar), m_yapici(std::move(yapici))
{
    if (!m_yapici)
        m_yapici = [] { return std::make_unique<SbxpcClient>(); };
}

void CihazAktarimMotoru::durum(qint64 id, const QString &aciklama, int yuzde)
{
    CihazDeposu::DurumYaz(m_db, id, aciklama, yuzde);
    if (durumDegisti)
        durumDegisti();
}

void CihazAktarimMotoru::yaz(const QString &satir)
{
    if (gunluk)
        gunluk(satir);
}

bool CihazAktarimMotoru::Aktar(CihazAktarimSonucu *sonuc)
{
    const std::array<int, 21> cikislar = CikisKodTablosu(m_a.Cikislar);
    QString hata;
    QList<CihazKaydi> cihazlar;
    if (!Db::exec(m_db, QStringLiteral("Update Cihazlar Set Aciklama='', TransferDurumu=0"), {}, &hata) ||
        !CihazDeposu::Cihazlar(m_db, true, &cihazlar, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    if (durumDegisti)
        durumDegisti();
    for (const CihazKaydi &c : cihazlar) {
        if (durdur && durdur->load())
            break;
        cihazAktar(c, cikislar, sonuc);
    }
    return Teslim(sonuc);
}

bool CihazAktarimMotoru::cihazAktar(const CihazKaydi &c, const std::array<int, 21> &cikislar, CihazAktarimSonucu *sonuc)
{
    durum(c.id, QStringLiteral("Bağlantı kuruluyor"));
    std::unique_ptr<ISbxpc> cihaz = m_yapici();
    if (!CihazDeposu::KartCihazinaBaglan(*cihaz, c, false)) {
        durum(c.id, QStringLiteral("Bağlantı Kurulamadı"));
        CihazDeposu::DurumKaydiEkle(m_db, c, false, 0);
        yaz(QStringLiteral("%1: bağlantı kurulamadı").arg(c.Adi));
        return false;
    }
    durum(c.id, QStringLiteral("Bilgiler Aktarılıyor..."));
    cihaz->setReadMark(!m_a.YedekleriAl);
    int toplam = 0;
    if (!cihaz->DurumBilgisiAl(c.MakineNo, 6, toplam) || toplam <= 0)
        toplam = 1;
    QList<KartHareketi> kayitlar;
    int okunan = 0, sonYuzde = 0;
    bool tamam = cihaz->TumHareketleriOku(c.MakineNo);
    if (tamam) {
        KartHareketi h;
        int bos1 = 0, bos2 = 0, enrol = 0;
        while (cihaz->SiradakiHareketiAl(c.MakineNo, bos1, enrol, bos2, h.DogrulamaModu, h.Yil, h.Ay, h.Gun, h.Saat,
                                         h.Dakika, h.Saniye)) {
            h.EnrolNo = enrol;
            ++okunan;
            if (KartHareketiGecerli(h, m_a.Pencere))
                kayitlar << h;
            const int yuzde = std::min(100, int(std::lround(double(okunan) / toplam * 100.0)));
            if (yuzde != sonYuzde) {
                sonYuzde = yuzde;
                durum(c.id, QString(), yuzde);
            }
        }
        // The listing ends with its closing line; a connection lost before it cut the listing.
        tamam = cihaz->isConnected();
    }
    cihaz->BaglantiyiKes();
    sonuc->okunan += okunan;
    if (!tamam) {
        // The terminal marks records read only once the whole listing went out: they come again.
        durum(c.id, QStringLiteral("Bağlantı koptu"), 0);
        CihazDeposu::DurumKaydiEkle(m_db, c, false, 0);
        yaz(QStringLiteral("%1: bağlantı aktarım sırasında koptu, kayıtlar cihazda kaldı").arg(c.Adi));
        return false;
    }
    QString hata;
    if (!kayitlar.isEmpty() && !kaydet(c, kayitlar, cikislar, &hata)) {
        // What was read is kept in the day's backup file; nothing of it counts as transferred.
        QStringList satirlar;
        for (const KartHareketi &h : kayitlar)
            satirlar << KartHareketSatiri({c.CihazNo, KartNoBicimle(h.EnrolNo, m_a.KartNoUzunluk),
                                           KartHareketiYonu(h, c.GirisCikisDurum, cikislar), QDate(h.Yil, h.Ay, h.Gun),
                                           h.Saat, h.Dakika, h.Saniye, 0, h.DogrulamaModu % 256},
                                          m_a.KartNoUzunluk, m_a.GirisSTR, m_a.CikisSTR);
        QString yedekHata;
        const bool yedeklendi = CihazDeposu::SatirlariEkle(m_a.YedekDosyasi, satirlar, &yedekHata, m_a.KilitBeklemeMs);
        durum(c.id, QStringLiteral("Kayıtlar kaydedilemedi"), 0);
        CihazDeposu::DurumKaydiEkle(m_db, c, true, 0);
        sonuc->hatalar << QStringLiteral("%1: kayıtlar veritabanına yazılamadı: %2").arg(c.Adi, hata);
        yaz(sonuc->hatalar.last());
        yaz(yedeklendi ? QStringLiteral("%1: okunan %2 kayıt yedek dosyasına yazıldı: %3")
                             .arg(c.Adi)
                             .arg(satirlar.size())
                             .arg(m_a.YedekDosyasi)
                       : QStringLiteral("%1: yedek dosyası da yazılamadı: %2").arg(c.Adi, yedekHata));
        return false;
    }
    sonuc->kaydedilen += int(kayitlar.size());
    if (okunan == 0)
        durum(c.id, QStringLiteral("Aktarım Tamamlandı"));
    else
        durum(c.id, QStringLiteral("Aktarım Tamamlandı"), 100);
    CihazDeposu::DurumKaydiEkle(m_db, c, true, int(kayitlar.size()));
    yaz(QStringLiteral("%1: %2 kayıt okundu, %3 kayıt alındı").arg(c.Adi).arg(okunan).arg(kayitlar.size()));
    return true;
}

bool CihazAktarimMotoru::kaydet(const CihazKaydi &c, const QList<KartHareketi> &kayitlar,
                                const std::array<int, 21> &cikislar, QString *hata)
{
    // Each group goes out as one bulk statement (the rows as the bulk text, escaped by the
    // database layer), all groups of the terminal in one transaction.
    static const QStringList sutunlar{
        QStringLiteral("Tarih"),      QStringLiteral("Saat"),         QStringLiteral("PersonelId"),
        QStringLiteral("GirisCikis"), QStringLiteral("CihazGCDurum"), QStringLiteral("OnayTipi"),
        QStringLiteral("Cihazno"),    QStringLiteral("CihazHarf"),    QStringLiteral("NedenKodu"),
        QStringLiteral("KartNo"),     QStringLiteral("Yeni"),         QStringLiteral("CihazId")};
    const QByteArray cihazNo = QByteArray::number(c.CihazNo);
    return Db::transaction(
        m_db,
        [&](QString *e) {
            qsizetype i = 0;
            Db::BulkRows satirlar(sutunlar);
            for (const int adet : HareketGruplari(int(kayitlar.size()))) {
                satirlar.clear();
                for (int k = 0; k < adet; ++k, ++i) {
                    const KartHareketi &h = kayitlar.at(i);
                    satirlar.date(QDate(h.Yil, h.Ay, h.Gun))
                        .timeOfDay(h.Saat * 3600 + h.Dakika * 60 + h.Saniye)
                        .text(KartNoBicimle(h.EnrolNo, m_a.KartNoUzunluk))
                        .number(KartHareketiYonu(h, c.GirisCikisDurum, cikislar))
                        .number(c.GirisCikisDurum)
                        .number(h.DogrulamaModu % 256)
                        .plain(cihazNo)
                        .plain(cihazNo)
                        .plain("0")
                        .plain("0")
                        .plain("1")
                        .plain("1");
                    satirlar.endRow();
                }
                if (!Db::bulkInsert(m_db, QStringLiteral("cihaz_hareket"), satirlar, e))
                    return false;
            }
            return true;
        },
        hata);
}

namespace {

struct HareketSatirlari {
    QStringList yeni;  // rows still marked new, for the backup
    QStringList hepsi; // every row, for the transfer file
};

} // namespace

bool CihazAktarimMotoru::Teslim(CihazAktarimSonucu *sonuc)
{
    QString hata;
    const QVariant son =
        Db::scalar(m_db, QStringLiteral("Select id from cihaz_hareket order by ID desc limit 1"), {}, &hata);
    if (!hata.isEmpty()) {
        sonuc->hatalar << hata;
        return false;
    }
    if (!son.isValid() || son.isNull())
        return true;
    const qint64 sonId = son.toLongLong();

    // Every row up to the noted id, in the order of the file and the backup.
    HareketSatirlari satirlar;
    QSqlQuery q(m_db);
    if (!Db::run(m_db, &q,
                 QStringLiteral("select CihazNo, PersonelID, GirisCikis, Tarih, cast(Saat as char), NedenKodu, "
                                "OnayTipi, Yeni from cihaz_hareket where id<=? order by Tarih, Saat, PersonelID, ID"),
                 {sonId}, &hata)) {
        sonuc->hatalar << hata;
        return false;
    }
    while (q.next()) {
        HareketSatirVerisi v;
        v.CihazNo = q.value(0).toInt();
        v.PersonelID = q.value(1).toString();
        v.GirisCikis = q.value(2).toInt();
        v.Tarih = q.value(3).toDate();
        const QStringList s = q.value(4).toString().split(QLatin1Char(':'));
        v.Saat = s.value(0).toInt();
        v.Dakika = s.value(1).toInt();
        v.Saniye = s.value(2).toInt();
        v.NedenKodu = q.value(5).toInt();
        v.OnayTipi = q.value(6).toInt();
        const QString line = KartHareketSatiri(v, m_a.KartNoUzunluk, m_a.GirisSTR, m_a.CikisSTR);
        satirlar.hepsi << line;
        if (q.value(7).toInt() == 1)
            satirlar.yeni << line;
    }
    q.finish();

    if (!satirlar.yeni.isEmpty() &&
        !CihazDeposu::SatirlariEkle(m_a.YedekDosyasi, satirlar.yeni, &hata, m_a.KilitBeklemeMs)) {
        sonuc->hatalar << QStringLiteral("Yedek dosyası yazılamadı: %1").arg(hata);
        yaz(sonuc->hatalar.last());
    }

    const QString silme = QStringLiteral("Delete from Cihaz_Hareket where id<=?");
    if (m_a.TabloKayit) {
        if (m_a.TransferTablosu.isEmpty()) {
            sonuc->hatalar << QStringLiteral("Transfer tablosu veritabanı adı geçersiz");
            return false;
        }
        // The schema step adds OnayTipi to the program's own table only; one in another
        // database may lack it.
        QSqlQuery sutun(m_db);
        const bool onayTipi =
            Db::run(m_db, &sutun, QStringLiteral("show columns from %1 like 'OnayTipi'").arg(m_a.TransferTablosu)) &&
            sutun.next();
        sutun.finish();
        int eklenen = 0;
        const bool ok = Db::transaction(
            m_db,
            [&](QString *e) {
                QSqlQuery ekle(m_db);
                if (!Db::exec(m_db,
                              QStringLiteral("insert into %1 ( KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                             "HataNo%2) select PersonelID, DATE_FORMAT(Tarih,'%Y/%m/%d'), "
                                             "Saat, CihazNo, if (GirisCikis=2, ?, ?), '0', '0'%3 from "
                                             "cihaz_hareket where id<=? order by id")
                                  .arg(m_a.TransferTablosu, onayTipi ? QStringLiteral(", OnayTipi") : QString(),
                                       onayTipi ? QStringLiteral(", OnayTipi") : QString()),
                              {m_a.CikisSTR, m_a.GirisSTR, sonId}, e, &ekle))
                    return false;
                eklenen = ekle.numRowsAffected();
                return Db::exec(m_db, silme, {sonId}, e);
            },
            &hata);
        if (!ok) {
            sonuc->hatalar << QStringLiteral("Transfer tablosuna yazılamadı: %1").arg(hata);
            yaz(sonuc->hatalar.last());
            return false;
        }
        sonuc->aktarilan += eklenen;
        yaz(QStringLiteral("%1 hareket transfer tablosuna aktarıldı").arg(eklenen));
    } else {
        // The rows go only once every named file holds their lines.
        for (const QString &dosya : {m_a.AktarimDosyasi, m_a.AktarimDosyasi2}) {
            if (dosya.isEmpty())
                continue;
            if (!CihazDeposu::SatirlariEkle(dosya, satirlar.hepsi, &hata, m_a.KilitBeklemeMs)) {
                sonuc->hatalar << QStringLiteral("Aktarım dosyası yazılamadı: %1").arg(hata);
                yaz(sonuc->hatalar.last());
                return false;
            }
        }
        if (m_a.AktarimDosyasi.isEmpty()) {
            sonuc->hatalar << QStringLiteral("Aktarım dosyası seçilmemiş");
            return false;
        }
        if (!Db::exec(m_db, silme, {sonId}, &hata)) {
            sonuc->hatalar << hata;
            return false;
        }
        sonuc->aktarilan += int(satirlar.hepsi.size());
        yaz(QStringLiteral("%1 hareket aktarım dosyasına yazıldı").arg(satirlar.hepsi.size()));
    }
    Db::exec(m_db, QStringLiteral("alter table Cihaz_Hareket AUTO_INCREMENT=1"));
    return true;
}
