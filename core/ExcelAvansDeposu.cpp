/*
 * Settings, sheet reading and database writing for the Excel import of money rows, without
 * widgets. AyarlariOku and AyarlariYaz keep one Excel.ini section per kind. SayfaOku turns the
 * first worksheet into Satir rows. Aktar checks those rows against one read of the personnel table
 * and builds the full list of records in memory, and only then deletes and inserts inside a single
 * Db::transaction. Because of this order, a stop request, an unknown table or a note too long for
 * its column returns before any statement changes a table.
 */
#include "core/ExcelAvansDeposu.h"

#include "core/ExcelOkuma.h"
#include "core/Fonksiyonlar.h"
#include "core/Tutar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/ColumnLimits.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"

#include <QHash>
#include <QSqlQuery>

namespace ExcelAvansDeposu {

namespace {

// The last day that counts as no date: day 1000 of the spreadsheet's scale.
const QDate kEnEskiTarih(1902, 9, 26);

// A value outside 1..kSutunSayisi falls back to the default. For example, KartNoSutun=0 or 12
// reads as 1.
int sutunOku(const IniFile &ini, const QString &bolum, const char *anahtar, int varsayilan)
{
    const int v = ini.readInteger(bolum, QLatin1String(anahtar), varsayilan);
    return v >= 1 && v <= kSutunSayisi ? v : varsayilan;
}

// One personnel row. yetkili is true only when the permission expression selected as the fourth
// column equals 1.
struct Kisi {
    qint64 id = 0;
    bool yetkili = false;
};

// The amount of a cell: a number as it is, a text typed the Turkish way; 0 for anything else.
Tutar hucreTutari(const Sheets::Cell &c)
{
    // An empty cell, or a cell of any other type, gives a default Tutar, which Aktar then rejects
    // as not above zero.
    if (c.type == Sheets::Cell::Number)
        return Tutar::metinden(c.value);
    if (c.type == Sheets::Cell::Text)
        return Tutar::virgulluMetinden(c.text.trimmed());
    return {};
}

} // namespace

bool Satir::bos() const
{
    return std::all_of(hucre.begin(), hucre.end(), [](const Sheets::Cell &c) { return c.isEmpty(); });
}

QString ExcelIniYolu()
{
    return ProgramFolder::file(QStringLiteral("Dosyalar\\Excel.ini"));
}

QString Bolum(int tur)
{
    // Any kind other than 1, such as 0 or 2, uses the extra-income section.
    return tur == 1 ? QStringLiteral("KesintiAktar") : QStringLiteral("EkKazancAktar");
}

QString VarsayilanDosya(int tur)
{
    return ProgramFolder::file(QStringLiteral("Dosyalar\\") +
                               (tur == 1 ? QStringLiteral("Kesintiler.xls") : QStringLiteral("EkKazanclar.xls")));
}

Ayarlar AyarlariOku(const QString &iniYolu, int tur)
{
    const QString bolum = Bolum(tur);
    Ayarlar v;
    v.DosyaAdresi = VarsayilanDosya(tur);
    IniFile ini(iniYolu);
    // A missing section is written with the defaults and the file reloaded, so the reads below see
    // it. If that write fails, every read still falls back to the same defaults.
    if (!ini.sectionExists(bolum)) {
        AyarlariYaz(iniYolu, tur, v);
        ini.reload();
    }
    Ayarlar a;
    a.DosyaAdresi = ini.readString(bolum, QStringLiteral("DosyaAdresi"), v.DosyaAdresi);
    // A key that exists but is empty still gives the default workbook.
    if (a.DosyaAdresi.isEmpty())
        a.DosyaAdresi = v.DosyaAdresi;
    // BaslangicSatir is not range-checked here. SayfaOku and Aktar each clamp it themselves.
    a.BaslangicSatir = ini.readInteger(bolum, QStringLiteral("BaslangicSatir"), v.BaslangicSatir);
    a.KartNoSutun = sutunOku(ini, bolum, "KartNoSutun", v.KartNoSutun);
    a.SicilNoSutun = sutunOku(ini, bolum, "SicilNoSutun", v.SicilNoSutun);
    a.TarihSutun = sutunOku(ini, bolum, "TarihSutun", v.TarihSutun);
    a.UcretSutun = sutunOku(ini, bolum, "UcretSutun", v.UcretSutun);
    a.SicilNodanAl = ini.readInteger(bolum, QStringLiteral("SicilNodanAl"), v.SicilNodanAl);
    a.TarihleriDosyadanAl = ini.readInteger(bolum, QStringLiteral("TarihleriDosyadanAl"), v.TarihleriDosyadanAl);
    return a;
}

bool AyarlariYaz(const QString &iniYolu, int tur, const Ayarlar &a)
{
    const QString bolum = Bolum(tur);
    IniFile ini(iniYolu);
    // The && chain stops at the first failed write. The keys after it are not written, and the
    // answer is false.
    return ini.writeString(bolum, QStringLiteral("DosyaAdresi"), a.DosyaAdresi) &&
           ini.writeInteger(bolum, QStringLiteral("BaslangicSatir"), a.BaslangicSatir) &&
           ini.writeInteger(bolum, QStringLiteral("KartNoSutun"), a.KartNoSutun) &&
           ini.writeInteger(bolum, QStringLiteral("SicilNoSutun"), a.SicilNoSutun) &&
           ini.writeInteger(bolum, QStringLiteral("TarihSutun"), a.TarihSutun) &&
           ini.writeInteger(bolum, QStringLiteral("UcretSutun"), a.UcretSutun) &&
           ini.writeInteger(bolum, QStringLiteral("SicilNodanAl"), a.SicilNodanAl) &&
           ini.writeInteger(bolum, QStringLiteral("TarihleriDosyadanAl"), a.TarihleriDosyadanAl);
}

bool SayfaOku(const QString &yol, int baslangic, QList<Satir> *satirlar, QString *hata)
{
    Sheets::Sheet sayfa;
    if (!Sheets::readSheet(yol, &sayfa, hata))
        return false;
    // Sheet columns are 1-based in sayfa.cell, while hucre is 0-based.
    auto satirAl = [&sayfa](int r) {
        Satir s;
        s.sayfaSatiri = r;
        for (int k = 0; k < kSutunSayisi; ++k) {
            s.hucre[k] = sayfa.cell(r, k + 1);
            s.hucre[k].text = s.hucre[k].text.trimmed();
        }
        return s;
    };
    QList<Satir> l;
    baslangic = std::max(1, baslangic);
    // Every row above baslangic is kept, empty or not, so sheet row r sits at list index r - 1 up
    // to the first data row. Aktar's BaslangicSatir - 1 and the form's heading lookup rely on
    // this.
    for (int r = 1; r < baslangic; ++r)
        l << satirAl(r);
    int bosSayisi = 0;
    // Empty rows from baslangic on are dropped, and ten in a row end the read. For example, data
    // in rows 2–4 and empty rows 5–14 stop the loop before row 15. A shorter gap is skipped, and
    // sayfaSatiri keeps the real row number. The last row read is 59999.
    for (int r = baslangic; bosSayisi < 10 && r < 60000; ++r) {
        Satir s = satirAl(r);
        if (s.bos()) {
            ++bosSayisi;
            continue;
        }
        bosSayisi = 0;
        l << std::move(s);
    }
    *satirlar = std::move(l);
    return true;
}

QString SutunHarfi(int sutun)
{
    // No range check: 0 gives "A", 9 gives "J".
    return QString(QChar(u'A' + sutun));
}

QString SutunBasligi(int sutun, const QString &baslik)
{
    // For example, sutun 2 with heading "Tarih" gives "C- Tarih". An empty heading gives just "C".
    return baslik.isEmpty() ? SutunHarfi(sutun) : SutunHarfi(sutun) + QStringLiteral("- ") + baslik;
}

bool Aktar(QSqlDatabase db, const Istek &istek, const QList<Satir> &satirlar, Sonuc *sonuc, QString *hata,
           const std::function<void(int, int)> &ilerleme, const std::atomic<bool> *dur)
{
    Sonuc s;
    // The match is case-insensitive, and the literal spelling is used afterwards, so the table
    // name put into the SQL text is always one of these two names.
    const QString tablo = istek.tablo.compare(QLatin1String("PersonelEkGelirler"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("PersonelEkGelirler")
                          : istek.tablo.compare(QLatin1String("PersonelKesintiler"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("PersonelKesintiler")
                              : QString();
    if (tablo.isEmpty())
        return *hata = QStringLiteral("Aktarılacak tablo tanınmıyor: ") + istek.tablo, false;
    // What the columns hold: an amount or a note too large is reported, never cut or clamped.
    Db::ColumnLimits sinirlar;
    if (!Db::readColumnLimits(db, {}, tablo, &sinirlar, hata))
        return false;
    const Db::ColumnLimit ucretSiniri = sinirlar.value(QStringLiteral("ucret"));
    if (const Db::ColumnLimit l = sinirlar.value(QStringLiteral("aciklama")); !l.fits(istek.aciklama)) {
        *hata = l.refusal(QStringLiteral("Açıklama"), istek.aciklama) + QStringLiteral(" Hiçbir kayıt yazılmadı.");
        return false;
    }
    const Ayarlar &a = istek.ayarlar;
    // Only the value 1 switches the mode. Any other value means matching by card number and one
    // fixed date.
    const bool sicilden = a.SicilNodanAl == 1;
    const bool dosyadan = a.TarihleriDosyadanAl == 1;
    // Each column is clamped to 1..10 and made 0-based. For example, 0 becomes index 0 (A) and 15
    // becomes index 9 (J).
    const int kisiSutunu = qBound(1, sicilden ? a.SicilNoSutun : a.KartNoSutun, kSutunSayisi) - 1;
    const int tarihSutunu = qBound(1, a.TarihSutun, kSutunSayisi) - 1;
    const int ucretSutunu = qBound(1, a.UcretSutun, kSutunSayisi) - 1;

    // Every person once, with whether the user may change their money rows.
    KartDizini<Kisi> kisiler;
    {
        // An empty condition becomes "1", so every person is authorised. A non-empty one is
        // wrapped in parentheses so its operators stay grouped inside the select list.
        const QString kosul =
            istek.yetkiKosulu.trimmed().isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + istek.yetkiKosulu + u')';
        // When matching by registry number, the second key column is null, so each person gets
        // exactly one key.
        const QString alan = sicilden ? QStringLiteral("p.SicilNo, null") : QStringLiteral("p.KartNo, p.KartNo2");
        QSqlQuery q;
        // Counted before running, so a failing statement is counted too.
        ++s.deyimler;
        if (!Db::exec(db, QStringLiteral("select p.ID, %1, %2 from personel p order by p.ID").arg(alan, kosul), {},
                      hata, &q))
            return false;
        // A text match wins over a number match, whichever card column holds it.
        QList<std::pair<QString, Kisi>> ikinciler;
        while (q.next()) {
            const Kisi k{q.value(0).toLongLong(), q.value(3).toInt() == 1};
            kisiler.ekle(q.value(1).toString(), k);
            // Second card numbers are collected here and added only after every person's first
            // number has been added.
            if (!q.value(2).isNull())
                ikinciler.append({q.value(2).toString(), k});
        }
        for (const auto &[deger, k] : ikinciler)
            kisiler.ekle(deger, k);
    }

    struct Kayit {
        int sayfaSatiri;
        qint64 kisi;
        QDate tarih;
        QString tutar;
    };
    QList<Kayit> kayitlar;
    // Maps a (person, date) pair to that pair's index in kayitlar.
    QHash<QPair<qint64, QDate>, int> sonKayit; // with "Mevcut Kayıtları Sil": the row that stays
    // Indexes into satirlar, not sheet rows. For example, BaslangicSatir 2 with 50 rows gives ilk
    // 1 and toplam 49.
    const int ilk = std::max(0, a.BaslangicSatir - 1);
    const int toplam = std::max(0, int(satirlar.size()) - ilk);
    for (int r = ilk; r < satirlar.size(); ++r) {
        // Checked once per row, before any write, so a stop leaves the tables unchanged.
        if (dur && dur->load())
            return *hata = QStringLiteral("Aktarım durduruldu; hiçbir kayıt yazılmadı."), false;
        // Reports at 0, 256, 512, … done. The final toplam-of-toplam call comes after the loop.
        if (ilerleme && (r - ilk) % 256 == 0)
            ilerleme(r - ilk, toplam);
        const Satir &satir = satirlar[r];
        auto atla = [&](const QString &neden) { s.atlananlar.append({satir.sayfaSatiri, neden}); };
        const QDate tarih = dosyadan ? HucreTarihi(satir.hucre[tarihSutunu]) : istek.tarih;
        // With a fixed date, an unset date is invalid and is reported as "not chosen". Dates on or
        // before kEnEskiTarih count as no date in both modes.
        if (!tarih.isValid() || tarih <= kEnEskiTarih) {
            atla(dosyadan ? QStringLiteral("Tarih yok ya da okunamadı: \"%1\"").arg(satir.hucre[tarihSutunu].text)
                          : QStringLiteral("Aktarılacak tarih seçilmedi"));
            continue;
        }
        const QString metin = satir.hucre[kisiSutunu].text;
        if (metin.isEmpty()) {
            atla(sicilden ? QStringLiteral("Sicil numarası boş") : QStringLiteral("Kart numarası boş"));
            continue;
        }
        const Kisi *kisi = kisiler.bul(metin);
        if (!kisi) {
            atla(QStringLiteral("Personel bulunamadı: \"%1\"").arg(metin));
            continue;
        }
        if (!kisi->yetkili) {
            atla(QStringLiteral("Bu personel için yetkiniz yok: \"%1\"").arg(metin));
            continue;
        }
        const Tutar tutar = hucreTutari(satir.hucre[ucretSutunu]);
        // Rejects zero, negative amounts and cells that could not be read as an amount.
        if (!(Tutar() < tutar)) {
            atla(QStringLiteral("Tutar sıfırdan büyük değil: \"%1\"").arg(satir.hucre[ucretSutunu].text));
            continue;
        }
        // The limit is checked on the amount rounded to two decimals, in the same text form that
        // is written.
        if (!ucretSiniri.fits(tutar.yuvarla(2).metin())) {
            atla(QStringLiteral("Tutar çok büyük: \"%1\" (%2)")
                     .arg(satir.hucre[ucretSutunu].text,
                          ucretSiniri.refusal(QStringLiteral("Ücret"), tutar.yuvarla(2).metin())));
            continue;
        }
        // When two rows have the same person and the same day, the later row overwrites the
        // earlier record in place, and the earlier row is reported. For example, rows 5 and 9
        // leave row 9 written and row 5 listed, with the message naming row 9. Without "Mevcut
        // Kayıtları Sil", both rows are inserted.
        if (istek.mevcutlariSil) {
            const auto anahtar = qMakePair(kisi->id, tarih);
            const auto onceki = sonKayit.constFind(anahtar);
            if (onceki != sonKayit.constEnd()) {
                Kayit &eski = kayitlar[*onceki];
                s.atlananlar.append({eski.sayfaSatiri, QStringLiteral("Aynı personel ve tarihin sonraki satırı "
                                                                      "(%1. satır) yazıldı")
                                                           .arg(satir.sayfaSatiri)});
                eski = {satir.sayfaSatiri, kisi->id, tarih, tutar.yuvarla(2).metin()};
                continue;
            }
            sonKayit.insert(anahtar, int(kayitlar.size()));
        }
        kayitlar.append({satir.sayfaSatiri, kisi->id, tarih, tutar.yuvarla(2).metin()});
    }
    if (ilerleme)
        ilerleme(toplam, toplam);
    // Replacements are reported after later rows have been handled, so sorting puts every message
    // back in sheet order.
    std::sort(s.atlananlar.begin(), s.atlananlar.end(),
              [](const Atlanan &x, const Atlanan &y) { return x.sayfaSatiri < y.sayfaSatiri; });

    const bool ok = Db::transaction(
        db,
        [&](QString *e) {
            if (istek.mevcutlariSil) {
                // Each person and date once, a few hundred in one statement.
                const QList<QPair<qint64, QDate>> anahtarlar = sonKayit.keys();
                // Only the pairs being written are deleted, 500 per statement. For example, 1200
                // pairs take three deletes of 500, 500 and 200.
                for (int i = 0; i < anahtarlar.size(); i += 500) {
                    QStringList ciftler;
                    for (const auto &[kisi, tarih] : anahtarlar.mid(i, 500))
                        ciftler << QStringLiteral("(%1,'%2')").arg(kisi).arg(TarihSQL(tarih));
                    ++s.deyimler;
                    if (!Db::exec(db,
                                  QStringLiteral("delete from %1 where BordroID = ? and (PersonelID, Tarih) in (%2)")
                                      .arg(tablo, ciftler.join(u',')),
                                  {istek.bordroId}, e))
                        return false;
                }
            }
            // Nothing to insert: the transaction body ends with success.
            if (kayitlar.isEmpty())
                return true;
            // The column order here must match the order of the values appended for each row
            // below.
            Db::BulkRows r({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Ucret"),
                            QStringLiteral("Aciklama"), QStringLiteral("BordroID")});
            for (const Kayit &k : kayitlar)
                r.number(k.kisi)
                    .date(k.tarih)
                    .plain(k.tutar.toLatin1())
                    .text(istek.aciklama)
                    .number(istek.bordroId)
                    .endRow();
            ++s.deyimler;
            return Db::bulkInsert(db, tablo, r, e);
        },
        hata);
    // On failure, *sonuc is left as it was.
    if (!ok)
        return false;
    // Counts the records after replacements, not the sheet rows that were read.
    s.yazilan = int(kayitlar.size());
    if (sonuc)
        *sonuc = s;
    return true;
}

} // namespace ExcelAvansDeposu
