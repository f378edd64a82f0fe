/*
 * Reads a report script's header as an INI file and turns it into the data the parameter dialog
 * needs: the [Rapor] settings, up to twenty control definitions, and the entries of image and
 * check lists. RaporBasligiOku reads the header and, for the wide dialog, calls NesneleriOku,
 * which calls SatirlariCoz for image lists. Before the dialog builds any widget, it calls
 * AdlariDenetle and then OgeleriDoldur on a copy of the definitions. When the dialog closes,
 * Degiskenler pairs each definition with its value by index to make the script variables.
 */
#include "attendance/RaporSecimDeposu.h"

#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The INI section that holds the report's own settings.
const QString Rapor = QStringLiteral("Rapor");

// Matches a NesneTipi value against the known kinds, ignoring case, so "TextEdit" and "TEXTEDIT"
// both give Metin. Any other text gives Bilinmiyor; such a definition is still kept, but no widget
// is made for it.
NesneTanimi::Tur turu(const QString &tip)
{
    static const QList<QPair<QString, NesneTanimi::Tur>> turler = {
        {QStringLiteral("textedit"), NesneTanimi::Metin},
        {QStringLiteral("timeedit"), NesneTanimi::Saat},
        {QStringLiteral("dateedit"), NesneTanimi::Tarih},
        {QStringLiteral("checkbox"), NesneTanimi::Onay},
        {QStringLiteral("checkcombobox"), NesneTanimi::KontrolListesi},
        {QStringLiteral("imagecombobox"), NesneTanimi::ResimListesi},
    };
    for (const auto &[ad, tur] : turler)
        if (tip.compare(ad, Qt::CaseInsensitive) == 0)
            return tur;
    return NesneTanimi::Bilinmiyor;
}

} // namespace

