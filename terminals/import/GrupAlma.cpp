// The claim: the batch's transfer rows are read again inside its transaction and locked by
// their key. Guarantees, until the batch commits or rolls back: no other transaction deletes,
// marks or claims these rows, so a punch is paired by one batch only; a row that another run
// already took (deleted) meanwhile is not among the answer and is left alone; each row is seen
// as it is now.
// On a transfer table with transactions the claim is the delete itself: the rows are deleted by
// their key as they are read (DELETE ... RETURNING, which locks them as a locked read does), and
// the rows that the batch then rejects are put back, every column as it was, with their error
// number, before it commits (reddedilenleriGeriKoy). Each key is searched once instead of twice
// (a locked read now, a delete at the end); a batch undone puts every row back as it was.
// A transfer table without transactions (MyISAM) takes no row locks and could not undo such a
// delete: there the rows are read, and deleted or marked only after the batch committed
// (grubuIsle); the program's single running import (VeriTransferiSuruyor) keeps two runs apart.
#include "terminals/import/GrupAlma.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/import/AktarimSinirlari.h"
#include "terminals/import/Grup.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>

using namespace AktarimSinirlari;

bool SatirlariKilitleAl(QSqlDatabase db, const QString &tablo, const QStringList &kosullar, const QList<qint64> &idler,
                        bool onayTipi, QVector<TransferSatiri> *satirlar, qint64 *komut, QString *hata)
{
    QHash<qint64, TransferSatiri> okunan;
    okunan.reserve(idler.size());
    for (const QString &kosul : kosullar) {
        if (komut)
            ++*komut;
        if (!Db::readRows(
                db,
                QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, %3 from %1 "
                               "force index (primary) where %2 for update")
                    .arg(tablo, kosul, onayTipi ? QStringLiteral("OnayTipi") : QStringLiteral("0")),
                {},
                [&](const Db::RawRow &r) {
                    TransferSatiri s;
                    s.id = r.number(0);
                    s.KartNo = r.text(1);
                    s.Tarih = r.text(2);
                    s.Saat = r.text(3);
                    s.CihazNo = r.text(4);
                    s.GCDurum = r.text(5);
                    s.NedenKodu = r.text(6);
                    s.OnayTipi = int(r.number(7));
                    okunan.insert(s.id, s);
                },
                hata))
            return false;
    }
    satirlar->clear();
    satirlar->reserve(okunan.size());
    for (qint64 id : idler)
        if (okunan.contains(id))
            satirlar->push_back(okunan.take(id));
    return true;
}

QStringList TransferDeposu::anahtarKosullari(const QString &kolon, const QList<qint64> &idler) const
{
    // Beside other writers, lists only: a range also reads (and waits for) the first row past
    // its end, which may be another writer's.
    QList<qint64> sirali = idler;
    std::sort(sirali.begin(), sirali.end());
    QStringList kosullar;
    for (int i = 0; i < sirali.size(); i += m_satirSiniri)
        kosullar += m_yanYana ? Db::idConditions(kolon, sirali.mid(i, m_satirSiniri), kNoktaListesi, false)
                              : Db::idConditions(kolon, sirali.mid(i, m_satirSiniri), kInListesi);
    return kosullar;
}

namespace {
// A row's fields as the server sent them, kept in one block a row (a claimed batch keeps every
// row until it knows which it rejects): for each field its length, -1 for NULL, and its bytes.
class ButunSatir
{
public:
    static QByteArray yaz(const Db::RawRow &r)
    {
        QByteArray b;
        for (int i = 0; i < r.size(); ++i) {
            const qint32 n = r.isNull(i) ? -1 : qint32(r.bytes(i).size());
            b.append(reinterpret_cast<const char *>(&n), sizeof n);
            if (n > 0)
                b.append(r.bytes(i));
        }
        return b;
    }
    explicit ButunSatir(const QByteArray &b) : m_b(b) {}
    // The next field; nothing for NULL (and past the last).
    std::optional<QByteArrayView> sonraki()
    {
        qint32 n = -1;
        if (m_yer + qsizetype(sizeof n) > m_b.size())
            return std::nullopt;
        std::memcpy(&n, m_b.constData() + m_yer, sizeof n);
        m_yer += sizeof n;
        if (n < 0)
            return std::nullopt;
        const QByteArrayView v(m_b.constData() + m_yer, n);
        m_yer += n;
        return v;
    }

private:
    QByteArray m_b;
    qsizetype m_yer = 0;
};
} // namespace

