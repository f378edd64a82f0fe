// The terminal-user screens driven offscreen over the demo workplace and a simulated "Smack"
// terminal: sending the ticked users through the terminal picker, reading the terminal's users
// into the staging screen and copying them into the list, deleting from the terminal after the
// question, the personnel picker's ticks, names from the personnel cards, a terminal that does
// not answer, and the card-terminal transfer screen's button that opens the list.
#include "core/PersonelSecimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/devices/Sbxpc.h"
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazAktarimUnit.h"
#include "terminals/CihazPersonelDeposu.h"
#include "terminals/CihazPersonelMotoru.h"
#include "terminals/CihazPersonelSecimUnit.h"
#include "terminals/CihazPersonelUnit.h"
#include "terminals/CihazSecimUnit.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/GridText.h"
#include "tests/support/Modal.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Builds a fingerprint template of CihazPersonelDeposu::ParmakBoyu values, each (tohum*37+i)%900,
// so every seed gives its own repeatable template; e.g. seed 1001 starts with 37037%900 = 137. The
// tests later compare stored Parmakizi text against parmak(id) to show a template came back
// unchanged.
QString parmak(int tohum)
{
    QVector<int> v(CihazPersonelDeposu::ParmakBoyu);
    for (int i = 0; i < v.size(); ++i)
        v[i] = (tohum * 37 + i) % 900;
    return CihazPersonelDeposu::SablonMetni(v);
}

// Picks the terminal of the given number in the picker and confirms.
void cihaziSec(int cihazNo, const QString &beklenenDugme)
{
    // The handler is set up before the click that opens the picker. It first checks that the OK
    // caption names the mode ("Cihaza Gönder" or "Cihazdan Al"). It then selects the row found by
    // CihazNo and checks that the picker reports that same number before confirming.
    modalda<TCihazSecimForm>([cihazNo, beklenenDugme](TCihazSecimForm *f) {
        QCOMPARE(f->TamamButon->text(), beklenenDugme);
        DatasetModel *d = f->cihazTablosu();
        const int satir = d->locate(QStringLiteral("CihazNo"), cihazNo);
        f->CihazGrid->view()->selectRow(satir);
        QCOMPARE(f->secilenCihazNo(), cihazNo);
        f->TamamButon->click();
    });
}

} // namespace

// Each test starts from init's state: one simulated "smack" terminal that terminal 1 of the demo
// workplace points at, empty terminal-user tables and a fresh message log.
class TestCihazPersonelForm : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // m_port is the port of the terminal added in init. m_cevap is the button the message
    // interceptor answers with, and m_mesajlar holds every message request in order.
    SimFixture m_sim;
    QTemporaryDir m_dir;
    QList<Mesaj::Istek> m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Evet;
    int m_port = 0;

    QSqlDatabase db() const { return m_db->db(); }
    QStringList mesajlar() const
    {
        QStringList l;
        for (const Mesaj::Istek &i : m_mesajlar)
            l << i.metin;
        return l;
    }
    // Adds each card as a listed user whose PersonelNo is the card's number, plus finger 0 with
    // the template parmak(card). secim 1 ticks the user and 0 leaves it unticked; e.g. "1006" with
    // 0 makes the sixth user, which is not sent.
    void kullanicilar(const QStringList &kartlar, int secim = 1)
    {
        for (const QString &k : kartlar) {
            QVERIFY(Db::exec(db(), "insert into cihaz_personel (PersonelNo, KartNo, isim, Secim) values (?, ?, ?, ?)",
                             {k.toInt(), k, QStringLiteral("Kullanıcı %1").arg(k), secim}));
            QVERIFY(Db::exec(db(),
                             "insert into cihaz_parmakizi (PersonelID, ParmakNo, ParmakTip, Parmakizi) values (?, 0, "
                             "0, ?)",
                             {k.toInt(), parmak(k.toInt()).toUtf8()}));
        }
    }
    // The ticks of a grid's last column, row by row.
    static QList<bool> isaretler(const DataGrid *g)
    {
        QList<bool> l;
        // The tick sits in the last shown column; a row counts as ticked only when its state is
        // exactly Qt::Checked.
        const int sutun = g->shownColumns().last();
        for (int r = 0; r < g->shownRowCount(); ++r)
            l << (g->proxy()->index(r, sutun).data(Qt::CheckStateRole).toInt() == Qt::Checked);
        return l;
    }
    // The staging screen over the test's terminal with its users read, on the control that the
    // list screen would hand it (null when it does not connect or read).
    std::unique_ptr<TCihazPersonelSecimForm> tamponEkrani(std::shared_ptr<ISbxpc> *cihaz) const
    {
        *cihaz = std::shared_ptr<ISbxpc>(TCihazPersonelForm::kontrol().release());
        CihazKaydi c;
        c.IpAdres = QStringLiteral("127.0.0.1");
        c.IPPort = m_port;
        if (!CihazPersonelMotoru::Baglan(**cihaz, c))
            return nullptr;
        auto s = std::make_unique<TCihazPersonelSecimForm>(*cihaz);
        s->show();
        // Returns only once the staging table is open and the background read has finished,
        // waiting up to 20 s; on timeout the caller gets null.
        if (!QTest::qWaitFor([&] { return s->tampon()->isOpen() && !s->calisan()->isRunning(); }, 20000))
            return nullptr;
        return s;
    }
    void bitisiBekle(BackgroundRunner *r) { QTRY_VERIFY_WITH_TIMEOUT(!r->isRunning(), 20000); }

