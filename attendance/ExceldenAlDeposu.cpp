/*
 * Imports special shift plans from a spreadsheet into personel_ozel_planlari, and keeps the import
 * settings in an ini file. SayfaOku keeps the header columns whose dates fall in the chosen range,
 * then reads the rows below them, each with a card number and one cell per kept date. Aktar
 * matches cards to persons and checks authorization and shift text length. In one transaction it
 * deletes those persons' old plans on the sheet's dates and inserts the new ones through the
 * per-user staging table ozelplantampon, matching shift texts to shift group descriptions. Every
 * row or cell not taken comes back with its sheet row and a reason.
 */
#include "attendance/ExceldenAlDeposu.h"

#include "core/ExcelOkuma.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/ColumnLimits.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sheets/Sheet.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace ExceldenAlDeposu {

namespace {

const QString Bolum = QStringLiteral("Ayarlar");
// Date headers are searched in this many columns, starting at TarihSutun.
constexpr int kTarihSutunSayisi = 101;
// This many empty card cells in a row end the row scan.
constexpr int kBosKartSiniri = 10;
// The row scan ends at this row even without a run of empty cards.
constexpr int kSonSatir = 60000;
constexpr int kParca = 1000; // persons per delete statement

// A header cell as a date: a date cell, a date text, or a number on the spreadsheet's date scale.
QDate baslikTarihi(const Sheets::Cell &c)
{
    // Number cells are read on the spreadsheet's serial date scale. Any other cell goes to
    // HucreTarihi.
    if (c.type == Sheets::Cell::Number)
        return Sheets::serialToDateTime(c.number).date();
    return HucreTarihi(c);
}

QString hucre(const Sheets::Sheet &s, int satir, int sutun)
{
    // A row or column below 1 gives an empty text instead of a cell read.
    return satir >= 1 && sutun >= 1 ? s.cell(satir, sutun).text.trimmed() : QString();
}

struct Kisi {
    qint64 id = 0;
    bool yetkili = false;
};

} // namespace

QString IniYolu()
{
    return ProgramFolder::file(QStringLiteral("Dosyalar\\OzelPlan.ini"));
}

QString VarsayilanDosya()
{
    return ProgramFolder::file(QStringLiteral("Belgeler\\Planlama.xls"));
}

int SutunCoz(const QString &metin, int varsayilan)
{
    int n = 0;
    // A plain integer is taken as a column number. Otherwise only the first character counts, with
    // A to Z giving 1 to 26, so "C" gives 3 and "AB" gives 1. A lowercase letter or an empty text
    // gives the default.
    if (IniFile::parseInteger(metin, &n))
        return n;
    if (!metin.isEmpty() && metin.front() >= u'A' && metin.front() <= u'Z')
        return metin.front().unicode() - u'A' + 1;
    return varsayilan;
}

QDate TarihCoz(const QString &metin, const QDate &bugun)
{
    // The text must be day.month.year, optionally followed by one blank and a time in H:mm or
    // H:mm:ss form. Any other form, a bad time or an impossible date gives bugun.
    const QString s = metin.trimmed();
    const QString tarih = s.section(u' ', 0, 0);
    const QString saat = s.section(u' ', 1).trimmed();
    if (!saat.isEmpty() && !QTime::fromString(saat, QStringLiteral("H:mm")).isValid() &&
        !QTime::fromString(saat, QStringLiteral("H:mm:ss")).isValid())
        return bugun;
    const QStringList p = tarih.split(u'.');
    if (p.size() != 3)
        return bugun;
    bool g = false, a = false, y = false;
    // Each part must parse as a number and the three together must form a valid date.
    const QDate d(p[2].toInt(&y), p[1].toInt(&a), p[0].toInt(&g));
    return g && a && y && d.isValid() ? d : bugun;
}

QString TarihMetni(const QDate &tarih)
{
    return tarih.toString(QStringLiteral("dd.MM.yyyy"));
}

