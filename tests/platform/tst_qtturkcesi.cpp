// What a program sets at its start: Turkish (Turkey) as Qt's default locale whatever the machine's
// (numbers, dates, the calendar pop-up), a decimal point for C code, and Qt's own texts in Turkish:
// the file dialog the forms open, the context menu of an edit field, the standard buttons of a
// dialog. The test runs under the machine's locale as CI has it (C.UTF-8 as a rule).
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTurkcesi.h"
#include "tests/support/Screens.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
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

    void yerel()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("tr_TR"));
        QCOMPARE(QLocale().toString(29650.5, 'f', 2), QStringLiteral("29.650,50"));
        QCOMPARE(QLocale().monthName(12), QStringLiteral("Aralık"));
        char metin[16];
        std::snprintf(metin, sizeof metin, "%.1f", 1.5);
        QCOMPARE(QByteArray(metin), QByteArray("1.5"));
    }

    // The calendar pop-up of a date box: Turkish month and day names, the week from Monday.
    // Saved as build/screens/Takvim.png.
    void takvim()
    {
        QDateEdit e(QDate(2026, 12, 15));
        e.setCalendarPopup(true);
        e.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        // The pop-up opens as the user opens it: a click on the box's arrow.
        QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 6, e.height() / 2));
        QCalendarWidget *takvim = e.calendarWidget();
        QVERIFY(takvim);
        QTRY_VERIFY(takvim->isVisible());
        QCOMPARE(takvim->firstDayOfWeek(), Qt::Monday);
        QStringList metinler;
        for (const QToolButton *b : takvim->findChildren<QToolButton *>())
            metinler << b->text();
        QVERIFY2(metinler.contains(QStringLiteral("Aralık")), qPrintable(metinler.join(" | ")));
        const QAbstractItemModel *gunler = takvim->findChild<QTableView *>()->model();
        QStringList basliklar;
        for (int c = 0; c < gunler->columnCount(); ++c)
            basliklar << gunler->index(0, c).data().toString();
        QVERIFY2(basliklar.contains(QStringLiteral("Pzt")) && !basliklar.contains(QStringLiteral("Mon")),
                 qPrintable(basliklar.join(" | ")));
        QVERIFY(!saveScreenshot(takvim->window(), QStringLiteral("Takvim")).isEmpty());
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
        QStringList dugmeler, etiketler, basliklar, satirlar;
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
            // The detailed list: the kind and date columns speak Turkish too.
            d->setViewMode(QFileDialog::Detail);
            d->resize(760, 460);
            QTest::qWait(300); // the folder's files are read on Qt's own thread
            if (auto *v = d->findChild<QTreeView *>(QStringLiteral("treeView"))) {
                for (int c = 0; c < v->model()->columnCount(v->rootIndex()); ++c)
                    basliklar << v->model()->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < v->model()->rowCount(v->rootIndex()); ++r) {
                    QStringList hucreler;
                    for (int c = 0; c < v->model()->columnCount(v->rootIndex()); ++c)
                        hucreler << v->model()->index(r, c, v->rootIndex()).data().toString();
                    satirlar << hucreler.join(u'|');
                }
            }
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
        for (const char *ingilizce : {"Name", "Size", "Type", "Date Modified"})
            QVERIFY2(!basliklar.contains(QLatin1String(ingilizce)), qPrintable(basliklar.join(" | ")));
        // A folder is a "Klasör", sizes and dates are written the Turkish way.
        const QString bugun = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        const QStringList klasorler = satirlar.filter(QStringLiteral("Yedekler|"));
        QVERIFY2(klasorler.size() == 1 && klasorler[0].contains(QStringLiteral("|Klasör|") + bugun),
                 qPrintable(satirlar.join(" / ")));
        const QStringList dosyalar = satirlar.filter(QStringLiteral("Hareketler.txt|"));
        QVERIFY2(dosyalar.size() == 1 && !dosyalar[0].contains(QStringLiteral("bytes")) &&
                     dosyalar[0].contains(QLatin1Char('|') + bugun),
                 qPrintable(satirlar.join(" / ")));
    }
};

QTEST_MAIN(TestQtTurkcesi)
#include "tst_qtturkcesi.moc"
