// The result review screen offscreen: its opening and remembered choice, a listing on its worker
// and what the grid shows, the day panel with its edits that recalculate the day, the quick
// leave buttons and their chooser, "Değiştir", "Hesapla", the field chooser and the closing.
#include "attendance/AlanSecimUnit.h"
#include "attendance/HesapUnit.h"
#include "attendance/HesapVardiyaSecimUnit.h"
#include "attendance/PuantajHesapMotoru.h"
#include "attendance/TatilSecimUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/Fonksiyonlar.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/attendance/HesapOturumu.h"
#include "tests/support/Dosya.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// The period most listings cover, Monday 1 January to Friday 5 January 2024; the grid's weekday
// names for these days are Pazartesi and Cuma.
const QDate Ocak1(2024, 1, 1), Ocak5(2024, 1, 5);

} // namespace

// Every test shares one database seeded in initTestCase; init puts the tables the tests write back
// to the seeded state and recalculates the period, so each test starts from the same results and
// settings.
class TestHesapForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The program session returned by hesapOturumu for user 1; cleanupTestCase releases it after
    // the active user is reset.
    std::unique_ptr<TDatalar> m_datalar;
    // The temporary program folder: ProgramFolder points at it, so the settings file and the
    // layout file are written here and removed with the folder.
    QTemporaryDir m_dir;
    // Every message the form raises, as the interceptor recorded it; tests assert it empty to show
    // that a step ran without any message.
    QList<Mesaj::Istek> m_mesajlar;

    QSqlDatabase db() const { return m_db->db(); }
    // Runs one statement and fails the running test with the database's error text; QVERIFY2
    // returns from this helper only, so a caller keeps running after a failed statement.
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata));
    }
    // The first value of a query as an int, with the bound values taken in the order of the '?'
    // marks.
    int sayi(const QString &s, const QVariantList &b = {}) { return Db::scalar(db(), s, b).toInt(); }
    // init deletes this file before each test, so the form opens with its defaults unless a test
    // writes the file first.
    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    // Lies under Dosyalar, which initTestCase creates; init writes it again before each test.
    QString duzenDosyasi() const { return m_dir.filePath(QStringLiteral("Dosyalar/HesapBordro.dt")); }
    // The layout file with the payroll items of these ids shown.
    void duzen(const QList<int> &gosterilen)
    {
        // Payroll items 1 NORMAL and 2 GECE; the fourth value is the shown flag, so duzen({1})
        // shows only NORMAL and duzen({1, 2}) adds a GECE column to the next listing.
        TListeTable t = {{1, QStringLiteral("NORMAL"), 1, gosterilen.contains(1), 0, 0, 0, 1},
                         {2, QStringLiteral("GECE"), 2, gosterilen.contains(2), 0, 0, 0, 2}};
        QVERIFY(BordroAlanDeposu::Kaydet(duzenDosyasi(), t));
    }
    void hesapla(QDate bas, QDate son)
    {
        // Runs the calculation engine over the period on the calling thread, failing the test with
        // the engine's error text.
        PuantajHesapMotoru m;
        m.baslangicTarihi = bas;
        m.bitisTarihi = son;
        QString hata;
        QVERIFY2(m.HesapBaslat(db(), &hata), qPrintable(hata));
    }
    // A shown screen with a listing of the persons over 1-5 January done.
    std::unique_ptr<THesapForm> listele(const QString &secim = QStringLiteral("('1','2')"))
    {
        // The form is shown before its choice and dates are set, in the same order a user would
        // follow.
        auto f = std::make_unique<THesapForm>();
        f->show();
        f->PersonelSecimi = secim;
        f->TarihindenEdit->setDate(Ocak1);
        f->TarihineEdit->setDate(Ocak5);
        // The spy is made before the click so that a listelendi emitted early is not missed; its
        // first argument tells whether the listing succeeded.
        QSignalSpy bitti(f.get(), &THesapForm::listelendi);
        f->ListeButonClick();
        // A failed or late listing only logs a warning with the message count, so the caller's own
        // checks report what the grid holds instead of stopping here.
        if (!bitti.wait(20000) || !bitti.at(0).at(0).toBool())
            qWarning() << "listing failed" << m_mesajlar.size();
        return f;
    }
    // What the results grid shows, row by row; "(beyaz)" marks text drawn in white.
    static QStringList gorunen(THesapForm &f)
    {
        QStringList satirlar;
        // Rows and columns are taken through the proxy and shownColumns, so the strings follow the
        // grid's current order and skip hidden columns.
        for (int r = 0; r < f.HesapGrid->shownRowCount(); ++r) {
            QStringList hucreler;
            for (int c : f.HesapGrid->shownColumns()) {
                const QModelIndex i = f.HesapGrid->proxy()->index(r, c);
                // Zero totals are drawn in white; the foreground colour is compared with white to
                // mark them.
                const bool beyaz = i.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::white);
                hucreler << i.data().toString() + (beyaz ? QStringLiteral("(beyaz)") : QString());
            }
            // One line per row, such as "1001|Ali|Kaya|02.01.2024, Salı|09:00".
            satirlar << hucreler.join(u'|');
        }
        return satirlar;
    }
    static QStringList basliklar(THesapForm &f)
    {
        QStringList l;
        // Headers of the shown columns in display order, e.g. Kart No, Adı, Soyadı, Tarih and then
        // one per shown payroll item.
        for (int c : f.HesapGrid->shownColumns())
            l << f.HesapGrid->proxy()->headerData(c, Qt::Horizontal).toString();
        return l;
    }
    // Focuses the results row of the person and day.
    static bool odakla(THesapForm &f, qint64 kisi, QDate gun)
    {
        // Searches the table's records and uses the record number found as the proxy row.
        for (int r = 0; r < f.HesapTable->recordCount(); ++r)
            if (f.HesapTable->value(r, QStringLiteral("PersonelID")).toLongLong() == kisi &&
                f.HesapTable->value(r, QStringLiteral("Tarih")).toDate() == gun) {
                // Setting the view's current index moves the focus; the return checks that the
                // form's focused person and day followed it.
                f.HesapGrid->view()->setCurrentIndex(f.HesapGrid->proxy()->index(r, 1));
                return f.odakKisi() == kisi && f.odakGun() == gun;
            }
        // No row for that person and day, e.g. person 2 before 3 January, her start date.
        return false;
    }
    // The minutes of payroll item 1 of a person's day, from the results and from the totals row.
    int sonucDakikasi(int kisi, const QString &gun)
    {
        // coalesce makes a day without any item 1 result give 0 instead of null, so a day that
        // earns nothing compares as 0.
        return sayi("select coalesce(sum(dakika), 0) from hesap_sonuclari where personel_id=? and tarih=? and "
                    "bordro_id=1",
                    {kisi, gun});
    }
    QString toplamSaati(int kullanici, int kisi, const QString &gun)
    {
        // Reads the totals row a listing wrote for the given user, formatted as hours and minutes,
        // so each user's own view of a day can be checked.
        return Db::scalar(db(),
                          "select time_format(Alan1Saat, '%H:%i') from hesap_toplamlari where UserID=? and "
                          "PersonelID=? and Tarih=?",
                          {kullanici, kisi, gun})
            .toString();
    }

