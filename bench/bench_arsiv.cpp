// rvbench arsiv: the archive of deleted personnel with N archived persons (default 2,000), each
// with a year of archived movements, and one live person with a year of rows in every
// per-person table. Prints the time to open the archive screen, to scroll it to the last person
// and to move through 100 of them; the time and the statements of archiving the live person and
// of restoring him again; the "SELECT 1" round trip of the same run and peak memory.
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/SilinenPersonelDeposu.h"
#include "core/SilinenPersonelUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

// The working days of 2026 (Monday to Saturday).
QList<QDate> isGunleri()
{
    // 2026 starts on a Thursday and has 52 Sundays, so the list holds 313 days.
    QList<QDate> l;
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
        if (d.dayOfWeek() != 7)
            l << d;
    return l;
}

// Runs the statements in order and stops at the first failure, whose message benchExec has already
// printed.
bool calistir(QSqlDatabase db, const QStringList &sql, QTextStream &out)
{
    for (const QString &s : sql) {
        if (!benchExec(db, s, out))
            return false;
    }
    return true;
}

// Inserts `degerler` in batches under `bas`.
void toplu(QStringList &sql, const QString &bas, const QStringList &degerler)
{
    // Adds nothing when `degerler` is empty, so callers may pass lists that may be empty.
    for (int i = 0; i < degerler.size(); i += 2000)
        sql << bas + degerler.mid(i, 2000).join(',');
}

// Each archived person gets one movement per working day, 313 rows. The rows are flushed once
// 20,000 have accumulated, after 64 persons, which keeps the pending SQL bounded. The archived
// persons themselves are inserted only at the end, after all their movements.
bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    const QList<QDate> gunler = isGunleri();
    QStringList sql = {"delete from personel", "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')"};
    QStringList arsiv, hareket;
    for (int i = 1; i <= kisi; ++i) {
        // Person i gets old id 100000+i, card 'A' plus i padded to six digits, and company 1 + i %
        // 2, so odd ids get company 2 and even ids get company 1.
        arsiv << QStringLiteral("(%1, %2, 'A%3', 'Ad%1', 'Soyad%1', 'S%1', %4, '2020-01-01', '2026-12-31')")
                     .arg(i)
                     .arg(100000 + i)
                     .arg(i, 6, 10, QLatin1Char('0'))
                     .arg(1 + i % 2);
        for (const QDate &g : gunler)
            hareket << QStringLiteral("(%1, '%2', '08:00', '17:00', 1, 2)").arg(i).arg(g.toString(Qt::ISODate));
        if (hareket.size() >= 20000) {
            toplu(sql,
                  "insert into silinen_hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, "
                  "CikisCihazID) values ",
                  hareket);
            hareket.clear();
            // The first flush also runs the opening delete and the company rows, because `sql`
            // still holds them.
            if (!calistir(db, sql, out))
                return false;
            sql.clear();
        }
    }
    toplu(sql,
          "insert into silinen_personel (ID, EskiID, KartNo, Adi, Soyadi, SicilNo, Kurum, GirisTarihi, "
          "CikisTarihi) values ",
          arsiv);
    toplu(
        sql,
        "insert into silinen_hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID) values ",
        hareket);

    // The live person: a year of movements, leave, wages, money rows and calculated results.
    sql << "insert into personel (ID, KartNo, Adi, Soyadi, Kurum, GirisTarihi, IBAN, Notlar) values "
           "(1, '000001', 'Ayşe', 'Kaya', 1, '2020-01-01', 'TR00000000000000000000001', 'Not')";
    QStringList h, sonuc, izin, para;
    for (const QDate &g : gunler) {
        const QString t = g.toString(Qt::ISODate);
        h << QStringLiteral("(1, '%1', '08:00', '17:00', 1, 2)").arg(t);
        for (int b = 1; b <= 4; ++b)
            sonuc << QStringLiteral("(1, '%1', '08:00', '17:00', %2, 120, 250.5, 'Satır', %2)").arg(t).arg(b);
        // Leave and money rows only on the 15th, and only in months where the 15th is not a
        // Sunday.
        if (g.day() == 15) {
            izin << QStringLiteral("(1, '%1', 1, 0)").arg(t);
            para << QStringLiteral("(1, '%1', 250, 'Prim')").arg(t);
        }
    }
    toplu(sql, "insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID) values ",
          h);
    toplu(sql,
          "insert into hesap_sonuclari (personel_id, tarih, giris, cikis, bordro_id, dakika, miktar, aciklama, "
          "satirno) values ",
          sonuc);
    toplu(sql, "insert into personelizin (PersonelId, Tarih, TatilID, GunIciIzin) values ", izin);
    toplu(sql, "insert into personelekgelirler (PersonelId, Tarih, Ucret, Aciklama) values ", para);
    // The same rows serve as both additions and deductions.
    toplu(sql, "insert into personelkesintiler (PersonelId, Tarih, Ucret, Aciklama) values ", para);
    sql << "insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values (1, '2026-01-01', 30000)";
    if (!calistir(db, sql, out))
        return false;
    out << "seeded: " << kisi << " archived persons with " << gunler.size() << " archived movements each; a live "
        << "person with " << h.size() << " movements and " << sonuc.size() << " calculated result rows" << Qt::endl;
    return true;
}

