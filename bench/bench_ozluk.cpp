// rvbench ozluk: the personnel-file report and the movement report screen over N persons
// (default 2,000) with every personal field filled and a year of monthly wages each, for a user
// whose rights go by department (so the blanking of personal data and wages runs on the server).
// Prints the time to open the report with every column shown, to scroll it to the last person, a
// move of the current person, "Rapor Çıkar" up to its HTML and that HTML in the reports viewer
// (first page, whole report, how long the screen stood still, memory), the same on the main
// window's page by "Ana Sayfaya Kopyala", against Qt's rich-text browser that showed both before,
// and how long the program takes to end while the longest report is being laid out; the movement report screen opened,
// a search typed letter by letter and a company chosen; against a plain read of the same persons and the "SELECT 1"
// round trip of the same run.
#include "attendance/HareketRaporUnit.h"
#include "attendance/OzlukRaporDeposu.h"
#include "attendance/OzlukRaporUnit.h"
#include "attendance/RaporBelgesi.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporUnit.h"
#include "bench/BenchRegistry.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/RaporBaglantisi.h"
#include "platform/db/Database.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

namespace {

bool tohumla(QSqlDatabase db, int kisi, QTextStream &out)
{
    QStringList sql = {"insert into sirketler (id, Adi) values (1, 'Merkez'), (2, 'Fabrika')",
                       "insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Muhasebe'), (3, 'Satış')"};
    QStringList kisiler, ucretler;
    for (int i = 1; i <= kisi; ++i) {
        kisiler << QStringLiteral("(%1, '%2', 'Ad%1', 'Soyad%1', 'S%1', %3, %4, '2020-01-01', '%5', '1234567', "
                                  "'Kadıköy', 'Baba', 'Ana', 'İstanbul', '1985-04-0%6', 'Cad. No %1', 'Kadıköy', "
                                  "'İstanbul', '02120000000', '05320000000', 'kisi%1@firma.com.tr', %7, 1, 2, 5, "
                                  "'A Rh+', 'Ziraat', '1234', '%1', 'TR%8')")
                       .arg(i)
                       .arg(i, 6, 10, QLatin1Char('0'))
                       .arg(1 + i % 2)
                       .arg(1 + i % 3)
                       .arg(10000000000LL + i)
                       .arg(1 + i % 9)
                       .arg(1 + i % 2)
                       .arg(i, 24, 10, QLatin1Char('0'));
        for (int ay = 1; ay <= 12; ++ay)
            ucretler << QStringLiteral("(%1, '2026-%2-01', %3.50)")
                            .arg(i)
                            .arg(ay, 2, 10, QLatin1Char('0'))
                            .arg(30000 + ay * 100);
    }
    const auto toplu = [&sql](const QString &bas, const QStringList &degerler) {
        for (int i = 0; i < degerler.size(); i += 2000)
            sql << bas + degerler.mid(i, 2000).join(',');
    };
    toplu("insert into personel (ID, KartNo, Adi, Soyadi, SicilNo, Kurum, Departman, GirisTarihi, TCKimlikNo, "
          "VergiNo, VergiDairesi, BabaAdi, AnaAdi, DogumYeri, DogumTarihi, Adresi, Adres_ILCE, Adres_IL, TelefonNo, "
          "CepTelNo, EMailAdresi, Cinsiyeti, MedeniDurumu, CocukSayisi, OgrenimDurumu, KanGrubu, BankaAdi, "
          "BankaSubeKodu, BankaHesapNo, IBAN) values ",
          kisiler);
    toplu("insert into personel_ucretleri (PersonelID, Tarih, AylikUcreti) values ", ucretler);
    for (const QString &s : std::as_const(sql)) {
        QString hata;
        if (!Db::exec(db, s, {}, &hata)) {
            out << "error: " << hata << Qt::endl;
            return false;
        }
    }
    out << "seeded: " << kisi << " persons with every personal field and " << ucretler.size() / kisi
        << " monthly wages each" << Qt::endl;
    return true;
}

// Rights by department: 1 everything, 2 no personal data, 3 no wages.
void haklar(TDatalar &d)
{
    AktifKullanici.sifirla();
    AktifKullanici.AktifKullaniciID = 1;
    AktifKullanici.AktifYetkiGruplamaTipi = 2;
    d.IslemYetkiTablo.temizle();
    for (int id = 1; id <= 3; ++id) {
        IslemYetkiSatiri s;
        s.id = id;
        s.PersonelGor = 1;
        s.OzlukGor = id != 2;
        s.UcretGor = id != 3;
        d.IslemYetkiTablo.ekle(s);
    }
}

double gecen(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QString ms(double v)
{
    return msText(v) + QStringLiteral(" ms");
}

// "Rapor Çıkar" on a form with these columns, its first rows shown in a viewer as the reports
// screen shows them: the time up to the first rows on the screen, up to the whole HTML, and the
// longest the screen stood still meanwhile (the longest turn of its event loop).
struct Cikarma {
    double ilkSatirlar = 0, html = 0, duraklama = 0;
};

Cikarma raporCikar(TOzlukRaporForm *f, const QStringList &alanlar, RaporGoruntuleyici &v)
{
    f->setGorunenAlanlar(alanlar);
    Cikarma c;
    QElapsedTimer t, tur;
    const auto ilk = QObject::connect(f, &TOzlukRaporForm::ilkSatirlar, &v, [&](const QString &h) {
        v.setHtmlBasi(h);
        v.viewport()->repaint();
        c.ilkSatirlar = gecen(t);
    });
    const auto yuzde = QObject::connect(f, &TOzlukRaporForm::ilerleme, &v, &RaporGoruntuleyici::setOkunan);
    QEventLoop bekle;
    QObject::connect(f, &TOzlukRaporForm::bitti, &bekle, &QEventLoop::quit);
    QTimer tik;
    QObject::connect(&tik, &QTimer::timeout, [&] {
        c.duraklama = std::max(c.duraklama, gecen(tur));
        tur.restart();
    });
    t.start();
    f->RaporCikarButonClick();
    tur.start();
    tik.start(10);
    bekle.exec();
    c.duraklama = std::max(c.duraklama, gecen(tur));
    c.html = gecen(t);
    if (c.ilkSatirlar == 0) {
        // Made at once: the whole is what the viewer shows first.
        v.setHtml(f->RaporHtml);
        v.viewport()->repaint();
        c.ilkSatirlar = gecen(t);
    }
    QObject::disconnect(ilk);
    QObject::disconnect(yuzde);
    return c;
}

// A report's HTML in a viewer as the reports screen shows it: the first page on the screen,
// the whole report laid out and shown, the longest the screen stood still meanwhile (the
// longest turn of its event loop), and the peak memory above that before.
struct Goruntuleme {
    double ilkSayfa = 0, tamami = 0, duraklama = 0;
    long bellekKiB = 0;
};

// The viewer `v` on the screen, then the HTML put into it and its first page painted.
template <class Goruntu> double ilkSayfasi(Goruntu &v, const QString &html, QElapsedTimer &t)
{
    v.resize(1200, 800);
    v.show();
    QApplication::processEvents();
    t.start();
    v.setHtml(html);
    v.viewport()->repaint();
    return gecen(t);
}

// Where the report is shown: Qt's rich-text browser (the screens' and the main window's viewer
// before), the reports viewer, or the main window's page by "Ana Sayfaya Kopyala".
enum class Nerede { EskiTarayici, Goruntuleyici, AnaSayfa };

Goruntuleme goruntule(const QString &html, Nerede nerede, TDatalar &d, bool yalnizIlkSayfa = false)
{
    Goruntuleme g;
    resetPeakMemory();
    const long once = currentMemoryKiB();
    QElapsedTimer t, tur;
    if (nerede == Nerede::EskiTarayici) {
        // What the screens showed reports in before: Qt's rich-text browser, laid out at once.
        QTextBrowser v;
        v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        g.ilkSayfa = g.tamami = g.duraklama = ilkSayfasi(v, html, t);
        g.bellekKiB = peakMemoryKiB() - once;
        return g;
    }
    RaporGoruntuleyici tek;
    std::unique_ptr<TAnaForm> ana;
    RaporGoruntuleyici *v = &tek;
    if (nerede == Nerede::AnaSayfa) {
        ana = std::make_unique<TAnaForm>();
        ana->resize(1400, 900);
        ana->show();
        RaporEkraniniBagla(*ana, d);
        QApplication::processEvents();
        v = ana->html();
        t.start();
        TRaporForm::anaSayfayaKopyala(html);
        v->viewport()->repaint();
        g.ilkSayfa = gecen(t);
    } else {
        g.ilkSayfa = ilkSayfasi(tek, html, t);
        if (yalnizIlkSayfa) {
            // Closed before its event loop turns: the layout of the whole never starts.
            g.bellekKiB = peakMemoryKiB() - once;
            return g;
        }
    }
    // The screen's event loop meanwhile: a tick every 10 ms, the longest gap kept.
    QTimer tik;
    tur.start();
    QObject::connect(&tik, &QTimer::timeout, [&] {
        g.duraklama = std::max(g.duraklama, gecen(tur));
        tur.restart();
    });
    tik.start(10);
    QEventLoop bekle;
    QObject::connect(v, &RaporGoruntuleyici::hazirlandi, &bekle, &QEventLoop::quit);
    if (!v->hazir())
        bekle.exec();
    v->viewport()->repaint();
    g.tamami = gecen(t);
    g.bellekKiB = peakMemoryKiB() - once;
    return g;
}

// The wall clock in microseconds, the same for two processes.
qint64 mikrosaniye()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The program's end while a report is laid out, run as a program of its own (`rvbench ozluk
// --exit-while-laying-out <html file> before|now`): a viewer given the report, the event loop left
// at once. "before" ends as the program did (the layout thread waited for), "now" as it does.
// Prints the moment the event loop was left.
int cikisDenemesi(const QString &dosya, bool simdi)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    RaporGoruntuleyici v;
    v.resize(1200, 800);
    v.show();
    v.setHtml(QString::fromUtf8(f.readAll()));
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    const int kod = QCoreApplication::exec();
    QTextStream(stdout) << "quit " << mikrosaniye() << Qt::endl;
    if (simdi)
        RaporBelgesi::ProgramSonu(kod);
    return kod;
}

// How long the program took to end after its event loop was left with a layout under way.
double cikisSuresi(const QString &html, const QString &klasor, bool simdi)
{
    const QString dosya = QDir(klasor).filePath(QStringLiteral("rapor.html"));
    QFile f(dosya);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0)
        return -1;
    f.close();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("ozluk"), QStringLiteral("--exit-while-laying-out"), dosya,
             simdi ? QStringLiteral("now") : QStringLiteral("before")});
    if (!p.waitForFinished(120000))
        return -1;
    const qint64 son = mikrosaniye();
    const QByteArray cikti = p.readAllStandardOutput();
    const qsizetype i = cikti.indexOf("quit ");
    if (i < 0)
        return -1;
    return double(son - cikti.mid(i + 5).trimmed().toLongLong()) / 1000.0;
}

