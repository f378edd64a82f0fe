#include "core/YillikIzinDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace YillikIzinDeposu {

namespace {

QString gunMetni(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate tarihDegeri(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The anniversary of E in year y (29 February falls on 28 February in other years).
QDate yilDonumu(const QDate &e, int y)
{
    const QDate d(y, e.month(), e.day());
    return d.isValid() ? d : QDate(y, e.month(), 28);
}

bool ayarOku(QSqlDatabase db, const QString &kosul, const QVariantList &baglar, Ayar *ayar, QString *hata)
{
    *ayar = Ayar();
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select y.id, y.Adi, y.Tipi, y.TatilID, y.DigerTatilID, y.UcretBordroId "
                                "from puantajgruplari as g inner join yillik_izin_ayarlari as y "
                                "on y.id = g.YillikIzinHesapID where ") +
                     kosul,
                 baglar, hata))
        return false;
    if (q.next()) {
        ayar->id = q.value(0).toLongLong();
        ayar->adi = q.value(1).toString();
        ayar->tipi = q.value(2).toInt();
        ayar->tatilId = q.value(3).isNull() ? -1 : q.value(3).toLongLong();
        ayar->digerTatilId = q.value(4).isNull() ? -1 : q.value(4).toLongLong();
        ayar->ucretBordroId = q.value(5).toLongLong();
    }
    return true;
}

bool satirYaz(QSqlDatabase db, qint64 personelId, const QDate &tarih, int miktar, int devir, int kullanilan,
              QString *hata)
{
    const int toplam = miktar + devir;
    return Db::exec(db,
                    QStringLiteral("insert into personel_izin_haklari (PersonelID, Tarih, Miktar, Devir, Toplam, "
                                   "Kullanilan, Kalan) values (?, ?, ?, ?, ?, ?, ?)"),
                    {personelId, gunMetni(tarih), miktar, devir, toplam, kullanilan, toplam - kullanilan}, hata);
}

// The row earned for n years of service at R: days of the plan, carry-over of the year before.
bool hakSatiriYaz(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, const QDate &r, int kullanilan, QString *hata)
{
    int miktar = 0, devir = 0;
    return PlanGunu(db, ayar.id, r.year() - kisi.giris.year(), &miktar, hata) &&
           DevirGunu(db, kisi.id, r, &devir, hata) && satirYaz(db, kisi.id, r, miktar, devir, kullanilan, hata);
}

// The id of the person's row of D's leave year (newest first), 0 when there is none.
bool yilSatiri(QSqlDatabase db, qint64 personelId, const QDate &d, qint64 *id, int *kalan, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select id, Kalan from personel_izin_haklari where PersonelID = ? "
                                "and Tarih between ? and ? order by Tarih desc limit 1"),
                 {personelId, gunMetni(BirYilOnce(d).addDays(1)), gunMetni(d)}, hata))
        return false;
    *id = q.next() ? q.value(0).toLongLong() : 0;
    if (kalan)
        *kalan = *id ? q.value(1).toInt() : 0;
    return true;
}

bool satiraIsle(QSqlDatabase db, qint64 id, int gun, Yon yon, QString *hata)
{
    const QString sql =
        yon == Yon::Dus
            ? QStringLiteral(
                  "update personel_izin_haklari set Kullanilan = Kullanilan + ?, Kalan = Kalan - ? where id = ?")
            : QStringLiteral(
                  "update personel_izin_haklari set Kullanilan = Kullanilan - ?, Kalan = Kalan + ? where id = ?");
    return Db::exec(db, sql, {gun, gun, id}, hata);
}

} // namespace

QDate BirYilOnce(const QDate &d)
{
    if (!d.isValid())
        return {};
    return yilDonumu(d, d.year() - 1);
}

bool GrupAyariOku(QSqlDatabase db, qint64 grupId, Ayar *ayar, QString *hata)
{
    return ayarOku(db, QStringLiteral("g.id = ?"), {grupId}, ayar, hata);
}

