/*
 * Checks and builds what the personnel card may do and read, with no widgets involved. The rights
 * of the logged-in user for one person come from a group's row in `Datalar->IslemYetkiTablo`, or
 * are all on for a user with full rights on all groups. `KayitDenetle` uses those rights to accept
 * or refuse a pending row of the card's dataset. The rest builds list and detail SQL, filter
 * clauses with bound values, derived wages and date ranges, and reads and writes the photograph
 * with bound parameters through `Db::exec`.
 */
#include "core/PersonelDeposu.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Tutar.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <cmath>

namespace PersonelDeposu {

namespace {

// The profile column of each flag 1..20 in the rights table.
qint16 IslemYetkiSatiri::*satirUyesi(int bayrak)
{
    // Index 0 is empty so that a member's position equals its flag number in `Yetki`, from
    // `PersonelGor` (1) to `OzelPlanMudahale` (20).
    static qint16 IslemYetkiSatiri::*const uyeler[] = {
        nullptr,
        &IslemYetkiSatiri::PersonelGor,
        &IslemYetkiSatiri::PersonelMudahale,
        &IslemYetkiSatiri::PersonelEkle,
        &IslemYetkiSatiri::PersonelSil,
        &IslemYetkiSatiri::PersonelGerial,
        &IslemYetkiSatiri::SilinenSil,
        &IslemYetkiSatiri::OzlukGor,
        &IslemYetkiSatiri::OzlukMudahale,
        &IslemYetkiSatiri::UcretGor,
        &IslemYetkiSatiri::UcretMudahale,
        &IslemYetkiSatiri::HareketGor,
        &IslemYetkiSatiri::HareketMudahale,
        &IslemYetkiSatiri::IzinGor,
        &IslemYetkiSatiri::IzinMudahale,
        &IslemYetkiSatiri::AvansGor,
        &IslemYetkiSatiri::AvansMudahale,
        &IslemYetkiSatiri::PrimGor,
        &IslemYetkiSatiri::PrimMudahale,
        &IslemYetkiSatiri::OzelPlanGor,
        &IslemYetkiSatiri::OzelPlanMudahale,
    };
    // Flag 0, negative numbers and anything from 21 up give null; `YetkileriHesapla` only asks for
    // 1 to 20.
    return bayrak > 0 && bayrak < int(std::size(uyeler)) ? uyeler[bayrak] : nullptr;
}

bool tumGruplar()
{
    return AktifKullanici.AktifGruplaraTamYetkili != 0;
}

bool ayniDeger(const QVariant &a, const QVariant &b)
{
    // Null equals only null; otherwise both are compared as text, so an integer 5 and a string "5"
    // count as unchanged.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

QString tarihMetni(const QDate &d)
{
    // ISO form, as bound to the SQL date comparisons of `ListeFiltresi` and `TarihFiltresi`.
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

PersonelYetkileri YetkileriHesapla(bool tumGruplarda, const IslemYetkiSatiri *satir)
{
    PersonelYetkileri y;
    // Full rights set all 26 flags, including 0 and 21 to 25, which the loop below never sets.
    if (tumGruplarda || (satir && satir->TamYetkili == 1)) {
        y.bayrak.fill(true);
        return y;
    }
    // A group without a row in the rights table gives nothing.
    if (!satir)
        return y;
    // Each profile column counts only when it holds exactly 1. For example, a row with
    // `PersonelGor` = 1, `OzlukGor` = 1 and every other column 0 sets flags 1 and 7 only.
    for (int i = 1; i <= OzelPlanMudahale; ++i)
        y.bayrak[i] = satir->*satirUyesi(i) == 1;
    // Without the view right, rights such as add or change in the row are dropped as well. This
    // also keeps such a row from granting the add right in `EklemeYetkisiVar`.
    if (!y.bayrak[PersonelGor])
        y.bayrak.fill(false);
    return y;
}

PersonelYetkileri PersonelYetkileriAl(const QVariant &grupDegeri)
{
    if (tumGruplar())
        return YetkileriHesapla(true, nullptr);
    bool sayi = false;
    // The value is trimmed and parsed, so " 12 " gives group 12. A null or non-numeric value, or
    // no grouping column, gives all flags off.
    const int grup = grupDegeri.toString().trimmed().toInt(&sayi);
    if (!Datalar || !sayi || GrupYetkisi::gruplamaAlani().isEmpty())
        return {};
    return YetkileriHesapla(false, Datalar->IslemYetkiTablo.bul(grup));
}

bool EklemeYetkisiVar()
{
    if (tumGruplar())
        return true;
    if (!Datalar || GrupYetkisi::gruplamaAlani().isEmpty())
        return false;
    // One row with the add right is enough. Through `YetkileriHesapla` that row also needs the
    // view right, or full rights.
    for (const IslemYetkiSatiri &s : Datalar->IslemYetkiTablo.satirlar)
        if (YetkileriHesapla(false, &s)[PersonelEkle])
            return true;
    return false;
}

const QStringList &OzlukAlanlari()
{
    static const QStringList alanlar = {
        QStringLiteral("TCKimlikNo"),
        QStringLiteral("SigortaNo"),
        QStringLiteral("VergiNo"),
        QStringLiteral("VergiDairesi"),
        QStringLiteral("BabaAdi"),
        QStringLiteral("AnaAdi"),
        QStringLiteral("DogumYeri"),
        QStringLiteral("DogumTarihi"),
        QStringLiteral("Adresi"),
        QStringLiteral("Adres_ILCE"),
        QStringLiteral("Adres_IL"),
        QStringLiteral("TelefonNo"),
        QStringLiteral("CepTelNo"),
        QStringLiteral("FaxNo"),
        QStringLiteral("EMailAdresi"),
        QStringLiteral("Cinsiyeti"),
        QStringLiteral("MedeniDurumu"),
        QStringLiteral("CocukSayisi"),
        QStringLiteral("BakimiGerekliKisiSayisi"),
        QStringLiteral("OgrenimDurumu"),
        QStringLiteral("KanGrubu"),
        QStringLiteral("BankaAdi"),
        QStringLiteral("BankaSubeKodu"),
        QStringLiteral("BankaHesapNo"),
        QStringLiteral("IBAN"),
    };
    return alanlar;
}

bool OzlukAlaniMi(const QString &alan)
{
    return OzlukAlanlari().contains(alan, Qt::CaseInsensitive);
}

bool KayitDenetle(const DatasetModel &personel, int satir, QString *neden)
{
    // Stores the reason only when a pointer was given, and always reports refusal.
    auto ret = [neden](const QString &metin) {
        if (neden)
            *neden = metin;
        return false;
    };
    if (tumGruplar())
        return true;
    const QString grupAlani = GrupYetkisi::gruplamaAlani();
    // A new row is judged only by the add right of the group typed into it; its other fields are
    // not checked.
    if (personel.isInserted(satir)) {
        if (!PersonelYetkileriAl(personel.value(satir, grupAlani))[PersonelEkle])
            return ret(QStringLiteral("Bu gruba personel ekleme yetkiniz yok."));
        return true;
    }
    // The rights of the group the person is in now, not of the one typed.
    const PersonelYetkileri y = PersonelYetkileriAl(personel.originalValue(satir, grupAlani));
    // The first changed field that is not allowed refuses the whole row. Personal-data fields need
    // both the view and the change right of personal data; every other field needs
    // `PersonelMudahale`.
    for (const QString &alan : personel.fieldNames()) {
        if (ayniDeger(personel.value(satir, alan), personel.originalValue(satir, alan)))
            continue;
        if (!grupAlani.isEmpty() && alan.compare(grupAlani, Qt::CaseInsensitive) == 0)
            return ret(QStringLiteral("Personeli yetkili olduğunuz grupların dışına taşıyamazsınız."));
        const bool ozluk = OzlukAlaniMi(alan);
        if (ozluk ? !y.degistirir(OzlukGor, OzlukMudahale) : !y[PersonelMudahale])
            return ret(QStringLiteral("Bu personelin bilgilerini değiştirme yetkiniz yok."));
    }
    return true;
}

bool ListeSql(QSqlDatabase db, QString *sql, QString *hata)
{
    QSqlQuery q;
    // `SHOW COLUMNS` returns one row per column, with the column name in its first field.
    if (!Db::exec(db, QStringLiteral("SHOW COLUMNS FROM personel"), {}, hata, &q))
        return false;
    QStringList sutunlar;
    while (q.next()) {
        const QString ad = q.value(0).toString();
        // The photograph is read for the person shown only: 2,000 of them would not open at once.
        if (ad.compare(QLatin1String("Resim"), Qt::CaseInsensitive) != 0 && Db::isSafeIdentifier(ad))
            sutunlar << Db::quoteIdentifier(ad);
    }
    // A derived table: the grid reads the persons' keys first and the rows it shows by key.
    *sql = QStringLiteral("select * from (select %1 from personel where %2) x order by KartNo")
               .arg(sutunlar.join(QStringLiteral(", ")), GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor));
    return true;
}

QList<DatasetModel::SqlFilter> ListeFiltresi(bool ayrilanlariGizle, const QString &arama, const QDate &bugun)
{
    QList<DatasetModel::SqlFilter> l;
    if (ayrilanlariGizle) {
        DatasetModel::SqlFilter f;
        f.kind = DatasetModel::SqlFilter::Condition;
        // A zero date is as empty as NULL.
        f.condition = QStringLiteral("(`CikisTarihi` >= ? OR `CikisTarihi` IS NULL OR `CikisTarihi` = '0000-00-00')");
        f.values = {tarihMetni(bugun)};
        l << f;
    }
    if (!arama.trimmed().isEmpty()) {
        DatasetModel::SqlFilter f;
        f.kind = DatasetModel::SqlFilter::Condition;
        QStringList kosullar;
        // Blankness is tested on the trimmed text, but the pattern uses the text as typed. For
        // example, "Ali" becomes "%Ali%", bound once for each of the five columns.
        const QString desen = QLatin1Char('%') + Db::likeLiteral(arama) + QLatin1Char('%');
        for (const char *alan : {"KartNo", "KartNo2", "SicilNo", "Adi", "Soyadi"}) {
            kosullar << QStringLiteral("`%1` LIKE ?").arg(QLatin1String(alan));
            f.values << desen;
        }
        f.condition = QLatin1Char('(') + kosullar.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        l << f;
    }
    return l;
}

QString DetaySql(const QString &tablo, const QString &siralama, GrupYetkisi::Hak gor)
{
    const QString kosul = GrupYetkisi::sqlKosulu(gor);
    // "1 = 1" is the condition for a user without group limits, so the plain query is used.
    // Otherwise a row needs both the kind's right and the person-view right in the person's group.
    if (kosul == QLatin1String("1 = 1"))
        return QStringLiteral("select * from %1 order by %2").arg(tablo, siralama);
    // A group whose persons the user may not see shows none of their rows either.
    return QStringLiteral("select * from %1 where PersonelID in (select ID from personel where %2 and %3) order by %4")
        .arg(tablo, kosul, GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor), siralama);
}

int DonemlikDakika(const QString &metin)
{
    bool ok = false;
    // Positions are fixed: hours are the first three characters and minutes the two after the
    // separator. For example, "173:30" gives 173 × 60 + 30 = 10410.
    int saat = metin.mid(0, 3).toInt(&ok);
    if (!ok)
        saat = 0;
    int dakika = metin.mid(4, 2).toInt(&ok);
    if (!ok)
        dakika = 0;
    return saat * 60 + dakika;
}

TuretilmisUcret TuretilmisUcretHesapla(const QString &aylikUcret, const UcretGrubu &grup)
{
    // Monthly minutes. For example, a daily time of 450 minutes without a manual period gives 450
    // × 30 = 13500.
    const int ay = grup.ElleDonemlik ? DonemlikDakika(grup.DonemlikCalismaSaati) : grup.GunlukSaatDakika * 30;
    bool ok = false;
    // A decimal comma is accepted by turning it into a point, so "27000,50" parses as 27000.50.
    const Tutar aylik = Tutar::metinden(QString(aylikUcret).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // No minutes in the month, or an unreadable wage, gives a default `Tutar` for both results.
    // Worked example: 27000 × 60 / 13500 = 120 per hour, then 120 × 450 / 60 = 900 per day.
    const Tutar saatlik = ay < 1 || !ok ? Tutar() : aylik * Tutar(60) / Tutar(ay);
    const Tutar gunluk = saatlik * Tutar(grup.GunlukSaatDakika) / Tutar(60);
    return {saatlik.sabitMetin(5), gunluk.sabitMetin(5)};
}

bool UcretGrubuOku(QSqlDatabase db, const QVariant &hesapGrupKodu, UcretGrubu *grup, QString *hata)
{
    bool sayi = false;
    // A code that is not a number, or is zero or negative, returns false without running a query
    // and without setting `hata`.
    const qint64 kod = hesapGrupKodu.toString().trimmed().toLongLong(&sayi);
    if (!sayi || kod <= 0)
        return false;
    QSqlQuery q;
    if (!Db::exec(db,
                  QStringLiteral("select TIME_TO_SEC(GunlukSaat) div 60, GelismisAyarlar, ElleDonemlikSaatiAyarla, "
                                 "DonemlikCalismaSaati from PuantajGruplari where id = ?"),
                  {kod}, hata, &q) ||
        !q.next())
        return false;
    grup->GunlukSaatDakika = q.value(0).toInt();
    // The manual period counts only when both settings are exactly 1.
    grup->ElleDonemlik = q.value(1).toInt() == 1 && q.value(2).toInt() == 1;
    grup->DonemlikCalismaSaati = q.value(3).toString();
    return true;
}

bool KayitKartNo(const QString &kartNo, int *no)
{
    const QString k = kartNo.trimmed();
    if (k.isEmpty())
        return false;
    // Only ASCII digits pass, so a sign, a decimal point or an inner space is refused. `toInt`
    // then refuses a value too large for an int.
    for (const QChar c : k)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    const int n = k.toInt(&ok);
    if (!ok)
        return false;
    *no = n;
    return true;
}

bool ResimOku(QSqlDatabase db, const QVariant &personelId, QByteArray *resim, QString *hata)
{
    // Cleared first, so a person without a row, or without a photo, yields an empty array and
    // true.
    resim->clear();
    QSqlQuery q;
    if (!Db::exec(db, QStringLiteral("select Resim from personel where ID = ?"), {personelId}, hata, &q))
        return false;
    if (q.next())
        *resim = q.value(0).toByteArray();
    return true;
}

bool ResimYaz(QSqlDatabase db, const QVariant &personelId, const QByteArray &resim, QString *hata)
{
    // An empty array is written as a typed NULL, which removes the photograph.
    return Db::exec(db, QStringLiteral("update personel set Resim = ? where ID = ?"),
                    {resim.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(resim), personelId},
                    hata);
}

bool ResimDosyasiOku(const QString &yol, QByteArray *resim, QString *hata)
{
    auto ret = [hata](const QString &metin) {
        if (hata)
            *hata = metin;
        return false;
    };
    QFile f(yol);
    // The column is a mediumblob.
    constexpr qint64 enFazla = (qint64(1) << 24) - 1;
    if (!f.open(QIODevice::ReadOnly))
        return ret(QStringLiteral("Dosya açılamadı: ") + yol);
    // The size is checked before `readAll`, so an oversized file is never loaded.
    if (f.size() > enFazla)
        return ret(QStringLiteral("Resim dosyası çok büyük (en fazla 16 MB)."));
    const QByteArray veri = f.readAll();
    // Decoding only proves that the bytes are a picture; the file's bytes are stored as read, not
    // re-encoded.
    if (QImage::fromData(veri).isNull())
        return ret(QStringLiteral("Dosya bir resim değil: ") + yol);
    *resim = veri;
    return true;
}

TarihAraligi BuAy(const QDate &bugun)
{
    const QDate ilk(bugun.year(), bugun.month(), 1);
    // The day before the first of the next month is the last day, so months of 28 to 31 days all
    // come out right.
    return {ilk, ilk.addMonths(1).addDays(-1)};
}

TarihAraligi GecenAy(const QDate &bugun)
{
    // Stepping back from the first of the month keeps the day valid, and `BuAy` then gives that
    // month's whole range.
    return BuAy(QDate(bugun.year(), bugun.month(), 1).addMonths(-1));
}

TarihAraligi TarihleriEsitle(const TarihAraligi &basilan, const TarihAraligi &diger)
{
    // Each end is taken separately, so the pressed tab may give the start and the other tab the
    // end.
    return {basilan.bas.isValid() ? basilan.bas : diger.bas, basilan.bit.isValid() ? basilan.bit : diger.bit};
}

QList<DatasetModel::SqlFilter> TarihFiltresi(const TarihAraligi &aralik)
{
    // A range with one end missing gives no filter at all, not an open-ended one.
    if (!aralik.bas.isValid() || !aralik.bit.isValid())
        return {};
    DatasetModel::SqlFilter f;
    f.kind = DatasetModel::SqlFilter::Condition;
    f.condition = QStringLiteral("`Tarih` BETWEEN ? AND ?");
    f.values = {tarihMetni(aralik.bas), tarihMetni(aralik.bit)};
    return {f};
}

bool TumPersonelYaz(const QString &ayarlarDosyasi, bool tumPersonel)
{
    IniFile ini(ayarlarDosyasi);
    // The result of the write is returned to the caller.
    return ini.writeBool(QStringLiteral("Ayarlar"), QStringLiteral("TumPersonel"), tumPersonel);
}

} // namespace PersonelDeposu