// Scrolls a grid to its last row, reading the rest of its dataset as a user's scrolling does.
double sonaKaydir(DataGrid *g, DatasetModel *k)
{
    QElapsedTimer t;
    t.start();
    QTableView *v = g->view();
    while (k->canFetchMore()) {
        v->scrollToBottom();
        QApplication::processEvents();
    }
    v->scrollToBottom();
    QApplication::processEvents();
    return gecen(t);
}

int ozluk(const QStringList &args)
{
    QTextStream out(stdout);
    if (args.size() == 3 && args[0] == QLatin1String("--exit-while-laying-out"))
        return cikisDenemesi(args[1], args[2] == QLatin1String("now"));
    // --quick: "Rapor Çıkar" and each report's first page in the reports viewer only.
    QStringList secenekler = args;
    const bool hizli = secenekler.removeAll(QStringLiteral("--quick")) > 0;
    int kisi = 2000;
    if (!personsCountArg(secenekler, QStringLiteral("ozluk"), &kisi, out))
        return 2;
    QTemporaryDir klasor;
    ProgramFolder::setPath(klasor.path());
    TestDatabase tohum(TestDatabase::Initial, QStringLiteral("benchozluk"));
    if (!tohum.isValid()) {
        out << "error: " << tohum.error() << Qt::endl;
        return 1;
    }
    if (!tohumla(tohum.db(), kisi, out))
        return 1;
    TDatalar d;
    if (!benchBaglan(d, tohum.settings(), out, false))
        return 1;
    haklar(d);
    QSqlDatabase db = d.Baglanti.db();
    const double birSelect = selectOneMicros(db);

    // The baseline: the same persons, every column, read plainly.
    QElapsedTimer t;
    t.start();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        Db::run(db, &q, QStringLiteral("select * from personel order by KartNo"));
        int n = 0;
        while (q.next())
            ++n;
    }
    const double duzOkuma = gecen(t);
    resetPeakMemory();

    // The personnel-file report with every column shown.
    QStringList hepsi;
    for (const OzlukRaporDeposu::Sutun &s : OzlukRaporDeposu::Sutunlar())
        hepsi << s.alan;
    t.restart();
    auto *f = new TOzlukRaporForm(nullptr, d.Baglanti.ad);
    f->setGorunenAlanlar(hepsi);
    f->resize(1400, 900);
    f->show();
    QApplication::processEvents();
    const double acilis = gecen(t);
    const int ilkOkunan = f->kisiler()->rowsRead();
    const double kaydirma = sonaKaydir(f->v_Personel, f->kisiler());
    QList<double> hamleler;
    QTableView *v = f->v_Personel->view();
    const int adim = std::max(1, f->kisiler()->recordCount() / 100);
    for (int i = 0; i < 100; ++i) {
        t.restart();
        v->setCurrentIndex(f->v_Personel->proxy()->index((i * adim + 7) % f->kisiler()->recordCount(), 1));
        QApplication::processEvents();
        hamleler << gecen(t);
    }
    std::sort(hamleler.begin(), hamleler.end());
    QStringList tasarim;
    for (const OzlukRaporDeposu::Sutun &s : OzlukRaporDeposu::Sutunlar())
        if (s.tasarimdaGorunur)
            tasarim << s.alan;
    struct Rapor {
        const char *ad;
        qsizetype sutun;
        Cikarma cikarma;
        QString metin;
    };
    QList<Rapor> raporlar;
    {
        RaporGoruntuleyici ekran;
        ekran.resize(1200, 800);
        ekran.show();
        QApplication::processEvents();
        for (const auto &[ad, alanlar] : {std::pair{"every column", hepsi}, std::pair{"the design columns", tasarim}}) {
            const Cikarma c = raporCikar(f, alanlar, ekran);
            raporlar << Rapor{ad, f->gorunenAlanlar().size(), c, f->RaporHtml};
            RaporBelgesi::Bekle();
            QApplication::processEvents();
        }
    }
    delete f;
    // A clerk's usual case: "Rapor Çıkar" on the form just opened, whose grid has read only the
    // rows it showed; the rest are read by key in the report's turns.
    Cikarma acilirAcilmaz;
    qsizetype acilirAcilmazKiB = 0, acilirAcilmazSutun = 0;
    {
        RaporGoruntuleyici ekran;
        ekran.resize(1200, 800);
        ekran.show();
        auto *yeni = new TOzlukRaporForm(nullptr, d.Baglanti.ad);
        yeni->setGorunenAlanlar(hepsi);
        yeni->resize(1400, 900);
        yeni->show();
        QApplication::processEvents();
        acilirAcilmaz = raporCikar(yeni, hepsi, ekran);
        acilirAcilmazSutun = yeni->gorunenAlanlar().size();
        acilirAcilmazKiB = yeni->RaporHtml.size() / 1024;
        delete yeni;
        RaporBelgesi::Bekle();
        QApplication::processEvents();
    }
    const auto cikarmaSatiri = [&out](const QString &ad, qsizetype sutun, qsizetype kiB, const Cikarma &c) {
        out << "\"Rapor Çıkar\", " << ad << " (" << sutun << "): first rows on the screen " << msGoal(c.ilkSatirlar)
            << ", its whole HTML (" << kiB << " KiB) " << ms(c.html) << ", screen still at most " << msGoal(c.duraklama)
            << Qt::endl;
    };
    if (hizli) {
        out << "persons: " << kisi << Qt::endl;
        for (const Rapor &r : std::as_const(raporlar))
            cikarmaSatiri(QString::fromLatin1(r.ad), r.sutun, r.metin.size() / 1024, r.cikarma);
        cikarmaSatiri(QStringLiteral("every column, on the form just opened"), acilirAcilmazSutun, acilirAcilmazKiB,
                      acilirAcilmaz);
        for (const Rapor &r : std::as_const(raporlar)) {
            const Goruntuleme g = goruntule(r.metin, Nerede::Goruntuleyici, d, true);
            out << "viewer, " << r.ad << " (" << r.metin.size() / 1024 << " KiB of HTML): report viewer: first page "
                << msGoal(g.ilkSayfa) << Qt::endl;
        }
        return 0;
    }

    // The movement report screen: opened, a search typed, a company chosen.
    t.restart();
    auto *h = new THareketRaporForm(nullptr, d.Baglanti.ad);
    h->show();
    QApplication::processEvents();
    const double hareketAcilis = gecen(t);
    QList<double> harfler;
    for (const QChar c : QStringLiteral("d1")) {
        t.restart();
        h->AraEdit->setText(h->AraEdit->text() + c);
        QApplication::processEvents();
        harfler << gecen(t);
    }
    t.restart();
    h->AraEdit->clear();
    h->SirketBox->setCurrentIndex(h->SirketBox->findText(QStringLiteral("Fabrika")));
    QApplication::processEvents();
    const double firma = gecen(t);
    const double hareketKaydirma = sonaKaydir(h->tv_Personel, h->kisiler());
    const int firmadaki = h->kisiler()->recordCount();
    delete h;
    const long tepe = peakMemoryKiB();

    out << "persons: " << kisi << "  read at opening: " << ilkOkunan << Qt::endl;
    out << "plain read of the same persons (select *): " << ms(duzOkuma) << Qt::endl;
    out << "open the personnel-file report, every column: " << msGoal(acilis) << Qt::endl;
    out << "scroll it to the last person: " << ms(kaydirma) << Qt::endl;
    out << "move the current person (100 moves): median " << ms(hamleler.at(49)) << ", p95 " << ms(hamleler.at(94))
        << ", max " << ms(hamleler.last()) << Qt::endl;
    for (const Rapor &r : std::as_const(raporlar))
        cikarmaSatiri(QString::fromLatin1(r.ad), r.sutun, r.metin.size() / 1024, r.cikarma);
    cikarmaSatiri(QStringLiteral("every column, on the form just opened"), acilirAcilmazSutun, acilirAcilmazKiB,
                  acilirAcilmaz);
    out << "open the movement report screen: " << msGoal(hareketAcilis) << Qt::endl;
    out << "search typed letter by letter: " << ms(harfler.value(0)) << ", " << ms(harfler.value(1)) << Qt::endl;
    out << "company chosen (" << firmadaki << " persons): " << ms(firma) << ", scrolled to its end "
        << ms(hareketKaydirma) << Qt::endl;
    out << "SELECT 1 round trip: " << QString::number(birSelect, 'f', 1) << " us" << Qt::endl;
    out << "peak memory of the two screens: " << tepe << " KiB" << Qt::endl;
    // The HTML in the reports viewer, and in the rich-text browser the screens used before.
    for (const Rapor &r : std::as_const(raporlar)) {
        out << "viewer, " << r.ad << " (" << r.metin.size() / 1024 << " KiB of HTML):" << Qt::endl;
        for (const auto &[nerede, ad] :
             {std::pair{Nerede::Goruntuleyici, "report viewer"},
              std::pair{Nerede::AnaSayfa, "main window's page (\"Ana Sayfaya Kopyala\")"},
              std::pair{Nerede::EskiTarayici, "rich-text browser (before, also the main window's page)"}}) {
            const Goruntuleme g = goruntule(r.metin, nerede, d);
            out << "  " << ad << ": first page " << msGoal(g.ilkSayfa) << ", whole report " << ms(g.tamami)
                << ", screen still at most " << ms(g.duraklama) << ", peak memory +" << g.bellekKiB << " KiB"
                << Qt::endl;
        }
    }
    // The program ended while the longest report is laid out.
    out << "program end with \"" << raporlar.first().ad << "\" being laid out: before "
        << ms(cikisSuresi(raporlar.first().metin, klasor.path(), false)) << ", now "
        << ms(cikisSuresi(raporlar.first().metin, klasor.path(), true)) << " from leaving the event loop" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("ozluk"), QStringLiteral("[--persons-count N]"), ozluk);

} // namespace
