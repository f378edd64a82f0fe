/*
 * Keeps the buffer table of users read from a terminal and copies the chosen ones, with the finger
 * and face templates read for them, into cihaz_personel and cihaz_parmakizi. The buffer is emptied
 * and then refilled in groups of rows, and the window toggles its Secim ticks. The ticked or
 * selected rows are read back as TamponKaydi values. KullaniciKaydet then writes one user inside a
 * transaction through kullaniciYaz, and SecimleriEsitle afterwards carries the buffer ticks over
 * to cihaz_personel. Each method returns false, with the error in `hata`, at the first statement
 * that fails.
 */
#include "transfer/CihazPersonelDeposu.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace rl {

namespace {
// Face templates are stored in cihaz_parmakizi beside the fingers, under this ParmakNo, which lies
// outside the finger slots 0..9, and with this ParmakTip.
constexpr int YuzSlotu = 50;
constexpr int YuzTipi = 3;
// A finger is added to an existing user only when its template is longer than this.
constexpr int EnKisaSablon = 20;
constexpr int SatirGrubu = 200; // rows per INSERT into the buffer

// Builds "?, ?, ?" for `adet` 3. Zero gives an empty string; SeciliKayitlar only calls it with two
// or more.
QString yerTutucular(int adet)
{
    QStringList l;
    for (int i = 0; i < adet; ++i)
        l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}
} // namespace

// Counts the slots marked read, whatever their template text holds; nothing read gives 0.
int OkunanSablonlar::OkunanParmak() const
{
    int n = 0;
    for (bool b : Okundu)
        n += b ? 1 : 0;
    return n;
}

bool CihazPersonelDeposu::TamponuBosalt(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("truncate cihaz_personel_tampon"), {}, hata);
}

bool CihazPersonelDeposu::TamponaYaz(const QList<TamponKaydi> &kayitlar, QString *hata)
{
    const QString bas = QStringLiteral("insert into cihaz_personel_tampon (PersonelNo, Isim, Yetki, KartNo, Sifre, "
                                       "IzinDurum, Secim, GrupNo, BackupList) values ");
    const QString satir = QStringLiteral("(?, ?, ?, ?, ?, ?, 1, ?, ?)");
    // Each pass sends one multi-row INSERT of up to 200 rows with 8 bound values each, so 450
    // users go as 200, 200 and 50 rows. An empty list runs no statement and succeeds. A failure
    // stops at that group, and the groups before it stay written.
    for (qsizetype i = 0; i < kayitlar.size(); i += SatirGrubu) {
        const qsizetype son = qMin(kayitlar.size(), i + SatirGrubu);
        QStringList satirlar;
        QVariantList degerler;
        for (qsizetype k = i; k < son; ++k) {
            const TamponKaydi &t = kayitlar[k];
            satirlar << satir;
            // Numbers go in as integers, so text that is not a number becomes 0. The name is cut
            // to 30 characters, and an empty BackupList is bound as a typed NULL string rather
            // than an empty one.
            degerler << t.PersonelNo.toLongLong() << t.Isim.left(30) << t.Yetki << t.KartNo << t.Sifre.toLongLong()
                     << t.IzinDurum << t.GrupNo
                     << (t.BackupList.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t.BackupList));
        }
        if (!Db::exec(m_db, bas + satirlar.join(QStringLiteral(", ")), degerler, hata))
            return false;
    }
    return true;
}

bool CihazPersonelDeposu::SecimDegistir(qint64 id, QString *hata)
{
    // MOD(Secim+1, 2) turns 0 into 1 and 1 into 0 for that one row.
    return Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=MOD(Secim+1, 2) where ID=?"), {id},
                    hata);
}

bool CihazPersonelDeposu::TumunuSec(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=1"), {}, hata);
}

bool CihazPersonelDeposu::TumunuKaldir(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=0"), {}, hata);
}

