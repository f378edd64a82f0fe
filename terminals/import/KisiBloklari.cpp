/*
 * Splits a large import among writer connections. It picks how many writers to use, assigns each
 * row to a block of persons, and supplies the log texts for when the writers fall back to one
 * connection.
 */
#include "terminals/import/KisiBloklari.h"

#include "terminals/import/AktarimSinirlari.h"

#include <QHash>
#include <QThread>
#include <algorithm>

using namespace AktarimSinirlari;

void YaziciKilitlendiUyarisi()
{
    qCWarning(lcAktarim).noquote() << QStringLiteral(
        "Kilit çakışması: yazıcının grubu bitirilemedi, kalan kayıtlar tek bağlantıya bırakıldı");
}

QString TekBaglantiyaDonusNedeni(qsizetype kalan)
{
    return QStringLiteral("Yan yana yazan bağlantılar kayıt kilitlerinde bekleşti; kalan %1 kayıt tek bağlantıyla "
                          "aktarılıyor")
        .arg(kalan);
}

int YanYanaYaziciSayisi(int istenen, qsizetype satir)
{
    // A set count wins but never exceeds the rows: 8 asked for 3 rows gives 3, and for 0 rows it
    // gives 1.
    if (istenen > 0)
        return int(std::min<qsizetype>(istenen, std::max<qsizetype>(1, satir)));
    if (satir < kYanYanaEnAz)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, kEnCokYazici);
}

QList<int> KisiBloklarinaPaylastir(const QList<qint64> &idler, const SatirKartlari &kartlar,
                                   const AktarimDurumu &sahipler, int yazici, QList<int> *kisiSayisi,
                                   const QList<qint64> *bilinen)
{
    // Whose punches: each row's card, and the persons found for the cards.
    QList<qint64> kartSahibi(kartlar.farkli.size());
    for (int i = 0; i < kartlar.farkli.size(); ++i)
        kartSahibi[i] = bilinen && i < bilinen->size() && (*bilinen)[i] >= 0
                            ? (*bilinen)[i]
                            : KartSahibiBul(sahipler, kartlar.farkli[i]);

    // Blocks of persons in id order, of about equal numbers of punches; punches of no person
    // (unknown cards, unreadable rows) are only marked and go round the writers. Counted by
    // card first: a run has far fewer cards than punches.
    QList<int> kartSatirlari(kartlar.farkli.size());
    // kartlar.sira needs at least one entry per id, and an entry of -1 adds to no card's count.
    for (int i = 0; i < idler.size(); ++i)
        if (kartlar.sira[i] >= 0)
            ++kartSatirlari[kartlar.sira[i]];
    QHash<qint64, int> kisiSatirlari;
    int kisili = 0;
    for (int c = 0; c < kartSahibi.size(); ++c)
        if (const qint64 kisi = kartSahibi[c]; kisi > 0 && kartSatirlari[c] > 0) {
            kisiSatirlari[kisi] += kartSatirlari[c];
            kisili += kartSatirlari[c];
        }
    QList<qint64> kisiler = kisiSatirlari.keys();
    std::sort(kisiler.begin(), kisiler.end());
    QHash<qint64, int> blogu;
    blogu.reserve(kisiler.size());
    int birikmis = 0;
    for (qint64 kisi : std::as_const(kisiler)) {
        // A person's block comes from the rows before it. With 2 writers and persons of 30, 50 and
        // 20 rows (100 in all), the blocks are 0*2/100 = 0, 30*2/100 = 0 and 80*2/100 = 1. A
        // person is never split, and since birikmis < kisili the block stays below yazici.
        blogu.insert(kisi, int(qint64(birikmis) * yazici / std::max(1, kisili)));
        birikmis += kisiSatirlari.value(kisi);
    }
    if (kisiSayisi) {
        *kisiSayisi = QList<int>(yazici);
        for (int w : std::as_const(blogu))
            ++(*kisiSayisi)[w];
    }
    QList<int> kartBlogu(kartSahibi.size(), -1);
    for (int c = 0; c < kartSahibi.size(); ++c)
        if (kartSahibi[c] > 0)
            kartBlogu[c] = blogu.value(kartSahibi[c]);
    QList<int> pay(idler.size(), -1);
    int sahipsiz = 0;
    // Rows with no card index, or whose card has a negative owner, keep -1. Rows whose card has
    // owner 0 go to the writers in turn.
    for (int i = 0; i < idler.size(); ++i)
        if (const int c = kartlar.sira[i]; c >= 0 && kartSahibi[c] >= 0) // else gone meanwhile
            pay[i] = kartSahibi[c] ? kartBlogu[c] : sahipsiz++ % yazici;
    return pay;
}
