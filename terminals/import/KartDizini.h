#pragma once
// The card index of the log import: the persons holding the punches' cards (KartNo or KartNo2),
// asked of the server in bounded lists, or for a large run read from the personnel table whole.
#include "terminals/TransferKaydiIsle.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>
#include <vector>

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
// The leading-zero variants of the cards that `durum` holds no person for yet.
QStringList BulunmayanlarinDenemeleri(const QStringList &kartlar, const AktarimDurumu &durum);
// The card texts of a batch's rows that can pair (valid day and time, a card), each text once (a
// batch looks at a card once however many punches carry it), and the first and last day among them.
QStringList SatirlarinKartlari(const QVector<TransferSatiri> &satirlar, QDate *enErken, QDate *enGec);
