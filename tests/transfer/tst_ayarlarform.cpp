/*
 * Drives the transfer program's settings window, TAyarlarForm, against a throwaway database and
 * simulated terminals held by the fixture f. init empties cihaz_liste, deletes Ayarlar.ini, and
 * resets the global ayar, SilKontrol, the backup flag and dates, and the endpoint mappings, so
 * each test starts from the same state. Tests then add rows with cihazEkle, show the form, and
 * check the database, the grid and the ini file. Message boxes and file dialogs are answered
 * through interceptors. The connection test runs on the form's background runner, which
 * calismaBitti waits for.
 */
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/transfer/RosterlinkSimTest.h"
#include "transfer/Ayarlar.h"
#include "transfer/AyarlarUnit.h"
#include "transfer/CihazListesiDeposu.h"
#include "transfer/HareketKanal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace rl;

// The settings window of the transfer program: the terminal list, the connection test and the
// record settings, on a throwaway database with simulated terminals.
class TestAyarlarForm : public QObject
{
    Q_OBJECT
    RosterlinkSimTest f;

    // Returns <yok> when the key is absent, so a test can tell a key that was never written from
    // one written with an empty value.
    QString iniDegeri(const QString &anahtar)
    {
        return IniFile(f.m_klasor.filePath("Ayarlar.ini")).readString("Ayarlar", anahtar, "<yok>");
    }
    // The column name goes into the query text in backquotes; the terminal number is bound as a
    // parameter.
    QVariant alan(int cihazNo, const QString &alan)
    {
        return Db::scalar(f.db(), QStringLiteral("select `%1` from cihaz_liste where cihazno=?").arg(alan), {cihazNo});
    }
    // Inserts a terminal row straight into the table, bypassing the form. By default it is type 1
    // with connection type 1, a network address, port 4370 and machine number 1, named Cihaz
    // followed by its number.
    void cihazEkle(int no, const QString &harf, const QString &ip = "192.168.1.201", int port = 4370, int tip = 1,
                   int baglanti = 1, const QString &parola = QString())
    {
        QVERIFY(Db::exec(f.db(),
                         "insert into cihaz_liste (cihazno, CihazHarf, cihazadi, ipadres, ipport, CihazTipi, "
                         "baglantitipi, parola, makineno) values (?,?,?,?,?,?,?,?,1)",
                         {no, harf, QStringLiteral("Cihaz%1").arg(no), ip, port, tip, baglanti, parola}));
    }
    // Answers every question with `cevap` and keeps the texts asked.
    QStringList *sorulariYanitla(Mesaj::Dugme cevap)
    {
        // The list lives on the heap because the interceptor keeps a pointer to it after this
        // returns. The caller owns it and must install another interceptor before freeing it.
        auto *sorular = new QStringList;
        Mesaj::setInterceptor([sorular, cevap](const Mesaj::Istek &i) {
            *sorular << i.metin + " / " + i.baslik;
            // A question whose buttons lack the chosen answer gets its default button instead.
            return i.dugmeler.contains(cevap) ? cevap : i.varsayilan;
        });
        return sorular;
    }
    // Waits up to ten seconds, processing events meanwhile, for the runner to stop; false means it
    // was still running.
    static bool calismaBitti(BackgroundRunner *r)
    {
        return QTest::qWaitFor([r] { return !r->isRunning(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        // The fixture sets up the database, the program folder and the simulator once for the
        // whole class; a non-empty text is its error.
        const QString hata = f.kur();
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
    }
    void init()
    {
        QVERIFY(Db::exec(f.db(), "delete from cihaz_liste"));
        QFile::remove(f.m_klasor.filePath("Ayarlar.ini"));
        // Resets the global settings the form reads when shown, and the globals the record page
        // writes, so no test sees another test's clicks.
        ayar = Ayarlar();
        rl::SilKontrol = true;
        YedektenOku = false;
        YedekBaslangicTarihi = YedekBitisTarihi = QDate();
        // Drops the COM1 and USB mappings that baglantiTesti installs.
        DeviceEndpoints::clear();
    }

    // The number and letter a new terminal gets from the terminals already there.
    void yeniCihazNumarasiVeHarfi_data()
    {
        QTest::addColumn<QStringList>("harfler"); // of terminals 1, 2, ...
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("harf");
        // The new number is one past the highest, and the letter follows the highest one held: B
        // after A, 0 after Z, 0 again while a letter remains alongside 0, the colon after 9, and A
        // after the colon or any other sign.
        QTest::newRow("boş liste") << QStringList{} << 1 << "A";
        QTest::newRow("A'dan sonra") << QStringList{"A"} << 2 << "B";
        QTest::newRow("Y'den sonra") << QStringList{"A", "Y"} << 3 << "Z";
        QTest::newRow("Z'den sonra 0") << QStringList{"Z"} << 2 << "0";
        QTest::newRow("harf kaldıkça hep 0") << QStringList{"Z", "0"} << 3 << "0";
        QTest::newRow("en yüksek rakam 4") << QStringList{"3", "4"} << 3 << "5";
        QTest::newRow("9'dan sonra :") << QStringList{"9"} << 2 << ":";
        QTest::newRow(":'dan sonra A") << QStringList{"9", ":"} << 3 << "A";
        QTest::newRow("başka işaret") << QStringList{"#"} << 2 << "A";
        QTest::newRow("numara boşluklu") << QStringList{"A", "B", "C"} << 4 << "D";
    }
    void yeniCihazNumarasiVeHarfi()
    {
        QFETCH(QStringList, harfler);
        QFETCH(int, no);
        QFETCH(QString, harf);
        // Terminals are numbered from 1 in list order, so the highest number equals the list size.
        for (int i = 0; i < harfler.size(); ++i)
            cihazEkle(i + 1, harfler.at(i));
        QVariantMap d;
        QString hata;
        // Computes the values a new row would get without inserting it; the name is Cihaz followed
        // by the number.
        QVERIFY2(CihazListesiDeposu(f.db()).YeniCihazDegerleri(&d, &hata), qPrintable(hata));
        QCOMPARE(d.value("CihazNo").toInt(), no);
        QCOMPARE(d.value("CihazHarf").toString(), harf);
        QCOMPARE(d.value("Cihazadi").toString(), QStringLiteral("Cihaz%1").arg(no));
    }

    // Navigator insert appends a terminal with its starting values; the save keeps them and
    // writes the connection text.
    void ekleVarsayilanDegerlerleKaydeder()
    {
        // The existing terminal 4 with letter C makes the new row 5 with letter D.
        cihazEkle(4, "C");
        TAyarlarForm form(*f.m_datalar);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.CihazNavigator->dugme(DatasetNavigator::Ekle)->click();
        // The insert adds an unsaved row to the form's table next to the existing one.
        QCOMPARE(form.CihazTable.recordCount(), 2);
        // The last grid row, joined with |, shows number 5, the name, the type and connection
        // names, and the starting address and port.
        QCOMPARE(gridRows(form.CihazGrid).last(),
                 QStringLiteral("|5|Cihaz5|Quillbrook|Ethernet|1|192.168.1.201|4370||Standart|"));
        // AktarimdaGoster is located by its source column and read through the proxy model, where
        // it shows as a checked box.
        QCOMPARE(form.CihazGrid->proxy()
                     ->index(1, form.CihazGrid->sourceColumn("AktarimdaGoster"))
                     .data(Qt::CheckStateRole)
                     .toInt(),
                 int(Qt::Checked));
        form.CihazNavigator->dugme(DatasetNavigator::Kaydet)->click();
        QVERIFY(!form.CihazTable.hasPending());

        QSqlQuery q(f.db());
        // Eighteen stored columns are read so that every starting value, including BaglantiBilgisi
        // built from address and port, is compared in one list. coalesce turns a NULL parola or
        // IslemDurum into empty text.
        QVERIFY(q.exec("select AktarimdaGoster, CihazHarf, cihazadi, CihazTipi, baglantitipi, makineno, portno, "
                       "baudrate, ipadres, ipport, coalesce(parola,''), giris_cikis, durum, baglan, "
                       "coalesce(IslemDurum,''), BaglantiBilgisi, TransferDurum, BaglantiDurum "
                       "from cihaz_liste where cihazno=5"));
        QVERIFY(q.next());
        QStringList degerler;
        for (int i = 0; i < 18; ++i)
            degerler << q.value(i).toString();
        // Baud rate 115200 and port number 1 are stored even for a network terminal.
        QCOMPARE(degerler, (QStringList{"1", "D", "Cihaz5", "1", "1", "1", "1", "115200", "192.168.1.201", "4370", "",
                                        "0", "0", "1", "", "IP 192.168.1.201 / Port: 4370", "0", "0"}));

        // A second insert follows the saved one, also while the first is still being typed.
        form.CihazNavigator->dugme(DatasetNavigator::Ekle)->click();
        // The second click comes while the previous new row is still unsaved, so it must follow
        // the pending row, giving 6E and then 7F.
        form.CihazNavigator->dugme(DatasetNavigator::Ekle)->click();
        form.CihazNavigator->dugme(DatasetNavigator::Kaydet)->click();
        // group_concat lists number and letter pairs in number order, so all four rows are checked
        // at once.
        QCOMPARE(Db::scalar(f.db(), "select group_concat(concat(cihazno, CihazHarf) order by cihazno) from cihaz_liste")
                     .toString(),
                 QStringLiteral("4C,5D,6E,7F"));
    }

    // A serial terminal's connection text is rebuilt when the row is saved.
    void kayittaBaglantiBilgisiYenilenir()
    {
        cihazEkle(1, "A");
        TAyarlarForm form(*f.m_datalar);
        form.FormShow();
        // Connection type 2 is a serial line, so the text rebuilt on post uses the machine number,
        // the COM port and the baud rate.
        form.CihazTable.setValue(0, "baglantitipi", 2);
        form.CihazTable.setValue(0, "portno", 3);
        form.CihazTable.setValue(0, "baudrate", 9600);
        // post saves row 0 directly, which is where the connection text is rebuilt.
        QVERIFY(form.CihazTable.post(0));
        QCOMPARE(alan(1, "BaglantiBilgisi").toString(), QStringLiteral("Mak.No: 1 / Port: Com3 / Baudrate: 9600"));
    }

    void silmedenOnceSorar_data()
    {
        // The answer is stored as int in the data table and cast back to Mesaj::Dugme.
        QTest::addColumn<int>("cevap");
        QTest::addColumn<int>("kalan");
        QTest::newRow("Hayır: kalır") << int(Mesaj::Hayir) << 2;
        QTest::newRow("Evet: gider") << int(Mesaj::Evet) << 1;
    }
    void silmedenOnceSorar()
    {
        QFETCH(int, cevap);
        QFETCH(int, kalan);
        cihazEkle(1, "A");
        cihazEkle(2, "B");
        std::unique_ptr<QStringList> sorular(sorulariYanitla(Mesaj::Dugme(cevap)));
        TAyarlarForm form(*f.m_datalar);
        form.FormShow();
        // Row 1 is terminal 2, so a yes deletes it, while terminal 1 stays in both cases.
        form.CihazTable.setCurrentRow(1);
        form.CihazNavigator->dugme(DatasetNavigator::Sil)->click();
        // Replaces the answering interceptor before the list it points at is freed at the end of
        // the scope; later messages go to the fixture's list.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            f.m_mesajlar << i.metin;
            return i.varsayilan;
        });
        // Exactly one question, its text and title joined by ' / ', is asked for the delete.
        QCOMPARE(*sorular, QStringList{"Bu cihazı silmek istediğinizden emin misiniz ? / UYARI"});
        QCOMPARE(Db::scalar(f.db(), "select count(*) from cihaz_liste").toInt(), kalan);
        QCOMPARE(Db::scalar(f.db(), "select count(*) from cihaz_liste where cihazno=1").toInt(), 1);
    }

    // The connection test writes what it found into the terminal's row, for every kind.
    void baglantiTesti_data()
    {
        QTest::addColumn<QString>("simTuru"); // "" : nothing listens
        QTest::addColumn<int>("cihazTipi");
        QTest::addColumn<int>("baglantiTipi");
        QTest::addColumn<QString>("parola"); // of the row; the simulated terminal's is 1234
        QTest::addColumn<QString>("ariza");  // a fault of the simulated terminal
        QTest::addColumn<QString>("beklenen");
        const QString kuruldu = "Bağlantı Kuruldu", kurulamadi = "Bağlantı Kurulamadı";
        // Connection types 2 and 3 reach the simulator through the COM1 and USB mappings, and type
        // 4 is unknown and fails. A wrong password or a refused connection fails. Terminal types 2
        // and 7 report failure even though a simulator listens.
        QTest::newRow("qbt ethernet") << "qbt" << 1 << 1 << "1234"
                                      << "" << kuruldu;
        QTest::newRow("qbt yanlış parola") << "qbt" << 1 << 1 << "99"
                                           << "" << kurulamadi;
        QTest::newRow("qbt bağlantıyı reddeder") << "qbt" << 1 << 1 << "1234"
                                                 << "refuseConnect" << kurulamadi;
        QTest::newRow("qbt seri port") << "qbt" << 1 << 2 << "1234"
                                       << "" << kuruldu;
        QTest::newRow("qbt usb") << "qbt" << 1 << 3 << "1234"
                                 << "" << kuruldu;
        QTest::newRow("qbt bilinmeyen bağlantı tipi") << "qbt" << 1 << 4 << "1234"
                                                      << "" << kurulamadi;
        QTest::newRow("qbt kapalı") << "" << 1 << 1 << "1234"
                                    << "" << kurulamadi;
        // The master kind is added with no password field, and the row has no password either.
        QTest::newRow("master") << "master" << 3 << 1 << ""
                                << "" << kuruldu;
        QTest::newRow("master kapalı") << "" << 3 << 1 << ""
                                       << "" << kurulamadi;
        QTest::newRow("smack ethernet") << "smack" << 4 << 1 << "1234"
                                        << "" << kuruldu;
        QTest::newRow("smack seri port") << "smack" << 4 << 2 << ""
                                         << "" << kuruldu;
        QTest::newRow("smack usb") << "smack" << 4 << 3 << ""
                                   << "" << kuruldu;
        QTest::newRow("smack kapalı") << "" << 4 << 1 << "1234"
                                      << "" << kurulamadi;
        QTest::newRow("timmy ethernet") << "timmy" << 6 << 1 << "1234"
                                        << "" << kuruldu;
        QTest::newRow("timmy usb") << "timmy" << 6 << 3 << ""
                                   << "" << kuruldu;
        QTest::newRow("timmy kapalı") << "" << 6 << 1 << "1234"
                                      << "" << kurulamadi;
        QTest::newRow("kontrolsüz tip 2") << "qbt" << 2 << 1 << "1234"
                                          << "" << kurulamadi;
        QTest::newRow("hanvon") << "qbt" << 7 << 1 << "1234"
                                << "" << kurulamadi;
    }
    void baglantiTesti()
    {
        QFETCH(QString, simTuru);
        QFETCH(int, cihazTipi);
        QFETCH(int, baglantiTipi);
        QFETCH(QString, parola);
        QFETCH(QString, ariza);
        QFETCH(QString, beklenen);
        int port = 0;
        // For a closed port, a simulated terminal is added and removed at once, so the port number
        // is real but nothing answers on it.
        if (simTuru.isEmpty()) {
            // A port where nobody listens any more.
            port = f.m_sim.add("qbt");
            QVERIFY(f.m_sim.control.removeTerminal(port));
        } else {
            // Every simulated terminal except master gets password 1234.
            QJsonObject alanlar{{"password", 1234}};
            if (simTuru == "master")
                alanlar = {};
            port = f.m_sim.add(simTuru, alanlar);
            if (!ariza.isEmpty())
                QVERIFY(f.m_sim.control.setFaults(port, {{ariza, true}}));
        }
        // Serial lines and USB cables reach the simulator through the endpoint setting.
        DeviceEndpoints::setMapping("COM1", "127.0.0.1", port);
        DeviceEndpoints::setMapping("USB", "127.0.0.1", port);
        cihazEkle(1, "A", "127.0.0.1", port, cihazTipi, baglantiTipi, parola);
        // A second terminal carries an old job state, to check that the test clears every row and
        // not only the tested one.
        cihazEkle(2, "B");
        QVERIFY(Db::exec(f.db(), "update cihaz_liste set IslemDurum='Eski Durum' where cihazno=2"));

        TAyarlarForm form(*f.m_datalar);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The old state is written again after the window is shown, because the first showing
        // empties job states; the clearing checked below therefore comes from the connection test
        // itself.
        QVERIFY(Db::exec(f.db(), "update cihaz_liste set IslemDurum='Eski Durum' where cihazno=2"));
        form.CihazTable.setCurrentRow(0);
        form.BaglantiTestButon->click();
        // The test runs on the form's background runner, so the result is read only after it
        // stops.
        QVERIFY(calismaBitti(form.Calistirici()));
        QCOMPARE(alan(1, "IslemDurum").toString(), beklenen);
        QCOMPARE(alan(2, "IslemDurum").toString(), QString()); // every row starts the test empty
        // The job state is the grid's last column, so the text after the last | is what row 0
        // displays.
        QCOMPARE(gridRows(form.CihazGrid).first().section('|', -1), beklenen);
        // The button is enabled again once the run has ended.
        QVERIFY(form.BaglantiTestButon->isEnabled());
        // Removes the simulated terminal so later tests do not find it.
        f.m_sim.control.removeTerminal(port);
    }

    // While the terminal is being asked the row says so; the window stays usable.
    void baglantiTestiSurerkenKontrolEdiliyor()
    {
        const int port = f.m_sim.add("qbt");
        // A 300 ms delay keeps the terminal's answer pending long enough to see the in-progress
        // state.
        QVERIFY(f.m_sim.control.setFaults(port, {{"delayMs", 300}}));
        cihazEkle(1, "A", "127.0.0.1", port);
        TAyarlarForm form(*f.m_datalar);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BaglantiTestButon->click();
        // The click returns while the run is still going: the row already reads Kontrol Ediliyor
        // and the button stays disabled until the run ends.
        QVERIFY(form.Calistirici()->isRunning());
        QCOMPARE(alan(1, "IslemDurum").toString(), QStringLiteral("Kontrol Ediliyor"));
        QVERIFY(!form.BaglantiTestButon->isEnabled());
        QVERIFY(calismaBitti(form.Calistirici()));
        QCOMPARE(alan(1, "IslemDurum").toString(), QStringLiteral("Bağlantı Kuruldu"));
        f.m_sim.control.removeTerminal(port);
    }

    // The first showing in a run unticks every terminal user and empties the job states; the
    // label names the database and, when it is not on this machine, its host.
    void ilkGosterim()
    {
        // cihaz_personel is emptied so only the two ticked users below count.
        QVERIFY(Db::exec(f.db(), "delete from cihaz_personel"));
        QVERIFY(Db::exec(f.db(), "insert into cihaz_personel (PersonelNo, isim, Secim) values (1,'A',1),(2,'B',1)"));
        cihazEkle(1, "A");
        QVERIFY(Db::exec(f.db(), "update cihaz_liste set IslemDurum='Bağlantı Kuruldu'"));
        TAyarlarForm form(*f.m_datalar);
        // FormShow is called directly; on this form's first call it clears every Secim and
        // IslemDurum.
        form.FormShow();
        QCOMPARE(Db::scalar(f.db(), "select sum(Secim) from cihaz_personel").toInt(), 0);
        QCOMPARE(alan(1, "IslemDurum").toString(), QString());
        const DbSettings &b = f.m_datalar->baglantiAyarlari();
        // A host that is not this machine is added after an @.
        QCOMPARE(form.VeritabaniLabel->text(), " Veritabanı : " + b.database + "@" + b.host);

        // Later showings leave the ticks alone.
        QVERIFY(Db::exec(f.db(), "update cihaz_personel set Secim=1 where PersonelNo=1"));
        form.FormShow();
        QCOMPARE(Db::scalar(f.db(), "select sum(Secim) from cihaz_personel").toInt(), 1);

        // A database on this machine is named alone (the host compared in lower case).
        const DbSettings asil = b;
        // A copy with host LocalHost is set for one showing and the real settings are put back at
        // once, so later tests keep their connection; the label keeps the text made during that
        // showing.
        DbSettings yerel = asil;
        yerel.host = "LocalHost";
        f.m_datalar->setBaglantiAyarlari(yerel);
        form.FormShow();
        f.m_datalar->setBaglantiAyarlari(asil);
        QCOMPARE(form.VeritabaniLabel->text(), " Veritabanı : " + asil.database);
    }

    void qbProjeKayitAyarlariniGizler_data()
    {
        // Only QBProje 1 hides the record tab; 0 and 2 leave it visible.
        QTest::addColumn<int>("qbProje");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
    }
    void qbProjeKayitAyarlariniGizler()
    {
        QFETCH(int, qbProje);
        QFETCH(bool, gorunur);
        // The form reads the global ayar when shown, so it is set before FormShow.
        ayar.QBProje = qbProje;
        TAyarlarForm form(*f.m_datalar);
        form.FormShow();
        QCOMPARE(form.SayfaKontrol->isTabVisible(form.SayfaKontrol->indexOf(form.KayitSayfasi)), gorunur);
    }

    // The boxes start as the main window read them and write their settings at the click.
    void kayitAyarlari()
    {
        // TabloKayitKutusu 1 ticks the table-record box, which keeps the file group hidden.
        ayar.TabloKayitKutusu = 1;
        rl::SilKontrol = true;
        ayar.Dosya = "Hareketler.txt";
        TAyarlarForm form(*f.m_datalar);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.SayfaKontrol->setCurrentWidget(form.KayitSayfasi);
        QVERIFY(form.TabloKayitBox->isChecked());
        QVERIFY(!form.DosyaGrup->isVisible());
        // The relative file name is shown resolved against the program folder.
        QCOMPARE(form.KayitDosyasiEdit->text(), f.m_klasor.filePath("Hareketler.txt"));
        QCOMPARE(iniDegeri("TabloKayit"), QStringLiteral("<yok>")); // showing writes nothing

        // Each click writes the box's new state to TabloKayit in the ini at once: 0 when unticked,
        // 1 when ticked again.
        form.TabloKayitBox->click();
        QVERIFY(form.DosyaGrup->isVisible()); // at once
        QCOMPARE(iniDegeri("TabloKayit"), QStringLiteral("0"));
        QVERIFY(ayar.TabloKayit); // the export mode of this run stays
        form.TabloKayitBox->click();
        QVERIFY(!form.DosyaGrup->isVisible());
        QCOMPARE(iniDegeri("TabloKayit"), QStringLiteral("1"));

        // Unticking writes silkontrol=0 to the ini and clears the global SilKontrol.
        form.SilKontrol->click();
        QCOMPARE(iniDegeri("silkontrol"), QStringLiteral("0"));
        QVERIFY(!rl::SilKontrol); // the next transfer reads it

        // The date group shows only while the backup box is ticked. Each date edit writes its
        // global as soon as its value changes.
        QVERIFY(!form.TarihGrup->isVisible());
        form.YedekAlBox->click();
        QVERIFY(YedektenOku);
        QVERIFY(form.TarihGrup->isVisible());
        form.YedekBaslangicEdit->setValue(QDate(2026, 3, 1));
        form.YedekBitisEdit->setValue(QDate(2026, 3, 31));
        QCOMPARE(YedekBaslangicTarihi, QDate(2026, 3, 1));
        QCOMPARE(YedekBitisTarihi, QDate(2026, 3, 31));
        form.YedekAlBox->click();
        QVERIFY(!YedektenOku);
        QCOMPARE(iniDegeri("HareketYedekleriniAl"), QStringLiteral("<yok>")); // a run-time option only
    }

    // "Değiştir" offers the file, or "Hareketler" in the program folder when it is not there, and
    // keeps what was chosen.
    void kayitDosyasiSecimi()
    {
        // TabloKayitKutusu 0 selects file mode, and yok.txt does not exist in the program folder.
        ayar.TabloKayitKutusu = 0;
        ayar.Dosya = "yok.txt";
        TAyarlarForm form(*f.m_datalar);
        form.FormShow();
        QList<DosyaSecimi::Istek> istekler;
        QString cevap;
        // Records each request. An empty cevap returns no files, which the form takes as a cancel
        // that changes nothing.
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            istekler << i;
            return DosyaSecimi::Sonuc{cevap.isEmpty() ? QStringList{} : QStringList{cevap}, {}};
        });
        form.DegistirButon->click(); // cancelled
        QCOMPARE(istekler.size(), 1);
        // Since the file is missing, the dialog starts at Hareketler in the program folder.
        QCOMPARE(istekler.first().klasor, f.m_klasor.filePath("Hareketler"));
        QCOMPARE(iniDegeri("Dosya"), QStringLiteral("<yok>"));

