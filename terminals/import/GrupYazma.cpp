#include "terminals/import/GrupYazma.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "terminals/import/Grup.h"

#include <algorithm>
#include <optional>

// once, as they end, in bulk loads (in the order they were made, so their ids follow it);
// stored rows (locked since they were read) go through an upsert that only rewrites the columns
// the import owns. At most `parca` rows a statement, each statement through `olculu`.
template <class Satir, class Degerler>
static bool satirlariYaz(QSqlDatabase db, const QHash<qint64, QVector<Satir>> &tablo, const QSet<qint64> &idler,
                         const QString &ad, const QString &idKolonu, const QStringList &kolonlar,
                         const QString &guncellenen, Degerler degerler, const int &parca,
                         const std::function<bool(const std::function<bool()> &)> &olculu, qint64 *komut, QString *hata)
{
    QVector<const Satir *> yeni, eski;
    for (const QVector<Satir> &liste : tablo)
        for (const Satir &x : liste)
            if (idler.contains(x.id))
                (x.id < 0 ? yeni : eski).push_back(&x);
    // In the order they were made (temporary ids count down) or stored.
    std::sort(yeni.begin(), yeni.end(), [](auto a, auto b) { return a->id > b->id; });
    std::sort(eski.begin(), eski.end(), [](auto a, auto b) { return a->id < b->id; });
    for (qsizetype i = 0; i < yeni.size();) {
        Db::BulkRows satirlar(kolonlar);
        const qsizetype son = std::min(yeni.size(), i + std::max(1, parca));
        for (; i < son; ++i) {
            degerler(*yeni[i], satirlar);
            satirlar.endRow();
        }
        ++*komut;
        if (!olculu([&] { return Db::bulkInsert(db, ad, satirlar, hata); }))
            return false;
    }
    for (qsizetype i = 0; i < eski.size();) {
        Db::BulkRows satirlar(QStringList{idKolonu} + kolonlar);
        const qsizetype son = std::min(eski.size(), i + std::max(1, parca));
        for (; i < son; ++i) {
            satirlar.number(eski[i]->id);
            degerler(*eski[i], satirlar);
            satirlar.endRow();
        }
        ++*komut;
        if (!olculu([&] {
                return Db::insertRows(db, ad, satirlar, QStringLiteral("on duplicate key update ") + guncellenen, hata);
            }))
            return false;
    }
    return true;
}

bool TransferDeposu::yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri,
                         QString *hata)
{
    const auto saat = [](Db::BulkRows &b, int saniye) { saniye < 0 ? b.null() : b.timeOfDay(saniye); };
    const auto tamsayi = [](Db::BulkRows &b, const std::optional<qint64> &v) { v ? b.number(*v) : b.null(); };
    const auto olcerek = [this](const std::function<bool()> &komut) { return olculu(komut); };
    return satirlariYaz(
               m_db, d.hareketler, hareketIdleri, QStringLiteral("hareketler"), QStringLiteral("id"),
               {QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("GirisSaat"),
                QStringLiteral("GirisCihazID"), QStringLiteral("GirisMudahale"), QStringLiteral("CikisSaat"),
                QStringLiteral("CikisCihazID"), QStringLiteral("CikisMudahale"), QStringLiteral("NedenKodu"),
                QStringLiteral("GirisTipi"), QStringLiteral("CikisTipi")},
               QStringLiteral("GirisMudahale=values(GirisMudahale), CikisSaat=values(CikisSaat), "
                              "CikisCihazID=values(CikisCihazID), CikisMudahale=values(CikisMudahale), "
                              "NedenKodu=values(NedenKodu), CikisTipi=values(CikisTipi)"),
               [&](const Hareket &h, Db::BulkRows &b) {
                   b.number(h.PersonelID).date(h.Tarih);
                   saat(b, h.GirisSaat);
                   tamsayi(b, h.GirisCihazID);
                   b.number(h.GirisMudahale);
                   saat(b, h.CikisSaat);
                   tamsayi(b, h.CikisCihazID);
                   b.number(h.CikisMudahale).number(h.NedenKodu).number(h.GirisTipi).number(h.CikisTipi);
               },
               m_satirSiniri, olcerek, &m_komut, hata) &&
           satirlariYaz(
               m_db, d.izinler, izinIdleri, QStringLiteral("personelizin"), QStringLiteral("Id"),
               {QStringLiteral("PersonelId"), QStringLiteral("TatilID"), QStringLiteral("Tarih"),
                QStringLiteral("Basla"), QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"),
                QStringLiteral("Aciklama"), QStringLiteral("NedenIzin")},
               QStringLiteral("TatilID=values(TatilID), Bitis=values(Bitis), Aciklama=values(Aciklama), "
                              "NedenIzin=values(NedenIzin)"),
               [](const Izin &i, Db::BulkRows &b) {
                   b.number(i.PersonelId).number(i.TatilID).date(i.Tarih).timeOfDay(i.Basla).timeOfDay(i.Bitis);
                   b.number(i.GunIciIzin).text(i.Aciklama).number(i.NedenIzin);
               },
               m_satirSiniri, olcerek, &m_komut, hata);
}

