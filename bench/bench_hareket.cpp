// rvbench hareket: movement editing and overtime plans over N persons (default 2,000) with a
// month of movements each.
//  - the bulk correction of every entry of the month (with a tolerance) against one UPDATE
//    statement that sets the same entries without any rule (the floor of the work), as a ratio
//    beside its goal;
//  - the one-day editor prepared for every person and shown, and a move of its current person;
//  - the overtime plan listing for every person and shown, and a move of its current row.
// Prints times, SQL statements, the "SELECT 1" round trip of the same run, and peak memory.
#include "attendance/HareketDuzenleMotoru.h"
#include "attendance/MesaiPlanUnit.h"
#include "attendance/TopluHareketDuzenleUnit.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTableView>
#include <QTextStream>
#include <algorithm>

namespace {

const QDate Ilk(2024, 3, 1), Son(2024, 3, 31);
const QString Baglanti = QStringLiteral("benchhareket");

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList personel, hareket;
    for (int i = 1; i <= kisi; ++i) {
        personel
            << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', 1, '2020-01-01')").arg(i).arg(i, 6, 10, QLatin1Char('0'));
        for (QDate d = Ilk; d <= Son; d = d.addDays(1))
            hareket << QStringLiteral("(%1, '%2', '08:%3', '17:%4', 1, 1)")
                           .arg(i)
                           .arg(d.toString(Qt::ISODate))
                           .arg(i % 50, 2, 10, QLatin1Char('0'))
                           .arg(d.day() % 50, 2, 10, QLatin1Char('0'));
    }
    return insertRows(db, "insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values ",
                      personel, out) &&
           insertRows(db,
                      "insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID) "
                      "values ",
                      hareket, out);
}

// Moves the current row of a grid through `adim` rows spread over the list; answers ms per move.
double gezin(DataGrid *grid, int adim)
{
    QTableView *v = grid->view();
    const int n = v->model()->rowCount();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < adim; ++i) {
        v->setCurrentIndex(v->model()->index((i * 37) % qMax(1, n), 0));
        QCoreApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6 / adim;
}

int hareket(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("hareket"), &kisi, out))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, Baglanti);
    if (!benchVeritabani(tohum, out))
        return 1;
    QSqlDatabase db = tohum.db();
    out << "seeding " << kisi << " persons with " << Ilk.daysTo(Son) + 1 << " days of movements..." << Qt::endl;
    if (!tohumla(db, kisi, out))
        return 1;
    const int satir = kisi * int(Ilk.daysTo(Son) + 1);
    const double birSelect = selectOneMicros(db);
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 1;
    AktifKullanici.AktifGruplaraTamYetkili = 1;
    resetPeakMemory();

    // The bulk correction of every entry of the month.
    HareketDuzenle::Secimler s;
    s.tarihBasla = Ilk;
    s.tarihBitis = Son;
    s.girisDuzelt = true;
    s.girisSaat = QTime(8, 0);
    s.girisTolerans = true;
    HareketDuzenle::Kapsam k;
    k.tumPersonel = true;
    k.yetkiKosulu = QStringLiteral("1 = 1");
    k.kullaniciId = 1;
    HareketDuzenle::Sonuc sonuc;
    QString hata;
    qint64 once = sessionQuestions(db);
    QElapsedTimer t;
    t.start();
    if (!HareketDuzenle::Calistir(db, s, k, HareketDuzenle::SaatleTohumlanmis(), &sonuc, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double duzeltme = double(t.nsecsElapsed()) / 1e6;
    const qint64 duzeltmeSorgu = sessionQuestions(db) - once - 1;
    // The floor: the median of three bare UPDATEs of the same entries.
    QList<double> tekler;
    for (const char *saat : {"08:01:00", "08:02:00", "08:03:00"}) {
        t.restart();
        if (!Db::exec(
                db,
                QStringLiteral("update hareketler set GirisSaat = ?, GirisMudahale = 1 where Tarih between ? and ?"),
                {QString::fromLatin1(saat), Ilk.toString(Qt::ISODate), Son.toString(Qt::ISODate)}, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        tekler << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(tekler.begin(), tekler.end());
    const double tekUpdate = tekler.at(1);
    out << "bulk correction: " << sonuc.satir << " movements of " << sonuc.kisi << " persons in " << msText(duzeltme)
        << " ms (" << QString::number(duzeltme * 1000 / qMax(1, sonuc.satir), 'f', 1) << " us per movement), "
        << duzeltmeSorgu << " statements; one UPDATE of the same entries (median of 3): " << msText(tekUpdate)
        << " ms; the correction x" << QString::number(duzeltme / qMax(0.001, tekUpdate), 'f', 2) << " of it (goal <= 3)"
        << Qt::endl;
    if (sonuc.satir != satir)
        out << "warning: " << satir << " movements were seeded" << Qt::endl;

    // The one-day editor for every person, and its current person moved about.
    {
        TTopluHareketDuzenleForm f(nullptr, Baglanti);
        f.show();
        once = sessionQuestions(db);
        // The longest the window stands still until the day is listed whole: the widest gap
        // between two turns of its event loop.
        EventLoopStall durma;
        bool bitti = false;
        QObject::connect(&f, &TTopluHareketDuzenleForm::hazirlandi, &f, [&](bool) {
            durma.stop();
            bitti = true;
        });
        t.restart();
        durma.start();
        f.TarihEdit->setDate(Ilk.addDays(9));
        QCoreApplication::processEvents();
        const double ac = double(t.nsecsElapsed()) / 1e6;
        const int ilkGorunen = f.HareketGrid->shownRowCount();
        while (!bitti)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        const double butun = double(t.nsecsElapsed()) / 1e6;
        durma.stop();
        const qint64 acSorgu = sessionQuestions(db) - once - 1;
        const int gorunen = f.HareketGrid->shownRowCount();
        const double hareketMs = gezin(f.HareketGrid, 200);
        out << "one-day editor: first " << ilkGorunen << " rows shown in " << msGoal(ac) << "; " << gorunen
            << " rows of " << f.kisiler().size() << " persons prepared and listed in " << msText(butun)
            << " ms, the window still at most " << msGoal(durma.longestMs()) << "; " << acSorgu
            << " statements on the window's connection; a move of the current person: " << msText(hareketMs) << " ms"
            << Qt::endl;
        f.reject();
    }
    // The overtime plans of one day for every person (placeholders), and a move of the current row.
    {
        TMesaiPlanForm f(nullptr, Baglanti);
        f.show();
        f.TarihEdit->setDate(Ilk.addDays(9));
        once = sessionQuestions(db);
        t.restart();
        f.ListeleButonClick();
        QCoreApplication::processEvents();
        const double ac = double(t.nsecsElapsed()) / 1e6;
        const qint64 acSorgu = sessionQuestions(db) - once - 1;
        const int gorunen = f.MesaiGrid->shownRowCount();
        const double hareketMs = gezin(f.MesaiGrid, 200);
        // Scrolling to the end reads the rest of the list.
        t.restart();
        f.MesaiGrid->view()->scrollToBottom();
        QCoreApplication::processEvents();
        const double sona = double(t.nsecsElapsed()) / 1e6;
        out << "overtime plans: " << gorunen << " rows listed with their placeholders and shown in " << msText(ac)
            << " ms, " << acSorgu << " statements; a move of the current row: " << msText(hareketMs)
            << " ms; scrolled to the end (" << f.MesaiTable->recordCount() << " rows read): " << msText(sona) << " ms"
            << Qt::endl;
        f.reject();
    }
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("hareket"), QStringLiteral("[--persons-count N]"), hareket);

} // namespace
