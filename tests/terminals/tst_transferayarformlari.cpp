// The three transfer settings screens driven offscreen: the settings form writes what it shows
// by the user's rights, the backup screen puts ticked backup files back into the transfer file,
// and the filter screen completes a focused group's rows and stores the kind.
#include "core/AktifKullanici.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferAyarUnit.h"
#include "terminals/TransferCihazFiltreUnit.h"
#include "terminals/TransferYedekUnit.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Each slot shares one test database, one temporary folder used as the program folder, and the
// messages caught by the interceptor; init empties the message list and rewrites the ini before
// every slot, so slots do not depend on each other's leftovers.
class TestTransferAyarFormlari : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Becomes the program folder in initTestCase, so the ini file and the backup folders the slots
    // create live under it and go away with the test object.
    QTemporaryDir m_dir;
    // Every message a form raises lands here instead of in a dialog, so slots can check its text,
    // icon and count.
    QList<Mesaj::Istek> m_mesajlar;

    QString ini() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    // Reads one key of the Ayarlar section from disk, so a value only counts once the form has
    // actually written it.
    QString okuIni(const QString &anahtar) const
    {
        return IniFile(ini()).readString(QStringLiteral("Ayarlar"), anahtar);
    }

    // Resets the active user, then sets flag 3 always and flag 6 only when ayar is true; the
    // ayarFormuYetkisiz slot shows that with flag 6 cleared the settings form only displays.
    void yetki(bool ayar)
    {
        // Reset first, so flags from an earlier slot cannot leak into this one.
        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri[3] = 1;
        AktifKullanici.ProgramYetkileri[6] = ayar ? 1 : 0;
    }

