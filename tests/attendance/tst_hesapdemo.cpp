// The result review over the demo workplace: a month's totals of every person and payroll item
// agree with a direct sum over hesap_sonuclari, and a person's month on the screen with its day
// panel open (its screenshot is looked at).
#include "attendance/HesapDeposu.h"
#include "attendance/HesapUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/attendance/HesapOturumu.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace HesapDeposu;

class TestHesapDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QTemporaryDir m_dir;
    const QDate m_bas{2026, 11, 1}, m_son{2026, 11, 30};

    QSqlDatabase db() const { return m_db->db(); }
    int sayi(const QString &s, const QVariantList &b = {}) { return Db::scalar(db(), s, b).toInt(); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
        PuantajHesapMotoru m;
        m.baslangicTarihi = m_bas;
        m.bitisTarihi = m_son;
        QVERIFY2(m.HesapBaslat(db(), &hata), qPrintable(hata));
        ProgramFolder::setPath(m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar")));
        m_datalar = hesapOturumu(m_db->settings(), 1);
        QVERIFY(m_datalar);
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            qWarning() << "message:" << i.metin;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_datalar.reset();
    }

    // Every payroll item shown, every person listed: each cell of the month is the direct sum of
    // its results (amounts to the column's three decimals), with a row for every employed day.
    void ayinToplamlari()
    {
        TListeTable alanlar;
        QString hata;
        QVERIFY(BordroAlanDeposu::AlanlariAl(db(), m_dir.filePath("Dosyalar/HesapBordro.dt"), alanlar, &hata));
        for (BordroAlanSatiri &s : alanlar)
            s.Goster = 1;
        alanlar = GosterilenAlanlar(alanlar);
        QCOMPARE(alanlar.size(), sayi("select count(*) from bordroalanlari"));

        QList<qint64> ids;
        for (const QString &id : queryRows(db(), "select ID from personel"))
            ids << id.toLongLong();
        QVector<Kisi> kisiler;
        QVERIFY(KisileriAl(db(), ids, kisiler, &hata));
        QVector<ToplamAraligi> araliklar;
        int gunler = 0;
        for (const Kisi &k : kisiler) {
            araliklar << ListeAraligi(k, m_bas, m_son);
            gunler += qMax<qint64>(0, araliklar.last().ilk.daysTo(araliklar.last().son) + 1);
        }
        QVERIFY2(ToplamlariYaz(db(), 1, araliklar, m_bas, m_son, alanlar, {}, &hata), qPrintable(hata));
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=1"), gunler);

        for (int k = 1; k <= alanlar.size(); ++k) {
            const QString farkli =
                QStringLiteral("select count(*) from hesap_toplamlari t left join (select personel_id, tarih, "
                               "sum(dakika) d, sum(miktar) m from hesap_sonuclari where bordro_id=? group by "
                               "personel_id, tarih) s on s.personel_id=t.PersonelID and s.tarih=t.Tarih where "
                               "t.UserID=1 and (time_to_sec(t.Alan%1Saat) <> coalesce(s.d, 0) * 60 or "
                               "t.Alan%1Ucret <> round(coalesce(s.m, 0), 3))")
                    .arg(k);
            QVERIFY2(sayi(farkli, {alanlar[k - 1].ID}) == 0, qPrintable(alanlar[k - 1].Adi));
        }
        // Results of the month that no listed day holds: none.
        QCOMPARE(sayi("select count(*) from hesap_sonuclari s left join hesap_toplamlari t on t.PersonelID="
                      "s.personel_id and t.Tarih=s.tarih and t.UserID=1 where s.tarih between '2026-11-01' and "
                      "'2026-11-30' and t.id is null"),
                 0);
        // The demo works: the month holds worked time.
        QVERIFY(sayi("select sum(time_to_sec(Alan1Saat)) from hesap_toplamlari where UserID=1") > 0);
    }

    // The demo ships its result-review layout: the first listing of a new installation shows
    // worked time, overtime, absence and leave without a visit to "Bordro Alanları".
    void ilkListeBordroAlanlariyla()
    {
        const QString dosya = BordroAlanDeposu::DosyaYolu("HesapBordro.dt");
        QFile::remove(dosya);
        QVERIFY(QFile::copy(QStringLiteral(RV_SOURCE_DIR "/data/demo/Dosyalar/HesapBordro.dt"), dosya));
        THesapForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.PersonelSecimi = QStringLiteral("(%1)").arg(queryRows(db(), "select ID from personel order by ID").join(','));
        f.TarihindenEdit->setDate(m_bas);
        f.TarihineEdit->setDate(m_son);
        QSignalSpy bitti(&f, &THesapForm::listelendi);
        f.ListeButonClick();
        QVERIFY(bitti.wait(60000));
        QVERIFY(bitti.at(0).at(0).toBool());
        QStringList basliklar;
        for (int c : f.HesapGrid->shownColumns())
            basliklar << f.HesapGrid->proxy()->headerData(c, Qt::Horizontal).toString();
        // Long captions of the times on two lines, so that every column fits beside the day panel.
        QCOMPARE(basliklar, (QStringList{"Kart No", "Adı", "Soyadı", "Tarih", "Normal\nÇalışma", "Fazla\nMesai %50",
                                         "Hafta Tatili\nÇalışması", "Devamsızlık", "Yıllık İzin", "Mazeret\nİzni",
                                         "Hastalık\nRaporu", "Ücretsiz\nİzin"}));
        QTableView *v = f.HesapGrid->view();
        int genislik = 0;
        for (int c : f.HesapGrid->shownColumns()) {
            const QString baslik = f.HesapGrid->proxy()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(v->horizontalHeader()->sectionSize(c) >= v->horizontalHeader()->fontMetrics().size(0, baslik).width(),
                     qPrintable(baslik));
            genislik += v->horizontalHeader()->sectionSize(c);
        }
        // On a screen of 1600 × 1000 (or any that leaves the window that wide) the grid shows every
        // column whole, the day panel beside it.
        if (f.screen()->availableGeometry().width() >= 1600) {
            QVERIFY2(genislik <= v->viewport()->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(genislik).arg(v->viewport()->width())));
            QVERIFY(f.findChild<QWidget *>("GunPaneli")->width() >= 400);
        }
        qInfo() << "screen" << f.screen()->availableGeometry() << "form" << f.size() << "columns" << genislik
                << "grid" << v->viewport()->width();
        // The layout is the demo's own: every one of its items is a payroll item of the demo.
        TListeTable alanlar;
        QVERIFY(BordroAlanDeposu::Yukle(dosya, alanlar));
        QCOMPARE(alanlar.size(), sayi("select count(*) from bordroalanlari"));
        for (const BordroAlanSatiri &a : alanlar)
            QCOMPARE(Db::scalar(db(), "select BordroAdi from bordroalanlari where id=?", {a.ID}).toString(), a.Adi);
        QVERIFY(sayi("select sum(time_to_sec(Alan1Saat)) from hesap_toplamlari where UserID=1") > 0);
        // The first person's first day with movements and an absence in the day panel: the help's
        // picture of the screen (data/Dosyalar/Yardim/puantaj-kontrol.png, under Xvfb at 1280 × 800).
        const QStringList gunu =
            queryRows(db(), "select h.PersonelID, h.Tarih from hareketler h join personel p on p.ID=h.PersonelID "
                            "join hesap_sonuclari s on s.personel_id=h.PersonelID and s.tarih=h.Tarih and "
                            "s.aciklama='DEVAMSIZLIK' where h.Tarih between '2026-11-01' and '2026-11-30' "
                            "order by p.KartNo, h.Tarih limit 1");
        if (!gunu.isEmpty()) {
            const qint64 kisi = gunu[0].section(' ', 0, 0).toLongLong();
            const QDate gun = QDate::fromString(gunu[0].section(' ', 1, 1), Qt::ISODate);
            for (int r = 0; r < f.HesapTable->recordCount(); ++r)
                if (f.HesapTable->value(r, "PersonelID").toLongLong() == kisi &&
                    f.HesapTable->value(r, "Tarih").toDate() == gun) {
                    f.HesapGrid->view()->setCurrentIndex(f.HesapGrid->proxy()->index(r, 1));
                    f.HesapGrid->view()->scrollTo(f.HesapGrid->proxy()->index(r, 1), QAbstractItemView::PositionAtCenter);
                    break;
                }
            QCOMPARE(f.odakGun(), gun);
            QVERIFY(f.HareketTable->recordCount() > 0);
        }
        saveScreenshot(&f, QStringLiteral("HesapFormDemo-ilkListe"));
    }

    // A demo person's month on the screen, the day panel on a day with movements.
    void ekran()
    {
        TListeTable alanlar;
        QVERIFY(BordroAlanDeposu::AlanlariAl(db(), BordroAlanDeposu::DosyaYolu("HesapBordro.dt"), alanlar));
        for (BordroAlanSatiri &s : alanlar)
            s.Goster = s.ID <= 8 ? 1 : 0;
        QVERIFY(BordroAlanDeposu::Kaydet(BordroAlanDeposu::DosyaYolu("HesapBordro.dt"), alanlar));
        const QStringList ilk = queryRows(db(), "select PersonelID, Tarih from hareketler where Tarih between "
                                                "'2026-11-01' and '2026-11-30' order by PersonelID, Tarih limit 1");
        QCOMPARE(ilk.size(), 1);
        const qint64 kisi = ilk[0].section(' ', 0, 0).toLongLong();
        const QDate gun = QDate::fromString(ilk[0].section(' ', 1, 1), Qt::ISODate).addDays(2);

        THesapForm f;
        f.show();
        f.PersonelSecimi = QStringLiteral("('%1')").arg(kisi);
        f.TarihindenEdit->setDate(m_bas);
        f.TarihineEdit->setDate(m_son);
        QSignalSpy bitti(&f, &THesapForm::listelendi);
        f.ListeButonClick();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(f.HesapTable->recordCount(), 30);
        const int satir = f.HesapTable->locate("Tarih", gun);
        QVERIFY(satir >= 0);
        f.HesapGrid->view()->setCurrentIndex(f.HesapGrid->proxy()->index(satir, 1));
        QCOMPARE(f.odakGun(), gun);
        QVERIFY(f.HareketTable->recordCount() > 0);
        QVERIFY(!f.PlanLabel->text().isEmpty());
        saveScreenshot(&f, QStringLiteral("HesapFormDemo"));
    }
};

QTEST_MAIN(TestHesapDemo)
#include "tst_hesapdemo.moc"
