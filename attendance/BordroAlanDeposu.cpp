/*
 * Keeps payroll-field layouts as JSON files and builds them from the database's payroll items.
 * Yukle and Kaydet convert between a file and a TListeTable. AlanlariAl joins an existing file
 * with the items table, adding unknown items at the end; with no file, it builds a fresh layout
 * and saves it. The move functions renumber SiraNo in place and sort again, so a table keeps the
 * SiraNo order its grid shows.
 */
#include "attendance/BordroAlanDeposu.h"

#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The file is JSON: {"BordroAlanlari": [{"ID": 1, "Adi": "...", "SiraNo": 1, ...}, ...]}.
const QString Kok = QStringLiteral("BordroAlanlari");

bool hataVer(QString *hata, const QString &metin)
{
    // Returns false so a caller can fail with a single return statement. A null hata only drops
    // the message.
    if (hata)
        *hata = metin;
    return false;
}

BordroAlanSatiri yeniSatir(const QSqlQuery &q, int siraNo)
{
    BordroAlanSatiri s;
    s.ID = q.value(QStringLiteral("id")).toLongLong();
    // Names are cut to 30 characters, the same limit Yukle applies to file rows.
    s.Adi = q.value(QStringLiteral("BordroAdi")).toString().left(30);
    s.BordroTipi = q.value(QStringLiteral("BordroTipi")).toInt();
    // Every flag stays 0, so a newly added item shows in no report until it is ticked.
    s.SiraNo = siraNo;
    return s;
}

// Moves row `satir` by `adim` (+1 down, -1 up) and the partner the other way.
int kaydir(TListeTable &tablo, int satir, int adim)
{
    if (satir < 0 || satir >= tablo.size())
        return satir;
    const int eski = tablo[satir].SiraNo;
    // A row at SiraNo 1 or below cannot go up, and one above 999 cannot go down. In both cases the
    // index comes back unchanged.
    if ((adim > 0 && eski > 999) || (adim < 0 && eski <= 1))
        return satir;
    const qint64 id = tablo[satir].ID;
    tablo[satir].SiraNo = eski + adim;
    // Only the first other row holding the target number is moved the other way. With rows
    // numbered 1, 2, 3, moving row 0 down gives it 2 and gives the old 2 the number 1. When no row
    // holds the target number, only the moved row changes.
    for (int i = 0; i < tablo.size(); ++i)
        if (i != satir && tablo[i].SiraNo == eski + adim) {
            tablo[i].SiraNo -= adim;
            break;
        }
    // The stable sort keeps rows with equal numbers in their present order.
    BordroAlanDeposu::Sirala(tablo);
    // The moved row is found again by its ID and new number, because sorting shifted it. In the
    // example above it ends at index 1.
    for (int i = 0; i < tablo.size(); ++i)
        if (tablo[i].ID == id && tablo[i].SiraNo == eski + adim)
            return i;
    return satir;
}

} // namespace

namespace BordroAlanDeposu {

QString DosyaYolu(const QString &alanDosyasi)
{
    // The relative part uses a backslash separator and is resolved by ProgramFolder::file.
    return ProgramFolder::file(QStringLiteral("Dosyalar\\") + alanDosyasi);
}

void Sirala(TListeTable &tablo)
{
    std::stable_sort(tablo.begin(), tablo.end(),
                     [](const BordroAlanSatiri &a, const BordroAlanSatiri &b) { return a.SiraNo < b.SiraNo; });
}

bool Yukle(const QString &dosya, TListeTable &tablo, QString *hata)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        return hataVer(hata, QStringLiteral("Bordro alanları dosyası açılamadı: %1. Dosyanın yerinde ve okunabilir olduğunu denetleyin. (Ayrıntı: %2)")
                                        .arg(QDir::toNativeSeparators(dosya), f.errorString()));
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    // A file that is not JSON, or whose root has no BordroAlanlari array, is refused before the
    // caller's table is touched.
    if (e.error != QJsonParseError::NoError || !d.object().value(Kok).isArray())
        return hataVer(hata, QStringLiteral("Bordro alanları dosyası okunamadı: %1").arg(dosya));
    // Rows are gathered in a separate list and handed over only at the end. A key missing from an
    // object reads as 0 or an empty name.
    TListeTable yeni;
    for (const QJsonValue &v : d.object().value(Kok).toArray()) {
        const QJsonObject o = v.toObject();
        BordroAlanSatiri s;
        s.ID = o.value(QStringLiteral("ID")).toInteger();
        s.Adi = o.value(QStringLiteral("Adi")).toString().left(30);
        s.SiraNo = o.value(QStringLiteral("SiraNo")).toInt();
        // Any nonzero value counts as ticked and is stored as 1.
        s.Goster = o.value(QStringLiteral("Goster")).toInt() != 0;
        s.Gun = o.value(QStringLiteral("Gun")).toInt() != 0;
        s.Saat = o.value(QStringLiteral("Saat")).toInt() != 0;
        s.Ucret = o.value(QStringLiteral("Ucret")).toInt() != 0;
        s.BordroTipi = o.value(QStringLiteral("BordroTipi")).toInt();
        yeni << s;
    }
    // A file written unsorted, or edited by hand, still loads in SiraNo order.
    Sirala(yeni);
    tablo = yeni;
    return true;
}

