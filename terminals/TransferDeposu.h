#pragma once
// The store of the log import: loads what the decisions of a batch of transfer rows read, runs
// the decisions row by row in order, and writes their effects in a few multi-row statements.
// Every batch is one transaction: the movement changes, the leave rows, the deleted and the
// marked transfer rows of a batch are committed together or not at all, so a stop in the middle
// leaves the rows of the unfinished batch waiting for the next run. A transfer table that does
// not take part in transactions (MyISAM) is cleared only after the batch is committed; a stop
// in between leaves rows that the next run finds already paired and only deletes.
//
// Every statement names its rows by key through a bounded list (persons through the person
// index of movements and leaves, transfer rows through their primary key), so that no plan
// depends on the server's row statistics (empty after a crash); and no statement grows with
// the run: a write statement takes at most SatirSiniri() rows, halved while one takes more
// than a quarter of the connection's statement time-out ([Database] ZamanAsimi).
#include "terminals/NedenKodlari.h"
#include "terminals/TransferKaydiIsle.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Counters of one import run, shown by the transfer screen.
struct AktarimSayaclari {
    int HataliKayitSayisi = 0;  // rows marked with an error number
    int IslenenKayitSayisi = 0; // rows handed to the engine
};

// The personnel table read whole, for a large run: the owner of every card text of digits alone
// (folded, kartAnahtari; the lowest id where several persons hold it) and every person. For such
// texts the server's collation and the folded text agree, so the table answers as a lookup by
// the card columns would; a text with letters is asked of the server (under the Turkish collation
// a capital I is not a small i).
struct KartTablosu {
    QHash<QString, qint64> sahip;
    // The persons, a range of ids each: range k holds the ids enAz + k * boy .. enAz + (k + 1) * boy - 1.
    qint64 enAz = 0, boy = 1;
    std::vector<QHash<qint64, Kisi>> kisiler;
};
// Whether the table answers this folded card text.
bool KartTablodaAranir(const QString &anahtar);
// Reads the table in up to `parca` ranges of ids side by side, the first on `db`, the others on
// copies of its connection. `komut` counts the statements.
bool KartTablosunuOku(QSqlDatabase db, int parca, KartTablosu *tablo, qint64 *komut, QString *hata);
// The owners the table gives of these cards and of the leading-zero variants of those without
// one, into `durum` (kartSahibi, kisiler) as KartSahipleriniBul finds them; returns the texts the
// table does not answer (blank ones left out). `sahipleri` (optional) gets, for each card in
// order, its person as KartSahibiBul finds it (0: none), -1 for a text the table does not answer.
QStringList TablodakiKartSahipleriniBul(const KartTablosu &tablo, const QStringList &kartlar, AktarimDurumu &durum,
                                        QList<qint64> *sahipleri = nullptr);

// Loads into `durum` the persons holding these cards (KartNo or KartNo2), each card text asked
// at most once while `sorulan` lives; KartSahipleriniBul then tries the leading-zero variants of
// the cards still without a person. With `tablo` the texts it answers are found there, never
// asked. `komut` counts the statements sent.
bool KartSahipleriniYukle(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &durum, QSet<QString> &sorulan,
                          qint64 *komut, QString *hata, const KartTablosu *tablo = nullptr);
bool KartSahipleriniBul(QSqlDatabase db, const QStringList &kartlar, AktarimDurumu &durum, QSet<QString> &sorulan,
                        qint64 *komut, QString *hata, const KartTablosu *tablo = nullptr);

// Where a run spent its time, in seconds (for the benchmark); with several writers, the sum of
// their times.
struct AktarimSureleri {
    double okuma = 0;    // transfer rows, persons, plans, movements and leaves read
    double karar = 0;    // the decisions
    double yazma = 0;    // movements and leaves written, the batch committed
    double silme = 0;    // handled transfer rows deleted or marked
    double hazirlik = 0; // rows waiting found, cards and persons looked up, shared out
};

// A batch's paired rows deleted by runs of their key: a statement of each run of at least 64
// paired rows, which may hold rows of the batch marked instead (`hatalar`, left out by
// `disinda`); every key from `bas` to `son` is one of the two lists, `son` is a paired row and
// `satir` the paired rows of the run, so "delete ... where id between bas and son and id not in
// (disinda) order by id limit satir" stops on its last row, never reading the row after it.
// At most `enCok` rows a run. The paired rows of no such run go to `tekTek`.
struct SilmeAraligi {
    qint64 bas = 0, son = 0;
    int satir = 0;
    QList<qint64> disinda;
};
QList<SilmeAraligi> silmeAraliklari(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, int enCok,
                                    QList<qint64> *tekTek);

