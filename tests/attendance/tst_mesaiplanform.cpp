// The overtime plan screen offscreen: the mode choice, a listing with placeholders typed into in
// the grid, a new window for the chosen persons, the refusals, and the placeholders removed on
// closing.
#include "attendance/MesaiPlanUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/GridText.h"
#include "tests/support/Screens.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

namespace {
// The same connection name is given to TestDatabase and to every form, so the form works on the
// test database.
const QString Baglanti = QStringLiteral("mesaiplanform");
}

class tst_MesaiPlanForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void secenekler();
    void listeVeGriddenYazma();
    void yeniKayitVeRedler();

private:
    void sql(const QString &s)
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, {}, &hata), qPrintable(hata));
    }
    // No date column; rows sort by person and then by id, that is, insertion order.
    QStringList planlar()
    {
        return queryRows(m_db->db(),
                         "select PersonelID, Basla, Bitis, Aciklama from fazla_mesai_planlari order by PersonelID, id",
                         "|");
    }
    std::unique_ptr<TestDatabase> m_db;
    // Message box requests caught by the interceptor instead of being shown; init clears it.
    QList<Mesaj::Istek> m_mesajlar;
    // Person ids the selection interceptor hands back; init does not reset it, so each test sets
    // it before PersonelSecimButonClick.
    QList<qint64> m_secilecek;
};

void tst_MesaiPlanForm::initTestCase()
{
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial, Baglanti);
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    sql("insert into personel (ID, KartNo, Adi, Soyadi) values (1, '0001', 'Ali', 'Yılmaz'), (2, '0002', 'Ayşe', "
        "'Kaya'), (3, '0003', 'Can', 'Demir')");
    // Recording the request and answering Tamam keeps any modal box from blocking the run.
    Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
        m_mesajlar << i;
        return Mesaj::Tamam;
    });
    PersonelSecimi::setInterceptor([this](const PersonelSecimi::Istek &) {
        // Reports an accepted choice of the ids in m_secilecek.
        return PersonelSecimi::Sonuc{true, m_secilecek, {}};
    });
}

void tst_MesaiPlanForm::init()
{
    m_mesajlar.clear();
    sql("delete from fazla_mesai_planlari");
}

void tst_MesaiPlanForm::secenekler()
{
    TMesaiPlanForm f(nullptr, Baglanti);
    QCOMPARE(f.windowTitle(), QStringLiteral("Fazla Mesai Planları"));
    // The form is created with no extra FormBase options.
    QCOMPARE(f.secenekler(), FormBase::Secenekler());
    // The times and the delete box are for a new window only.
    QVERIFY(f.ListeleSecim->isChecked());
    QVERIFY(!f.BaslaSaatEdit->isEnabled() && !f.BitisSaatEdit->isEnabled() && !f.KayitVarsaSilBox->isEnabled());
    f.show();
    // The window must be active for the hasFocus checks below to hold.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Switching to the new window mode enables the three controls and moves focus to the start
    // time.
    QTest::mouseClick(f.YeniKayitSecim, Qt::LeftButton);
    QVERIFY(f.BaslaSaatEdit->isEnabled() && f.BitisSaatEdit->isEnabled() && f.KayitVarsaSilBox->isEnabled());
    QVERIFY(f.BaslaSaatEdit->hasFocus());
    // Escape does not close it.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(f.isVisible());
}

