// The personnel-file report: its person list with the rights of each person's group applied
// (blank personal data, "0,00" wages), the column layout file, the HTML it makes, the form
// offscreen (columns chosen, persons chosen, "Rapor Çıkar") and its item on the reports screen.
#include "attendance/OzlukRaporDeposu.h"
#include "attendance/OzlukRaporUnit.h"
#include "attendance/RaporBelgesi.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporUnit.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "tests/attendance/DemoOturumu.h"
#include "tests/support/Dosya.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace OzlukRaporDeposu;

namespace {

// Rights by department (grouping 2): department 1 sees wages but no personal data, department 2
// the reverse; department 3 has no row (its persons are not listed).
void departmanHaklari()
{
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 7;
    AktifKullanici.AktifGruplaraTamYetkili = 0;
    AktifKullanici.AktifYetkiGruplamaTipi = 2;
    Datalar->IslemYetkiTablo.temizle();
    IslemYetkiSatiri d1;
    d1.id = 1;
    d1.PersonelGor = 1;
    d1.UcretGor = 1;
    IslemYetkiSatiri d2;
    d2.id = 2;
    d2.PersonelGor = 1;
    d2.OzlukGor = 1;
    Datalar->IslemYetkiTablo.ekle(d1);
    Datalar->IslemYetkiTablo.ekle(d2);
}

void tumHaklar()
{
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 7;
    AktifKullanici.AktifGruplaraTamYetkili = 1;
    Datalar->IslemYetkiTablo.temizle();
}

QString bugun(int gun = 0)
{
    return QDate::currentDate().addDays(gun).toString(Qt::ISODate);
}

} // namespace

