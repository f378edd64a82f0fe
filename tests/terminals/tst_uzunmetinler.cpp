// Texts longer than their columns, wherever they come from: typed or pasted into the definitions
// grid and the personnel card, set on a row by code, read from a sheet cell or from a line of the
// transfer file. Each is refused or reported, and nothing that reaches the tables is a text cut
// short by the server.
#include "attendance/ExceldenAlDeposu.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/ExcelAvansDeposu.h"
#include "core/PersonelUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/TanimUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "tests/support/Klavye.h"
#include "tests/support/SheetFixtures.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {

// The source of an over-long text and how it arrives. uzunMetin switches on it, and izgara and
// kart each handle three of its values. The data rows carry it as an int because their column is
// declared int.
enum Tur {
    IzgaraYazilan,
    IzgaraYapistirilan,
    IzgaraKoddan,
    KartYazilan,
    KartYapistirilan,
    KartKoddan,
    ExcelVardiya,
    ExcelTutar,
    AktarimKarti,
    AktarimTarihi,
};

// A Turkish text of n characters.
QString metin(int n)
{
    // The sentence is 43 characters long and is repeated n / 40 + 1 times, so it always covers n
    // before being cut. For n = 300 that is 8 copies, 344 characters, cut to 300. Length is
    // counted in QString characters, not in the UTF-8 bytes of its Turkish letters.
    return QStringLiteral("Üretim ve Dağıtım Şubesi İğdır Çalışanları ").repeated(n / 40 + 1).left(n);
}

} // namespace

