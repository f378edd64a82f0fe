// Every file the program writes out of a screen holds persons' data, so each is its owner's
// alone (0600) whatever the process's umask, also where an earlier file of the name was open to
// everyone: a grid's export in its four formats, a report saved in its four kinds, the prepared
// mail messages of a report, a report printed to PDF.
#include "attendance/OnizlemeUnit.h"
#include "attendance/RaporCiktisi.h"
#include "attendance/RaporDeposu.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"

#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class tst_CiktiDosyalari : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    mode_t m_umask = 0;

    // The save dialog answers `yol` with the entry of its filter that begins with `filtre`;
    // answers that entry.
    static QString kayitCevabi(const QString &yol, const QString &filtre, const QString &filtreler)
    {
        QString secilen;
        for (const QString &f : filtreler.split(QStringLiteral(";;")))
            if (f.startsWith(filtre))
                secilen = f;
        DosyaSecimi::setInterceptor([yol, secilen](const DosyaSecimi::Istek &) {
            DosyaSecimi::Sonuc s;
            s.yollar = {yol};
            s.secilenFiltre = secilen;
            return s;
        });
        return secilen;
    }

    static QString rapor()
    {
        QString html = QStringLiteral("<html><body><table>");
        for (int i = 0; i < 80; ++i)
            html += QStringLiteral("<tr><td>%1</td><td>Ayşe Şahin</td><td>08:0%2</td></tr>").arg(i).arg(i % 10);
        return html + QStringLiteral("</table></body></html>");
    }

    // Writes through the named road into `taban`; answers the files written.
    QStringList yaz(const QString &yol, const QString &taban)
    {
        if (yol.startsWith(QLatin1String("grid "))) {
            QStandardItemModel m(2, 2);
            m.setHorizontalHeaderLabels({QStringLiteral("Adı"), QStringLiteral("Kart")});
            m.setData(m.index(0, 0), QStringLiteral("Ayşe Şahin"));
            m.setData(m.index(0, 1), 1234);
            m.setData(m.index(1, 0), QStringLiteral("İsmail Işık"));
            m.setData(m.index(1, 1), 5678);
            DataGrid grid;
            grid.setModel(&m);
            kayitCevabi(taban, yol.mid(5),
                        QStringLiteral("Excel (*.xlsx);;HTML (*.htm *.html);;Metin (*.txt);;XML (*.xml)"));
            grid.exportDialog();
            DosyaSecimi::setInterceptor(nullptr);
            const QString uzanti = yol.endsWith(QLatin1String("Excel"))   ? QStringLiteral(".xlsx")
                                   : yol.endsWith(QLatin1String("HTML"))  ? QStringLiteral(".htm")
                                   : yol.endsWith(QLatin1String("Metin")) ? QStringLiteral(".txt")
                                                                          : QStringLiteral(".xml");
            return {taban + uzanti};
        }
        if (yol.startsWith(QLatin1String("report "))) {
            QWidget form;
            const QString filtre = kayitCevabi(taban, yol.mid(7), RaporDeposu::KayitFiltresi());
            RaporCiktisi::Kaydet(&form, rapor());
            DosyaSecimi::setInterceptor(nullptr);
            return {RaporDeposu::KayitDosyaAdi(taban, filtre)};
        }
        if (yol == QLatin1String("prepared mail")) {
            MailAyarlari a;
            a.kimden = QStringLiteral("rapor@firma.com.tr");
            QStringList dosyalar;
            QString hata;
            if (!RaporDeposu::HazirIletiYaz(QFileInfo(taban).absolutePath(), a,
                                            {QStringLiteral("zeynep@firma.com.tr"), QStringLiteral("ali@firma.com.tr")},
                                            {QStringLiteral("Rapor"), rapor()}, &dosyalar, &hata))
                qWarning() << hata;
            return dosyalar;
        }
        // PDF print from the preview.
        const QString pdf = taban + QStringLiteral(".pdf");
        TfrmPreview::yazdirmaDialogu = [pdf](QWidget *, QPrinter *p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        };
        TfrmPreview::goster = [](TfrmPreview &f) {
            f.YazdirButon->click();
            return 0;
        };
        RaporOnizle(nullptr, rapor());
        RaporYazicisi().setOutputFormat(QPrinter::NativeFormat);
        return {pdf};
    }

private slots:
    void initTestCase()
    {
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        // The widest: a file is made as its creator asks.
        m_umask = ::umask(0);
    }
    void cleanupTestCase()
    {
        ::umask(m_umask);
        Mesaj::setInterceptor(nullptr);
    }

    void ownerOnly_data()
    {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<bool>("onceki");
        for (const char *yol : {"grid Excel", "grid HTML", "grid Metin", "grid XML", "report Excel", "report Word",
                                "report HTML", "report Diğer", "prepared mail", "PDF print"}) {
            QTest::addRow("%s, new file", yol) << QString::fromUtf8(yol) << false;
            QTest::addRow("%s, earlier file open to all", yol) << QString::fromUtf8(yol) << true;
        }
    }
    void ownerOnly()
    {
        QFETCH(QString, yol);
        QFETCH(bool, onceki);
        const QString klasor = m_dir.filePath(QString::number(qHash(QByteArray(QTest::currentDataTag()))));
        QVERIFY(QDir().mkpath(klasor));
        const QString taban = QDir(klasor).filePath(QStringLiteral("liste"));
        m_mesajlar.clear();
        QStringList dosyalar = yaz(yol, taban);
        QVERIFY(!dosyalar.isEmpty());
        if (onceki) {
            // The same names again, now over files that everybody may read and write.
            for (const QString &d : dosyalar) {
                QVERIFY(dosyaYaz(d, "önceki"));
                QVERIFY(::chmod(QFile::encodeName(d).constData(), 0666) == 0);
            }
            if (yol == QLatin1String("prepared mail")) {
                // Drafts get names of their own each time: the folder's earlier ones stay aside.
                dosyalar = yaz(yol, taban);
            } else {
                QCOMPARE(yaz(yol, taban), dosyalar);
            }
        }
        QVERIFY2(m_mesajlar.isEmpty(), qPrintable(m_mesajlar.value(0).metin));
        for (const QString &d : dosyalar) {
            QVERIFY2(QFileInfo(d).size() > 20, qPrintable(d));
            QCOMPARE(dosyaKipi(d), QStringLiteral("600"));
        }
        QVERIFY(QDir(klasor).entryList({QStringLiteral("*.part"), QStringLiteral("*.XXXXXX")}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(tst_CiktiDosyalari)
#include "tst_ciktidosyalari.moc"
