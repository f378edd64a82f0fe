/*
 * Reads and writes the terminal user lists and their templates through the Db helpers, so callers
 * get only a bool and error text. Selection lives in each list's Secim column: SecimAyarla and
 * NumaralariSec set it, and seciliOku reads the ticked rows back for sending or importing.
 * Templates travel as text with one number per line, made by SablonMetni and checked back by
 * SablonDizisi against the slot's size. Writes that touch many rows run inside Db::transaction.
 * KullanicilariKaydet first merges duplicates in memory, so each number and slot is written once:
 * stored rows are rewritten by id and the rest are bulk-inserted.
 */
#include "terminals/CihazPersonelDeposu.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace CihazPersonelDeposu {

namespace {

QString tablo(Liste liste)
{
    // Any value other than Personel maps to the staging table.
    return liste == Liste::Personel ? QStringLiteral("cihaz_personel") : QStringLiteral("cihaz_personel_tampon");
}

// Integer of a text, 0 when it is not one (blanks around it are allowed).
qint64 sayi(const QString &metin)
{
    bool ok = false;
    const qint64 v = metin.trimmed().toLongLong(&ok);
    // toLongLong refuses inner spaces, decimals and overflow, so " 42 " gives 42 while "4a2" or ""
    // gives 0. A result of 0 is therefore either a real zero or a failure.
    return ok ? v : 0;
}

QString yedekMetni(const QList<int> &yedekler)
{
    QStringList l;
    for (int y : yedekler)
        l << QString::number(y);
    // For example {3, 11, 17} becomes "3,11,17". An empty list gives an empty text, which
    // yedekListesi reads back as an empty list.
    return l.join(QLatin1Char(','));
}

QList<int> yedekListesi(const QString &metin)
{
    QList<int> l;
    // Blank text means an empty list; without this check, split would yield one empty part and a
    // spurious -1.
    if (metin.trimmed().isEmpty())
        return l;
    for (const QString &p : metin.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        // A part that is not a number keeps its place as -1 instead of being dropped, so "3,x,17"
        // reads as {3, -1, 17}.
        l << (ok ? v : -1);
    }
    return l;
}

CihazKullanicisi kullanici(const QSqlQuery &q)
{
    CihazKullanicisi k;
    // Values are read by column name, so every select passed here must name these seven columns;
    // yedekler is left for the caller to fill.
    k.id = q.value(QStringLiteral("id")).toLongLong();
    k.PersonelNo = q.value(QStringLiteral("PersonelNo")).toLongLong();
    k.KartNo = q.value(QStringLiteral("KartNo")).toString();
    k.isim = q.value(QStringLiteral("isim")).toString();
    k.Yetki = q.value(QStringLiteral("Yetki")).toInt();
    k.Sifre = q.value(QStringLiteral("Sifre")).toLongLong();
    k.IzinDurum = q.value(QStringLiteral("IzinDurum")).toInt();
    return k;
}

// The ticked rows of a list by number; the staging rows with their backup lists.
bool seciliOku(QSqlDatabase db, Liste liste, QList<CihazKullanicisi> *kullanicilar, QString *hata)
{
    kullanicilar->clear();
    const bool tampon = liste == Liste::Tampon;
    QSqlQuery q(db);
    // BackupList is selected only for the staging table, the only one whose backups are read
    // below. Ordering by PersonelNo and then id keeps rows with the same number in a stable order.
    if (!Db::run(db, &q,
                 QStringLiteral("select id, PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum%1 from %2 where Secim=1 "
                                "order by PersonelNo, id")
                     .arg(tampon ? QStringLiteral(", BackupList") : QString(), tablo(liste)),
                 {}, hata))
        return false;
    while (q.next()) {
        CihazKullanicisi k = kullanici(q);
        if (tampon)
            k.yedekler = yedekListesi(q.value(QStringLiteral("BackupList")).toString());
        kullanicilar->append(k);
    }
    return true;
}

} // namespace

QString SablonMetni(const QVector<int> &dizi)
{
    // One number a line, each line ended, as the stored templates of the system are.
    QString s;
    // Reserves about six characters per value (digits plus the line ending); this is only a size
    // hint.
    s.reserve(dizi.size() * 6);
    for (int v : dizi) {
        s += QString::number(v);
        s += QLatin1String("\r\n");
    }
    return s;
}

