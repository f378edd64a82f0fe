/*
 * Checks the TDatalar data module against a throwaway database. initTestCase creates an empty
 * TestDatabase and builds every table in kTablolar with only the columns the datasets need. It
 * also installs a message-box interceptor that records each box instead of showing it. Each test
 * connects a fresh module, through bagli or by hand when settings must change before Baglan,
 * drives its datasets and then reads the tables back over the test's own connection with sql and
 * deger. The database and m_mesajlar are shared by all slots, so tests that depend on row contents
 * delete those rows first, and init empties the message list before each one.
 */
#include "core/DatalarUnit.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

// The tables of the shared datasets, with only the columns their SQL and links name.
static const char *const kTablolar[] = {
    "personel (ID int auto_increment primary key, KartNo varchar(20))",
    "personel_ucretleri (ID int auto_increment primary key, PersonelID int)",
    "Gunluk_Hesap (ID int auto_increment primary key, Adi varchar(20))",
    "Gunluk_Hesap_Bordrolar (ID int auto_increment primary key, GunlukHesapID int)",
    "BordroAlanlari (ID int auto_increment primary key)",
    "Gunluk_Mola (ID int auto_increment primary key, GunlukHesapID int, Basla int)",
    "Gunluk_Ceza (ID int auto_increment primary key, GunlukHesapID int, Basla int)",
    "PuantajGruplari (ID int auto_increment primary key)",
    "Planlar (ID int auto_increment primary key, GrupId int, Tarih date)",
    "VardiyaGruplari (ID int auto_increment primary key)",
    "GrupOzelPlanlari (ID int auto_increment primary key, GrupId int, Tarih date)",
    "Tatiller (ID int auto_increment primary key)",
    "Vardiyalar (ID int auto_increment primary key, VardiyaID int)",
    "transfertable (ID int auto_increment primary key, HataNo varchar(5))",
    "Hareketler (id int auto_increment primary key, PersonelID int unsigned not null default 0, Tarih date, "
    "GirisSaat time null, CikisSaat time null, GirisCihazID int null, CikisCihazID int null, "
    "GirisMudahale tinyint default 0, CikisMudahale tinyint default 0)",
    "PersonelIzin (ID int auto_increment primary key, PersonelID int, Tarih date, Basla int)",
    "Sirketler (ID int auto_increment primary key)",
    "Departmanlar (ID int auto_increment primary key)",
    "Bolumler (ID int auto_increment primary key)",
    "DigerKod1 (ID int auto_increment primary key)",
    "DigerKod2 (ID int auto_increment primary key)",
    "DigerKod3 (ID int auto_increment primary key)",
    "Cihazlar (ID int auto_increment primary key)",
    "PersonelEkGelirler (ID int auto_increment primary key, PersonelID int, Tarih date)",
    "PersonelKesintiler (ID int auto_increment primary key, PersonelID int, Tarih date)",
    "yetki_program (ID int auto_increment primary key)",
    "Kullanicilar (ID int auto_increment primary key)",
    "Yetki_Personel (ID int auto_increment primary key)",
    "KullaniciGrupYetkileri (ID int auto_increment primary key, KullaniciID int, GrupTipi int, GrupId int)",
    "Zamanlanmis_Raporlar (ID int auto_increment primary key)",
    "Personel_Ozel_Planlari (ID int auto_increment primary key, PersonelID int, Tarih date)",
    "YemekhaneOgunler (ID int auto_increment primary key, Basla time, Bitis time)",
    "YemekHaklari (ID int auto_increment primary key, PersonelID int)",
    "YemekKontor (ID int auto_increment primary key, PersonelID int, Miktar double, Harcanan double, Kalan double)",
    "YemekHareket (ID int auto_increment primary key, PersonelID int, Tarih date, Saat time)",
    "YemekhaneCihazlar (ID int auto_increment primary key)",
    "yemekhane_transfer (ID int auto_increment primary key, HataNo varchar(5))",
    "Access_Cihazlar (ID int auto_increment primary key)",
    "Access_Kapi_Gruplari (ID int auto_increment primary key, KapiAdi varchar(20))",
    "Access_Hareketler (ID int auto_increment primary key, PersonelID int, Tarih date, Saat time)",
    "Access_Ozel_Izinler (ID int auto_increment primary key, PersonelID int, Tarihinden date, Tarihine date, "
    "BaslaSaat time, BitisSaat time)",
    "silinen_personel (ID int auto_increment primary key, KartNo varchar(20))",
    "GrupEkHesaplari (ID int auto_increment primary key, GrupId int, SiraNo int)",
    "NedenKodlari (ID int auto_increment primary key, NedenKodu int)",
    "Personel_izin_Haklari (ID int auto_increment primary key, PersonelID int, Tarih date)",
    "yillik_izin_ayarlari (ID int auto_increment primary key, Adi varchar(20))",
    "yillik_izin_planlari (ID int auto_increment primary key, IzinAyarID int, Basla int, Bitis int, Miktar int)",
    "Gunluk_EkHesap (ID int auto_increment primary key, GunlukHesapID int, SiraNo int)",
    "Yuvarlamalar (ID int auto_increment primary key, Adi varchar(20))",
    "Yuvarlama_Saatler (ID int auto_increment primary key, YuvarlamaID int, Basla int)",
    "Zimmet_Alanlari (ID int auto_increment primary key)",
    "Malzemeler (ID int auto_increment primary key)",
    "personel_malzemeler (ID int auto_increment primary key, PersonelID int, VerilisTarihi date)",
    "Ogrenim_Durumlari (ID int auto_increment primary key, SiraNo int)",
    "genel_ayarlar (ID int unsigned auto_increment primary key, Alan varchar(50), DegerSTR varchar(50), DegerInt int)",
};

