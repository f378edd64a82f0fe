#include "core/SilinenPersonelDeposu.h"

#include "core/GrupYetkisi.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QSqlQuery>

namespace SilinenPersonelDeposu {

namespace {

const QString Kisi = QStringLiteral("personel");

QString arsivAdi(const QString &tablo)
{
    return QStringLiteral("silinen_") + tablo;
}

// The columns of a table in their order, and its key columns.
struct Tablo {
    QStringList sutunlar;
    QStringList anahtarlar;
};
// By lower-case table name; a table that does not exist is not in it.
using Sema = QHash<QString, Tablo>;

bool semaOku(QSqlDatabase db, Sema *sema, QString *hata)
{
    QStringList adlar = {Kisi, arsivAdi(Kisi)};
    for (const Adim &a : DetayAdimlari())
        adlar << a.tablo << arsivAdi(a.tablo);
    QStringList isaretler;
    QVariantList degerler;
    for (const QString &ad : std::as_const(adlar)) {
        isaretler << QStringLiteral("?");
        degerler << ad.toLower();
    }
    QSqlQuery q;
    if (!Db::exec(db,
                  QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, COLUMN_KEY FROM information_schema.COLUMNS "
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (%1) "
                                 "ORDER BY TABLE_NAME, ORDINAL_POSITION")
                      .arg(isaretler.join(QLatin1Char(','))),
                  degerler, hata, &q))
        return false;
    sema->clear();
    while (q.next()) {
        Tablo &t = (*sema)[q.value(0).toString().toLower()];
        t.sutunlar << q.value(1).toString();
        if (q.value(2).toString() == QLatin1String("PRI"))
            t.anahtarlar << q.value(1).toString();
    }
    return true;
}

bool var(const Sema &sema, const QString &tablo)
{
    return sema.contains(tablo.toLower());
}

bool icinde(const QStringList &l, const QString &s)
{
    return l.contains(s, Qt::CaseInsensitive);
}

// Every column of `kaynak` that `hedef` has too, but the keys of either and the person column:
// what a copy from one to the other carries.
QStringList ortakSutunlar(const Sema &sema, const QString &kaynak, const QString &hedef, const QString &kisiAlani)
{
    const Tablo k = sema.value(kaynak.toLower());
    const Tablo h = sema.value(hedef.toLower());
    QStringList l;
    for (const QString &s : k.sutunlar)
        if (icinde(h.sutunlar, s) && !icinde(k.anahtarlar, s) && !icinde(h.anahtarlar, s) &&
            s.compare(kisiAlani, Qt::CaseInsensitive) != 0)
            l << Db::quoteIdentifier(s);
    return l;
}

QString virgullu(const QStringList &sutunlar)
{
    return sutunlar.isEmpty() ? QString() : QStringLiteral(", ") + sutunlar.join(QStringLiteral(", "));
}

// A step that runs only when its table and the twin exist is left out otherwise.
bool calisir(const Sema &sema, const Adim &d)
{
    return !d.kosullu || (var(sema, d.tablo) && var(sema, arsivAdi(d.tablo)));
}

// The copy of a detail step's rows from `kaynak` to `hedef`: the person column takes the first
// bound value, the rows are those of the person in the second.
QString detayKopyasi(const Sema &sema, const Adim &d, const QString &kaynak, const QString &hedef)
{
    return QStringLiteral("INSERT INTO %1 (%2%3) SELECT ?%3 FROM %4 WHERE %2 = ?")
        .arg(hedef, Db::quoteIdentifier(d.kisiAlani), virgullu(ortakSutunlar(sema, kaynak, hedef, d.kisiAlani)),
             kaynak);
}

// The steps of one archive, restore or purge: each runs a statement, notes its code in the
// error text and keeps what failed. A lock conflict ends the attempt at once (the server has
// undone the whole transaction; Db::transaction runs it again).
class Adimlar
{
public:
    Adimlar(QSqlDatabase db, Sonuc *sonuc) : m_db(db), m_s(sonuc) {}

    bool kilitCatismasi() const { return m_kilit; }

