// rvbench personel: the personnel card on a workplace of N persons (default 2,000), each with a
// photograph, a month of movements, leave, wages, extra incomes and advances. Prints the time to
// open the card, to scroll its list to the last person, and to move the focus through 100 persons
// with every detail tab reading (the worst case: all detail grids shown), with the statements per
// move, the "SELECT 1" round trip of the same run and peak memory.
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

// Seeds the database through one connection: draws a photograph, gathers the value tuples of each
// table, and sends them as multi-row INSERTs. It then sets the photograph on every person with one
// bound UPDATE. It returns false at the first failing statement, after that statement has written
// its error to out.
bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    // The gradient gives the JPEG real content. Each channel stays within 0..255: x runs to 119,
    // so x * 2 is at most 238, and y is at most 149.
    QImage foto(120, 150, QImage::Format_RGB32);
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            foto.setPixel(x, y, qRgb(x * 2, y, (x * y) % 255));
    QByteArray jpeg;
    // The buffer writes straight into jpeg, so after save the array holds the encoded file bytes.
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    foto.save(&b, "JPG", 85);

    // Persons are deleted first so that the explicit IDs starting at 1 cannot meet rows already in
    // the initial database.
    QStringList sql = {"delete from personel", "insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')",
                       "insert into puantajgruplari (id, GrupAdi, GunlukSaat) values (1, 'Gündüz', '08:00')",
                       "insert into tatiller (id, TatilAdi) values (1, 'Yıllık İzin')"};
    QStringList personel, hareket, izin, ucret, prim, avans;
    for (int i = 1; i <= kisi; ++i) {
        // For i = 7 this gives ID 7, KartNo '000007', Kurum 2 (1 + 7 % 2), TCKimlikNo
        // '12345678907' and an IBAN ending in 7. Kurum alternates between the two companies
        // inserted above.
        personel << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad%1', 'S%1', 1, %3, 'Operatör', '2020-01-01', "
                                   "'1234567890%4', 'İstanbul', '0532 000 00 00', 'TR00000000000000000000%4')")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 2)
                        .arg(i % 10);
        // November 2026 starts on a Sunday, so skipping days 1, 8, 15, 22 and 29 leaves 25
        // movements per person. With 2,000 persons that is 50,000. For g = 13 the times are
        // '07:53' and '17:03'.
        for (int g = 1; g <= 30; ++g) {
            const QDate d(2026, 11, g);
            if (d.dayOfWeek() == 7)
                continue;
            hareket << QStringLiteral("(%1, '%2', '07:5%3', '17:0%3', 1, 2)")
                           .arg(i)
                           .arg(d.toString(Qt::ISODate))
                           .arg(g % 10);
        }
        // Each person has one leave day, from October 10 to October 24 by i % 15.
        izin << QStringLiteral("(%1, '2026-10-%2', 1, 0)").arg(i).arg(10 + i % 15);
        // Each person gets two wage rows, one in 2026 and one in 2025.
        ucret << QStringLiteral("(%1, '2026-01-01', 30000, 1000, 125)").arg(i)
              << QStringLiteral("(%1, '2025-01-01', 25000, 833.33333, 104.16667)").arg(i);
        prim << QStringLiteral("(%1, '2026-11-15', 250, 'Prim')").arg(i);
        avans << QStringLiteral("(%1, '2026-11-05', 1000, 'Avans')").arg(i);
    }
    // Cuts a list into INSERTs of at most 2,000 tuples each. The 50,000 movements, for example,
    // become 25 statements.
    auto toplu = [&](const QString &bas, const QStringList &degerler) {
        for (int i = 0; i < degerler.size(); i += 2000)
            sql << bas + degerler.mid(i, 2000).join(',');
    };
    toplu("insert into personel (ID, KartNo, Adi, Soyadi, SicilNo, HesapGrupKodu, Kurum, Unvani, GirisTarihi, "
          "TCKimlikNo, Adres_IL, CepTelNo, IBAN) values ",
          personel);
    toplu("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID) values ",
          hareket);
    toplu("insert into personelizin (PersonelId, Tarih, TatilID, GunIciIzin) values ", izin);
    toplu("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti, GunlukUcreti, SaatlikUcreti) values ",
          ucret);
    toplu("insert into personelekgelirler (PersonelId, Tarih, Ucret, Aciklama) values ", prim);
    toplu("insert into personelkesintiler (PersonelId, Tarih, Ucret, Aciklama) values ", avans);
    // Statements run in list order: the delete, the lookup rows, the persons, then the detail rows
    // that refer to them.
    for (const QString &s : sql) {
        if (!benchExec(db, s, out))
            return false;
    }
    QString hata;
    // The photograph goes in as one bound parameter for all rows, so the blob is never written
    // into the statement text.
    if (!Db::exec(db, QStringLiteral("update personel set Resim = ?"), {jpeg}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    // The KiB figure is integer division and rounds down.
    out << "seeded: " << kisi << " persons with a " << jpeg.size() / 1024 << " KiB photograph each, " << hareket.size()
        << " movements" << Qt::endl;
    return true;
}

QString ms(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral(" ms");
}

// Returns 2 on bad arguments, 1 when seeding, connecting or the focus walk fails, and 0 after
// printing the results.
int personel(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("personel"), &kisi, out, 100))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchpersonel"));
    if (!benchVeritabani(tohum, out) || !tohumla(tohum.db(), kisi, out))
        return 1;

    TDatalar d;
    if (!benchBaglan(d, tohum.settings(), out))
        return 1;
    // This round trip is the unit used below to express the cost of one move.
    const double birSelect = selectOneMicros(d.Baglanti.db());

    // Opening: the card reads its list, its code lists and the first person's details; scrolling
    // to the last person reads the rest of the list in chunks.
    auto form = std::make_unique<TPersonelForm>(nullptr, &d);
    ListeEkraniOlcumu o;
    o.ac(form.get(), d.PersonelTable);
    o.sonaKaydir(form->tv_Personel, d.PersonelTable);

    // Every detail reads at each move, as if every tab were shown at once.
    const QList<DatasetModel *> detaylar = {&d.HareketTable, &d.IzinTable,       &d.AvansTable,          &d.PrimTable,
                                            &d.UcretTable,   &d.YillikIzinTable, &d.PersonelMalzemeTable};
    // Every detail dataset is marked shown, so each focus change reads all seven of them.
    for (DatasetModel *k : detaylar)
        k->setShown(true);
    const qint64 onceki = sessionQuestions(d.Baglanti.db());
    if (!o.gez(form->tv_Personel, d.PersonelTable,
               [&](int satir) { return d.PersonelTable.currentRow() == satir && !d.HareketTable.isStale(); })) {
        out << "error: the focus did not follow" << Qt::endl;
        return 1;
    }
    const qint64 sorgu = sessionQuestions(d.Baglanti.db()) - onceki - 1;
    for (DatasetModel *k : detaylar)
        k->setShown(false);
    form->close();

    out << "persons: " << kisi << "  read at opening: " << o.ilkOkunan << Qt::endl;
    out << "open the card: " << msGoal(o.acilis) << Qt::endl;
    out << "scroll the list to the last person: " << ms(o.kaydirma) << Qt::endl;
    // The mean in ms times 1000 gives µs, which is divided by the SELECT 1 time. A mean of 3.50 ms
    // against a 50 µs round trip prints 70.0.
    out << "move through 100 persons, every detail reading: mean " << ms(o.ortalama()) << ", median " << ms(o.medyan())
        << ", p95 " << ms(o.p95()) << ", max " << msGoal(o.enUzun()) << "  ("
        << QString::number(o.ortalama() * 1000.0 / birSelect, 'f', 1) << " SELECT 1 round trips a move)" << Qt::endl;
    // The counter difference is spread over the recorded moves to give statements per move.
    out << "SQL statements a move: " << QString::number(double(sorgu) / o.hamleler.size(), 'f', 1) << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

// Registers the bench under "personel" with its usage text when the program starts.
BenchRegistry::Add kayit(QStringLiteral("personel"), QStringLiteral("[--persons-count N]"), personel);

} // namespace
