// rvbench plan: the work parameters screen over N persons (default 2,000) in two work groups, each
// person with a year of monthly wage rows, and 20 daily shifts with their payroll windows.
//  - "Ücretleri Güncelle": every wage row of every group's persons, against one bare UPDATE of
//    the same rows (the floor of the work);
//  - the screen opened over the data module with every page shown once;
//  - "Kopya Oluştur" of a daily shift with its rows, and the lists read again.
// Prints times, SQL statements, the "SELECT 1" round trip of the same run, and peak memory.
#include "attendance/PlanDeposu.h"
#include "attendance/PlanUnit.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTextStream>
#include <algorithm>

namespace {

const int Ay = 12, Vardiya = 20;

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList personel, ucret, gun, pencere;
    for (int i = 1; i <= kisi; ++i) {
        personel << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad', %3, '2020-01-01')")
                        .arg(i)
                        .arg(i, 6, 10, QLatin1Char('0'))
                        .arg(1 + i % 2);
        for (int a = 1; a <= Ay; ++a)
            ucret << QStringLiteral("(%1, '2024-%2-01', %3)").arg(i).arg(a, 2, 10, QLatin1Char('0')).arg(30000 + i + a);
    }
    for (int v = 1; v <= Vardiya; ++v) {
        gun << QStringLiteral("(%1, 'Vardiya %1', '08:00', '17:00', '06:00', '21:00')").arg(v);
        pencere << QStringLiteral("(%1, 1, '08:00', '17:00', 100, 1), (%1, 2, '17:00', '23:59', 150, 1), (%1, 2, "
                                  "'06:00', '08:00', 150, 1)")
                       .arg(v);
    }
    QString hata;
    if (!Db::exec(db,
                  QStringLiteral("insert into puantajgruplari (id, GrupAdi, GunlukSaat, GelismisAyarlar, "
                                 "ElleDonemlikSaatiAyarla, DonemlikCalismaSaati) values (1, 'Merkez', '07:30', 0, 0, "
                                 "null), (2, 'Fabrika', '07:30', 1, 1, '210:30')"),
                  {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return false;
    }
    return insertRows(db, "insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values ",
                      personel, out) &&
           insertRows(db, "insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values ", ucret, out) &&
           insertRows(db,
                      "insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, EnGecCikis) "
                      "values ",
                      gun, out) &&
           insertRows(db,
                      "insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Carpan, Ucret) "
                      "values ",
                      pencere, out);
}

int plan(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 0;
    if (!personsCountArg(args, QStringLiteral("plan"), &kisi, out))
        return 2;
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchplan"));
    if (!benchVeritabani(tohum, out))
        return 1;
    out << "seeding " << kisi << " persons with " << Ay << " wage rows each..." << Qt::endl;
    if (!tohumla(tohum.db(), kisi, out))
        return 1;
    TDatalar d;
    if (!benchBaglan(d, tohum.settings(), out))
        return 1;
    QSqlDatabase db = d.Baglanti.db();
    AktifKullanici.ProgramYetkileri.fill(1);
    const double birSelect = selectOneMicros(db);
    resetPeakMemory();

    // "Ücretleri Güncelle" against one UPDATE of the same rows.
    PlanDeposu::UcretGuncellemeSonucu sonuc;
    QString hata;
    qint64 once = sessionQuestions(db);
    QElapsedTimer t;
    t.start();
    if (!PlanDeposu::UcretleriGuncelle(db, &sonuc, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double guncelle = double(t.nsecsElapsed()) / 1e6;
    const qint64 guncelleSorgu = sessionQuestions(db) - once - 1;
    t.restart();
    if (!Db::exec(db,
                  QStringLiteral("update personel_ucretleri set GunlukUcreti = AylikUcreti / 31, SaatlikUcreti = "
                                 "AylikUcreti / 226"),
                  {}, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    const double tekUpdate = double(t.nsecsElapsed()) / 1e6;
    out << "Ücretleri Güncelle: " << sonuc.guncellenenSatir << " wage rows of " << kisi << " persons in "
        << msText(guncelle) << " ms, " << guncelleSorgu
        << " statements; one UPDATE of the same rows: " << msText(tekUpdate) << " ms (x"
        << QString::number(guncelle / qMax(0.001, tekUpdate), 'f', 1) << ")" << Qt::endl;
    if (sonuc.guncellenenSatir != kisi * Ay)
        out << "warning: " << kisi * Ay << " wage rows were seeded" << Qt::endl;

    // The screen opened, every page shown once.
    {
        once = sessionQuestions(db);
        t.restart();
        TPlanForm f(nullptr, &d);
        f.show();
        QApplication::processEvents();
        const double ac = double(t.nsecsElapsed()) / 1e6;
        // Each page shown for the first time (built then), the slowest kept.
        double sayfalar = 0, enYavas = 0;
        for (int i = 0; i < f.SayfaKontrol->count(); ++i) {
            t.restart();
            f.SayfaKontrol->setCurrentIndex(i);
            QApplication::processEvents();
            const double sayfa = double(t.nsecsElapsed()) / 1e6;
            sayfalar += sayfa;
            enYavas = std::max(enYavas, sayfa);
        }
        const qint64 acSorgu = sessionQuestions(db) - once - 1;
        out << "work parameters screen: opened in " << msGoal(ac) << ", its " << f.SayfaKontrol->count()
            << " pages shown in turn in " << msText(sayfalar) << " ms, the slowest page " << msGoal(enYavas) << ", "
            << acSorgu << " statements (the data module's lists were read at connecting)" << Qt::endl;

        // "Kopya Oluştur" of the first daily shift.
        f.setAktifSayfa(f.GunlukTab);
        d.GunTable.setCurrentRow(0);
        QApplication::processEvents();
        once = sessionQuestions(db);
        t.restart();
        f.KopyaButonClick();
        QApplication::processEvents();
        const double kopya = double(t.nsecsElapsed()) / 1e6;
        const qint64 kopyaSorgu = sessionQuestions(db) - once - 1;
        out << "Kopya Oluştur of a daily shift with its windows, and the lists read again: " << msText(kopya) << " ms, "
            << kopyaSorgu << " statements (now \"" << d.GunTable.fieldValue(QStringLiteral("VardiyaAdi")).toString()
            << "\")" << Qt::endl;
        f.reject();
    }
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("plan"), QStringLiteral("[--persons-count N]"), plan);

} // namespace