    // Runs a copy statement of step `no`: fails on a server error, and on a warning (a value cut
    // short or changed on its way), so that nothing is lost without a word. `satir` gets the rows
    // copied, `eklenenId` the id the insert gave.
    bool kopyala(int no, const QString &sql, const QVariantList &degerler, int *satir = nullptr,
                 qint64 *eklenenId = nullptr)
    {
        QSqlQuery q;
        QString hata;
        bool ok = Db::exec(m_db, sql, degerler, &hata, &q);
        if (ok) {
            if (satir)
                *satir = q.numRowsAffected();
            if (eklenenId)
                *eklenenId = q.lastInsertId().toLongLong();
            ok = uyarisiz(&hata);
        } else if (Db::lastFailureWasLockConflict(m_db)) {
            m_kilit = true;
        }
        kaydet(no, ok, sql, degerler, hata);
        return ok;
    }

    // Step 1, the person row: one row copied and its key from the insert; no row or no key gives
    // the code of an entry that could not be found.
    bool kisiyiKopyala(const QString &sql, const QVariantList &degerler, qint64 *eklenenId)
    {
        int satir = 0;
        if (!kopyala(KisiAdimi, sql, degerler, &satir, eklenenId))
            return false;
        if (satir == 1 && *eklenenId > 0)
            return true;
        kod(ArsivIdAdimi, false);
        return false;
    }

    // A statement that follows the copies (a delete): its failure counts for step `no` once more.
    bool calistir(int no, const QString &sql, const QVariantList &degerler, int *satir = nullptr)
    {
        QSqlQuery q;
        QString hata;
        const bool ok = Db::exec(m_db, sql, degerler, &hata, &q);
        if (!ok) {
            m_kilit = m_kilit || Db::lastFailureWasLockConflict(m_db);
            kaydet(no, false, sql, degerler, hata);
        } else if (satir) {
            *satir = q.numRowsAffected();
        }
        return ok;
    }

    // The code of a step that ran: "," and its number times its failure.
    void kod(int no, bool ok)
    {
        m_s->hataKodu += QLatin1Char(',') + QString::number(ok ? 0 : no);
        if (!ok)
            ++m_s->hataSayisi;
    }

    void kaydet(int no, bool ok, const QString &sql, const QVariantList &degerler, const QString &hata)
    {
        kod(no, ok);
        if (!ok)
            m_s->hatalar << AdimHatasi{no, OkunurSql(sql, degerler), hata};
    }

private:
    bool uyarisiz(QString *hata)
    {
        QSqlQuery q;
        if (!Db::exec(m_db, QStringLiteral("SHOW WARNINGS"), {}, hata, &q))
            return false;
        while (q.next()) {
            if (q.value(0).toString() == QLatin1String("Note"))
                continue;
            *hata = QStringLiteral("Değer olduğu gibi aktarılamadı: ") + q.value(2).toString();
            return false;
        }
        return true;
    }

    QSqlDatabase m_db;
    Sonuc *m_s;
    bool m_kilit = false;
};

void sifirla(Sonuc *s)
{
    *s = Sonuc();
}

} // namespace

const QList<Adim> &DetayAdimlari()
{
    static const QList<Adim> l = [] {
        const struct {
            int no;
            const char *tablo, *kisi;
            bool kosullu;
        } t[] = {
            {2, "hareketler", "PersonelID", false},
            {3, "personelizin", "PersonelId", false},
            {4, "personelekgelirler", "PersonelId", false},
            {5, "personelkesintiler", "PersonelId", false},
            {6, "personel_ozel_planlari", "PersonelId", false},
            {7, "personel_ucretleri", "PersonelID", false},
            {8, "personel_izin_haklari", "PersonelID", true},
            {9, "yemekhaklari", "PersonelID", true},
            {10, "yemekhareket", "PersonelId", true},
            {11, "yemekkontor", "PersonelID", true},
            {12, "access_hareketler", "PersonelID", true},
            {13, "access_ozel_izinler", "PersonelID", true},
            // The person's assets, overtime plans and calculated timesheet: kept with the person too,
            // so that nothing of a deleted person is left behind without its owner.
            {15, "personel_malzemeler", "PersonelID", true},
            {16, "fazla_mesai_planlari", "PersonelID", true},
            {17, "hesap_sonuclari", "personel_id", true},
            {18, "hesap_toplamlari", "PersonelID", true},
        };
        QList<Adim> l;
        for (const auto &a : t)
            l << Adim{a.no, QString::fromLatin1(a.tablo), QString::fromLatin1(a.kisi), a.kosullu};
        return l;
    }();
    return l;
}