bool TransferDeposu::transferSatirlariniAl(const QList<qint64> &idler, Grup &g, QString *hata)
{
    const QStringList kosullar = anahtarKosullari(QStringLiteral("id"), idler);
    if (!m_transferIslemsel)
        return SatirlariKilitleAl(m_db, TransferTablosu(), kosullar, idler, m_onayTipiVar, &g.satirlar, &m_komut, hata);
    const auto yeri = [&](const char *ad) {
        for (int i = 0; i < m_transferKolonlari.size(); ++i)
            if (m_transferKolonlari[i].compare(QLatin1String(ad), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int id = yeri("id"), kart = yeri("KartNo"), tarih = yeri("Tarih"), saat = yeri("Saat"),
              cihaz = yeri("CihazNo"), gc = yeri("GCDurum"), neden = yeri("NedenKodu"), onay = yeri("OnayTipi");
    if (id < 0) {
        if (hata)
            *hata = QStringLiteral("Transfer tablosunda id alanı yok");
        return false;
    }
    QStringList kolonlar;
    for (const QString &k : std::as_const(m_transferKolonlari))
        kolonlar << Db::quoteIdentifier(k);
    const QString donen = kolonlar.join(QStringLiteral(", "));
    const auto metin = [](const Db::RawRow &r, int i) { return i < 0 ? QString() : r.text(i); };
    QHash<qint64, TransferSatiri> okunan;
    okunan.reserve(idler.size());
    g.silinenSatirlar.reserve(idler.size());
    for (const QString &kosul : kosullar) {
        ++m_komut;
        if (!Db::readRows(
                m_db, Db::keyedDelete(TransferTablosu(), kosul) + QStringLiteral(" returning ") + donen, {},
                [&](const Db::RawRow &r) {
                    TransferSatiri s;
                    s.id = r.number(id);
                    s.KartNo = metin(r, kart);
                    s.Tarih = metin(r, tarih);
                    s.Saat = metin(r, saat);
                    s.CihazNo = metin(r, cihaz);
                    s.GCDurum = metin(r, gc);
                    s.NedenKodu = metin(r, neden);
                    s.OnayTipi = onay < 0 ? 0 : int(r.number(onay));
                    g.silinenSatirlar.insert(s.id, ButunSatir::yaz(r));
                    okunan.insert(s.id, s);
                },
                hata))
            return false;
    }
    g.satirlar.clear();
    g.satirlar.reserve(okunan.size());
    for (qint64 i : idler)
        if (okunan.contains(i))
            g.satirlar.push_back(okunan.take(i));
    return true;
}

bool TransferDeposu::reddedilenleriGeriKoy(const Grup &g, QString *hata)
{
    if (g.hatalar.isEmpty())
        return true;
    int hataNo = -1;
    for (int i = 0; i < m_transferKolonlari.size(); ++i)
        if (m_transferKolonlari[i].compare(QLatin1String("HataNo"), Qt::CaseInsensitive) == 0)
            hataNo = i;
    QStringList kolonlar = m_transferKolonlari;
    if (hataNo < 0)
        kolonlar << QStringLiteral("HataNo");
    Db::BulkRows satirlar(kolonlar);
    for (auto it = g.hatalar.cbegin(); it != g.hatalar.cend(); ++it)
        for (qint64 id : *it) {
            const auto bu = g.silinenSatirlar.constFind(id);
            if (bu == g.silinenSatirlar.cend()) { // every rejected row was claimed: cannot happen
                if (hata)
                    *hata = QStringLiteral("Reddedilen kayıt %1 alınan kayıtlar arasında yok").arg(id);
                return false;
            }
            ButunSatir okunan(*bu);
            for (int i = 0; i < m_transferKolonlari.size(); ++i) {
                const std::optional<QByteArrayView> v = okunan.sonraki();
                if (i == hataNo)
                    satirlar.number(it.key());
                else if (!v)
                    satirlar.null();
                else
                    satirlar.text(QString::fromUtf8(*v));
            }
            if (hataNo < 0)
                satirlar.number(it.key());
            satirlar.endRow();
        }
    ++m_komut;
    return olculu([&] { return Db::insertRows(m_db, TransferTablosu(), satirlar, QString(), hata); });
}
