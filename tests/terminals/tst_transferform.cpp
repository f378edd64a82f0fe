// The transfer screen: a whole import run from the transfer file into movements with the
// rejected rows in its grid, the missing file, one import at a time, deleting rejected rows
// only after asking, the permissions, and the scheduled fetch through the outside program.
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SharedFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/AktarimDosyasiOku.h"
#include "terminals/TransferUnit.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

class TestTransferForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDatalar> m_datalar;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Tamam;

    QString dosya() const { return m_dir.filePath(QStringLiteral("transfer.txt")); }
    bool exec(const QString &sql, const QVariantList &binds = {})
    {
        QString e;
        const bool ok = Db::exec(m_db->db(), sql, binds, &e);
        if (!ok)
            qWarning() << sql << e;
        return ok;
    }
    static void yaz(const QString &yol, const QByteArray &icerik, QIODevice::OpenMode kip = QIODevice::Truncate)
    {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly | kip));
        f.write(icerik);
    }
    QStringList sorgu(const QString &sql) { return queryRows(m_db->db(), sql); }
    static QString logMetni(TTransferForm &f) { return f.LogMemo->lines().join(QLatin1Char('\n')); }
    // The import road from start to end (it runs on a worker).
    static bool aktar(TTransferForm &f) { return f.VeritabaninaIsle() && f.bekle(20000); }
    // Every screen flag but the one given.
    static void izinVer(int yasak = -1)
    {
        AktifKullanici.sifirla();
        AktifKullanici.ProgramYetkileri.fill(1);
        if (yasak >= 0)
            AktifKullanici.ProgramYetkileri[yasak] = 0;
    }
    // Movements as "card date entry-exit reason".
    QStringList hareketler()
    {
        return sorgu(QStringLiteral(
            "select p.KartNo, h.Tarih, concat(ifnull(TIME_FORMAT(h.GirisSaat, '%H:%i'), '--'), '-', "
            "ifnull(TIME_FORMAT(h.CikisSaat, '%H:%i'), '--')), h.NedenKodu from hareketler h join personel p on "
            "p.ID = h.PersonelID order by p.KartNo, h.Tarih, h.GirisSaat"));
    }
    // What the grid shows: "card date time error caption", in the grid's order.
    QStringList izgara(TTransferForm &f)
    {
        QStringList l;
        QAbstractItemModel *m = f.TransferHareketGrid->view()->model();
        const DatasetModel *t = f.hataTablosu();
        for (int r = 0; r < m->rowCount(); ++r) {
            const auto hucre = [&](const char *alan) {
                return m->index(r, t->fieldIndex(QLatin1String(alan))).data().toString();
            };
            l << QStringLiteral("%1 %2 %3 %4").arg(hucre("KartNo"), hucre("Tarih"), hucre("Saat"), hucre("HataNo"));
        }
        return l;
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        ProgramFolder::setPath(m_dir.path());
        yaz(m_dir.filePath(QStringLiteral("Ayarlar.ini")),
            "[Ayarlar]\r\nTransferCihazTip=2\r\nAktarimProgrami=Rosterlink\\Rosterlink\r\n"
            "AktarimDosyasi=transfer.txt\r\nGirisSTR=1\r\nCikisSTR=0\r\nAktarimFormat=1\r\n");
        ProgramAyarlari = ProgramAyarlariOku(m_dir.path());
        AktarimFormatlariAl();
        m_datalar = std::make_unique<TDatalar>();
        m_datalar->Baglanti.ayarlar = m_db->settings();
        QVERIFY(m_datalar->Baglan());
        QCOMPARE(Datalar, m_datalar.get());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return m_cevap;
        });
        TTransferForm::kilitBeklemeMs = 300;

        // A small workplace: three persons of work group 1, whose plan gives every day one
        // entry window 07:00-10:00 of the day shift 08:00-17:00 (first entry 06:00).
        for (const char *t :
             {"personel", "hareketler", "personelizin", "nedenkodlari", "tatiller", "transfertable", "puantajgruplari",
              "vardiyagruplari", "gunluk_hesap", "vardiyalar", "planlar", "grupozelplanlari", "personel_ozel_planlari"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QVERIFY(exec("insert into puantajgruplari (ID, GrupAdi) values (1, 'Merkez')"));
        QVERIFY(exec("insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, EnGecCikis, "
                     "VardiyaGun) values (1, 'Gündüz', '08:00', '17:00', '06:00', '23:00', 0)"));
        QVERIFY(exec("insert into vardiyagruplari (ID, Aciklama, TusKontrol) values (1, 'Normal', 0)"));
        QVERIFY(
            exec("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 1, '07:00', '10:00')"));
        QVERIFY(exec("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, "
                     "Pazar) values (1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1)"));
        QVERIFY(exec("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi) values "
                     "(1, '000457', 'Ayşe', 'Yılmaz', 1, '2024-01-01'), (2, '000458', 'Mehmet', 'Kaya', 1, "
                     "'2024-01-01'), (3, '000459', 'Zeynep', 'Şahin', 1, '2024-01-01')"));
        QVERIFY(exec("insert into tatiller (id, TatilAdi) values (1, 'Mazeret İzni')"));
        QVERIFY(exec("insert into nedenkodlari (NedenKodu, NedenAdi, TatilId, Tip) values (5, 'Doktor', 1, 1)"));
    }
    void cleanupTestCase()
    {
        Mesaj::setInterceptor({});
        DosyaSecimi::setInterceptor({});
        AktifKullanici.sifirla();
        m_datalar.reset();
        m_db.reset();
    }
    void init()
    {
        for (const char *t : {"hareketler", "personelizin", "transfertable"})
            QVERIFY(exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        QFile::remove(dosya());
        m_mesajlar.clear();
        m_cevap = Mesaj::Tamam;
        izinVer();
        ProgramAyarlari.TransferCihazTip = 2;
    }

    // A day's punches of the workplace, in the order the terminal wrote them: entries, a
    // doctor's reason code keyed before an early exit, exits, an unknown card and a bad date.
    void butunGun()
    {
        yaz(dosya(), "1,000457,1,2024-03-05,07:55:10\r\n"
                     "1,000458,1,2024-03-05,08:02:00\r\n"
                     "2,000459,1,2024-03-05,08:10:00\r\n"
                     "1,999999,1,2024-03-05,08:11:00\r\n"
                     "\r\n"
                     "2,5,1,2024-03-05,15:00:05\r\n"
                     "2,000459,0,2024-03-05,15:00:40\r\n"
                     "1,000457,0,2024-03-05,17:05:00\r\n"
                     "1,000457,1,2024-13-45,17:06:00\r\n"
                     "1,000458,0,2024-03-05,17:30:00\r\n");
        TTransferForm f;
        f.show();
        QVERIFY(aktar(f));

        QCOMPARE(hareketler(), (QStringList{"000457 2024-03-05 07:55-17:05 0", "000458 2024-03-05 08:02-17:30 0",
                                            "000459 2024-03-05 08:10-15:00 5"}));
        // The reason code became an hourly leave from the early exit to the shift's end.
        QCOMPARE(sorgu("select PersonelId, Tarih, Basla, Bitis, GunIciIzin, NedenIzin from personelizin"),
                 QStringList{"3 2024-03-05 15:00:00 17:00:00 1 1"});
        QCOMPARE(izgara(f),
                 (QStringList{"999999 2024/03/05 08:11 Tanımsız Kart", "000457 2024/13/45 17:06 Tarih veya Saat"}));
        QCOMPARE(f.dosyadanAlinan(), 9);
        QCOMPARE(f.sayaclar().IslenenKayitSayisi, 9); // the reason row and the eight rows handed to the engine
        QCOMPARE(f.sayaclar().HataliKayitSayisi, 2);
        QVERIFY(f.AlLabel->text().endsWith(QLatin1String(" 9")));
        QVERIFY(f.HataliLabel->text().endsWith(QLatin1String(" 2")));
        QCOMPARE(QFileInfo(dosya()).size(), 0);
        const QString yedek = GunlukYedekDosyasi(ProgramFolder::file(QStringLiteral("Yedekler")), QDate::currentDate());
        QFile y(yedek);
        QVERIFY(y.open(QIODevice::ReadOnly));
        QCOMPARE(y.readAll().count('\n'), 9);
        QVERIFY(m_mesajlar.isEmpty());
        QVERIFY(logMetni(f).contains(QStringLiteral("Aktarım bitti")));
        QVERIFY(!saveScreenshot(&f).isEmpty());

        // The rejected rows are tried again by the next run and stay rejected.
        TTransferForm ikinci;
        QVERIFY(aktar(ikinci));
        QCOMPARE(ikinci.dosyadanAlinan(), 0);
        QCOMPARE(ikinci.sayaclar().HataliKayitSayisi, 2);
        QCOMPARE(hareketler().size(), 3);
    }

    // A transfer-table database that does not exist stops the import with a message naming
    // it; the punches in the program's own table and the transfer file stay as they were.
    void transferVeritabaniYok()
    {
        const QString ayarlar = m_dir.filePath(QStringLiteral("Ayarlar.ini"));
        QFile eski(ayarlar);
        QVERIFY(eski.open(QIODevice::ReadOnly));
        const QByteArray once = eski.readAll();
        eski.close();
        // The program wrote the key back empty at its start.
        QByteArray yeni = once;
        yeni.replace("TransferTabloDataBase=\r\n", "TransferTabloDataBase=aktarim_yok\r\n");
        QVERIFY(yeni != once);
        yaz(ayarlar, yeni);
        auto geri = qScopeGuard([&] {
            yaz(ayarlar, once);
            ProgramAyarlari.TransferTabloDataBase.clear();
        });
        const QByteArray satir = "1,000457,1,2024-03-05,07:55:10\r\n";
        yaz(dosya(), satir);
        QVERIFY(exec("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values "
                     "('000458', '2024/03/06', '08:00:00', '1', '1', '0', 2)"));
        TTransferForm f;
        f.show();
        QVERIFY(f.VeritabaninaIsle());
        QVERIFY(!f.bekle(20000));
        QCOMPARE(m_mesajlar.size(), 1);
        QVERIFY2(m_mesajlar[0].metin.contains(QStringLiteral("Transfer tablosunun veritabanı \"aktarim_yok\" "
                                                              "bulunamadı")),
                 qPrintable(m_mesajlar[0].metin));
        QVERIFY(logMetni(f).contains(QStringLiteral("aktarim_yok")));
        // Already at the screen's opening the list names the database, not the server's detail.
        QVERIFY2(!logMetni(f).contains(QStringLiteral("doesn't exist")), qPrintable(logMetni(f)));
        QVERIFY(izgara(f).isEmpty());
        QVERIFY(hareketler().isEmpty());
        QCOMPARE(sorgu(QStringLiteral("select KartNo from transfertable")), QStringList{"000458"});
        QCOMPARE(QFileInfo(dosya()).size(), qint64(satir.size()));
        QVERIFY(!saveScreenshot(&f, QStringLiteral("TransferForm_veritabaniYok")).isEmpty());
    }

    // Without the transfer file the user is told which file was looked for (or that none is
    // chosen), the log says the same, and the rows already in the table are imported.
    void dosyaYok_data()
    {
        QTest::addColumn<QString>("ayar");
        QTest::addColumn<QString>("aranan");
        QTest::newRow("missing file") << "transfer.txt"
                                      << "aranan dosya %1/transfer.txt";
        QTest::newRow("no file chosen") << ""
                                        << "transfer ayarlarında aktarım dosyası seçilmemiş";
    }
    void dosyaYok()
    {
        QFETCH(QString, ayar);
        QFETCH(QString, aranan);
        if (!ayar.isEmpty())
            aranan = aranan.arg(m_dir.path());
        ProgramAyarlari.AktarimDosyasi = ayar;
        QVERIFY(exec("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values "
                     "('000457', '2024/03/06', '08:00:00', '1', '1', '0', 0)"));
        TTransferForm f;
        const bool ok = aktar(f);
        ProgramAyarlari.AktarimDosyasi = QStringLiteral("transfer.txt");
        QVERIFY(ok);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer "
                                                     "ayarlarından aktarım dosyasını seçiniz\r\r(%1)")
                                          .arg(aranan));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("UYARI"));
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Hata);
        QVERIFY2(logMetni(f).contains(QStringLiteral("Aktarım dosyası bulunamadı: ") + aranan),
                 qPrintable(logMetni(f)));
        QCOMPARE(hareketler(), QStringList{"000457 2024-03-06 08:00--- 0"});
    }

    // The transfer program holds the file for the whole wait: its lines stay in the file for
    // the next run, and the run says who holds it and ends as no success.
    void dosyaKilitli()
    {
        const QByteArray satir = "1,000457,1,2024-03-07,08:00:00\r\n";
        yaz(dosya(), satir);
        SharedFileLock baskasi(dosya());
        QVERIFY(baskasi.lock(0));
        {
            TTransferForm f;
            QVERIFY(!aktar(f));
            QCOMPARE(f.dosyadanAlinan(), 0);
            const QString tutan = QStringLiteral("işlem %1").arg(QCoreApplication::applicationPid());
            QVERIFY2(logMetni(f).contains(QStringLiteral("başka bir program")) && logMetni(f).contains(tutan),
                     qPrintable(logMetni(f)));
            QVERIFY2(!logMetni(f).contains(QStringLiteral("Aktarılacak kayıt yok")), qPrintable(logMetni(f)));
            QCOMPARE(m_mesajlar.size(), 1);
            QVERIFY(m_mesajlar[0].metin.contains(tutan));
        }
        QFile d(dosya());
        QVERIFY(d.open(QIODevice::ReadOnly));
        QCOMPARE(d.readAll(), satir);
        baskasi.unlock();
        TTransferForm f;
        QVERIFY(aktar(f));
        QCOMPARE(hareketler(), QStringList{"000457 2024-03-07 08:00--- 0"});
    }

    // A second import started while one runs (the scheduler firing during a menu run) is refused.
    void birSeferdeBirAktarim()
    {
        QByteArray icerik;
        for (int i = 0; i < 600; ++i) // more than one insert packet, so the run lets events through
            icerik += QStringLiteral("1,9%1,1,2024-03-05,08:00:00\r\n").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        yaz(dosya(), icerik);
        TTransferForm f, ikinci;
        QVERIFY(f.VeritabaninaIsle());
        QVERIFY(VeriTransferiSuruyor());
        QVERIFY(!ikinci.VeritabaninaIsle());
        QVERIFY(!f.VeritabaninaIsle());
        QVERIFY(f.bekle(20000));
        QVERIFY(logMetni(ikinci).contains(QStringLiteral("Başka bir aktarım")));
        QVERIFY(!VeriTransferiSuruyor());
        QCOMPARE(f.sayaclar().HataliKayitSayisi, 600);
    }

    // Rejected rows go only after the user says yes; so do the terminal-filter errors.
    void hataliKayitSilme()
    {
        QVERIFY(exec("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values "
                     "('1', '2024/03/05', '08:00', '1', '1', '0', 2), ('2', '2024/03/05', '08:00', '1', '1', '0', 6), "
                     "('3', '2024/03/05', '08:00', '1', '1', '0', 6)"));
        QVERIFY(exec("update genel_ayarlar set DegerInt=1 where Alan='TransferCihazFiltreTip'"));
        TTransferForm f;
        f.show();
        QVERIFY(f.CihazFiltreSilItem->isVisible());
        QCOMPARE(izgara(f).size(), 3);
        f.TransferHareketGrid->view()->selectRow(0);
        m_cevap = Mesaj::Hayir;
        f.SeciliKayitlariSil();
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].simge, Mesaj::Soru);
        QCOMPARE(izgara(f).size(), 3);
        f.CihazFiltreHatalariniSil();
        QCOMPARE(sorgu("select count(*) from transfertable"), QStringList{"3"});

        m_cevap = Mesaj::Evet;
        f.TransferHareketGrid->view()->selectRow(0);
        f.SeciliKayitlariSil();
        QCOMPARE(sorgu("select KartNo from transfertable order by KartNo"), (QStringList{"2", "3"}));
        f.CihazFiltreHatalariniSil();
        QCOMPARE(sorgu("select count(*) from transfertable"), QStringList{"0"});
        QCOMPARE(izgara(f), QStringList());
        QVERIFY(exec("update genel_ayarlar set DegerInt=0 where Alan='TransferCihazFiltreTip'"));
    }

    // "Excel'e Aktar" writes the rows the grid shows to the file the picker answers.
    void exceleAktar()
    {
        QVERIFY(exec("insert into transfertable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo) values "
                     "('777', '2024/03/05', '08:00', '1', '1', '0', 2)"));
        TTransferForm f;
        f.show();
        const QString hedef = m_dir.filePath(QStringLiteral("hatalar"));
        QString baslik;
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            baslik = i.baslik;
            return DosyaSecimi::Sonuc{{hedef}, QString()};
        });
        f.ExceleAktarItem->trigger();
        DosyaSecimi::setInterceptor({});
        QCOMPARE(baslik, QStringLiteral("Excel'e Aktar"));
        QVERIFY(QFileInfo(hedef + QStringLiteral(".xlsx")).size() > 0);
        QVERIFY(m_mesajlar.isEmpty());
    }

    void yetkiler_data()
    {
        QTest::addColumn<int>("yasak");
        QTest::addColumn<bool>("cihazdanAl");
        QTest::addColumn<bool>("programaAktar");
        QTest::addColumn<bool>("duzenle");
        QTest::newRow("all") << 0 << true << true << true;
        QTest::newRow("no fetch") << 4 << false << true << true;
        QTest::newRow("no import") << 5 << true << false << true;
        QTest::newRow("no editing") << 7 << true << true << false;
    }
    void yetkiler()
    {
        QFETCH(int, yasak);
        QFETCH(bool, cihazdanAl);
        QFETCH(bool, programaAktar);
        QFETCH(bool, duzenle);
        izinVer(yasak);
        TTransferForm f;
        f.show();
        QCOMPARE(f.CihazdanAlButon->isEnabled(), cihazdanAl);
        QCOMPARE(f.ProgramaAktarButon->isEnabled(), programaAktar);
        QCOMPARE(f.TransferHareketGrid->view()->editTriggers() != QAbstractItemView::NoEditTriggers, duzenle);
        QCOMPARE(f.hataTablosu()->isReadOnly(), !duzenle);
        QCOMPARE(f.SilButon->isEnabled(), duzenle);
    }

    void ayarlarYetkisiz()
    {
        izinVer(3);
        bool acildi = false;
        TTransferForm::ayarFormu = [&](QWidget *) { acildi = true; };
        TTransferForm f;
        f.AyarButonClick();
        QVERIFY(!acildi);
        QCOMPARE(m_mesajlar.size(), 1);
        QCOMPARE(m_mesajlar[0].metin, QStringLiteral("Bu menüye giriş yetkiniz yok."));
        QCOMPARE(m_mesajlar[0].baslik, QStringLiteral("Yetkisiz Kullanıcı"));
        izinVer();
        f.AyarButonClick();
        QVERIFY(acildi);
        TTransferForm::ayarFormu = {};
    }

    // Cafeteria mode reads the file into yemekhane_transfer and imports it as meal passes; the
    // grid shows the rejected rows with the cafeteria captions.
    void yemekhaneModu()
    {
        QVERIFY(exec("delete from yemekhaneogunler"));
        QVERIFY(exec("delete from yemekhaklari"));
        QVERIFY(exec("delete from yemekhareket"));
        QVERIFY(exec("insert into yemekhaneogunler (id, Adi, Basla, Bitis) values (1, 'Öğle', '11:30', '14:00')"));
        QVERIFY(exec("insert into yemekhaklari (PersonelID, Tarihinden, Tarihine, OgunID, Miktar) select ID, "
                     "'2024-03-01', '2024-03-31', 1, 1 from personel where KartNo='000457'"));
        yaz(dosya(), "1,000457,1,2024-03-05,12:01:00\r\n7,000457,1,2024-03-05,12:30:00\r\n"
                     "1,000457,1,2024-03-05,09:00:00\r\n1,999999,1,2024-03-05,12:02:00\r\n");
        TTransferForm f;
        f.YemekhaneAktarimi = 1;
        f.show();
        QVERIFY(aktar(f));
        QCOMPARE(f.sayaclar().IslenenKayitSayisi, 4);
        QCOMPARE(f.sayaclar().HataliKayitSayisi, 3);
        QCOMPARE(sorgu("select p.KartNo, y.Tarih, y.Saat, y.CihazNo, y.OgunID from yemekhareket y join personel p on "
                       "p.ID=y.PersonelId"),
                 QStringList{"000457 2024-03-05 12:01:00 1 1"});
        QCOMPARE(sorgu("select count(*) from transfertable"), QStringList{"0"});
        f.LimitBoxClick();
        QCOMPARE(izgara(f),
                 (QStringList{"000457 2024/03/05 12:30 Giris Hakki Yok", "000457 2024/03/05 09:00 Ögün Hatasi",
                              "999999 2024/03/05 12:02 Tanimsiz Kart"}));
        QVERIFY(exec("delete from yemekhane_transfer"));
        QVERIFY(exec("delete from yemekhareket"));
    }

    // A stand-in for the transfer program, named like it: a shell script, or (without one) a
    // copy of the system shell that runs the script given as its first argument.
    QString sahteProgram(const QByteArray &betik = {})
    {
        const QString klasor = m_dir.filePath(QStringLiteral("Rosterlink"));
        if (!QDir().mkpath(klasor))
            return {};
        // A name of its own: the scheduled transfer waits for every process of the program's
        // name, and other tests run the real Rosterlink meanwhile.
        const QString program = klasor + QStringLiteral("/RlSahteAktarim");
        ProgramAyarlari.AktarimProgrami = QStringLiteral("Rosterlink/RlSahteAktarim");
        QFile::remove(program);
        if (betik.isEmpty()) {
            if (!QFile::copy(QStringLiteral("/bin/sh"), program))
                return {};
        } else {
            yaz(program, "#!/bin/sh\n" + betik + "\n");
        }
        if (!QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        return program;
    }

    // The fetch button starts the outside program; how it ended reaches the screen's log.
    void aktarimProgramininSonucu_data()
    {
        QTest::addColumn<QByteArray>("betik");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("ended") << QByteArray("exit 0") << "Aktarım programı bitti";
        QTest::newRow("failed, with its last messages")
            << QByteArray("echo 'Rosterlink: Cihaz 2: bağlantı kurulamadı' >&2\n"
                          "echo 'Rosterlink: Cihaz 1: bağlantı kurulamadı' >&2\nexit 1")
            << "Aktarım programı hata ile bitti (çıkış kodu 1): Rosterlink: Cihaz 2: bağlantı kurulamadı; "
               "Rosterlink: Cihaz 1: bağlantı kurulamadı";
        QTest::newRow("another instance runs")
            << QByteArray("exit 3")
            << "Aktarım programı aktarım yapmadı: klasöründe başka bir aktarım programı çalışıyor";
        QTest::newRow("killed") << QByteArray("kill -9 $$") << "Aktarım programı beklenmedik biçimde sonlandı";
    }
    void aktarimProgramininSonucu()
    {
        QFETCH(QByteArray, betik);
        QFETCH(QString, beklenen);
        QVERIFY(!sahteProgram(betik).isEmpty());
        TTransferForm f;
        f.show();
        f.CihazdanAlButonClick();
        QVERIFY(logMetni(f).contains(QStringLiteral("Aktarım programı başlatıldı")));
        QTRY_VERIFY2_WITH_TIMEOUT(logMetni(f).contains(beklenen), qPrintable(logMetni(f)), 20000);
    }

    // The scheduler's transfer with the outside program: started with the argument list as
    // given (no shell between), waited for while it runs, then its lines are imported.
    void zamanlanmisTransfer()
    {
        const QString program = sahteProgram();
        QVERIFY(!program.isEmpty());
        const QString klasor = QFileInfo(program).absolutePath();
        // The script writes its arguments and, after a while, one punch.
        const QString betik = m_dir.filePath(QStringLiteral("sahte.sh"));
        const QString argumanlar = m_dir.filePath(QStringLiteral("argumanlar.txt"));
        yaz(betik, QStringLiteral("printf '%s\\n' \"$@\" > '%1'\nsleep 0.5\n"
                                  "printf '1,000458,1,2024-03-08,08:00:00\\r\\n' >> '%2'\n")
                       .arg(argumanlar, dosya())
                       .toUtf8());
        yaz(dosya(), QByteArray());
        QCOMPARE(AktarimProgramiYolu(), program);

        bool bitti = false, aktarildi = false;
        QVERIFY(ZamanlanmisTransferBaslat(betik + QStringLiteral(" /oto \"a b;touch x\""), nullptr, [&](bool ok) {
            bitti = true;
            aktarildi = ok;
        }));
        QVERIFY(VeriTransferiSuruyor());
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 120000);
        QVERIFY(aktarildi);
        QFile a(argumanlar);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("/oto\na b;touch x\n"));
        QVERIFY(!QFileInfo::exists(klasor + QStringLiteral("/x")));
        QCOMPARE(hareketler(), QStringList{"000458 2024-03-08 08:00--- 0"});
        QVERIFY(!VeriTransferiSuruyor());

        // A program that does not end is waited for a bounded time; the import then runs anyway.
        // The program marks its own end, so that the test tells "not waited for" without a clock.
        const QString bittiIsareti = m_dir.filePath(QStringLiteral("program_bitti"));
        yaz(betik, QStringLiteral("sleep 10\ntouch '%1'\n").arg(bittiIsareti).toUtf8());
        TTransferForm::programBeklemeSiniriMs = 300;
        QTest::ignoreMessage(QtWarningMsg, "Aktarım programı 1 saniye içinde bitmedi; beklemeden aktarıma geçildi");
        bitti = false;
        QVERIFY(ZamanlanmisTransferBaslat(betik, nullptr, [&](bool) { bitti = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(bitti, 120000);
        QVERIFY(!QFileInfo::exists(bittiIsareti));
        TTransferForm::programBeklemeSiniriMs = 60 * 60 * 1000;

        // Kinds 3 and 4 have no scheduled transfer.
        ProgramAyarlari.TransferCihazTip = 3;
        QVERIFY(!ZamanlanmisTransferBaslat(QStringLiteral("/oto")));
    }
};

QTEST_MAIN(TestTransferForm)
#include "tst_transferform.moc"