bool CihazPersonelDeposu::DigerleriniSec(QString *hata)
{
    // Swaps the ticks in three steps through the temporary value 11. Setting the 0s straight to 1
    // would make the next step untick every row.
    return Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=11 where Secim=0"), {}, hata) &&
           Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=0 where Secim=1"), {}, hata) &&
           Db::exec(m_db, QStringLiteral("update cihaz_personel_tampon set Secim=1 where Secim=11"), {}, hata);
}

bool CihazPersonelDeposu::okuKayitlar(const QString &sql, const QVariantList &degerler, QList<TamponKaydi> *kayitlar,
                                      QString *hata)
{
    QSqlQuery q(m_db);
    if (!Db::run(m_db, &q, sql, degerler, hata))
        return false;
    // The output list is cleared only after the query ran, so a failed query leaves the caller's
    // list as it was.
    kayitlar->clear();
    while (q.next()) {
        const QSqlRecord r = q.record();
        TamponKaydi t;
        t.ID = r.value(QStringLiteral("id")).toLongLong();
        t.PersonelNo = r.value(QStringLiteral("PersonelNo")).toString();
        t.Isim = r.value(QStringLiteral("isim")).toString();
        t.Yetki = r.value(QStringLiteral("Yetki")).toInt();
        t.KartNo = r.value(QStringLiteral("KartNo")).toString();
        t.Sifre = r.value(QStringLiteral("Sifre")).toString();
        t.IzinDurum = r.value(QStringLiteral("IzinDurum")).toInt();
        t.GrupNo = r.value(QStringLiteral("GrupNo")).toInt();
        t.BackupList = r.value(QStringLiteral("BackupList")).toString();
        kayitlar->append(t);
    }
    return true;
}

bool CihazPersonelDeposu::SeciliKayitlar(const QStringList &seciliNumaralar, QList<TamponKaydi> *kayitlar,
                                         QString *hata)
{
    // With zero or one number given, the ticks decide instead, so a single highlighted row does
    // not override the ticked set.
    if (seciliNumaralar.size() < 2)
        return IsaretliKayitlar(kayitlar, hata);
    QVariantList degerler;
    for (const QString &n : seciliNumaralar)
        degerler << n;
    // One placeholder per number: three numbers give "in (?, ?, ?)", and the rows come back in
    // buffer id order.
    return okuKayitlar(QStringLiteral("select * from cihaz_personel_tampon where PersonelNo in (%1) order by id")
                           .arg(yerTutucular(int(degerler.size()))),
                       degerler, kayitlar, hata);
}

bool CihazPersonelDeposu::IsaretliKayitlar(QList<TamponKaydi> *kayitlar, QString *hata)
{
    return okuKayitlar(QStringLiteral("select * from cihaz_personel_tampon where Secim=1 order by id"), {}, kayitlar,
                       hata);
}

bool CihazPersonelDeposu::KullaniciKaydet(const TamponKaydi &t, const OkunanSablonlar &s,
                                          const AktarimSecenekleri &secenek, const QList<int> &parmakTipleri,
                                          QString *hata)
{
    // The user row and its templates together or not at all: a failure half-way must not leave a
    // user counted with fingers that have no templates.
    return Db::transaction(
        m_db, [&](QString *e) { return kullaniciYaz(t, s, secenek, parmakTipleri, e); }, hata);
}

