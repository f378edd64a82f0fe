// rvbench ozelplan: the special plans of a workplace of N persons (default 2,000), each with a
// month of special plans. Prints the time to open the special-plan screen, to scroll its list to
// the last person and to move the focus through 100 persons (the plans grid reading), then a
// weekly bulk plan over a month for every person, and the Excel import of a roster of every
// person over a month (reading the .xlsx, then replacing the plans through the staging table),
// each with its SQL statements, the "SELECT 1" round trip of the same run and peak memory.
#include "attendance/ExceldenAlDeposu.h"
#include "attendance/OzelPlanDeposu.h"
#include "attendance/OzelPlanUnit.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

const QDate Ay(2026, 11, 1);
const QStringList Vardiyalar = {"Sabah", "Akşam", "Gece", "Gündüz"};

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList personel, plan;
    for (int i = 1; i <= kisi; ++i) {
        personel << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad%1', %3)")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 2);
        for (int g = 0; g < Ay.daysInMonth(); ++g)
            plan << QStringLiteral("(%1, '%2', %3)")
                        .arg(i)
                        .arg(Ay.addDays(g).toString(Qt::ISODate))
                        .arg(1 + (i + g) % 4);
    }
    QString hata;
    if (!Db::exec(db,
                  QStringLiteral("insert into vardiyagruplari (id, Aciklama) values (1, 'Sabah'), (2, 'Akşam'), "
                                 "(3, 'Gece'), (4, 'Gündüz')"),
                  {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    if (!insertRows(db, QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, Kurum) values "), personel,
                    out) ||
        !insertRows(db, QStringLiteral("insert into personel_ozel_planlari (PersonelId, Tarih, VardiyaID) values "),
                    plan, out))
        return false;
    out << "seeded: " << kisi << " persons, " << plan.size() << " special plans" << Qt::endl;
    return true;
}

QString ms(double v)
{
    return msText(v) + QStringLiteral(" ms");
}

int ozelPlan(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    if (!personsCountArg(args, QStringLiteral("ozelplan"), &kisi, out))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchozelplan"));
    if (!benchVeritabani(tohum, out) || !tohumla(tohum.db(), kisi, out))
        return 1;
    TDatalar d;
    if (!benchBaglan(d, tohum.settings(), out))
        return 1;
    QSqlDatabase db = d.Baglanti.db();
    const double birSelect = selectOneMicros(db);
    resetPeakMemory();

    // The screen: its list, the first person's plans; scrolling reads the rest in chunks.
    auto form = std::make_unique<TOzelPlanForm>(nullptr, &d);
    ListeEkraniOlcumu o;
    o.ac(form.get(), d.PersonelTable);
    o.sonaKaydir(form->tv_Personel, d.PersonelTable);

    qint64 once = sessionQuestions(db);
    if (!o.gez(form->tv_Personel, d.PersonelTable, [&](int satir) {
            return d.PersonelTable.currentRow() == satir && !d.OzelPlanTable.isStale() &&
                   d.OzelPlanTable.recordCount() == Ay.daysInMonth();
        })) {
        out << "error: the plans did not follow the focus" << Qt::endl;
        return 1;
    }
    const qint64 hamleSorgu = sessionQuestions(db) - once - 1;
    form->close();
    out << "persons: " << kisi << "  read at opening: " << o.ilkOkunan << Qt::endl;
    out << "open the screen: " << ms(o.acilis) << Qt::endl;
    out << "scroll the list to the last person: " << ms(o.kaydirma) << Qt::endl;
    out << "move through 100 persons: mean " << ms(o.ortalama()) << ", median " << ms(o.medyan()) << ", p95 "
        << ms(o.p95()) << ", max " << ms(o.enUzun()) << ", "
        << QString::number(double(hamleSorgu) / o.hamleler.size(), 'f', 1) << " statements a move" << Qt::endl;

    // A weekly plan over the month for the whole list.
    OzelPlanDeposu::Istek i;
    i.islem = OzelPlanDeposu::Haftalik;
    i.baslangic = Ay;
    i.bitis = Ay.addDays(Ay.daysInMonth() - 1);
    i.gunler = {1, 1, 2, 2, 3, 0, 0};
    i.kisiler = OzelPlanDeposu::KisiKaynagi::TumPersonel;
    i.personelSql = d.PersonelTable.sql();
    i.yetkiKosulu = QStringLiteral("1 = 1");
    OzelPlanDeposu::Sonuc s;
    QString hata;
    once = sessionQuestions(db);
    QElapsedTimer t;
    t.start();
    if (!OzelPlanDeposu::Uygula(db, i, &s, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double haftalik = t.nsecsElapsed() / 1e9;
    out << "weekly plan over a month for every person: " << QString::number(haftalik, 'f', 3) << " s, " << s.silinen
        << " deleted, " << s.yazilan << " written, " << sessionQuestions(db) - once - 1 << " statements, "
        << QString::number(haftalik * 1e6 / std::max(1, s.yazilan), 'f', 1) << " us a written row" << Qt::endl;

    // The roster: a title, dates from column F in row 2, a person a row from row 3 by card.
    QList<QVariantList> sayfa = {{"Vardiya Planı"}};
    QVariantList baslik{"Kart No", "Adı", QVariant(), QVariant(), QVariant()};
    for (int g = 0; g < Ay.daysInMonth(); ++g)
        baslik << Ay.addDays(g);
    sayfa << baslik;
    for (int k = 1; k <= kisi; ++k) {
        QVariantList satir{QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0')), QStringLiteral("Ad%1").arg(k),
                           QVariant(), QVariant(), QVariant()};
        for (int g = 0; g < Ay.daysInMonth(); ++g)
            satir << ((k + g) % 7 == 6 ? QVariant() : QVariant(Vardiyalar[(k + g) % 4]));
        sayfa << satir;
    }
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("plan.xlsx"));
    if (!writeXlsx(yol, sayfa)) {
        out << "error: the sheet could not be written" << Qt::endl;
        return 1;
    }
    ExceldenAlDeposu::Ayarlar a;
    a.TarihBasla = i.baslangic;
    a.TarihBitis = i.bitis;
    t.restart();
    ExceldenAlDeposu::Okunan okunan;
    if (!ExceldenAlDeposu::SayfaOku(yol, a, &okunan, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double okuma = t.nsecsElapsed() / 1e9;
    ExceldenAlDeposu::Sonuc e;
    once = sessionQuestions(db);
    t.restart();
    if (!ExceldenAlDeposu::Aktar(db, ExceldenAlDeposu::Istek{1, QStringLiteral("1 = 1")}, okunan, &e, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double aktarim = t.nsecsElapsed() / 1e9;
    out << "import a roster of " << kisi << " persons x " << okunan.tarihler.size() << " days: read "
        << QString::number(okuma, 'f', 3) << " s, import " << QString::number(aktarim, 'f', 3) << " s, " << e.silinen
        << " deleted, " << e.yazilan << " written, " << e.atlananlar.size() << " passed over, "
        << sessionQuestions(db) - once - 1 << " statements, "
        << QString::number(aktarim * 1e6 / std::max(1, e.yazilan), 'f', 1) << " us a written row" << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() / 1024 << " MiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("ozelplan"), QStringLiteral("[--persons-count N]"), ozelPlan);

} // namespace
