/*
 * Reads and writes the terminal filter data on one QSqlDatabase. The table kTipler maps each
 * filter kind to its caption, group table and name column. The static helpers turn a kind into
 * captions and SQL text and return "" for an unknown kind. The member functions read and store the
 * kind in genel_ayarlar, list a kind's groups, bring a group's transfer_cihaz_filtre rows in line
 * with the terminal list, and set Aktar for one row or many. The writes that take several steps
 * run inside Db::transaction.
 */
#include "terminals/TransferCihazFiltreDeposu.h"

#include "platform/db/Database.h"

#include <QMap>
#include <QSqlQuery>

namespace {

// One filter kind. tablo and adSutunu are null for kind 0, which has no group list.
struct TipTanimi {
    const char *baslik;
    const char *tablo; // the group list, or null
    const char *adSutunu;
    const char *sutunBasligi;
};

// Indexed by the filter kind.
const TipTanimi kTipler[] = {
    {"Filtre Yok", nullptr, nullptr, ""},
    {"Hesap Grubuna Göre Filtrele", "puantajgruplari", "GrupAdi", "Hesap Grubu"},
    {"Şirkete Göre Filtrele", "sirketler", "Adi", "Şirket"},
    {"Departmana Göre Filtrele", "departmanlar", "Adi", "Departman"},
    {"Bölüme Göre Filtrele", "bolumler", "Adi", "Bölüm"},
    {"Diğer Kod1e Göre Filtrele  ", "digerkod1", "Adi", "Alt Bölüm1"},
    {"Diğer Kod2ye Göre Filtrele  ", "digerkod2", "Adi", "Alt Bölüm2"},
    {"Diğer Kod3e Göre Filtrele  ", "digerkod3", "Adi", "Alt Bölüm3"},
};
// The number of kTipler entries, eight, so the valid kinds are 0-7.
constexpr int kTipSayisi = int(sizeof(kTipler) / sizeof(kTipler[0]));

const TipTanimi *tanim(int tip)
{
    // For example, tip 8 or -1 gives null, and every helper then returns "".
    return tip >= 0 && tip < kTipSayisi ? &kTipler[tip] : nullptr;
}

const QString kAlan = QStringLiteral("TransferCihazFiltreTip");

} // namespace

QString TransferCihazFiltreDeposu::TipBasligi(int tip)
{
    const TipTanimi *t = tanim(tip);
    return t ? QString::fromUtf8(t->baslik) : QString();
}

QString TransferCihazFiltreDeposu::SutunBasligi(int tip)
{
    const TipTanimi *t = tanim(tip);
    return t ? QString::fromUtf8(t->sutunBasligi) : QString();
}

QString TransferCihazFiltreDeposu::GrupSql(int tip)
{
    const TipTanimi *t = tanim(tip);
    if (!t || !t->tablo)
        return QString();
    // Table and column names come only from kTipler, never from a caller. For example, kind 2
    // gives "select ID, Adi from sirketler order by ID".
    return QStringLiteral("select ID, %1 from %2 order by ID").arg(QLatin1String(t->adSutunu), QLatin1String(t->tablo));
}

QString TransferCihazFiltreDeposu::GrupAdSutunu(int tip)
{
    const TipTanimi *t = tanim(tip);
    // Kind 0 has a null adSutunu and gives "".
    return t && t->adSutunu ? QString::fromLatin1(t->adSutunu) : QString();
}

QString TransferCihazFiltreDeposu::SatirSql()
{
    return QStringLiteral("select id, CihazNo, Aktar from transfer_cihaz_filtre where GrupTip=? and GrupID=? "
                          "order by CihazNo, id");
}

bool TransferCihazFiltreDeposu::FiltreTipi(int *tip, QString *hata)
{
    QSqlQuery q(m_db);
    // When Alan is stored more than once, the row with the lowest ID is the one read.
    if (!Db::exec(m_db, QStringLiteral("select DegerInt from genel_ayarlar where Alan=? order by ID limit 1"), {kAlan},
                  hata, &q))
        return false;
    *tip = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool TransferCihazFiltreDeposu::FiltreTipiKaydet(int tip, QString *hata)
{
    return Db::transaction(
        m_db,
        [&](QString *e) {
            QSqlQuery q(m_db);
            if (!Db::exec(m_db, QStringLiteral("select count(*) from genel_ayarlar where Alan=?"), {kAlan}, e, &q))
                return false;
            // A count of 0, or no result row, means the setting is absent and gets inserted.
            // Otherwise every row with that Alan is updated.
            const bool var = q.next() && q.value(0).toInt() > 0;
            return var ? Db::exec(m_db, QStringLiteral("update genel_ayarlar set DegerInt=? where Alan=?"),
                                  {tip, kAlan}, e)
                       : Db::exec(
                             m_db,
                             QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR, DegerInt) values (?, '', ?)"),
                             {kAlan, tip}, e);
        },
        hata);
}

