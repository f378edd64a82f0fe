// rvbench grid: the screen foundation at the sizes a workplace has, offscreen. Each step is timed
// from the action to the end of the event-loop work it causes (layout and paint included):
//   - a grid opened on the movements (--movements N, default 100,000) and scrolled to its end;
//   - the personnel dataset moved through 100 persons with every detail dataset open (the
//     thirteen of the personnel card, cafeteria and door access included), once with one detail
//     grid shown, once with all of them shown;
//   - a search typed letter by letter into the personnel selection over --persons N (default
//     2,000) persons, and into a grid's filter row over the same persons.
// Prints the number of steps, the mean and the slowest step of each.
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// Persons with Turkish names in departments, a wage, leave, advances, incomes, special plans,
// entitlements, assets, meals and door rows each, and the movements spread over them.
bool tohumla(QSqlDatabase db, int kisi, int hareket, QTextStream &out)
{
    static const char *const adlar[] = {"Ahmet",   "Ayşe",   "Mehmet",  "Fatma", "Mustafa", "Emine", "Ali",    "Hatice",
                                        "Hüseyin", "Zeynep", "İbrahim", "Elif",  "Hasan",   "Şule",  "Çağlar", "Özge"};
    static const char *const soyadlar[] = {"Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın",
                                           "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara",   "Koç",    "Kurt"};
    QStringList personel, ayrinti[9];
    for (int i = 1; i <= kisi; ++i) {
        personel << QStringLiteral("(%1, '%2', '%3', '%4', %5, 1)")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(QString::fromUtf8(adlar[i % 16]), QString::fromUtf8(soyadlar[(i / 16) % 16]))
                        .arg(1 + i % 5);
        for (int k = 0; k < 3; ++k)
            for (QStringList &l : ayrinti)
                l << QStringLiteral("(%1, '%2')").arg(i).arg(QDate(2024, 1 + k, 1 + i % 28).toString(Qt::ISODate));
    }
    QStringList hareketler;
    for (int h = 0; h < hareket; ++h)
        hareketler << QStringLiteral("(%1, '%2', '08:%3', '17:%4')")
                          .arg(1 + h % kisi)
                          .arg(QDate(2020, 1, 1).addDays(h / kisi).toString(Qt::ISODate))
                          .arg(h % 60, 2, 10, QLatin1Char('0'))
                          .arg((h * 7) % 60, 2, 10, QLatin1Char('0'));
    return insertRows(db, "insert into departmanlar (id, Adi) values ",
                      {"(1,'Üretim')", "(2,'Depo')", "(3,'Satış')", "(4,'Muhasebe')", "(5,'Kalite')"}, out) &&
           insertRows(db, "insert into personel (ID, KartNo, Adi, Soyadi, Departman, HesapGrupKodu) values ", personel,
                      out) &&
           insertRows(db, "insert into personel_ucretleri (PersonelID, Tarih) values ", ayrinti[0], out) &&
           insertRows(db, "insert into personelizin (PersonelID, Tarih) values ", ayrinti[1], out) &&
           insertRows(db, "insert into personelkesintiler (PersonelID, Tarih) values ", ayrinti[2], out) &&
           insertRows(db, "insert into personelekgelirler (PersonelID, Tarih) values ", ayrinti[3], out) &&
           insertRows(db, "insert into personel_ozel_planlari (PersonelID, Tarih) values ", ayrinti[4], out) &&
           insertRows(db, "insert into personel_izin_haklari (PersonelID, Tarih) values ", ayrinti[5], out) &&
           insertRows(db, "insert into personel_malzemeler (PersonelID, VerilisTarihi) values ", ayrinti[6], out) &&
           insertRows(db, "insert into yemekhareket (PersonelID, Tarih) values ", ayrinti[7], out) &&
           insertRows(db, "insert into access_hareketler (PersonelID, Tarih) values ", ayrinti[8], out) &&
           insertRows(db, "insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values ", hareketler, out);
}

