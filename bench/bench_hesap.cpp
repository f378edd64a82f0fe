// rvbench hesap: the result review screen over a month of the `rvbench calc` workplace. Prints
// the time to write the user's totals of every person and day (the store alone, against its two
// parts measured alone in the same run: the grouped sums query and a bulk load of the same rows),
// the listing through the screen (offscreen) up to the grid showing its first rows, the scroll to
// the grid's last row, a move of the focused row (the day panel: plan, shift, movements, leave),
// a day's recalculation after an edit, and the peak memory.
#include "attendance/HesapDeposu.h"
#include "attendance/HesapUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/BulkLoad.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

using namespace HesapDeposu;

namespace {

double medyan(QList<double> l)
{
    std::sort(l.begin(), l.end());
    return l.isEmpty() ? 0 : l.at(l.size() / 2);
}

QString ms(double saniye)
{
    return msText(saniye * 1000) + QStringLiteral(" ms");
}

// The grouped query of the totals alone, every row read.
double toplamSorgusu(QSqlDatabase db, const QList<qint64> &ids, const TListeTable &alanlar, QDate bas, QDate son)
{
    QList<qint64> bordro;
    for (const BordroAlanSatiri &s : alanlar)
        bordro << s.ID;
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Db::exec(db,
             QStringLiteral("select personel_id, tarih, bordro_id, cast(sum(dakika) as signed), cast(sum(miktar) as "
                            "char) from hesap_sonuclari where personel_id in (%1) and bordro_id in (%2) and tarih "
                            "between ? and ? group by personel_id, tarih, bordro_id")
                 .arg(Db::idList(ids), Db::idList(bordro)),
             {TarihSQL(bas), TarihSQL(son)}, nullptr, &q);
    qint64 n = 0;
    while (q.next())
        n += q.value(3).toLongLong();
    return double(t.nsecsElapsed()) / 1e9;
}

// A bulk load of as many rows of the same shape into a copy of the table.
double ayniSatirlarinYuklemesi(QSqlDatabase db, int satir, int alan)
{
    Db::exec(db, QStringLiteral("drop table if exists hesap_toplamlari_kopya"));
    Db::exec(db, QStringLiteral("create table hesap_toplamlari_kopya like hesap_toplamlari"));
    QStringList sutunlar = {QStringLiteral("PersonelID"), QStringLiteral("UserID"), QStringLiteral("Tarih")};
    for (int k = 1; k <= alan; ++k)
        sutunlar << QStringLiteral("Alan%1Saat").arg(k) << QStringLiteral("Alan%1Ucret").arg(k);
    Db::BulkRows r(sutunlar);
    const QDate gun(2024, 1, 1);
    for (int i = 0; i < satir; ++i) {
        r.number(i / 31 + 1).number(1).date(gun.addDays(i % 31));
        for (int k = 0; k < alan; ++k)
            r.plain("08:00").plain("123.45678");
        r.endRow();
    }
    QElapsedTimer t;
    t.start();
    Db::transaction(db, [&](QString *e) { return Db::bulkInsert(db, QStringLiteral("hesap_toplamlari_kopya"), r, e); });
    const double s = double(t.nsecsElapsed()) / 1e9;
    Db::exec(db, QStringLiteral("drop table if exists hesap_toplamlari_kopya"));
    return s;
}

int hesap(const QStringList &args)
{
    QTextStream out(stdout);
    int kisi = 2000, alanSayisi = 0, tekrar = 3, hareket = 200;
    for (int i = 0; i < args.size(); ++i) {
        const int deger = i + 1 < args.size() ? args[i + 1].toInt() : 0;
        if (args[i] == QLatin1String("--persons-count"))
            kisi = deger;
        else if (args[i] == QLatin1String("--fields"))
            alanSayisi = deger;
        else if (args[i] == QLatin1String("--runs"))
            tekrar = deger;
        else if (args[i] == QLatin1String("--moves"))
            hareket = deger;
        else {
            out << "usage: rvbench hesap [--persons-count N] [--fields N (up to 50)] [--runs N] [--moves N]"
                << Qt::endl;
            return 2;
        }
        ++i;
    }
    if (kisi <= 0 || tekrar <= 0 || hareket <= 0 || alanSayisi < 0 || alanSayisi > EnFazlaAlan) {
        out << "error: bad option value" << Qt::endl;
        return 2;
    }
    const QDate bas(2024, 1, 1), son(2024, 1, 31);
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchhesap"));
    if (!benchVeritabani(tohum, out))
        return 1;
    QSqlDatabase db = tohum.db();
    QElapsedTimer t;
    t.start();
    if (!seedCalcWorkplace(db, kisi, bas, son, out))
        return 1;
    // More payroll items (without results) where more columns are asked for.
    const int varolan = Db::scalar(db, QStringLiteral("select count(*) from bordroalanlari")).toInt();
    for (int i = varolan; i < alanSayisi; ++i)
        Db::exec(db, QStringLiteral("insert into bordroalanlari values (?, ?, 6)"),
                 {100 + i, QStringLiteral("EK ALAN %1").arg(i + 1)});
    PuantajHesapMotoru motor;
    motor.baslangicTarihi = bas;
    motor.bitisTarihi = son;
    QString hata;
    if (!motor.HesapBaslat(db, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    out << "seeded and calculated " << motor.sayac().kisi << " persons x " << bas.daysTo(son) + 1 << " days ("
        << motor.sayac().satir << " result rows) in " << t.elapsed() << " ms" << Qt::endl;

    // Every payroll item shown.
    QTemporaryDir klasor;
    ProgramFolder::setPath(klasor.path());
    QDir(klasor.path()).mkpath(QStringLiteral("Dosyalar"));
    TListeTable duzen;
    if (!BordroAlanDeposu::AlanlariAl(db, BordroAlanDeposu::DosyaYolu(QStringLiteral("HesapBordro.dt")), duzen,
                                      &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    for (BordroAlanSatiri &s : duzen)
        s.Goster = 1;
    BordroAlanDeposu::Kaydet(BordroAlanDeposu::DosyaYolu(QStringLiteral("HesapBordro.dt")), duzen);
    const TListeTable alanlar = GosterilenAlanlar(duzen);

    // A user with rights on every group.
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 1;
    AktifKullanici.AktifGruplaraTamYetkili = 1;
    QList<qint64> ids;
    for (const QString &id : queryRows(db, QStringLiteral("select ID from personel order by ID")))
        ids << id.toLongLong();
    QVector<Kisi> kisiler;
    if (!KisileriAl(db, ids, kisiler, &hata)) {
        out << "error: " << hata << Qt::endl;
        return 1;
    }
    QVector<ToplamAraligi> araliklar;
    for (const Kisi &k : kisiler)
        araliklar << ListeAraligi(k, bas, son);

    // The store alone, against its parts alone.
    resetPeakMemory();
    const long onceKiB = currentMemoryKiB();
    QList<double> depoSn, sorguSn, yuklemeSn;
    const int satir = Db::scalar(db, QStringLiteral("select count(*) from personel")).toInt() * 31;
    for (int i = 0; i < tekrar; ++i) {
        t.restart();
        const qint64 soruOnce = sessionQuestions(db);
        if (!ToplamlariYaz(db, 1, araliklar, bas, son, alanlar, {}, &hata)) {
            out << "error: " << hata << Qt::endl;
            return 1;
        }
        depoSn << double(t.nsecsElapsed()) / 1e9;
        if (i == 0)
            out << "statements of a listing: " << sessionQuestions(db) - soruOnce - 1 << Qt::endl;
        sorguSn << toplamSorgusu(db, ids, alanlar, bas, son);
        yuklemeSn << ayniSatirlarinYuklemesi(db, satir, int(alanlar.size()));
    }
    const double depo = medyan(depoSn), sorgu = medyan(sorguSn), yukleme = medyan(yuklemeSn);
    out << "totals of " << kisi << " persons x 31 days, " << alanlar.size() << " fields (" << satir
        << " rows): " << QString::number(depo, 'f', 3) << " s (median of " << tekrar << ")" << Qt::endl;
    out << "  the grouped sums query alone: " << QString::number(sorgu, 'f', 3) << " s; a bulk load of the same rows "
        << "alone: " << QString::number(yukleme, 'f', 3) << " s" << Qt::endl;
    out << "  ratio to the two parts alone: " << QString::number(depo / (sorgu + yukleme), 'f', 2) << Qt::endl;
    out << "  a server round trip: " << QString::number(selectOneMicros(db), 'f', 1) << " us" << Qt::endl;

    // The screen: the listing on its worker, the grid, the day panel.
    TDatalar datalar;
    datalar.Baglanti.ayarlar = tohum.settings();
    if (!datalar.Baglan()) {
        out << "error: " << datalar.BaglantiHatasi << Qt::endl;
        return 1;
    }
    datalar.HareketIslemYaz(1);
    Mesaj::setInterceptor([&out](const Mesaj::Istek &i) {
        out << "message: " << i.metin << Qt::endl;
        return Mesaj::Tamam;
    });
    {
        THesapForm f;
        f.show();
        f.PersonelSecimi = TirnakliIdListesi(ids);
        f.TarihindenEdit->setDate(bas);
        f.TarihineEdit->setDate(son);
        QList<double> ilkSn, listeSn, durmaMs;
        for (int i = 0; i < tekrar; ++i) {
            QEventLoop bekle;
            QObject::connect(&f, &THesapForm::listelendi, &bekle, &QEventLoop::quit);
            // The longest the window stands still while the listing runs: the widest gap between
            // two turns of its event loop, up to the end of the listing.
            EventLoopStall durma;
            const auto sonNabiz =
                QObject::connect(&f, &THesapForm::listelendi, &f, [&durma] { durma.stop(); });
            durma.start();
            // The first rows count once the grid has laid them out (the events queued before).
            double ilk = -1;
            const auto ilkBaglanti = QObject::connect(&f, &THesapForm::ilkSatirlar, &f, [&] {
                QTimer::singleShot(0, &f, [&] { ilk = double(t.nsecsElapsed()) / 1e9; });
            });
            t.restart();
            f.ListeButonClick();
            bekle.exec();
            QApplication::processEvents(); // the grid lays out its rows
            QObject::disconnect(ilkBaglanti);
            QObject::disconnect(sonNabiz);
            durma.stop();
            durmaMs << durma.longestMs();
            listeSn << double(t.nsecsElapsed()) / 1e9;
            ilkSn << (ilk < 0 ? listeSn.last() : ilk);
        }
        std::sort(ilkSn.begin(), ilkSn.end());
        out << "listing through the screen, up to the first rows shown: min / median / max "
            << msText(ilkSn.first() * 1000) << " / " << msGoal(medyan(ilkSn) * 1000) << " / "
            << msText(ilkSn.last() * 1000)
            << "; up to the whole list shown: " << QString::number(medyan(listeSn), 'f', 3) << " s (median of "
            << tekrar << "); rows with their values read: " << f.HesapTable->rowsRead() << " of "
            << f.HesapTable->recordCount() << Qt::endl;
        std::sort(durmaMs.begin(), durmaMs.end());
        out << "the longest the window stood still during a listing (the first rows' read, the end's): min / median / "
               "max "
            << msText(durmaMs.first()) << " / " << msGoal(medyan(durmaMs)) << " / " << msText(durmaMs.last())
            << Qt::endl;

        // The grid's own refresh, called directly: the list's keys and rows read again on this
        // thread. The screen never does this (a listing's end takes the keys its worker read), so
        // it is the cost of the grid's read, not a wait of the window.
        QList<double> tazeSn;
        for (int i = 0; i < tekrar; ++i) {
            t.restart();
            f.HesapTable->refresh();
            tazeSn << double(t.nsecsElapsed()) / 1e9;
        }
        out << "the grid's refresh called directly (not a step of the screen): " << ms(medyan(tazeSn)) << Qt::endl;

        // The scroll, and the part of it that reads rows (the rest is the grid's).
        t.restart();
        QElapsedTimer okuma;
        double okumaSn = 0;
        QTableView *v = f.HesapGrid->view();
        while (f.HesapTable->canFetchMore()) {
            okuma.restart();
            f.HesapTable->fetchMore();
            okumaSn += double(okuma.nsecsElapsed()) / 1e9;
            v->scrollToBottom();
            QApplication::processEvents();
        }
        v->scrollToBottom();
        QApplication::processEvents();
        out << "scroll to the last of " << f.HesapTable->recordCount()
            << " rows: " << msGoal(double(t.nsecsElapsed()) / 1e6) << " (reading the rows: " << ms(okumaSn) << ")"
            << Qt::endl;

        QList<double> hareketSn;
        QRandomGenerator rnd(26);
        const int sutun = f.HesapTable->fieldIndex(QStringLiteral("KartNo"));
        for (int i = 0; i < hareket; ++i) {
            const int r = int(rnd.bounded(f.HesapTable->recordCount()));
            t.restart();
            v->setCurrentIndex(f.HesapGrid->proxy()->index(r, sutun));
            QApplication::processEvents();
            hareketSn << double(t.nsecsElapsed()) / 1e9;
        }
        std::sort(hareketSn.begin(), hareketSn.end());
        out << "a move of the focused row (day panel filled), " << hareket << " moves: median " << ms(medyan(hareketSn))
            << ", slowest " << msGoal(hareketSn.last() * 1000) << Qt::endl;

        QList<double> yenilemeSn;
        for (int i = 0; i < tekrar * 3; ++i) {
            t.restart();
            f.GunuYenile(f.odakKisi(), f.odakGun());
            yenilemeSn << double(t.nsecsElapsed()) / 1e9;
        }
        out << "a day recalculated and its row rebuilt after an edit: median " << ms(medyan(yenilemeSn)) << Qt::endl;
        f.hide();
    }
    Mesaj::setInterceptor({});
    out << "memory: " << onceKiB << " KiB before, peak " << peakMemoryKiB() << " KiB" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("hesap"),
                         QStringLiteral("[--persons-count N] [--fields N] [--runs N] [--moves N]"), hesap);

} // namespace