bool Arsivle(QSqlDatabase db, qint64 personelId, Sonuc *sonuc)
{
    sifirla(sonuc);
    Sema sema;
    if (!semaOku(db, &sema, &sonuc->hata))
        return false;
    const QString arsiv = arsivAdi(Kisi);
    const QString anahtar = sema.value(Kisi).anahtarlar.value(0, QStringLiteral("ID"));

    const auto is = [&](QString *hata) {
        sifirla(sonuc);
        Adimlar a(db, sonuc);
        // The person stays as it is until the end: a second archive of the same person waits here.
        QSqlQuery q;
        if (!Db::exec(
                db, QStringLiteral("SELECT %1 FROM personel WHERE %1 = ? FOR UPDATE").arg(Db::quoteIdentifier(anahtar)),
                {personelId}, hata, &q))
            return false;

        // Step 1: the person row, its id kept in EskiID; the archive id comes from the insert.
        const QString kisiSql =
            QStringLiteral("INSERT INTO %1 (EskiID%2) SELECT %3%2 FROM %4 WHERE %3 = ?")
                .arg(arsiv, virgullu(ortakSutunlar(sema, Kisi, arsiv, QString())), Db::quoteIdentifier(anahtar), Kisi);
        if (!a.kisiyiKopyala(kisiSql, {personelId}, &sonuc->arsivId))
            return false;

        // The detail steps; a failed one does not stop the later ones, so that the code names
        // every step that failed.
        struct Kopya {
            const Adim *adim;
            int satir;
        };
        QList<Kopya> kopyalar;
        for (const Adim &d : DetayAdimlari()) {
            if (!calisir(sema, d))
                continue;
            const QString sql = detayKopyasi(sema, d, d.tablo, arsivAdi(d.tablo));
            int satir = 0;
            if (a.kopyala(d.no, sql, {sonuc->arsivId, personelId}, &satir))
                kopyalar << Kopya{&d, satir};
            else if (a.kilitCatismasi())
                return false;
        }
        if (sonuc->hataSayisi > 0)
            return false;

        // Every copy succeeded: the live rows go. A row that came after its copy (another
        // program writing for this person meanwhile) makes the counts differ: then nothing goes.
        for (const Kopya &k : std::as_const(kopyalar)) {
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(k.adim->tablo, Db::quoteIdentifier(k.adim->kisiAlani));
            int silinen = 0;
            if (!a.calistir(k.adim->no, sql, {personelId}, &silinen))
                return false;
            if (silinen != k.satir) {
                a.kaydet(k.adim->no, false, sql, {personelId},
                         QStringLiteral("Personelin kayıtları arşivlenirken değişti (%1 kayıt arşivlendi, %2 kayıt "
                                        "silinecekti); işlem geri alındı.")
                             .arg(k.satir)
                             .arg(silinen));
                return false;
            }
        }
        const QString sql = QStringLiteral("DELETE FROM personel WHERE %1 = ?").arg(Db::quoteIdentifier(anahtar));
        return a.calistir(KisiAdimi, sql, {personelId});
    };
    QString hata;
    if (Db::transaction(db, is, &hata))
        return true;
    if (sonuc->hataSayisi == 0 && sonuc->hatalar.isEmpty())
        sonuc->hata = hata;
    sonuc->arsivId = 0;
    return false;
}