bool TransferCihazFiltreDeposu::Gruplar(int tip, QList<FiltreGrubu> *gruplar, QString *hata)
{
    gruplar->clear();
    const QString sql = GrupSql(tip);
    if (sql.isEmpty())
        return true;
    QSqlQuery q(m_db);
    if (!Db::exec(m_db, sql, {}, hata, &q))
        return false;
    while (q.next())
        gruplar->append({q.value(0).toLongLong(), q.value(1).toString()});
    return true;
}

bool TransferCihazFiltreDeposu::GrubuTamamla(int tip, qint64 grupId, QString *hata)
{
    return Db::transaction(
        m_db,
        [&](QString *e) {
            // Steps: read the distinct terminal numbers, read the group's rows by id, delete the
            // later rows for each terminal, then insert an Aktar 0 row for each terminal not yet
            // covered.
            QSqlQuery q(m_db);
            if (!Db::exec(
                    m_db,
                    QStringLiteral("select distinct CihazNo from cihazlar where CihazNo is not null order by CihazNo"),
                    {}, e, &q))
                return false;
            QList<qint64> cihazlar;
            while (q.next())
                cihazlar << q.value(0).toLongLong();
            // The group's rows, oldest first: the first of each terminal stays.
            if (!Db::exec(m_db,
                          QStringLiteral("select id, CihazNo from transfer_cihaz_filtre where GrupTip=? and GrupID=? "
                                         "order by id"),
                          {tip, grupId}, e, &q))
                return false;
            QMap<qint64, qint64> kalan;
            QList<qint64> fazla;
            while (q.next()) {
                // Rows with a null CihazNo are neither kept nor deleted; they stay as they are.
                if (q.value(1).isNull())
                    continue;
                const qint64 cihaz = q.value(1).toLongLong();
                // Rows arrive by ascending id, so the first row seen for each terminal is the one
                // kept. For example, with ids 5 and 9 for terminal 3, row 5 stays and row 9 goes
                // into fazla.
                if (kalan.contains(cihaz))
                    fazla << q.value(0).toLongLong();
                else
                    kalan.insert(cihaz, q.value(0).toLongLong());
            }
            // The delete runs only when there are duplicates. Their ids are written into the text
            // with Db::idList.
            if (!fazla.isEmpty() &&
                !Db::exec(m_db,
                          QStringLiteral("delete from transfer_cihaz_filtre where id in (%1)").arg(Db::idList(fazla)),
                          {}, e))
                return false;
            QStringList yeni;
            QVariantList b;
            // Rows for terminals no longer in cihazlar are kept; only terminals without a row are
            // added.
            for (qint64 c : cihazlar) {
                if (kalan.contains(c))
                    continue;
                yeni << QStringLiteral("(?, ?, ?, 0)");
                // Each placeholder group binds three values in the insert's column order, and
                // Aktar is the literal 0.
                b << tip << grupId << c;
            }
            // A single insert adds all the rows, and nothing is sent when every terminal already
            // has one.
            return yeni.isEmpty() ||
                   Db::exec(
                       m_db,
                       QStringLiteral("insert into transfer_cihaz_filtre (GrupTip, GrupID, CihazNo, Aktar) values ") +
                           yeni.join(QLatin1Char(',')),
                       b, e);
        },
        hata);
}

bool TransferCihazFiltreDeposu::Satirlar(int tip, qint64 grupId, QList<CihazFiltreSatiri> *satirlar, QString *hata)
{
    satirlar->clear();
    QSqlQuery q(m_db);
    // A terminal number defined twice shows the first terminal's name once.
    if (!Db::exec(m_db,
                  QStringLiteral("select t.id, t.CihazNo, (select c.Adi from cihazlar c where c.CihazNo=t.CihazNo "
                                 "order by c.id limit 1), t.Aktar from transfer_cihaz_filtre t "
                                 "where t.GrupTip=? and t.GrupID=? order by t.CihazNo, t.id"),
                  {tip, grupId}, hata, &q))
        return false;
    // Aktar is true only for the value 1. The terminal name is trimmed, and a null name becomes
    // "".
    while (q.next())
        satirlar->append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString().trimmed(),
                          q.value(3).toInt() == 1});
    return true;
}

bool TransferCihazFiltreDeposu::AktarYaz(qint64 id, bool aktar, QString *hata)
{
    // The flag is stored as 1 or 0.
    return Db::exec(m_db, QStringLiteral("update transfer_cihaz_filtre set Aktar=? where id=?"), {aktar ? 1 : 0, id},
                    hata);
}

bool TransferCihazFiltreDeposu::AktarTopluYaz(const QList<qint64> &idler, Toplu islem, QString *hata)
{
    // An empty list succeeds without a query, so no empty "in ()" is ever sent.
    if (idler.isEmpty())
        return true;
    // Ters flips each row inside SQL: 1 becomes 0, and any other value becomes 1.
    const QString deger = islem == Toplu::Sec      ? QStringLiteral("1")
                          : islem == Toplu::Kaldir ? QStringLiteral("0")
                                                   : QStringLiteral("if(Aktar=1, 0, 1)");
    return Db::exec(
        m_db,
        QStringLiteral("update transfer_cihaz_filtre set Aktar=%1 where id in (%2)").arg(deger, Db::idList(idler)), {},
        hata);
}