bool SablonDizisi(const QString &metin, int boyut, QVector<int> *dizi)
{
    // Splitting on \n alone leaves any \r at the end of each line; trimmed() below removes it.
    QStringList satirlar = metin.split(QLatin1Char('\n'));
    // The line break after the last number ends a line; it does not start another.
    while (!satirlar.isEmpty() && satirlar.last().trimmed().isEmpty())
        satirlar.removeLast();
    // With boyut 354, a text of exactly 354 lines passes; 353 or 355 lines fail, and dizi is left
    // untouched.
    if (satirlar.size() != boyut)
        return false;
    dizi->resize(boyut);
    for (int i = 0; i < boyut; ++i) {
        bool ok = false;
        const int v = satirlar.at(i).trimmed().toInt(&ok);
        (*dizi)[i] = ok ? v : 0;
    }
    return true;
}

qint64 KartSayisi(const QString &kartNo)
{
    return sayi(kartNo);
}

QString PersonelSql()
{
    return QStringLiteral("select * from Cihaz_Personel order by PersonelNo");
}

QString TamponSql()
{
    return QStringLiteral("Select * from Cihaz_Personel_Tampon order by personelNo ");
}

bool SecimAyarla(QSqlDatabase db, Liste liste, CihazDeposu::Secim secim, QString *hata)
{
    QString deger;
    switch (secim) {
    case CihazDeposu::Secim::Tumu:
        deger = QStringLiteral("1");
        break;
    case CihazDeposu::Secim::Hicbiri:
        deger = QStringLiteral("0");
        break;
    case CihazDeposu::Secim::Tersi:
        // The database flips each row itself: 0 becomes 1 and 1 becomes 0. deger is one of these
        // fixed fragments, which is why it is pasted into the statement instead of bound.
        deger = QStringLiteral("(Secim + 1) mod 2");
        break;
    }
    return Db::exec(db, QStringLiteral("update %1 set Secim = %2").arg(tablo(liste), deger), {}, hata);
}

QList<qint64> NumaraListesi(const QString &metin)
{
    QList<qint64> l;
    // Only a truly empty text gives an empty list; " " gives {0}, and "1001,,1002" gives {1001, 0,
    // 1002}.
    if (metin.isEmpty())
        return l;
    for (const QString &p : metin.split(QLatin1Char(',')))
        l << sayi(p);
    return l;
}

bool NumaralariSec(QSqlDatabase db, const QList<qint64> &numaralar, QString *hata)
{
    // Clearing and re-ticking share one transaction, so a failure part-way keeps the earlier
    // ticks.
    return Db::transaction(
        db,
        [&](QString *e) {
            // The where clause limits the clearing to rows that are currently ticked.
            if (!Db::exec(db, QStringLiteral("update cihaz_personel set Secim = 0 where Secim <> 0"), {}, e))
                return false;
            // In parts, so that a picker list of thousands stays within the statement's limits.
            constexpr int Parca = 500;
            // For example, 1200 numbers give parts of 500, 500 and 200, each its own bound
            // statement. With no numbers the loop does nothing, and only the clearing remains.
            for (int i = 0; i < numaralar.size(); i += Parca) {
                const QList<qint64> parca = numaralar.mid(i, Parca);
                QVariantList degerler;
                for (qint64 n : parca)
                    degerler << n;
                // One placeholder per value, joined as "?,?,?" and bound from degerler in the same
                // order.
                QStringList isaretler(parca.size(), QStringLiteral("?"));
                if (!Db::exec(db,
                              QStringLiteral("update cihaz_personel set Secim = 1 where PersonelNo in (%1)")
                                  .arg(isaretler.join(QLatin1Char(','))),
                              degerler, e))
                    return false;
            }
            return true;
        },
        hata);
}