GeriAlma GeriAl(QSqlDatabase db, qint64 arsivId, Sonuc *sonuc)
{
    sifirla(sonuc);
    Sema sema;
    if (!semaOku(db, &sema, &sonuc->hata))
        return GeriAlma::Hata;
    const QString arsiv = arsivAdi(Kisi);
    GeriAlma durum = GeriAlma::Hata;

    const auto is = [&](QString *hata) {
        sifirla(sonuc);
        sonuc->arsivId = arsivId;
        durum = GeriAlma::Hata;
        Adimlar a(db, sonuc);
        QSqlQuery q;
        if (!Db::exec(db, QStringLiteral("SELECT KartNo FROM silinen_personel WHERE ID = ? FOR UPDATE"), {arsivId},
                      hata, &q))
            return false;
        if (!q.next()) {
            durum = GeriAlma::Bulunamadi;
            return false;
        }
        // An empty card number clashes with a live person whose card number is empty.
        QString kartNo = q.value(0).toString().left(20);
        if (kartNo.isNull())
            kartNo = QLatin1String("");
        // The clash is checked under a lock, so that no person with that card comes meanwhile.
        if (!Db::exec(db, QStringLiteral("SELECT ID FROM personel WHERE KartNo = ? LIMIT 1 FOR UPDATE"), {kartNo}, hata,
                      &q))
            return false;
        if (q.next()) {
            durum = GeriAlma::KartNoKullaniliyor;
            return false;
        }

        // The person under the id the insert gives: ids of deleted persons are never reused.
        const QString sutunlar = ortakSutunlar(sema, arsiv, Kisi, QString()).join(QStringLiteral(", "));
        const QString kisiSql =
            QStringLiteral("INSERT INTO personel (%1) SELECT %1 FROM %2 WHERE ID = ?").arg(sutunlar, arsiv);
        if (!a.kisiyiKopyala(kisiSql, {arsivId}, &sonuc->yeniId))
            return false;

        for (const Adim &d : DetayAdimlari()) {
            if (!calisir(sema, d))
                continue;
            const QString sql = detayKopyasi(sema, d, arsivAdi(d.tablo), d.tablo);
            if (!a.kopyala(d.no, sql, {sonuc->yeniId, arsivId}) && a.kilitCatismasi())
                return false;
        }
        if (sonuc->hataSayisi > 0)
            return false;

        // Back in place: the archive entry goes.
        QString silmeHatasi;
        if (!KaliciSil(db, arsivId, &silmeHatasi)) {
            *hata = silmeHatasi;
            return false;
        }
        durum = GeriAlma::Tamam;
        return true;
    };
    QString hata;
    if (Db::transaction(db, is, &hata))
        return GeriAlma::Tamam;
    if (durum == GeriAlma::Tamam)
        durum = GeriAlma::Hata; // the commit failed
    if (durum == GeriAlma::Hata && sonuc->hataSayisi == 0 && sonuc->hatalar.isEmpty())
        sonuc->hata = hata;
    sonuc->yeniId = 0;
    return durum;
}

bool KaliciSil(QSqlDatabase db, qint64 arsivId, QString *hata)
{
    Sema sema;
    if (!semaOku(db, &sema, hata))
        return false;
    const auto is = [&](QString *e) {
        if (!Db::exec(db, QStringLiteral("DELETE FROM silinen_personel WHERE ID = ?"), {arsivId}, e))
            return false;
        // Archived rows of a module switched off meanwhile go too: they belong to no one else.
        for (const Adim &d : DetayAdimlari()) {
            const QString ikiz = arsivAdi(d.tablo);
            if (!var(sema, ikiz))
                continue;
            if (!Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(ikiz, Db::quoteIdentifier(d.kisiAlani)),
                          {arsivId}, e))
                return false;
        }
        return true;
    };
    return Db::transaction(db, is, hata);
}

QString ListeSql()
{
    // A derived table: the grid reads the keys first and the rows it shows by key.
    return QStringLiteral("select * from (select ID, EskiID, KartNo, KartNo2, SicilNo, Adi, Soyadi, GirisTarihi, "
                          "CikisTarihi, TCKimlikNo, Kurum, Departman, Bolum, AltBolum1, AltBolum2, AltBolum3, "
                          "HesapGrupKodu, BabaAdi, AnaAdi from silinen_personel where %1) x order by KartNo")
        .arg(GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor));
}

QString OkunurSql(const QString &sql, const QVariantList &degerler)
{
    QString s;
    int i = 0;
    for (const QChar c : sql) {
        if (c != QLatin1Char('?') || i >= degerler.size()) {
            s += c;
            continue;
        }
        const QVariant &v = degerler.at(i++);
        s += v.isNull() ? QStringLiteral("NULL") : Db::quote(v.toString());
    }
    return s;
}

} // namespace SilinenPersonelDeposu