private slots:
    void initTestCase()
    {
        // The database is created once for the whole run; init resets what the tests change.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Points the program folder at the temporary directory before any form reads or writes its
        // files there.
        ProgramFolder::setPath(m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Dosyalar")));
        sql("insert into bordroalanlari values (1, 'NORMAL', 1), (2, 'GECE', 2)");
        // Four leave types used by the quick buttons and their chooser; type 7 counts four hours,
        // the others eight.
        sql("insert into tatiller (id, TatilAdi, BordroID, TatilSuresi, UcretTipi, TatilHesapTipi) values "
            "(5, 'Yıllık İzin', 1, '08:00', 0, 1), (6, 'Rapor', 1, '08:00', 0, 1), (7, 'Mazeret', 1, '04:00', 0, 1), "
            "(8, 'Ücretsiz İzin', 1, '08:00', 1, 1)");
        // Group 1, which every seeded person belongs to through HesapGrupKodu.
        sql("insert into puantajgruplari (id, GunlukSaat) values (1, '08:00:00')");
        sql("insert into vardiyagruplari (id, Aciklama) values (10, 'Gündüz Grubu'), (20, 'Gece Grubu')");
        // Day shift 08:00-17:00 and night shift 22:00-06:00; the night one carries VardiyaGun 1 as
        // it ends on the next day.
        sql("insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris, "
            "VardiyaGun) values (1, 'Gündüz', '08:00', '17:00', '08:00', '17:00', '07:00', 0), "
            "(2, 'Gece', '22:00', '06:00', '22:00', '06:00', '21:00', 1)");
        // Shift group 10 uses the day calculation and group 20 the night one; planDegistir moves a
        // day from one to the other.
        sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (10, 1, '07:00', '07:00'), "
            "(20, 2, '21:00', '21:00')");
        // Item 1 is earned from 08:00 to 17:00 up to nine hours, so a seeded 08:00-17:00 movement
        // gives 09:00, that is 540 minutes, of NORMAL.
        sql("insert into gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Max) values "
            "(1, 1, '08:00', '17:00', '09:00'), (2, 2, '22:00', '06:00', '08:00')");
        // From 1 January every weekday of group 1 follows shift group 10, so without an own plan
        // each day is a day shift.
        sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
            "(1, '2024-01-01', 10, 10, 10, 10, 10, 10, 10)");
        // Ayşe starts on 3 January, so a listing of persons 1 and 2 has 5 days for Ali and 3 for
        // her, 8 rows in all.
        sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values "
            "(1, '1001', 'Ali', 'Kaya', 1, '2020-01-01'), (2, '1002', 'Ayşe', 'Demir', 1, '2024-01-03'), "
            "(3, '1003', 'Cem', 'Ak', 1, '2020-01-01')");
        // Each person works 08:00-17:00 on 2, 3 and 4 January; 1 and 5 January have no movement
        // and show 00:00.
        for (int kisi : {1, 2, 3})
            for (const char *gun : {"2024-01-02", "2024-01-03", "2024-01-04"})
                sql(QStringLiteral("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (%1, '%2', "
                                   "'08:00', '17:00')")
                        .arg(kisi)
                        .arg(QLatin1String(gun)));

        // The program's connection and user, as the login leaves them.
        m_datalar = hesapOturumu(m_db->settings(), 1);
        // Fails the whole run when no session could be made, since every form needs it.
        QVERIFY(m_datalar);
        // Records every message and answers Tamam, so no message box waits for a click during the
        // offscreen run.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // Removes both interceptors and resets the active user, so nothing set here outlives the
        // run.
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        AktifKullanici.sifirla();
        m_datalar.reset();
    }
    void init()
    {
        // Per-test reset: messages, settings, layout, and every table a test writes.
        m_mesajlar.clear();
        // Without a settings file the form opens with its defaults.
        QFile::remove(ayarlar());
        duzen({1});
        sql("delete from hesap_toplamlari");
        sql("delete from personelizin");
        sql("delete from personel_ozel_planlari");
        // Undoes exit edits such as 15:00 and clears both edit flags on the seeded movements.
        sql("update hareketler set CikisSaat='17:00', GirisMudahale=0, CikisMudahale=0");
        // Removes movements a test added, whose entry differs from the seeded 08:00, e.g. the
        // 16:00 one.
        sql("delete from hareketler where GirisSaat <> '08:00'");
        // Recalculates the period so the results again match the seeded movements.
        hesapla(Ocak1, Ocak5);
    }

    // Opening takes the remembered choice and the quick buttons from the settings; the quick
    // buttons wait for a listing. Without the keep flag the choice starts empty, today.
    void acilis_data()
    {
        QTest::addColumn<bool>("sakla");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered") << false;
    }
    void acilis()
    {
        QFETCH(bool, sakla);
        // The settings a form reads on opening: the keep flag, the period in dd.MM.yyyy form, a
        // person choice and a quick button of leave type 5.
        QVERIFY(dosyaYaz(ayarlar(), QStringLiteral("[HesapForm]\r\nSecimSakla=%1\r\nTarihinden=01.01.2024\r\n"
                                                   "Tarihine=05.01.2024\r\nPersonelList=('1')\r\nIzinButon1=5\r\n"
                                                   "IzinButon1isim=Yıllık\r\n")
                                        .arg(sakla ? 1 : 0)
                                        .toUtf8()));
        THesapForm f;
        f.show();
        QCOMPARE(f.SecimSaklaBox->isChecked(), sakla);
        // Without the keep flag both dates fall back to today and the person choice is empty.
        QCOMPARE(f.TarihindenEdit->date(), sakla ? Ocak1 : QDate::currentDate());
        QCOMPARE(f.TarihineEdit->date(), sakla ? Ocak5 : QDate::currentDate());
        QCOMPARE(f.PersonelSecimi, sakla ? QStringLiteral("('1')") : QString());
        // The quick button is read from the settings either way; it stays disabled until a
        // listing.
        QVERIFY(f.IzinButon1->isVisible());
        QCOMPARE(f.IzinButon1->text(), QStringLiteral("Yıllık"));
        QCOMPARE(f.izinButonTipi(0), 5);
        QVERIFY(!f.IzinButon1->isEnabled());
        QVERIFY(!f.IzinButon2->isVisible());
        QVERIFY(!f.IzinButon3->isVisible());
        QVERIFY(!f.DurumBar->isVisible());
        // Both layout items from the file init wrote.
        QCOMPARE(f.ListeTable.size(), 2);
    }

    // "Listele" without a choice warns, after writing the choice to the settings.
    void secimsizListe()
    {
        THesapForm f;
        f.show();
        // The keep flag and start date are set first so that the settings written on the click
        // hold them.
        f.SecimSaklaBox->setChecked(true);
        f.TarihindenEdit->setDate(Ocak1);
        // PersonelSecimi is still empty here.
        f.ListeButonClick();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Lütfen listelenecek personeli seçiniz."));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        // The listing stops at the warning without opening the results table.
        QVERIFY(!f.HesapTable->isOpen());
        const IniFile ini(ayarlar());
        // The settings were written before the warning: flag 1, the start date, and an empty
        // person list.
        QCOMPARE(ini.readString("HesapForm", "SecimSakla"), QStringLiteral("1"));
        QCOMPARE(ini.readString("HesapForm", "Tarihinden"), QStringLiteral("01.01.2024"));
        QCOMPARE(ini.readString("HesapForm", "PersonelList"), QString());
    }

    // A listing: a row per person and employed day, the card number and names, the day with
    // its weekday, one column per shown field with zero totals in white.
    void listeler()
    {
        // Both items shown, so the grid gets a GECE column as well.
        duzen({1, 2});
        auto f = listele();
        QVERIFY(m_mesajlar.isEmpty());
        QCOMPARE(basliklar(*f), (QStringList{"Kart No", "Adı", "Soyadı", "Tarih", "NORMAL", "GECE"}));
        // Ali's five days and Ayşe's three from her start; 09:00 where the seeded movement exists
        // and a white 00:00 elsewhere, GECE always zero under the day shift.
        QCOMPARE(gorunen(*f), (QStringList{
                                  "1001|Ali|Kaya|01.01.2024, Pazartesi|00:00(beyaz)|00:00(beyaz)",
                                  "1001|Ali|Kaya|02.01.2024, Salı|09:00|00:00(beyaz)",
                                  "1001|Ali|Kaya|03.01.2024, Çarşamba|09:00|00:00(beyaz)",
                                  "1001|Ali|Kaya|04.01.2024, Perşembe|09:00|00:00(beyaz)",
                                  "1001|Ali|Kaya|05.01.2024, Cuma|00:00(beyaz)|00:00(beyaz)",
                                  "1002|Ayşe|Demir|03.01.2024, Çarşamba|09:00|00:00(beyaz)",
                                  "1002|Ayşe|Demir|04.01.2024, Perşembe|09:00|00:00(beyaz)",
                                  "1002|Ayşe|Demir|05.01.2024, Cuma|00:00(beyaz)|00:00(beyaz)",
                              }));
        // Proxy row 1 is Ali on 2 January; the item total column is centred.
        const QModelIndex toplam = f->HesapGrid->proxy()->index(1, f->HesapGrid->sourceColumn("Alan1Saat"));
        QCOMPARE(toplam.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(!f->DurumBar->isVisible());
        // After a listing the quick button is enabled and the listing button is usable again.
        QVERIFY(f->IzinButon1->isEnabled());
        QVERIFY(f->ListeButon->isEnabled());
        // The focused row's day is in the panel.
        QCOMPARE(f->odakKisi(), 1);
        QCOMPARE(f->odakGun(), Ocak1);
        QCOMPARE(f->PlanLabel->text(), QStringLiteral("Gündüz Grubu"));
        QCOMPARE(f->VardiyaLabel->text(), QStringLiteral("Gündüz"));
        // Ayşe on 4 January: the panel's movement table holds her one movement of that day.
        QVERIFY(odakla(*f, 2, QDate(2024, 1, 4)));
        QCOMPARE(f->HareketTable->recordCount(), 1);
        saveScreenshot(f.get());
    }

    // A listing shows its first persons while the rest is written; the row the user moved to
    // meanwhile stays focused when the whole list comes.
    void ilkSatirlarOnce()
    {
        duzen({1, 2});
        auto f = std::make_unique<THesapForm>();
        f->show();
        // With two persons chosen, person 1's rows are written first, so ilkSatirlar can arrive
        // while person 2 is still being written.
        f->listeParcasi = {1, 1}; // a part per person
        f->PersonelSecimi = QStringLiteral("('1','2')");
        f->TarihindenEdit->setDate(Ocak1);
        f->TarihineEdit->setDate(Ocak5);
        QSignalSpy bitti(f.get(), &THesapForm::listelendi);
        QStringList ilkBasliklar;
        int ilkSatir = -1;
        // Runs while the worker is still busy: records the headers and row count and moves the
        // focus to Ali's 4 January, which must survive the full reload.
        connect(f.get(), &THesapForm::ilkSatirlar, this, [&] {
            QVERIFY(f->calisan()->isRunning());
            ilkBasliklar = basliklar(*f);
            ilkSatir = f->HesapTable->recordCount();
            QVERIFY(odakla(*f, 1, QDate(2024, 1, 4)));
        });
        f->ListeButonClick();
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.at(0).at(0).toBool());
        QCOMPARE(ilkBasliklar, (QStringList{"Kart No", "Adı", "Soyadı", "Tarih", "NORMAL", "GECE"}));
        // Person 1's five days are the least; person 2's may also have arrived by then.
        QVERIFY2(ilkSatir >= 5, qPrintable(QString::number(ilkSatir))); // at least person 1's days
        // The full list: 5 rows for Ali plus 3 for Ayşe.
        QCOMPARE(f->HesapTable->recordCount(), 8);
        QCOMPARE(f->odakKisi(), 1);
        QCOMPARE(f->odakGun(), QDate(2024, 1, 4));
        // The table's current row points at the same day, not only the form's focus accessors.
        QCOMPARE(f->HesapTable->value(f->HesapTable->currentRow(), QStringLiteral("Tarih")).toDate(),
                 QDate(2024, 1, 4));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The whole list at the end of a listing comes in the grid's order of that moment, also when
    // the user sorted the first rows while the rest was written.
    void ilkSatirlarSiralanir_data()
    {
        QTest::addColumn<QString>("siralama");
        QTest::addColumn<QStringList>("satirlar");
        // An empty order keeps the listing's order: by person, then by day.
        QTest::newRow("listing's order")
            << QString()
            << QStringList{"1:2024-01-01", "1:2024-01-02", "1:2024-01-03", "1:2024-01-04",
                           "1:2024-01-05", "2:2024-01-03", "2:2024-01-04", "2:2024-01-05"};
        // Day descending, then person; 1 and 2 January have Ali only since Ayşe starts on the 3rd.
        QTest::newRow("sorted by day meanwhile")
            << QStringLiteral("`Tarih` DESC, `PersonelID`")
            << QStringList{"1:2024-01-05", "2:2024-01-05", "1:2024-01-04", "2:2024-01-04",
                           "1:2024-01-03", "2:2024-01-03", "1:2024-01-02", "1:2024-01-01"};
    }
    void ilkSatirlarSiralanir()
    {
        QFETCH(QString, siralama);
        QFETCH(QStringList, satirlar);
        duzen({1, 2});
        auto f = std::make_unique<THesapForm>();
        f->show();
        f->listeParcasi = {1, 1};
        f->PersonelSecimi = QStringLiteral("('1','2')");
        f->TarihindenEdit->setDate(Ocak1);
        f->TarihineEdit->setDate(Ocak5);
        QSignalSpy bitti(f.get(), &THesapForm::listelendi);
        connect(f.get(), &THesapForm::ilkSatirlar, this, [&] {
            // The order is set while the rest is still being written; the list read at the end
            // must keep it.
            if (!siralama.isEmpty())
                QVERIFY(f->HesapTable->setSqlOrder(siralama));
        });
        f->ListeButonClick();
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.at(0).at(0).toBool());
        QStringList gercek;
        // Each row as person and ISO day, e.g. "1:2024-01-05".
        for (int r = 0; r < f->HesapTable->recordCount(); ++r)
            gercek << f->HesapTable->value(r, QStringLiteral("PersonelID")).toString() + u':' +
                          f->HesapTable->value(r, QStringLiteral("Tarih")).toDate().toString(Qt::ISODate);
        QCOMPARE(gercek, satirlar);
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Two users list the same persons at once: each keeps rows of their own.
    void ikiKullanici()
    {
        // User 1 lists both persons with only NORMAL shown.
        auto birinci = listele();
        // User 2 shows only GECE and lists Ali alone; user 1 is set back afterwards for the later
        // tests.
        AktifKullanici.AktifKullaniciID = 2;
        duzen({2});
        auto ikinci = listele(QStringLiteral("('1')"));
        AktifKullanici.AktifKullaniciID = 1;
        // Totals rows are kept per UserID: 8 for user 1 and Ali's 5 days for user 2, so the second
        // listing left user 1's rows in place.
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=1"), 8);
        QCOMPARE(sayi("select count(*) from hesap_toplamlari where UserID=2"), 5);
        QCOMPARE(toplamSaati(1, 1, "2024-01-02"), QStringLiteral("09:00"));
        QCOMPARE(toplamSaati(2, 1, "2024-01-02"), QStringLiteral("00:00")); // user 2 shows item 2 only
        // Re-reading user 1's table after user 2's listing still gives its 8 rows.
        QVERIFY(birinci->HesapTable->refresh());
        QCOMPARE(birinci->HesapTable->recordCount(), 8);
        QCOMPARE(ikinci->HesapTable->recordCount(), 5);
    }

    // Editing a movement on the day panel recalculates that day, rebuilds its row and stamps the
    // edit with the user; a new movement gets the focused person and day and both stamps.
    void hareketDuzenleme()
    {
        auto f = listele();
        const QDate gun(2024, 1, 2);
        QVERIFY(odakla(*f, 1, gun));
        QCOMPARE(f->HareketTable->recordCount(), 1);
        QSignalSpy yenilendi(f.get(), &THesapForm::gunYenilendi);
        // The exit is written through the proxy as a grid edit would, then saved through the
        // navigator.
        const int sutun = f->HareketTable->fieldIndex("CikisSaat");
        QVERIFY(f->HareketGrid->proxy()->setData(f->HareketGrid->proxy()->index(0, sutun), QStringLiteral("15:00")));
        QVERIFY(f->HareketNavigator->kaydet());
        // gunYenilendi follows the recalculation of the day and the rebuild of its row.
        QVERIFY(yenilendi.wait(10000));
        // 08:00-15:00 is 7 hours, 420 minutes; the neighbouring 3 January keeps its 9 hours.
        QCOMPARE(sonucDakikasi(1, "2024-01-02"), 7 * 60);
        QCOMPARE(sonucDakikasi(1, "2024-01-03"), 9 * 60);
        // Only the exit was edited, so only its flag is 1.
        QCOMPARE(queryRows(db(), "select GirisMudahale, CikisMudahale from hareketler where PersonelID=1 and "
                                 "Tarih='2024-01-02'"),
                 (QStringList{"0 1"}));
        QCOMPARE(toplamSaati(1, 1, "2024-01-02"), QStringLiteral("07:00"));
        // Row 1 is Ali on 2 January; its last column is NORMAL.
        QVERIFY(gorunen(*f).at(1).endsWith(QStringLiteral("|07:00")));
        QCOMPARE(f->odakGun(), gun);

        // A new movement row comes prefilled with the focused person and day.
        f->HareketNavigator->ekle();
        const int yeni = f->HareketTable->currentRow();
        QCOMPARE(f->HareketTable->value(yeni, "PersonelID").toInt(), 1);
        QCOMPARE(f->HareketTable->value(yeni, "Tarih").toDate(), gun);
        // Both times are typed, so both flags end up 1.
        f->HareketTable->setValue(yeni, "GirisSaat", QStringLiteral("16:00"));
        f->HareketTable->setValue(yeni, "CikisSaat", QStringLiteral("18:00"));
        QVERIFY(f->HareketNavigator->kaydet());
        QVERIFY(yenilendi.wait(10000));
        QCOMPARE(queryRows(db(), "select GirisMudahale, CikisMudahale from hareketler where PersonelID=1 and "
                                 "GirisSaat='16:00'"),
                 (QStringList{"1 1"}));
        // Eight hours: the 7 of the first movement plus 1 more from the new 16:00-18:00 one, whose
        // hour before item 1's 17:00 end is the only part added.
        QCOMPARE(sonucDakikasi(1, "2024-01-02"), 8 * 60);
        QCOMPARE(toplamSaati(1, 1, "2024-01-02"), QStringLiteral("08:00"));
        QVERIFY(m_mesajlar.isEmpty());

        // Deleting recalculates as well.
        f->HareketTable->setCurrentRow(f->HareketTable->locate("GirisSaat", QStringLiteral("16:00:00")));
        QVERIFY(f->HareketNavigator->sil());
        QVERIFY(yenilendi.wait(10000));
        // Back to the first movement's 7 hours.
        QCOMPARE(sonucDakikasi(1, "2024-01-02"), 7 * 60);
    }

    // An exit time typed on the day panel and confirmed with Enter, and the window closed at
    // once: the movement reaches the database, its day is recalculated and the window closes.
    // An edit the database refuses keeps the window open with the reason.
    void gunPaneliKapanirkenYazar()
    {
        auto f = listele();
        const QDate gun(2024, 1, 2);
        QVERIFY(odakla(*f, 1, gun));
        QTableView *v = f->HareketGrid->view();
        const QModelIndex hucre = f->HareketGrid->proxy()->index(0, f->HareketTable->fieldIndex("CikisSaat"));
        v->setFocus();
        v->setCurrentIndex(hucre);
        // Opens the grid's own editor on the exit cell, so the typing goes through the delegate as
        // a user's would.
        v->edit(hucre);
        auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(hucre));
        QVERIFY(editor);
        editor->selectAll();
        // Typed without a colon; the stored value below shows it read as 15:00.
        QTest::keyClicks(editor, "1500");
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor closes only after the grid has committed the text to the table.
        QTRY_VERIFY(!v->indexWidget(hucre)); // the grid commits and closes its editor after the key
        QVERIFY(f->HareketTable->hasPending()); // typed, not yet written
        // Closing must write the pending edit and recalculate its day before the window goes.
        f->reject();
        QVERIFY(!f->isVisible());
        // The typed exit reached the database and the day dropped to 7 hours.
        QCOMPARE(queryRows(db(), "select time_format(CikisSaat, '%H:%i') from hareketler where PersonelID=1 and "
                                 "Tarih='2024-01-02'"),
                 QStringList{"15:00"});
        QCOMPARE(sonucDakikasi(1, "2024-01-02"), 7 * 60);
        QCOMPARE(toplamSaati(1, 1, "2024-01-02"), QStringLiteral("07:00"));
        QVERIFY(m_mesajlar.isEmpty());

        // A leave row the database refuses keeps the window open, with the reason.
        f = listele();
        QVERIFY(odakla(*f, 1, gun));
        // A type 5 leave row, not yet written, on the focused day.
        f->IzinNavigator->ekle();
        f->IzinTable->setValue(f->IzinTable->currentRow(), "TatilID", 5);
        // Makes every insert into personelizin fail with a message, so the write on closing fails.
        sql("create trigger izin_yok before insert on personelizin for each row "
            "signal sqlstate '45000' set message_text = 'izin yazılamadı'");
        // Drops the trigger when the test ends, also after a failed check, so later tests can
        // write leaves.
        auto temizle = qScopeGuard([&] { sql("drop trigger izin_yok"); });
        f->reject();
        // The failed write keeps the window open and raises one message.
        QVERIFY(f->isVisible());
        QCOMPARE(m_mesajlar.size(), 1);
        // Discards the unwritten row, so the next close has nothing to write and closes.
        f->IzinNavigator->yazilmamislariAt();
        f->reject();
        QVERIFY(!f->isVisible());
    }

    // A quick leave button adds the leave of its type to the focused day, which is recalculated.
    void hizliIzin()
    {
        // Quick button 1 set to type 5 before the form is made, since the form reads its buttons
        // on opening.
        QVERIFY(dosyaYaz(ayarlar(), "[HesapForm]\r\nIzinButon1=5\r\nIzinButon1Isim=Yıllık\r\n"));
        auto f = listele();
        // 5 January has no movement, so any time it gets comes from the leave.
        QVERIFY(odakla(*f, 1, QDate(2024, 1, 5)));
        QSignalSpy yenilendi(f.get(), &THesapForm::gunYenilendi);
        QTest::mouseClick(f->IzinButon1, Qt::LeftButton);
        // On timeout the first recorded message, if any, is shown as the reason.
        QVERIFY2(yenilendi.wait(10000), qPrintable(m_mesajlar.value(0).metin));
        // One leave row for Ali on 5 January with type 5 and an empty description.
        QCOMPARE(queryRows(db(), "select PersonelId, Tarih, GunIciIzin, TatilID, NedenIzin, Aciklama from "
                                 "personelizin"),
                 (QStringList{"1 2024-01-05 0 5 0 "}));
        QCOMPARE(f->IzinTable->recordCount(), 1);
        // The recalculation wrote at least one result whose description starts with İZİN.
        QVERIFY(sayi("select count(*) from hesap_sonuclari where personel_id=1 and tarih='2024-01-05' and aciklama "
                     "like 'İZİN%'") > 0);
        // The totals row shows the item 1 minutes of the results formatted as hours, and they are
        // not zero.
        QCOMPARE(toplamSaati(1, 1, "2024-01-05"), DakikaSaatSTR(sonucDakikasi(1, "2024-01-05")));
        QVERIFY(toplamSaati(1, 1, "2024-01-05") != QStringLiteral("00:00"));
    }

    // "Değiştir" puts the chosen shift group into the day's own plan (the existing row is
    // updated, not doubled) and recalculates the day and its neighbours.
    void planDegistir()
    {
        // An own plan row already exists for Ali on 3 January, so the change must update it.
        sql("insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values (1, '2024-01-03', 10)");
        auto f = listele();
        QVERIFY(odakla(*f, 1, QDate(2024, 1, 3)));
        QCOMPARE(f->PlanLabel->text(), QStringLiteral("Gündüz Grubu"));
        QVERIFY(f->PlanButon->isEnabled());
        QSignalSpy yenilendi(f.get(), &THesapForm::gunYenilendi);
        int acilanGrup = 0;
        // Handles the next modal window: the shift chooser picks group 20 and presses Değiştir;
        // any other dialog is rejected so nothing blocks.
        modalGelince([&](QWidget *w) {
            auto *s = qobject_cast<THesapForm_VardiyaSecimForm *>(w);
            if (!s)
                return static_cast<QDialog *>(w)->reject();
            // The chooser opens on the day's current group, 10.
            acilanGrup = s->VardiyaID;
            s->grubuSec(20);
            QTest::mouseClick(s->DegistirButon, Qt::LeftButton);
        });
        QTest::mouseClick(f->PlanButon, Qt::LeftButton);
        // One recalculation for the change.
        QCOMPARE(yenilendi.count(), 1);
        QCOMPARE(acilanGrup, 10);
        // Still a single row, now with group 20.
        QCOMPARE(queryRows(db(), "select PersonelID, Tarih, VardiyaID from personel_ozel_planlari"),
                 (QStringList{"1 2024-01-03 20"}));
        QCOMPARE(f->PlanLabel->text(), QStringLiteral("Gece Grubu"));
        QCOMPARE(f->VardiyaLabel->text(), QStringLiteral("Gece"));
        // Under the night shift the day shift's item is no longer earned that day.
        QCOMPARE(sonucDakikasi(1, "2024-01-03"), 0);
        QCOMPARE(toplamSaati(1, 1, "2024-01-03"), QStringLiteral("00:00"));
        QCOMPARE(f->odakGun(), QDate(2024, 1, 3));
        // Row 2 is Ali on 3 January, now a white zero.
        QVERIFY(gorunen(*f).at(2).endsWith(QStringLiteral("|00:00(beyaz)")));
        QVERIFY(m_mesajlar.isEmpty());
    }

    void hesaplaReddeder_data()
    {
        QTest::addColumn<QString>("secim");
        QTest::addColumn<QDate>("bas");
        QTest::addColumn<QDate>("son");
        QTest::addColumn<QString>("mesaj");
        // One row with no person chosen, one whose start lies after its end; each must warn and
        // start nothing.
        QTest::newRow("no selection") << QString() << Ocak1 << Ocak5
                                      << "Personel Seçimi Yapılmamış. Lütfen puantajını hesap etmek istediğiniz "
                                         "personelleri seçiniz.";
        QTest::newRow("reversed period")
            << "('1')" << Ocak5 << Ocak1
            << "Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...";
    }
    void hesaplaReddeder()
    {
        QFETCH(QString, secim);
        QFETCH(QDate, bas);
        QFETCH(QDate, son);
        THesapForm f;
        f.show();
        f.PersonelSecimi = secim;
        f.TarihindenEdit->setDate(bas);
        f.TarihineEdit->setDate(son);
        f.HesapButonClick();
        QCOMPARE(m_mesajlar.size(), 1);
        QTEST(m_mesajlar[0].metin, "mesaj");
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        // The worker never started.
        QVERIFY(!f.calisan()->isRunning());
    }

    // "Hesapla" calculates the choice on its worker, its button reading "İptal" meanwhile; then
    // the list is read again and shows the new results; no message closes the run.
    void hesaplar()
    {
        // Person 3 has no results left, so whatever appears comes from this run.
        sql("delete from hesap_sonuclari where personel_id=3");
        auto f = listele();
        // The grid of persons 1 and 2 before the run.
        const QStringList once = gorunen(*f);
        // The choice and period change after the listing: person 3 over 2-3 January.
        f->PersonelSecimi = QStringLiteral("('3')");
        f->TarihindenEdit->setDate(QDate(2024, 1, 2));
        f->TarihineEdit->setDate(QDate(2024, 1, 3));
        f->IlkGirisSonCikisBox->setChecked(true);
        QSignalSpy bitti(f.get(), &THesapForm::hesapBitti);
        QTest::mouseClick(f->HesapButon, Qt::LeftButton);
        // Checked right after the click, while the worker runs.
        QVERIFY(f->calisan()->isRunning());
        QCOMPARE(f->HesapButon->text(), QStringLiteral("İptal"));
        QVERIFY(!f->ListeButon->isEnabled());
        // Made before waiting: the new listing starts only once the calculation has ended.
        QSignalSpy listelendi(f.get(), &THesapForm::listelendi);
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.at(0).at(0).value<BackgroundRunner::Result>().ok);
        QCOMPARE(f->HesapButon->text(), QStringLiteral("Hesapla"));
        QCOMPARE(sonucDakikasi(3, "2024-01-02"), 9 * 60);
        QCOMPARE(sonucDakikasi(3, "2024-01-03"), 9 * 60);
        // 4 January lies outside the chosen period and is not calculated.
        QCOMPARE(sayi("select count(*) from hesap_sonuclari where personel_id=3 and tarih='2024-01-04'"), 0);
        QVERIFY(listelendi.wait(20000));
        QVERIFY(listelendi.at(0).at(0).toBool());
        QVERIFY(f->ListeButon->isEnabled());
        const QStringList sonra = gorunen(*f);
        QVERIFY(sonra != once);
        // The grid now lists person 3 over the new period, with one item column.
        QCOMPARE(sonra, (QStringList{"1003|Cem|Ak|02.01.2024, Salı|09:00", "1003|Cem|Ak|03.01.2024, Çarşamba|09:00"}));
        QVERIFY(m_mesajlar.isEmpty());
    }

    // Its "Hesapla" and a day's recalculation go by the clock: tomorrow, whose shift has not
    // begun, gets no absence; once the day is in the past it does.
    void saateGoreHesaplar()
    {
        // Relative to today's date, so the test depends on the clock, not on the seeded January.
        const QDate yarin = QDate::currentDate().addDays(1);
        const auto devamsizlik = [&] {
            return sayi("select count(*) from hesap_sonuclari where personel_id=3 and tarih=? and "
                        "aciklama='DEVAMSIZLIK'",
                        {yarin});
        };
        // Lists person 3, then sets the period to tomorrow for Hesapla.
        auto f = listele(QStringLiteral("('3')"));
        f->TarihindenEdit->setDate(yarin);
        f->TarihineEdit->setDate(yarin);
        QSignalSpy bitti(f.get(), &THesapForm::hesapBitti);
        f->HesapButonClick();
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.at(0).at(0).value<BackgroundRunner::Result>().ok);
        // Exactly one result row of item 1001 for tomorrow, and no absence.
        QCOMPARE(
            sayi("select count(*) from hesap_sonuclari where personel_id=3 and tarih=? and bordro_id=1001", {yarin}),
            1);
        QCOMPARE(devamsizlik(), 0);
        QString hata;
        // Calculated directly with a clock at 09:00 the day after tomorrow, so tomorrow is already
        // past and gets an absence.
        QVERIFY2(
            HesapDeposu::GunleriHesapla(db(), 3, yarin, yarin, false, QDateTime(yarin.addDays(1), QTime(9, 0)), &hata),
            qPrintable(hata));
        QCOMPARE(devamsizlik(), 1);
        // GunuYenile recalculates with the real clock, under which tomorrow has not begun, so the
        // absence goes again.
        QVERIFY(f->GunuYenile(3, yarin));
        QCOMPARE(devamsizlik(), 0);
        // init recalculates only January 2024, so tomorrow's results are removed here.
        sql("delete from hesap_sonuclari where tarih>'2024-12-31'");
    }

    // The quick-button chooser: three types give three narrower buttons, one type a single wide
    // one, and the settings keep what was chosen.
    void izinSecici()
    {
        auto f = listele();
        modalGelince([](QWidget *w) {
            auto *s = qobject_cast<TTatilSecimForm *>(w);
            if (!s)
                return static_cast<QDialog *>(w)->reject();
            // Four types are added where only three buttons exist.
            for (int tip : {5, 6, 7, 8}) // the fourth replaces the third
                s->SecileneEkle(tip);
            QTest::mouseClick(s->KaydetButon, Qt::LeftButton);
        });
        QTest::mouseClick(f->IzinSecButon, Qt::LeftButton);
        // The buttons carry types 5, 6 and 8.
        QCOMPARE((QList<int>{f->izinButonTipi(0), f->izinButonTipi(1), f->izinButonTipi(2)}), (QList<int>{5, 6, 8}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(f->izinButonu(i)->isVisible());
            // Three buttons share the row at 108 each.
            QCOMPARE(f->izinButonu(i)->minimumWidth(), 108);
        }
        QCOMPARE(f->IzinButon3->text(), QStringLiteral("Ücretsiz İzin"));
        // The chooser's result is kept in the settings.
        QCOMPARE(IniFile(ayarlar()).readInteger("HesapForm", "IzinButon3", 0), 8);

        modalGelince([](QWidget *w) {
            auto *s = qobject_cast<TTatilSecimForm *>(w);
            if (!s)
                return static_cast<QDialog *>(w)->reject();
            QCOMPARE(s->Secilenler.size(), 3); // preloaded from the buttons
            // Only type 7 is left chosen.
            s->Secilenler.clear();
            s->SecileneEkle(7);
            QTest::mouseClick(s->KaydetButon, Qt::LeftButton);
        });
        QTest::mouseClick(f->IzinSecButon, Qt::LeftButton);
        QVERIFY(f->IzinButon1->isVisible());
        // A single button takes the wide 150.
        QCOMPARE(f->IzinButon1->minimumWidth(), 150);
        QCOMPARE(f->IzinButon1->text(), QStringLiteral("Mazeret"));
        QVERIFY(!f->IzinButon2->isVisible());
        QVERIFY(!f->IzinButon3->isVisible());
        // An unused slot holds type 0.
        QCOMPARE(f->izinButonTipi(1), 0);
        const IniFile ini(ayarlar());
        QCOMPARE(ini.readInteger("HesapForm", "IzinButon1", 0), 7);
        // The defaults -1 and "x" differ from what is written, so these show that slot 2 was
        // written as 0 with an empty name.
        QCOMPARE(ini.readInteger("HesapForm", "IzinButon2", -1), 0);
        QCOMPARE(ini.readString("HesapForm", "IzinButon2Isim", "x"), QString());
    }

    // "Bordro Alanları": OK saves the layout (the new column comes with the next listing),
    // İptal reads it back from the file.
    void bordroAlanlari_data()
    {
        QTest::addColumn<bool>("kaydet");
        QTest::newRow("Kaydet ve Kapat") << true;
        QTest::newRow("İptal") << false;
    }
    void bordroAlanlari()
    {
        QFETCH(bool, kaydet);
        auto f = listele();
        // The field chooser opens with Tag 2; it ticks the shown box of row 1, GECE, then saves or
        // cancels.
        modalGelince([kaydet](QWidget *w) {
            auto *s = qobject_cast<TAlanSecimForm *>(w);
            if (!s)
                return static_cast<QDialog *>(w)->reject();
            QCOMPARE(s->Tag, 2);
            s->AlanGrid->proxy()->setData(s->AlanGrid->proxy()->index(1, s->AlanGrid->sourceColumn("Goster")),
                                          Qt::Checked, Qt::CheckStateRole);
            QTest::mouseClick(kaydet ? s->KaydetButon : s->IptalButon, Qt::LeftButton);
        });
        QTest::mouseClick(f->BordroAlanButon, Qt::LeftButton);
        TListeTable dosyada;
        QVERIFY(BordroAlanDeposu::Yukle(duzenDosyasi(), dosyada));
        // Only Kaydet writes the file; İptal reads it back, so the form's list goes back to 0 as
        // well.
        QCOMPARE(dosyada.at(1).Goster, kaydet ? 1 : 0);
        QCOMPARE(f->ListeTable.at(1).Goster, kaydet ? 1 : 0);
        // The open grid keeps its 5 columns; the new one comes with the next listing.
        QCOMPARE(basliklar(*f).size(), 5);
        QSignalSpy bitti(f.get(), &THesapForm::listelendi);
        f->ListeButonClick();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(basliklar(*f).size(), kaydet ? 6 : 5);
    }

    // Closing keeps the widths of the person and day columns.
    void kapanis()
    {
        auto f = listele();
        QHeaderView *h = f->HesapGrid->view()->horizontalHeader();
        // A listing sets the card number column to 60.
        QCOMPARE(h->sectionSize(f->HesapGrid->sourceColumn("KartNo")), 60);
        const int tarih = h->sectionSize(f->HesapGrid->sourceColumn("Tarih"));
        QVERIFY(tarih >= 130); // at least wide enough for the day and its weekday
        // The new width is kept in the settings when the window closes.
        h->resizeSection(f->HesapGrid->sourceColumn("KartNo"), 77);
        f->reject();
        const IniFile ini(ayarlar());
        QCOMPARE(ini.readInteger("HesapForm", "KartNo_Gen", 0), 77);
        // The day column's width is saved unchanged.
        QCOMPARE(ini.readInteger("HesapForm", "Tarih_Gen", 0), tarih);
    }
};

// Provides main with an application object, which the form's widgets need.
QTEST_MAIN(TestHesapForm)
#include "tst_hesapform.moc"