QString ms(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

// Exit codes: 2 for bad arguments, 1 for a failed step, 0 when every figure was printed.
int arsiv(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("arsiv"), &kisi, out, 100))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("bencharsiv"));
    if (!benchVeritabani(tohum, out) || !tohumla(tohum.db(), kisi, out))
        return 1;

    TDatalar d;
    if (!benchBaglan(d, tohum.settings(), out))
        return 1;
    QSqlDatabase db = d.Baglanti.db();
    const double birSelect = selectOneMicros(db);
    // Resets the peak after seeding and connecting, so peak memory covers the archiving, the
    // restore and the screen.
    resetPeakMemory();

    // Archiving the live person and restoring him, each in its transaction.
    QElapsedTimer t;
    qint64 sorgu = sessionQuestions(db);
    t.start();
    SilinenPersonelDeposu::Sonuc s;
    if (!SilinenPersonelDeposu::Arsivle(db, 1, &s)) {
        out << "error: " << s.hataKodu << " " << s.hata << Qt::endl;
        return 1;
    }
    const double arsivleme = double(t.nsecsElapsed()) / 1e6;
    // Minus 1 for the status query that takes the second reading, which the counter also includes.
    const qint64 arsivSorgu = sessionQuestions(db) - sorgu - 1;
    sorgu = sessionQuestions(db);
    t.restart();
    // The restore uses the archive id that Arsivle wrote into `s`, and reuses `s` for its own
    // result.
    if (SilinenPersonelDeposu::GeriAl(db, s.arsivId, &s) != SilinenPersonelDeposu::GeriAlma::Tamam) {
        out << "error: " << s.hataKodu << " " << s.hata << Qt::endl;
        return 1;
    }
    const double geriAlma = double(t.nsecsElapsed()) / 1e6;
    const qint64 geriSorgu = sessionQuestions(db) - sorgu - 1;

    // The archive screen over the archived persons.
    auto form = std::make_unique<TSilinenPersonelForm>(nullptr, &d);
    DatasetModel &a = d.SilinenPersonelTable;
    ListeEkraniOlcumu o;
    o.ac(form.get(), a);
    o.sonaKaydir(form->SilinenGrid, a);
    // The focus counts as having followed when the model's current row is the row just set in the
    // view.
    if (!o.gez(form->SilinenGrid, a, [&](int satir) { return a.currentRow() == satir; })) {
        out << "error: the focus did not follow" << Qt::endl;
        return 1;
    }
    form->close();

    out << "archived persons: " << kisi << "  read at opening: " << o.ilkOkunan << Qt::endl;
    out << "open the archive: " << msGoal(o.acilis) << Qt::endl;
    out << "scroll the list to the last person: " << ms(o.kaydirma) << Qt::endl;
    out << "move through 100 archived persons: mean " << ms(o.ortalama()) << ", p95 " << ms(o.p95()) << ", max "
        << ms(o.enUzun()) << Qt::endl;
    out << "archive a person with a year of rows: " << msGoal(arsivleme) << ", " << arsivSorgu << " SQL statements ("
        << QString::number(arsivleme * 1000.0 / birSelect, 'f', 0) << " SELECT 1 round trips)" << Qt::endl;
    out << "restore him: " << ms(geriAlma) << ", " << geriSorgu << " SQL statements ("
        << QString::number(geriAlma * 1000.0 / birSelect, 'f', 0) << " SELECT 1 round trips)" << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

// Registers the "arsiv" command during static initialization, before main runs.
BenchRegistry::Add kayit(QStringLiteral("arsiv"), QStringLiteral("[--persons-count N]"), arsiv);

} // namespace
