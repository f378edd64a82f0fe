// The reports screen bound to the main window: "Raporlar" opens the one screen kept for the
// run, the first time over the home page; a report copied to the home page lands in its viewer.
// "Hareketler" opens a new movement report screen every time and frees it afterwards.
#include "attendance/HareketRaporUnit.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporUnit.h"
#include "core/DatalarUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/RaporBaglantisi.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Screens.h"

#include <QAction>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QScreen>
#include <QtTest>

class tst_RaporBaglantisi : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Triggers "Raporlar" and answers the screen it showed (closed again), or null.
    QPointer<TRaporForm> ac(TAnaForm &w, QRect *geometri)
    {
        QPointer<TRaporForm> form;
        QTimer kapat;
        kapat.setSingleShot(true);
        connect(&kapat, &QTimer::timeout, this, [&] {
            if (auto *f = qobject_cast<TRaporForm *>(QApplication::activeModalWidget())) {
                form = f;
                *geometri = f->geometry();
                f->reject();
            }
        });
        kapat.start(0);
        w.islem(QStringLiteral("RaporAC"))->trigger();
        return form;
    }

private slots:
    void bagla()
    {
        ProgramFolder::setPath(m_dir.path());
        TAnaForm w;
        // A main window well inside the screen, so that the report screen over its home page
        // fits the screen where it is placed (a window is never larger than the screen).
        const QRect ekran = w.screen()->availableGeometry();
        w.setGeometry(QRect(ekran.topLeft(), QSize(ekran.width() * 19 / 20, ekran.height() * 17 / 20)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TDatalar d;
        QVERIFY(!w.islem(QStringLiteral("RaporAC"))->isEnabled());
        RaporEkraniniBagla(w, d);
        QVERIFY(w.islem(QStringLiteral("RaporAC"))->isEnabled());

        QRect ilk, ikinci;
        const QPointer<TRaporForm> f1 = ac(w, &ilk);
        QVERIFY(f1);
        // Over the home page: its left, 30 below its top, 10 narrower and lower.
        const QPoint sayfa = w.html()->mapToGlobal(QPoint(0, 0));
        QCOMPARE(f1->frameGeometry().topLeft(), QPoint(sayfa.x(), sayfa.y() + 30));
        QCOMPARE(ilk.size(), w.html()->size() - QSize(10, 10));
        // The same screen the next time, where the user left it.
        f1->move(f1->pos() + QPoint(15, 15));
        const QPointer<TRaporForm> f2 = ac(w, &ikinci);
        QCOMPARE(f2.data(), f1.data());
        QCOMPARE(ikinci.topLeft(), ilk.topLeft() + QPoint(15, 15));

        TRaporForm::anaSayfayaKopyala(QStringLiteral("<p>Aylık Puantaj Özeti</p>"));
        QCOMPARE(w.html()->toPlainText(), QStringLiteral("Aylık Puantaj Özeti"));
    }

    // "Ana Sayfaya Kopyala" of a long report: the main window shows its beginning at once, with
    // the bar of the layout under way, and the whole report afterwards: the same HTML and the same
    // text as the rich-text browser shows.
    void uzunRaporAnaSayfaya()
    {
        ProgramFolder::setPath(m_dir.path());
        QString html = QStringLiteral("<html><body><h2>Personel Listesi</h2><table border=\"1\">");
        for (int r = 1; r <= 1500; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 1; c <= 12; ++c)
                html += QStringLiteral("<td>Kişi %1 alan %2</td>").arg(r).arg(c);
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table><p>1500 adet personel listelendi.</p></body></html>");
        TAnaForm w;
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TDatalar d;
        RaporEkraniniBagla(w, d);

        TRaporForm::anaSayfayaKopyala(html);
        RaporGoruntuleyici *sayfa = w.html();
        QVERIFY(!sayfa->hazir());
        QVERIFY(sayfa->HazirlikBar->isVisible());
        QVERIFY(sayfa->toPlainText().startsWith(QStringLiteral("Personel Listesi")));
        QVERIFY(!sayfa->toPlainText().contains(QStringLiteral("listelendi")));
        saveScreenshot(&w, QStringLiteral("AnaSayfaUzunRapor"));
        QVERIFY(QTest::qWaitFor([sayfa] { return sayfa->hazir(); }, 60000));
        QVERIFY(!sayfa->HazirlikBar->isVisible());
        QCOMPARE(sayfa->kaynak(), html);
        QTextBrowser tarayici;
        tarayici.setHtml(html);
        QCOMPARE(sayfa->toPlainText(), tarayici.toPlainText());
    }

    void hareketRaporu()
    {
        ProgramFolder::setPath(m_dir.path());
        AnaFormAyarlari ayarlar;
        ayarlar.HareketRaporAdi = QStringLiteral("Hareket.php"); // the button shows
        TAnaForm w(ayarlar);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TDatalar d;
        QAction *hareketler = w.islem(QStringLiteral("OzelHareketRaporButon"));
        QVERIFY(!hareketler->isEnabled());
        RaporEkraniniBagla(w, d);
        QVERIFY(hareketler->isEnabled());
        // Without a database the screen says so; that is not what is looked at here.
        Mesaj::setInterceptor([](const Mesaj::Istek &) { return Mesaj::Tamam; });
        QList<QPointer<THareketRaporForm>> acilanlar;
        for (int i = 0; i < 2; ++i) {
            QTimer kapat;
            kapat.setSingleShot(true);
            connect(&kapat, &QTimer::timeout, this, [&] {
                if (auto *f = qobject_cast<THareketRaporForm *>(QApplication::activeModalWidget())) {
                    acilanlar << f;
                    f->reject();
                }
            });
            kapat.start(0);
            hareketler->trigger();
        }
        Mesaj::setInterceptor({});
        QCOMPARE(acilanlar.size(), 2);
        // Each click its own screen, gone once closed.
        QVERIFY(!acilanlar[0] && !acilanlar[1]);
    }
};

QTEST_MAIN(tst_RaporBaglantisi)
#include "tst_raporbaglantisi.moc"