bool KisiAyariOku(QSqlDatabase db, qint64 personelId, Ayar *ayar, QString *hata, Kisi *kisi)
{
    *ayar = Ayar();
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select HesapGrupKodu, GirisTarihi from personel where id = ?"), {personelId},
                 hata))
        return false;
    if (!q.next())
        return true;
    if (kisi)
        *kisi = {personelId, tarihDegeri(q.value(1))};
    return GrupAyariOku(db, q.value(0).toLongLong(), ayar, hata);
}

bool PlanGunu(QSqlDatabase db, qint64 ayarId, int yil, int *gun, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select Miktar from yillik_izin_planlari where IzinAyarID = ? and Basla <= ? "
                                "and Bitis >= ? order by id limit 1"),
                 {ayarId, yil, yil}, hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool DevirGunu(QSqlDatabase db, qint64 personelId, const QDate &t, int *gun, QString *hata)
{
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select Kalan from personel_izin_haklari where PersonelID = ? and Tarih < ? "
                                "order by Tarih desc limit 1"),
                 {personelId, gunMetni(t)}, hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool HakkiOlustur(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, const QDate &d, QString *hata)
{
    const QDate e = kisi.giris;
    if (!e.isValid() || !d.isValid() || !ayar.var())
        return true;
    if (ayar.takvimYili()) {
        const QDate y(d.year(), 1, 1);
        if (e < y)
            return hakSatiriYaz(db, ayar, kisi, y, 0, hata);
        return satirYaz(db, kisi.id, e, 0, 0, 0, hata);
    }
    if (e <= BirYilOnce(d)) {
        QDate a = yilDonumu(e, d.year());
        if (d < a)
            a = yilDonumu(e, d.year() - 1);
        return hakSatiriYaz(db, ayar, kisi, a, 0, hata);
    }
    return satirYaz(db, kisi.id, e, 0, 0, 0, hata);
}

bool KullanimiIsle(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, int gun, const QDate &d, Yon yon, QString *hata,
                   bool olustur)
{
    if (gun <= 0 || !d.isValid())
        return true;
    qint64 id = 0;
    if (!yilSatiri(db, kisi.id, d, &id, nullptr, hata))
        return false;
    if (!id && olustur) {
        if (!HakkiOlustur(db, ayar, kisi, d, hata) || !yilSatiri(db, kisi.id, d, &id, nullptr, hata))
            return false;
    }
    return !id || satiraIsle(db, id, gun, yon, hata);
}

bool KullanilanGun(QSqlDatabase db, qint64 personelId, const Ayar &ayar, const QDate &d, int *gun, QString *hata)
{
    const QString bas = gunMetni(d), son = gunMetni(d.addYears(1).addDays(-1));
    QSqlQuery q(db);
    if (!Db::run(db, &q,
                 QStringLiteral("select (select count(*) from personelizin where PersonelID = ? and Tarih between ? "
                                "and ? and GunIciIzin = 0 and (TatilID = ? or TatilID = ?)) + "
                                "(select coalesce(sum(IzinGun), 0) from personelekgelirler where PersonelID = ? and "
                                "Tarih between ? and ? and BordroID = ? and IzinGun > 0)"),
                 {personelId, bas, son, ayar.tatilId, ayar.digerTatilId, personelId, bas, son, ayar.ucretBordroId},
                 hata))
        return false;
    *gun = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool KartIzniKaydedilecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 eskiId, qint64 tatilId,
                          const QDate &tarih, QString *hata)
{
    bool eskiYillik = false;
    if (eskiId > 0) {
        QString e;
        const QVariant eski =
            Db::scalar(db, QStringLiteral("select TatilID from personelizin where id = ?"), {eskiId}, &e);
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
        eskiYillik = eski.isValid() && ayar.yillikMi(eski.toLongLong());
    }
    if (ayar.yillikMi(tatilId)) {
        // A date change of a row that stays annual books nothing.
        return eskiYillik || KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::Dus, hata);
    }
    if (eskiYillik)
        return KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::IadeEt, hata, false);
    return true;
}

