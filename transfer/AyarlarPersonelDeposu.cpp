/*
 * Builds the SQL and the job inputs of the settings window's personnel and message tabs from
 * cihaz_personel and cihaz_parmakizi, and runs the tick, group and delete edits on those tables.
 * Each job builder first resets its PersonelIsGirdisi and then fills it from the chosen users. A
 * builder that cannot start returns false through uyar, with the text to show. The chosen users
 * come from seciliKullanicilar: two or more grid numbers select exactly those rows, and anything
 * less selects the rows whose Secim is 1. Numbers read from text are parsed leniently, and a bad
 * value takes a fixed default.
 */
#include "transfer/AyarlarPersonelDeposu.h"

#include "platform/db/Database.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace rl {

namespace {

const QString kKutuYok = QStringLiteral("Personel bilgisi, Parmak izi ya da Yüz kayıtlarından hiçbiri kopyalama için "
                                        "seçili olmadığı için işlem başlatılamadı!");
const QString kPersonelYok = QStringLiteral("Personelden hiçbiri seçili olmadığı için işlem başlatılamadı!");
const QString kSilinecekYok = QStringLiteral("Hiçbir personel seçili olmadığından işlem başlatılamadı!");

// Fills the optional message and always answers false, so a caller can write return uyar(...).
bool uyar(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

// Parses through text, so a value such as " 42 " still reads as 42; anything non-numeric or empty
// gives varsayilan. sayi32 below works the same way for int.
qint64 sayi64(const QVariant &v, qint64 varsayilan)
{
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : varsayilan;
}

int sayi32(const QVariant &v, int varsayilan)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : varsayilan;
}

// One terminal user of a job from its row: the card as a 64-bit number for a send, as a
// 32-bit one for a delete (which takes no group).
PersonelIsKaydi kayitOku(const QSqlQuery &q, bool silme)
{
    const QSqlRecord r = q.record();
    // A missing column gives indexOf -1, and q.value(-1) an invalid QVariant, which sayi64 and
    // sayi32 turn into their defaults.
    auto alan = [&](const char *ad) { return q.value(r.indexOf(QString::fromLatin1(ad))); };
    PersonelIsKaydi k;
    k.PersonelNo = sayi64(alan("PersonelNo"), 0);
    k.setIsim(alan("isim").toString());
    k.Yetki = alan("Yetki").toInt();
    k.KartNo = silme ? sayi32(alan("KartNo"), 0) : sayi64(alan("KartNo"), 0);
    if (!silme)
        k.GrupNo = sayi32(alan("GrupNo"), 1);
    k.setSifre(alan("Sifre").toString());
    // Only IzinDurum 2 disables the user; 1, 0 or a missing value leave it enabled.
    k.Etkin = alan("IzinDurum").toInt() != 2;
    return k;
}

} // namespace

QString AyarlarPersonelDeposu::MesajListesiSql(const QString &idListesi)
{
    const QList<qint64> idler = SayiListesi(idListesi);
    // An empty or wholly invalid list, e.g. "abc", gives no where clause, so every person is
    // listed.
    const QString kosul = idler.isEmpty() ? QString() : QStringLiteral(" where (id in (%1)) ").arg(Db::idList(idler));
    // CONCAT_WS: a person without a surname still shows a name.
    return QStringLiteral(
               "Select ID, KartNo, Concat_WS(' ', Adi, Soyadi) as AdiSoyadi from Personel %1 Order By KartNo")
        .arg(kosul);
}

QList<qint64> AyarlarPersonelDeposu::SayiListesi(const QString &liste)
{
    QList<qint64> l;
    // SkipEmptyParts drops the gap in "1,,2", pieces are trimmed and non-numbers left out, so
    // "1,,2, 3,x" gives 1, 2, 3.
    for (const QString &parca : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = parca.trimmed().toLongLong(&ok);
        if (ok)
            l << n;
    }
    return l;
}

bool AyarlarPersonelDeposu::seciliKullanicilar(const QStringList &seciliNumaralar, QSqlQuery *q, QString *hata)
{
    // A single highlighted row counts as no selection, so it does not override the ticks.
    if (seciliNumaralar.size() < 2)
        return Db::run(m_db, q, QStringLiteral("Select * from cihaz_personel where Secim=1 order by PersonelNo"), {},
                       hata);
    QStringList isaretler;
    QVariantList degerler;
    // One placeholder per number keeps the grid's values out of the SQL text; they are bound as
    // the strings the grid gave.
    for (const QString &no : seciliNumaralar) {
        isaretler << QStringLiteral("?");
        degerler << no;
    }
    return Db::run(m_db, q,
                   QStringLiteral("Select * from cihaz_personel where PersonelNo in (%1) order by PersonelNo")
                       .arg(isaretler.join(QLatin1Char(','))),
                   degerler, hata);
}

