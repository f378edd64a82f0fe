/*
 * Tests the report parameter dialog TRaporSecimForm, the header reader RaporSecimDeposu, the
 * payroll-field store BordroAlanDeposu and the chooser TAlanSecimForm. initTestCase points the
 * program folder at a temporary directory and captures message boxes into m_mesajlar. It also
 * opens a test database seeded with three departments and three payroll items, which later tests
 * read and temporarily change. init clears the captured messages before each test. Scripts are
 * written under Raporlar with their header inside a leading PHP comment. RaporBasligiOku reads
 * them, and Hazirla builds the dialog's controls from what it reads; layout files live at the
 * paths DosyaYolu gives.
 */
#include "attendance/AlanSecimUnit.h"
#include "attendance/RaporSecimUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

// The report parameter dialog and the payroll-field chooser: the script header's controls, the
// dialog's person and date choice, the remembered choice, and the payroll-field layouts.
class TestRaporSecim : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Its path is also the program folder, so every script and layout file the tests write ends up
    // here.
    QTemporaryDir m_dir;
    // Requests caught by the message interceptor; bordroAlanlariSecilir expects none.
    QList<Mesaj::Istek> m_mesajlar;

    QString betik(const QString &ad, const QByteArray &baslik)
    {
        const QString yol = m_dir.filePath(QStringLiteral("Raporlar/") + ad);
        return dosyaYaz(yol, "<?php\n/*\n" + baslik + "*/\necho 'x';\n") ? yol : QString();
    }
    // The path the store uses for a layout file of this name.
    static QString dosya(const QString &ad) { return BordroAlanDeposu::DosyaYolu(ad); }
    // One string per row: "ID Adi SiraNo", then the four flags run together. For example, "4
    // Devamsızlık 2 1010" is ID 4 at order 2, with Goster 1, Gun 0, Saat 1 and Ucret 0.
    static QStringList satirlar(const TListeTable &t)
    {
        QStringList l;
        for (const BordroAlanSatiri &s : t)
            l << QStringLiteral("%1 %2 %3 %4%5%6%7")
                     .arg(s.ID)
                     .arg(s.Adi)
                     .arg(s.SiraNo)
                     .arg(s.Goster)
                     .arg(s.Gun)
                     .arg(s.Saat)
                     .arg(s.Ucret);
        return l;
    }
    // Integer variables print as "name#number" and text ones as "name=text", so a comparison also
    // checks the kind.
    static QStringList adDeger(const QList<NesneDegiskeni> &l)
    {
        QStringList s;
        for (const NesneDegiskeni &n : l)
            s << n.ad + (n.tamsayi ? QStringLiteral("#") + QString::number(n.sayi) : QStringLiteral("=") + n.metin);
        return s;
    }

    // A header with one control of every kind, as the personnel list of "Özel" has them.
    static QByteArray genisBaslik()
    {
        // The mixed-case kinds (textedit, TimeEdit, DaTeEdit, CHECKBOX) let
        // nesnelerBasliktanKurulur show that NesneTipi is matched without regard to case. Nesne6
        // mixes valid and invalid Satirlar pairs and sets its own NesneLeft, NesneTop and
        // Nesnewidth.
        return "[Rapor]\nBaslik=Geniş\nRaporSecimFormGenis=1\n"
               "[Nesne1]\nNesneAdi=Aciklama\nNesneTipi=textedit\nLabelText=Açıklama :\nNesneSonucAlani=aciklama\n"
               "[Nesne2]\nNesneAdi=Saati\nNesneTipi=TimeEdit\nLabelText=Saat :\nNesneSonucAlani=saat\n"
               "[Nesne3]\nNesneAdi=Gunu\nNesneTipi=DaTeEdit\nLabelText=Gün :\nNesneSonucAlani=gun\n"
               "[Nesne4]\nNesneAdi=Onayli\nNesneTipi=CHECKBOX\nNesneBasligi=Telefonları göster\n"
               "NesneSonucAlani=telefon\n"
               "[Nesne5]\nNesneAdi=Departmanlar\nNesneTipi=checkcombobox\nLabelText=Departman :\n"
               "ItemSorgu=select id, Adi from departmanlar order by id\nKodAlani=id\nNesneSonucAlani=departmanlar\n"
               "[Nesne6]\nNesneAdi=Ogun\nNesneTipi=imagecombobox\nLabelText=Öğün :\n"
               "Satirlar=Kahvaltı=1,Öğle,Akşam=x,Gece=4\nNesneLeft=500\nNesneTop=400\nNesnewidth=120\n";
    }