bool KartIzniSilinecek(QSqlDatabase db, const Ayar &ayar, const Kisi &kisi, qint64 id, qint64 tatilId,
                       const QDate &tarih, QString *hata)
{
    if (id <= 0 || !ayar.yillikMi(tatilId))
        return true;
    return KullanimiIsle(db, ayar, kisi, 1, tarih, Yon::IadeEt, hata, false);
}

QString TopluHakKontrolu(const TopluHakIstegi &istek, bool secimYapildi)
{
    if (!istek.baslangic.isValid() || !istek.bitis.isValid())
        return QStringLiteral("Tarih seçimini yapmadınız. Lütfen tarihleri seçiniz.");
    if (istek.bitis < istek.baslangic)
        return QStringLiteral("Başlangıç tarihi Bitiş tarihinden büyük olamaz. Lütfen tarihleri yeniden seçiniz.");
    if (!istek.tumu && !secimYapildi)
        return QStringLiteral("Personel seçimi yapılmamış. Lütfen işlem yapılacak personeli seçiniz.");
    return {};
}

bool TopluHakAta(QSqlDatabase db, const TopluHakIstegi &istek, int *yazilan, QString *hata)
{
    const QDate s = istek.baslangic, f = istek.bitis;
    if (yazilan)
        *yazilan = 0;
    struct Satir {
        Kisi kisi;
        Ayar ayar;
    };
    QList<Satir> kisiler;
    {
        QSqlQuery q(db);
        const QString secim = istek.tumu ? QString() : QStringLiteral("p.id in (%1) and ").arg(Db::idList(istek.secim));
        if (!Db::run(db, &q,
                     QStringLiteral("select p.id, p.GirisTarihi, y.id, y.Tipi, y.TatilID, y.DigerTatilID, "
                                    "y.UcretBordroId from personel as p inner join puantajgruplari as g on g.id = "
                                    "p.HesapGrupKodu inner join yillik_izin_ayarlari as y on y.id = "
                                    "g.YillikIzinHesapID where ") +
                         secim +
                         QStringLiteral("p.GirisTarihi <= ? and (p.CikisTarihi >= ? or p.CikisTarihi is null) "
                                        "order by p.KartNo"),
                     {gunMetni(f), gunMetni(s)}, hata))
            return false;
        while (q.next()) {
            Satir r;
            r.kisi = {q.value(0).toLongLong(), tarihDegeri(q.value(1))};
            r.ayar.id = q.value(2).toLongLong();
            r.ayar.tipi = q.value(3).toInt();
            r.ayar.tatilId = q.value(4).isNull() ? -1 : q.value(4).toLongLong();
            r.ayar.digerTatilId = q.value(5).isNull() ? -1 : q.value(5).toLongLong();
            r.ayar.ucretBordroId = q.value(6).toLongLong();
            if (r.kisi.giris.isValid())
                kisiler << r;
        }
    }
    if (kisiler.isEmpty())
        return true;
    QList<qint64> idler;
    idler.reserve(kisiler.size());
    for (const Satir &r : kisiler)
        idler << r.kisi.id;
    const QString kimler = Db::idList(idler);
    int sayi = 0;
    // Set-based: the old rows of the range go in one statement, the carry-overs come from one
    // read of the persons' earlier rows, the plan's days are read once a scheme and year of
    // service, and the new rows go in as one bulk load; all in one transaction.
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            sayi = 0;
            if (istek.kayitVarsaSil &&
                !Db::exec(db,
                          QStringLiteral("delete from personel_izin_haklari where PersonelID in (%1) and Tarih "
                                         "between ? and ?")
                              .arg(kimler),
                          {gunMetni(s), gunMetni(f)}, e))
                return false;
            // Each person's rows before the end of the range, newest first: the carry-over of a
            // row dated T is the balance of the person's newest row before T.
            QHash<qint64, QList<QPair<QDate, int>>> oncekiler;
            {
                QSqlQuery q(db);
                if (!Db::run(db, &q,
                             QStringLiteral("select PersonelID, Tarih, Kalan from personel_izin_haklari where "
                                            "PersonelID in (%1) and Tarih <= ? order by PersonelID, Tarih desc, id "
                                            "desc")
                                 .arg(kimler),
                             {gunMetni(f)}, e))
                    return false;
                while (q.next())
                    oncekiler[q.value(0).toLongLong()].append({tarihDegeri(q.value(1)), q.value(2).toInt()});
            }
            auto devir = [&](qint64 kisi, const QDate &t) {
                for (const auto &[tarih, kalan] : oncekiler.value(kisi))
                    if (tarih < t)
                        return kalan;
                return 0;
            };
            QHash<QPair<qint64, int>, int> planlar;
            Db::BulkRows satirlar({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Miktar"),
                                   QStringLiteral("Devir"), QStringLiteral("Toplam"), QStringLiteral("Kullanilan"),
                                   QStringLiteral("Kalan")});
            for (const Satir &r : kisiler) {
                const QDate giris = r.kisi.giris;
                // The row's date, and whether it is earned (else a zero row).
                QDate tarih;
                bool kazanilan = false;
                if (r.ayar.takvimYili()) {
                    if (s > giris) {
                        kazanilan = true;
                        if (s.month() == 1 && s.day() == 1)
                            tarih = s;
                        else if (s < f)
                            tarih = QDate(f.year(), 1, 1);
                    } else if (s < f) {
                        tarih = QDate(f.year(), 1, 1);
                    }
                } else if (s > giris) {
                    kazanilan = true;
                    tarih = yilDonumu(giris, s.year());
                    if (tarih < s)
                        tarih = yilDonumu(giris, s.year() + 1);
                    if (tarih > f)
                        tarih = QDate();
                } else {
                    tarih = giris;
                }
                if (!tarih.isValid())
                    continue;
                int kullanilan = 0;
                if (istek.kayitVarsaSil && istek.kullanilanlariDus &&
                    !KullanilanGun(db, r.kisi.id, r.ayar, tarih, &kullanilan, e))
                    return false;
                int miktar = 0, devirGun = 0;
                if (kazanilan) {
                    const QPair<qint64, int> anahtar(r.ayar.id, tarih.year() - giris.year());
                    auto p = planlar.constFind(anahtar);
                    if (p == planlar.constEnd()) {
                        int gun = 0;
                        if (!PlanGunu(db, anahtar.first, anahtar.second, &gun, e))
                            return false;
                        p = planlar.insert(anahtar, gun);
                    }
                    miktar = *p;
                    devirGun = devir(r.kisi.id, tarih);
                }
                const int toplam = miktar + devirGun;
                satirlar.number(r.kisi.id).date(tarih).number(miktar).number(devirGun).number(toplam);
                satirlar.number(kullanilan).number(toplam - kullanilan);
                satirlar.endRow();
                ++sayi;
            }
            return satirlar.isEmpty() || Db::bulkInsert(db, QStringLiteral("personel_izin_haklari"), satirlar, e);
        },
        hata);
    if (ok && yazilan)
        *yazilan = sayi;
    return ok;
}