namespace RaporSecimDeposu {

RaporBasligi RaporBasligiOku(const QString &dosya)
{
    const IniFile ini(dosya);
    RaporBasligi b;
    QString ad = QFileInfo(dosya).fileName();
    // Removes every ".php" in the name, not only a trailing one, so the default title of
    // "Puantaj.php" is "Puantaj".
    ad.remove(QStringLiteral(".php"));
    b.Baslik = ini.readString(Rapor, QStringLiteral("Baslik"), ad);
    b.RaporTipi = ini.readInteger(Rapor, QStringLiteral("RaporTipi"), 1);
    b.DurumGoster = ini.readBool(Rapor, QStringLiteral("DurumGoster"), false);
    b.TekTarih = ini.readBool(Rapor, QStringLiteral("TekTarih"), false);
    b.RaporSecimFormGenis = ini.readBool(Rapor, QStringLiteral("RaporSecimFormGenis"), false);
    // Other report types keep the struct's default AlanDosya even when the file sets one.
    if (b.RaporTipi == 2)
        b.AlanDosya = ini.readString(Rapor, QStringLiteral("AlanDosya"), b.AlanDosya);
    b.RaporNo = ini.readInteger(Rapor, QStringLiteral("RaporNo"), 0);
    if (b.RaporSecimFormGenis)
        b.Nesneler = NesneleriOku(ini);
    return b;
}

QList<NesneTanimi> NesneleriOku(const IniFile &ini)
{
    QList<NesneTanimi> l;
    // Sections are tried by number from 1 to 20, and a gap does not stop the scan. A section
    // without NesneAdi or NesneTipi is skipped, so `no` can skip numbers, for example 1, 2, 5.
    for (int n = 1; n <= 20; ++n) {
        const QString b = QStringLiteral("Nesne%1").arg(n);
        NesneTanimi t;
        t.no = n;
        t.ad = ini.readString(b, QStringLiteral("NesneAdi"));
        const QString tip = ini.readString(b, QStringLiteral("NesneTipi"));
        if (t.ad.isEmpty() || tip.isEmpty())
            continue;
        t.tur = turu(tip);
        t.baslik = ini.readString(b, QStringLiteral("NesneBasligi"));
        // The default positions step 40 pixels per section number. For [Nesne3] the control's
        // default top is 3*40+57 = 177 and its label's default top is 175.
        t.geometri = QRect(ini.readInteger(b, QStringLiteral("NesneLeft"), 488),
                           ini.readInteger(b, QStringLiteral("NesneTop"), n * 40 + 57),
                           ini.readInteger(b, QStringLiteral("Nesnewidth"), 161),
                           ini.readInteger(b, QStringLiteral("NesneHeight"), 161));
        t.etiket = ini.readString(b, QStringLiteral("LabelText"));
        t.etiketGeometri = QRect(ini.readInteger(b, QStringLiteral("LabelLeft"), 400),
                                 ini.readInteger(b, QStringLiteral("LabelTop"), n * 40 + 55),
                                 ini.readInteger(b, QStringLiteral("Labelwidth"), 73),
                                 ini.readInteger(b, QStringLiteral("LabelHeight"), 26));
        // Truncated to 40 characters whether the name comes from the file or from the default
        // "ogunler".
        t.degiskenAdi = ini.readString(b, QStringLiteral("NesneSonucAlani"), QStringLiteral("ogunler")).left(40);
        t.itemSorgu = ini.readString(b, QStringLiteral("ItemSorgu"));
        t.kodAlani = ini.readString(b, QStringLiteral("KodAlani"), QStringLiteral("ID"));
        t.aciklamaAlani = ini.readString(b, QStringLiteral("AciklamaAlani"), QStringLiteral("Adi"));
        if (t.tur == NesneTanimi::ResimListesi)
            t.resimOgeleri = SatirlariCoz(ini.readString(b, QStringLiteral("Satirlar")));
        l << t;
    }
    return l;
}

QList<QPair<QString, int>> SatirlariCoz(const QString &satirlar)
{
    QList<QPair<QString, int>> l;
    for (const QString &cift : Parcalar(satirlar, QStringLiteral(","))) {
        const int esit = cift.indexOf(QLatin1Char('='));
        int deger = 0;
        // A pair without "=", with a value that IniFile::parseInteger rejects, or with the value
        // -333 is dropped. For "A =1,B=-333,C" the result is only ("A", 1), because the text
        // before "=" is trimmed.
        if (esit < 0 || !IniFile::parseInteger(cift.mid(esit + 1), &deger) || deger == -333)
            continue;
        l.append({cift.left(esit).trimmed(), deger});
    }
    return l;
}

// The existing names are lowered into a set, and each accepted name is added to it. A clash is
// therefore found regardless of case, whether it is with a dialog widget or with an earlier
// control. For example, "tarihindenedit" clashes with TarihindenEdit. A control with a non-blank
// label also claims ad + "_Label". The first failure ends the check and sets the message.
bool AdlariDenetle(const QList<NesneTanimi> &nesneler, const QStringList &kullanilan, QString *hata)
{
    static const QRegularExpression tanimlayici(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QSet<QString> adlar;
    for (const QString &a : kullanilan)
        adlar.insert(a.toLower());
    const auto kontrol = [&](const QString &ad) {
        if (!tanimlayici.match(ad).hasMatch()) {
            if (hata)
                *hata = QStringLiteral("\"%1\" geçerli bir bileşen adı değil.").arg(ad);
            return false;
        }
        if (adlar.contains(ad.toLower())) {
            if (hata)
                *hata = QStringLiteral("\"%1\" adında bir bileşen zaten var.").arg(ad);
            return false;
        }
        adlar.insert(ad.toLower());
        return true;
    };
    for (const NesneTanimi &n : nesneler) {
        if (!kontrol(n.ad))
            return false;
        if (!n.etiket.trimmed().isEmpty() && !kontrol(n.ad + QStringLiteral("_Label")))
            return false;
    }
    return true;
}

// Works only on check lists. Their entries are cleared first, so a second call does not append to
// them, and a blank ItemSorgu leaves the list empty.
bool OgeleriDoldur(QSqlDatabase db, QList<NesneTanimi> &nesneler, QString *hata)
{
    for (NesneTanimi &n : nesneler) {
        if (n.tur != NesneTanimi::KontrolListesi)
            continue;
        n.ogeler.clear();
        if (n.itemSorgu.trimmed().isEmpty())
            continue;
        QSqlQuery q(db);
        if (!Db::exec(db, n.itemSorgu, {}, hata, &q))
            return false;
        // Columns are looked up by name in the query's result. If both are missing, the message
        // names the code field.
        const int kod = q.record().indexOf(n.kodAlani);
        const int aciklama = q.record().indexOf(n.aciklamaAlani);
        if (kod < 0 || aciklama < 0) {
            if (hata)
                *hata = QStringLiteral("%1: sorgunun sonucunda \"%2\" alanı yok.")
                            .arg(n.ad, kod < 0 ? n.kodAlani : n.aciklamaAlani);
            return false;
        }
        while (q.next())
            n.ogeler.append({q.value(kod).toString(), q.value(aciklama).toString()});
    }
    return true;
}

// Walks both lists by index up to the shorter one, so the i-th value must belong to the i-th
// definition.
QList<NesneDegiskeni> Degiskenler(const QList<NesneTanimi> &nesneler, const QList<NesneDegeri> &degerler)
{
    QList<NesneDegiskeni> l;
    for (int i = 0; i < nesneler.size() && i < degerler.size(); ++i) {
        const NesneTanimi &t = nesneler[i];
        const NesneDegeri &d = degerler[i];
        NesneDegiskeni v;
        v.ad = t.degiskenAdi;
        switch (t.tur) {
        case NesneTanimi::Metin:
        case NesneTanimi::KontrolListesi:
            v.metin = d.metin;
            break;
        case NesneTanimi::Saat:
            v.metin = d.saat.toString(QStringLiteral("HH:mm"));
            break;
        case NesneTanimi::Tarih:
            v.metin = TarihSQL(d.tarih);
            break;
        case NesneTanimi::Onay:
            v.tamsayi = true;
            v.sayi = d.isaretli ? 1 : 0;
            break;
        case NesneTanimi::ResimListesi:
            // An index of -1 (nothing chosen) or one past the entries still adds the variable, but
            // with empty text.
            if (d.secilen >= 0 && d.secilen < t.resimOgeleri.size())
                v.metin = QString::number(t.resimOgeleri[d.secilen].second);
            break;
        case NesneTanimi::Bilinmiyor:
            continue; // no control was made
        }
        l << v;
    }
    return l;
}

} // namespace RaporSecimDeposu
