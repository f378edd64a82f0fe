/*
 * Lists the report scripts under the program's "Raporlar" folder and groups them, and carries out
 * the widget-free parts of saving and mailing a report. RaporlariListele runs klasorTara over the
 * main folder and then over each AltKlasorler entry; each item keeps a tag and a hint, and
 * RaporDosyasi uses the same table to turn those back into the script's path. The address dialog's
 * check list becomes text through KullaniciListesiMetni, and MailAdresleri reads it back into
 * addresses. PostaGonder (SMTP) and HazirIletiYaz (draft files) both build each message through
 * Ileti.
 */
#include "attendance/RaporDeposu.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"
#include "platform/net/HtmlText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

namespace RaporDeposu {

namespace {

// Matched without regard to case when scanning, but appended in this lower-case form when
// RaporDosyasi builds a path.
const QString Uzanti = QStringLiteral(".php");

// One sub-folder of "Raporlar". Every item found in it gets `etiket` and `grup`, whatever its
// header says, and RaporDosyasi looks the folder up again by `etiket`.
struct AltKlasor {
    const char *klasor;
    int etiket;
    RaporGrubu grup;
    bool uste; // holding scripts moves the group to the top
};
// Scanned in this order after the main folder; the groups that move go to the top in turn.
const AltKlasor AltKlasorler[] = {
    {"Özel", 3, RaporGrubu::Ozel, false},
    {"Test", 99, RaporGrubu::Test, true},
    {"Access", 20, RaporGrubu::Access, true},
    {"Yemekhane", 30, RaporGrubu::Yemekhane, true},
};

// The group of a main-folder script, from its RaporTipi. Both 1 and 11 mean Genel. Any other
// unlisted value, such as 5, gives Yok, so the item is listed but appears in no group.
RaporGrubu anaKlasorGrubu(int raporTipi)
{
    switch (raporTipi) {
    case 1:
    case 11:
        return RaporGrubu::Genel;
    case 2:
        return RaporGrubu::Hesap;
    case 20:
        return RaporGrubu::Access;
    case 30:
        return RaporGrubu::Yemekhane;
    case 99:
        return RaporGrubu::Test;
    default:
        return RaporGrubu::Yok;
    }
}

// The scripts of one folder, by name: every file whose extension is ".php" in any case.
QList<RaporOgesi> klasorTara(const QString &klasor, bool anaKlasor, int etiket, RaporGrubu grup)
{
    QList<RaporOgesi> ogeler;
    const QFileInfo bilgi(klasor);
    // A missing folder, or a path that is a file, adds nothing to the list.
    if (!bilgi.isDir())
        return ogeler;
    const QFileInfoList dosyalar =
        QDir(klasor).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : dosyalar) {
        const QString ad = f.fileName();
        if (!ad.endsWith(Uzanti, Qt::CaseInsensitive))
            continue;
        QString baslik = ad;
        // This removes every ".php" in any case, not only the last one: "a.php.PHP" gets the
        // default caption "a", while its hint keeps "a.php".
        baslik.remove(Uzanti, Qt::CaseInsensitive);
        // The script itself is read as an INI file, and its [Rapor] section supplies Baslik and
        // RaporTipi.
        const IniFile ini(f.absoluteFilePath());
        RaporOgesi o;
        o.baslik = ini.readString(QStringLiteral("Rapor"), QStringLiteral("Baslik"), baslik);
        // A Baslik key that is present but empty also falls back to the file name.
        if (o.baslik.isEmpty())
            o.baslik = baslik;
        // The hint drops only the extension, so that running finds this very file again.
        o.ipucu = ad.left(ad.size() - Uzanti.size());
        if (anaKlasor) {
            // When RaporTipi is missing it defaults to 1, which anaKlasorGrubu maps to Genel.
            o.etiket = ini.readInteger(QStringLiteral("Rapor"), QStringLiteral("RaporTipi"), 1);
            o.grup = anaKlasorGrubu(o.etiket);
        } else {
            o.etiket = etiket;
            o.grup = grup;
        }
        ogeler << o;
    }
    return ogeler;
}

} // namespace

