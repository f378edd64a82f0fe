// rvbench izin: bulk leave ("Toplu İzin Atama") for N persons (default 2,000) over a week, as
// annual leave booked on each person's entitlement, then deleted again (the days given back);
// against a bulk load of the same rows alone (the floor of the work); then the annual-leave
// entitlements of everybody for a year ("Hakları Ata", twice: new rows, then replaced). Prints times, SQL
// statements of each run, the ratio to the bulk load beside its goal, the "SELECT 1" round trip of
// the same run, and peak memory.
#include "bench/BenchRegistry.h"
#include "core/IzinDeposu.h"
#include "core/YillikIzinDeposu.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

const QDate Bas(2024, 3, 4), Son(2024, 3, 10);

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList personel;
    for (int i = 1; i <= kisi; ++i)
        personel
            << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', 1, '2015-06-10')").arg(i).arg(i, 6, 10, QLatin1Char('0'));
    QString hata;
    for (const char *s : {"insert into tatiller (id, TatilAdi) values (5, 'Yıllık İzin')",
                          "insert into yillik_izin_ayarlari (id, Adi, Tipi, TatilID) values (1, 'Takvim', 1, 5)",
                          "insert into yillik_izin_planlari (IzinAyarID, Basla, Bitis, Miktar) values (1, 1, 50, 14)",
                          "insert into puantajgruplari (id, GrupAdi, YillikIzinHesapID) values (1, 'Merkez', 1)"}) {
        if (!Db::exec(db, QString::fromUtf8(s), {}, &hata)) {
            out << "error: " << hata << Qt::endl;
            return false;
        }
    }
    return insertRows(db, "insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values ",
                      personel, out);
}

int izin(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("izin"), &kisi, out))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchizin"));
    if (!benchVeritabani(tohum, out))
        return 1;
    out << "seeding " << kisi << " persons..." << Qt::endl;
    QSqlDatabase db = tohum.db();
    if (!tohumla(db, kisi, out))
        return 1;
    const double birSelect = selectOneMicros(db);
    resetPeakMemory();

    IzinDeposu::Istek i;
    i.baslangic = Bas;
    i.bitis = Son;
    i.tatilId = 5;
    i.aciklama = QStringLiteral("Toplu izin");
    i.tumPersonel = true;
    QList<IzinDeposu::Kisi> kisiler;
    QString hata;
    auto calistir = [&](const char *ad, double *ms, IzinDeposu::Sonuc *s) {
        const qint64 once = sessionQuestions(db);
        QElapsedTimer t;
        t.start();
        if (!IzinDeposu::TopluKisiler(db, i, QStringLiteral("1 = 1"), &kisiler, &hata) ||
            !IzinDeposu::TopluUygula(db, i, kisiler, true, {}, s, &hata)) {
            out << "error: " << hata << Qt::endl;
            return false;
        }
        *ms = double(t.nsecsElapsed()) / 1e6;
        const qint64 sorgu = sessionQuestions(db) - once - 1;
        out << ad << ": " << s->satir << " leave rows of " << s->kisi << " persons in " << msText(*ms) << " ms, "
            << sorgu << " statements (goal about 10), entitlements booked" << Qt::endl;
        return true;
    };
    // The floor: the same rows with every column the job writes, as one bulk load in one
    // transaction (timed up to its end, then rolled back). Loaded once before it is timed, as is a year row a person, so that
    // the tables' files have grown as a site's have and neither the floor nor the job pays for it.
    if (!IzinDeposu::TopluKisiler(db, i, QStringLiteral("1 = 1"), &kisiler, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    Db::BulkRows rows({QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("Basla"),
                       QStringLiteral("Bitis"), QStringLiteral("GunIciIzin"), QStringLiteral("TatilID"),
                       QStringLiteral("Aciklama"), QStringLiteral("NedenIzin")});
    Db::BulkRows haklar({QStringLiteral("PersonelID"), QStringLiteral("Tarih"), QStringLiteral("Kalan")});
    for (const IzinDeposu::Kisi &k : kisiler) {
        for (QDate d = Bas; d <= Son; d = d.addDays(1)) {
            rows.number(k.id).date(d).timeOfDay(0).timeOfDay(0).number(0).number(5).text(i.aciklama).number(0);
            rows.endRow();
        }
        haklar.number(k.id).date(QDate(2024, 1, 1)).number(14).endRow();
    }
    auto geriAlinanYukleme = [&](const QString &tablo, const Db::BulkRows &satirlar, double *ms) {
        QElapsedTimer t;
        t.start();
        const bool ok = Db::begin(db, &hata) && Db::bulkInsert(db, tablo, satirlar, &hata);
        *ms = double(t.nsecsElapsed()) / 1e6;
        Db::rollback(db);
        if (!ok)
            out << "error: " << hata << Qt::endl;
        return ok;
    };
    double isinma = 0;
    if (!geriAlinanYukleme(QStringLiteral("personel_izin_haklari"), haklar, &isinma) ||
        !geriAlinanYukleme(QStringLiteral("personelizin"), rows, &isinma))
        return 1;
    // The median of three loads, as the floor of one run of the job.
    QList<double> yuklemeler(3);
    for (double &ms : yuklemeler)
        if (!geriAlinanYukleme(QStringLiteral("personelizin"), rows, &ms))
            return 1;
    std::sort(yuklemeler.begin(), yuklemeler.end());
    const double yukle = yuklemeler.at(1);

    double yaz = 0, sil = 0;
    IzinDeposu::Sonuc s;
    if (!calistir("bulk leave, a week", &yaz, &s))
        return 1;
    const int satir = s.satir;
    i.mevcutlariSil = true;
    if (!calistir("bulk delete of the same", &sil, &s))
        return 1;
    out << "bulk load of the same " << rows.rowCount() << " rows alone (median of 3): " << msText(yukle)
        << " ms; bulk leave x" << QString::number(yaz / qMax(0.001, yukle), 'f', 2)
        << " of it (goal <= 3), its delete x" << QString::number(sil / qMax(0.001, yukle), 'f', 2) << Qt::endl;
    if (satir != kisi * 7)
        out << "warning: " << kisi * 7 << " rows were expected" << Qt::endl;

    // "Hakları Ata" for everybody over a year, as the entitlement screen runs it.
    YillikIzinDeposu::TopluHakIstegi h;
    h.baslangic = QDate(2024, 1, 1);
    h.bitis = QDate(2024, 12, 31);
    h.tumu = true;
    for (bool sil : {false, true}) {
        h.kayitVarsaSil = sil;
        const qint64 once = sessionQuestions(db);
        int yazilan = 0;
        QElapsedTimer t;
        t.start();
        if (!YillikIzinDeposu::TopluHakAta(db, h, &yazilan, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        out << (sil ? "entitlements of a year replaced: " : "entitlements of a year: ") << yazilan << " rows in "
            << msText(double(t.nsecsElapsed()) / 1e6) << " ms, " << sessionQuestions(db) - once - 1 << " statements"
            << Qt::endl;
    }
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("izin"), QStringLiteral("[--persons-count N]"), izin);

} // namespace