// One database and one data module serve every data row, set up once in initTestCase. Each case
// therefore puts back what it wrote, so the next row starts from one department and one person.
class TestUzunMetinler : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // The data module is connected to the test database. Its DepartmanTable and PersonelTable are
    // the models the forms edit, which is why cases refresh them after changing rows by SQL.
    std::unique_ptr<TDatalar> m_d;
    // The temporary folder is made the program folder. It holds the personnel form's settings file
    // and the sheets and transfer file the cases write.
    QTemporaryDir m_dir;
    // Every message box request since init, as collected by the interceptor.
    QList<Mesaj::Istek> m_mesajlar;

    // Runs a statement without binds. A failure's text is printed, so the QVERIFY around the call
    // shows why it failed.
    bool sql(const QString &s)
    {
        QString hata;
        const bool ok = Db::exec(m_db->db(), s, {}, &hata);
        if (!ok)
            qWarning("%s", qPrintable(hata));
        return ok;
    }
    // Returns the rows of a query as texts with columns joined by "|", for example
    // "1|2024-03-05|62".
    QStringList satirlar(const QString &s) { return queryRows(m_db->db(), s, QStringLiteral("|")); }
    // The message boxes shown and the tip an editor showed, as one list of texts.
    QStringList bildirimler() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.metin;
        if (!m_ipucu.isEmpty())
            l << m_ipucu;
        return l;
    }
    // The editor of the cell being typed into (closed editors go at the next event round).
    static QLineEdit *hucreEditoru(TTanimForm &f)
    {
        // Without this flush, an editor closed earlier would still sit in the viewport, the count
        // would be two and no editor would be returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto editorler = f.Grid->view()->viewport()->findChildren<QLineEdit *>();
        // Anything other than exactly one editor gives null. izgara then returns an empty list,
        // which fails the final contains check.
        return editorler.size() == 1 ? editorler.first() : nullptr;
    }

    // The definitions grid of departments: a name typed or pasted into a new row's editor (after
    // a refused paste the clerk types a short one), or set on an existing row by code; Kaydet.
    QStringList izgara(Tur tur, const QString &uzun)
    {
        // Each call makes a new form over the shared DepartmanTable, so changes made through it
        // outlive the form. The cleanup in uzunMetin and the cancel below depend on this.
        TTanimForm f;
        f.setTanimKaynak(&m_d->DepartmanTable);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f))
            return {};
        if (tur == IzgaraKoddan) {
            DatasetModel &k = m_d->DepartmanTable;
            // The row with id 1 ('Üretim') gets the long name straight in the model, without any
            // editor. The save must refuse it with the message naming Adi, 50 and 300.
            k.setValue(k.locate(QStringLiteral("id"), 1), QStringLiteral("Adi"), uzun);
        } else {
            // Ekle adds a row and opens an editor on its cell, which hucreEditoru then finds.
            QTest::mouseClick(f.Navigator->dugme(DatasetNavigator::Ekle), Qt::LeftButton);
            QLineEdit *e = hucreEditoru(f);
            if (!e)
                return {};
            // harfHarfYaz types one character at a time, so the editor's limit stops it at 50.
            // insert puts the whole text in at once, as a paste does.
            if (tur == IzgaraYazilan)
                harfHarfYaz(e, uzun);
            else
                e->insert(uzun);
            m_ipucu = QToolTip::text(); // a key or a click hides it
            // After the refused paste the clerk types a name that fits.
            if (tur == IzgaraYapistirilan)
                harfHarfYaz(e, QStringLiteral("Depo"));
            // What the clerk sees is what is saved.
            m_gorunen = e->text();
        }
        QTest::mouseClick(f.Navigator->dugme(DatasetNavigator::Kaydet), Qt::LeftButton);
        // Collected before cancel and reject, so only what was shown up to the save is compared.
        const QStringList b = bildirimler();
        // Only a value set by code is cancelled. A typed or pasted row was saved and is removed by
        // SQL in uzunMetin instead.
        if (tur == IzgaraKoddan)
            m_d->DepartmanTable.cancel(m_d->DepartmanTable.currentRow());
        f.reject();
        return b;
    }

    // The same three ways applied to the name on the personnel card of the person with ID 1, whose
    // limit the data rows give as 20.
    QStringList kart(Tur tur, const QString &uzun)
    {
        auto f = std::make_unique<TPersonelForm>(nullptr, m_d.get());
        // Points the form's settings file into the temporary folder.
        f->ayarlarDosyasi = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            return {};
        DatasetModel &k = m_d->PersonelTable;
        // The card edits PersonelTable's current row, so the person with ID 1 is made current
        // before anything is typed or set.
        k.setCurrentRow(k.locate(QStringLiteral("ID"), 1));
        if (tur == KartKoddan) {
            k.setValue(k.currentRow(), QStringLiteral("Adi"), uzun);
        } else {
            f->AdiEdit->setFocus();
            // Selecting everything first makes the typed or inserted text replace 'Ali' rather
            // than join it.
            f->AdiEdit->selectAll();
            if (tur == KartYazilan)
                harfHarfYaz(f->AdiEdit, uzun);
            else
                f->AdiEdit->insert(uzun);
            m_ipucu = QToolTip::text();
            if (tur == KartYapistirilan) {
                // Selected again so 'Ayla' replaces whatever the refused paste left in the editor.
                f->AdiEdit->selectAll();
                harfHarfYaz(f->AdiEdit, QStringLiteral("Ayla"));
            }
            m_gorunen = f->AdiEdit->text();
        }
        f->PersonelNav->dugme(DatasetNavigator::Kaydet)->click();
        const QStringList b = bildirimler();
        // Cancelled in every case, so a refused value never stays pending in the shared model for
        // the next row.
        k.cancel(k.currentRow());
        f->reject();
        return b;
    }

    QString m_gorunen; // the text an editor showed when Kaydet was pressed
    QString m_ipucu;   // and the tip it showed then

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProgramFolder::setPath(m_dir.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // The expected lists in uzunMetin rely on exactly this start: department 1 'Üretim' and
        // person 1 'Ali' with card '001'.
        for (const char *s : {
                 "delete from personel",
                 "delete from departmanlar",
                 "insert into departmanlar (id, Adi) values (1, 'Üretim')",
                 "insert into personel (ID, KartNo, Adi, Soyadi, Kurum) values (1, '001', 'Ali', 'Yılmaz', 1)",
             })
            QVERIFY2(sql(QString::fromUtf8(s)), s);
        m_d = std::make_unique<TDatalar>();
        m_d->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_d->Baglan());
        AktifKullanici.sifirla();
        AktifKullanici.AktifKullaniciID = 1;
        AktifKullanici.AktifGruplaraTamYetkili = 1;
        m_d->IslemYetkiTablo.temizle();
        ProgramAyarlari.IstenAyrilanlariGizle = false;
        // Each request is recorded and answered with Tamam at once, so no dialog waits for a click
        // and its text can be compared.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // The interceptor is removed before the data module is destroyed.
        Mesaj::setInterceptor({});
        AktifKullanici.sifirla();
        m_d.reset();
    }
    void init()
    {
        // Clears what the previous row captured. Hiding the tip stops an earlier row's tip from
        // being read as this row's.
        m_mesajlar.clear();
        m_gorunen.clear();
        m_ipucu.clear();
        QToolTip::hideText();
    }

    // uzunluk is the length of the text metin makes, and bildirim is a text the collected
    // notifications must contain. For example, on the card 30 characters are typed against a limit
    // of 20, so the tip must mention 20.
    void uzunMetin_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("uzunluk");
        QTest::addColumn<QString>("bildirim");
        // ipucu is the tip an editor shows when it stops input. alan is the message for a value
        // saved or read whole, where %3 is its full length. For the grid set by code it reads "Adi
        // alanına en çok 50 karakter yazılabilir; yazılan metin 300 karakter."
        const QString ipucu = QStringLiteral("Bu alana en çok %1 karakter yazılabilir.");
        const QString alan = QStringLiteral("%1 alanına en çok %2 karakter yazılabilir; yazılan metin %3 karakter.");
        QTest::newRow("definitions grid: typed") << int(IzgaraYazilan) << 300 << ipucu.arg(50);
        QTest::newRow("definitions grid: pasted") << int(IzgaraYapistirilan) << 300 << ipucu.arg(50);
        QTest::newRow("definitions grid: set by code") << int(IzgaraKoddan) << 300 << alan.arg("Adi").arg(50).arg(300);
        QTest::newRow("personnel card: typed") << int(KartYazilan) << 30 << ipucu.arg(20);
        QTest::newRow("personnel card: pasted") << int(KartYapistirilan) << 300 << ipucu.arg(20);
        QTest::newRow("personnel card: set by code") << int(KartKoddan) << 300 << alan.arg("Adi").arg(20).arg(300);
        QTest::newRow("shift plan sheet: a shift name")
            << int(ExcelVardiya) << 40 << alan.arg(QStringLiteral("Vardiya adı")).arg(30).arg(40);
        QTest::newRow("money sheet: an amount")
            << int(ExcelTutar) << 12 << QStringLiteral("Ücret alanına en çok 10 basamaklı bir sayı yazılabilir");
        QTest::newRow("transfer line: a card") << int(AktarimKarti) << 25 << alan.arg("KartNo").arg(20).arg(25);
        QTest::newRow("transfer line: a date") << int(AktarimTarihi) << 11 << alan.arg("Tarih").arg(10).arg(11);
    }

    // The over-long text is refused where it is typed or saved, or reported where it is read;
    // what the tables hold afterwards is either what they held or what the clerk saw.
    void uzunMetin()
    {
        QFETCH(int, tur);
        QFETCH(int, uzunluk);
        QFETCH(QString, bildirim);
        const QString uzun = metin(uzunluk);
        QStringList bildirilen;
        switch (Tur(tur)) {
        case IzgaraYazilan:
        case IzgaraYapistirilan:
        case IzgaraKoddan: {
            bildirilen = izgara(Tur(tur), uzun);
            // Ordered by id so the original row comes first and the new one second, as in
            // beklenen.
            const QStringList adlar = satirlar(QStringLiteral("select Adi from departmanlar order by id"));
            // Typing stopped at the limit and saved what the editor showed; a paste or a value
            // set by code changed nothing.
            const QStringList beklenen = tur == IzgaraKoddan ? QStringList{QStringLiteral("Üretim")}
                                                             : QStringList{QStringLiteral("Üretim"), m_gorunen};
            QCOMPARE(adlar, beklenen);
            if (tur != IzgaraKoddan) {
                QCOMPARE(m_gorunen, tur == IzgaraYazilan ? uzun.left(50) : QStringLiteral("Depo"));
                // Removes the new department and reloads the model, restoring the single row
                // initTestCase made.
                QVERIFY(sql(QStringLiteral("delete from departmanlar where id <> 1")));
                QVERIFY(m_d->DepartmanTable.refresh());
            }
            break;
        }
        case KartYazilan:
        case KartYapistirilan:
        case KartKoddan: {
            bildirilen = kart(Tur(tur), uzun);
            QCOMPARE(satirlar(QStringLiteral("select Adi from personel")),
                     QStringList{tur == KartKoddan ? QStringLiteral("Ali") : m_gorunen});
            if (tur != KartKoddan) {
                QCOMPARE(m_gorunen, tur == KartYazilan ? uzun.left(20) : QStringLiteral("Ayla"));
                QVERIFY(sql(QStringLiteral("update personel set Adi = 'Ali'")));
                QVERIFY(m_d->PersonelTable.refresh());
            }
            break;
        }
        case ExcelVardiya: {
            // A shift group named by the name's first 30 characters: a cut name would take it.
            QVERIFY(sql(QStringLiteral("delete from vardiyagruplari where id in (61, 62)")));
            // Group 61 is named by the first 30 characters of the 40-character cell, so a name cut
            // short on the way in would find it. Group 62 names the cell of the second day.
            QVERIFY(Db::exec(m_db->db(),
                             QStringLiteral("insert into vardiyagruplari (id, Aciklama) values (61, ?), "
                                            "(62, 'Sabah Testi')"),
                             {uzun.left(30)}));
            const QString yol = m_dir.filePath(QStringLiteral("plan.xlsx"));
            // The first row is empty. The second puts 4 and 5 March in columns six and seven. The
            // third has card '001', the long name under the 4th and 'Sabah Testi' under the 5th.
            QVERIFY(writeXlsx(yol, {{},
                                    {{}, {}, {}, {}, {}, QDate(2024, 3, 4), QDate(2024, 3, 5)},
                                    {QStringLiteral("001"), {}, {}, {}, {}, uzun, QStringLiteral("Sabah Testi")}}));
            ExceldenAlDeposu::Ayarlar a;
            a.AktarimDosyasi = yol;
            a.TarihBasla = QDate(2024, 3, 4);
            a.TarihBitis = QDate(2024, 3, 5);
            ExceldenAlDeposu::Okunan o;
            QString hata;
            QVERIFY2(ExceldenAlDeposu::SayfaOku(yol, a, &o, &hata), qPrintable(hata));
            // The reader keeps the cell whole, so any shortening would have to happen in Aktar.
            QCOMPARE(o.satirlar.value(0).hucreler.value(0), uzun);
            ExceldenAlDeposu::Sonuc s;
            QVERIFY2(ExceldenAlDeposu::Aktar(m_db->db(), {1, {}}, o, &s, &hata), qPrintable(hata));
            for (const ExceldenAlDeposu::Atlanan &x : s.atlananlar)
                bildirilen << x.neden;
            // Only 5 March is planned, with group 62. The 4th is skipped with a reason and does
            // not land on group 61.
            QCOMPARE(satirlar(QStringLiteral("select PersonelID, Tarih, VardiyaID from personel_ozel_planlari")),
                     QStringList{QStringLiteral("1|2024-03-05|62")});
            QVERIFY(sql(QStringLiteral("delete from personel_ozel_planlari")));
            break;
        }
        case ExcelTutar: {
            const QString yol = m_dir.filePath(QStringLiteral("avans.xlsx"));
            QVERIFY(
                writeXlsx(yol, {{QStringLiteral("Kart"), {}, {}, {}, QStringLiteral("Tarih"), QStringLiteral("Tutar")},
                                {QStringLiteral("001"), {}, {}, {}, QDate(2024, 3, 5), 123456789012.0},
                                {QStringLiteral("001"), {}, {}, {}, QDate(2024, 3, 6), 25.5}}));
            QList<ExcelAvansDeposu::Satir> l;
            QString hata;
            QVERIFY2(ExcelAvansDeposu::SayfaOku(yol, 2, &l, &hata), qPrintable(hata));
            ExcelAvansDeposu::Istek i;
            i.tablo = QStringLiteral("PersonelKesintiler");
            i.bordroId = 7;
            i.aciklama = QStringLiteral("Excel'den");
            ExcelAvansDeposu::Sonuc s;
            QVERIFY2(ExcelAvansDeposu::Aktar(m_db->db(), i, l, &s, &hata), qPrintable(hata));
            for (const ExcelAvansDeposu::Atlanan &x : s.atlananlar)
                bildirilen << x.neden;
            // Not clamped to 9.999.999.999,99: the row is passed over, the other one written.
            QCOMPARE(queryRows(m_db->db(), QStringLiteral("select Tarih, Ucret from personelkesintiler"),
                               QStringLiteral("|"), true),
                     QStringList{QStringLiteral("2024-03-06|25.50")});
            QVERIFY(sql(QStringLiteral("delete from personelkesintiler")));
            // A note typed longer than its column writes nothing at all.
            i.aciklama = metin(101);
            // The same rows with a 101-character note make Aktar fail as a whole. The error names
            // the limit of 100, and the count stays 0, including the 25.5 row written just before.
            QVERIFY(!ExcelAvansDeposu::Aktar(m_db->db(), i, l, &s, &hata));
            QVERIFY2(hata.contains(QStringLiteral("Açıklama alanına en çok 100 karakter")), qPrintable(hata));
            QCOMPARE(satirlar(QStringLiteral("select count(*) from personelkesintiler")), QStringList{"0"});
            break;
        }
        case AktarimKarti:
        case AktarimTarihi: {
            // The card row uses 25 fours against a limit of 20. The date row uses "2024-03-055",
            // 11 characters against 10.
            const QString kartNo = tur == AktarimKarti ? QString(uzunluk, u'4') : QStringLiteral("00457");
            const QString tarih = tur == AktarimTarihi ? QStringLiteral("2024-03-055") : QStringLiteral("2024-03-05");
            const QByteArray uzunSatir = QStringLiteral("1,%1,1,%2,08:30:15").arg(kartNo, tarih).toUtf8();
            const QString dosya = m_dir.filePath(QStringLiteral("transfer.txt"));
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The first line is a valid punch for card 00458, so exactly one record is taken, and
            // the long value sits on the file's second line.
            f.write("2,00458,0,2024-03-05,17:01:00\r\n" + uzunSatir + "\r\n");
            f.close();
            DosyaAlmaAyarlari a;
            a.dosya = dosya;
            a.yedekKlasoru = m_dir.filePath(QStringLiteral("Yedekler"));
            a.tablo = QStringLiteral("transfertable");
            a.bugun = QDate(2024, 3, 5);
            const DosyaAlmaSonucu s = KayitlariDosyadanAl(m_db->db(), a);
            QCOMPARE(s.durum, DosyaAlmaDurumu::Tamam);
            QCOMPARE(s.alinan, 1);
            for (const QString &r : s.reddedilenler)
                bildirilen << r.section(QStringLiteral(": "), 1);
            QCOMPARE(s.reddedilenler.value(0).section(u':', 0, 0), QStringLiteral("2. satır"));
            QCOMPARE(satirlar(QStringLiteral("select KartNo, Tarih from transfertable")),
                     QStringList{QStringLiteral("00458|2024/03/05")});
            // The refused line stays in the file, as it was, for the next run once mended.
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The file now holds only the refused line, byte for byte with its CRLF. The accepted
            // line is gone.
            QCOMPARE(f.readAll(), uzunSatir + "\r\n");
            QVERIFY(sql(QStringLiteral("delete from transfertable")));
            break;
        }
        }
        // Every case ends here. The collected texts are joined by newlines and must contain the
        // row's bildirim, and a failure prints what was collected.
        QVERIFY2(bildirilen.join(u'\n').contains(bildirim), qPrintable(bildirilen.join(u'\n')));
    }
};

QTEST_MAIN(TestUzunMetinler)
#include "tst_uzunmetinler.moc"