Ayarlar AyarlariOku(const QString &iniYolu, const QDate &bugun)
{
    const IniFile ini(iniYolu);
    Ayarlar a;
    // Defaults for missing keys: Planlama.xls under Belgeler, today for both range ends, dates in
    // row 2 column 6, and cards from row 3 in column 1.
    a.AktarimDosyasi = ini.readString(Bolum, QStringLiteral("AktarimDosyasi"), VarsayilanDosya());
    a.TarihBasla = TarihCoz(ini.readString(Bolum, QStringLiteral("TarihBasla"), TarihMetni(bugun)), bugun);
    a.TarihBitis = TarihCoz(ini.readString(Bolum, QStringLiteral("TarihBitis"), TarihMetni(bugun)), bugun);
    a.TarihSatir = ini.readInteger(Bolum, QStringLiteral("TarihSatir"), 2);
    a.TarihSutun = SutunCoz(ini.readString(Bolum, QStringLiteral("TarihSutun"), QStringLiteral("6")), 6);
    a.KartNoSatir = ini.readInteger(Bolum, QStringLiteral("KartNoSatir"), 3);
    a.KartNoSutun = SutunCoz(ini.readString(Bolum, QStringLiteral("KartNoSutun"), QStringLiteral("1")), 1);
    return a;
}

Ayarlar KonumlariCoz(const Ayarlar &eski, const QString &tarihSatir, const QString &tarihSutun,
                     const QString &kartNoSatir, const QString &kartNoSutun)
{
    auto satir = [](const QString &metin, int varsayilan) {
        int n = 0;
        // Text that is not an integer keeps the old value, so a blank entry changes nothing.
        return IniFile::parseInteger(metin.trimmed(), &n) ? n : varsayilan;
    };
    Ayarlar a = eski;
    a.TarihSatir = satir(tarihSatir, eski.TarihSatir);
    a.TarihSutun = SutunCoz(tarihSutun.trimmed(), eski.TarihSutun);
    a.KartNoSatir = satir(kartNoSatir, eski.KartNoSatir);
    a.KartNoSutun = SutunCoz(kartNoSutun.trimmed(), eski.KartNoSutun);
    return a;
}

bool DosyaYaz(const QString &iniYolu, const QString &yol)
{
    return IniFile(iniYolu).writeString(Bolum, QStringLiteral("AktarimDosyasi"), yol);
}

bool KapanisYaz(const QString &iniYolu, const QString &yol, const QDate &basla, const QDate &bitis)
{
    IniFile ini(iniYolu);
    // The && chain stops at the first failed write. Keys written before it stay written.
    return ini.writeString(Bolum, QStringLiteral("AktarimDosyasi"), yol) &&
           ini.writeString(Bolum, QStringLiteral("TarihBasla"), TarihMetni(basla)) &&
           ini.writeString(Bolum, QStringLiteral("TarihBitis"), TarihMetni(bitis));
}

bool KonumlariYaz(const QString &iniYolu, const Ayarlar &a)
{
    IniFile ini(iniYolu);
    // The four positions are written as numbers, so a letter column given earlier is stored as its
    // number.
    return ini.writeInteger(Bolum, QStringLiteral("TarihSatir"), a.TarihSatir) &&
           ini.writeInteger(Bolum, QStringLiteral("TarihSutun"), a.TarihSutun) &&
           ini.writeInteger(Bolum, QStringLiteral("KartNoSatir"), a.KartNoSatir) &&
           ini.writeInteger(Bolum, QStringLiteral("KartNoSutun"), a.KartNoSutun);
}

bool SayfaOku(const QString &yol, const Ayarlar &a, Okunan *okunan, QString *hata)
{
    *okunan = Okunan();
    // Every failure writes to *hata, so hata must not be null here.
    if (!QFileInfo(yol).isFile())
        return *hata = QStringLiteral("Dosya Bulunamadı") + yol, false;
    Sheets::Sheet sayfa;
    QString neden;
    if (!Sheets::readSheet(yol, &sayfa, &neden))
        return *hata = QStringLiteral("Dosya Açılamadı\n") + neden, false;

    for (int k = a.TarihSutun; k < a.TarihSutun + kTarihSutunSayisi; ++k) {
        // Positions below 1 cannot hold a header, so those columns are skipped.
        if (k < 1 || a.TarihSatir < 1)
            continue;
        const QDate d = baslikTarihi(sayfa.cell(a.TarihSatir, k));
        // Both range ends are inclusive. Header cells that are not dates, or fall outside the
        // range, are skipped.
        if (d.isValid() && d >= a.TarihBasla && d <= a.TarihBitis)
            okunan->tarihler.append({k, d});
    }
    // With no date in range, no row is read, and Aktar then changes nothing.
    if (okunan->tarihler.isEmpty())
        return true;

    int bos = 0;
    // The scan starts at KartNoSatir, but never above row 1. It stops after ten consecutive rows
    // with an empty card cell, or at row 60000. A row with an empty card counts toward the ten
    // even when it holds a plan.
    for (int r = std::max(1, a.KartNoSatir); bos < kBosKartSiniri && r < kSonSatir; ++r) {
        Satir s;
        s.sayfaSatiri = r;
        s.kart = hucre(sayfa, r, a.KartNoSutun);
        bos = s.kart.isEmpty() ? bos + 1 : 0;
        bool planVar = false;
        for (const TarihSutunu &t : okunan->tarihler) {
            // hucreler holds one text per kept date, in the order of tarihler, so index k of one
            // matches index k of the other.
            s.hucreler << hucre(sayfa, r, t.sutun);
            planVar = planVar || !s.hucreler.back().isEmpty();
        }
        // A row without a card is kept only to be reported, when it holds a plan.
        if (!s.kart.isEmpty() || planVar)
            okunan->satirlar.append(std::move(s));
    }
    return true;
}