private slots:
    void initTestCase()
    {
        // The quick device timeouts let an unanswering terminal fail within the tests' waits. The
        // interceptor records every message and answers each with m_cevap.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Demo, QStringLiteral("Baglanti"));
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        QVERIFY(m_sim.start());
        DeviceTimeouts::setDefaults(quickTimeouts());
        ProgramFolder::setPath(m_dir.path());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return m_cevap;
        });
    }
    void init()
    {
        // Clears the list, the templates and the staging table. A new terminal then replaces the
        // last one and terminal 1 is repointed to it, and the answer and picker interceptor are
        // put back, so no test sees another's data.
        for (const char *t : {"cihaz_personel", "cihaz_parmakizi", "cihaz_personel_tampon"})
            QVERIFY(m_db->runSql(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        m_sim.control.reset();
        m_port = m_sim.add(QStringLiteral("smack"));
        QVERIFY(Db::exec(db(), "update cihazlar set IPPort=?, BaglantiTipi=1, MakineNo=1 where CihazNo=1", {m_port}));
        m_mesajlar.clear();
        m_cevap = Mesaj::Evet;
        PersonelSecimi::setInterceptor(nullptr);
    }

    // The ticked users go to the picked terminal; then the terminal's users come back through the
    // staging screen into the emptied list.
    void gonderVeGeriAl()
    {
        // Six users are listed, but only the five ticked ones are expected on the terminal and in
        // the message.
        kullanicilar({"1001", "1002", "1003", "1004", "1005"});
        kullanicilar({"1006"}, 0);
        TCihazPersonelForm f;
        f.show();
        QCOMPARE(f.personel()->recordCount(), 6);
        cihaziSec(1, QStringLiteral("Cihaza Gönder"));
        f.GonderButon->click();
        bitisiBekle(f.calisan());
        QCOMPARE(mesajlar(), QStringList{"5 kullanıcı cihaza gönderildi."});
        QCOMPARE(m_sim.users(m_port).size(), 5);

        // Empties the list and its templates, so anything the staging screen brings back can only
        // have come from the terminal.
        QVERIFY(m_db->runSql("delete from cihaz_personel"));
        QVERIFY(m_db->runSql("delete from cihaz_parmakizi"));
        m_mesajlar.clear();
        cihaziSec(1, QStringLiteral("Cihazdan Al"));
        bool aktarildi = false;
        QStringList tampon;
        // This handler runs on the staging screen that AlButon opens. All five read users arrive
        // ticked, and Accepted after Aktar means every user went through.
        modalda<TCihazPersonelSecimForm>([&](TCihazPersonelSecimForm *s) {
            QTRY_VERIFY_WITH_TIMEOUT(s->tampon()->isOpen() && !s->calisan()->isRunning(), 20000);
            tampon = gridRows(s->TamponGrid);
            QCOMPARE(isaretler(s->TamponGrid), QList<bool>(5, true));
            saveScreenshot(s);
            s->AktarButon->click();
            QTRY_VERIFY_WITH_TIMEOUT(!s->isVisible(), 20000);
            aktarildi = s->result() == QDialog::Accepted;
        });
        f.AlButon->click();
        QTRY_VERIFY_WITH_TIMEOUT(aktarildi, 30000);
        QCOMPARE(tampon.size(), 5);
        QCOMPARE(tampon.first(), QStringLiteral("1001|1001|Kullanıcı 1001|Kullanıcı|0|İzinli|"));
        QCOMPARE(mesajlar(), QStringList());
        // The list is polled because it only shows the copied users once the staging screen has
        // closed.
        QTRY_COMPARE(f.personel()->recordCount(), 5);
        QCOMPARE(
            queryRows(db(), "select PersonelID, ParmakNo, ParmakTip from cihaz_parmakizi order by PersonelID").size(),
            5);
        // Finger 0 of user 1003 equals parmak(1003), so the template went to the terminal and came
        // back unchanged.
        QCOMPARE(queryRows(db(), "select Parmakizi from cihaz_parmakizi where PersonelID=1003"),
                 QStringList{parmak(1003)});
    }

    void cihazdanSilSorar_data()
    {
        QTest::addColumn<int>("cevap");
        QTest::addColumn<int>("kalan"); // users left on the terminal
        // With "no" both terminal users stay. With "yes" only the ticked 1001 is deleted, since
        // 1002 is unticked below, which leaves 1.
        QTest::newRow("no keeps them") << int(Mesaj::Hayir) << 2;
        QTest::newRow("yes deletes the ticked") << int(Mesaj::Evet) << 1;
    }
    void cihazdanSilSorar()
    {
        QFETCH(int, cevap);
        QFETCH(int, kalan);
        QVERIFY(m_sim.control.seedUsers(
            m_port, {QJsonObject{{"id", "1001"}, {"card", 1001}}, QJsonObject{{"id", "1002"}, {"card", 1002}}}));
        std::shared_ptr<ISbxpc> cihaz;
        const std::unique_ptr<TCihazPersonelSecimForm> ekran = tamponEkrani(&cihaz);
        QVERIFY(ekran);
        TCihazPersonelSecimForm &s = *ekran;
        QCOMPARE(s.tampon()->recordCount(), 2);
        // Unticks user 1002, so only 1001 counts as chosen for the delete.
        s.tampon()->setValue(s.tampon()->locate(QStringLiteral("PersonelNo"), 1002), QStringLiteral("Secim"), 0);
        m_cevap = Mesaj::Dugme(cevap);
        m_mesajlar.clear();
        s.SilButon->click();
        bitisiBekle(s.calisan());
        // The question comes in both rows, and the staging table keeps its two rows whatever the
        // answer.
        QCOMPARE(m_mesajlar.first().metin,
                 QStringLiteral("Seçilen personelleri cihazdan silmek istediğinize emin misiniz?"));
        QCOMPARE(m_mesajlar.first().baslik, QStringLiteral("UYARI"));
        QCOMPARE(m_sim.users(m_port).size(), kalan);
        QCOMPARE(s.tampon()->recordCount(), 2);
        cihaz->BaglantiyiKes();
    }

    // The screen closes with OK only when everything went through: a template read empty keeps
    // it open with the item named, and the stored template stays.
    void aktarimEksikseEkranKalir()
    {
        // 1002 is already listed with its template, and below its terminal template is the short
        // "0,0". The run must name 1002 yet keep the stored parmak(1002).
        kullanicilar({"1002"}, 0);
        QVERIFY(m_sim.control.seedUsers(
            m_port, {QJsonObject{{"id", "1001"}, {"card", 1001}}, QJsonObject{{"id", "1002"}, {"card", 1002}}}));
        QStringList dolu;
        // The simulator takes a template as comma-joined values, so the CRLF-separated lines of
        // the text form are split out and rejoined.
        for (const QString &satir : parmak(1001).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            dolu << satir;
        QVERIFY(m_sim.control.seedTemplates(
            m_port, {QJsonObject{{"user", "1001"}, {"slot", 0}, {"kind", 7}, {"data", dolu.join(QLatin1Char(','))}},
                     QJsonObject{{"user", "1002"}, {"slot", 0}, {"kind", 7}, {"data", "0,0"}}}));
        std::shared_ptr<ISbxpc> cihaz;
        const std::unique_ptr<TCihazPersonelSecimForm> ekran = tamponEkrani(&cihaz);
        QVERIFY(ekran);
        TCihazPersonelSecimForm &s = *ekran;
        QCOMPARE(s.tampon()->recordCount(), 2);
        m_mesajlar.clear();
        s.AktarButon->click();
        bitisiBekle(s.calisan());
        QCOMPARE(mesajlar(), QStringList{"2 kullanıcı bilgisayara aktarıldı.\n\nYapılamayanlar:\n1002: 0. parmak "
                                         "şablonu boş ya da eksik okundu; kaydedilmedi"});
        // One failed item keeps the screen open and leaves its result Rejected, even though the
        // message counts 2 users.
        QVERIFY(s.isVisible());
        QCOMPARE(s.result(), int(QDialog::Rejected));
        QCOMPARE(queryRows(db(), "select PersonelID, Parmakizi from cihaz_parmakizi order by PersonelID", "|"),
                 (QStringList{"1001|" + parmak(1001), "1002|" + parmak(1002)}));
        cihaz->BaglantiyiKes();
    }

    void personelSecimiVeIsimler()
    {
        kullanicilar({"1001", "1002", "1003"}, 0);
        PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &i) {
            PersonelSecimi::Sonuc s;
            s.tamam = i.listeTipi == 1;
            s.kartlar = {1001, 1003};
            return s;
        });
        TCihazPersonelForm f;
        f.show();
        f.PersonelSecimButon->click();
        f.IsimEsitleButon->click();
        // IsimEsitle replaced the "Kullanıcı N" names with the demo workplace's personnel names
        // for the same cards.
        QCOMPARE(gridRows(f.PersonelGrid), (QStringList{"1001|1001|Ahmet Öztürk|Kullanıcı|0|İzinli|",
                                                        "1002|1002|Mehmet Çetin|Kullanıcı|0|İzinli|",
                                                        "1003|1003|Ayşe Korkmaz|Kullanıcı|0|İzinli|"}));
        QCOMPARE(isaretler(f.PersonelGrid), (QList<bool>{true, false, true}));
        saveScreenshot(&f);
        QVERIFY(m_mesajlar.isEmpty());
    }

    void cevapsizCihaz()
    {
        kullanicilar({"1001"});
        // Once the terminal is removed its port no longer answers, so each button must report the
        // failed connection once.
        QVERIFY(m_sim.control.removeTerminal(m_port));
        TCihazPersonelForm f;
        f.show();
        const QList<QPair<QPushButton *, QString>> dugmeler{{f.GonderButon, QStringLiteral("Cihaza Gönder")},
                                                            {f.AlButon, QStringLiteral("Cihazdan Al")}};
        // Each button is paired with the caption the picker must show for it.
        for (const auto &[dugme, baslik] : dugmeler) {
            m_mesajlar.clear();
            cihaziSec(1, baslik);
            dugme->click();
            QTRY_COMPARE_WITH_TIMEOUT(mesajlar(), QStringList{"Cihaza Bağlantı Kurulamadı!"}, 20000);
            bitisiBekle(f.calisan());
        }
        // A receive that never connected writes nothing to the staging table.
        QCOMPARE(queryRows(db(), "select count(*) from cihaz_personel_tampon"), QStringList{"0"});
    }

    void aktarimEkraniAcar()
    {
        // The transfer screen is given the test database's connection name. The handler checks the
        // title and rejects, so the button's click returns.
        TCihazAktarimForm a;
        a.baglantiAdi = m_db->connectionName();
        a.show();
        QVERIFY(a.CihazPersonelButon->isEnabled());
        bool acildi = false;
        modalda<TCihazPersonelForm>([&](TCihazPersonelForm *f) {
            acildi = f->windowTitle() == QStringLiteral("Personel Kayıtları");
            f->reject();
        });
        a.CihazPersonelButon->click();
        QVERIFY(acildi);
    }
};

QTEST_MAIN(TestCihazPersonelForm)
#include "tst_cihazpersonelform.moc"
