/*
 * Tests the login dialog and everything a login sets up: checking the password against salted and
 * clear-text records, setting a first password, cancelling, failing to connect to the database,
 * program right profiles, group filters, changing user, the remembered-password token, the
 * database button, and the settings read from `genel_ayarlar`. Each dialog is driven by a
 * `modalda<T>` call made before the call that shows it. Message boxes are caught by an interceptor
 * into `m_mesajlar`. The callbacks of `GirisOrtami` record panel texts, command titles and two
 * flags. The fixture users are made once, and `init` rewrites the connection file and clears the
 * records before each test. `m_d` and `AktifKullanici` carry over from one test to the next.
 */
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GirisUnit.h"
#include "core/KullaniciDeposu.h"
#include "core/Parola.h"
#include "core/VeritabaniGirisUnit.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Modal.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

// `GirisSonucu` must be a registered meta type so it can be a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(GirisSonucu)

namespace {

// A low iteration count keeps the fixture quick; the stored record carries its own count.
QString ozet(const QString &parola)
{
    return Parola::ozetle(parola, 1000);
}

} // namespace

class TestGiris : public QObject
{
    Q_OBJECT
    TestDatabase m_db{TestDatabase::Initial, QStringLiteral("giris_test")};
    // Holds `Ayarlar.ini` and the machine secret file, both removed with the folder when the test
    // object ends.
    QTemporaryDir m_dir;
    // The one data module, made in `initTestCase` and deleted in `cleanupTestCase`. Every login
    // reuses it, so the state of the previous login is there when the next one starts.
    TDatalar *m_d = nullptr;
    QList<Mesaj::Istek> m_mesajlar;
    // Panel index to text as sent by `panelMetni`: 0 shows the user, 1 shows the database.
    QHash<int, QString> m_paneller;
    QHash<QString, QString> m_basliklar;
    bool m_mesaiPlani = false;
    bool m_yedekleme = false;

    QString ayarlar() const { return m_dir.filePath(QStringLiteral("Ayarlar.ini")); }
    QSqlDatabase db() const { return m_db.db(); }

    // Each call builds a fresh environment whose callbacks write into this object's records, so
    // `init` only has to clear the records.
    GirisOrtami ortam()
    {
        GirisOrtami o;
        o.ayarlarDosyasi = ayarlar();
        o.panelMetni = [this](int p, const QString &m) { m_paneller[p] = m; };
        o.komutBasligi = [this](const QString &k, const QString &b) { m_basliklar[k] = b; };
        o.mesaiPlaniGoster = [this] { m_mesaiPlani = true; };
        o.yedeklemeBaslat = [this] { m_yedekleme = true; };
        return o;
    }

    // Logs in through the dialog: user name and password typed, then "Giriş" (or Enter).
    GirisSonucu giris(const QString &kullanici, const QString &parola, bool enter = false, bool hatirla = false)
    {
        modalda<TGirisForm>([=](TGirisForm *f) {
            f->KullaniciEdit->setText(kullanici);
            f->ParolaEdit->selectAll();
            QTest::keyClicks(f->ParolaEdit, parola);
            if (parola.isEmpty())
                f->ParolaEdit->clear();
            f->HatirlaBox->setChecked(hatirla);
            if (enter)
                QTest::keyClick(f->ParolaEdit, Qt::Key_Return);
            else
                f->GirisButon->click();
        });
        return GirisFormunuGoster(*m_d, ortam());
    }
    QString saklananParola(const QString &kullanici)
    {
        return Db::scalar(db(), QStringLiteral("select Parola from kullanicilar where Adi=?"), {kullanici}).toString();
    }
    // `profil`, `tamGrup` and `gruplama` fill `ProgramYetkisi`, `GruplaraTamYetkili` and
    // `YetkiGruplamaTipi`. The id comes from `lastInsertId` of the query passed to `Db::exec`.
    int kullaniciEkle(const QString &ad, const QString &parola, int profil = 0, int tamGrup = 1, int gruplama = 0)
    {
        QSqlQuery q(db());
        Db::exec(db(),
                 QStringLiteral("insert into kullanicilar (Adi, Parola, ProgramYetkisi, GruplaraTamYetkili, "
                                "YetkiGruplamaTipi) values (?, ?, ?, ?, ?)"),
                 {ad, parola, profil, tamGrup, gruplama}, nullptr, &q);
        return q.lastInsertId().toInt();
    }
    void ayarlariYaz(const DbSettings &s) { writeConnectionIni(ayarlar(), s); }
    QStringList mesajMetinleri() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.metin;
        return l;
    }