// The transfer table that the setting [Ayarlar] TransferTabloDataBase names, as SQL: "transfertable"
// in the program's own database when the setting is empty, "`db`.transfertable" otherwise.
// Empty when the name is not a plain name (letters, digits, "_"); a trailing point and back
// quotes, as the data module keeps the prefix, are taken off first.
QString TransferTablosuAdi(const QString &veritabani);
// The database name of that setting without point or quotes ("" for the program's own).
QString TransferVeritabaniAdi(const QString &ayar);
// TransferTablosuAdi, checked on the server: a database that does not exist, or that holds no
// transfer table, fails with a message naming it. The program's own table is never taken in
// its place: its rows are not the ones the transfer program left.
bool TransferTablosunuBul(QSqlDatabase db, const QString &ayar, QString *tablo, QString *hata);

// The card texts of a list of transfer rows: each text once, and for each row (in the list's
// order) the index of its text, -1 for a row not read.
struct SatirKartlari {
    QStringList farkli;
    QList<int> sira;
};

// The waiting rows of a transfer table (already safe SQL), in date, time and id order, read in
// bounded runs of the key and sorted here. `komut` (optional) counts the statements; `kartlar`
// (optional) gets the rows' card texts in the same order. A large table is read in up to
// `okuyucu` ranges of ids side by side, the others on copies of `db`'s connection.
bool BekleyenSatirlariOku(QSqlDatabase db, const QString &tablo, QList<qint64> *idler, qint64 *komut, QString *hata,
                          SatirKartlari *kartlar = nullptr, int okuyucu = 1);

// The card text of each of these rows of a punch table (already safe SQL), read in runs of the key.
bool SatirKartlariniOku(QSqlDatabase db, const QString &tablo, const QList<qint64> &idler, SatirKartlari *kartlar,
                        qint64 *komut, QString *hata);

// How many connections an import of `satir` rows shares them among: `istenen` when set (never
// more than the rows), else one below 10,000 rows and as many as the machine has cores (at most
// eight) from there on.
int YanYanaYaziciSayisi(int istenen, qsizetype satir);

// Blocks of persons for every writer of an import side by side: a writer takes the next block no
// writer has taken whenever it finishes one, so that a writer the server serves slower (beside
// other work) takes fewer, and the writers finish together.
constexpr int kYaziciBasinaBlok = 4;

// Cuts the rows into `yazici` blocks of persons in id order, of about equal numbers of rows, the
// persons those of `sahipler` (cards looked up already): each row's block, -1 for a row gone
// meanwhile; rows of no known person go round the blocks. `kisiSayisi` (optional) gets each
// block's number of persons. `bilinen` (optional) holds the person of each of kartlar.farkli where
// it is known already (0: none), -1 where it is to be found in `sahipler`. The imports side by
// side ask kYaziciBasinaBlok blocks a writer.
QList<int> KisiBloklarinaPaylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                                   const AktarimDurumu &sahipler, int yazici, QList<int> *kisiSayisi = nullptr,
                                   const QList<qint64> *bilinen = nullptr);

// A batch's rows of a punch table (`transfertable` or `yemekhane_transfer`, already safe SQL)
// read again inside the caller's transaction and locked by key, `kosullar` naming them (lists or
// runs of the key): answered in the order of `idler`, a row gone meanwhile left out. With
// `onayTipi` the verification column is read too. `komut` counts the statements.
bool SatirlariKilitleAl(QSqlDatabase db, const QString &tablo, const QStringList &kosullar, const QList<qint64> &idler,
                        bool onayTipi, QVector<TransferSatiri> *satirlar, qint64 *komut, QString *hata);

// The caller's side of an import run by writers side by side, with `l` (the writers' lock)
// held: waits on `degisti` until every writer is done (`bitti`), and whenever the rows of their
// committed batches (`islenen`) grew, puts their counters (`sayac`) into `sayaclar` on top of
// what it held before and tells `ilerleme` (with `l` released meanwhile); an answer of false sets
// `dur`, which the writers read after each batch. Returns the rows told last.
template <class Yazicilar, class Dur>
int YanYanaIlerlemeyiBildir(std::unique_lock<std::mutex> &l, std::condition_variable &degisti,
                            const Yazicilar &yazicilar, int toplam, AktarimSayaclari &sayaclar,
                            const std::function<bool(int, int)> &ilerleme, Dur &dur)
{
    const AktarimSayaclari bas = sayaclar;
    int bildirilen = 0;
    for (;;) {
        int islenen = 0;
        bool hepsiBitti = true;
        sayaclar = bas;
        for (const auto &y : yazicilar) {
            islenen += y.islenen;
            sayaclar.IslenenKayitSayisi += y.sayac.IslenenKayitSayisi;
            sayaclar.HataliKayitSayisi += y.sayac.HataliKayitSayisi;
            hepsiBitti = hepsiBitti && y.bitti;
        }
        if (islenen > bildirilen) {
            bildirilen = islenen;
            l.unlock();
            const bool devam = !ilerleme || ilerleme(islenen, toplam);
            l.lock();
            if (!devam)
                dur = true;
            continue; // something may have changed meanwhile
        }
        if (hepsiBitti)
            return bildirilen;
        degisti.wait(l);
    }
}