bool Kaydet(const QString &dosya, const TListeTable &tablo, QString *hata)
{
    QJsonArray satirlar;
    for (const BordroAlanSatiri &s : tablo)
        satirlar.append(QJsonObject{{QStringLiteral("ID"), s.ID},
                                    {QStringLiteral("Adi"), s.Adi},
                                    {QStringLiteral("SiraNo"), s.SiraNo},
                                    {QStringLiteral("Goster"), s.Goster},
                                    {QStringLiteral("Gun"), s.Gun},
                                    {QStringLiteral("Saat"), s.Saat},
                                    {QStringLiteral("Ucret"), s.Ucret},
                                    {QStringLiteral("BordroTipi"), s.BordroTipi}});
    QSaveFile f(dosya); // a failed write leaves the old layout whole
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(QJsonDocument(QJsonObject{{Kok, satirlar}}).toJson(QJsonDocument::Indented)) < 0 || !f.commit())
        return hataVer(hata, QStringLiteral("Bordro alanları dosyası yazılamadı: %1. Klasörün yazılabilir olduğunu denetleyin. (Ayrıntı: %2)")
                                        .arg(QDir::toNativeSeparators(dosya), f.errorString()));
    return true;
}

bool AlanlariAl(QSqlDatabase db, const QString &dosya, TListeTable &tablo, QString *hata)
{
    QSqlQuery q(db);
    // When the file exists, its flags and order are kept and only new items are added. Nothing is
    // saved in that branch.
    if (QFileInfo::exists(dosya)) {
        if (!Yukle(dosya, tablo, hata))
            return false;
        // The IDs already in the file, so the items query adds only the missing ones.
        QSet<qint64> var;
        for (const BordroAlanSatiri &s : std::as_const(tablo))
            var.insert(s.ID);
        if (!Db::exec(db, QStringLiteral("Select * from BordroAlanlari order By ID"), {}, hata, &q))
            return false;
        while (q.next())
            if (!var.contains(q.value(QStringLiteral("id")).toLongLong()))
                tablo << yeniSatir(q, int(tablo.size()) + 1);
        return true;
    }
    if (!Db::exec(db, QStringLiteral("Select Id, BordroAdi, BordroTipi from bordroalanlari order By ID"), {}, hata, &q))
        return false;
    // The caller's table is cleared only after the query has succeeded.
    tablo.clear();
    while (q.next())
        tablo << yeniSatir(q, int(tablo.size()) + 1);
    // A freshly built layout is written at once, so the next call takes the file branch.
    return Kaydet(dosya, tablo, hata);
}

int Asagi(TListeTable &tablo, int satir)
{
    return kaydir(tablo, satir, +1);
}

int Yukari(TListeTable &tablo, int satir)
{
    return kaydir(tablo, satir, -1);
}

QString BordroAlanlariMetni(const TListeTable &tablo)
{
    QString metin;
    // Only rows whose Goster is exactly 1 are included, in the table's order.
    for (const BordroAlanSatiri &s : tablo)
        if (s.Goster == 1)
            metin += QStringLiteral("%1;%2;%3;%4 ").arg(s.ID).arg(s.Gun).arg(s.Saat).arg(s.Ucret);
    // trimmed drops the blank that follows the last field.
    return metin.trimmed();
}

} // namespace BordroAlanDeposu
