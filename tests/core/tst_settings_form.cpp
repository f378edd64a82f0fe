/*
 * Drives the general settings dialog TGenelAyarForm and the global load. It covers how the
 * ParmakiziKayit box is read from and saved to Ayarlar.ini, how a load sets the extra size of
 * later forms, and how forms are kept inside the screen. It also covers how DosyalarKlasoruHazirla
 * treats the Dosyalar folder. Before each case, init removes Ayarlar.ini and resets the global
 * settings and extra size. Messages are caught through Mesaj's interceptor, so no box waits for a
 * user.
 */
#include "core/GenelAyarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestSettingsForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    void yaz(const QByteArray &icerik) { QVERIFY(dosyaYaz(ayarlar(), icerik)); }
    QByteArray oku() { return dosyaOku(ayarlar()); }

private slots:
    void init()
    {
        QFile::remove(ayarlar());
        ProgramFolder::setPath(m_dir.path());
        // ProgramAyarlari and the extra form size are global. Without this reset, a value set by
        // one case, such as the load in formsEnlargedAfterLoad, would reach the next.
        ProgramAyarlari = ProgramAyarlariVeri();
        FormBase::setEkBoyut(0, 0);
    }

    void generalSettings_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<bool>("shownTicked");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QByteArray>("expectedFile");
        // expectedField -5 means the global was left alone. The test seeds it with -5 before
        // opening the form, and only a save changes it.
        QTest::addColumn<int>("expectedField");
        // Only the ParmakiziKayit line is rewritten; the comment and FB stay as they were.
        QTest::newRow("tick and save") << QByteArray("; yerel\n[Ayarlar]\nParmakiziKayit=0\nFB=1\n") << false << true
                                       << true << QByteArray("; yerel\n[Ayarlar]\nParmakiziKayit=1\nFB=1\n") << 1;
        // The key is rewritten in the program's spelling without spaces, while the section keeps
        // its own spelling.
        QTest::newRow("untick and save, key in another case")
            << QByteArray("[ayarlar]\nparmakizikayit = 1\n") << true << true << true
            << QByteArray("[ayarlar]\nParmakiziKayit=0\n") << 0;
        QTest::newRow("cancel writes nothing") << QByteArray("[Ayarlar]\nParmakiziKayit=0\n") << false << true << false
                                               << QByteArray("[Ayarlar]\nParmakiziKayit=0\n") << -5;
        // 2 is not 1, so the box starts unticked and saving writes 0.
        QTest::newRow("only 1 ticks the box") << QByteArray("[Ayarlar]\nParmakiziKayit=2\n") << false << false << true
                                              << QByteArray("[Ayarlar]\nParmakiziKayit=0\n") << 0;
        // A non-number reads as 0, so one click ticks the box and saving writes 1.
        QTest::newRow("not a number reads as 0") << QByteArray("[Ayarlar]\nParmakiziKayit=evet\n") << false << true
                                                 << true << QByteArray("[Ayarlar]\nParmakiziKayit=1\n") << 1;
        // Saving with no file creates one with CRLF line ends.
        QTest::newRow("no file: saving creates it")
            << QByteArray() << false << false << true << QByteArray("[Ayarlar]\r\nParmakiziKayit=0\r\n") << 0;
    }
    void generalSettings()
    {
        QFETCH(QByteArray, icerik);
        QFETCH(bool, shownTicked);
        QFETCH(bool, toggle);
        QFETCH(bool, save);
        QFETCH(QByteArray, expectedFile);
        QFETCH(int, expectedField);
        if (!icerik.isEmpty())
            yaz(icerik);
        ProgramAyarlari.ParmakiziKayit = -5;

        TGenelAyarForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Program Genel Ayarları"));
        form.show();
        // The box reflects the file, not the seeded global -5.
        QCOMPARE(form.ParmakiziKayitBox->isChecked(), shownTicked);
        if (toggle)
            QTest::mouseClick(form.ParmakiziKayitBox, Qt::LeftButton);
        QTest::mouseClick(save ? form.KaydetButon : form.IptalButon, Qt::LeftButton);

        // Either button closes the dialog; its result tells save from cancel.
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), save ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(oku(), expectedFile);
        QCOMPARE(ProgramAyarlari.ParmakiziKayit, expectedField);
    }

    // A saved setting shows the next time the form opens, without a restart.
    void reopenShowsSavedValue()
    {
        TGenelAyarForm form;
        form.show();
        QTest::mouseClick(form.ParmakiziKayitBox, Qt::LeftButton);
        QTest::mouseClick(form.KaydetButon, Qt::LeftButton);
        form.show();
        QVERIFY(form.ParmakiziKayitBox->isChecked());
    }

    // Loading the settings gives every form created afterwards its extra width and height.
    void formsEnlargedAfterLoad_data()
    {
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("defaults") << QByteArray() << 8 << 4;
        // Key case does not matter, and 0 is an accepted extra height.
        QTest::newRow("configured") << QByteArray("[Ayarlar]\nformekgenislik=20\nFormEkYukesklik=0\n") << 20 << 0;
        QTest::newRow("bad numbers give defaults")
            << QByteArray("[Ayarlar]\nFormEkGenislik=x\nFormEkYukesklik=1.5\n") << 8 << 4;
    }
    void formsEnlargedAfterLoad()
    {
        QFETCH(QByteArray, icerik);
        QFETCH(int, width);
        QFETCH(int, height);
        if (!icerik.isEmpty())
            yaz(icerik);
        // The designed size is taken before the load, while init's zero extra size is in force.
        const QSize tasarim = TGenelAyarForm().size();
        ProgramAyarlariYukle();
        QCOMPARE(ProgramAyarlari.ProgramKlasoru, ProgramFolder::path());
        // A form made after the load is larger than the designed one by exactly the loaded extra
        // size.
        QCOMPARE(TGenelAyarForm().size(), tasarim + QSize(width, height));
    }

    // A form fits the screen's free area whatever size and place it was given (a remembered
    // placement, a large extra size), and one that fits keeps its own.
    void formsFitTheScreen_data()
    {
        QTest::addColumn<QRect>("verilen"); // in units of the free area: 1000 = its width or height
        QTest::addColumn<bool>("degisir");
        QTest::newRow("fits") << QRect(100, 100, 400, 400) << false;
        QTest::newRow("taller than the screen") << QRect(100, 50, 400, 1500) << true;
        QTest::newRow("wider than the screen") << QRect(0, 100, 1300, 400) << true;
        QTest::newRow("bottom right off the screen") << QRect(900, 900, 400, 400) << true;
    }
    void formsFitTheScreen()
    {
        QFETCH(QRect, verilen);
        QFETCH(bool, degisir);
        const QRect alan = QGuiApplication::primaryScreen()->availableGeometry();
        // Scales per-mille units to pixels: 400 on a free area 1920 wide gives 768.
        const auto olcek = [&](int deger, int boyut) { return deger * boyut / 1000; };
        const QRect istenen(alan.left() + olcek(verilen.left(), alan.width()),
                            alan.top() + olcek(verilen.top(), alan.height()), olcek(verilen.width(), alan.width()),
                            olcek(verilen.height(), alan.height()));
        TGenelAyarForm form;
        // A minimum of 1 by 1 keeps the form's own minimum from enlarging the small requested
        // size.
        form.setMinimumSize(1, 1);
        form.setGeometry(istenen);
        form.show();
        // Waits until the window is exposed, so frameGeometry includes the frame.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect dis = form.frameGeometry();
        // The whole frame must lie in the free area, and the geometry must differ from the request
        // exactly in the rows marked degisir.
        QVERIFY2(alan.contains(dis), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(dis.x()).arg(dis.y()).arg(dis.width()).arg(dis.height())));
        QCOMPARE(form.geometry() != istenen, degisir);
    }

    // The Dosyalar folder is made when missing; when it cannot be made the user is told and
    // the start goes on.
    void dosyalarFolder_data()
    {
        QTest::addColumn<QString>("existing"); // "" nothing, "dir:<name>" a folder, "file:<name>" a file
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("made when missing") << "" << true << "";
        QTest::newRow("present") << "dir:Dosyalar" << true << "";
        QTest::newRow("present in another case") << "dir:dosyalar" << true << "";
        QTest::newRow("a file in its way") << "file:Dosyalar" << false << "Dosyalar klasörü oluşturulamıyor";
    }
    void dosyalarFolder()
    {
        QFETCH(QString, existing);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        // A separate temporary folder is used, so these rows never touch m_dir.
        QTemporaryDir klasor;
        // section(':', 1) takes the name after the colon. For the empty row it is empty and
        // neither branch runs.
        const QString ad = existing.section(':', 1);
        if (existing.startsWith("dir:"))
            QVERIFY(QDir(klasor.path()).mkdir(ad));
        if (existing.startsWith("file:")) {
            QFile f(klasor.filePath(ad));
            // Opening for writing creates an empty file named Dosyalar, which blocks a folder of
            // that name.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList mesajlar;
        // Each message text is recorded and answered with Tamam instead of showing a box. The
        // interceptor is cleared right after the call.
        Mesaj::setInterceptor([&](const Mesaj::Istek &istek) {
            mesajlar << istek.metin;
            return Mesaj::Tamam;
        });
        QCOMPARE(DosyalarKlasoruHazirla(klasor.path() + "/"), ok);
        Mesaj::setInterceptor(nullptr);
        QCOMPARE(mesajlar.join('|'), message);
        if (ok)
            QVERIFY(QFileInfo(ProgramFolder::resolve(klasor.path(), "Dosyalar")).isDir());
    }
};

QTEST_MAIN(TestSettingsForm)
#include "tst_settings_form.moc"