bool IsimleriEsitle(QSqlDatabase db, int *degisen, QString *hata)
{
    if (degisen)
        *degisen = 0;
    // Every person's name by card number; a later person of the same number wins, as each one
    // overwrote the name before it.
    QHash<qint64, QString> isimler;
    QSqlQuery q(db);
    if (!Db::run(db, &q, QStringLiteral("Select KartNo, Adi, Soyadi from personel order by KartNo"), {}, hata))
        return false;
    while (q.next()) {
        const qint64 no = sayi(q.value(0).toString());
        // Card texts that are not a whole number, or that are 0 or negative, cannot match a
        // terminal number and are skipped.
        if (no <= 0)
            continue;
        const QString adi = q.value(1).toString().trimmed(), soyadi = q.value(2).toString().trimmed();
        // The name is adi and soyadi joined by one space, or whichever of the two is present; when
        // both are blank an empty name is stored.
        isimler.insert(no, adi.isEmpty() ? soyadi : soyadi.isEmpty() ? adi : adi + QLatin1Char(' ') + soyadi);
    }
    // The first row of each number, with its name as it stands.
    struct Satir {
        qint64 id;
        QString isim;
    };
    QHash<qint64, Satir> ilkler;
    if (!Db::run(db, &q, QStringLiteral("select id, PersonelNo, isim from cihaz_personel order by id"), {}, hata))
        return false;
    while (q.next()) {
        const qint64 no = q.value(1).toLongLong();
        // Rows arrive by id, so the row kept for each number has the lowest id; later rows with
        // the same number are never renamed.
        if (!ilkler.contains(no))
            ilkler.insert(no, {q.value(0).toLongLong(), q.value(2).toString()});
    }
    return Db::transaction(
        db,
        [&](QString *e) {
            int n = 0;
            for (auto it = ilkler.cbegin(); it != ilkler.cend(); ++it) {
                const auto isim = isimler.constFind(it.key());
                // Numbers with no person, and rows that already hold the same name, are neither
                // written nor counted.
                if (isim == isimler.cend() || *isim == it->isim)
                    continue;
                if (!Db::exec(db, QStringLiteral("Update cihaz_personel set isim=? where id=?"), {*isim, it->id}, e))
                    return false;
                ++n;
            }
            // Set only after every update has succeeded; on failure it stays at the 0 set at the
            // start.
            if (degisen)
                *degisen = n;
            return true;
        },
        hata);
}

bool SeciliKullanicilar(QSqlDatabase db, QList<CihazKullanicisi> *liste, QString *hata)
{
    return seciliOku(db, Liste::Personel, liste, hata);
}

bool GonderilecekSablonlar(QSqlDatabase db, const QList<qint64> &personelNolari,
                           QHash<qint64, QMap<int, QString>> *sablonlar, QString *hata)
{
    sablonlar->clear();
    // Returns early because with no numbers the in () list would be empty.
    if (personelNolari.isEmpty())
        return true;
    QStringList nolar;
    nolar.reserve(personelNolari.size());
    for (const qint64 no : personelNolari)
        nolar << QString::number(no);
    QSqlQuery q(db);
    // Rows are read once, in order, so no backward scrolling is needed.
    q.setForwardOnly(true);
    if (!Db::run(db, &q,
                 QStringLiteral("select PersonelID, ParmakNo, Parmakizi from cihaz_parmakizi where PersonelID in (%1) "
                                "and ((ParmakNo between 0 and 9 and ParmakTip=0) or ParmakNo=?) order by id")
                     .arg(nolar.join(QLatin1Char(','))),
                 {YuzParmakNo}, hata))
        return false;
    while (q.next()) {
        // operator[] creates an entry only for users with at least one matching row; users without
        // any are absent from the hash.
        QMap<int, QString> &kisi = (*sablonlar)[q.value(0).toLongLong()];
        const int parmak = q.value(1).toInt();
        // Rows come by id, so the first stored row of a slot wins and later duplicates are
        // ignored.
        if (!kisi.contains(parmak))
            kisi.insert(parmak, QString::fromUtf8(q.value(2).toByteArray()));
    }
    return true;
}

bool TamponuBosalt(QSqlDatabase db, QString *hata)
{
    return Db::exec(db, QStringLiteral("Truncate Cihaz_Personel_Tampon"), {}, hata);
}