        cevap = f.m_klasor.filePath("aktarim.txt");
        // The chosen file is created, so the next click finds it existing.
        QFile dosya(cevap);
        QVERIFY(dosya.open(QIODevice::WriteOnly));
        dosya.close();
        form.DegistirButon->click();
        QCOMPARE(form.KayitDosyasiEdit->text(), cevap);
        QCOMPARE(iniDegeri("Dosya"), cevap);
        QCOMPARE(ayar.Dosya, cevap); // the next transfer writes there

        form.DegistirButon->click(); // the file exists now: it is offered itself
        QCOMPARE(istekler.last().klasor, cevap);
        // Removes the interceptor, whose captured locals end here, so later dialogs do not reach
        // it.
        DosyaSecimi::setInterceptor(nullptr);
    }

    void ekranGoruntusu()
    {
        // Only terminal 1 is served by the simulator; the other two, types 4 and 6, point at
        // addresses the simulator does not serve.
        const int port = f.m_sim.add("qbt");
        cihazEkle(1, "A", "127.0.0.1", port);
        cihazEkle(2, "B", "192.168.1.202", 4370, 4);
        cihazEkle(3, "C", "192.168.1.203", 4370, 6);
        QVERIFY(Db::exec(f.db(), "update cihaz_liste set cihazadi='Giriş Kapısı' where cihazno=1"));
        QVERIFY(Db::exec(f.db(), "update cihaz_liste set cihazadi='Yemekhane', giris_cikis=1 where cihazno=2"));
        TAyarlarForm form(*f.m_datalar);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.BaglantiTestButon->click();
        QVERIFY(calismaBitti(form.Calistirici()));
        QVERIFY(!saveScreenshot(&form).isEmpty());
        // The second picture shows the record page in file mode with the backup dates visible.
        ayar.TabloKayitKutusu = 0;
        form.FormShow();
        form.SayfaKontrol->setCurrentWidget(form.KayitSayfasi);
        form.YedekAlBox->click();
        QVERIFY(!saveScreenshot(&form, "AyarlarForm_Kayit").isEmpty());
        f.m_sim.control.removeTerminal(port);
    }
};

// A full application object is needed because the tests show real windows.
QTEST_MAIN(TestAyarlarForm)
#include "tst_ayarlarform.moc"