bool AyarlarPersonelDeposu::GonderimGirdisi(const QStringList &seciliNumaralar, const GonderimSecenekleri &secenek,
                                            PersonelIsGirdisi *girdi, QString *hata)
{
    *girdi = PersonelIsGirdisi();
    // Checked before any query: with no box ticked there is nothing to send.
    if (!secenek.personel && !secenek.parmak && !secenek.yuz)
        return uyar(hata, kKutuYok);
    QList<qint64> idler;
    {
        QSqlQuery q(m_db);
        if (!seciliKullanicilar(seciliNumaralar, &q, hata))
            return false;
        while (q.next()) {
            // idler and the users grow in the same order, so index i of idler is the i-th user
            // added, which SablonEkle below relies on.
            idler << q.value(q.record().indexOf(QStringLiteral("id"))).toLongLong();
            girdi->PersonelEkle(kayitOku(q, false));
        }
    }
    if (idler.isEmpty())
        return uyar(hata, kPersonelYok);

    // The templates of every chosen user in one read; only a user record goes when neither
    // template box is ticked. A failing read leaves the users without templates.
    if (!secenek.parmak && !secenek.yuz)
        return true;
    QString kosul;
    // ParmakNo 50 to 59 belong to the Yüz box and every other number to the Parmak box; with both
    // ticked no condition is added.
    if (secenek.parmak && !secenek.yuz)
        kosul = QStringLiteral(" and (ParmakNo<50 or ParmakNo>59)");
    else if (!secenek.parmak && secenek.yuz)
        kosul = QStringLiteral(" and (ParmakNo>=50 and ParmakNo<=59)");
    QSqlQuery q(m_db);
    // group by PersonelID, ParmakNo keeps one row per user and slot.
    if (!Db::run(m_db, &q,
                 QStringLiteral("select PersonelID, ParmakNo, ParmakTip, Parmakizi from cihaz_parmakizi where "
                                "(PersonelID in (%1))%2 group by PersonelID, ParmakNo order by PersonelID, ParmakNo")
                     .arg(Db::idList(idler), kosul)))
        return true;
    // Grouping by user lets each template reach its user's index in one pass over idler rather
    // than a search per row.
    QHash<qint64, QList<TParmakiziItem>> sablonlar;
    while (q.next()) {
        TParmakiziItem s;
        s.PersonelID = q.value(0).toLongLong();
        s.ParmakNo = quint8(q.value(1).toInt());
        s.ParmakTip = quint8(q.value(2).toInt());
        s.Parmakizi = QString::fromUtf8(q.value(3).toByteArray());
        // A stored text of 10 characters or fewer is no template.
        if (s.Parmakizi.size() > 10)
            sablonlar[s.PersonelID].append(std::move(s));
    }
    // A user without templates gets none; a template whose PersonelID is not in idler is never
    // reached.
    for (int i = 0; i < idler.size(); ++i)
        for (const TParmakiziItem &s : sablonlar.value(idler[i]))
            girdi->SablonEkle(i, s);
    return true;
}

bool AyarlarPersonelDeposu::SilmeGirdisi(PersonelIsGirdisi *girdi, QString *hata)
{
    *girdi = PersonelIsGirdisi();
    QSqlQuery q(m_db);
    // An empty list forces the ticked-rows query, so deleting from terminals ignores the grid's
    // selection.
    if (!seciliKullanicilar({}, &q, hata))
        return false;
    while (q.next())
        girdi->PersonelEkle(kayitOku(q, true));
    if (girdi->Personeller.empty())
        return uyar(hata, kSilinecekYok);
    return true;
}

