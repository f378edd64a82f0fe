#pragma once
// The store of the log import: loads what the decisions of a batch of transfer rows read, runs
// the decisions row by row in order, and writes their effects in a few multi-row statements.
// This class is the entry of the road; its steps are in terminals/import/, a file each (the
// waiting rows, the card index, the reason-code pass beside the read, the writers side by side,
// a batch's claim, searches, decisions and writes), as the private part below lists them.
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
#include "terminals/import/AktarimSayaclari.h"
#include "terminals/import/BekleyenSatirlar.h"
#include "terminals/import/GrupAlma.h"
#include "terminals/import/GrupYazma.h"
#include "terminals/import/KartDizini.h"
#include "terminals/import/KisiBloklari.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <vector>

namespace Db {
class RawRow;
}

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
    struct OnceBulunan;
    struct YanOkuma;
    struct KisiGunleri;

    // ---- TransferDeposu.cpp: the entry, the run's constants, one connection's batches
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

    // ---- import/NedenKoduGecisi.cpp: the reason-code pass with the waiting rows read beside it
    // The waiting rows (and for a run side by side their persons) read on a connection of its
    // own, on the calling thread: NedenKodlariVeBekleyenler runs it on a thread beside the pass.
    void bekleyenleriYanindaOku(const QString &tablo, YanOkuma *o) const;
    // The rows read beside the pass, those the pass deleted left out, as the run's waiting rows.
    void silinenleriCikar(const NedenKoduSonucu &neden, YanOkuma &o);

    // ---- import/Yazicilar.cpp: several writers side by side
    // False with `*denenmedi` set when they could not start (nothing done then, the caller
    // imports alone).
    bool paralelIsle(const QList<qint64> &idler, int yazici, AktarimSayaclari &sayaclar, QString *hata,
                     bool *denenmedi);
    // The card text of each of these rows.
    bool satirKartlari(const QList<qint64> &idler, SatirKartlari *kartlar, QString *hata);
    // The persons of a run's cards, once the writers are connected: those found beside the
    // reason-code pass (or found now) into m_sabit, the rest asked on the writers' connections.
    // `kartSahipleri` gets the person of each card text as paylastir takes it.
    bool yazicilarinKisileriniBul(const QList<qint64> &idler, const SatirKartlari &kartlar, YaziciOrtami &o, int yazici,
                                  QList<qint64> *kartSahipleri, QString *hata);
    // Runs `is` on every writer's connection at once, on the writers' threads, while they wait to
    // start; false (with the first writer's error) when it failed on any. `is` says why it failed.
    static bool yazicilardaCalistir(YaziciOrtami &o, int yazici,
                                    const std::function<bool(int, QSqlDatabase, QString *)> &is, QString *hata);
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
    // One writer's work on its own connection: the jobs before the start, then its blocks.
    void yaziciCalistir(Yazici &y, YaziciOrtami &o);
    // A writer's wait for the start, running the jobs given meanwhile; whether it is to work,
    // with the number of writers that do.
    bool baslamayiBekle(Yazici &y, YaziciOrtami &o, const QString &ad, bool acildi, int *yazici) const;
    // A writer's blocks, batch after batch, on the connection `ad`, as a store of its own.
    void bloklariIsle(Yazici &y, YaziciOrtami &o, const QString &ad, int yazici);
    // The rows no writer committed, on the caller's connection alone, after the writers kept
    // meeting each other's locks.
    bool kalaniTekBaglantidaIsle(const QList<qint64> &idler, const std::vector<Yazici> &yazicilar,
                                 const YaziciOrtami &o, AktarimSayaclari &sayaclar, QString *hata);

    // ---- import/GrupIsle.cpp: one batch in one transaction, and its decisions
    bool grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata);
    // A batch's decisions and writes inside the same transaction.
    bool grubuYaz(Grup &g, QString *hata);

    // ---- import/GrupAlma.cpp: a batch's claim and the putting back of its rejected rows
    // Claims the batch's transfer rows (see GrupAlma.cpp).
    bool transferSatirlariniAl(const QList<qint64> &idler, Grup &g, QString *hata);
    // Puts back, whole and marked, the rows of a batch claimed by deleting them that it rejected.
    bool reddedilenleriGeriKoy(const Grup &g, QString *hata);
    // The conditions that name these rows by their key: lists of single keys, or runs of
    // consecutive keys, each of at most SatirSiniri() rows.
    QStringList anahtarKosullari(const QString &kolon, const QList<qint64> &idler) const;

    // ---- import/GrupOkuma.cpp: a batch's searches inside its transaction
    // Its transfer rows claimed, the persons, plans, movements and leaves it reads (movements and
    // leaves locked).
    bool grubuAra(const QList<qint64> &idler, Grup &g, QString *hata);
    // A statement of the batch's searches, counted.
    bool oku(const QString &metin, const QVariantList &degerler, const std::function<void(const Db::RawRow &)> &satir,
             QString *hata);
    bool planlariOku(const KisiGunleri &k, const QList<qint64> &gruplar, AktarimDurumu &d, QString *hata);
    bool hareketleriVeIzinleriOku(const KisiGunleri &k, AktarimDurumu &d, QString *hata);
    // The rows of `tablo` of the batch's persons and days, locked: by person lists and a range of
    // days alone, beside other writers by named days and then by key.
    bool kilitliOku(const KisiGunleri &k, const QString &tablo, const QString &idKolonu, const QString &kolonlar,
                    const QString &kosul, const std::function<bool(const Db::RawRow &)> &halaUyar,
                    const std::function<void(const Db::RawRow &)> &satir, QString *hata);

    // ---- import/GrupYazma.cpp: a batch's writes and deletes
    bool yaz(const AktarimDurumu &d, const QSet<qint64> &hareketIdleri, const QSet<qint64> &izinIdleri, QString *hata);
    // Deletes the paired rows and marks the rejected ones (a transfer table without transactions).
    bool satirlariBitir(const QList<qint64> &silinen, const QMap<int, QList<qint64>> &hatalar, QString *hata);

    QSqlDatabase m_db;
    AktarimAyarlari m_ayarlar;
    AktarimDurumu m_sabit;   // the small tables and the persons found, kept for one run
    QSet<QString> m_sorulan; // folded card texts already looked up in this run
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
    bool m_onayTipiVar = true;       // the transfer table has the verification column
    QStringList m_transferKolonlari; // the transfer table's stored columns, in its order
    bool m_kisiIndeksleri = true;    // movements and leaves have their person index PersonelTarih
    bool m_sahiplen = false;         // batches claim their persons (KumeSahipligi.h)
    // A writer beside others: reads committed rows (no gap locks) and locks rows by key alone,
    // so that writers of separate persons never wait for one another.
    bool m_yanYana = false;
    int m_kullanilanYazici = 1;
    int m_satirSiniri;
    int m_zamanAsimiMs;
    qint64 m_komut = 0;
    AktarimSureleri m_sureler;
};
