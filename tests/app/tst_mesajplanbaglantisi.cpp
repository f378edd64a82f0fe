// The message plans bound to the main window: the plan form is made at the first activation on
// the program's connection, its timer follows the sending switch, and its command opens it.
#include "attendance/MesajPlanUnit.h"
#include "core/DatalarUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/MesajPlanBaglantisi.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QTimer>
#include <QtTest>

class tst_MesajPlanBaglantisi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("programBaglantisi"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }

    void formVeZamanlayici_data()
    {
        QTest::addColumn<bool>("gonderimAcik");
        QTest::newRow("sending on") << true;
        QTest::newRow("sending off") << false;
    }
    void formVeZamanlayici()
    {
        QFETCH(bool, gonderimAcik);
        // The data module's own connection, which it closes when it goes.
        QVERIFY(Db::open(QStringLiteral("Baglanti"), m_db->settings()));
        TDatalar d;
        d.SMSGonderimAcik = gonderimAcik;
        AnaFormAyarlari a;
        a.SMSModulu = true;
        TAnaForm w(a);
        MesajPlanlariniBagla(w, d);
        w.show();
        QEvent etkin(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &etkin);
        auto *form = qobject_cast<TMesajPlanForm *>(w.mesajPlanFormu());
        QVERIFY(form);
        QCOMPARE(form->Timer1->isActive(), gonderimAcik);
        QCOMPARE(form->smsGonderimAcik(), gonderimAcik);

        // The command shows the form modally on the program's connection; its switch turns
        // sending over for the data module too, and the timer follows when it closes.
        bool gosterildi = false, acik = false;
        QTimer::singleShot(0, form, [&] {
            gosterildi = form->isVisible() && !form->Timer1->isActive();
            acik = form->MesajPlanTable->isOpen();
            form->SmsGonderBox->click();
            form->reject();
        });
        w.islem(QStringLiteral("SMSPlanAC"))->trigger();
        QVERIFY(gosterildi);
        QVERIFY(acik);
        QCOMPARE(form->MesajPlanTable->connectionName(), QStringLiteral("Baglanti"));
        QCOMPARE(d.SMSGonderimAcik, !gonderimAcik);
        QCOMPARE(form->Timer1->isActive(), !gonderimAcik);
        QVERIFY(m_mesajlar.isEmpty());
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    QList<Mesaj::Istek> m_mesajlar;
};

QTEST_MAIN(tst_MesajPlanBaglantisi)
#include "tst_mesajplanbaglantisi.moc"