namespace {

using Ilerleme = std::function<void(qint64, qint64)>;
using Asama = std::function<void(const QString &)>;

// Every person once: by the first or the second card, the first by id holding it.
bool kartDiziniOku(QSqlDatabase db, const Istek &istek, KartDizini<Kisi> *kartlar, QString *hata)
{
    // An empty condition becomes "1", so every person counts as authorized. Otherwise the
    // condition is put in parentheses as the fourth selected column, and only a value of 1
    // authorizes.
    const QString yetki =
        istek.yetkiKosulu.trimmed().isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + istek.yetkiKosulu + u')';
    QSqlQuery q;
    if (!Db::exec(db, QStringLiteral("select p.id, p.KartNo, p.KartNo2, %1 from personel p order by p.id").arg(yetki),
                  {}, hata, &q))
        return false;
    while (q.next()) {
        const Kisi k{q.value(0).toLongLong(), q.value(3).toInt() == 1};
        // Each person is entered under both card numbers, so either card finds them.
        kartlar->ekle(q.value(1).toString(), k);
        kartlar->ekle(q.value(2).toString(), k);
    }
    return true;
}

// The persons taken, and their plans: person, date, shift text.
struct Planlar {
    // Persons in order of first appearance. alinanlar only keeps repeats out of kisiler.
    QList<qint64> kisiler;
    QSet<qint64> alinanlar;
    Db::BulkRows tampon{{QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("VardiyaSTR"),
                         QStringLiteral("KullaniciID")}};
    // A later row with the same person and date replaces the earlier row number.
    QHash<QPair<qint64, QDate>, int> satirlari; // (person, date) -> sheet row, for the report
};

// A sheet row's plans taken for its person, or the row reported as skipped.
void satiriAl(const Satir &satir, const Okunan &okunan, const KartDizini<Kisi> &kartlar,
              const Db::ColumnLimit &vardiyaSiniri, int kullaniciId, Planlar &planlar, Sonuc &s)
{
    auto atla = [&](const QString &neden) { s.atlananlar.append({satir.sayfaSatiri, neden}); };
    if (satir.kart.isEmpty())
        return atla(QStringLiteral("Kart numarası boş"));
    const Kisi *kisi = kartlar.bul(satir.kart);
    if (!kisi)
        return atla(QStringLiteral("Personel bulunamadı: \"%1\"").arg(satir.kart));
    if (!kisi->yetkili)
        return atla(QStringLiteral("Bu personelin özel planları için yetkiniz yok: \"%1\"").arg(satir.kart));
    // The person is counted as taken before any cell is checked. Their old plans on the sheet's
    // dates are therefore deleted even when none of their cells is written.
    if (!planlar.alinanlar.contains(kisi->id)) {
        planlar.alinanlar.insert(kisi->id);
        planlar.kisiler << kisi->id;
    }
    for (int k = 0; k < okunan.tarihler.size(); ++k) {
        // value(k) gives an empty text past the list's end, which is skipped like an empty cell.
        const QString vardiya = satir.hucreler.value(k);
        if (vardiya.isEmpty())
            continue;
        const QDate tarih = okunan.tarihler[k].tarih;
        // A text longer than the staging column is reported with its date and dropped, rather than
        // cut.
        if (!vardiyaSiniri.fits(vardiya)) {
            atla(QStringLiteral("%1 (%2)").arg(vardiyaSiniri.refusal(QStringLiteral("Vardiya adı"), vardiya),
                                               TarihMetni(tarih)));
            continue;
        }
        // The column order follows the buffer's four columns: person, date, shift text, user.
        planlar.tampon.number(kisi->id).date(tarih).text(vardiya).number(kullaniciId).endRow();
        planlar.satirlari.insert({kisi->id, tarih}, satir.sayfaSatiri);
    }
}

// The dates of the sheet's range, each once, as bound values.
void tarihBaglari(const Okunan &okunan, QStringList *isaretler, QVariantList *tarihler)
{
    // A date that heads two columns is bound only once.
    QSet<QDate> gorulen;
    for (const TarihSutunu &t : okunan.tarihler)
        if (!gorulen.contains(t.tarih)) {
            gorulen.insert(t.tarih);
            *isaretler << QStringLiteral("?");
            *tarihler << TarihSQL(t.tarih);
        }
}

// The persons' old plans on the sheet's dates deleted, a part of persons a statement.
bool eskiPlanlariSil(QSqlDatabase db, const QList<qint64> &kisiler, const Okunan &okunan, Sonuc &s,
                     const Ilerleme &ilerleme, QString *e)
{
    QStringList isaretler;
    QVariantList tarihler;
    tarihBaglari(okunan, &isaretler, &tarihler);
    // Rounds up: 2500 persons give three statements of 1000, 1000 and 500. With no persons there
    // is no statement and nothing is deleted.
    const qint64 parcalar = (kisiler.size() + kParca - 1) / kParca;
    for (qint64 p = 0; p < parcalar; ++p) {
        if (ilerleme)
            ilerleme(p, parcalar);
        QSqlQuery q;
        if (!Db::exec(db,
                      QStringLiteral("delete from personel_ozel_planlari where PersonelId in (%1) and Tarih in "
                                     "(%2)")
                          .arg(Db::idList(kisiler.mid(p * kParca, kParca)), isaretler.join(u',')),
                      tarihler, e, &q))
            return false;
        // silinen adds up over all the parts.
        s.silinen += q.numRowsAffected();
    }
    return true;
}

// The plans loaded into the user's rows of ozelplantampon and taken from there into
// personel_ozel_planlari; a shift text that names no shift group by its description is dropped
// and reported.
bool yeniPlanlariYaz(QSqlDatabase db, const Planlar &planlar, int kullaniciId, Sonuc &s,
                     QList<Atlanan> *tanimsizlar, const Ilerleme &ilerleme, QString *e)
{
    const QVariantList kullanici{kullaniciId};
    if (ilerleme)
        ilerleme(0, 3);
    // Every collected row goes into the buffer first, tagged with this user's id.
    if (!Db::bulkInsert(db, QStringLiteral("ozelplantampon"), planlar.tampon, e))
        return false;
    if (ilerleme)
        ilerleme(1, 3);
    QSqlQuery q;
    // Each of this user's buffer rows whose text equals a shift group's Aciklama becomes a plan
    // row with that group's id. Rows with no matching group are not inserted.
    if (!Db::exec(db,
                  QStringLiteral("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) select "
                                 "o.PersonelID, o.Tarih, v.id from vardiyagruplari as v inner join "
                                 "ozelplantampon as o on o.VardiyaSTR = v.Aciklama where o.KullaniciID = ? "
                                 "order by o.id, v.id"),
                  kullanici, e, &q))
        return false;
    s.yazilan = q.numRowsAffected();
    if (ilerleme)
        ilerleme(2, 3);
    QSqlQuery t;
    // Rows with no matching group are read back so they can be reported.
    if (!Db::exec(db,
                  QStringLiteral("select o.PersonelID, o.Tarih, o.VardiyaSTR from ozelplantampon as o where "
                                 "o.KullaniciID = ? and not exists (select 1 from vardiyagruplari as v where "
                                 "v.Aciklama = o.VardiyaSTR) order by o.id"),
                  kullanici, e, &t))
        return false;
    while (t.next()) {
        const QDate tarih = t.value(1).toDate();
        // The sheet row comes from satirlari. A person and date pair not found there gives row 0.
        tanimsizlar->append(
            {planlar.satirlari.value({t.value(0).toLongLong(), tarih}),
             QStringLiteral("Tanımsız vardiya \"%1\" (%2)").arg(t.value(2).toString(), TarihMetni(tarih))});
    }
    if (ilerleme)
        ilerleme(3, 3);
    // This user's buffer rows are removed at the end, inside the same transaction.
    return Db::exec(db, QStringLiteral("delete from ozelplantampon where KullaniciID = ?"), kullanici, e);
}

// The run's one transaction: the user's leftover buffer rows and the old plans go, the new come.
bool planlariDegistir(QSqlDatabase db, const Istek &istek, const Okunan &okunan, const Planlar &planlar, Sonuc &s,
                      QList<Atlanan> *tanimsizlar, const Asama &asama, const Ilerleme &ilerleme, QString *hata)
{
    return Db::transaction(
        db,
        [&](QString *e) {
            // Counters and the unknown list are cleared at the start of the work, so they hold
            // only what this transaction did.
            s.silinen = s.yazilan = 0;
            tanimsizlar->clear();
            // Rows a run of this user left behind would otherwise be taken as this run's.
            if (!Db::exec(db, QStringLiteral("delete from ozelplantampon where KullaniciID = ?"),
                          {istek.kullaniciId}, e))
                return false;
            if (asama)
                asama(AsamaSilme);
            // Old plans go before new ones come, so a new plan on the same person and date is not
            // deleted again.
            if (!eskiPlanlariSil(db, planlar.kisiler, okunan, s, ilerleme, e))
                return false;
            // With nothing to write, the run ends after the deletes and still commits them.
            if (planlar.tampon.isEmpty())
                return true;
            if (asama)
                asama(AsamaKayit);
            return yeniPlanlariYaz(db, planlar, istek.kullaniciId, s, tanimsizlar, ilerleme, e);
        },
        hata);
}

} // namespace