RaporListesi RaporlariListele(const QString &programKlasoru, bool accessKontrol, bool yemekhane)
{
    RaporListesi l;
    const QString raporlar = ProgramFolder::resolve(programKlasoru, QStringLiteral("Raporlar"));
    // The group Yok passed here is only a placeholder: main-folder items take their group from
    // their own RaporTipi.
    l.ogeler = klasorTara(raporlar, true, 1, RaporGrubu::Yok);
    QList<RaporGrubu> ustteki;
    for (const AltKlasor &a : AltKlasorler) {
        // The folder of a module that is off is not scanned at all.
        if ((a.grup == RaporGrubu::Access && !accessKontrol) || (a.grup == RaporGrubu::Yemekhane && !yemekhane))
            continue;
        const QList<RaporOgesi> bulunan =
            klasorTara(ProgramFolder::resolve(raporlar, QString::fromUtf8(a.klasor)), false, a.etiket, a.grup);
        // Prepending makes the last moving group found come first. For example, with scripts in
        // both Test and Yemekhane, ustteki becomes [Yemekhane, Test].
        if (!bulunan.isEmpty() && a.uste)
            ustteki.prepend(a.grup);
        l.ogeler << bulunan;
    }
    l.gruplar = ustteki;
    // The remaining groups follow in enum order. A group already on top is skipped so that it is
    // not listed twice, and Özel, which never moves up, is placed here when it holds a script.
    for (RaporGrubu g : {RaporGrubu::Genel, RaporGrubu::Hesap, RaporGrubu::Ozel, RaporGrubu::Test, RaporGrubu::Access,
                         RaporGrubu::Yemekhane}) {
        if (l.gruplar.contains(g))
            continue;
        const bool dolu =
            std::any_of(l.ogeler.cbegin(), l.ogeler.cend(), [g](const RaporOgesi &o) { return o.grup == g; });
        if (g == RaporGrubu::Genel || g == RaporGrubu::Hesap || dolu)
            l.gruplar << g;
    }
    return l;
}

namespace {
// `ad` is the object name, read as Latin-1. `baslik` is the caption, read as UTF-8 because it
// holds Turkish letters.
struct GrupTanimi {
    RaporGrubu grup;
    const char *ad, *baslik;
};
const GrupTanimi GrupTanimlari[] = {
    {RaporGrubu::Genel, "GenelRaporGrup", "Genel Raporlar"},
    {RaporGrubu::Hesap, "HesapRaporGrup", "Hesap Raporları"},
    {RaporGrubu::Ozel, "OzelRaporGrup", "Özel Raporlar"},
    {RaporGrubu::Test, "RaporTestGrup", "RaporTestGrup"},
    {RaporGrubu::Access, "AccessRaporGrup", "Access Kontrol Raporları"},
    {RaporGrubu::Yemekhane, "YemekhaneRaporGrup", "Yemekhane"},
};
// Yok has no entry, so it gets nullptr here and empty strings from GrupBasligi and GrupAdi.
const GrupTanimi *grupTanimi(RaporGrubu grup)
{
    for (const GrupTanimi &t : GrupTanimlari)
        if (t.grup == grup)
            return &t;
    return nullptr;
}
} // namespace

QString GrupBasligi(RaporGrubu grup)
{
    const GrupTanimi *t = grupTanimi(grup);
    return t ? QString::fromUtf8(t->baslik) : QString();
}

QString GrupAdi(RaporGrubu grup)
{
    const GrupTanimi *t = grupTanimi(grup);
    return t ? QString::fromLatin1(t->ad) : QString();
}

QString RaporDosyasi(const QString &programKlasoru, int etiket, const QString &ipucu)
{
    QString klasor = QStringLiteral("Raporlar\\");
    // The tags in AltKlasorler are distinct, so at most one folder is added. Tag 20 with hint
    // "Giris" gives "Raporlar\Access\Giris.php", and tag 1 gives "Raporlar\Giris.php".
    for (const AltKlasor &a : AltKlasorler)
        if (a.etiket == etiket)
            klasor += QString::fromUtf8(a.klasor) + QLatin1Char('\\');
    return ProgramFolder::resolve(programKlasoru, klasor + ipucu + Uzanti);
}

QString KayitFiltresi()
{
    // Each choice names its extension as "(*.ext)", which KayitDosyaAdi reads back from the chosen
    // filter.
    return QStringLiteral("Excel (*.xls);;Word (*.doc);;HTML (*.htm);;Diğer (*.*)");
}

QString KayitDosyaAdi(const QString &yazilan, const QString &secilenFiltre)
{
    // The "*" in "(*.*)" is not in the character class, so "Diğer" does not match and the name
    // stays as typed. "rapor" with "Excel (*.xls)" gives "rapor.xls".
    static const QRegularExpression uzanti(QStringLiteral("\\(\\*(\\.[A-Za-z0-9]+)\\)"));
    const QRegularExpressionMatch m = uzanti.match(secilenFiltre);
    return m.hasMatch() ? yazilan + m.captured(1) : yazilan;
}

bool HtmlKaydet(const QString &dosya, const QString &html, QString *hata)
{
    // A report holds persons' data: the file is its owner's alone.
    QString neden;
    // The HTML is written as UTF-8. When the write fails, the reason given by saveFileAtomically
    // is placed into the message.
    if (saveFileAtomically(dosya, html.toUtf8(), &neden, FileAccess::OwnerOnly))
        return true;
    if (hata)
        *hata = QStringLiteral("Rapor dosyası yazılamadı: %1").arg(neden);
    return false;
}

bool Kullanicilar(QSqlDatabase db, QList<Kullanici> *liste, QString *hata)
{
    // The list is cleared first, so a failed query leaves it empty.
    liste->clear();
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("select id, Adi from Kullanicilar order by ID"), {}, hata))
        return false;
    while (q.next())
        liste->append({q.value(0).toInt(), q.value(1).toString()});
    return true;
}