private slots:
    void initTestCase()
    {
        // A failed database build fails the whole case at once, with the database's own error
        // text.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Points the program folder at the temporary directory before any form is built, so ini()
        // is the file the forms read and write.
        ProgramFolder::setPath(m_dir.path());
        // Each message is recorded and answered with Tamam, so no dialog blocks the offscreen run.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // Unhooked here because the interceptor captures this object's message list.
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
    }
    void init()
    {
        m_mesajlar.clear();
        // Each slot starts from an ini with only an empty Ayarlar section, so valueExists checks
        // see only what that slot's form wrote.
        QVERIFY(dosyaYaz(ini(), "[Ayarlar]\r\n"));
    }

    // ---- settings -------------------------------------------------------------------------

    void ayarFormuYazar()
    {
        yetki(true);
        AktarimFormati f;
        f.No = 4;
        f.Adi = QStringLiteral("Kapı Formatı");
        // One custom format numbered 4; the combo lists it after three built-in entries, which is
        // why the count is 4 and it sits at index 3.
        AktarimFormatlari = {f};
        ProgramAyarlari.TransferCihazTip = 0;
        ProgramAyarlari.AktarimProgrami = QStringLiteral("/opt/Rosterlink/Rosterlink");
        ProgramAyarlari.AktarimDosyasi = QStringLiteral("/veri/Hareketler.txt");
        ProgramAyarlari.AktarimFormat = 2;

        TTransferAyarForm form;
        QVERIFY(form.ParmakIziRadio->isChecked());
        QCOMPARE(form.DosyaEdit->text(), QStringLiteral("/veri/Hareketler.txt"));
        QCOMPARE(form.FormatTipEdit->currentText(), QStringLiteral("Promag TR510"));
        QCOMPARE(form.FormatTipEdit->count(), 4);
        QCOMPARE(form.FormatTipEdit->itemText(3), QStringLiteral("Kapı Formatı"));
        QVERIFY(form.KaydetButon->isVisibleTo(&form));
        // Save starts disabled; changing the kind enables it, as the DigerRadio click shows.
        QVERIFY(!form.KaydetButon->isEnabled());
        // The program field belongs to the outside program family only.
        QVERIFY(!form.ProgramEdit->isEnabled());
        form.DigerRadio->click();
        QVERIFY(form.ProgramEdit->isEnabled());
        QVERIFY(form.ProgramDegistirButon->isEnabled());
        QVERIFY(form.KaydetButon->isEnabled());
        // With the program field left blank, no AktarimProgrami key is written and the value in
        // memory is kept.
        form.ProgramEdit->clear(); // blank: the old path stays
        // The surrounding spaces are trimmed on save, as the stored AktarimDosyasi shows.
        form.DosyaEdit->setText(QStringLiteral(" /veri/Yeni.txt "));
        // Index 3 is the custom format; what is saved is its No, 4, not the index.
        form.FormatTipEdit->setCurrentIndex(3);
        saveScreenshot(&form);
        form.KaydetButon->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(okuIni(QStringLiteral("TransferCihazTip")), QStringLiteral("2"));
        QCOMPARE(okuIni(QStringLiteral("AktarimDosyasi")), QStringLiteral("/veri/Yeni.txt"));
        QCOMPARE(okuIni(QStringLiteral("AktarimFormat")), QStringLiteral("4"));
        QVERIFY(!IniFile(ini()).valueExists(QStringLiteral("Ayarlar"), QStringLiteral("AktarimProgrami")));
        QCOMPARE(ProgramAyarlari.AktarimProgrami, QStringLiteral("/opt/Rosterlink/Rosterlink"));
        QCOMPARE(ProgramAyarlari.AktarimFormat, 4);
        QCOMPARE(ProgramAyarlari.TransferCihazTip, 2);
    }

    // Without the transfer settings right everything shows and nothing can be changed.
    void ayarFormuYetkisiz()
    {
        yetki(false);
        // Kind 2 still preselects DigerRadio, even though the user cannot change it.
        ProgramAyarlari.TransferCihazTip = 2;
        TTransferAyarForm form;
        QVERIFY(form.DigerRadio->isChecked());
        // objectName goes into the failure text, so a failing check names the widget that was left
        // enabled.
        for (QWidget *w : {static_cast<QWidget *>(form.CihazTipBox), static_cast<QWidget *>(form.ProgramEdit),
                           static_cast<QWidget *>(form.DosyaEdit), static_cast<QWidget *>(form.DosyaDegistirButon),
                           static_cast<QWidget *>(form.FormatTipEdit)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Save is hidden, not just disabled, while the backup and filter screens stay reachable.
        QVERIFY(!form.KaydetButon->isVisibleTo(&form));
        QVERIFY(form.YedekButon->isEnabled());
        QVERIFY(form.FiltreButon->isEnabled());
        // Calling the slot directly gets past the hidden button; the form must still write
        // nothing.
        form.KaydetButonClick();
        QVERIFY(!IniFile(ini()).valueExists(QStringLiteral("Ayarlar"), QStringLiteral("TransferCihazTip")));
    }

    // ---- backups --------------------------------------------------------------------------

    void yedektenGeriYukle()
    {
        const QString klasor = m_dir.filePath(QStringLiteral("YedekKlasoru"));
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/2024-03-04.txt"),
                         "1,00457,1,2024-03-04,08:00:00\r\n1,00457,0,2024-03-04,17:30:00\r\n"));
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/2024-03-05.txt"),
                         "1,00457,1,2024-03-05,08:00:00\r\n1,00457,0,2024-03-05,17:30:00\r\n"));
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/2024-03-06.txt"), "1,00457,1,2024-03-06,08:00:00\r\n"));
        // Left out by the *.txt mask, so the list shows only the three dated files.
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/notlar.log"), "x"));
        const QString hedef = m_dir.filePath(QStringLiteral("Hareketler.txt"));
        // Empty target, so afterwards it holds exactly the restored lines.
        QVERIFY(dosyaYaz(hedef, ""));
        ProgramAyarlari.AktarimYedekKlasoru = klasor;
        ProgramAyarlari.YedekKlasorFiltre = QStringLiteral("*.txt");
        ProgramAyarlari.AktarimDosyasi = hedef;
        ProgramAyarlari.AktarimFormat = 1;

        TTransferYedekForm form;
        QCOMPARE(form.klasor(), klasor);
        QCOMPARE(form.DosyaListe->count(), 3);
        QVERIFY(form.TumuBox->isChecked());
        QVERIFY(!form.BaslangicEdit->isEnabled());
        form.DigerleriniSec(); // all ticked
        // Unticks 2024-03-06.txt, the third name in the list.
        form.DosyaListe->item(2)->setCheckState(Qt::Unchecked);
        QCOMPARE(form.secilenler(), QStringList({"2024-03-04.txt", "2024-03-05.txt"}));
        // Unticking TumuBox enables the date range; only punches inside it are restored.
        form.TumuBox->setChecked(false);
        QVERIFY(form.BitisEdit->isEnabled());
        // Window from 2024-03-04 12:00 to 2024-03-05 12:00: of the four punches in the ticked
        // files only 03-04 17:30 and 03-05 08:00 fall inside, which gives the count of 2 and the
        // two lines checked below.
        form.BaslangicEdit->setDateTime(QDateTime(QDate(2024, 3, 4), QTime(12, 0)));
        form.BitisEdit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
        saveScreenshot(&form);

        // Spy set before the click; the restore runs in the background and reports success and
        // line count through geriYuklendi.
        QSignalSpy bitti(&form, &TTransferYedekForm::geriYuklendi);
        form.GeriYukleButon->click();
        QVERIFY(bitti.wait(30000));
        QCOMPARE(bitti.at(0).at(0).toBool(), true);
        QCOMPARE(bitti.at(0).at(1).toInt(), 2);
        QCOMPARE(dosyaOku(hedef), QByteArray("1,00457,0,2024-03-04,17:30:00\r\n1,00457,1,2024-03-05,08:00:00\r\n"));
        QVERIFY(form.secilenler().isEmpty()); // done files are unticked
        // A single notice carrying the line count.
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("2 satır aktarım dosyasına eklendi."));

        // The mask is written and applied.
        form.FiltreEdit->setText(QStringLiteral("*.log"));
        // Uygula lists the folder again with the new mask, which now matches only notlar.log, and
        // stores the mask in both the ini and ProgramAyarlari.
        form.UygulaButon->click();
        QCOMPARE(form.DosyaListe->count(), 1);
        QCOMPARE(okuIni(QStringLiteral("YedekKlasorFiltre")), QStringLiteral("*.log"));
        QCOMPARE(ProgramAyarlari.YedekKlasorFiltre, QStringLiteral("*.log"));
    }

    // A transfer file that does not exist: the error is shown, nothing is written and the
    // files stay ticked.
    void yedekHedefYok()
    {
        // Its own folder, so the files of the earlier slot do not appear in the list.
        const QString klasor = m_dir.filePath(QStringLiteral("YedekKlasoru2"));
        const QByteArray yedek = "1,00457,1,2024-03-04,08:00:00\r\n";
        QVERIFY(dosyaYaz(klasor + QStringLiteral("/2024-03-04.txt"), yedek));
        ProgramAyarlari.AktarimYedekKlasoru = klasor;
        ProgramAyarlari.YedekKlasorFiltre = QStringLiteral("*.txt");
        // The folder olmayan is never created, so the transfer file cannot exist.
        ProgramAyarlari.AktarimDosyasi = m_dir.filePath(QStringLiteral("olmayan/Hareketler.txt"));
        TTransferYedekForm form;
        form.TumunuSec();
        QSignalSpy bitti(&form, &TTransferYedekForm::geriYuklendi);
        form.GeriYukleButonClick();
        QVERIFY(bitti.wait(30000));
        // The first signal argument is false on failure.
        QCOMPARE(bitti.at(0).at(0).toBool(), false);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Hata);
        QVERIFY(m_mesajlar[0].metin.contains(QStringLiteral("Aktarım dosyası bulunamadı")));
        // Unlike a successful run, the file stays ticked, so it can be retried.
        QCOMPARE(form.secilenler(), QStringList({"2024-03-04.txt"}));
        QVERIFY(!QFileInfo::exists(ProgramAyarlari.AktarimDosyasi));
        QCOMPARE(dosyaOku(klasor + QStringLiteral("/2024-03-04.txt")), yedek);
    }

    // ---- terminal filters -----------------------------------------------------------------

    void cihazFiltreleri()
    {
        // Clears the filter rows, then seeds two terminals, two groups (IDs 4 and 9) and one
        // company (ID 2) with known names.
        QVERIFY(m_db->runSql(QStringLiteral("delete from transfer_cihaz_filtre")));
        QVERIFY(m_db->runSql(QStringLiteral("delete from cihazlar")));
        QVERIFY(
            m_db->runSql(QStringLiteral("insert into cihazlar (CihazNo, Adi) values (1, 'Ana Kapı'), (2, 'Depo')")));
        QVERIFY(m_db->runSql(QStringLiteral("delete from puantajgruplari")));
        QVERIFY(m_db->runSql(
            QStringLiteral("insert into puantajgruplari (ID, GrupAdi) values (4, 'Merkez'), (9, 'Şantiye')")));
        QVERIFY(m_db->runSql(QStringLiteral("delete from sirketler")));
        QVERIFY(m_db->runSql(QStringLiteral("insert into sirketler (ID, Adi) values (2, 'Rostervale A.Ş.')")));
        // Filter kind 1 in genel_ayarlar; the form opens on HesapGrubuRadio with kind 1 rows.
        QVERIFY(
            m_db->runSql(QStringLiteral("update genel_ayarlar set DegerInt=1 where Alan='TransferCihazFiltreTip'")));
        // Returns one "CihazNo:Aktar" entry per stored row of a kind and group, in terminal order.
        const auto satirlar = [this](int tip, int grup) {
            return queryRows(m_db->db(),
                             QStringLiteral("select CihazNo, Aktar from transfer_cihaz_filtre where GrupTip=%1 and "
                                            "GrupID=%2 order by CihazNo")
                                 .arg(tip)
                                 .arg(grup),
                             QStringLiteral(":"));
        };

        TTransferCihazFiltreForm form;
        form.baglantiAdi = m_db->connectionName();
        form.show();
        // Waits until the window is shown, so the first group is focused and its rows are
        // completed before the checks.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.HesapGrubuRadio->isChecked());
        QVERIFY(form.FiltrePanel->isVisible());
        QVERIFY(!form.KaydetButon->isEnabled());
        QCOMPARE(form.grupTablosu()->recordCount(), 2);
        // The first group is focused: one row per terminal, none allowed; the other group has none.
        QCOMPARE(satirlar(1, 4), QStringList({"1:0", "2:0"}));
        QCOMPARE(satirlar(1, 9), QStringList());
        QCOMPARE(form.CihazGrid->shownRowCount(), 2);
        QCOMPARE(form.CihazGrid->view()->model()->index(0, form.CihazGrid->shownColumns().value(0)).data().toString(),
                 QStringLiteral("Ana Kapı"));

        // A tick in the grid is saved at once.
        DatasetModel *f = form.filtreTablosu();
        // Ticks row 1, terminal 2; the database row changes at once, with no save step.
        QVERIFY(f->setData(f->index(1, f->fieldIndex(QStringLiteral("Aktar"))), 1));
        QCOMPARE(satirlar(1, 4), QStringList({"1:0", "2:1"}));
        // DigerleriniSec flips each tick: 1:0, 2:1 becomes 1:1, 2:0.
        form.DigerleriniSec();
        QCOMPARE(satirlar(1, 4), QStringList({"1:1", "2:0"}));

        // Moving to the other group completes it.
        form.GrupGrid->view()->setCurrentIndex(form.GrupGrid->view()->model()->index(1, 1));
        QCOMPARE(satirlar(1, 9), QStringList({"1:0", "2:0"}));
        form.TumunuSec();
        QCOMPARE(satirlar(1, 9), QStringList({"1:1", "2:1"}));
        saveScreenshot(&form);

        // Another kind lists its groups; "Kaydet ve Kapat" stores it.
        form.SirketRadio->click();
        QVERIFY(form.KaydetButon->isEnabled());
        QCOMPARE(form.grupTablosu()->recordCount(), 1);
        QCOMPARE(satirlar(2, 2), QStringList({"1:0", "2:0"}));
        form.FiltreYokRadio->click();
        QVERIFY(!form.FiltrePanel->isVisible());
        // The kind saved is the last radio chosen; DepartmanRadio stores 3, whatever was shown
        // before.
        form.DepartmanRadio->click();
        form.KaydetButon->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(queryRows(m_db->db(),
                           QStringLiteral("select DegerInt from genel_ayarlar where Alan='TransferCihazFiltreTip'")),
                 QStringList({"3"}));
        // The active user's copy is updated too, not only the database.
        QCOMPARE(AktifKullanici.TransferCihazFiltreTip, 3);
        QVERIFY(m_mesajlar.isEmpty());
    }
};

// QTEST_MAIN provides the application object the widgets need.
QTEST_MAIN(TestTransferAyarFormlari)
#include "tst_transferayarformlari.moc"