// Scrolling a grid over every movement to its last row, a page-end at a time as a user does.
void hareketIzgarasi(const QString &baglanti, QTextStream &out)
{
    DatasetModel hareket(QStringLiteral("HareketTable"), baglanti,
                         QStringLiteral("select * from hareketler order by Tarih, GirisSaat, CikisSaat"));
    DataGrid grid;
    grid.resize(1000, 700);
    // The baseline: the same query read whole by a plain query, as the grid once did. Each is
    // measured three times in turn: the first read after the seeding varies with what the server
    // is still flushing, and one sample of it said little.
    Adimlar ac, kaydir, taban;
    for (int k = 0; k < 3; ++k) {
        taban.olc([&] {
            QSqlQuery q(Db::connection(baglanti));
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from hareketler order by Tarih, GirisSaat, CikisSaat"));
            while (q.next())
                q.value(0);
        });
        if (k > 0)
            hareket.close();
        ac.olc([&] {
            hareket.open();
            grid.setModel(&hareket);
            grid.show();
        });
    }
    const auto sirali = [](QList<double> l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    const QList<double> acMs = sirali(ac.ms), tabanMs = sirali(taban.ms);
    QScrollBar *dikey = grid.view()->verticalScrollBar();
    while (hareket.canFetchMore() || dikey->value() < dikey->maximum())
        kaydir.olc([&] { grid.view()->scrollToBottom(); });
    out << "open a grid on " << hareket.resultSize() << " movements, min / median / max of 3: "
        << QString::number(acMs.first(), 'f', 1) << " / " << msGoal(acMs.at(1)) << " / "
        << QString::number(acMs.last(), 'f', 1) << " ms (median " << QString::number(acMs.at(1) / tabanMs.at(1), 'f', 2)
        << " x reading the same query whole, which takes " << QString::number(tabanMs.first(), 'f', 1) << " / "
        << QString::number(tabanMs.at(1), 'f', 1) << " / " << QString::number(tabanMs.last(), 'f', 1) << " ms)"
        << Qt::endl;
    out << "scroll it to its end: " << kaydir.ozet() << "; slowest step "
        << msGoal(kaydir.ms.isEmpty() ? 0 : *std::max_element(kaydir.ms.begin(), kaydir.ms.end())) << Qt::endl;
    Adimlar son;
    son.olc([&] { grid.view()->setCurrentIndex(grid.proxy()->index(grid.shownRowCount() - 1, 1)); });
    out << "go to its last row: " << son.ozet() << Qt::endl;
}

// The personnel dataset moved through 100 persons with every detail open.
void detaylar(TDatalar &d, QTextStream &out)
{
    const QList<DatasetModel *> detay = {&d.UcretTable,       &d.HareketTable,         &d.IzinTable,
                                         &d.PrimTable,        &d.AvansTable,           &d.OzelPlanTable,
                                         &d.YillikIzinTable,  &d.PersonelMalzemeTable, &d.YemekHaklariTable,
                                         &d.YemekKontorTable, &d.YemekHareketTable,    &d.AccessHareketTable,
                                         &d.AC_OzelIzinTable};
    for (const bool hepsi : {false, true}) {
        QTabWidget sayfalar;
        QList<DataGrid *> gridler;
        for (DatasetModel *k : detay) {
            auto *g = new DataGrid;
            g->setModel(k);
            gridler << g;
        }
        if (hepsi) {
            // Every detail grid in sight at once: the heaviest a screen can ask for.
            auto *hepsiSayfa = new QWidget;
            auto *duzen = new QVBoxLayout(hepsiSayfa);
            for (DataGrid *g : gridler)
                duzen->addWidget(g);
            sayfalar.addTab(hepsiSayfa, QStringLiteral("Hepsi"));
        } else {
            for (DataGrid *g : gridler)
                sayfalar.addTab(g, g->dataset()->objectName());
        }
        sayfalar.resize(1000, 900);
        sayfalar.show();
        QCoreApplication::processEvents();
        Adimlar adim;
        for (int r = 0; r < 100; ++r)
            adim.olc([&] { d.PersonelTable.setCurrentRow(r); });
        out << "move through 100 persons, 13 details open, " << (hepsi ? "all 13 grids shown" : "one detail grid shown")
            << ": " << adim.ozet() << Qt::endl;
        sayfalar.hide();
        for (DataGrid *g : gridler)
            g->setModel(nullptr);
    }
}

// A search typed letter by letter: into the personnel selection, and into a grid's filter row.
void filtre(TDatalar &d, int kisi, QTextStream &out)
{
    const QString aranan = QStringLiteral("Ayşe");
    {
        Adimlar ac;
        std::unique_ptr<TPersonelSecimForm> f;
        ac.olc([&] {
            f = std::make_unique<TPersonelSecimForm>(nullptr, &d);
            f->show();
        });
        out << "open the personnel selection on " << kisi << " persons: " << ac.ozet() << Qt::endl;
        Adimlar adim;
        QString yazilan;
        for (const QChar c : QStringLiteral("yılmaz")) {
            yazilan += c;
            adim.olc([&] { f->AraEdit->setText(yazilan); });
        }
        out << "type \"yılmaz\" into its search (" << f->gorunenIdler().size() << " persons left): " << adim.ozet()
            << Qt::endl;
    }
    DataGrid grid;
    grid.resize(1000, 700);
    grid.setModel(&d.PersonelTable);
    grid.show();
    QCoreApplication::processEvents();
    Adimlar adim;
    QLineEdit *edit = grid.filterEdit(d.PersonelTable.fieldIndex(QStringLiteral("Adi")));
    QString yazilan;
    for (const QChar c : aranan) {
        yazilan += c;
        adim.olc([&] { edit->setText(yazilan); });
    }
    out << "type \"Ayşe\" into the name filter of the personnel grid (" << d.PersonelTable.recordCount()
        << " persons left): " << adim.ozet() << Qt::endl;
    grid.setModel(nullptr);
}

int grid(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000, hareket = 100000;
    for (int i = 0; i < args.size(); ++i) {
        const QString deger = args.value(i + 1);
        if (args[i] == QLatin1String("--persons")) {
            kisi = deger.toInt();
            ++i;
        } else if (args[i] == QLatin1String("--movements")) {
            hareket = deger.toInt();
            ++i;
        } else {
            out << BenchRegistry::usage(QStringLiteral("grid")) << Qt::endl;
            return 2;
        }
    }
    if (kisi < 100 || hareket < 0) {
        out << "error: at least 100 persons" << Qt::endl;
        return 2;
    }
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchgrid"));
    if (!benchVeritabani(tohum, out))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!tohumla(tohum.db(), kisi, hareket, out))
        return 1;
    out << "seeded " << kisi << " persons with their details and " << hareket << " movements in " << t.elapsed()
        << " ms" << Qt::endl;

    TDatalar d;
    d.Baglanti.ayarlar = tohum.settings();
    d.Ayarlar.YemekHane = true;
    d.Ayarlar.AccessKontrol = true;
    if (!d.Baglan()) {
        out << "error: " << d.BaglantiHatasi << Qt::endl;
        return 1;
    }
    AktifKullanici.AktifGruplaraTamYetkili = 1;
    hareketIzgarasi(d.Baglanti.ad, out);
    detaylar(d, out);
    filtre(d, kisi, out);
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("grid"), QStringLiteral("[--persons N] [--movements N]"), grid);

} // namespace
