/*
 * Describes the personnel-list columns and turns them into SQL, a saved column layout and HTML.
 * Sutunlar is the single ordered column table the other functions read. PersonelSql selects its
 * fields behind group-rights conditions that hide personal and wage data. YerlesimOku and
 * YerlesimYaz read and write, as one INI section per column, which columns show and in what order.
 * HtmlBasi, HtmlSatiriEkle and HtmlSonu build the page head, one row per person and the footer,
 * and Html joins them with progress and cancelling; each cell's content depends on the column's
 * etiket and the row's ozlukGor and ucretGor flags.
 */
#include "attendance/OzlukRaporDeposu.h"

#include "core/GrupYetkisi.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace OzlukRaporDeposu {

namespace {

// The field name is read as Latin-1 and the title as UTF-8, since only titles carry Turkish
// letters.
Sutun sutun(const char *alan, const char *baslik, Etiket etiket, bool gorunur = false, Sutun::Tur tur = Sutun::Metin,
            QList<QPair<QVariant, QString>> degerler = {})
{
    Sutun s;
    s.alan = QString::fromLatin1(alan);
    s.baslik = QString::fromUtf8(baslik);
    s.etiket = etiket;
    s.tasarimdaGorunur = gorunur;
    s.tur = tur;
    s.degerler = std::move(degerler);
    return s;
}

// Codes are numbered from 1 in list order: kodlar({"Kadın", "Erkek"}) gives (1, "Kadın") and (2,
// "Erkek").
QList<QPair<QVariant, QString>> kodlar(std::initializer_list<const char *> metinler)
{
    QList<QPair<QVariant, QString>> l;
    int i = 0;
    for (const char *m : metinler)
        l.append({++i, QString::fromUtf8(m)});
    return l;
}

} // namespace

const QList<Sutun> &Sutunlar()
{
    // A function-local static, built on the first call and kept, so the pointers SutunBul returns
    // stay valid; its order is the select order and the fallback layout order.
    static const QList<Sutun> s = {
        sutun("ID", "", Anahtar, false, Sutun::Sayi),
        sutun("KartNo", "Kart No", TemelBilgi, true),
        sutun("KartNo2", "Kart No-2", TemelBilgi),
        sutun("Adi", "Adı", TemelBilgi, true),
        sutun("SicilNo", "Sicil No", TemelBilgi, true),
        sutun("Soyadi", "Soyadı", TemelBilgi, true),
        sutun("HesapGrupKodu", "Hesap Grubu", TemelBilgi, false, Sutun::Kod),
        sutun("Kurum", "Şirket/Kurum", TemelBilgi, false, Sutun::Kod),
        sutun("Unvani", "Ünvanı", TemelBilgi),
        sutun("Departman", "Departman", TemelBilgi, false, Sutun::Kod),
        sutun("Bolum", "Bölüm", TemelBilgi, false, Sutun::Kod),
        sutun("AltBolum1", "Diğer Kod-1", TemelBilgi, false, Sutun::Kod),
        sutun("AltBolum2", "Diğer Kod-2", TemelBilgi, false, Sutun::Kod),
        sutun("AltBolum3", "Diğer Kod-3", TemelBilgi, false, Sutun::Kod),
        sutun("GirisTarihi", "Giriş Tarihi", TemelBilgi, false, Sutun::Tarih),
        sutun("CikisTarihi", "Çıkış Tarihi", TemelBilgi, false, Sutun::Tarih),
        sutun("AylikMaasi", "Aylık Ücreti", Ucret, false, Sutun::Sayi),
        sutun("TCKimlikNo", "TC Kimlik No", OzlukBilgisi),
        sutun("SigortaNo", "Sigorta No", OzlukBilgisi),
        sutun("VergiNo", "Vergi No", OzlukBilgisi),
        sutun("VergiDairesi", "Vergi Dairesi", OzlukBilgisi),
        sutun("BabaAdi", "Baba Adı", OzlukBilgisi),
        sutun("AnaAdi", "Ana Adı", OzlukBilgisi),
        sutun("DogumYeri", "Doğum Yeri", OzlukBilgisi),
        sutun("DogumTarihi", "Doğum Tarihi", OzlukSayisi, false, Sutun::Tarih),
        sutun("Adresi", "Adresi", OzlukBilgisi),
        sutun("Adres_ILCE", "İlçe", OzlukBilgisi),
        sutun("Adres_IL", "İl", OzlukBilgisi),
        sutun("TelefonNo", "Telefon No", OzlukBilgisi),
        sutun("CepTelNo", "Cep Tel.No", OzlukBilgisi),
        sutun("FaxNo", "Faks No", OzlukBilgisi),
        sutun("EMailAdresi", "e-Mail Adresi", OzlukBilgisi),
        sutun("Cinsiyeti", "Cinsiyeti", OzlukBilgisi, false, Sutun::Metin, kodlar({"Kadın", "Erkek"})),
        sutun("MedeniDurumu", "Medeni Durumu", OzlukBilgisi, false, Sutun::Metin, kodlar({"Evli", "Bekar"})),
        sutun("CocukSayisi", "Çocuk Sayısı", OzlukSayisi, false, Sutun::Sayi),
        sutun("BakimiGerekliKisiSayisi", "Bakımı Gerekli Kişi Sayısı", OzlukSayisi, false, Sutun::Sayi),
        sutun("OgrenimDurumu", "Öğrenim Durumu", OzlukBilgisi, false, Sutun::Metin,
              kodlar({"İlkokul", "Ortaokul", "Lise", "Ön Lisans", "Lisans", "Yüksek Lisans", "Doktora ve Üstü",
                      "Okur Yazar", "Cahil"})),
        sutun("KanGrubu", "Kan Grubu", OzlukBilgisi, true),
        sutun("BankaAdi", "Banka Adı", OzlukBilgisi, true),
        sutun("BankaSubeKodu", "Banka Şube Kodu", OzlukBilgisi, true),
        sutun("BankaHesapNo", "Banka Hesap No", OzlukBilgisi, true),
        sutun("IBAN", "IBAN", OzlukBilgisi, true),
        sutun("Ayrilma_Nedeni", "Ayrılma Nedeni", OzlukBilgisi),
    };
    return s;
}

