// The demo workplace's message plans over the installation's own schema: a day of November
// queues messages that read right, and the plan screen shows the demo plans (a screenshot to
// look at is saved).
#include "attendance/MesajPlanMotoru.h"
#include "attendance/MesajPlanUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

class tst_MesajPlanDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("demo"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QString hata;
    }

    void kasimSonGunu()
    {
        QSqlDatabase db = m_db->db();
        MesajPlan::MesajPlanMotoru motor;
        QString hata;
        QVERIFY2(motor.PlanlariIsle(db, QDateTime(QDate(2026, 11, 30), QTime(19, 0)), &hata), qPrintable(hata));
        QCOMPARE(motor.ozet().plan, 3);
        // Every late message names a person whose first entry came after the tolerance of the day
        // shift (08:00, late after 08:10) or of the night shift (22:00, late after 22:10).
        const QStringList gec =
            queryRows(db, "select Mesaj, Telefonlar from mesaj_tampon where Mesaj like '%geç%'", "|");
        QVERIFY(!gec.isEmpty());
        static const QRegularExpression gecMesaji(
            QStringLiteral("^Sayın \\S+ \\S+, 30\\.11\\.2026 günü işe (\\d\\d:\\d\\d) saatinde, (\\d+) dakika geç "
                           "geldiniz\\.\\|0\\d{10}$"));
        for (const QString &m : gec) {
            const auto eslesme = gecMesaji.match(m);
            QVERIFY2(eslesme.hasMatch(), qPrintable(m));
            const QTime giris = QTime::fromString(eslesme.captured(1), QStringLiteral("HH:mm"));
            const QTime vardiya = giris < QTime(20, 0) ? QTime(8, 0) : QTime(22, 0);
            QVERIFY2(giris > vardiya.addSecs(600), qPrintable(m));
            QCOMPARE(eslesme.captured(2).toInt(), vardiya.secsTo(giris) / 60);
        }
        // Absences of production go to the supervisor only.
        const QStringList devamsiz =
            queryRows(db, "select distinct Telefonlar from mesaj_tampon where Mesaj like '%gelmedi%'");
        QVERIFY(devamsiz.size() <= 1);
        if (!devamsiz.isEmpty())
            QCOMPARE(devamsiz.constFirst(), QStringLiteral("05324001020"));
        QCOMPARE(queryRows(db, "select distinct SonGonderimTarihi from mesaj_planlari"), QStringList{"2026-11-30"});
    }

    void ekran()
    {
        Mesaj::setInterceptor([](const Mesaj::Istek &i) {
            qWarning("%s", qPrintable(i.metin));
            return Mesaj::Tamam;
        });
        TMesajPlanForm form(nullptr, m_db->connectionName());
        form.show();
        QCOMPARE(form.PlanAdiEdit->text(), QStringLiteral("Geç Gelenler"));
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!saveScreenshot(&form, QStringLiteral("MesajPlanForm-demo")).isEmpty());
    }

private:
    std::unique_ptr<TestDatabase> m_db;
};

QTEST_MAIN(tst_MesajPlanDemo)
#include "tst_mesajplandemo.moc"