bool AyarlarPersonelDeposu::MesajGirdisi(const QVariantList &kartlar, const MesajGirisi &mesaj,
                                         PersonelIsGirdisi *girdi, QString *hata)
{
    *girdi = PersonelIsGirdisi();
    if (kartlar.isEmpty())
        return uyar(hata, kPersonelYok);
    for (const QVariant &kart : kartlar) {
        // A non-number gives -1 and, like 0 or a negative card, is skipped; the input is still
        // returned true when every card was skipped.
        const int no = sayi32(kart, -1);
        if (no <= 0)
            continue;
        PersonelIsKaydi k;
        k.PersonelNo = no;
        girdi->PersonelEkle(k);
    }
    girdi->Mesaj.Metin = mesaj.metin;
    // An invalid date or time gives an invalid QDateTime, whose text is empty.
    girdi->Mesaj.Baslangic = QDateTime(mesaj.tarih, mesaj.saat).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text that is not a number gives 60 minutes and 30 seconds; a typed 0 or negative number is
    // kept.
    girdi->Mesaj.AktifDakika = sayi32(mesaj.aktifDakika, 60);
    girdi->Mesaj.GosterimSaniye = sayi32(mesaj.gosterimSaniye, 30);
    return true;
}

bool AyarlarPersonelDeposu::VeritabanindanSil(const QStringList &seciliNumaralar, int *silinen, QString *hata)
{
    if (silinen)
        *silinen = 0;
    QList<qint64> idler;
    {
        QSqlQuery q(m_db);
        if (!seciliKullanicilar(seciliNumaralar, &q, hata))
            return false;
        while (q.next())
            idler << q.value(q.record().indexOf(QStringLiteral("id"))).toLongLong();
    }
    if (idler.isEmpty())
        return uyar(hata, kSilinecekYok);
    // A user never goes without its templates, nor the templates without the user.
    const QString liste = Db::idList(idler);
    // Both deletes run in one transaction: if either fails neither stays, and silinen stays 0.
    if (!Db::transaction(
            m_db,
            [&](QString *e) {
                return Db::exec(m_db, QStringLiteral("Delete from Cihaz_Personel where id in (%1)").arg(liste), {},
                                e) &&
                       Db::exec(m_db, QStringLiteral("Delete from Cihaz_Parmakizi where PersonelID in (%1)").arg(liste),
                                {}, e);
            },
            hata))
        return false;
    // Counts the users found by the select, not rows the delete statements reported.
    if (silinen)
        *silinen = int(idler.size());
    return true;
}

bool AyarlarPersonelDeposu::SecimleriIsaretle(const QList<qint64> &numaralar, QString *hata)
{
    return Db::exec(
        m_db,
        QStringLiteral("update cihaz_personel set Secim = if(PersonelNo in (%1), 1, 0)").arg(Db::idList(numaralar)), {},
        hata);
}

bool AyarlarPersonelDeposu::GrupAta(const QString &numaraListesi, const QString &grupNo, QString *hata)
{
    const QList<qint64> numaralar = SayiListesi(numaraListesi);
    if (numaralar.isEmpty())
        return uyar(hata, QStringLiteral("Grup numaralarını atayacağınız personelleri seçiniz."));
    // A non-number gives -1 and is refused; "0" is a valid group.
    const int grup = sayi32(grupNo, -1);
    if (grup < 0)
        return uyar(hata, QStringLiteral("Grup no yanlış seçilmiş."));
    return Db::exec(
        m_db, QStringLiteral("update cihaz_personel set GrupNo=? where PersonelNo in (%1)").arg(Db::idList(numaralar)),
        {grup}, hata);
}

bool AyarlarPersonelDeposu::TumunuSec(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("update cihaz_personel set secim=1"), {}, hata);
}

bool AyarlarPersonelDeposu::TumunuKaldir(QString *hata)
{
    return Db::exec(m_db, QStringLiteral("update cihaz_personel set secim=0"), {}, hata);
}

bool AyarlarPersonelDeposu::DigerleriniSec(QString *hata)
{
    return Db::transaction(
        m_db,
        [this](QString *e) {
            // Swaps 0 and 1 through a temporary 11, so the second update does not catch rows the
            // first one just changed; other Secim values stay. The transaction keeps a failure
            // midway from leaving rows at 11.
            return Db::exec(m_db, QStringLiteral("update cihaz_personel set secim=11 where secim=0"), {}, e) &&
                   Db::exec(m_db, QStringLiteral("update cihaz_personel set secim=0 where secim=1"), {}, e) &&
                   Db::exec(m_db, QStringLiteral("update cihaz_personel set secim=1 where secim=11"), {}, e);
        },
        hata);
}

} // namespace rl