QString TopluHakListeSorgusu(const TopluHakIstegi &istek, QVariantList *baglar)
{
    *baglar = {gunMetni(istek.baslangic), gunMetni(istek.bitis)};
    const QString secim =
        istek.tumu ? QString() : QStringLiteral("PersonelID in (%1) and ").arg(Db::idList(istek.secim));
    // The person's fields as sub-selects, so that the rows stay rows of one table to edit.
    QString sql = QStringLiteral("select h.*");
    for (const char *alan : {"KartNo", "Adi", "Soyadi"})
        sql += QStringLiteral(", (select p.%1 from personel as p where p.id = h.PersonelID) as %1")
                   .arg(QLatin1String(alan));
    return sql + QStringLiteral(" from personel_izin_haklari as h where ") + secim +
           QStringLiteral("Tarih between ? and ? order by KartNo, PersonelID, Tarih");
}

bool UcretVer(QSqlDatabase db, const UcretIstegi &istek, UcretSonucu *sonuc, QString *hata)
{
    *sonuc = UcretSonucu::Reddedildi;
    if (!istek.tarih.isValid()) {
        *hata = QStringLiteral("Lütfen tarih seçimini yapınız.");
        return true;
    }
    bool sayi = false;
    const int gun = istek.gunMetni.trimmed().toInt(&sayi);
    if (!sayi || gun < 1) {
        *hata = QStringLiteral("Lütfen yıllık izin yerine ücreti verilecek gün sayısını seçiniz.");
        return true;
    }
    Ayar ayar;
    Kisi kisi;
    if (!KisiAyariOku(db, istek.personelId, &ayar, hata, &kisi))
        return false;
    if (!ayar.var() || ayar.ucretBordroId <= 0) {
        *sonuc = UcretSonucu::Atlandi;
        return true;
    }
    QString red;
    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            red.clear();
            qint64 satir = 0;
            int kalan = 0;
            if (!yilSatiri(db, istek.personelId, istek.tarih, &satir, &kalan, e))
                return false;
            if (kalan < gun) {
                *sonuc = UcretSonucu::Reddedildi;
                red = QStringLiteral("Kalan yıllık izin günü ücret verilecek gün sayısından küçük. Lütfen gün "
                                     "sayısını kalan yıllık izin hakkını aşmayacak şekilde yazınız.");
                return true;
            }
            QString se;
            const QVariant ucretId = Db::scalar(db,
                                                QStringLiteral("select id from personel_ucretleri where PersonelID = ? "
                                                               "and Tarih <= ? order by Tarih desc limit 1"),
                                                {istek.personelId, gunMetni(istek.tarih)}, &se);
            if (!se.isEmpty()) {
                *e = se;
                return false;
            }
            // Without a wage the pay-out would take the days and give nothing for them.
            if (!ucretId.isValid()) {
                *sonuc = UcretSonucu::Reddedildi;
                red = QStringLiteral("Personelin bu tarihte geçerli bir ücret kaydı yok. Yıllık izin günleri "
                                     "düşülmedi; önce ücretini giriniz.");
                return true;
            }
            if (!satiraIsle(db, satir, gun, Yon::Dus, e))
                return false;
            // The amount is worked out by the server in decimals: monthly wage / 30 x days.
            if (!Db::exec(db,
                          QStringLiteral("insert into personelekgelirler (PersonelId, Tarih, Ucret, Aciklama, "
                                         "BordroId, IzinGun) select PersonelID, ?, round(AylikUcreti * ? / 30, 2), "
                                         "?, ?, ? from personel_ucretleri where id = ?"),
                          {istek.tarih.toString(QStringLiteral("yyyy-MM-dd")), gun,
                           QStringLiteral("Yıllık izinin %1 gün karşılığında verilen ücret").arg(gun),
                           ayar.ucretBordroId, gun, ucretId},
                          e))
                return false;
            *sonuc = UcretSonucu::Yazildi;
            return true;
        },
        hata);
    if (ok && !red.isEmpty())
        *hata = red;
    return ok;
}

bool VarsayilanPlanlariEkle(QSqlDatabase db, qint64 ayarId, QString *hata, bool *eklendi)
{
    if (eklendi)
        *eklendi = false;
    if (ayarId <= 0)
        return true;
    QString e;
    const QVariant var =
        Db::scalar(db, QStringLiteral("select count(*) from yillik_izin_planlari where IzinAyarID = ?"), {ayarId}, &e);
    if (!e.isEmpty()) {
        if (hata)
            *hata = e;
        return false;
    }
    if (var.toInt() > 0)
        return true;
    // 14 days for years 1-5 of service, 20 for 6-15 and 26 for 16-50.
    const bool ok = Db::exec(db,
                             QStringLiteral("insert into yillik_izin_planlari (IzinAyarID, Basla, Bitis, Miktar) "
                                            "values (?, 1, 5, 14), (?, 6, 15, 20), (?, 16, 50, 26)"),
                             {ayarId, ayarId, ayarId}, hata);
    if (ok && eklendi)
        *eklendi = true;
    return ok;
}

} // namespace YillikIzinDeposu