QList<SilmeAraligi> silmeAraliklari(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, int enCok,
                                    QList<qint64> *tekTek)
{
    // A run of consecutive keys costs one walk of the key where a list costs a search from the
    // root for every key (about half the time, measured deleting 100,000 rows). Its rows that
    // are marked instead stay out by a short list; it ends on a deleted row and stops after its
    // last one, so that the walk never reads (and waits for) the row past its end: every key
    // from its start to its end is one of the batch's own claimed rows.
    constexpr qsizetype kUzunKosu = 64; // fewer rows cost less in a list
    constexpr qsizetype kEnCokDisinda = 100;
    QList<qint64> sil = silinen;
    std::sort(sil.begin(), sil.end());
    sil.erase(std::unique(sil.begin(), sil.end()), sil.end());
    QList<qint64> isaret;
    for (const QList<qint64> &l : hatalar)
        isaret += l;
    std::sort(isaret.begin(), isaret.end());
    isaret.erase(std::unique(isaret.begin(), isaret.end()), isaret.end());
    QList<SilmeAraligi> araliklar;
    tekTek->clear();
    qsizetype i = 0, j = 0; // the next of sil, of isaret
    while (i < sil.size()) {
        // A run: sil[i] onwards, while the next key is deleted or marked.
        SilmeAraligi a;
        a.bas = a.son = sil[i];
        const qsizetype ilk = i;
        while (j < isaret.size() && isaret[j] < a.bas)
            ++j;
        QList<qint64> disinda;
        qsizetype son = i; // index of the last deleted key of the run
        for (qint64 sonraki = a.bas + 1;; ++sonraki) {
            if (i + 1 < sil.size() && sil[i + 1] == sonraki) {
                son = ++i;
            } else if (j < isaret.size() && isaret[j] == sonraki) {
                disinda.push_back(isaret[j++]);
            } else {
                break;
            }
            if (son - ilk + 1 >= enCok || disinda.size() > kEnCokDisinda)
                break;
        }
        a.son = sil[son];
        while (!disinda.isEmpty() && disinda.last() > a.son)
            disinda.removeLast();
        a.satir = int(son - ilk + 1);
        if (a.satir >= kUzunKosu && disinda.size() <= kEnCokDisinda) {
            a.disinda = disinda;
            araliklar.push_back(a);
        } else {
            *tekTek += sil.mid(ilk, son - ilk + 1);
        }
        i = son + 1;
    }
    return araliklar;
}

bool TransferDeposu::satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar,
                                    QString *hata)
{
    // By the key alone, in runs of consecutive keys or lists of single ones (Db::keyedDelete: a
    // DELETE that merely names its index may still read the whole table, and beside other
    // writers it then waits on their rows; under READ COMMITTED a DELETE locks what it reads, an
    // UPDATE reads the last committed version first. 1 run in 5 of 1,000,000 punches had two
    // writers' deletes deadlock so, each waiting on a row far outside its own list).
    const QString t = TransferTablosu();
    for (const QString &kosul : anahtarKosullari(QStringLiteral("id"), silinen))
        if (!olculu([&] { return sql(Db::keyedDelete(t, kosul), {}, nullptr, hata); }))
            return false;
    for (auto it = hatalar.cbegin(); it != hatalar.cend(); ++it)
        for (const QString &kosul : anahtarKosullari(QStringLiteral("id"), *it))
            if (!olculu([&] {
                    return sql(QStringLiteral("update %1 force index (primary) set HataNo=? where %2").arg(t, kosul),
                               {it.key()}, nullptr, hata);
                }))
                return false;
    return true;
}