class tst_OzlukRapor : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QTemporaryDir m_program;
    QList<Mesaj::Istek> m_mesajlar;
    PersonelSecimi::Sonuc m_secim;

    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(m_db->runSql(s, &hata), qPrintable(hata + QStringLiteral("\n") + s));
    }
    QString yerlesimDosyasi() const { return m_program.filePath(QStringLiteral("Dosyalar/OzlukRapor.dt")); }

    // The person list of the store, one line per person: the given fields joined by '|'.
    QStringList kisiListesi(const QStringList &alanlar)
    {
        DatasetModel k(QStringLiteral("ozluk"), QStringLiteral("Baglanti"), PersonelSql());
        k.setBindValues({bugun()});
        QString hata;
        if (!k.open(&hata) || !k.fetchAll()) {
            qWarning() << hata;
            return {};
        }
        QStringList satirlar;
        for (int r = 0; r < k.recordCount(); ++r) {
            QStringList h;
            for (const QString &a : alanlar) {
                const QVariant v = k.value(r, a);
                h << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            satirlar << h.join(u'|');
        }
        return satirlar;
    }

    // 120 more persons (ids 1001-1120, "U001" ... "U120"), more than the report shows at once.
    void yuzYirmiKisi()
    {
        QStringList kisiler;
        for (int i = 1; i <= 120; ++i)
            kisiler
                << QStringLiteral("(%1, 'U%2', 'Ad %2', 'Soyad %2', 1)").arg(1000 + i).arg(i, 3, 10, QLatin1Char('0'));
        sql(QStringLiteral("insert into personel (ID, KartNo, Adi, Soyadi, Departman) values ") + kisiler.join(u','));
    }

    // Runs "Rapor Çıkar" and waits for its end.
    bool raporCikar(TOzlukRaporForm &f)
    {
        QSignalSpy bitti(&f, &TOzlukRaporForm::bitti);
        f.RaporCikarButonClick();
        return bitti.wait(20000) && bitti.at(0).at(0).toBool();
    }

    // The reports screen's personnel-file report run without its dialog: `hazirla` chooses the
    // columns, then "Rapor Çıkar". The guard returned puts the dialog back.
    static auto raporuDialogsuzCikar(std::function<void(TOzlukRaporForm &)> hazirla)
    {
        TRaporForm::ozlukRaporu = [hazirla = std::move(hazirla)](TOzlukRaporForm &f) {
            hazirla(f);
            f.RaporCikarButonClick();
            return f.result() == QDialog::Accepted;
        };
        return qScopeGuard(
            [] { TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) { return f.exec() == QDialog::Accepted; }; });
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::setPath(m_program.path());
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        sql("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Muhasebe'), (3, 'Depo')");
        sql(QStringLiteral(
            "insert into personel (ID, KartNo, Adi, Soyadi, SicilNo, Departman, TCKimlikNo, DogumTarihi, "
            "CocukSayisi, Cinsiyeti, BankaAdi) values "
            "(1, '0001', 'Ali', 'Yılmaz', 'S1', 1, '11111111110', '1980-05-01', 2, 2, 'Ziraat'), "
            "(2, '0002', 'Ayşe', 'Kaya', 'S2', 2, '22222222220', '1990-02-03', 1, 1, 'Halk'), "
            "(3, '0003', 'Can', 'Demir', 'S3', 1, '33333333330', NULL, 0, 2, NULL), "
            "(4, '0004', 'Deniz', 'Ak', 'S4', 3, '44444444440', '1970-01-01', 3, 1, 'Vakıf')"));
        // Ali: the newest wage on or before today counts (a later one does not), rounded to two
        // decimals; Ayşe: a wage of her own; Can: none; Deniz: outside the rights.
        sql(QStringLiteral("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values "
                           "(1, '2020-01-01', 900), (1, '%1', 1000.005), (1, '%2', 9999), (2, '2021-06-01', 2500.5), "
                           "(4, '2021-06-01', 4000)")
                .arg(bugun(), bugun(1)));
        m_datalar = hesapOturumu(m_db->settings(), 7);
        QVERIFY(m_datalar);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) { return m_secim; });
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        PersonelSecimi::setInterceptor({});
        AktifKullanici.sifirla();
        m_datalar.reset();
    }
    void init()
    {
        m_mesajlar.clear();
        m_secim = {};
        QFile::remove(yerlesimDosyasi());
        tumHaklar();
    }

    // The person list: personal-file data blank and wages 0 where the person's group lacks
    // the right, figures (birth date, children) always; the newest wage up to today.
    void kisiListesiHaklari_data()
    {
        QTest::addColumn<bool>("tumGruplar");
        QTest::addColumn<QStringList>("beklenen");
        QTest::newRow("rights on every group")
            << true
            << QStringList{"0001|11111111110|1000.01|1980-05-01|2|1|1", "0002|22222222220|2500.5|1990-02-03|1|1|1",
                           "0003|33333333330|0|-|0|1|1", "0004|44444444440|4000|1970-01-01|3|1|1"};
        QTest::newRow("by department") << false
                                       << QStringList{"0001|-|1000.01|1980-05-01|2|0|1",
                                                      "0002|22222222220|0|1990-02-03|1|1|0", "0003|-|0|-|0|0|1"};
    }
    void kisiListesiHaklari()
    {
        QFETCH(bool, tumGruplar);
        QFETCH(QStringList, beklenen);
        if (tumGruplar)
            tumHaklar();
        else
            departmanHaklari();
        QCOMPARE(kisiListesi({"KartNo", "TCKimlikNo", "AylikMaasi", "DogumTarihi", "CocukSayisi", OzlukHakkiAlani,
                              UcretHakkiAlani}),
                 beklenen);
    }

    // The layout file: shown columns by their saved Index; no file (or none of the columns in
    // it) gives the design layout; hidden ones, a negative Index and the id are not shown.
    void yerlesimOku_data()
    {
        QTest::addColumn<QByteArray>("dosya");
        QTest::addColumn<QStringList>("alanlar");
        const QStringList tasarim = {"KartNo",   "Adi",           "SicilNo",      "Soyadi", "KanGrubu",
                                     "BankaAdi", "BankaSubeKodu", "BankaHesapNo", "IBAN"};
        QTest::newRow("no file") << QByteArray() << tasarim;
        QTest::newRow("no column of the report") << QByteArray("[Baska]\r\nVisible=1\r\nIndex=0\r\n") << tasarim;
        QTest::newRow("by index")
            << QByteArray("[v_PersonelSoyadi]\r\nVisible=1\r\nIndex=2\r\n[v_PersonelAylikMaasi]\r\nVisible=1\r\n"
                          "Index=0\r\n[v_PersonelKartNo]\r\nVisible=1\r\nIndex=1\r\n")
            << QStringList{"AylikMaasi", "KartNo", "Soyadi"};
        QTest::newRow("hidden, negative and the id left out")
            << QByteArray("[v_PersonelAdi]\r\nVisible=0\r\nIndex=0\r\n[v_PersonelKartNo]\r\nVisible=1\r\nIndex=-1\r\n"
                          "[v_PersonelID]\r\nVisible=1\r\nIndex=0\r\n[v_PersonelTCKimlikNo]\r\nVisible=1\r\n"
                          "Index=3\r\n")
            << QStringList{"TCKimlikNo"};
        QTest::newRow("index above 100 goes last")
            << QByteArray("[v_PersonelIBAN]\r\nVisible=1\r\nIndex=150\r\n[v_personeladi]\r\nvisible=1\r\nindex=7\r\n")
            << QStringList{"Adi", "IBAN"};
    }
    void yerlesimOku()
    {
        QFETCH(QByteArray, dosya);
        QFETCH(QStringList, alanlar);
        if (!dosya.isEmpty())
            QVERIFY(dosyaYaz(yerlesimDosyasi(), dosya));
        QCOMPARE(YerlesimOku(yerlesimDosyasi()), alanlar);
    }

    // What is written reads back; every column gets its section.
    void yerlesimYazOkur()
    {
        const QStringList alanlar = {"IBAN", "AylikMaasi", "KartNo", "DogumTarihi"};
        QString hata;
        QVERIFY2(YerlesimYaz(yerlesimDosyasi(), alanlar, &hata), qPrintable(hata));
        QCOMPARE(YerlesimOku(yerlesimDosyasi()), alanlar);
        const QString metin = QString::fromUtf8(dosyaOku(yerlesimDosyasi()));
        QCOMPARE(metin.count(QStringLiteral("[v_Personel")), Sutunlar().size());
        QVERIFY(metin.contains(QStringLiteral("[v_PersonelAdi]\r\nVisible=0\r\n")));
    }

    // The HTML's cells by the column's kind and the rights of the row's group.
    void htmlHucreleri_data()
    {
        QTest::addColumn<int>("etiket");
        QTest::addColumn<bool>("tumGruplar");
        QTest::addColumn<bool>("hak");
        QTest::addColumn<QString>("hucre");
        const QString duz = R"(<td  align="left"><P CLASS="Baslik">x</P></td>)";
        const QString bosluklu = R"(<td  align="left"><P CLASS="Baslik">x&nbsp;</P></td>)";
        const QString bos = R"(<td><P CLASS="Baslik"></P></td>)";
        QTest::newRow("every group: personal data") << int(OzlukBilgisi) << true << false << duz;
        QTest::newRow("every group: wage") << int(Ucret) << true << false << duz;
        QTest::newRow("basic data") << int(TemelBilgi) << false << false << bosluklu;
        QTest::newRow("personal data, right") << int(OzlukBilgisi) << false << true << bosluklu;
        QTest::newRow("personal data, no right") << int(OzlukBilgisi) << false << false << bos;
        QTest::newRow("wage, right") << int(Ucret) << false << true << duz;
        QTest::newRow("wage, no right") << int(Ucret) << false << false
                                        << QString(R"(<td><P  align="left" CLASS="Baslik">0,00</P></td>)");
        QTest::newRow("figure, right") << int(OzlukSayisi) << false << true << duz;
        QTest::newRow("figure, no right") << int(OzlukSayisi) << false << false << bos;
    }
    void htmlHucreleri()
    {
        QFETCH(int, etiket);
        QFETCH(bool, tumGruplar);
        QFETCH(bool, hak);
        QFETCH(QString, hucre);
        HtmlGirdisi g;
        g.tumGruplar = tumGruplar;
        g.sutunlar = {{QStringLiteral("Sütun"), Etiket(etiket), Qt::AlignLeft}};
        g.satirlar = {{{QStringLiteral("x")}, hak, hak}};
        const QString html = Html(g);
        QVERIFY2(html.contains(QStringLiteral("\r\n<tr>") + hucre + QStringLiteral("</tr>\r\n")), qPrintable(html));
    }

    // Three persons: the bar after each row, the footer's count, the header of the shown
    // columns; texts of the rows are escaped.
    void htmlSayacVeIlerleme()
    {
        HtmlGirdisi g;
        g.tumGruplar = true;
        g.an = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
        g.sutunlar = {{QStringLiteral("Adı"), TemelBilgi, Qt::AlignLeft},
                      {QStringLiteral("Aylık Ücreti"), Ucret, Qt::AlignRight}};
        g.satirlar = {{{QStringLiteral("A<b>"), QStringLiteral("1,00")}, true, true},
                      {{QStringLiteral("B"), QStringLiteral("2,00")}, true, true},
                      {{QStringLiteral("C & D"), QStringLiteral("3,00")}, true, true}};
        QList<int> bar;
        const QString html = Html(g, [&bar](int y) { bar << y; });
        QCOMPARE(bar, (QList<int>{33, 66, 100}));
        QVERIFY(html.contains(QStringLiteral("<p align=\"left\"><b>3</b> adet personel listelendi.</p>\r\n")));
        QVERIFY(html.contains(QStringLiteral("Düzenleme Tarihi: 09.03.2026 14:05:07")));
        QVERIFY(html.contains(QStringLiteral("<tr><th><P CLASS=\"Baslik\"><b>Adı&nbsp;</b></P></th><th><P "
                                             "CLASS=\"Baslik\"><b>Aylık Ücreti&nbsp;</b></P></th></tr>")));
        QVERIFY(html.contains(QStringLiteral("<td  align=\"right\"><P CLASS=\"Baslik\">3,00</P></td>")));
        QVERIFY(html.contains(QStringLiteral(">A&lt;b&gt;<")));
        QVERIFY(html.contains(QStringLiteral(">C &amp; D<")));
        QVERIFY(html.startsWith(QStringLiteral("<html>\r\n<head>\r\n")));
        QVERIFY(html.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
        std::atomic<bool> dur{true};
        QVERIFY(Html(g, {}, &dur).isEmpty());
    }

    // The form of a user without personal-data rights in department 1: the grid blanks that
    // person's TC number but shows the birth date; the HTML blanks both; the wage the user may
    // not see shows "0,00"; the chosen columns are kept when the form closes.
    void formHaklarlaRaporCikarir()
    {
        departmanHaklari();
        TOzlukRaporForm f;
        f.setGorunenAlanlar({"KartNo", "Adi", "TCKimlikNo", "DogumTarihi", "AylikMaasi", "Departman"});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Personel Özlük Raporu"));
        QCOMPARE(gridRows(f.v_Personel),
                 (QStringList{"0001|Ali||01.05.1980|1.000,01|Üretim", "0002|Ayşe|22222222220|03.02.1990|0,00|Muhasebe",
                              "0003|Can|||0,00|Üretim"}));
        QVERIFY(raporCikar(f));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const QString &h = f.RaporHtml;
        const auto satir = [](const QStringList &hucreler) {
            return QStringLiteral("<tr>") + hucreler.join(QString()) + QStringLiteral("</tr>");
        };
        const auto metin = [](const QString &x, const char *hiza = "left") {
            return QStringLiteral("<td  align=\"%1\"><P CLASS=\"Baslik\">%2&nbsp;</P></td>")
                .arg(QLatin1String(hiza), x);
        };
        const auto deger = [](const QString &x) {
            return QStringLiteral("<td  align=\"left\"><P CLASS=\"Baslik\">%1</P></td>").arg(x);
        };
        const QString bos = QStringLiteral("<td><P CLASS=\"Baslik\"></P></td>");
        const QString ucret = QStringLiteral("<td  align=\"right\"><P CLASS=\"Baslik\">1.000,01</P></td>");
        const QString ucretYok = QStringLiteral("<td><P  align=\"right\" CLASS=\"Baslik\">0,00</P></td>");
        QVERIFY2(h.contains(satir({metin("0001"), metin("Ali"), bos, bos, ucret, metin("Üretim")})), qPrintable(h));
        QVERIFY2(h.contains(satir({metin("0002"), metin("Ayşe"), metin("22222222220"), deger("03.02.1990"), ucretYok,
                                   metin("Muhasebe")})),
                 qPrintable(h));
        QVERIFY(h.contains(QStringLiteral("<b>3</b> adet personel listelendi.")));
        QCOMPARE(YerlesimOku(yerlesimDosyasi()),
                 (QStringList{"KartNo", "Adi", "TCKimlikNo", "DogumTarihi", "AylikMaasi", "Departman"}));
    }

    // Empty numbers are empty cells in the HTML, as the grid draws them: not "0", nor the
    // character 0 that an empty TINYINT column reads as.
    void bosSayilarBos()
    {
        tumHaklar();
        sql("update personel set BakimiGerekliKisiSayisi = if(ID = 1, 2, null), CocukSayisi = if(ID = 3, null, "
            "CocukSayisi)");
        TOzlukRaporForm f;
        f.setGorunenAlanlar({"KartNo", "CocukSayisi", "BakimiGerekliKisiSayisi"});
        QVERIFY(raporCikar(f));
        const QString &h = f.RaporHtml;
        sql("update personel set BakimiGerekliKisiSayisi = null, CocukSayisi = if(ID = 3, 0, CocukSayisi)");
        const QString sayi = QStringLiteral("<td  align=\"right\"><P CLASS=\"Baslik\">%1</P></td>");
        QVERIFY2(h.contains(QStringLiteral("<tr><td  align=\"left\"><P CLASS=\"Baslik\">0003</P></td>") + sayi.arg("") +
                            sayi.arg("") + QStringLiteral("</tr>")),
                 qPrintable(h));
        QVERIFY(h.contains(QStringLiteral("0001</P></td>") + sayi.arg("2") + sayi.arg("2") + QStringLiteral("</tr>")));
        QVERIFY(!h.contains(QChar(0)));
    }

    // "Personel Seçimi" keeps the chosen persons; choosing nobody, or cancelling, shows all again.
    void personelSecimi()
    {
        TOzlukRaporForm f;
        f.setGorunenAlanlar({"KartNo"});
        QCOMPARE(gridRows(f.v_Personel), (QStringList{"0001", "0002", "0003", "0004"}));
        m_secim = {true, {4, 2}, {}};
        f.PersonelSecButonClick();
        QCOMPARE(gridRows(f.v_Personel), (QStringList{"0002", "0004"}));
        m_secim = {true, {}, {}};
        f.PersonelSecButonClick();
        QCOMPARE(gridRows(f.v_Personel).size(), 4);
        m_secim = {true, {3}, {}};
        f.PersonelSecButonClick();
        m_secim = {false, {}, {}};
        f.PersonelSecButonClick();
        QCOMPARE(gridRows(f.v_Personel).size(), 4);
        QVERIFY(m_mesajlar.isEmpty());
    }

    // The column list: ticking and moving a column changes the grid and what the report lists;
    // the layout file is read when the form opens.
    void sutunListesi()
    {
        QVERIFY(dosyaYaz(yerlesimDosyasi(), "[v_PersonelSoyadi]\r\nVisible=1\r\nIndex=1\r\n[v_PersonelKartNo]\r\n"
                                            "Visible=1\r\nIndex=0\r\n"));
        TOzlukRaporForm f;
        QCOMPARE(f.gorunenAlanlar(), (QStringList{"KartNo", "Soyadi"}));
        QCOMPARE(f.SutunListesi->count(), Sutunlar().size() - 1); // not the id
        QCOMPARE(gridRows(f.v_Personel).first(), QStringLiteral("0001|Yılmaz"));
        QList<QListWidgetItem *> ad = f.SutunListesi->findItems(QStringLiteral("Adı"), Qt::MatchExactly);
        QCOMPARE(ad.size(), 1);
        ad[0]->setCheckState(Qt::Checked);
        QCOMPARE(gridRows(f.v_Personel).first(), QStringLiteral("0001|Yılmaz|Ali"));
        // Dragged to the top.
        const int satir = f.SutunListesi->row(ad[0]);
        QVERIFY(f.SutunListesi->model()->moveRow(QModelIndex(), satir, QModelIndex(), 0));
        QCOMPARE(f.gorunenAlanlar(), (QStringList{"Adi", "KartNo", "Soyadi"}));
        QCOMPARE(gridRows(f.v_Personel).first(), QStringLiteral("Ali|0001|Yılmaz"));
        QVERIFY(raporCikar(f));
        QVERIFY(f.RaporHtml.contains(QStringLiteral("<th><P CLASS=\"Baslik\"><b>Adı&nbsp;</b></P></th><th><P "
                                                    "CLASS=\"Baslik\"><b>Kart No&nbsp;</b></P></th>")));
    }

    // A list longer than the first screen: the form closes at once with the first rows (the
    // beginning the viewer shows of the whole), reads the rest in turns of the event loop and
    // makes the same HTML as the rows read all at once through the grid and put into Html();
    // for a user with rights by group too.
    void uzunListeParcaParca_data()
    {
        QTest::addColumn<bool>("tumGruplar");
        QTest::newRow("every group") << true;
        QTest::newRow("rights by department") << false;
    }
    void uzunListeParcaParca()
    {
        QFETCH(bool, tumGruplar);
        if (tumGruplar)
            tumHaklar();
        else
            departmanHaklari();
        QStringList kisiler;
        for (int i = 1; i <= 150; ++i)
            kisiler << QStringLiteral("(%1, 'U%2', 'Ad %2 <&>', 'Soyad', %3, '5%2', %4)")
                           .arg(1000 + i)
                           .arg(i, 3, 10, QLatin1Char('0'))
                           .arg(1 + i % 2)
                           .arg(i % 4 == 0 ? QStringLiteral("null") : QString::number(i % 3));
        sql(QStringLiteral(
                "insert into personel (ID, KartNo, Adi, Soyadi, Departman, TCKimlikNo, CocukSayisi) values ") +
            kisiler.join(u','));
        sql("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) select ID, '2020-01-01', ID * 10.5 "
            "from personel where ID > 1000");
        const auto temizle = qScopeGuard([this] {
            sql("delete from personel_ucretleri where PersonelID > 1000");
            sql("delete from personel where ID > 1000");
        });
        TOzlukRaporForm f;
        f.setGorunenAlanlar({"KartNo", "Adi", "TCKimlikNo", "CocukSayisi", "AylikMaasi", "Departman"});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        // The rows read all at once through the grid, as the report was made before.
        QVERIFY(f.kisiler()->fetchAll());
        HtmlGirdisi g;
        g.tumGruplar = tumGruplar;
        const QList<int> sutunlar = f.v_Personel->shownColumns();
        const QAbstractItemModel *gorunum = f.v_Personel->proxy();
        for (int c : sutunlar) {
            const Sutun *s = SutunBul(f.kisiler()->fieldNames().value(c));
            g.sutunlar << HtmlSutunu{gorunum->headerData(c, Qt::Horizontal).toString(), s->etiket,
                                     s->tur == Sutun::Sayi ? Qt::AlignRight : Qt::AlignLeft};
        }
        const int n = f.v_Personel->shownRowCount();
        QVERIFY(n > 100);
        for (int r = 0; r < n; ++r) {
            HtmlSatiri satir;
            for (int c : sutunlar) {
                const QVariant v = gorunum->index(r, c).data();
                satir.hucreler << (v.isNull() ? QString() : v.toString());
            }
            const int kaynak = f.v_Personel->sourceRow(r);
            satir.ozlukGor = f.kisiler()->value(kaynak, f.kisiler()->fieldIndex(OzlukHakkiAlani)).toInt() == 1;
            satir.ucretGor = f.kisiler()->value(kaynak, f.kisiler()->fieldIndex(UcretHakkiAlani)).toInt() == 1;
            g.satirlar << satir;
        }

        QSignalSpy ilk(&f, &TOzlukRaporForm::ilkSatirlar);
        QSignalSpy bitti(&f, &TOzlukRaporForm::bitti);
        f.RaporCikarButonClick();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(f.hazirlaniyor());
        QCOMPARE(ilk.size(), 1);
        QCOMPARE(bitti.size(), 0);
        f.RaporCikarButonClick(); // a second click meanwhile starts nothing
        QVERIFY(bitti.wait(20000));
        QCOMPARE(bitti.size(), 1);
        QVERIFY(bitti.at(0).at(0).toBool());
        QVERIFY(!f.hazirlaniyor());
        // The time of the report is the form's own.
        const QString &h = f.RaporHtml;
        const qsizetype zaman = h.indexOf(QStringLiteral("Düzenleme Tarihi: ")) + 18;
        g.an = QDateTime::fromString(h.mid(zaman, 19), QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        QVERIFY(g.an.isValid());
        QCOMPARE(h, Html(g));
        QVERIFY(h.contains(QStringLiteral("<b>%1</b> adet personel listelendi.").arg(n)));
        QVERIFY(h.contains(QStringLiteral("Ad 150 &lt;&amp;&gt;")));
        const QString bas = ilk.at(0).at(0).toString();
        QVERIFY(h.startsWith(bas));
        QVERIFY(!bas.contains(QStringLiteral("U150")));
        QCOMPARE(RaporBelgesi::Bas(bas), RaporBelgesi::Bas(h));
    }

    // On the reports screen the report's first rows are shown as soon as the form closes (the
    // preview not allowed yet, another report not started), the whole when it is made.
    void raporEkranindaIlkSatirlar()
    {
        yuzYirmiKisi();
        const auto temizle = qScopeGuard([this] { sql("delete from personel where ID > 1000"); });
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.ProgramKlasoru = m_program.path();
        rapor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rapor));
        const auto geriAl =
            raporuDialogsuzCikar([](TOzlukRaporForm &f) { f.setGorunenAlanlar({"KartNo", "Adi", "Soyadi", "Departman"}); });
        rapor.OzlukRaporItemClick();
        QVERIFY(rapor.html->isVisibleTo(&rapor));
        QVERIFY(rapor.html->toPlainText().contains(QStringLiteral("Ad 001")));
        QVERIFY(!rapor.html->toPlainText().contains(QStringLiteral("Ad 120")));
        QVERIFY(rapor.html->HazirlikBar->isVisible());
        QCOMPARE(rapor.html->HazirlikBar->value(), 60 * 100 / 124); // the first rows' share
        QVERIFY(!rapor.RaporGosterildi);
        QVERIFY(rapor.calisiyor());
        QTRY_VERIFY_WITH_TIMEOUT(rapor.RaporGosterildi, 20000);
        QVERIFY(!rapor.calisiyor());
        QVERIFY(rapor.GorunenHtml.contains(QStringLiteral("<b>124</b> adet personel listelendi.")));
        QCOMPARE(rapor.html->kaynak(), rapor.GorunenHtml);
        QSignalSpy hazir(rapor.html, &RaporGoruntuleyici::hazirlandi);
        QVERIFY(rapor.html->hazir() || hazir.wait(20000));
        QVERIFY(rapor.html->toPlainText().contains(QStringLiteral("Ad 120")));
    }

    // İptal beside the bar while the rows are read: the reading stops, no report is made, the
    // viewer shows what it showed before (a report, or nothing), and another report may start.
    void raporEkranindaIptal_data()
    {
        QTest::addColumn<bool>("oncekiRapor");
        QTest::newRow("a report shown before") << true;
        QTest::newRow("nothing shown before") << false;
    }
    void raporEkranindaIptal()
    {
        QFETCH(bool, oncekiRapor);
        yuzYirmiKisi();
        const auto temizle = qScopeGuard([this] { sql("delete from personel where ID > 1000"); });
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.ProgramKlasoru = m_program.path();
        rapor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rapor));
        QStringList alanlar = {"KartNo", "Adi"};
        const auto geriAl = raporuDialogsuzCikar([&alanlar](TOzlukRaporForm &f) { f.setGorunenAlanlar(alanlar); });
        QString once;
        if (oncekiRapor) {
            rapor.OzlukRaporItemClick();
            QTRY_VERIFY_WITH_TIMEOUT(rapor.RaporGosterildi && !rapor.calisiyor(), 20000);
            once = rapor.GorunenHtml;
        }
        alanlar = QStringList{"KartNo", "Adi", "Soyadi", "Departman"};
        rapor.OzlukRaporItemClick();
        QVERIFY(rapor.calisiyor());
        QVERIFY(rapor.html->IptalButon->isVisible());
        QVERIFY(rapor.html->toPlainText().contains(QStringLiteral("Soyad 001")));
        rapor.html->IptalButon->click();
        QVERIFY(!rapor.calisiyor());
        QVERIFY(!rapor.html->IptalButon->isVisible());
        QVERIFY(!rapor.html->HazirlikBar->isVisible() || oncekiRapor);
        QCOMPARE(rapor.RaporGosterildi, oncekiRapor);
        QCOMPARE(rapor.GorunenHtml, once);
        QCOMPARE(rapor.html->kaynak(), once);
        QVERIFY(!rapor.html->toPlainText().contains(QStringLiteral("Soyad 001")));
        // Nothing more comes of the stopped reading.
        QTest::qWait(200);
        QCOMPARE(rapor.GorunenHtml, once);
        QVERIFY(!rapor.html->toPlainText().contains(QStringLiteral("Soyad 001")));

        // The next one runs to its end.
        rapor.OzlukRaporItemClick();
        QTRY_VERIFY_WITH_TIMEOUT(rapor.RaporGosterildi && !rapor.calisiyor(), 20000);
        QVERIFY(rapor.GorunenHtml.contains(QStringLiteral("<b>124</b> adet personel listelendi.")));
        QVERIFY(rapor.GorunenHtml.contains(QStringLiteral("Soyad 120")));
    }

    // On the reports screen the item opens the report; its HTML fills the viewer and allows the
    // preview, but "Ana Sayfaya Kopyala" still copies the last script report.
    void raporEkranindanAcilir()
    {
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.ProgramKlasoru = m_program.path();
        rapor.Motor->SonRaporCiktisi = QStringLiteral("<p>son betik</p>");
        QString kopyalanan;
        TRaporForm::anaSayfayaKopyala = [&kopyalanan](const QString &m) { kopyalanan = m; };
        bool gosterildi = false;
        TRaporForm::ozlukRaporu = [this, &gosterildi](TOzlukRaporForm &f) {
            gosterildi = true;
            f.setGorunenAlanlar({"KartNo", "Soyadi"});
            return raporCikar(f);
        };
        QVERIFY(rapor.OzlukRaporItem->isEnabled());
        rapor.OzlukRaporItem->click();
        QVERIFY(gosterildi);
        QVERIFY(rapor.RaporGosterildi);
        QVERIFY(rapor.html->isVisibleTo(&rapor));
        QVERIFY(rapor.GorunenHtml.contains(QStringLiteral("<b>4</b> adet personel listelendi.")));
        QVERIFY(rapor.html->toPlainText().contains(QStringLiteral("Yılmaz")));
        rapor.AnaSayfayaKopyala1Click();
        QCOMPARE(kopyalanan, QStringLiteral("<p>son betik</p>"));

        // Closed without a report: the viewer keeps what it showed.
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &) { return false; };
        rapor.OzlukRaporItemClick();
        QVERIFY(rapor.GorunenHtml.contains(QStringLiteral("<b>4</b> adet personel listelendi.")));
        TRaporForm::ozlukRaporu = [](TOzlukRaporForm &f) { return f.exec() == QDialog::Accepted; };
        TRaporForm::anaSayfayaKopyala = {};
    }

    // The demo workplace on the form, for a person to look at.
    void demoEkrani()
    {
        QString hata;
        QVERIFY2(demoOturumu(m_db, m_datalar, &hata), qPrintable(hata));
        TOzlukRaporForm f;
        f.setGorunenAlanlar({"KartNo", "Adi", "Soyadi", "Departman", "GirisTarihi", "AylikMaasi", "TCKimlikNo",
                             "Cinsiyeti", "KanGrubu"});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.v_Personel->shownRowCount() > 0);
        QVERIFY(!saveScreenshot(&f).isEmpty());
        f.close();

        // The report on the reports screen, as a clerk gets it.
        TRaporForm rapor(nullptr, QStringLiteral("Baglanti"));
        rapor.setObjectName(QStringLiteral("OzlukRaporHtml"));
        rapor.ProgramKlasoru = m_program.path();
        rapor.resize(1400, 900);
        rapor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rapor));
        const auto geriAl = raporuDialogsuzCikar([](TOzlukRaporForm &) {});
        rapor.OzlukRaporItemClick();
        QTRY_VERIFY_WITH_TIMEOUT(rapor.RaporGosterildi, 20000);
        QSignalSpy hazir(rapor.html, &RaporGoruntuleyici::hazirlandi);
        QVERIFY(rapor.html->hazir() || hazir.wait(60000));
        QVERIFY(rapor.html->toPlainText().contains(QStringLiteral("adet personel listelendi")));
        QVERIFY(!saveScreenshot(&rapor).isEmpty());
    }
};

QTEST_MAIN(tst_OzlukRapor)
#include "tst_ozlukrapor.moc"
