// The access-control pass import: allowed door passes copied into the transfer table once and
// marked, again by date window, and what is never copied.
#include "platform/db/Database.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AccessAktarimDeposu.h"
#include "terminals/AccessOrvanAktarimUnit.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace AccessAktarimDeposu;

class AccessAktarimiTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase db() const { return m_db->db(); }
    QList<Mesaj::Istek> m_mesajlar;

    bool exec(const QString &sql)
    {
        QString e;
        if (!Db::exec(db(), sql, {}, &e))
            qWarning() << sql << e;
        return e.isEmpty();
    }
    QStringList sorgu(const QString &sql) { return queryRows(db(), sql); }
    Sonuc aktar(const Istek &i = {})
    {
        Sonuc s;
        QString e;
        if (!Aktar(db(), i, &s, &e))
            qWarning() << e;
        return s;
    }
    static Istek tarihle(QDate bas, QDate son)
    {
        Istek i;
        i.yedektenYukle = true;
        i.tarihinden = bas;
        i.tarihine = son;
        return i;
    }
    QStringList transfer()
    {
        return sorgu(QStringLiteral("select KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, OnayTipi from "
                                    "transfertable order by id"));
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    // Person 1 (card 000457): an entry and an exit on the 5th, a pass refused at the door, a pass
    // of the 4th already copied; a pass of a person without a personnel row.
    void init()
    {
        m_mesajlar.clear();
        for (const char *t : {"personel", "access_hareketler", "transfertable"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(exec("drop trigger if exists transfer_red"));
        QVERIFY(exec("insert into personel (ID, KartNo, Adi, Soyadi) values (1, '000457', 'Ayşe', 'Yılmaz'), "
                     "(2, '000458', 'Mehmet', 'Kaya')"));
        QVERIFY(exec("insert into access_hareketler (ID, PersonelID, Tarih, Saat, CihazID, GirisCikisDurum, GecisTip, "
                     "GirisIzin, Aktarildi) values "
                     "(10, 1, '2024-03-05', '17:00:30', 4, 2, 3, 1, 0), "
                     "(11, 1, '2024-03-05', '08:00:00', 4, 1, 2, 1, 0), "
                     "(12, 1, '2024-03-05', '12:00:00', 4, 1, 2, 0, 0), "
                     "(13, 1, '2024-03-04', '08:10:00', 5, 1, 2, 1, 1), "
                     "(14, 99, '2024-03-05', '09:00:00', 4, 1, 2, 1, 0), "
                     "(15, 2, '2024-03-06', '07:00:00', 6, 1, 1, 1, 0)"));
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        m_db.reset();
    }

    // Not yet copied allowed passes go once, in date and time order, and are marked.
    void birKez()
    {
        const Sonuc s = aktar();
        QCOMPARE(s.secilen, 3);
        QCOMPARE(s.aktarilan, 3);
        QCOMPARE(transfer(),
                 (QStringList{"000457 2024/03/05 08:00:00 4 1 0 0 2", "000457 2024/03/05 17:00:30 4 0 0 0 3",
                              "000458 2024/03/06 07:00:00 6 1 0 0 1"}));
        QCOMPARE(sorgu("select ID, Aktarildi from access_hareketler order by ID"),
                 (QStringList{"10 1", "11 1", "12 0", "13 1", "14 0", "15 1"}));
        QCOMPARE(aktar().secilen, 0);
        QCOMPARE(transfer().size(), 3);
    }

    // By date window the copied passes go again, twice when run twice.
    void tarihAraligi()
    {
        QCOMPARE(aktar(tarihle(QDate(2024, 3, 4), QDate(2024, 3, 5))).aktarilan, 3);
        QCOMPARE(aktar(tarihle(QDate(2024, 3, 4), QDate(2024, 3, 5))).aktarilan, 3);
        QCOMPARE(sorgu("select Tarih, Saat, count(*) from transfertable group by Tarih, Saat order by Tarih, Saat"),
                 (QStringList{"2024/03/04 08:10:00 2", "2024/03/05 08:00:00 2", "2024/03/05 17:00:30 2"}));
        QCOMPARE(sorgu("select count(*) from transfertable where KartNo='000458'"), QStringList{"0"});
    }

    // A pass that cannot be written stays not copied; the others of its batch go.
    void yazilamayanGecis()
    {
        QVERIFY(exec("create trigger transfer_red before insert on transfertable for each row "
                     "if new.Saat = '17:00:30' then signal sqlstate '45000' set message_text = 'red'; end if"));
        const Sonuc s = aktar();
        QCOMPARE(s.aktarilan, 2);
        QCOMPARE(s.atlanan, 1);
        QCOMPARE(sorgu("select ID from access_hareketler where Aktarildi=0 order by ID"),
                 (QStringList{"10", "12", "14"}));
        QCOMPARE(transfer().size(), 2);
        QVERIFY(exec("drop trigger transfer_red"));
        QCOMPARE(aktar().aktarilan, 1);
    }

    // A cluster node that keeps refusing the copies (outside the primary component) ends the run
    // once the connection's time-out is over, with the cluster's message, instead of trying each
    // pass on its own for as long again; every pass stays not copied for the next run.
    void kumeReddettiginde()
    {
        QVERIFY(exec("create trigger transfer_red before insert on transfertable for each row "
                     "signal sqlstate 'HY000' set mysql_errno = 1047, "
                     "message_text = 'WSREP has not yet prepared node for application use'"));
        DbSettings kisa = m_db->settings();
        kisa.timeoutSeconds = 2;
        QString e;
        QVERIFY2(Db::open(QStringLiteral("kisa"), kisa, &e), qPrintable(e));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Küme üyeliği değişikliği: işlem")));
        QElapsedTimer t;
        t.start();
        Sonuc s;
        const bool ok = Aktar(Db::connection(QStringLiteral("kisa")), {}, &s, &e);
        Db::close(QStringLiteral("kisa"));
        QVERIFY(!ok);
        // One bound for the run; trying the passes one by one would take it again for each.
        QVERIFY2(t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(e.startsWith(QStringLiteral("Veritabanı kümesinin üyeliği değişirken")), qPrintable(e));
        QCOMPARE(s.secilen, 3);
        QCOMPARE(s.aktarilan, 0);
        QCOMPARE(sorgu("select count(*) from access_hareketler where Aktarildi=1"), QStringList{"1"});
        QVERIFY(exec("drop trigger transfer_red"));
        QCOMPARE(aktar().aktarilan, 3);
    }

    void kontrol_data()
    {
        QTest::addColumn<QDate>("bas");
        QTest::addColumn<QDate>("son");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("sound") << QDate(2024, 3, 1) << QDate(2024, 3, 1) << QString();
        QTest::newRow("end before start")
            << QDate(2024, 3, 2) << QDate(2024, 3, 1) << "Başlangıç tarihi Bitiş tarihinden büyük olamaz.";
        QTest::newRow("start blank") << QDate() << QDate(2024, 3, 1) << "Başlangıç ve Bitiş tarihi boş bırakılamaz.";
    }
    void kontrol()
    {
        QFETCH(QDate, bas);
        QFETCH(QDate, son);
        QFETCH(QString, mesaj);
        QCOMPARE(Kontrol(tarihle(bas, son)), mesaj);
        Istek i = tarihle(bas, son);
        i.yedektenYukle = false;
        QCOMPARE(Kontrol(i), QString()); // the dates are not used then
    }

    // The form: the date group follows the box; a refused range copies nothing.
    void form()
    {
        QVERIFY(Db::open(QStringLiteral("Baglanti"), m_db->settings()));
        TAccessOrvanAktarimForm f;
        f.show();
        QVERIFY(!f.TarihGrup->isVisible());
        f.YedektenYukleBox->setChecked(true);
        QVERIFY(f.TarihGrup->isVisible());
        f.BaslangicTarihEdit->setValue(QDate(2024, 3, 6));
        f.BitisTarihEdit->setValue(QDate(2024, 3, 5));
        f.AktarButon->click();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Başlangıç tarihi Bitiş tarihinden büyük olamaz."));
        QVERIFY(!f.Calistirici->isRunning());
        f.BaslangicTarihEdit->setValue(QDate(2024, 3, 5));
        QSignalSpy bitti(&f, &TAccessOrvanAktarimForm::aktarimBitti);
        f.AktarButon->click();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(bitti.at(0).at(0).toBool(), true);
        QCOMPARE(f.sonuc().aktarilan, 2);
        QCOMPARE(transfer().size(), 2);
        saveScreenshot(&f);
    }
};

QTEST_MAIN(AccessAktarimiTest)
#include "tst_accessaktarimi.moc"