private slots:
    // Closing the last dialog must not end the application, since many dialogs open in turn. Every
    // message box is answered `Tamam` and recorded. The machine secret lives in the temporary
    // folder.
    void initTestCase()
    {
        QVERIFY2(m_db.isValid(), qPrintable(m_db.error()));
        QApplication::setQuitOnLastWindowClosed(false);
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
        Parola::setMakineSirriDosyasi(m_dir.filePath(QStringLiteral("sir/hatirlama.anahtar")));
        m_d = new TDatalar;
        // Fixture: two departments with rights, one without; persons in each.
        QVERIFY(m_db.runSql(QStringLiteral(
            "insert into departmanlar (id, Adi) values (2, 'Üretim'), (3, 'Depo'), (5, 'Satış');"
            "insert into personel (ID, KartNo, Adi, Soyadi, Departman) values (1, '1001', 'Ali', 'Yılmaz', 2),"
            " (2, '1002', 'Ayşe', 'Kaya', 3), (3, '1003', 'Can', 'Demir', 5);"
            "insert into yetki_program (id, YetkiAdi, TamYetkili, PersonelTanimlari, SQLIslemleri) values"
            " (2, 'Kisitli', 0, 1, 1);"
            "insert into yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, HareketGor) values"
            " (2, 'Gorur', 0, 1, 1), (3, 'Hicbiri', 0, 0, 0);")));
        // Users: "ali" has a salted record, "veli" a clear-text password, and "silinen" is
        // inserted and then deleted. "kisitli" uses program profile 2, "sinirli" has no full group
        // rights and grouping type 2, and "gruplamasiz" has no full group rights and grouping type
        // 0.
        kullaniciEkle(QStringLiteral("ali"), ozet(QStringLiteral("Gizli1")));
        kullaniciEkle(QStringLiteral("veli"), QStringLiteral("Acik2"));
        const int silinen = kullaniciEkle(QStringLiteral("silinen"), ozet(QStringLiteral("Eski3")));
        Db::exec(db(), QStringLiteral("delete from kullanicilar where id=?"), {silinen});
        kullaniciEkle(QStringLiteral("kisitli"), ozet(QStringLiteral("K4")), 2);
        const int sinirli = kullaniciEkle(QStringLiteral("sinirli"), ozet(QStringLiteral("S5")), 0, 0, 2);
        // Department 2 with "Gorur", 5 with full rights; department 3 chosen twice: full rights
        // first, then "Hicbiri" — the newer choice decides.
        QVERIFY(
            m_db.runSql(QStringLiteral("insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) "
                                       "values (%1, 2, 2, 2), (%1, 2, 5, 1), (%1, 2, 3, 1), (%1, 2, 3, 3)")
                            .arg(sinirli)));
        kullaniciEkle(QStringLiteral("gruplamasiz"), ozet(QStringLiteral("G6")), 0, 0, 0);
    }
    // Tests that change the connection file (`baglantiKurulamaz`, `parolaHatirlama`,
    // `veritabaniDugmesi`) are undone here, because the file is written again from the test
    // database's settings.
    void init()
    {
        ayarlariYaz(m_db.settings());
        m_mesajlar.clear();
        m_paneller.clear();
        m_basliklar.clear();
        m_mesaiPlani = m_yedekleme = false;
    }
    void cleanupTestCase()
    {
        delete m_d;
        Mesaj::setInterceptor({});
    }

    // Names and passwords are checked exactly: a wrong case fails. SQL in the user name gives
    // "Kullanıcı bulunamadı...", and SQL in the password gives "Parola Hatalı...", so neither text
    // changes the query. A deleted user counts as missing.
    void kullaniciVeParola_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<GirisSonucu>("sonuc");
        QTest::addColumn<QString>("mesaj");
        const auto T = GirisSonucu::Tamam, B = GirisSonucu::Basarisiz;
        QTest::newRow("dogru parola") << "ali"
                                      << "Gizli1" << false << T << "";
        QTest::newRow("dogru parola, Enter") << "ali"
                                             << "Gizli1" << true << T << "";
        QTest::newRow("yanlis parola") << "ali"
                                       << "Gizli2" << false << B << "Parola Hatalı...";
        QTest::newRow("buyuk kucuk harf") << "ali"
                                          << "gizli1" << false << B << "Parola Hatalı...";
        QTest::newRow("bos parola") << "ali"
                                    << "" << false << B << "Parola Hatalı...";
        QTest::newRow("olmayan kullanici") << "yok"
                                           << "Gizli1" << false << B << "Kullanıcı bulunamadı...";
        QTest::newRow("silinmis kullanici") << "silinen"
                                            << "Eski3" << false << B << "Kullanıcı bulunamadı...";
        QTest::newRow("adda enjeksiyon") << "x' union select 1,'ali','x',0,0,1 -- "
                                         << "x" << false << B << "Kullanıcı bulunamadı...";
        QTest::newRow("adda yorum") << "ali' -- "
                                    << "x" << false << B << "Kullanıcı bulunamadı...";
        QTest::newRow("parolada enjeksiyon") << "ali"
                                             << "' or '1'='1" << false << B << "Parola Hatalı...";
        QTest::newRow("acik parola dogru") << "veli"
                                           << "Acik2" << false << T << "";
        QTest::newRow("acik parola yanlis") << "veli"
                                            << "acik2" << false << B << "Parola Hatalı...";
    }
    // On success the user name is on panel 0, the backup callback has run, and the module is
    // connected. On failure there is no active user and right 0 is off. Each failure shows exactly
    // one message.
    void kullaniciVeParola()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, parola);
        QFETCH(bool, enter);
        QFETCH(GirisSonucu, sonuc);
        QFETCH(QString, mesaj);
        QCOMPARE(giris(kullanici, parola, enter), sonuc);
        QCOMPARE(mesajMetinleri(), mesaj.isEmpty() ? QStringList() : QStringList{mesaj});
        if (sonuc == GirisSonucu::Tamam) {
            QCOMPARE(AktifKullanici.AktifKullaniciAdi, kullanici);
            QCOMPARE(m_paneller.value(0), QStringLiteral(" Kullanıcı : ") + kullanici);
            QVERIFY(m_yedekleme);
            QVERIFY(m_d->Baglandi);
        } else {
            QCOMPARE(AktifKullanici.AktifKullaniciID, 0);
            QVERIFY(!AktifKullanici.yetkili(0));
            QVERIFY(!m_yedekleme);
        }
        // The typed password is written nowhere.
        if (parola.size() >= 4) {
            QFile f(ayarlar());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains(parola.toUtf8()));
        }
        // Every login message is a warning without a title.
        for (const Mesaj::Istek &i : std::as_const(m_mesajlar)) {
            QCOMPARE(i.simge, Mesaj::Uyari);
            QVERIFY(i.baslik.isEmpty());
        }
    }

    // A stored clear-text password works once and is then kept only as a salted record.
    void acikParolaOzetlenir()
    {
        const int id = kullaniciEkle(QStringLiteral("eski"), QStringLiteral("Duz7"));
        QCOMPARE(giris(QStringLiteral("eski"), QStringLiteral("Duz7")), GirisSonucu::Tamam);
        const QString kayit = saklananParola(QStringLiteral("eski"));
        QVERIFY(Parola::ozetMi(kayit));
        QVERIFY(!kayit.contains(QStringLiteral("Duz7")));
        QCOMPARE(giris(QStringLiteral("eski"), QStringLiteral("Duz7")), GirisSonucu::Tamam);
        QCOMPARE(saklananParola(QStringLiteral("eski")), kayit);
        QCOMPARE(giris(QStringLiteral("eski"), QStringLiteral("duz7")), GirisSonucu::Basarisiz);
        // Two records of one password differ by their salt.
        QVERIFY(Parola::ozetle(QStringLiteral("Duz7"), 1000) != Parola::ozetle(QStringLiteral("Duz7"), 1000));
        Db::exec(db(), QStringLiteral("delete from kullanicilar where id=?"), {id});
    }

    // The first login of a user without a password sets one; only its record is stored.
    void ilkGiristeParolaBelirlenir()
    {
        const int id = kullaniciEkle(QStringLiteral("yeni"), QString());
        // Cancelled: no login, nothing stored.
        modalda<TYeniParolaForm>([](TYeniParolaForm *f) { f->IptalButon->click(); });
        QCOMPARE(giris(QStringLiteral("yeni"), QString()), GirisSonucu::Basarisiz);
        QCOMPARE(saklananParola(QStringLiteral("yeni")), QString());
        // Two different texts are refused, then the same text twice is taken.
        QString aciklama;
        int genislik = 0, gereken = 0;
        modalda<TYeniParolaForm>([&, this](TYeniParolaForm *f) {
            aciklama = f->AciklamaLabel->isVisible() ? f->AciklamaLabel->text() : QString();
            const QChar nokta(f->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, f->ParolaEdit));
            genislik = std::min(f->ParolaEdit->width(), f->TekrarEdit->width());
            gereken = f->ParolaEdit->fontMetrics().horizontalAdvance(QString(24, nokta));
            saveScreenshot(f);
            f->ParolaEdit->setText(QStringLiteral("Ilk8"));
            f->TekrarEdit->setText(QStringLiteral("Ilk9"));
            f->TamamButon->click();
            QVERIFY(f->isVisible());
            QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Girilen parolalar aynı değil."));
            f->TekrarEdit->setText(QStringLiteral("Ilk8"));
            f->TamamButon->click();
        });
        QCOMPARE(giris(QStringLiteral("yeni"), QString()), GirisSonucu::Tamam);
        // The dialog said whose password is missing and why it asks, and its fields showed 24
        // typed characters.
        QVERIFY2(aciklama.startsWith(QStringLiteral("\"yeni\" kullanıcısının henüz bir parolası yok")),
                 qPrintable(aciklama));
        QVERIFY2(genislik >= gereken, qPrintable(QStringLiteral("%1 < %2").arg(genislik).arg(gereken)));
        QVERIFY(Parola::ozetMi(saklananParola(QStringLiteral("yeni"))));
        QCOMPARE(giris(QStringLiteral("yeni"), QStringLiteral("Ilk8")), GirisSonucu::Tamam);
        Db::exec(db(), QStringLiteral("delete from kullanicilar where id=?"), {id});
    }

    // Cancelling by the button or by Escape gives `Iptal` and keeps the earlier login's user,
    // rights and connection.
    void iptalMevcutGirisiKorur()
    {
        QCOMPARE(giris(QStringLiteral("ali"), QStringLiteral("Gizli1")), GirisSonucu::Tamam);
        const int id = AktifKullanici.AktifKullaniciID;
        modalda<TGirisForm>([](TGirisForm *f) { f->IptalButon->click(); });
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Iptal);
        modalda<TGirisForm>([](TGirisForm *f) { QTest::keyClick(f->KullaniciEdit, Qt::Key_Escape); });
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Iptal);
        QCOMPARE(AktifKullanici.AktifKullaniciID, id);
        QVERIFY(AktifKullanici.yetkili(0));
        QVERIFY(m_d->Baglandi);
    }

    // With a wrong database password in the settings file, the login fails with a single message.
    // The message shows no password and gives a Turkish reason, while the server's own English
    // text goes only into the details.
    void baglantiKurulamaz()
    {
        DbSettings s = m_db.settings();
        s.password = QStringLiteral("Yanlis-DB-Parola");
        ayarlariYaz(s);
        QCOMPARE(giris(QStringLiteral("ali"), QStringLiteral("Gizli1")), GirisSonucu::Basarisiz);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("Veritabanına Bağlantı Kurulamadı"));
        QVERIFY(m_mesajlar[0].metin.startsWith(QStringLiteral("Veritabanına bağlantı kurulamadı.\r")));
        QVERIFY(!m_mesajlar[0].metin.contains(s.password));
        // The server's own reason follows, in a Turkish sentence that says what to do; its own
        // English text goes into the box's details.
        QVERIFY2(m_mesajlar[0].metin.contains(QStringLiteral("Veritabanı kullanıcı adı veya parolası kabul edilmedi. "
                                                             "Bağlantı ayarlarındaki")),
                 qPrintable(m_mesajlar[0].metin));
        QVERIFY2(!m_mesajlar[0].metin.contains(QStringLiteral("Access denied")), qPrintable(m_mesajlar[0].metin));
        QVERIFY2(m_mesajlar[0].ayrinti.startsWith(QStringLiteral("Access denied")), qPrintable(m_mesajlar[0].ayrinti));
        QCOMPARE(AktifKullanici.AktifKullaniciID, 0);
    }

    // "acik" lists the right indexes expected to be on, and `{-1}` means every one of them.
    // Profile "0", an empty profile and the full-rights profile "1" open everything. Profile 2
    // opens only 1 and 30. An unknown profile, or one that is not a number, opens nothing.
    void programYetkileri_data()
    {
        QTest::addColumn<QString>("profil");
        QTest::addColumn<QList<int>>("acik"); // indexes that are 1; -1: all of them
        QTest::newRow("profil 0") << "0" << QList<int>{-1};
        QTest::newRow("profil bos") << "" << QList<int>{-1};
        QTest::newRow("tam yetkili profil") << "1" << QList<int>{-1};
        QTest::newRow("bazi ekranlar") << "2" << QList<int>{1, 30};
        QTest::newRow("olmayan profil") << "99" << QList<int>{};
        QTest::newRow("sayi olmayan profil") << "2' or '1'='1" << QList<int>{};
    }
    // `TumYetkileriKapat` clears rights left from earlier tests, so only `ProgramYetkileriAl`
    // decides the 59 indexes checked here.
    void programYetkileri()
    {
        QFETCH(QString, profil);
        QFETCH(QList<int>, acik);
        m_d->Baglanti.ayarlar = m_db.settings();
        QVERIFY(m_d->Baglan());
        TumYetkileriKapat();
        ProgramYetkileriAl(*m_d, profil);
        for (int i = 0; i < 59; ++i)
            QVERIFY2(AktifKullanici.yetkili(i) == (acik == QList<int>{-1} || acik.contains(i)),
                     qPrintable(QString::number(i)));
    }

    // For "sinirli", department 3's later choice "Hicbiri" hides it. The person and movement
    // groups are 2 ("Gorur") and 5 (full rights). Leave and special-plan groups are only 5,
    // because "Gorur" does not give them. The tables then hold only persons 1 and 3 and
    // departments 2 and 5. Person 1 (department 2) gets a detail query by its id, while person 2
    // (department 3) gets the id "-111" instead.
    void grupFiltreleri()
    {
        QCOMPARE(giris(QStringLiteral("sinirli"), QStringLiteral("S5")), GirisSonucu::Tamam);
        const TAktifKullanici &a = AktifKullanici;
        QCOMPARE(a.AktifGruplaraTamYetkili, quint8(0));
        QCOMPARE(a.AktifYetkiGruplamaTipi, quint8(2));
        QCOMPARE(a.PersonelGorGruplari.sql, QStringLiteral("('2','5')"));
        QCOMPARE(a.PersonelGorGruplari.idler, (QList<qint64>{2, 5}));
        QCOMPARE(a.HareketGorGruplari.sql, QStringLiteral("('2','5')"));
        QCOMPARE(a.IzinGorGruplari.sql, QStringLiteral("('5')"));
        QCOMPARE(a.OzelPlanGorGruplari.sql, QStringLiteral("('5')"));
        QCOMPARE(a.PersonelFiltreSQL,
                 QStringLiteral("select *  from Personel where (Departman in ('2','5'))  order by kartno"));
        QCOMPARE(m_d->IslemYetkiTablo.kayitSayisi(), 3);
        QCOMPARE(m_d->IslemYetkiTablo.bul(2)->PersonelGor, qint16(1));
        QCOMPARE(m_d->IslemYetkiTablo.bul(2)->IzinGor, qint16(0));
        QCOMPARE(m_d->IslemYetkiTablo.bul(3)->PersonelGor, qint16(0));
        QCOMPARE(m_d->IslemYetkiTablo.bul(5)->OzelPlanMudahale, qint16(1));
        QCOMPARE(m_d->PersonelTable.recordCount(), 2);
        QCOMPARE(m_d->DepartmanTable.recordCount(), 2);
        // The person card's detail text: a person outside the allowed groups gets nothing.
        QVERIFY(PersonelDetaySQL(*m_d, QStringLiteral("Hareketler"), QStringLiteral("Tarih"), a.HareketGorGruplari, 1)
                    .contains(QStringLiteral("PersonelId=\"1\"")));
        QVERIFY(PersonelDetaySQL(*m_d, QStringLiteral("Hareketler"), QStringLiteral("Tarih"), a.HareketGorGruplari, 2)
                    .contains(QStringLiteral("\"-111\"")));
    }

    // After a change of user nothing of the previous user's rights or groups stays.
    void kullaniciDegistir()
    {
        QCOMPARE(giris(QStringLiteral("sinirli"), QStringLiteral("S5")), GirisSonucu::Tamam);
        QCOMPARE(m_d->PersonelTable.recordCount(), 2);
        QCOMPARE(giris(QStringLiteral("kisitli"), QStringLiteral("K4")), GirisSonucu::Tamam);
        const TAktifKullanici &a = AktifKullanici;
        QCOMPARE(a.AktifKullaniciAdi, QStringLiteral("kisitli"));
        QCOMPARE(a.PersonelGorGruplari.sql, QStringLiteral("('')"));
        QVERIFY(a.PersonelGorGruplari.idler.isEmpty());
        QVERIFY(a.PersonelFiltreSQL.isEmpty());
        QCOMPARE(m_d->IslemYetkiTablo.kayitSayisi(), 0);
        QCOMPARE(m_d->PersonelTable.recordCount(), 3);
        QCOMPARE(m_d->DepartmanTable.recordCount(), 3);
        QVERIFY(!m_d->HareketTable.sql().contains(QStringLiteral("Departman")));
        QVERIFY(!a.yetkili(0));
        QVERIFY(a.yetkili(1) && a.yetkili(30) && !a.yetkili(25));
        // A user whose groups cannot be read is refused, and the previous user is gone too.
        QCOMPARE(giris(QStringLiteral("gruplamasiz"), QStringLiteral("G6")), GirisSonucu::Basarisiz);
        QCOMPARE(AktifKullanici.AktifKullaniciID, 0);
        QVERIFY(!AktifKullanici.yetkili(1));
    }

    // The remembered password is a token derived from the stored record, never the password.
    void parolaHatirlama()
    {
        QCOMPARE(giris(QStringLiteral("ali"), QStringLiteral("Gizli1"), false, true), GirisSonucu::Tamam);
        IniFile ini(ayarlar());
        const QString anahtar = ini.readString(QStringLiteral("Database"), QStringLiteral("Parola"));
        QVERIFY(Parola::hatirlamaAnahtariMi(anahtar));
        QVERIFY(!anahtar.contains(QStringLiteral("Gizli1")));
        QVERIFY(ini.readBool(QStringLiteral("Database"), QStringLiteral("ParolaHatırla"), false));
        QCOMPARE(ini.readString(QStringLiteral("Database"), QStringLiteral("Kullanıcı")), QStringLiteral("ali"));
        QCOMPARE(QFile::permissions(ayarlar()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        const QString sir = Parola::makineSirriDosyasi();
        QVERIFY(QFile::exists(sir));
        QCOMPARE(QFile::permissions(sir) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // Whoever reads the users table cannot make a token from the stored record alone.
        const QString kayit = saklananParola(QStringLiteral("ali"));
        const QString kimlik =
            QString::number(Db::scalar(db(), QStringLiteral("select id from kullanicilar where Adi='ali'")).toInt()) +
            QStringLiteral(":ali");
        const QString sahte = QStringLiteral("$hatirla$") +
                              QString::fromLatin1(QMessageAuthenticationCode::hash(kimlik.toUtf8(), kayit.toUtf8(),
                                                                                   QCryptographicHash::Sha256)
                                                      .toBase64());
        QVERIFY(!Parola::hatirlamaAnahtariDogrula(sahte, kayit, kimlik));
        QVERIFY(Parola::hatirlamaAnahtariDogrula(anahtar, kayit, kimlik));
        // Nor does the token of this machine open the account on another one.
        QFile::rename(sir, sir + QStringLiteral(".bu"));
        QVERIFY(!Parola::hatirlamaAnahtariDogrula(anahtar, kayit, kimlik));
        QFile::remove(sir);
        QFile::rename(sir + QStringLiteral(".bu"), sir);

        // OtoLogin: no dialog.
        ini.writeBool(QStringLiteral("Database"), QStringLiteral("OtoLogin"), true);
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Tamam);
        QCOMPARE(AktifKullanici.AktifKullaniciAdi, QStringLiteral("ali"));
        // A token does not open another user's account.
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Kullanıcı"), QStringLiteral("kisitli"));
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Basarisiz);
        // A changed password makes the token worthless.
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Kullanıcı"), QStringLiteral("ali"));
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Parola"), anahtar);
        // Changing the stored record invalidates the token, with the usual password message. The
        // old record is put back afterwards.
        const QString eski = saklananParola(QStringLiteral("ali"));
        Db::exec(db(), QStringLiteral("update kullanicilar set Parola=? where Adi='ali'"),
                 {ozet(QStringLiteral("Yeni1"))});
        m_mesajlar.clear();
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Basarisiz);
        QCOMPARE(mesajMetinleri(), QStringList{QStringLiteral("Parola Hatalı...")});
        Db::exec(db(), QStringLiteral("update kullanicilar set Parola=? where Adi='ali'"), {eski});
        // A password an older version remembered in clear still works once and is replaced.
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Parola"), QStringLiteral("Gizli1"));
        ini.writeBool(QStringLiteral("Database"), QStringLiteral("ParolaHatırla"), true);
        QCOMPARE(GirisFormunuGoster(*m_d, ortam()), GirisSonucu::Tamam);
        ini.reload();
        QCOMPARE(ini.readString(QStringLiteral("Database"), QStringLiteral("Parola")), anahtar);
    }

    // The form is never shown: its connection fields are set directly, and only the database
    // dialog opened by the button is driven. An empty password edit leaves the settings as they
    // were. A filled one takes the new database and port, sets `VeritabaniTamir` because the
    // update box is checked, and writes both to the settings file.
    void veritabaniDugmesi()
    {
        TGirisForm f;
        f.ayarlarDosyasi = ayarlar();
        f.datalar = m_d;
        f.Sunucu = QStringLiteral("127.0.0.1");
        f.Veritabani = QStringLiteral("eski");
        f.Kullanici = QStringLiteral("root");
        f.Sifre = QStringLiteral("846");
        f.Port = 3306;
        // An empty password edit: nothing changes.
        modalda<TVeritabaniGirisForm>([](TVeritabaniGirisForm *v) {
            QCOMPARE(v->PortEdit->text(), QStringLiteral("3306"));
            v->ParolaEdit->clear();
            v->TamamButon->click();
        });
        f.VeritabaniButonClick();
        QCOMPARE(f.Veritabani, QStringLiteral("eski"));
        modalda<TVeritabaniGirisForm>([](TVeritabaniGirisForm *v) {
            v->VeritabaniEdit->setText(QStringLiteral("yeni_db"));
            v->PortEdit->setText(QStringLiteral("3307"));
            v->VeritabaniGuncelle->setChecked(true);
            v->TamamButon->click();
        });
        f.VeritabaniButonClick();
        QCOMPARE(f.Veritabani, QStringLiteral("yeni_db"));
        QCOMPARE(f.VeritabaniEdit->text(), QStringLiteral("yeni_db"));
        QCOMPARE(f.Port, 3307);
        QVERIFY(m_d->VeritabaniTamir);
        // Cleared so later logins do not see the repair request.
        m_d->VeritabaniTamir = false;
        const DbSettings s = VeritabaniAyarlariOku(ayarlar());
        QCOMPARE(s.database, QStringLiteral("yeni_db"));
        QCOMPARE(s.port, 3307);
    }

    // What the login reads from genel_ayarlar and shows on the main window.
    void ayarlarVePaneller()
    {
        QVERIFY(m_db.runSql(QStringLiteral("update genel_ayarlar set DegerSTR='Proje' where Alan='digerkod1basligi';"
                                           "update genel_ayarlar set DegerInt=1 where Alan='FazlaMesaiPlanlari';"
                                           "update genel_ayarlar set DegerInt=2 where Alan='TransferCihazFiltreTip'")));
        QCOMPARE(giris(QStringLiteral("ali"), QStringLiteral("Gizli1")), GirisSonucu::Tamam);
        QVERIFY(m_mesaiPlani);
        QCOMPARE(AktifKullanici.TransferCihazFiltreTip, 2);
        QCOMPARE(m_basliklar,
                 (QHash<QString, QString>{{QStringLiteral("DigerKod1TanimAc"), QStringLiteral("Proje Tanımları")}}));
        const DbSettings s = m_db.settings();
        QCOMPARE(m_paneller.value(1), QStringLiteral(" Veritabanı : ") + s.database + QLatin1Char('@') + s.host);
        QVERIFY(
            m_d->HareketIslem().insertSql.contains(QStringLiteral("'%1', '%1')").arg(AktifKullanici.AktifKullaniciID)));
    }

    // Choosing a group profile again replaces the earlier choice.
    void grupYetkisiIkiKezSecilir()
    {
        QVERIFY(KullaniciDeposu::KullaniciGrupYetkisiYaz(db(), 77, 2, 5, 2));
        QVERIFY(KullaniciDeposu::KullaniciGrupYetkisiYaz(db(), 77, 2, 5, 3));
        QSqlQuery q(db());
        QVERIFY(Db::exec(db(), QStringLiteral("select YetkiID from kullanicigrupyetkileri where KullaniciID=77"), {},
                         nullptr, &q));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QVERIFY(!q.next());
    }
};

QTEST_MAIN(TestGiris)
#include "tst_giris.moc"