private slots:
    void initTestCase()
    {
        // Each message is recorded and answered Tamam, so no message box waits for a click.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        ProgramFolder::setPath(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar"));
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // These departments fill the checkcombobox entries; "order by id" puts Boya at index 1.
        QVERIFY(m_db->runSql(QStringLiteral("insert into departmanlar (id, Adi) values (1, 'Dokuma'), (2, 'Boya'), "
                                            "(3, 'Depo')")));
        // The columns are id, name and payroll type; alanlariAl expects type 5 for Fazla Mesai as
        // BordroTipi.
        QVERIFY(m_db->runSql(QStringLiteral("insert into bordroalanlari values (1, 'Normal Çalışma', 1), "
                                            "(2, 'Fazla Mesai', 5), (4, 'Devamsızlık', 6)")));
    }
    void init() { m_mesajlar.clear(); }
    void cleanupTestCase()
    {
        // Removes both interceptors the tests installed.
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
    }

    // [Rapor] keys and their defaults; the control sections count only in the wide dialog.
    void baslikOkunur_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QByteArray>("baslik");
        QTest::addColumn<QString>("beklenen"); // Baslik|RaporTipi|DurumGoster|TekTarih|Genis|AlanDosya|RaporNo|controls
        // From the rows: without Baslik, the title is the file name minus ".php", but an
        // upper-case ".PHP" is kept. RaporTipi defaults to 1. AlanDosya falls back to
        // RaporGenelBordro.dt unless RaporTipi is 2.
        QTest::newRow("defaults") << "Bos Rapor.php" << QByteArray("[Rapor]\n")
                                  << "Bos Rapor|1|0|0|0|RaporGenelBordro.dt|0|";
        QTest::newRow("upper-case extension keeps it")
            << "Eski.PHP" << QByteArray("") << "Eski.PHP|1|0|0|0|RaporGenelBordro.dt|0|";
        QTest::newRow("payroll report") << "Bordro.php"
                                        << QByteArray("[Rapor]\nBaslik=Aylık\nRaporTipi=2\nDurumGoster=1\n"
                                                      "AlanDosya=Ozel.dt\nRaporNo=7\n")
                                        << "Aylık|2|1|0|0|Ozel.dt|7|";
        QTest::newRow("layout file only for payroll reports")
            << "Gunluk.php" << QByteArray("[Rapor]\nTekTarih=1\nAlanDosya=Ozel.dt\n")
            << "Gunluk|1|0|1|0|RaporGenelBordro.dt|0|";
        QTest::newRow("controls without the wide dialog are ignored")
            << "Dar.php" << QByteArray("[Rapor]\n[Nesne1]\nNesneAdi=A\nNesneTipi=textedit\n")
            << "Dar|1|0|0|0|RaporGenelBordro.dt|0|";
        // Sections without NesneAdi or with an empty NesneTipi are skipped, an unknown kind such
        // as slider gives kind 0, and [Nesne20] is still read. By default a control sits at left
        // 488, 161×161, with its label at left 400 and 2 px higher. The top is 97 + 40 × (n − 1),
        // which gives 177 for n = 3 and 857 for n = 20.
        QTest::newRow("wide dialog: sections without name or kind are skipped")
            << "Genis.php"
            << QByteArray("[Rapor]\nRaporSecimFormGenis=1\n[Nesne1]\nNesneAdi=A\nNesneTipi=textedit\n"
                          "[Nesne2]\nNesneTipi=textedit\n[Nesne3]\nNesneAdi=C\nNesneTipi=DaTeEdit\n"
                          "[Nesne4]\nNesneAdi=D\nNesneTipi=\n[Nesne20]\nNesneAdi=T\nNesneTipi=slider\n")
            << "Genis|1|0|0|1|RaporGenelBordro.dt|0|A:1@488,97 161x161 label 400,95|C:3@488,177 161x161 label "
               "400,175|T:0@488,857 161x161 label 400,855";
    }
    void baslikOkunur()
    {
        QFETCH(QString, ad);
        QFETCH(QByteArray, baslik);
        QFETCH(QString, beklenen);
        const RaporBasligi b = RaporSecimDeposu::RaporBasligiOku(betik(ad, baslik));
        QStringList nesneler;
        for (const NesneTanimi &n : b.Nesneler)
            nesneler << QStringLiteral("%1:%2@%3,%4 %5x%6 label %7,%8")
                            .arg(n.ad)
                            .arg(int(n.tur))
                            .arg(n.geometri.left())
                            .arg(n.geometri.top())
                            .arg(n.geometri.width())
                            .arg(n.geometri.height())
                            .arg(n.etiketGeometri.left())
                            .arg(n.etiketGeometri.top());
        // All fields are joined with "|", controls last, so a header without controls ends with a
        // trailing "|".
        const QString s = QStringList{b.Baslik,
                                      QString::number(b.RaporTipi),
                                      QString::number(b.DurumGoster),
                                      QString::number(b.TekTarih),
                                      QString::number(b.RaporSecimFormGenis),
                                      b.AlanDosya,
                                      QString::number(b.RaporNo),
                                      nesneler.join(QLatin1Char('|'))}
                              .join(QLatin1Char('|'));
        QCOMPARE(s, beklenen);
    }

    void resimListesiSatirlari_data()
    {
        QTest::addColumn<QString>("satirlar");
        QTest::addColumn<QStringList>("ogeler");
        // Pairs without "=value" or with a non-integer value are dropped, and so is -333, while -1
        // is kept. "$10" is read as hexadecimal 16.
        QTest::newRow("bad pairs left out") << "Kahvaltı=1,Öğle,Akşam=x,Gece=4" << QStringList{"Kahvaltı=1", "Gece=4"};
        QTest::newRow("-333 is no value") << "A=-333,B=-1" << QStringList{"B=-1"};
        QTest::newRow("the platform's integers") << "Onaltı=$10,Sıfır=0" << QStringList{"Onaltı=16", "Sıfır=0"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void resimListesiSatirlari()
    {
        QFETCH(QString, satirlar);
        QFETCH(QStringList, ogeler);
        QStringList l;
        // SatirlariCoz yields the kept text/value pairs in header order.
        for (const auto &[metin, deger] : RaporSecimDeposu::SatirlariCoz(satirlar))
            l << metin + QLatin1Char('=') + QString::number(deger);
        QCOMPARE(l, ogeler);
    }

    // The controls of a header on the dialog: kinds, places on the side panel, entries from
    // the database, and the variables their values become.
    void nesnelerBasliktanKurulur()
    {
        TRaporSecimForm f;
        QString hata;
        // Hazirla builds the header's controls and, on failure, puts the reason in hata.
        QVERIFY2(f.Hazirla(RaporSecimDeposu::RaporBasligiOku(betik(QStringLiteral("genis.php"), genisBaslik())), &hata),
                 qPrintable(hata));
        // A wide header shows the side panel, and RaporTipi 1 keeps the monthly box hidden.
        QVERIFY(!f.YanPanel->isHidden());
        QVERIFY(f.AylikHesapBox->isHidden()); // no payroll report

        // Each control is found by its NesneAdi as object name, and the widget class it has shows
        // which NesneTipi was matched.
        auto *aciklama = f.findChild<QLineEdit *>(QStringLiteral("Aciklama"));
        auto *saat = f.findChild<QTimeEdit *>(QStringLiteral("Saati"));
        auto *gun = f.findChild<QDateEdit *>(QStringLiteral("Gunu"));
        auto *onay = f.findChild<QCheckBox *>(QStringLiteral("Onayli"));
        auto *liste = f.findChild<TKodSecimListesi *>(QStringLiteral("Departmanlar"));
        auto *ogun = f.findChild<QComboBox *>(QStringLiteral("Ogun"));
        QVERIFY(aciklama && saat && gun && onay && liste && ogun);
        // A label named NesneAdi plus "_Label" carries the LabelText.
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("Gunu_Label"))->text(), QStringLiteral("Gün :"));
        QVERIFY(!f.findChild<QLabel *>(QStringLiteral("Onayli_Label"))); // no LabelText, no label
        QCOMPARE(onay->text(), QStringLiteral("Telefonları göster"));
        // Places keep the header's offsets: [Nesne3] at the default top 177, its label at 175,
        // two rows (80 px) below [Nesne1]; [Nesne6] where its own keys put it.
        QCOMPARE(gun->y() - aciklama->y(), 80);
        // The label is 2 px above its control, as the 175 and 177 in baslikOkunur.
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("Gunu_Label"))->y(), gun->y() - 2);
        // The 88 px gap comes from the default lefts 488 and 400.
        QCOMPARE(aciklama->x() - f.findChild<QLabel *>(QStringLiteral("Aciklama_Label"))->x(), 488 - 400);
        QCOMPARE(aciklama->width(), 161);
        // Widget positions are compared as offsets from [Nesne1]: NesneLeft 500 is 12 right of
        // 488, and NesneTop 400 is 303 below 97.
        QCOMPARE(ogun->x() - aciklama->x(), 12);
        QCOMPARE(ogun->y() - aciklama->y(), 400 - 97);
        QCOMPARE(ogun->width(), 120);
        // The side panel must be wide enough to hold the control that reaches furthest right.
        QVERIFY(f.YanPanel->minimumWidth() >= ogun->geometry().right());

        // Only the two valid pairs become entries, and none is selected at the start.
        QCOMPARE(ogun->count(), 2);
        QCOMPARE(ogun->currentIndex(), -1);
        // The department list keeps one checkable menu action per query row.
        const QMenu *menu = liste->findChild<QMenu *>();
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Boya"));

        // Untouched: empty text, midnight, today, 0, "Tümü", nothing chosen.
        QCOMPARE(adDeger(f.NesneDegiskenleri()),
                 (QStringList{"aciklama=", "saat=00:00", "gun=" + QDate::currentDate().toString(Qt::ISODate),
                              "telefon#0", "departmanlar=Tümü", "ogunler="}));
        aciklama->setText(QStringLiteral("Vardiya A"));
        saat->setTime(QTime(8, 30));
        gun->setDate(QDate(2024, 3, 5));
        onay->setChecked(true);
        // Ticking ids 1 and 3 gives "1,3". Combo index 1 is Gece, whose value is 4.
        menu->actions().at(0)->setChecked(true);
        menu->actions().at(2)->setChecked(true);
        ogun->setCurrentIndex(1);
        QCOMPARE(adDeger(f.NesneDegiskenleri()), (QStringList{"aciklama=Vardiya A", "saat=08:30", "gun=2024-03-05",
                                                              "telefon#1", "departmanlar=1,3", "ogunler=4"}));
        saveScreenshot(&f, QStringLiteral("RaporSecimForm_genis"));
    }

    // A control that cannot be made ends the preparation with the reason.
    void nesneHatalari_data()
    {
        QTest::addColumn<QByteArray>("nesneler");
        QTest::addColumn<QString>("hataParcasi");
        // Rows: a NesneAdi with a blank, a name used twice, a name one of the dialog's own widgets
        // already has, a failing query, and a query without the code column. That last row sets no
        // KodAlani and expects "ID" to be named.
        QTest::newRow("not an identifier") << QByteArray("[Nesne1]\nNesneAdi=Ad Soyad\nNesneTipi=textedit\n")
                                           << "\"Ad Soyad\" geçerli bir bileşen adı değil";
        QTest::newRow("repeated name") << QByteArray("[Nesne1]\nNesneAdi=A\nNesneTipi=textedit\n"
                                                     "[Nesne2]\nNesneAdi=A\nNesneTipi=dateedit\n")
                                       << "\"A\" adında bir bileşen zaten var";
        QTest::newRow("a name of the dialog") << QByteArray("[Nesne1]\nNesneAdi=TumPersonelBox\nNesneTipi=checkbox\n")
                                              << "\"TumPersonelBox\" adında bir bileşen zaten var";
        QTest::newRow("failing entry query") << QByteArray("[Nesne1]\nNesneAdi=L\nNesneTipi=checkcombobox\n"
                                                           "ItemSorgu=select id, Adi from olmayan_tablo\n")
                                             << "olmayan_tablo";
        QTest::newRow("missing code column") << QByteArray("[Nesne1]\nNesneAdi=L\nNesneTipi=checkcombobox\n"
                                                           "ItemSorgu=select Adi from departmanlar\n")
                                             << "\"ID\" alanı yok";
    }
    void nesneHatalari()
    {
        QFETCH(QByteArray, nesneler);
        QFETCH(QString, hataParcasi);
        TRaporSecimForm f;
        QString hata;
        QVERIFY(!f.Hazirla(RaporSecimDeposu::RaporBasligiOku(
                               betik(QStringLiteral("hatali.php"), "[Rapor]\nRaporSecimFormGenis=1\n" + nesneler)),
                           &hata));
        QVERIFY2(hata.contains(hataParcasi), qPrintable(hata));
        // After a failure no controls remain, not even those built from earlier valid sections.
        QVERIFY(f.Nesneler().isEmpty()); // nothing half-made
    }

    void tarihGorunumu()
    {
        TRaporSecimForm f;
        // With a single date, the start label reads "Tarih :" and the end date and its label are
        // hidden.
        f.setTekTarih(true);
        QCOMPARE(f.TarihindenLabel->text(), QStringLiteral("Tarih :"));
        QVERIFY(f.TarihineEdit->isHidden() && f.TarihineLabel->isHidden());
        f.setTekTarih(false);
        QCOMPARE(f.TarihindenLabel->text(), QStringLiteral("Tarihinden :"));
        QVERIFY(!f.TarihineEdit->isHidden());

        // "Aylık Hesap" starts undetermined; checked hides the end date, unchecked shows it.
        QCOMPARE(f.AylikHesapBox->checkState(), Qt::PartiallyChecked);
        // The box is tristate: a click goes from undetermined to checked, and the next to
        // unchecked.
        f.AylikHesapBox->click();
        QCOMPARE(f.AylikHesapBox->checkState(), Qt::Checked);
        QVERIFY(f.TarihineEdit->isHidden());
        f.AylikHesapBox->click();
        QCOMPARE(f.AylikHesapBox->checkState(), Qt::Unchecked);
        QVERIFY(!f.TarihineEdit->isHidden());

        // Unchecking "Seçilen değerleri sakla" shows the dates as the mode asks.
        f.AylikHesapBox->click();
        // After the monthly box's third click, switching the keep box off and on again must leave
        // the end date shown.
        f.SecimSaklaBox->click();
        f.SecimSaklaBox->click();
        QVERIFY(!f.TarihineEdit->isHidden());
    }

    void personelSecimi()
    {
        TRaporSecimForm f;
        // Shown and exposed, because the mouse click on the main panel at the end needs a real
        // window.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // All personnel disables the choose button and counts as a choice.
        f.TumPersonelBox->click();
        QVERIFY(!f.PersonelSecButon->isEnabled());
        QVERIFY(f.PersonelSecildi());
        f.TumPersonelBox->click();
        QVERIFY(f.PersonelSecButon->isEnabled());
        QVERIFY(!f.PersonelSecildi());

        bool tamam = true;
        // Stands in for the person-choice dialog: tamam decides confirm or cancel, and ids 12 and
        // 15 come back as "('12','15')".
        PersonelSecimi::setInterceptor([&tamam](const PersonelSecimi::Istek &) {
            return PersonelSecimi::Sonuc{tamam, {12, 15}, {}};
        });
        f.PersonelSecButon->click();
        QCOMPARE(f.PersonelListesi, QStringLiteral("('12','15')"));
        tamam = false; // a cancelled choice leaves no persons
        f.PersonelSecButon->click();
        QVERIFY(f.PersonelListesi.isEmpty());
        f.PersonelListesi = QStringLiteral("('')"); // an empty choice is longer than one character
        QVERIFY(f.PersonelSecildi());

        // A click on the empty part of the main panel: all personnel, both dates today.
        f.TarihindenEdit->setDate(QDate(2020, 1, 1));
        f.TarihineEdit->setDate(QDate(2020, 1, 31));
        QTest::mouseClick(f.AnaPanel, Qt::LeftButton, {}, QPoint(2, f.AnaPanel->height() - 2));
        QVERIFY(f.TumPersonelBox->isChecked());
        QVERIFY(!f.PersonelSecButon->isEnabled());
        QCOMPARE(f.TarihindenEdit->date(), QDate::currentDate());
        QCOMPARE(f.TarihineEdit->date(), QDate::currentDate());
    }

    // The remembered choice goes into the next dialog and comes back from it.
    void kayitliSecim_data()
    {
        QTest::addColumn<bool>("sakla");
        QTest::addColumn<bool>("tumPersonel");
        QTest::addColumn<QString>("beklenenListe");
        QTest::newRow("kept, chosen persons") << true << false << "('3')";
        QTest::newRow("kept, all personnel forgets the list") << true << true << "";
        QTest::newRow("not kept") << false << false << "('9')";
    }
    void kayitliSecim()
    {
        QFETCH(bool, sakla);
        QFETCH(bool, tumPersonel);
        QFETCH(QString, beklenenListe);
        // Besides the list and dates, k's false and true values show up as an enabled choose
        // button and a checked monthly box.
        TKayitliSecim k{true, QStringLiteral("('3')"), QDate(2024, 2, 1), QDate(2024, 2, 29), false, true};
        TRaporSecimForm f;
        f.KayitliSecimdenAl(k);
        QVERIFY(f.SecimSaklaBox->isChecked());
        QCOMPARE(f.PersonelListesi, QStringLiteral("('3')"));
        QCOMPARE(f.TarihindenEdit->date(), QDate(2024, 2, 1));
        QCOMPARE(f.TarihineEdit->date(), QDate(2024, 2, 29));
        QCOMPARE(f.AylikHesapBox->checkState(), Qt::Checked);
        QVERIFY(f.PersonelSecButon->isEnabled());

        f.SecimSaklaBox->setChecked(sakla);
        f.TumPersonelBox->setChecked(tumPersonel);
        f.TarihindenEdit->setDate(QDate(2024, 3, 1));
        // Starts with values unlike the dialog's. When the choice is not kept, only sakla changes,
        // so "('9')" stays. When it is kept with all personnel, the list is written empty.
        TKayitliSecim sonra{false, QStringLiteral("('9')"), {}, {}, false, false};
        f.KayitliSecimeYaz(sonra);
        QCOMPARE(sonra.sakla, sakla);
        QCOMPARE(sonra.personelListesi, beklenenListe);
        QCOMPARE(sonra.baslangic, sakla ? QDate(2024, 3, 1) : QDate());
        QCOMPARE(sonra.aylik, sakla);
    }

    // Payroll-field layouts: made from the payroll items when missing, new items added at the
    // end of an existing one, rows of items gone kept.
    void alanlariAl()
    {
        const QString yol = dosya(QStringLiteral("Yeni.dt"));
        TListeTable t;
        QString hata;
        // The file does not exist yet, so the rows come from the three seeded items: SiraNo 1 to 3
        // in id order, all flags 0, and the file is written.
        QVERIFY2(BordroAlanDeposu::AlanlariAl(m_db->db(), yol, t, &hata), qPrintable(hata));
        QVERIFY(QFile::exists(yol));
        QCOMPARE(satirlar(t), (QStringList{"1 Normal Çalışma 1 0000", "2 Fazla Mesai 2 0000", "4 Devamsızlık 3 0000"}));
        QCOMPARE(t[1].BordroTipi, 5);

        t[2].Goster = t[2].Saat = 1;
        t[0].SiraNo = 3; // the user moved rows: order Fazla Mesai, Devamsızlık, Normal
        t[1].SiraNo = 1;
        t[2].SiraNo = 2;
        // Saves the new order and Devamsızlık's Goster and Saat flags.
        QVERIFY(BordroAlanDeposu::Kaydet(yol, t, &hata));
        QVERIFY(m_db->runSql(QStringLiteral("insert into bordroalanlari values (9, 'Yeni Alan', 6)")));
        // The database now has item 9 and no longer has item 2.
        QVERIFY(m_db->runSql(QStringLiteral("delete from bordroalanlari where id = 2")));
        TListeTable yeni;
        QVERIFY(BordroAlanDeposu::AlanlariAl(m_db->db(), yol, yeni, &hata));
        // The rows follow the saved order, and flags survive. Item 2 stays although it is gone
        // from the database. Item 9 is added at the end with order 4.
        QCOMPARE(satirlar(yeni), (QStringList{"2 Fazla Mesai 1 0000", "4 Devamsızlık 2 1010", "1 Normal Çalışma 3 0000",
                                              "9 Yeni Alan 4 0000"}));
        // Only rows with Goster 1 appear, as "ID;Gun;Saat;Ucret", so Devamsızlık's 1010 gives
        // "4;0;1;0".
        QCOMPARE(BordroAlanDeposu::BordroAlanlariMetni(yeni), QStringLiteral("4;0;1;0"));
        // Puts the database back as seeded, for the later tests that read the payroll items.
        QVERIFY(m_db->runSql(QStringLiteral("delete from bordroalanlari where id = 9")));
        QVERIFY(m_db->runSql(QStringLiteral("insert into bordroalanlari values (2, 'Fazla Mesai', 5)")));

        // A damaged layout file makes AlanlariAl fail with an "okunamadı" error instead of
        // rebuilding it.
        dosyaYaz(yol, "RVDT bozuk");
        QVERIFY(!BordroAlanDeposu::AlanlariAl(m_db->db(), yol, yeni, &hata));
        QVERIFY2(hata.contains(QStringLiteral("okunamadı")), qPrintable(hata));
    }

    void bordroAlanlariMetni_data()
    {
        QTest::addColumn<QList<QList<int>>>("satirlar"); // ID, Goster, Gun, Saat, Ucret in table order
        QTest::addColumn<QString>("metin");
        // Id 13 is left out because its Goster is 0, and the shown rows are joined by one space.
        QTest::newRow("two fields") << QList<QList<int>>{{12, 1, 1, 1, 0}, {13, 0, 1, 1, 1}, {15, 1, 0, 1, 1}}
                                    << "12;1;1;0 15;0;1;1";
        QTest::newRow("none shown") << QList<QList<int>>{{12, 0, 1, 1, 1}} << "";
    }
    void bordroAlanlariMetni()
    {
        QFETCH(QList<QList<int>>, satirlar);
        QFETCH(QString, metin);
        TListeTable t;
        for (const QList<int> &s : satirlar)
            t << BordroAlanSatiri{s[0], QString(), int(t.size()) + 1, s[1], s[2], s[3], s[4], 1};
        QCOMPARE(BordroAlanDeposu::BordroAlanlariMetni(t), metin);
    }

    // "Aşağı" and "Yukarı" swap with the neighbour; at the ends only the moved row changes.
    void siraDegisir_data()
    {
        QTest::addColumn<QString>("yon");
        QTest::addColumn<int>("satir");
        QTest::addColumn<int>("yeniSatir");
        QTest::addColumn<QList<int>>("siralar"); // SiraNo of ids 1, 2, 3
        // Moving down from the middle swaps the SiraNo values of ids 2 and 3. Moving down from the
        // last row gives it 4 without moving it. Moving up from the first changes nothing.
        QTest::newRow("down from the middle") << "asagi" << 1 << 2 << QList<int>{1, 3, 2};
        QTest::newRow("down from the last") << "asagi" << 2 << 2 << QList<int>{1, 2, 4};
        QTest::newRow("up from the middle") << "yukari" << 1 << 0 << QList<int>{2, 1, 3};
        QTest::newRow("up from the first") << "yukari" << 0 << 0 << QList<int>{1, 2, 3};
    }
    void siraDegisir()
    {
        QFETCH(QString, yon);
        QFETCH(int, satir);
        QFETCH(int, yeniSatir);
        QFETCH(QList<int>, siralar);
        TListeTable t;
        for (int i = 1; i <= 3; ++i)
            t << BordroAlanSatiri{i, QString::number(i), i, 0, 0, 0, 0, 1};
        // Kept so the test can check that the moved row sits at the returned index.
        const qint64 id = t[satir].ID;
        const int sonuc =
            yon == QLatin1String("asagi") ? BordroAlanDeposu::Asagi(t, satir) : BordroAlanDeposu::Yukari(t, satir);
        QCOMPARE(sonuc, yeniSatir);
        QCOMPARE(t[sonuc].ID, id);
        QList<int> sira(3);
        // Maps SiraNo back by ID, because the rows may have changed places in the table.
        for (const BordroAlanSatiri &s : t)
            sira[int(s.ID) - 1] = s.SiraNo;
        QCOMPARE(sira, siralar);
    }

    // A payroll report's dialog: its layout file, the chooser's ticks and moves saved on
    // "Kaydet ve Kapat" and undone on "İptal", and bordro_alanlari from the file.
    void bordroAlanlariSecilir()
    {
        // Without the default file, Hazirla must create it.
        QFile::remove(dosya(QStringLiteral("RaporGenelBordro.dt")));
        TRaporSecimForm f;
        QString hata;
        QVERIFY(f.Hazirla(
            RaporSecimDeposu::RaporBasligiOku(betik(QStringLiteral("aylik.php"), "[Rapor]\nRaporTipi=2\n")), &hata));
        // RaporTipi 2 shows the monthly box and the payroll-field button.
        QVERIFY(!f.AylikHesapBox->isHidden() && !f.BordroAlanButon->isHidden());
        QVERIFY(QFile::exists(dosya(QStringLiteral("RaporGenelBordro.dt"))));

        // The chooser opened by BordroAlanButon->click() is modal, so click returns only after it
        // closes. yap therefore runs from a zero timer, once the chooser is the active modal
        // widget. If some other widget is active, nothing runs.
        const auto secimde = [this](std::function<void(TAlanSecimForm &)> yap) {
            QTimer::singleShot(0, this, [yap] {
                if (auto *s = qobject_cast<TAlanSecimForm *>(QApplication::activeModalWidget()))
                    yap(*s);
            });
        };
        secimde([](TAlanSecimForm &s) {
            // Tag 1 is the report chooser, which shows the Ucret column; compare
            // sonucEkraniSecimi.
            QCOMPARE(s.Tag, 1);
            QVERIFY(!s.AlanGrid->view()->isColumnHidden(s.AlanGrid->sourceColumn(QStringLiteral("Ucret"))));
            // Ticks Goster and Saat of row 0, Normal Çalışma, through the proxy, as a click would.
            s.AlanGrid->proxy()->setData(s.AlanGrid->proxy()->index(0, s.AlanGrid->sourceColumn("Goster")), Qt::Checked,
                                         Qt::CheckStateRole);
            s.AlanGrid->proxy()->setData(s.AlanGrid->proxy()->index(0, s.AlanGrid->sourceColumn("Saat")), Qt::Checked,
                                         Qt::CheckStateRole);
            s.setGecerliSatir(0);
            s.AsagiButon->click(); // Normal Çalışma below Fazla Mesai, and still the current row
            QCOMPARE(s.gecerliSatir(), 1);
            saveScreenshot(&s);
            s.KaydetButon->click();
        });
        f.BordroAlanButon->click();
        // Saving the chooser showed no message.
        QVERIFY(m_mesajlar.isEmpty());
        TListeTable kayitli;
        QVERIFY(BordroAlanDeposu::Yukle(dosya(QStringLiteral("RaporGenelBordro.dt")), kayitli));
        // The file now holds Normal Çalışma in second place with Goster and Saat ticked.
        QCOMPARE(satirlar(kayitli),
                 (QStringList{"2 Fazla Mesai 1 0000", "1 Normal Çalışma 2 1010", "4 Devamsızlık 3 0000"}));

        // Ticks Goster of row 2 and then cancels, so the dialog's ListeTable must still equal the
        // saved file.
        secimde([](TAlanSecimForm &s) {
            s.AlanGrid->proxy()->setData(s.AlanGrid->proxy()->index(2, s.AlanGrid->sourceColumn("Goster")), Qt::Checked,
                                         Qt::CheckStateRole);
            s.IptalButon->click();
        });
        f.BordroAlanButon->click();
        QCOMPARE(satirlar(f.ListeTable), satirlar(kayitli));

        RaporEkraniGirdisi g;
        f.TumPersonelBox->setChecked(true);
        QVERIFY(f.RaporGirdisi(g, &hata));
        // Only Normal Çalışma is shown, with Saat only, which gives "1;0;1;0".
        QCOMPARE(g.bordroAlanlari.value_or(QStringLiteral("-")), QStringLiteral("1;0;1;0"));
        QVERIFY(g.tumPersonel);
        QVERIFY(!g.aylik); // still undetermined: not monthly
        f.show();
        saveScreenshot(&f, QStringLiteral("RaporSecimForm_bordro"));
    }

    // Every script we ship prepares its dialog on the demo workplace; the personnel list of
    // "Özel" builds its own controls from the demo's departments.
    void gonderilenBetikler()
    {
        // A second database is opened under the name "Demo", which each dialog below is given, and
        // filled from data/demo.sql.
        TestDatabase demo(TestDatabase::Initial, QStringLiteral("Demo"));
        QString hata;
        QVERIFY2(demo.runScript(sourcePath(QStringLiteral("data/demo.sql")), &hata), qPrintable(hata));
        // Every PHP file under reports, including subfolders.
        QDirIterator it(sourcePath(QStringLiteral("reports")), {QStringLiteral("*.php")}, QDir::Files,
                        QDirIterator::Subdirectories);
        bool ozel = false;
        while (it.hasNext()) {
            const QString yol = it.next();
            TRaporSecimForm f(nullptr, QStringLiteral("Demo"));
            const RaporBasligi b = RaporSecimDeposu::RaporBasligiOku(yol);
            QVERIFY2(f.Hazirla(b, &hata), qPrintable(yol + QStringLiteral(": ") + hata));
            // For narrow headers it is enough that Hazirla succeeds.
            if (!b.RaporSecimFormGenis)
                continue;
            ozel = true;
            auto *departman = f.findChild<TKodSecimListesi *>(QStringLiteral("DepartmanSecim"));
            QVERIFY(departman);
            // The department control holds at least three entries from the demo's departments, and
            // DurumSecim has three.
            QVERIFY(departman->findChild<QMenu *>()->actions().size() >= 3);
            QCOMPARE(f.findChild<QComboBox *>(QStringLiteral("DurumSecim"))->count(), 3);
            f.TumPersonelBox->setChecked(true);
            saveScreenshot(&f, QStringLiteral("RaporSecimForm_ozel"));
        }
        // Fails when no shipped script has a wide header.
        QVERIFY(ozel);
    }

    // The result review screen's chooser shows only "Göster" of the four flags.
    void sonucEkraniSecimi()
    {
        TListeTable t{{1, QStringLiteral("Normal"), 1, 0, 0, 0, 0, 1}};
        // Passing 2 hides Gun, Saat and Ucret and sets the window title.
        TAlanSecimForm s(&t, 2);
        for (const char *alan : {"Gun", "Saat", "Ucret"})
            QVERIFY(s.AlanGrid->view()->isColumnHidden(s.AlanGrid->sourceColumn(QLatin1String(alan))));
        QVERIFY(!s.AlanGrid->view()->isColumnHidden(s.AlanGrid->sourceColumn(QStringLiteral("Goster"))));
        QCOMPARE(s.windowTitle(), QStringLiteral("Raporda Gösterilecek Bordro Alanları"));
    }
};

// QTEST_MAIN creates the QApplication that the dialogs and screenshots need.
QTEST_MAIN(TestRaporSecim)
#include "tst_raporsecim.moc"
