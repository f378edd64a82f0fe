// rvbench rl-personel [--persons-count N]: Rosterlink's personnel screens over N persons
// (default 2,000), offscreen:
//   - "Personel Eşitle" adding N terminal users with names and cards, then again with nothing to
//     change, then after every name and card changed: milliseconds, and the time a person in
//     server round trips beside its goal;
//   - the settings window's user grid: opening it and moving the current user through 100 rows;
//   - the personnel picker: opening it, a search typed letter by letter, "Tamam" over everyone;
//   - the send job's input built from N users with two templates each.
#include "bench/BenchRegistry.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"
#include "transfer/AyarlarPersonelDeposu.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/DataUnit.h"
#include "transfer/PersonelEsitle.h"
#include "transfer/PersonelVeritabaniSecimUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace rl;

namespace {

// Runs the work and then handles the events it queued, so repaints and queued signals it caused
// count toward the time; the result is in milliseconds, taken from nanoseconds.
double olcMs(const std::function<void()> &is)
{
    QElapsedTimer t;
    t.start();
    is();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    // Names are picked by i % 8 and surnames by (i / 8) % 8, so 64 pairs repeat. For example, i =
    // 9 gives "Ayşe" and "Kaya". The doubled quote in O''Brien is needed because the values are
    // written into the SQL text, so the stored surname is O'Brien.
    static const char *const adlar[] = {"Ahmet", "Ayşe", "Mehmet", "Fatma", "Mustafa", "Emine", "Ali", "Zeynep"};
    static const char *const soyadlar[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "O''Brien", "Öztürk", "Aydın"};
    QStringList personel;
    // Each row gets KartNo 10000 + i, KartNo2 7000000 + i and HesapGrupKodu 1 + i % 3 (1 to 3).
    // For i = 5 that is 10005, 7000005 and 3.
    for (int i = 1; i <= kisi; ++i)
        personel << QStringLiteral("(%1, '%2', '%3', '%4', '%5', %6)")
                        .arg(i)
                        .arg(10000 + i)
                        .arg(7000000 + i)
                        .arg(QString::fromUtf8(adlar[i % 8]), QString::fromUtf8(soyadlar[(i / 8) % 8]))
                        .arg(1 + i % 3);
    // Deleting first means the table holds exactly kisi rows afterwards. Because of the &&,
    // nothing is inserted if the delete fails.
    return Db::exec(db, QStringLiteral("delete from personel")) &&
           insertRows(db,
                      QStringLiteral("insert into personel (ID, KartNo, KartNo2, Adi, Soyadi, HesapGrupKodu) values "),
                      personel, out);
}

int rlPersonel(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000;
    // A false return means bad arguments, and the exit code is 2.
    if (!personsCountArg(args, QStringLiteral("rl-personel"), &kisi, out))
        return 2;
    QTemporaryDir klasor;
    // The program folder must point at the temporary directory before the settings are read,
    // because Ayarlar.ini is read from there further down.
    ProgramFolder::setPath(klasor.path());
    TestDatabase tdb(TestDatabase::InitialOnly, QStringLiteral("benchrlpersonel"));
    Tdatalar datalar;
    datalar.setBaglantiAyarlari(tdb.settings());
    QString hata;
    // Both error texts are printed together, because either the test database or the login may
    // have failed.
    if (!tdb.isValid() || !datalar.Baglan(&hata)) {
        out << "rl-personel: no database: " << tdb.error() << hata << Qt::endl;
        return 1;
    }
    if (!tohumla(datalar.Baglanti(), kisi, out))
        return 1;
    // PersonelData is assigned before the sync passes, which hand it to PersonelEsitleMotoru.
    PersonelData = PersonelVeriAyarlariniOku(klasor.filePath(QStringLiteral("Ayarlar.ini")), tdb.settings());
    // This round trip in microseconds turns milliseconds into round trips a person as ms * 1000 /
    // kisi / gidisDonus. For example, 2000 ms over 2000 persons at 100 us gives 10.
    const double gidisDonus = selectOneMicros(datalar.Baglanti());
    out << "persons: " << kisi << ", one server round trip: " << QString::number(gidisDonus, 'f', 1) << " us"
        << Qt::endl;

    // The sync: adding every user, again with nothing to change, and once more after every
    // person's name and card changed. The users' table is grown by one load first (rolled back),
    // as a site's is.
    {
        // The warm-up rows only grow the table. They are loaded in a transaction and rolled back,
        // so cihaz_personel is empty again before the measured passes.
        Db::BulkRows isinma({QStringLiteral("PersonelNo"), QStringLiteral("isim"), QStringLiteral("KartNo")});
        for (int i = 1; i <= kisi; ++i)
            isinma.number(10000 + i).text(u"Isınma").number(i).endRow();
        const bool ok = Db::begin(datalar.Baglanti(), &hata) &&
                        Db::bulkInsert(datalar.Baglanti(), QStringLiteral("cihaz_personel"), isinma, &hata);
        // The rollback runs whether or not the load succeeded, so no warm-up rows are left behind.
        Db::rollback(datalar.Baglanti());
        if (!ok) {
            out << "rl-personel: " << hata << Qt::endl;
            return 1;
        }
    }
    // The floor of adding: the same users' rows written by one bulk load in one transaction
    // (rolled back), without reading or working anything out.
    {
        // These are the eight columns of a user row, filled with fixed values, so the time covers
        // only the write.
        Db::BulkRows yeniler({QStringLiteral("PersonelNo"), QStringLiteral("isim"), QStringLiteral("Yetki"),
                              QStringLiteral("KartNo"), QStringLiteral("Sifre"), QStringLiteral("IzinDurum"),
                              QStringLiteral("Secim"), QStringLiteral("GrupNo")});
        for (int i = 1; i <= kisi; ++i)
            yeniler.number(10000 + i).text(u"Ayşe Yılmaz").plain("0").number(7000000 + i).plain("0").plain("1")
                .plain("0").plain("1").endRow();
        QElapsedTimer t;
        t.start();
        const bool ok = Db::begin(datalar.Baglanti(), &hata) &&
                        Db::bulkInsert(datalar.Baglanti(), QStringLiteral("cihaz_personel"), yeniler, &hata);
        // The time is taken before the rollback, so undoing the load is not counted.
        const double ms = t.nsecsElapsed() / 1e6;
        Db::rollback(datalar.Baglanti());
        if (!ok) {
            out << "rl-personel: " << hata << Qt::endl;
            return 1;
        }
        out << "a bulk load of the " << kisi << " users' rows (the floor of adding): " << msText(ms) << " ms, "
            << QString::number(ms * 1000.0 / kisi / gidisDonus, 'f', 3) << " round trips a person" << Qt::endl;
    }
    // The passes depend on their order. The two update passes find the users that the adding pass
    // created, and the second pass finds nothing to change only because it directly follows the
    // first.
    for (const char *ne : {"adding", "updating, nothing changed:", "updating, every name and card changed:"}) {
        const bool ekle = qstrcmp(ne, "adding") == 0;
        // The rename runs before the third pass only. It appends " Can" to every name and "1" to
        // every KartNo2, so every user differs from what the terminal table holds.
        if (qstrcmp(ne, "updating, every name and card changed:") == 0 &&
            !benchExec(datalar.Baglanti(),
                       QStringLiteral("update personel set Adi = concat(Adi, ' Can'), KartNo2 = concat(KartNo2, '1')"),
                       out))
            return 1;
        EsitleSecenekleri s;
        s.ekle = ekle;
        s.kartlar = true;
        // The difference in the session's question count before and after Esitle gives the number
        // of statements the sync sent.
        const qint64 once = sessionQuestions(datalar.Baglanti());
        EsitleSonucu sonuc;
        QElapsedTimer t;
        t.start();
        if (!PersonelEsitleMotoru(datalar.Baglanti(), PersonelData).Esitle(s, &sonuc, &hata)) {
            out << "rl-personel: " << hata << Qt::endl;
            return 1;
        }
        const double ms = t.nsecsElapsed() / 1e6;
        const qint64 komut = sessionQuestions(datalar.Baglanti()) - once;
        // The adding pass reports eklenen, and the update passes report guncellenen.
        out << "Personel Eşitle " << ne << ' ' << (ekle ? sonuc.eklenen : sonuc.guncellenen) << " users: " << msText(ms)
            << " ms, " << QString::number(ms * 1000.0 / kisi / gidisDonus, 'f', 3)
            << " round trips a person (goal <= 0.1), " << komut << " statements" << Qt::endl;
    }

    // Two templates per user for the send input.
    QStringList sablonlar;
    // Each template body is 600 characters. With two per user, kisi = 2000 gives 4000 template
    // rows.
    const QString govde(600, QLatin1Char('Q'));
    for (int i = 1; i <= kisi; ++i)
        for (int p = 0; p < 2; ++p)
            sablonlar << QStringLiteral("(%1, %2, 2, '%3')").arg(i).arg(p).arg(govde);
    // Every user is ticked first, so the send input covers all of them.
    if (!Db::exec(datalar.Baglanti(), QStringLiteral("update cihaz_personel set Secim=1")) ||
        !insertRows(datalar.Baglanti(),
                    QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values "),
                    sablonlar, out))
        return 1;
    {
        PersonelIsGirdisi g;
        const double ms = olcMs(
            [&] { AyarlarPersonelDeposu(datalar.Baglanti()).GonderimGirdisi({}, GonderimSecenekleri(), &g, &hata); });
        out << "send input of " << g.PersonelSayisi << " ticked users with " << g.Sablonlar.size()
            << " templates: " << msText(ms) << " ms" << Qt::endl;
    }

    {
        TAyarlarForm form(datalar);
        form.resize(1100, 560);
        const double acilis = olcMs([&] {
            form.show();
            form.SayfaKontrol->setCurrentWidget(form.PersonelSayfasi);
        });
        out << "settings window with the user tab shown over " << kisi << " users: " << msText(acilis) << " ms"
            << Qt::endl;
        Adimlar adim;
        QTableView *v = form.KullaniciGrid->view();
        // The grid rows visited are r * (kisi / 100). With kisi = 2000 the step is 20, covering
        // rows 0 to 1980. With fewer than 100 persons the integer step is 0, and every move goes
        // to row 0.
        for (int r = 0; r < 100; ++r)
            adim.olc([&] { v->setCurrentIndex(v->model()->index(r * (kisi / 100), 2)); });
        out << "move the current user through the grid: " << adim.ozet() << Qt::endl;
    }

    {
        TPersonelVeritabaniSecimForm secim;
        secim.resize(640, 560);
        const double acilis = olcMs([&] { secim.show(); });
        out << "personnel picker over " << kisi << " persons: open " << msText(acilis) << " ms" << Qt::endl;
        Adimlar adim;
        QString yazilan;
        // Each of the six letters is set as a separate measured step, as if the text were typed.
        for (const QChar c : QStringLiteral("yılmaz")) {
            yazilan += c;
            adim.olc([&] { secim.AraEdit->setText(yazilan); });
        }
        out << "type \"yılmaz\" into its search: " << adim.ozet() << Qt::endl;
        // The search is cleared so that "Tamam" acts on every person, not only the matches.
        secim.AraEdit->clear();
        const double tamam = olcMs([&] { secim.TamamButonClick(); });
        // The person count is the number of commas plus one. For example, "1,2,3" gives 3.
        out << "\"Tamam\" over all " << secim.SecilenListe.count(QLatin1Char(',')) + 1 << " persons: " << msText(tamam)
            << " ms" << Qt::endl;
    }
    out << "peak memory: " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

} // namespace

// The static object registers the command under "rl-personel" with its usage text when the program
// starts.
BenchRegistry::Add kayitRlPersonel(QStringLiteral("rl-personel"), QStringLiteral("[--persons-count N]"), rlPersonel);