QString KullaniciListesiMetni(const QList<int> &isaretliler, const QString &hicbiri)
{
    // For example, [4, 7] gives "4;7".
    if (isaretliler.isEmpty())
        return hicbiri;
    QStringList l;
    for (int id : isaretliler)
        l << QString::number(id);
    return l.join(QLatin1Char(';'));
}

QStringList MailAdresleri(QSqlDatabase db, const QString &kullaniciListesi, const QString &serbestAdres)
{
    QStringList adresler;
    const QString liste = kullaniciListesi.trimmed();
    // Blank text and "Hiçbiri", the default none-text of KullaniciListesiMetni, both mean that no
    // user is chosen.
    if (!liste.isEmpty() && liste != QLatin1String("Hiçbiri")) {
        // The list is built by the dialog from user ids; only whole numbers reach the SQL.
        QList<qint64> idler;
        // Parts that are not whole numbers are dropped: "4; x;7" gives the ids 4 and 7.
        for (const QString &p : liste.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 id = p.trimmed().toLongLong(&ok);
            if (ok)
                idler << id;
        }
        QSqlQuery q(db);
        // When no valid id remains, no query runs at all.
        if (!idler.isEmpty() &&
            Db::run(db, &q,
                    QStringLiteral("select MailAdres from Kullanicilar where id in (%1) order by Adi")
                        .arg(Db::idList(idler))))
            while (q.next()) {
                const QString a = q.value(0).toString();
                if (!a.isEmpty() && a.contains(QLatin1Char('@')))
                    adresler << a;
            }
    }
    // The free address is added untrimmed (Ileti trims it), and duplicates are not removed: an
    // address both checked and typed gets two messages.
    if (!serbestAdres.trimmed().isEmpty())
        adresler << serbestAdres;
    return adresler;
}

DbSettings BaglantiAyarlari(QSqlDatabase db)
{
    DbSettings s;
    s.host = db.hostName();
    // A port of zero or less is treated as unset and replaced by 3306.
    s.port = db.port() > 0 ? db.port() : 3306;
    s.database = db.databaseName();
    s.user = db.userName();
    s.password = db.password();
    return s;
}

QString PostaKonusu(const QString &programAciklamasi)
{
    return programAciklamasi + QStringLiteral(" Rapor");
}

Net::MailMessage Ileti(const MailAyarlari &ayarlar, const QString &adres, const RaporPostasi &posta)
{
    Net::MailMessage m;
    m.from = ayarlar.kimden.trimmed();
    // Replies go to the sender. The plain-text part is a reading of the same HTML through
    // Net::htmlText.
    m.replyTo = m.from;
    m.to = {adres.trimmed()};
    m.subject = posta.konu;
    m.html = posta.html;
    m.text = Net::htmlText(posta.html);
    return m;
}

bool PostaGonder(const MailAyarlari &ayarlar, const QStringList &adresler, const RaporPostasi &posta,
                 const std::atomic<bool> *dur, const std::function<void(int, int)> &ilerleme, QString *hata)
{
    Net::SmtpMailer mailer(OtoMailDeposu::SmtpAyarlari(ayarlar));
    mailer.setStopFlag(dur);
    // Progress is reported before each message and once more at the end: three addresses give
    // (0,3), (1,3), (2,3), (3,3), and an empty list gives only (0,0) and then true.
    for (int i = 0; i < adresler.size(); ++i) {
        // A stop returns false without filling `hata`.
        if (dur && dur->load())
            return false;
        if (ilerleme)
            ilerleme(i, adresler.size());
        if (!mailer.send(Ileti(ayarlar, adresler[i], posta), hata))
            return false;
    }
    if (ilerleme)
        ilerleme(adresler.size(), adresler.size());
    return true;
}

bool HazirIletiYaz(const QString &klasor, const MailAyarlari &ayarlar, const QStringList &adresler,
                   const RaporPostasi &posta, QStringList *dosyalar, QString *hata)
{
    dosyalar->clear();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(klasor)) {
        if (hata)
            *hata = QStringLiteral("%1 klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(klasor));
        return false;
    }
    // The result of this call is not checked; only writing a draft can fail the function.
    QFile::setPermissions(klasor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Milliseconds keep the names of separate runs apart, and the index i + 1 keeps the names
    // within one run apart: "Rapor-<time>-1.eml", "-2.eml" and so on.
    const QString zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int i = 0; i < adresler.size(); ++i) {
        const QString yol = QDir(klasor).filePath(QStringLiteral("Rapor-%1-%2.eml").arg(zaman).arg(i + 1));
        // The draft holds the report's personal data.
        QString h;
        if (!saveFileAtomically(yol, Net::composeMail(Ileti(ayarlar, adresler[i], posta), true), &h,
                                FileAccess::OwnerOnly)) {
            // On a failure, the drafts written before it stay on disk and stay listed in
            // `dosyalar`.
            if (hata)
                *hata = QStringLiteral("Posta taslağı yazılamadı: %1").arg(h);
            return false;
        }
        *dosyalar << yol;
    }
    return true;
}

} // namespace RaporDeposu