// The rows of a run side by side that no writer committed, in the run's order: those of each
// writer's batches from its `islenen` on, and those of the blocks none took (`bloklar` from
// `ilkAlinmayan` on, `satirlari(blok)` a block's rows). `yapilan` gets the rows committed.
template <class Yazicilar, class Bloklar, class Satirlari>
QList<qint64> KalanSatirlar(const QList<qint64> &idler, const Yazicilar &yazicilar, const Bloklar &bloklar,
                            std::size_t ilkAlinmayan, Satirlari satirlari, int *yapilan)
{
    QSet<qint64> kalanlar;
    *yapilan = 0;
    for (const auto &y : yazicilar) {
        *yapilan += y.islenen;
        for (qsizetype i = y.islenen; i < y.idler.size(); ++i)
            kalanlar.insert(y.idler[i]);
    }
    for (std::size_t b = ilkAlinmayan; b < bloklar.size(); ++b)
        for (qint64 id : satirlari(bloklar[b]))
            kalanlar.insert(id);
    QList<qint64> kalan;
    for (qint64 id : idler)
        if (kalanlar.contains(id))
            kalan.push_back(id);
    return kalan;
}

// What the import road's log says when a run's writers stopped on lasting lock conflicts and
// its `kalan` rows go on one connection.
QString TekBaglantiyaDonusNedeni(qsizetype kalan);
// Logs (category rv.aktarim) that a writer of an import side by side gave up its batch on lock
// conflicts that outlasted the retries, leaving the rest to one connection.
void YaziciKilitlendiUyarisi();

class TransferDeposu
{
public:
    TransferDeposu(QSqlDatabase db, const AktarimAyarlari &ayarlar);

