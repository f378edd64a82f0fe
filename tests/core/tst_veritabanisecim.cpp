/*
 * Drives the database selection dialog TVeritabaniSecimForm against a TestDatabase server. The
 * tests fill the fields, click BaglanButon, read the outcome from the baglantiBitti signal, then
 * pick a database from the list that replaces the fields. The program folder points at a temporary
 * directory, so an Ayarlar.ini written by a test is the one the dialog reads its password from.
 * saveScreenshot keeps pictures of the dialog's states along the way.
 */
#include "core/VeritabaniSecimUnit.h"
#include "platform/files/ProgramFolder.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestVeritabaniSecim : public QObject
{
    Q_OBJECT

    TestDatabase m_db{TestDatabase::Empty};
    QTemporaryDir m_dir;

    // Puts the settings into the four fields, with the port as decimal text.
    void doldur(TVeritabaniSecimForm &f, const DbSettings &s)
    {
        f.SunucuEdit->setText(s.host);
        f.KullaniciEdit->setText(s.user);
        f.ParolaEdit->setText(s.password);
        f.PortEdit->setText(QString::number(s.port));
    }
    static bool baglan(TVeritabaniSecimForm &f)
    {
        // The spy is attached before the click so that a signal sent during the click is not
        // missed; the first argument of the last emission is the outcome, and a 30 second timeout
        // counts as a failed connect.
        QSignalSpy bitti(&f, &TVeritabaniSecimForm::baglantiBitti);
        QTest::mouseClick(f.BaglanButon, Qt::LeftButton);
        return bitti.wait(30000) && bitti.last().at(0).toBool();
    }

private slots:
    void initTestCase()
    {
        // Every test needs the server, so a failed start stops the whole run and shows the error.
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        ProgramFolder::setPath(m_dir.path());
    }

    // The fields start from the built-in server and user and the configured database password.
    void defaults()
    {
        // The file is written before the dialog is built, because the password field is expected
        // to hold its PassWord from the start.
        QVERIFY(dosyaYaz(m_dir.filePath(QStringLiteral("Ayarlar.ini")), "[Database]\nPassWord=kurulum-parolasi\n"));
        TVeritabaniSecimForm f;
        f.show();
        QCOMPARE(f.SunucuEdit->text(), QStringLiteral("localhost"));
        QCOMPARE(f.KullaniciEdit->text(), QStringLiteral("root"));
        QCOMPARE(f.ParolaEdit->text(), QStringLiteral("kurulum-parolasi"));
        QCOMPARE(f.ParolaEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(f.PortEdit->text(), QStringLiteral("3306"));
        QVERIFY(f.AlanPanel->isVisible());
        QVERIFY(!f.ListePanel->isVisible());
        saveScreenshot(&f, QStringLiteral("VeritabaniSecimForm_alanlar"));
        // A port that is not a number falls back to 3306 in alanlar.
        f.PortEdit->setText(QStringLiteral("üç bin"));
        QCOMPARE(f.alanlar().port, 3306);
    }

    // Opened from the console, the fields start from the console's own connection; what the
    // fields do not show goes with the connection made.
    void startsFromTheConsolesConnection()
    {
        TVeritabaniSecimForm f;
        DbSettings kendi = m_db.settings();
        // timeoutSeconds has no field, so 17 coming back from secilen shows that settings the
        // fields do not cover travel from setBaslangic to the choice.
        kendi.timeoutSeconds = 17;
        f.setBaslangic(kendi);
        f.show();
        QCOMPARE(f.SunucuEdit->text(), kendi.host);
        QCOMPARE(f.KullaniciEdit->text(), kendi.user);
        QCOMPARE(f.ParolaEdit->text(), kendi.password);
        QCOMPARE(f.PortEdit->text(), QString::number(kendi.port));
        QVERIFY(baglan(f));
        // value(0) gives a null item if the name is missing, which leaves no current item and
        // fails the checks that follow.
        f.VeritabaniListe->setCurrentItem(f.VeritabaniListe->findItems(m_db.name(), Qt::MatchExactly).value(0));
        QTest::mouseClick(f.SecButon, Qt::LeftButton);
        QCOMPARE(f.secilen().timeoutSeconds, 17);
        QCOMPARE(f.secilen().database, m_db.name());
    }

    // Connected, the list of the server's databases replaces the fields; a chosen database comes
    // back with the values that connected.
    void connectAndChoose_data()
    {
        QTest::addColumn<bool>("ciftTik");
        QTest::newRow("Seç ve Kapat") << false;
        QTest::newRow("double click") << true;
    }
    void connectAndChoose()
    {
        QFETCH(bool, ciftTik);
        TVeritabaniSecimForm f;
        f.show();
        doldur(f, m_db.settings());
        QVERIFY(baglan(f));
        QVERIFY(!f.AlanPanel->isVisible());
        QVERIFY(f.ListePanel->isVisible());
        const QList<QListWidgetItem *> bulunan = f.VeritabaniListe->findItems(m_db.name(), Qt::MatchExactly);
        QCOMPARE(bulunan.size(), 1);
        // System databases such as mysql are listed too, so the list is not limited to the test
        // database.
        QVERIFY(!f.VeritabaniListe->findItems(QStringLiteral("mysql"), Qt::MatchExactly).isEmpty());
        f.VeritabaniListe->setCurrentItem(bulunan.first());
        if (ciftTik) {
            const QRect r = f.VeritabaniListe->visualItemRect(bulunan.first());
            // A click selects the item before the double click, as a user's gesture would.
            QTest::mouseClick(f.VeritabaniListe->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(f.VeritabaniListe->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::mouseClick(f.SecButon, Qt::LeftButton);
        }
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const DbSettings s = f.secilen();
        QCOMPARE(s.database, m_db.name());
        QCOMPARE(s.user, m_db.settings().user);
        QCOMPARE(s.password, m_db.settings().password);
        QCOMPARE(s.port, m_db.settings().port);
        saveScreenshot(&f, QStringLiteral("VeritabaniSecimForm"));
    }

    // A refused connect keeps the fields and says why; "İptal" answers no choice.
    void refusedConnect()
    {
        TVeritabaniSecimForm f;
        f.show();
        DbSettings s = m_db.settings();
        s.password += QStringLiteral("-yanlis");
        doldur(f, s);
        QVERIFY(!baglan(f));
        QVERIFY(f.AlanPanel->isVisible());
        QVERIFY(f.AlanPanel->isEnabled());
        QVERIFY(!f.ListePanel->isVisible());
        // The reason in Turkish; the server's own text waits under "Ayrıntılar".
        QCOMPARE(f.HataLabel->text(), QStringLiteral("Veritabanına bağlanılamadı: Veritabanı kullanıcı adı veya "
                                                     "parolası kabul edilmedi. Bağlantı ayarlarındaki kullanıcı "
                                                     "adını ve parolayı denetleyin."));
        QVERIFY(f.AyrintiButon->isVisible());
        QVERIFY(!f.AyrintiLabel->isVisible());
        QTest::mouseClick(f.AyrintiButon, Qt::LeftButton);
        QVERIFY(f.AyrintiLabel->isVisible());
        QVERIFY2(f.AyrintiLabel->text().contains(QStringLiteral("Access denied")), qPrintable(f.AyrintiLabel->text()));
        // The password, with its wrong suffix, must appear in neither label.
        QVERIFY(!f.HataLabel->text().contains(s.password) && !f.AyrintiLabel->text().contains(s.password));
        // The fields keep their height and the texts are whole.
        QCoreApplication::processEvents();
        // Events are processed first so that the layout settles; each line edit then needs at
        // least its size hint, and each label the height its wrapped text needs at its width.
        for (QLineEdit *e : {f.SunucuEdit, f.KullaniciEdit, f.ParolaEdit, f.PortEdit})
            QVERIFY2(e->height() >= e->sizeHint().height(), qPrintable(e->objectName()));
        for (QLabel *l : {f.HataLabel, f.AyrintiLabel})
            QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->objectName()));
        saveScreenshot(&f, QStringLiteral("VeritabaniSecimForm_hata"));
        // Right values next: the reason goes.
        doldur(f, m_db.settings());
        QVERIFY(baglan(f));
        // A successful connect clears the earlier reason.
        QVERIFY(f.HataLabel->text().isEmpty());
        QTest::mouseClick(f.IptalButon, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestVeritabaniSecim)
#include "tst_veritabanisecim.moc"