bool Aktar(QSqlDatabase db, const Istek &istek, const Okunan &okunan, Sonuc *sonuc, QString *hata,
           const std::function<void(const QString &)> &asama, const std::function<void(qint64, qint64)> &ilerleme,
           const std::atomic<bool> *dur)
{
    QString yedek;
    // A local string stands in for a null hata, so stop and error texts always have somewhere to
    // go.
    if (!hata)
        hata = &yedek;
    Sonuc s;
    s.tarihSayisi = int(okunan.tarihler.size());
    // No date in range: success with zero counts, and the database is not touched.
    if (okunan.tarihler.isEmpty()) {
        if (sonuc)
            *sonuc = s;
        return true;
    }
    auto durdu = [dur, hata] {
        // The stop flag is checked between rows and once before the transaction, never inside it.
        // A stop therefore always leaves plans unchanged, as its message says.
        if (!dur || !dur->load())
            return false;
        *hata = QStringLiteral("Aktarım durduruldu; hiçbir plan değiştirilmedi.");
        return true;
    };
    if (asama)
        asama(AsamaOkuma);

    KartDizini<Kisi> kartlar;
    if (!kartDiziniOku(db, istek, &kartlar, hata))
        return false;
    // A shift name the staging column cannot hold is reported, never cut: its beginning could
    // name another shift group.
    Db::ColumnLimits sinirlar;
    if (!Db::readColumnLimits(db, {}, QStringLiteral("ozelplantampon"), &sinirlar, hata))
        return false;
    // The limit of column vardiyastr is applied to every shift text.
    const Db::ColumnLimit vardiyaSiniri = sinirlar.value(QStringLiteral("vardiyastr"));
    Planlar planlar;
    const qint64 toplam = okunan.satirlar.size();
    for (qint64 i = 0; i < toplam; ++i) {
        if (durdu())
            return false;
        // Progress is reported every 256 rows and once more at the end.
        if (ilerleme && i % 256 == 0)
            ilerleme(i, toplam);
        satiriAl(okunan.satirlar[i], okunan, kartlar, vardiyaSiniri, istek.kullaniciId, planlar, s);
    }
    if (ilerleme)
        ilerleme(toplam, toplam);
    if (durdu())
        return false;

    QList<Atlanan> tanimsizlar;
    if (!planlariDegistir(db, istek, okunan, planlar, s, &tanimsizlar, asama, ilerleme, hata))
        return false;
    // kisiSayisi is set only after the transaction has succeeded.
    s.kisiSayisi = int(planlar.kisiler.size());
    s.atlananlar << tanimsizlar;
    // The stable sort by sheet row keeps the reasons of one row in the order found, so
    // unknown-shift reasons follow the other reasons of the same row.
    std::stable_sort(s.atlananlar.begin(), s.atlananlar.end(),
                     [](const Atlanan &x, const Atlanan &y) { return x.sayfaSatiri < y.sayfaSatiri; });
    if (sonuc)
        *sonuc = s;
    return true;
}

} // namespace ExceldenAlDeposu
