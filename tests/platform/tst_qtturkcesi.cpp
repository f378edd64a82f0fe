// Qt's own texts in Turkish once a program has loaded them: the file dialog the forms open, the
// context menu of an edit field, the standard buttons of a dialog.
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTurkcesi.h"
#include "tests/support/Screens.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

class TestQtTurkcesi : public QObject
{
    Q_OBJECT

    static QStringList metinler(const QList<QAction *> &eylemler)
    {
        QStringList l;
        for (const QAction *a : eylemler)
            if (!a->isSeparator())
                l << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QtTurkcesi::yukle(), qPrintable(QtTurkcesi::klasor()));
        QVERIFY(QtTurkcesi::yukle()); // a second call keeps the one translator
    }

    void standartDugmeler_data()
    {
        QTest::addColumn<int>("dugme");
        QTest::addColumn<QString>("metin");
        QTest::newRow("Ok") << int(QDialogButtonBox::Ok) << "Tamam";
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "İptal";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "Evet";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "Hayır";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Kaydet";
    }
    void standartDugmeler()
    {
        QFETCH(int, dugme);
        QFETCH(QString, metin);
        const auto tur = QDialogButtonBox::StandardButton(dugme);
        QDialogButtonBox kutu{QDialogButtonBox::StandardButtons(tur)};
        QCOMPARE(kutu.button(tur)->text().remove(QLatin1Char('&')), metin);
    }

    void duzenlemeMenusu()
    {
        QLineEdit e(QStringLiteral("metin"));
        e.selectAll();
        std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
        const QStringList l = metinler(menu->actions());
        for (const char *ingilizce : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
            QVERIFY2(!l.contains(QLatin1String(ingilizce)), qPrintable(l.join(" | ")));
        QVERIFY2(l.contains(QStringLiteral("Kopyala")) && l.contains(QStringLiteral("Yapıştır")),
                 qPrintable(l.join(" | ")));
    }

    // The dialog that DosyaSecimi opens: its buttons and labels speak Turkish. Saved as
    // build/screens/DosyaSecimi.png.
    void dosyaDialogu()
    {
        QTemporaryDir klasor;
        QFile(klasor.filePath("Hareketler.txt")).open(QIODevice::WriteOnly);
        QDir().mkpath(klasor.filePath("Yedekler"));
        QStringList dugmeler, etiketler;
        bool goruldu = false;
        QTimer t;
        t.setInterval(20);
        connect(&t, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            t.stop();
            goruldu = true;
            for (const QPushButton *b : d->findChildren<QPushButton *>())
                dugmeler << b->text().remove(QLatin1Char('&'));
            for (const QLabel *l : d->findChildren<QLabel *>())
                if (l->isVisible())
                    etiketler << l->text().remove(QLatin1Char('&'));
            d->resize(760, 460);
            saveScreenshot(d, QStringLiteral("DosyaSecimi"));
            d->reject();
        });
        t.start();
        const QString secilen =
            DosyaSecimi::ac(nullptr, QStringLiteral("Aktarım Dosyası"), klasor.path(), QStringLiteral("Metin (*.txt)"));
        QVERIFY(goruldu);
        QCOMPARE(secilen, QString());
        QVERIFY2(dugmeler.contains(QStringLiteral("İptal")), qPrintable(dugmeler.join(" | ")));
        QVERIFY2(dugmeler.contains(QStringLiteral("Aç")), qPrintable(dugmeler.join(" | ")));
        for (const char *ingilizce : {"Look in:", "File name:", "Files of type:"})
            QVERIFY2(!etiketler.contains(QLatin1String(ingilizce)), qPrintable(etiketler.join(" | ")));
    }
};

QTEST_MAIN(TestQtTurkcesi)
#include "tst_qtturkcesi.moc"