bool TamponaEkle(QSqlDatabase db, const QList<CihazKullanicisi> &kullanicilar, QString *hata)
{
    Db::BulkRows satirlar({QStringLiteral("PersonelNo"), QStringLiteral("KartNo"), QStringLiteral("isim"),
                           QStringLiteral("Yetki"), QStringLiteral("Sifre"), QStringLiteral("IzinDurum"),
                           QStringLiteral("Secim"), QStringLiteral("BackupInt"), QStringLiteral("BackupList")});
    for (const CihazKullanicisi &k : kullanicilar) {
        satirlar.number(k.PersonelNo);
        // An empty card text is stored as NULL, not as an empty string.
        if (k.KartNo.isEmpty())
            satirlar.null();
        else
            satirlar.text(k.KartNo);
        // Values must follow the column order given above. Secim is 1, so every staged row starts
        // ticked, and BackupInt gets the first backup, or 0 when there is none.
        satirlar.text(k.isim)
            .number(k.Yetki)
            .number(k.Sifre)
            .number(k.IzinDurum)
            .number(1)
            .number(k.yedekler.value(0))
            .text(yedekMetni(k.yedekler))
            .endRow();
    }
    // An empty list writes nothing and counts as success.
    return satirlar.isEmpty() ||
           Db::transaction(
               db, [&](QString *e) { return Db::bulkInsert(db, QStringLiteral("cihaz_personel_tampon"), satirlar, e); },
               hata);
}

bool SeciliTamponKullanicilari(QSqlDatabase db, QList<CihazKullanicisi> *liste, QString *hata)
{
    return seciliOku(db, Liste::Tampon, liste, hata);
}

bool SablonDolu(const QVector<int> &dizi, int boyut)
{
    // A wrong length or an all-zero array returns false: 354 zeros for a finger are refused, while
    // one nonzero value among 354 is accepted.
    return dizi.size() == boyut && std::any_of(dizi.cbegin(), dizi.cend(), [](int v) { return v != 0; });
}