    // Every waiting transfer row, in date, time and id order (failed rows of earlier runs too).
    bool BekleyenSatirlar(QList<qint64> *idler, QString *hata = nullptr);
    // Imports the rows with these ids, in this order. A database error stops the run: the batch in
    // progress is rolled back and false returned; earlier batches stay committed.
    bool Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // The reason-code pass (NedenKodlari.h) on the caller's connection and, side by side on a
    // connection of its own, BekleyenSatirlar: the waiting rows as the pass leaves them. When no
    // second connection opens, one after the other on the caller's.
    bool NedenKodlariVeBekleyenler(NedenKoduSonucu *neden, QList<qint64> *idler, QString *hata = nullptr,
                                   const std::function<void(int islenen, int toplam)> &nedenIlerleme = {});
    // NedenKodlariVeBekleyenler followed by Isle, the reason rows counted as imported: the log
    // import road after its file, as the transfer screen runs it.
    bool NedenKodlariylaTumunuIsle(NedenKoduSonucu *neden, AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // BekleyenSatirlar followed by Isle.
    bool TumunuIsle(AktarimSayaclari &sayaclar, QString *hata = nullptr);
    // One transfer row.
    bool TransferKaydiIsle(qint64 id, AktarimSayaclari &sayaclar, QString *hata = nullptr);

    // Called after each committed batch with the rows done so far; answering false stops the run.
    std::function<bool(int islenen, int toplam)> ilerleme;
    // Called once, on the caller's thread, when writers side by side could not finish and the
    // rest of the run goes on one connection (with the reason).
    std::function<void(const QString &neden)> tekBaglantiyaDonuldu;

    // SQL statements sent by this store so far.
    qint64 KomutSayisi() const { return m_komut; }
    const AktarimSureleri &Sureler() const { return m_sureler; }
    // The transfer table with its database prefix, empty when the prefix is not a safe name.
    QString TransferTablosu() const;
    // Connections the last run imported on (1: the caller's alone).
    int KullanilanYazici() const { return m_kullanilanYazici; }
    // Rows per write statement that the last run ended with (it halves while a statement takes
    // more than a quarter of the connection's statement time-out).
    int SatirSiniri() const { return m_satirSiniri; }

private:
    struct Grup;
    struct Yazici;
    struct YaziciOrtami;
    struct Blok;

    QString transferVeritabani() const; // the prefix without its point
    bool sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata);
    // A write statement, timed: one that took more than a quarter of the statement time-out
    // halves the rows of the next ones, so that none comes near it.
    bool olculu(const std::function<bool()> &komut);
    bool sabitleriYukle(QString *hata);
    bool tabloyuTani(QString *hata);
    int yaziciSayisi(int satir) const;
    // The rows on the caller's connection alone, batch after batch.
    bool tekBaglantidaIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata);

    // Several writers side by side (see TransferDeposu.cpp). False with `*denenmedi` set when
    // they could not start (nothing done then, the caller imports alone).
    bool paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                     bool *denenmedi);
    // The card text of each of these rows.
    bool satirKartlari(const QList<qint64> &idler, SatirKartlari *kartlar, QString *hata);
    // Runs `is` on every writer's connection at once, on the writers' threads, while they wait to
    // start; false (with the first writer's error) when it failed on any. `is` says why it failed.
    static bool yazicilardaCalistir(YaziciOrtami &o, int yazici,
                                    const std::function<bool(int, QSqlDatabase, QString *)> &is, QString *hata);
    struct OnceBulunan;
    // The persons of these cards (the punches' cards of a run side by side): the personnel table
    // read on `db` and copies of its connection, the owners it gives, and the texts it does not
    // answer. Touches no member: the reader of NedenKodlariVeBekleyenler calls it on its thread.
    static bool sahipleriTablodanBul(QSqlDatabase db, const QStringList &kartlar, OnceBulunan *b, qint64 *komut,
                                     QString *hata);
    // KartSahipleriniBul with the card texts shared among the writers' connections.
    bool kartSahipleriniYanYanaBul(const QStringList &kartlar, YaziciOrtami &o, int yazici, QString *hata);
    // Each writer's share of the rows: blocks of persons (whose cards are looked up already;
    // `kartSahipleri` as KisiBloklarinaPaylastir's `bilinen`).
    void paylastir(const QList<qint64> &idler, const SatirKartlari &kartlar, const QList<qint64> &kartSahipleri,
                   int yazici, std::vector<Blok> &bloklar);
    // One writer's work on its own connection, batch after batch.
    void yaziciCalistir(Yazici &y, YaziciOrtami &o);

    // One batch in one transaction.
    bool grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata);
    // A batch's searches inside its transaction: its transfer rows claimed, the persons, plans,
    // movements and leaves it reads (movements and leaves locked).
    bool grubuAra(const QList<qint64> &idler, Grup &g, QString *hata);
    // A batch's decisions and writes inside the same transaction.
    bool grubuYaz(Grup &g, QString *hata);
    // Claims the batch's transfer rows (see TransferDeposu.cpp).
    bool transferSatirlariniAl(const QList<qint64> &idler, Grup &g, QString *hata);
    // Puts back, whole and marked, the rows of a batch claimed by deleting them that it rejected.
    bool reddedilenleriGeriKoy(const Grup &g, QString *hata);
    // The conditions that name these rows by their key: lists of single keys, or runs of
    // consecutive keys, each of at most SatirSiniri() rows.
    QStringList anahtarKosullari(const QString &kolon, const QList<qint64> &idler) const;
    bool yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri, QString *hata);
    // Deletes the paired rows and marks the rejected ones (a transfer table without transactions).
    bool satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, QString *hata);

    QSqlDatabase m_db;
    AktarimAyarlari m_ayarlar;
    AktarimDurumu m_sabit;    // the small tables and the persons found, kept for one run
    QSet<QString> m_sorulan;  // folded card texts already looked up in this run
    // The personnel table of a run side by side, which answers its digit cards (KartTablosu).
    std::shared_ptr<const KartTablosu> m_kartTablosu;
    QList<qint64> m_bekleyen; // the rows BekleyenSatirlar found last
    SatirKartlari m_kartlar;  // and their cards
    // Their persons, when NedenKodlariVeBekleyenler found them beside the reason-code pass.
    struct OnceBulunan {
        std::shared_ptr<const KartTablosu> tablo;
        AktarimDurumu sahipler; // kartSahibi and kisiler
        QStringList diger;      // the texts the table does not answer
        // The person of each card text given (0: none), -1 for those the table does not answer.
        QList<qint64> kartSahipleri;
    } m_onceBulunan;
    bool m_transferIslemsel = true;
    bool m_onayTipiVar = true;    // the transfer table has the verification column
    QStringList m_transferKolonlari; // the transfer table's stored columns, in its order
    bool m_kisiIndeksleri = true; // movements and leaves have their person index PersonelTarih
    bool m_sahiplen = false;      // batches claim their persons (KumeSahipligi.h)
    // A writer beside others: reads committed rows (no gap locks) and locks rows by key alone,
    // so that writers of separate persons never wait for one another.
    bool m_yanYana = false;
    int m_kullanilanYazici = 1;
    int m_satirSiniri;
    int m_zamanAsimiMs;
    qint64 m_komut = 0;
    AktarimSureleri m_sureler;
};