bool CihazPersonelDeposu::kullaniciYaz(const TamponKaydi &t, const OkunanSablonlar &s,
                                       const AktarimSecenekleri &secenek, const QList<int> &parmakTipleri,
                                       QString *hata)
{
    // A non-numeric PersonelNo becomes 0 here, and that number is what every lookup and write
    // below uses.
    const qint64 no = t.PersonelNo.toLongLong();
    QString e;
    const QVariant varOlan =
        Db::scalar(m_db, QStringLiteral("select ID from cihaz_personel where PersonelNo=?"), {no}, &e);
    // The lookup's error comes back in `e`. A non-empty `e` stops the write, while an invalid
    // result only means no such user exists.
    if (!e.isEmpty()) {
        if (hata)
            *hata = e;
        return false;
    }
    // 0 stands for "no existing user" in the branches below.
    qint64 id = varOlan.isValid() ? varOlan.toLongLong() : 0;
    const int parmakSayisi = s.OkunanParmak();
    const int yuz = s.YuzOkundu ? 1 : 0;

    // With nothing read and user data not wanted, no user row is written: a new user is skipped,
    // and an existing one returns at the finger count check further down.
    if (s.YuzOkundu || parmakSayisi > 0 || secenek.Personel) {
        if (id > 0) {
            // An existing user is rewritten only with Degistir, with the counts Parmakizi and Yuz
            // set to what was read this time. Without Degistir the row is left as it is, and the
            // code goes on to that user's templates.
            if (secenek.Degistir &&
                !Db::exec(m_db,
                          QStringLiteral("update cihaz_personel set isim=?, Yetki=?, KartNo=?, Sifre=?, IzinDurum=?, "
                                         "Parmakizi=?, Yuz=?, GrupNo=? where PersonelNo=?"),
                          {t.Isim.left(30), t.Yetki, t.KartNo, t.Sifre.toLongLong(), t.IzinDurum, parmakSayisi, yuz,
                           t.GrupNo, no},
                          hata))
                return false;
        } else {
            // The new user as the buffer holds it.
            if (!Db::exec(m_db,
                          QStringLiteral("insert into cihaz_personel (PersonelNo, isim, Yetki, KartNo, Sifre, "
                                         "IzinDurum, Secim, Parmakizi, Yuz, GrupNo) select PersonelNo, isim, Yetki, "
                                         "KartNo, Sifre, IzinDurum, 1, ?, ?, GrupNo from cihaz_personel_tampon where "
                                         "PersonelNo=? limit 1"),
                          {parmakSayisi, yuz, no}, hata))
                return false;
            // The new ID is read back by number so the templates can be linked to it.
            const QVariant yeni =
                Db::scalar(m_db, QStringLiteral("select ID from cihaz_personel where PersonelNo=?"), {no}, &e);
            if (!e.isEmpty()) {
                if (hata)
                    *hata = e;
                return false;
            }
            if (!yeni.isValid())
                return true; // no such buffer row: nothing to hang templates on
            const qint64 yeniId = yeni.toLongLong();
            if (s.YuzOkundu &&
                !Db::exec(m_db,
                          QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi, ParmakTip) "
                                         "values (?, ?, ?, ?)"),
                          {yeniId, YuzSlotu, s.Yuz, YuzTipi}, hata))
                return false;
            QStringList satirlar;
            QVariantList degerler;
            // All read fingers go in one multi-row INSERT with no length check. For example,
            // fingers 0 and 3 read give two rows with ParmakNo 0 and 3.
            for (int p = 0; p < OkunanSablonlar::ParmakSayisi; ++p) {
                if (!s.Okundu[size_t(p)])
                    continue;
                satirlar << QStringLiteral("(?, ?, ?, ?)");
                degerler << yeniId << p << s.Parmak[size_t(p)] << s.Tip[size_t(p)];
            }
            if (!satirlar.isEmpty() &&
                !Db::exec(m_db,
                          QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi, ParmakTip) "
                                         "values ") +
                              satirlar.join(QStringLiteral(", ")),
                          degerler, hata))
                return false;
            // A new user's templates are complete at this point; the existing-user path below does
            // not run for it.
            return true;
        }
    }
    // Here id <= 0 only when nothing was read and user data was not wanted, so there is nothing to
    // write.
    if (id <= 0)
        return true;

    // The templates of a user that was there before.
    if (s.YuzOkundu) {
        // The face lives in slot YuzSlotu. The oldest such row (lowest id) is the one updated, and
        // a face is added when the user has none, whether or not Degistir is set.
        const QVariant yuzId = Db::scalar(
            m_db,
            QStringLiteral("select id from cihaz_parmakizi where PersonelID=? and ParmakNo=? order by id limit 1"),
            {id, YuzSlotu}, &e);
        if (!e.isEmpty()) {
            if (hata)
                *hata = e;
            return false;
        }
        if (!yuzId.isValid()) {
            if (!Db::exec(m_db,
                          QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi, ParmakTip) "
                                         "values (?, ?, ?, ?)"),
                          {id, YuzSlotu, s.Yuz, YuzTipi}, hata))
                return false;
        } else if (secenek.Degistir &&
                   !Db::exec(m_db, QStringLiteral("update cihaz_parmakizi set Parmakizi=? where id=?"), {s.Yuz, yuzId},
                             hata)) {
            return false;
        }
    }
    if (parmakSayisi == 0)
        return true;
    // Stored finger rows are filtered to the terminal's kinds. An empty kind list gives "in
    // (NULL)", which matches no row, so every read finger then counts as missing.
    QStringList tipler;
    QVariantList degerler{id};
    for (int tip : parmakTipleri) {
        tipler << QStringLiteral("?");
        degerler << tip;
    }
    QSqlQuery q(m_db);
    if (!Db::run(m_db, &q,
                 QStringLiteral("select id, ParmakNo, ParmakTip from cihaz_parmakizi where PersonelID=? and ParmakNo "
                                "between 0 and 9 and ParmakTip in (%1) order by ParmakNo")
                     .arg(tipler.isEmpty() ? QStringLiteral("NULL") : tipler.join(QStringLiteral(", "))),
                 degerler, hata))
        return false;
    std::array<bool, OkunanSablonlar::ParmakSayisi> var{};
    QList<QPair<qint64, int>> guncellenecek;
    while (q.next()) {
        const int p = q.value(1).toInt();
        // A stored row counts as this finger only when that slot was read now and its ParmakTip
        // equals the kind just read. A stored kind-1 template for finger 2, when kind 2 was read,
        // is neither updated nor stops an insert.
        if (p < 0 || p >= OkunanSablonlar::ParmakSayisi || !s.Okundu[size_t(p)] ||
            q.value(2).toInt() != s.Tip[size_t(p)])
            continue;
        var[size_t(p)] = true;
        guncellenecek.append({q.value(0).toLongLong(), p});
    }
    // The result set is released before further statements run on the same connection.
    q.finish();
    if (secenek.Degistir)
        for (const auto &[sablonId, p] : guncellenecek)
            if (!Db::exec(m_db, QStringLiteral("update cihaz_parmakizi set Parmakizi=? where id=?"),
                          {s.Parmak[size_t(p)], sablonId}, hata))
                return false;
    // A read finger with no matching stored row is added whether or not Degistir is set. A
    // 20-character template is skipped; one of 21 characters is inserted.
    for (int p = 0; p < OkunanSablonlar::ParmakSayisi; ++p) {
        if (var[size_t(p)] || !s.Okundu[size_t(p)] || s.Parmak[size_t(p)].size() <= EnKisaSablon)
            continue;
        if (!Db::exec(m_db,
                      QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi, ParmakTip) "
                                     "values (?, ?, ?, ?)"),
                      {id, p, s.Parmak[size_t(p)], s.Tip[size_t(p)]}, hata))
            return false;
    }
    return true;
}

bool CihazPersonelDeposu::SecimleriEsitle(QString *hata)
{
    QSqlQuery q(m_db);
    // Buffer ticks are matched to cihaz_personel rows by PersonelNo, so ticked buffer users that
    // have no row there are not counted.
    if (!Db::run(m_db, &q,
                 QStringLiteral("select p.id from cihaz_personel_tampon t inner join cihaz_personel p on "
                                "p.PersonelNo=t.PersonelNo where t.Secim=1"),
                 {}, hata))
        return false;
    QList<qint64> idler;
    while (q.next())
        idler << q.value(0).toLongLong();
    q.finish();
    if (idler.isEmpty())
        return true;
    // The id list is spliced into the text of both statements. The first unticks every other user
    // and the second ticks these, leaving exactly them ticked.
    const QString liste = Db::idList(idler);
    return Db::exec(m_db, QStringLiteral("update cihaz_personel set Secim=0 where not (id in (%1))").arg(liste), {},
                    hata) &&
           Db::exec(m_db, QStringLiteral("update cihaz_personel set Secim=1 where id in (%1)").arg(liste), {}, hata);
}

} // namespace rl