void tst_MesaiPlanForm::listeVeGriddenYazma()
{
    sql("insert into fazla_mesai_planlari (PersonelID, Tarih, Basla, Bitis, Aciklama) values "
        "(2, '2024-03-05', '18:00', '20:00', 'sayım')");
    TMesaiPlanForm f(nullptr, Baglanti);
    f.show();
    m_secilecek = {1, 2, 3};
    f.PersonelSecimButonClick();
    QVERIFY(f.secimVar());
    f.TarihEdit->setDate(QDate(2024, 3, 5));
    f.AciklamaEdit->setText(QStringLiteral("Ali'nin işi"));
    // The typed note goes into the two new placeholders, while person 2's real plan keeps its own
    // note; no message means no refusal.
    f.ListeleButonClick();
    QVERIFY(m_mesajlar.isEmpty());
    // Grid columns: card number, name, surname, date as dd.MM.yyyy, start and end as HH:mm, note.
    QCOMPARE(gridRows(f.MesaiGrid), (QStringList{"0001|Ali|Yılmaz|05.03.2024|00:00|00:00|Ali'nin işi",
                                                 "0002|Ayşe|Kaya|05.03.2024|18:00|20:00|sayım",
                                                 "0003|Can|Demir|05.03.2024|00:00|00:00|Ali'nin işi"}));
    // Flushes pending layout so the screenshot shows the laid-out form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!saveScreenshot(&f).isEmpty());

    // Typed into the first placeholder's start and end in the grid: it becomes a plan.
    DatasetModel *t = f.MesaiTable;
    // Row 0 is person 1's placeholder; setValue writes by field name, and kaydet stores the edit
    // in the database.
    QVERIFY(t->setValue(0, "Basla", "19:00:00"));
    QVERIFY(t->setValue(0, "Bitis", "21:30:00"));
    QVERIFY(f.Navigator->kaydet());
    // Closing removes the other placeholder.
    f.accept();
    // Person 3's placeholder is gone, and person 1's edited row keeps the note it got as a
    // placeholder.
    QCOMPARE(planlar(), (QStringList{"1|19:00:00|21:30:00|Ali'nin işi", "2|18:00:00|20:00:00|sayım"}));
}

void tst_MesaiPlanForm::yeniKayitVeRedler()
{
    // A new form starts with no selection even though m_secilecek still holds ids, since the
    // interceptor is only asked on the button click.
    TMesaiPlanForm f(nullptr, Baglanti);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.TarihEdit->setDate(QDate(2024, 3, 5));
    f.YeniKayitSecim->click();
    f.ListeleButonClick();
    // With no person chosen the new window is refused with a warning box.
    QCOMPARE(m_mesajlar.size(), 1);
    QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Fazla mesai planlaması yapılacak personeli seçiniz."));
    QCOMPARE(m_mesajlar.last().baslik, QStringLiteral("UYARI"));
    QCOMPARE(m_mesajlar.last().simge, Mesaj::Uyari);

    // Chosen in the order 3, 1, yet the grid below lists person 1 first.
    m_secilecek = {3, 1};
    f.PersonelSecimButonClick();
    // Focus is moved away so the check after the refusal shows the refusal itself puts focus on
    // the start time.
    f.KapatButon->setFocus();
    f.ListeleButonClick();
    QCOMPARE(m_mesajlar.size(), 2);
    QCOMPARE(m_mesajlar.last().metin, QStringLiteral("Fazla mesai yapılacak saat aralığını giriniz."));
    QVERIFY(f.BaslaSaatEdit->hasFocus());

    f.BaslaSaatEdit->setTime(QTime(18, 0));
    f.BitisSaatEdit->setTime(QTime(20, 0));
    f.AciklamaEdit->setText(QStringLiteral("stok"));
    f.ListeleButonClick();
    // Still two messages, so this listing was accepted.
    QCOMPARE(m_mesajlar.size(), 2);
    QCOMPARE(gridRows(f.MesaiGrid), (QStringList{"0001|Ali|Yılmaz|05.03.2024|18:00|20:00|stok",
                                                 "0003|Can|Demir|05.03.2024|18:00|20:00|stok"}));
    // Again with "Kayıt varsa sil": still one window each.
    f.KayitVarsaSilBox->setChecked(true);
    f.BitisSaatEdit->setTime(QTime(21, 0));
    f.ListeleButonClick();
    f.reject();
    // Only one row each, now ending at 21:00; the plans written before closing stay after reject.
    QCOMPARE(planlar(), (QStringList{"1|18:00:00|21:00:00|stok", "3|18:00:00|21:00:00|stok"}));
}

QTEST_MAIN(tst_MesaiPlanForm)
#include "tst_mesaiplanform.moc"
