// rvbench excelavans: the Excel import of money entries of a sheet of N rows (default 10,000)
// over 2,000 persons: reading the .xlsx into rows, and the import (matching each row to its
// person, the rights, writing), with "Mevcut Kayıtları Sil" off and on. Prints seconds, SQL
// statements per row, the "SELECT 1" round trip of the same run and peak memory.
#include "bench/BenchRegistry.h"
#include "core/ExcelAvansDeposu.h"
#include "platform/db/Database.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

int excelAvans(const QStringList &args)
{
    QTextStream out(stdout);
    int satir = 10000;
    if (args.size() == 2 && args[0] == QLatin1String("--rows")) {
        satir = args[1].toInt();
    } else if (!args.isEmpty()) {
        out << "usage: rvbench excelavans [--rows N]" << Qt::endl;
        return 2;
    }
    if (satir <= 0) {
        out << "usage: rvbench excelavans [--rows N] (N above 0)" << Qt::endl;
        return 2;
    }
    const int kisi = 2000;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchexcelavans"));
    if (!benchVeritabani(tohum, out))
        return 1;
    QSqlDatabase db = tohum.db();
    QStringList personel;
    for (int i = 1; i <= kisi; ++i)
        personel << QStringLiteral("(%1, '%2', 'S%1', 'Ad%1', 'Soyad%1', %3)")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 3);
    if (!insertRows(db, QStringLiteral("insert into personel (ID, KartNo, SicilNo, Adi, Soyadi, Kurum) values "),
                    personel, out))
        return 1;

    // A heading row, then entries: the card as a number (leading zeros lost), every 50th as a
    // text with its zeros, dates over a month, amounts as numbers and as Turkish texts.
    QList<QVariantList> sayfa = {{"Kart No", "Sicil No", "Adı", "Soyadı", "Tarih", "Tutar"}};
    for (int r = 0; r < satir; ++r) {
        const int k = 1 + r % kisi;
        const QVariant kart =
            r % 50 == 0 ? QVariant(QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'))) : QVariant(k);
        const QVariant tutar =
            r % 2 ? QVariant(100.0 + r % 900 + 0.25) : QVariant(QStringLiteral("%1,50").arg(r % 700));
        sayfa << QVariantList{kart,
                              QStringLiteral("S%1").arg(k),
                              QStringLiteral("Ad%1").arg(k),
                              QStringLiteral("Soyad%1").arg(k),
                              QDate(2026, 11, 1 + r % 30),
                              tutar};
    }
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("avans.xlsx"));
    if (!writeXlsx(yol, sayfa)) {
        out << "error: the sheet could not be written" << Qt::endl;
        return 1;
    }
    const double birSelect = selectOneMicros(db);
    out << "excelavans: " << satir << " rows, " << kisi << " persons" << Qt::endl;

    resetPeakMemory();
    QElapsedTimer t;
    t.start();
    QList<ExcelAvansDeposu::Satir> satirlar;
    QString hata;
    if (!ExcelAvansDeposu::SayfaOku(yol, 2, &satirlar, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double okuma = t.nsecsElapsed() / 1e9;
    out << "read the sheet: " << QString::number(okuma, 'f', 3) << " s (" << satirlar.size() - 1 << " entries)"
        << Qt::endl;

    for (bool sil : {false, true}) {
        ExcelAvansDeposu::Istek i;
        i.tablo = QStringLiteral("PersonelKesintiler");
        i.bordroId = 3;
        i.aciklama = QStringLiteral("Kasım avansı");
        i.mevcutlariSil = sil;
        i.yetkiKosulu = QStringLiteral("`p`.`Kurum` IN (1,2)");
        ExcelAvansDeposu::Sonuc s;
        const qint64 once = sessionQuestions(db);
        t.restart();
        if (!ExcelAvansDeposu::Aktar(db, i, satirlar, &s, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        const double sure = t.nsecsElapsed() / 1e9;
        const qint64 deyim = sessionQuestions(db) - once - 1;
        out << "import" << (sil ? " with Mevcut Kayıtları Sil" : "") << ": " << QString::number(sure, 'f', 3) << " s, "
            << s.yazilan << " rows written, " << s.atlananlar.size() << " passed over, "
            << QString::number(double(deyim) / satir, 'f', 4) << " statements per row (" << deyim << " in all), "
            << QString::number(sure * 1e6 / satir, 'f', 1) << " us per row" << Qt::endl;
    }
    out << "baseline: SELECT 1 round trip " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() / 1024 << " MiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("excelavans"), QStringLiteral("[--rows N]"), excelAvans);

} // namespace