bool KullanicilariKaydet(QSqlDatabase db, const QList<AktarilanKullanici> &liste, QString *hata)
{
    // The last word on each number and on each slot, in the order first given.
    QList<qint64> nolar;
    // These are pointers into liste, which outlives this call; a later entry for the same number
    // replaces the earlier one.
    QHash<qint64, const CihazKullanicisi *> kullanicilar;
    using Yuva = QPair<qint64, int>; // user number, finger number
    // nolar and yuvalar keep first-seen order while the hashes hold the last value. So users 5, 7,
    // 5 are written as 5 and then 7, with 5 taking the second entry's data.
    QList<Yuva> yuvalar;
    QHash<Yuva, const QString *> sablonlar;
    for (const AktarilanKullanici &a : liste) {
        const qint64 no = a.kullanici.PersonelNo;
        if (!kullanicilar.contains(no))
            nolar << no;
        kullanicilar.insert(no, &a.kullanici);
        for (const auto &sb : a.sablonlar) {
            const Yuva y{no, sb.first};
            if (!sablonlar.contains(y))
                yuvalar << y;
            sablonlar.insert(y, &sb.second);
        }
    }
    // Templates only come inside users, so no users means nothing to write.
    if (nolar.isEmpty())
        return true;
    return Db::transaction(
        db,
        [&](QString *e) {
            // What is stored already: the first row of each number and of each slot.
            QHash<qint64, qint64> kayitliKullanici;
            QHash<Yuva, QPair<qint64, int>> kayitliSablon; // id, kind
            QSqlQuery q(db);
            // Runs one select for each condition returned, covering all the numbers.
            for (const QString &kosul : Db::idConditions(QStringLiteral("PersonelNo"), nolar)) {
                if (!Db::run(
                        db, &q,
                        QStringLiteral("select id, PersonelNo from cihaz_personel where %1 order by id").arg(kosul), {},
                        e))
                    return false;
                while (q.next())
                    if (!kayitliKullanici.contains(q.value(1).toLongLong()))
                        kayitliKullanici.insert(q.value(1).toLongLong(), q.value(0).toLongLong());
            }
            for (const QString &kosul : Db::idConditions(QStringLiteral("PersonelID"), nolar)) {
                // Uses the same slot filter as GonderilecekSablonlar, so the row found here is the
                // one that would be sent.
                if (!Db::run(
                        db, &q,
                        QStringLiteral("select id, PersonelID, ParmakNo, ParmakTip from cihaz_parmakizi where %1 "
                                       "and ((ParmakNo between 0 and 9 and ParmakTip=0) or ParmakNo=?) order by id")
                            .arg(kosul),
                        {YuzParmakNo}, e))
                    return false;
                while (q.next()) {
                    const Yuva y{q.value(1).toLongLong(), q.value(2).toInt()};
                    if (!kayitliSablon.contains(y))
                        kayitliSablon.insert(y, {q.value(0).toLongLong(), q.value(3).toInt()});
                }
            }

            // Stored rows are rewritten by id, the others added.
            const QStringList kullaniciSutunlari{
                QStringLiteral("PersonelNo"), QStringLiteral("KartNo"), QStringLiteral("isim"), QStringLiteral("Yetki"),
                QStringLiteral("IzinDurum"),  QStringLiteral("Sifre"),  QStringLiteral("Secim")};
            // eskiKullanici carries the stored id as its first column, so the insert meets that
            // row's key and becomes the update given below.
            Db::BulkRows yeniKullanici(kullaniciSutunlari),
                eskiKullanici(QStringList{QStringLiteral("id")} + kullaniciSutunlari);
            for (const qint64 no : std::as_const(nolar)) {
                const CihazKullanicisi &k = *kullanicilar.value(no);
                const auto id = kayitliKullanici.constFind(no);
                // For a stored number the id is written first, into eskiKullanici; from there both
                // paths add the same seven columns.
                Db::BulkRows &r = id == kayitliKullanici.cend() ? yeniKullanici : eskiKullanici.number(*id);
                r.number(no);
                // Here only a null card text becomes NULL; an empty non-null text is stored as
                // empty text.
                if (k.KartNo.isNull())
                    r.null();
                else
                    r.text(k.KartNo);
                // Values follow kullaniciSutunlari: Yetki, IzinDurum and then Sifre. Secim 1 ticks
                // every imported user.
                r.text(k.isim).number(k.Yetki).number(k.IzinDurum).number(k.Sifre).number(1).endRow();
            }
            const QStringList sablonSutunlari{QStringLiteral("PersonelID"), QStringLiteral("ParmakNo"),
                                              QStringLiteral("ParmakTip"), QStringLiteral("Parmakizi")};
            Db::BulkRows yeniSablon(sablonSutunlari), eskiSablon(QStringList{QStringLiteral("id")} + sablonSutunlari);
            for (const Yuva &y : std::as_const(yuvalar)) {
                const auto kayitli = kayitliSablon.constFind(y);
                if (kayitli == kayitliSablon.cend())
                    yeniSablon.number(y.first).number(y.second).number(y.second == YuzParmakNo ? YuzParmakNo : 0);
                else
                    eskiSablon.number(kayitli->first).number(y.first).number(y.second).number(kayitli->second);
                (kayitli == kayitliSablon.cend() ? yeniSablon : eskiSablon).text(*sablonlar.value(y)).endRow();
            }
            // The four writes run in order (stored users, new users, stored templates, new
            // templates), and the first failure skips the rest and fails the transaction.
            return (eskiKullanici.isEmpty() ||
                    Db::insertRows(db, QStringLiteral("cihaz_personel"), eskiKullanici,
                                   QStringLiteral("on duplicate key update KartNo=values(KartNo), isim=values(isim), "
                                                  "Yetki=values(Yetki), IzinDurum=values(IzinDurum), "
                                                  "Sifre=values(Sifre), Secim=1"),
                                   e)) &&
                   (yeniKullanici.isEmpty() ||
                    Db::bulkInsert(db, QStringLiteral("cihaz_personel"), yeniKullanici, e)) &&
                   (eskiSablon.isEmpty() ||
                    Db::insertRows(db, QStringLiteral("cihaz_parmakizi"), eskiSablon,
                                   QStringLiteral("on duplicate key update Parmakizi=values(Parmakizi)"), e)) &&
                   (yeniSablon.isEmpty() || Db::bulkInsert(db, QStringLiteral("cihaz_parmakizi"), yeniSablon, e));
        },
        hata);
}

} // namespace CihazPersonelDeposu