// Linear and case-insensitive, returning the first match; a name that is not a column gives
// nullptr.
const Sutun *SutunBul(const QString &alan)
{
    for (const Sutun &s : Sutunlar())
        if (s.alan.compare(alan, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString PersonelSql()
{
    using namespace GrupYetkisi;
    // The rights conditions are wrapped in parentheses so they stay whole inside case when and
    // when selected as columns.
    const QString ozluk = QLatin1Char('(') + sqlKosulu(OzlukGor, QStringLiteral("p")) + QLatin1Char(')');
    const QString ucret = QLatin1Char('(') + sqlKosulu(UcretGor, QStringLiteral("p")) + QLatin1Char(')');
    QStringList alanlar;
    for (const Sutun &s : Sutunlar()) {
        switch (s.etiket) {
        // Picks the newest wage dated on or before the bound ? parameter, ties broken by the
        // highest id; a person with no wage, or one the user may not see wages of, gets 0.
        case Ucret:
            // Exact decimals with a decimal point; the grid shows them the Turkish way.
            alanlar << QStringLiteral(
                           "case when %1 then cast(coalesce((select u.AylikUcreti from "
                           "personel_ucretleri u where u.PersonelID = p.ID and u.Tarih <= ? order by u.Tarih desc, "
                           "u.id desc limit 1), 0) as decimal(15,2)) else 0 end as %2")
                           .arg(ucret, s.alan);
            break;
        case OzlukBilgisi:
            // Without an else the field is NULL for persons whose personal data the user may not
            // see.
            alanlar << QStringLiteral("case when %1 then p.%2 end as %2").arg(ozluk, s.alan);
            break;
        default:
            // Key, basic and personal-number columns come unconditioned; personal numbers are
            // hidden later, per row, in the HTML.
            alanlar << QStringLiteral("p.") + s.alan;
        }
    }
    // Both rights are also returned per person, so later steps can tell which cells that person's
    // row may show.
    alanlar << QStringLiteral("%1 as %2").arg(ozluk, OzlukHakkiAlani)
            << QStringLiteral("%1 as %2").arg(ucret, UcretHakkiAlani);
    // A derived table, so that the grid reads the persons' keys first and the columns (a wage
    // each) only of the persons it shows.
    return QStringLiteral("select * from (select %1 from personel p where %2) x order by KartNo, ID")
        .arg(alanlar.join(QStringLiteral(", ")), sqlKosulu(PersonelGor, QStringLiteral("p")));
}

QStringList YerlesimOku(const QString &dosya)
{
    const IniFile ini(dosya);
    struct Kayitli {
        QString alan;
        int index;
        int sira;
    };
    QList<Kayitli> kayitlilar;
    // Set once any column has a section, even a hidden one; only a file with no known section
    // falls back to the design layout.
    bool taninan = false;
    const QList<Sutun> &sutunlar = Sutunlar();
    for (int i = 0; i < sutunlar.size(); ++i) {
        const Sutun &s = sutunlar[i];
        const QString bolum = s.bilesenAdi();
        if (!ini.sectionExists(bolum))
            continue;
        taninan = true;
        const int index = ini.readInteger(bolum, QStringLiteral("Index"), -1);
        // Key columns never show; a column needs Visible true and an Index of 0 or more, the
        // default -1 leaving it out.
        if (s.etiket != Anahtar && ini.readBool(bolum, QStringLiteral("Visible"), false) && index >= 0)
            kayitlilar.append({s.alan, index, i});
    }
    QStringList alanlar;
    // With no known section, the columns marked visible in the table are used in table order:
    // KartNo, Adi, SicilNo, Soyadi, KanGrubu and the four bank columns.
    if (!taninan) {
        for (const Sutun &s : sutunlar)
            if (s.tasarimdaGorunur)
                alanlar << s.alan;
        return alanlar;
    }
    // Stable, so two columns with the same Index keep their table order.
    std::stable_sort(kayitlilar.begin(), kayitlilar.end(),
                     [](const Kayitli &a, const Kayitli &b) { return a.index < b.index; });
    for (const Kayitli &k : std::as_const(kayitlilar))
        alanlar << k.alan;
    return alanlar;
}

bool YerlesimYaz(const QString &dosya, const QStringList &gorunenler, QString *hata)
{
    // The file is the form's own and holds every column: written whole, once, rather than a
    // save per key.
    QStringList sira;
    // Unknown names, key columns and duplicates are dropped, and the table's own spelling of the
    // name is stored.
    for (const QString &g : gorunenler)
        if (const Sutun *s = SutunBul(g); s && s->etiket != Anahtar && !sira.contains(s->alan))
            sira << s->alan;
    const int gorunenSayisi = int(sira.size());
    for (const Sutun &s : Sutunlar())
        if (!sira.contains(s.alan))
            sira << s.alan;
    QString metin;
    // For gorunenler {"adi", "KartNo"}, sira is Adi, KartNo, ID, KartNo2, …: Adi gets Visible=1
    // Index=0, KartNo Visible=1 Index=1, ID Visible=0 Index=2.
    for (int i = 0; i < sira.size(); ++i)
        metin += QStringLiteral("[v_Personel%1]\r\nVisible=%2\r\nIndex=%3\r\n\r\n")
                     .arg(sira[i], i < gorunenSayisi ? QStringLiteral("1") : QStringLiteral("0"))
                     .arg(i);
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves the
    // old layout whole.
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    QSaveFile f(dosya);
    if (f.open(QIODevice::WriteOnly) && f.write(metin.toUtf8()) >= 0 && f.commit())
        return true;
    if (hata)
        *hata = QStringLiteral("%1 dosyası yazılamadı: %2").arg(QDir::toNativeSeparators(dosya), f.errorString());
    return false;
}

namespace {

QString hizaMetni(Qt::Alignment hiza)
{
    // Right is checked before centre; any other alignment is written as left.
    if (hiza & Qt::AlignRight)
        return QStringLiteral(" align=\"right\"");
    if (hiza & Qt::AlignHCenter)
        return QStringLiteral(" align=\"center\"");
    return QStringLiteral(" align=\"left\"");
}

const QString BosHucre = QStringLiteral("<td><P CLASS=\"Baslik\"></P></td>");

QString hucre(const HtmlSutunu &s, const HtmlSatiri &satir, const QString &metin, bool tumGruplar)
{
    const QString hiza = hizaMetni(s.hiza);
    const QString yazi = metin.toHtmlEscaped();
    // With tumGruplar every cell shows its text, whatever the row's rights.
    if (tumGruplar)
        return QStringLiteral("<td %1><P CLASS=\"Baslik\">%2</P></td>").arg(hiza, yazi);
    switch (s.etiket) {
    case TemelBilgi:
        return QStringLiteral("<td %1><P CLASS=\"Baslik\">%2&nbsp;</P></td>").arg(hiza, yazi);
    case OzlukBilgisi:
        return satir.ozlukGor ? QStringLiteral("<td %1><P CLASS=\"Baslik\">%2&nbsp;</P></td>").arg(hiza, yazi)
                              : BosHucre;
    case Ucret:
        return satir.ucretGor ? QStringLiteral("<td %1><P CLASS=\"Baslik\">%2</P></td>").arg(hiza, yazi)
                              : QStringLiteral("<td><P %1 CLASS=\"Baslik\">0,00</P></td>").arg(hiza);
    case OzlukSayisi:
        return satir.ozlukGor ? QStringLiteral("<td %1><P CLASS=\"Baslik\">%2</P></td>").arg(hiza, yazi) : BosHucre;
    case Anahtar:
        // Key columns fall through to the empty cell.
        break;
    }
    return BosHucre;
}

} // namespace

QString HtmlBasi(const HtmlGirdisi &g)
{
    QStringList l;
    l << QStringLiteral("<html>")
      << QStringLiteral("<head>")
      // The text is handed on as UTF-8 (viewer, saved files, mail).
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
      << QStringLiteral("<style type=\"text/css\">")
      << QStringLiteral("body { margin: 0; padding: 0; background-color: #FFFFFF; color: #000000; "
                        "font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 9px; width: 100%; }")
      << QStringLiteral("table { margin: .6em .3em; font-size: 100%; }")
      // No border-collapse: it doubles the time the viewer takes to lay a long list out.
      << QStringLiteral(".dtArg th { border: 1px solid #999999; background-color: #E0E0E0; padding: 2px; }")
      << QStringLiteral(".dtArg td { border: 1px solid #999999; padding: 2px; }")
      << QStringLiteral(".Baslik { font-size: 9px; margin: 0; }")
      << QStringLiteral(".kirmizi { font-size: 9px; color: #FF0000; }")
      << QStringLiteral(".Header1 { font-size: 12px; font-weight: bold; }")
      << QStringLiteral("h1 { page-break-before: always; }")
      << QStringLiteral("a:link, a:visited { color: #000080; } a:hover { color: #FF0000; }")
      << QStringLiteral("</style></head>") << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">");
    l << QStringLiteral("<table width=\"980\" border=\"0\" align=\"center\"><tr>")
      << QStringLiteral("<th align=\"center\" class=\"Header1\">        <b>Personel Listesi</b></th>")
      << QStringLiteral("<td align=\"right\">Düzenleme Tarihi: %1</td></tr>")
             .arg(g.an.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
      << QStringLiteral("</table>") << QStringLiteral("<br>");
    l << QStringLiteral("<table width=\"980\" class=\"dtArg\" border=\"0\" cellspacing=\"0\" align=\"center\">");
    QString baslik = QStringLiteral("<tr>");
    for (const HtmlSutunu &s : g.sutunlar)
        baslik += QStringLiteral("<th><P CLASS=\"Baslik\"><b>%1&nbsp;</b></P></th>").arg(s.baslik.toHtmlEscaped());
    l << baslik + QStringLiteral("</tr>");
    // Lines end in CRLF, with one after the header row so rows can be appended directly.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void HtmlSatiriEkle(const HtmlGirdisi &g, const HtmlSatiri &satir, QString &metin)
{
    metin += QStringLiteral("<tr>");
    for (qsizetype c = 0; c < g.sutunlar.size(); ++c)
        metin += hucre(g.sutunlar[c], satir, satir.hucreler.value(c), g.tumGruplar);
    metin += QStringLiteral("</tr>\r\n");
}

QString HtmlSonu(qsizetype kisiSayisi)
{
    return QStringLiteral("</table>\r\n<p align=\"left\"><b>%1</b> adet personel listelendi.</p>\r\n</body>\r\n"
                          "</html>\r\n")
        .arg(kisiSayisi);
}

QString Html(const HtmlGirdisi &g, const std::function<void(int)> &ilerleme, const std::atomic<bool> *dur)
{
    QString metin = HtmlBasi(g);
    const qsizetype n = g.satirlar.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A stop request discards the text built so far and returns an empty string.
        if (dur && dur->load())
            return QString();
        HtmlSatiriEkle(g, g.satirlar[k], metin);
        if (ilerleme)
            ilerleme(int((k + 1) * 100 / n));
    }
    return metin + HtmlSonu(n);
}

} // namespace OzlukRaporDeposu