class TestDatalar : public QObject
{
    Q_OBJECT
    TestDatabase *m_db = nullptr;
    // Each intercepted box is stored as its sentence, a newline, then its detail text in square
    // brackets. The interceptor fills this list and init empties it.
    QStringList m_mesajlar;

    // Runs a script, possibly of several statements, on the test's connection rather than the
    // module's. The server error is logged as a warning so that a failing QVERIFY(sql(...)) shows
    // the reason.
    bool sql(const QString &s)
    {
        QString e;
        const bool ok = Db::execScript(m_db->db(), s, &e);
        if (!ok)
            qWarning() << e;
        return ok;
    }
    // Reads a single value straight from the table, so checks compare against what is stored and
    // not against what a dataset has buffered.
    QVariant deger(const QString &s) { return Db::scalar(m_db->db(), s); }

    // A data module connected to the test database.
    std::unique_ptr<TDatalar> bagli(bool yemek = false, bool access = false)
    {
        // The connection settings and both module flags are set before Baglan, because tagGating
        // shows the flags decide which datasets Baglan opens. Returns null when Baglan fails, so
        // callers QVERIFY the pointer.
        auto d = std::make_unique<TDatalar>();
        d->Baglanti.ayarlar = m_db->settings();
        d->Ayarlar.YemekHane = yemek;
        d->Ayarlar.AccessKontrol = access;
        if (!d->Baglan())
            return nullptr;
        return d;
    }

private slots:
    void initTestCase()
    {
        // Empty means no installation script is run, so only the tables created below exist.
        m_db = new TestDatabase(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Each entry is written as "name (columns)", so prefixing CREATE TABLE gives a complete
        // statement.
        for (const char *t : kTablolar)
            QVERIFY(sql(QStringLiteral("CREATE TABLE ") + QLatin1String(t)));
        // Every box is answered with Tamam and nothing is shown, so no test stops waiting for a
        // user.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            // The box's sentence, then what it holds behind "Ayrıntılar".
            m_mesajlar << i.metin + QStringLiteral("\n[") + i.ayrinti + QLatin1Char(']');
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // The interceptor is removed first, because its lambda captures this test object.
        Mesaj::setInterceptor({});
        delete m_db;
    }
    // Because of this reset, every count of m_mesajlar covers only the boxes raised in the current
    // slot and data row.
    void init() { m_mesajlar.clear(); }

    void everyDatasetInOrder()
    {
        TDatalar d;
        // The dataset list exists on a fresh module, with no connection: 54 entries, PersonelTable
        // first and OgrenimTable last.
        QCOMPARE(d.veriKumeleri().size(), 54);
        QCOMPARE(d.veriKumeleri().first()->objectName(), QStringLiteral("PersonelTable"));
        QCOMPARE(d.veriKumeleri().last()->objectName(), QStringLiteral("OgrenimTable"));
        // Every master stands before its details.
        for (int i = 0; i < d.veriKumeleri().size(); ++i)
            if (DatasetModel *m = d.veriKumeleri().at(i)->master())
                QVERIFY(d.veriKumeleri().indexOf(m) < i);
        // The lookup finds PersonelTable under "PersonelKaynak", a name other than its object
        // name. It also finds IslemTable from the all-lowercase "islemtable".
        QCOMPARE(d.veriKumesi(QStringLiteral("PersonelKaynak")), &d.PersonelTable);
        QCOMPARE(d.veriKumesi(QStringLiteral("islemtable")), &d.IslemTable);
    }

    void tagGating_data()
    {
        // The four rows cover every combination of the cafeteria and access-control flags.
        QTest::addColumn<bool>("yemek");
        QTest::addColumn<bool>("access");
        QTest::newRow("modules off") << false << false;
        QTest::newRow("cafeteria on") << true << false;
        QTest::newRow("access control on") << false << true;
        QTest::newRow("both on") << true << true;
    }
    void tagGating()
    {
        QFETCH(bool, yemek);
        QFETCH(bool, access);
        // Hiding Tatiller makes exactly one dataset fail during Baglan. The table is renamed back
        // before any assertion, so a failing check cannot leave it missing for later tests.
        QVERIFY(sql(QStringLiteral("RENAME TABLE Tatiller TO Tatiller_yok")));
        auto d = bagli(yemek, access);
        QVERIFY(sql(QStringLiteral("RENAME TABLE Tatiller_yok TO Tatiller")));
        // One table that cannot be opened raises a box but does not make Baglan fail or clear
        // Baglandi.
        QVERIFY(d);
        QVERIFY(d->Baglandi);
        // What failed, then the server's reason.
        QCOMPARE(m_mesajlar.size(), 1);
        // The box joins the dataset name, its query, a blank line and the reason with \r. The
        // server's own message follows in the bracketed detail.
        QVERIFY2(m_mesajlar[0].startsWith(QStringLiteral("Tablo : TatilTable\rSorgu : select * from Tatiller Order By "
                                                         "ID\r\rVeritabanında tablo bulunamadı.\n[Table ")),
                 qPrintable(m_mesajlar[0]));
        // Expected open state: tag 1 always opens, tag 11 only with the cafeteria flag, tag 21
        // only with access control, and TatilTable never. For example, in the "cafeteria on" row a
        // tag-11 dataset is open and a tag-21 dataset is closed. Any other tag stays closed.
        for (DatasetModel *k : d->veriKumeleri()) {
            const bool beklenen =
                k != &d->TatilTable && (k->tag() == 1 || (k->tag() == 11 && yemek) || (k->tag() == 21 && access));
            QVERIFY2(k->isOpen() == beklenen, qPrintable(k->objectName()));
        }
        // Neither of these two is opened by Baglan under any of the four flag combinations.
        QVERIFY(!d->IslemTable2.isOpen());
        QVERIFY(!d->PerSec.isOpen());
    }

    void failedConnect()
    {
        TDatalar d;
        d.Baglanti.ayarlar = m_db->settings();
        // A wrong password makes the connection itself fail, before any dataset or the schema step
        // is reached.
        d.Baglanti.ayarlar.password = QStringLiteral("Yanlis-Parola-91");
        bool semaCalisti = false;
        // semaAdimi is a hook that Baglan calls with the open connection. The flag records whether
        // it was ever reached.
        d.semaAdimi = [&](QSqlDatabase) { return semaCalisti = true; };
        QVERIFY(!d.Baglan());
        QVERIFY(!d.Baglandi);
        QVERIFY(!semaCalisti);
        // A failed connection raises no box. The error is kept in BaglantiHatasi instead, and that
        // text must not echo the password.
        QVERIFY(m_mesajlar.isEmpty());
        QVERIFY(!d.BaglantiHatasi.contains(QStringLiteral("Yanlis-Parola-91")));
    }

    void schemaStepRunsBeforeDatasets()
    {
        TDatalar d;
        d.Baglanti.ayarlar = m_db->settings();
        // Starts true, so a hook that never runs also fails the check below.
        bool personelAcikti = true;
        // The hook sees PersonelTable still closed, so the schema step runs after the connection
        // opens and before any dataset. Here it returns true, and Baglan then succeeds.
        d.semaAdimi = [&](QSqlDatabase db) {
            personelAcikti = d.PersonelTable.isOpen();
            return db.isOpen();
        };
        QVERIFY(d.Baglan());
        QVERIFY(!personelAcikti);
        QVERIFY(d.PersonelTable.isOpen());
    }

    void settingsRows()
    {
        QVERIFY(sql(QStringLiteral("DELETE FROM genel_ayarlar")));
        // Alan is matched without regard to case: both the lowercase digerkod1 row and the
        // uppercase digerkod3 row are read.
        QVERIFY(sql(QStringLiteral("INSERT INTO genel_ayarlar (Alan, DegerSTR, DegerInt) VALUES "
                                   "('digerkod1basligi', 'Proje Kodu Çok Uzun Bir Başlık Otuzdan Fazla', null), "
                                   "('DIGERKOD3BASLIGI', 'Vardiya Ekibi', null), ('SmsGonder', null, 1)")));
        auto d = bagli();
        QVERIFY(d);
        // The 44-character title is cut to its first 30 characters. DigerKod2 has no row, so its
        // title is empty.
        QCOMPARE(d->DigerKodBasliklari[0], QStringLiteral("Proje Kodu Çok Uzun Bir Başlık"));
        QCOMPARE(d->DigerKodBasliklari[1], QString());
        QCOMPARE(d->DigerKodBasliklari[2], QStringLiteral("Vardiya Ekibi"));
        // SmsGonder=1 alone does not enable sending; Ayarlar.SMSModulu must be set as well.
        QVERIFY(!d->SMSGonderimAcik); // the module is not present
        d->Ayarlar.SMSModulu = true;
        // Baglan can be called again on the same module, and it rereads genel_ayarlar each time,
        // as the switch back to false after the update shows.
        QVERIFY(d->Baglan());
        QVERIFY(d->SMSGonderimAcik);
        QVERIFY(sql(QStringLiteral("UPDATE genel_ayarlar SET DegerInt = 0 WHERE Alan = 'SMSGonder'")));
        QVERIFY(d->Baglan());
        QVERIFY(!d->SMSGonderimAcik);
        // The rows are removed so later connections see no settings.
        QVERIFY(sql(QStringLiteral("DELETE FROM genel_ayarlar")));
    }

    void komut()
    {
        auto d = bagli();
        QVERIFY(d);
        // Several statements in one text.
        QVERIFY(d->Komut(QStringLiteral("insert into Sirketler () values (); insert into Sirketler () values ();")));
        QCOMPARE(deger(QStringLiteral("select count(*) from Sirketler")).toInt(), 2);
        QVERIFY(m_mesajlar.isEmpty());

        const QString bozuk = QStringLiteral("insert into yok_tablo values (1)");
        QVERIFY(!d->Komut(bozuk));
        QCOMPARE(m_mesajlar.size(), 1);
        // A failed Komut raises exactly one box with the statement text, then the reason, with the
        // server's detail in brackets.
        QVERIFY2(m_mesajlar[0].startsWith(QStringLiteral("SQL Komut Hatası : ") + bozuk +
                                          QStringLiteral("\r\rVeritabanında tablo bulunamadı.\n[Table ")),
                 qPrintable(m_mesajlar[0]));

        m_mesajlar.clear();
        // KomutUyarisiz fails in the same way but raises no box.
        QVERIFY(!d->KomutUyarisiz(bozuk));
        QVERIFY(m_mesajlar.isEmpty());

        // A password in a failing statement is not shown.
        QVERIFY(!d->Komut(QStringLiteral("select nosuch from x where p = '") + m_db->settings().password +
                          QStringLiteral("' or s = password('Gizli-77')")));
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY(!m_mesajlar.first().contains(QStringLiteral("Gizli-77")));
        // Guarded because an empty password is contained in any text.
        if (!m_db->settings().password.isEmpty())
            QVERIFY(!m_mesajlar.first().contains(m_db->settings().password));

        // Islem loads the query into IslemTable and returns its row count, or -1 on failure.
        QCOMPARE(d->Islem(QStringLiteral("select * from Sirketler")), 2);
        QCOMPARE(d->IslemTable.recordCount(), 2);
        QCOMPARE(d->Islem(QStringLiteral("select * from yok_tablo")), -1);
        // The count is still 1, the box from the password check: a failed Islem raises no box of
        // its own.
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY(sql(QStringLiteral("DELETE FROM Sirketler")));
    }

    void transferPrefix_data()
    {
        QTest::addColumn<QString>("ayar");
        // 1 creates a database only, 2 also creates transfertable inside it; each row drops what
        // it created.
        QTest::addColumn<int>("kurulum"); // 0 none, 1 database only, 2 database with transfertable
        QTest::addColumn<bool>("onekli");
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("blanks only") << "   " << 0 << false;
        // '@' becomes a fresh database name. Here no such database exists, so the setting is
        // rejected.
        QTest::newRow("no such database") << "@" << 0 << false;
        QTest::newRow("database without transfertable") << "@" << 1 << false;
        // The blanks around the name are trimmed and the database has the table, so this is the
        // only row that gets a prefix.
        QTest::newRow("database with transfertable") << " @ " << 2 << true;
        // The name matches the real database in every character except the underscores, yet it
        // must not be taken as that database.
        QTest::newRow("underscore is no wildcard") << "%" << 2 << false;
        // A name containing a backquote and further statements is rejected rather than used in a
        // query.
        QTest::newRow("unsafe name") << "@`; drop table personel; --" << 2 << false;
    }
    void transferPrefix()
    {
        QFETCH(QString, ayar);
        QFETCH(int, kurulum);
        QFETCH(bool, onekli);
        // A fresh name for every row, so rows do not collide.
        const QString vt = TestDatabase::uniqueName(QStringLiteral("trf_"));
        if (kurulum >= 1)
            QVERIFY(sql(QStringLiteral("CREATE DATABASE ") + vt));
        if (kurulum >= 2)
            QVERIFY(sql(QStringLiteral("CREATE TABLE %1.transfertable (ID int, HataNo varchar(5))").arg(vt)));
        // "%" stands for a name that differs from the database only where it has "_".
        ayar.replace(QLatin1Char('@'), vt);
        // uniqueName's "trf_" prefix guarantees at least one underscore to replace.
        ayar.replace(QLatin1Char('%'), QString(vt).replace(QLatin1Char('_'), QLatin1Char('x')));

        TDatalar d;
        d.Baglanti.ayarlar = m_db->settings();
        d.Ayarlar.TransferTabloDataBase = ayar;
        // Baglan succeeds in every row; a rejected setting only clears the prefix and raises no
        // box, as the last check confirms.
        QVERIFY(d.Baglan());
        // Dropped right after connecting, so the checks below rely only on what Baglan stored.
        if (kurulum >= 1)
            QVERIFY(sql(QStringLiteral("DROP DATABASE ") + vt));
        if (onekli) {
            // When accepted, the setting is rewritten as the backquoted name plus a dot, and
            // TransferTable reads from that database and opens.
            QCOMPARE(d.Ayarlar.TransferTabloDataBase, QLatin1Char('`') + vt + QStringLiteral("`."));
            QCOMPARE(d.TransferTable.sql(),
                     QStringLiteral("Select * from `%1`.TransferTable where HataNo <> '0' ").arg(vt));
            QVERIFY(d.TransferTable.isOpen());
        } else {
            // When rejected, the setting is emptied and TransferTable keeps its local query,
            // limited to 100 rows.
            QCOMPARE(d.Ayarlar.TransferTabloDataBase, QString());
            QCOMPARE(d.TransferTable.sql(),
                     QStringLiteral("select * from transfertable where HataNo <> '0'\r\nlimit 100"));
        }
        QVERIFY(m_mesajlar.isEmpty());
    }

    void hareketStamps_data()
    {
        // Entry time, exit time and date of the stored row, with "-" for NULL.
        QTest::addColumn<QString>("once");  // giris, cikis, tarih
        QTest::addColumn<QString>("sonra"); // field=value;... ("-" for null)
        // Expected GirisMudahale and CikisMudahale after the post. Changing GirisSaat (setting,
        // altering or clearing it) stamps the entry side, changing CikisSaat stamps the exit side,
        // and changing Tarih stamps both. Other fields stamp neither, even when the exit is empty.
        QTest::addColumn<int>("girisDamga");
        QTest::addColumn<int>("cikisDamga");
        QTest::newRow("entry typed into an empty entry") << "-,17:00:00,2024-03-05"
                                                         << "GirisSaat=08:00:00" << 7 << 0;
        QTest::newRow("exit typed into an empty exit") << "08:00:00,-,2024-03-05"
                                                       << "CikisSaat=17:00:00" << 0 << 7;
        QTest::newRow("entry changed") << "08:00:00,17:00:00,2024-03-05"
                                       << "GirisSaat=08:15:00" << 7 << 0;
        QTest::newRow("entry cleared") << "08:00:00,17:00:00,2024-03-05"
                                       << "GirisSaat=-" << 7 << 0;
        QTest::newRow("unchanged times, empty exit") << "08:00:00,-,2024-03-05"
                                                     << "GirisCihazID=3" << 0 << 0;
        QTest::newRow("unchanged times") << "08:00:00,17:00:00,2024-03-05"
                                         << "GirisCihazID=3" << 0 << 0;
        QTest::newRow("date changed") << "08:00:00,17:00:00,2024-03-05"
                                      << "Tarih=2024-03-06" << 7 << 7;
    }
    void hareketStamps()
    {
        QFETCH(QString, once);
        QFETCH(QString, sonra);
        QFETCH(int, girisDamga);
        QFETCH(int, cikisDamga);
        // Rows are rebuilt for each data row because the database is shared.
        QVERIFY(sql(QStringLiteral("DELETE FROM personel")));
        QVERIFY(sql(QStringLiteral("DELETE FROM Hareketler")));
        QVERIFY(sql(QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (5, '005')")));
        const QStringList o = once.split(QLatin1Char(','));
        // Maps "-" to a null QVariant, which is bound as NULL.
        auto degerOf = [](const QString &s) { return s == QLatin1String("-") ? QVariant() : QVariant(s); };
        QVERIFY(Db::exec(m_db->db(),
                         QStringLiteral("INSERT INTO Hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat) "
                                        "VALUES (1, 5, ?, ?, ?)"),
                         {o[2], degerOf(o[0]), degerOf(o[1])}));
        auto d = bagli();
        QVERIFY(d);
        // The number given here is what edits write into the stamp columns, as the expected 7s
        // show.
        d->HareketIslemYaz(7);
        QCOMPARE(d->HareketTable.recordCount(), 1);
        for (const QString &atama : sonra.split(QLatin1Char(';'))) {
            // The field is the part before the first '='; the value is everything after it.
            const QString alan = atama.section(QLatin1Char('='), 0, 0);
            QVERIFY(d->HareketTable.setValue(0, alan, degerOf(atama.section(QLatin1Char('='), 1))));
        }
        QVERIFY2(d->HareketTable.post(0), qPrintable(d->HareketTable.lastError()));
        QCOMPARE(deger(QStringLiteral("SELECT GirisMudahale FROM Hareketler WHERE id=1")).toInt(), girisDamga);
        QCOMPARE(deger(QStringLiteral("SELECT CikisMudahale FROM Hareketler WHERE id=1")).toInt(), cikisDamga);
        // The new values are written and the dataset shows what the table holds.
        const QString alan = sonra.section(QLatin1Char('='), 0, 0);
        QCOMPARE(d->HareketTable.fieldValue(alan).toString(),
                 deger(QStringLiteral("SELECT %1 FROM Hareketler WHERE id=1").arg(alan)).toString());
        // After the post the dataset row also carries the stamp, not only the table.
        QCOMPARE(d->HareketTable.fieldValue(QStringLiteral("GirisMudahale")).toInt(), girisDamga);
    }

    // Typing into the movement grid: moving from cell to cell keeps the editor, leaving the row
    // writes it with the user's stamps read back into that row, and the grid is never reset.
    void hareketGridKeepsItsEditor()
    {
        QVERIFY(sql(QStringLiteral("DELETE FROM personel")));
        QVERIFY(sql(QStringLiteral("DELETE FROM Hareketler")));
        QVERIFY(sql(QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (5, '005')")));
        QVERIFY(sql(QStringLiteral("INSERT INTO Hareketler (id, PersonelID, Tarih, GirisSaat, CikisSaat) VALUES "
                                   "(1, 5, '2024-03-04', '08:00', '17:00'), (2, 5, '2024-03-05', '08:00', '17:00')")));
        auto d = bagli();
        QVERIFY(d);
        d->HareketIslemYaz(7);
        DatasetModel &h = d->HareketTable;
        DataGrid grid;
        grid.setModel(&h);
        DatasetNavigator nav;
        nav.setDataset(&h);
        nav.setGrid(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Must stay at 0: a model reset would close the open editor and lose the current cell.
        QSignalSpy resets(&h, &QAbstractItemModel::modelReset);
        QTableView *v = grid.view();
        const int giris = h.fieldIndex(QStringLiteral("GirisSaat")), cikis = h.fieldIndex(QStringLiteral("CikisSaat"));
        // Closed editors go through deleteLater. Flushing deferred deletes first means a non-null
        // widget is a live editor at the current cell.
        auto editor = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return v->indexWidget(v->currentIndex());
        };
        // The view shows a proxy, so view indexes come from grid.proxy(), while values are set on
        // h directly.
        v->setCurrentIndex(grid.proxy()->index(0, giris));
        v->edit(v->currentIndex());
        QVERIFY(editor());
        // Stores the value in the dataset row without posting it, as typing would.
        QVERIFY(h.setData(h.index(0, giris), QTime(8, 20)));
        // The next cell of the row: the editor opens there and nothing was written or reset.
        v->setCurrentIndex(grid.proxy()->index(0, cikis));
        v->edit(v->currentIndex());
        QVERIFY(editor());
        // Moving within the row has not written anything, so the stored stamp is still 0.
        QCOMPARE(deger(QStringLiteral("SELECT GirisMudahale FROM Hareketler WHERE id=1")).toInt(), 0);
        // The next row: the first is written, its stamps come back into the grid.
        v->setCurrentIndex(grid.proxy()->index(1, giris));
        v->edit(v->currentIndex());
        QVERIFY(editor());
        // Leaving the row posts it, writing the new entry time together with the stamp 7.
        QCOMPARE(
            deger(QStringLiteral("SELECT concat(GirisSaat, '/', GirisMudahale) FROM Hareketler WHERE id=1")).toString(),
            QStringLiteral("08:20:00/7"));
        // The stamp is read back into row 0 of the dataset without a reset.
        QCOMPARE(h.value(0, QStringLiteral("GirisMudahale")).toInt(), 7);
        QCOMPARE(resets.count(), 0);
        QVERIFY(m_mesajlar.isEmpty());
    }

    void hareketInsertAndDelete()
    {
        QVERIFY(sql(QStringLiteral("DELETE FROM personel")));
        QVERIFY(sql(QStringLiteral("DELETE FROM Hareketler")));
        QVERIFY(sql(QStringLiteral("INSERT INTO personel (ID, KartNo) VALUES (5, '005')")));
        auto d = bagli();
        QVERIFY(d);
        // With 9 here, a new movement is saved with 9 on both the entry and the exit stamp.
        d->HareketIslemYaz(9);
        const int r = d->HareketTable.appendRow();
        d->HareketTable.setValue(r, QStringLiteral("Tarih"), QDate(2024, 3, 5));
        d->HareketTable.setValue(r, QStringLiteral("GirisSaat"), QTime(8, 0));
        d->HareketTable.setValue(r, QStringLiteral("GirisCihazID"), 3);
        QVERIFY2(d->HareketTable.post(r), qPrintable(d->HareketTable.lastError()));
        // The terminal picked for the new movement is kept.
        QCOMPARE(deger(QStringLiteral("SELECT concat(PersonelID, '/', GirisMudahale, '/', CikisMudahale, '/', "
                                      "GirisCihazID, '/', ifnull(CikisCihazID, '-')) FROM Hareketler"))
                     .toString(),
                 QStringLiteral("5/9/9/3/-"));
        QCOMPARE(d->HareketTable.recordCount(), 1);
        QVERIFY(d->HareketTable.deleteRow(0));
        QCOMPARE(deger(QStringLiteral("SELECT count(*) FROM Hareketler")).toInt(), 0);
    }

    void cascadeDeletes()
    {
        // Each child table gets two rows for ID 1 and one row for ID 2.
        QVERIFY(sql(QStringLiteral("INSERT INTO Gunluk_Hesap (ID, Adi) VALUES (1, 'a'), (2, 'b')")));
        for (const char *t : {"Gunluk_Hesap_Bordrolar", "Gunluk_Mola", "Gunluk_Ceza", "Gunluk_EkHesap"})
            QVERIFY(sql(QStringLiteral("INSERT INTO %1 (GunlukHesapID) VALUES (1), (1), (2)").arg(QLatin1String(t))));
        QVERIFY(sql(QStringLiteral("INSERT INTO Yuvarlamalar (ID) VALUES (4), (6)")));
        QVERIFY(sql(QStringLiteral("INSERT INTO Yuvarlama_Saatler (YuvarlamaID) VALUES (4), (6)")));
        auto d = bagli();
        QVERIFY(d);
        // locate returns the row of ID 1. Deleting it removes that ID's child rows in all four
        // tables and leaves ID 2's.
        QVERIFY(d->GunTable.deleteRow(d->GunTable.locate(QStringLiteral("ID"), 1)));
        for (const char *t : {"Gunluk_Hesap_Bordrolar", "Gunluk_Mola", "Gunluk_Ceza", "Gunluk_EkHesap"}) {
            QCOMPARE(
                deger(QStringLiteral("SELECT count(*) FROM %1 WHERE GunlukHesapID=1").arg(QLatin1String(t))).toInt(),
                0);
            QCOMPARE(
                deger(QStringLiteral("SELECT count(*) FROM %1 WHERE GunlukHesapID=2").arg(QLatin1String(t))).toInt(),
                1);
        }
        QCOMPARE(deger(QStringLiteral("SELECT group_concat(ID) FROM Gunluk_Hesap")).toString(), QStringLiteral("2"));
        // The same applies to Yuvarlamalar: deleting ID 4 removes only the Yuvarlama_Saatler row
        // that points to 4.
        QVERIFY(d->YuvarlamaTable.deleteRow(d->YuvarlamaTable.locate(QStringLiteral("ID"), 4)));
        QCOMPARE(deger(QStringLiteral("SELECT group_concat(YuvarlamaID) FROM Yuvarlama_Saatler")).toString(),
                 QStringLiteral("6"));
        QCOMPARE(deger(QStringLiteral("SELECT group_concat(ID) FROM Yuvarlamalar")).toString(), QStringLiteral("6"));

        // A failing child delete stops the row's delete.
        QVERIFY(sql(QStringLiteral("RENAME TABLE Gunluk_Ceza TO Gunluk_Ceza_x")));
        QString neden;
        // deleteRow returns false and places the server's reason in neden.
        QVERIFY(!d->GunTable.deleteRow(d->GunTable.locate(QStringLiteral("ID"), 2), &neden));
        QVERIFY(sql(QStringLiteral("RENAME TABLE Gunluk_Ceza_x TO Gunluk_Ceza")));
        QCOMPARE(deger(QStringLiteral("SELECT count(*) FROM Gunluk_Hesap WHERE ID=2")).toInt(), 1);
        // The server's reason is the delete's answer, for the screen to show once.
        QVERIFY2(neden.contains(QStringLiteral("gunluk_ceza"), Qt::CaseInsensitive), qPrintable(neden));
        // No box is raised; the caller gets the reason through neden instead.
        QVERIFY(m_mesajlar.isEmpty());
        // ... and keeps the child rows deleted before the failure.
        QCOMPARE(deger(QStringLiteral("SELECT count(*) FROM Gunluk_Hesap_Bordrolar WHERE GunlukHesapID=2")).toInt(), 1);
        // The ID 2 rows of Gunluk_Hesap_Bordrolar and Gunluk_Mola are still present after the
        // failed delete.
        QCOMPARE(deger(QStringLiteral("SELECT count(*) FROM Gunluk_Mola WHERE GunlukHesapID=2")).toInt(), 1);
    }

    void annualLeaveSeed()
    {
        auto d = bagli();
        QVERIFY(d);
        int etkin = 0;
        // The hook counts how many times the plan activation is called: once per post, so 2 after
        // the two posts below.
        d->yillikIzinPlanEtkinlestir = [&] { ++etkin; };
        const int r = d->YillikIzinAyarTable.appendRow();
        d->YillikIzinAyarTable.setValue(r, QStringLiteral("Adi"), QStringLiteral("Standart"));
        QVERIFY(d->YillikIzinAyarTable.post(r));
        const int id = d->YillikIzinAyarTable.value(r, QStringLiteral("ID")).toInt();
        QVERIFY(id > 0);
        const QString planlar = QStringLiteral(
            "SELECT group_concat(concat(Basla, '-', Bitis, ':', Miktar) order by Basla) FROM yillik_izin_planlari "
            "WHERE IzinAyarID = %1");
        // A new scheme is seeded with three bands, as Basla-Bitis:Miktar: 1-5:14, 6-15:20 and
        // 16-50:26. The plan dataset shows the same 3 rows.
        QCOMPARE(deger(planlar.arg(id)).toString(), QStringLiteral("1-5:14,6-15:20,16-50:26"));
        QCOMPARE(d->YillikIzinPlanTable.recordCount(), 3);
        // A second post of the scheme adds nothing.
        d->YillikIzinAyarTable.setValue(r, QStringLiteral("Adi"), QStringLiteral("Standart 2"));
        QVERIFY(d->YillikIzinAyarTable.post(r));
        // A total of 3 across the whole table also relies on no earlier test having left plans.
        QCOMPARE(deger(QStringLiteral("SELECT count(*) FROM yillik_izin_planlari")).toInt(), 3);
        QCOMPARE(etkin, 2);
    }

    void cafeteriaCreditLeft()
    {
        auto d = bagli(true, false);
        QVERIFY(d);
        const int r = d->YemekKontorTable.appendRow();
        d->YemekKontorTable.setValue(r, QStringLiteral("Miktar"), 10.5);
        d->YemekKontorTable.setValue(r, QStringLiteral("Harcanan"), 4.25);
        QVERIFY(d->YemekKontorTable.post(r));
        // Kalan is derived on post as Miktar minus Harcanan: 10.5 - 4.25 = 6.25. All three values
        // are exact in binary, so comparing the doubles is reliable.
        QCOMPARE(deger(QStringLiteral("SELECT Kalan FROM YemekKontor")).toDouble(), 6.25);
    }

    void groupRights()
    {
        // An in-memory rights table with no database: bul finds a row by id or returns null, and
        // temizle empties it.
        TIslemYetkiTablo t;
        IslemYetkiSatiri s;
        s.id = 12;
        s.PersonelGor = 1;
        t.ekle(s);
        QVERIFY(t.bul(12) && t.bul(12)->PersonelGor == 1);
        QVERIFY(!t.bul(13));
        t.temizle();
        QCOMPARE(t.kayitSayisi(), 0);
    }
};

// The widget-based main, since hareketGridKeepsItsEditor shows a real grid window.
QTEST_MAIN(TestDatalar)
#include "tst_datalar.moc"
