// Message plans on a real database: the status of a person's day, the message template, the
// phone number, and passes that queue messages into Mesaj_Tampon once a day per plan.
#include "attendance/MesajPlanMotoru.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QtTest>

using namespace MesajPlan;

namespace {
// The one day every pass, query and seed row in this file uses; initTestCase dates its movements
// and leave on this same day, so changing it alone leaves nothing to find.
const QDate Gun(2024, 1, 2);
// Builds a moment on that day: An(10) is the ten o'clock pass most slots use, and An(10, 1) is one
// minute later.
QDateTime An(int saat, int dakika = 0)
{
    return QDateTime(Gun, QTime(saat, dakika));
}
} // namespace

// All slots share one database built in initTestCase; init clears only plans and the queue, so the
// seeded persons, shifts and movements, and every person added by durumSorgula, stay for later
// slots.
class tst_MesajPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Each row describes one fresh person's day (movements, leave and shift group), the kind to
    // check, and the expected value and time.
    void durumSorgula_data();
    void durumSorgula();
    void mesajMetni_data();
    void mesajMetni();
    void telefonDuzelt_data();
    void telefonDuzelt();
    void sayac();
    void bekleyenPlanlar_data();
    void bekleyenPlanlar();
    void gunlukGecis();
    void planSecimi_data();
    void planSecimi();
    void hataliPlan_data();
    void hataliPlan();
    void kuyrukYazilamazsaPlanBekler();

private:
    // QVERIFY2 returns only from this helper, so a failed statement marks the slot failed while
    // the caller goes on to its next check.
    void sql(const QString &s, const QVariantList &b = {})
    {
        QString hata;
        QVERIFY2(Db::exec(m_db->db(), s, b, &hata), qPrintable(hata));
    }
    // A plan of the given check kind and time over all persons, to their mobile numbers.
    void plan(int id, int tip, const QString &saat, const QString &kalip, const QString &digerAlanlar = {},
              const QString &digerDegerler = {})
    {
        // %1 and %2 splice extra column names and SQL value text straight into the statement, so
        // digerDegerler must be literal SQL; the id, name, kind, time and template are bound. The
        // start date is the day before Gun, so every plan is already active.
        sql(QStringLiteral(
                "insert into mesaj_planlari (ID, PlanAdi, KontrolTipi, KontrolSaati, BaslaTarih, TumPersonel, "
                "TelefonAlani, MesajKalip%1) values (?, ?, ?, ?, '2024-01-01', 1, 1, ?%2)")
                .arg(digerAlanlar, digerDegerler),
            {id, QStringLiteral("Plan %1").arg(id), tip, saat, kalip});
    }
    // Whole queue rows in insertion order with columns joined by '|'; the expected strings list
    // message, numbers, error code, status, kind, sending mode and date in that order.
    QStringList kuyruk()
    {
        return queryRows(
            m_db->db(),
            "select Mesaj, Telefonlar, HataKodu, Durum, Tip, GonderimSekli, Tarih from mesaj_tampon order by ID", "|");
    }
    // ifnull turns a plan never stamped into 'yok', so "3|yok" means plan 3 has not been marked
    // done.
    QStringList gonderimTarihleri()
    {
        return queryRows(m_db->db(), "select ID, ifnull(SonGonderimTarihi, 'yok') from mesaj_planlari order by ID",
                         "|");
    }
    std::unique_ptr<TestDatabase> m_db;
    // durumSorgula gives each data row a new person from ID 1001 upward, clear of the seeded IDs
    // 1-8. The counter is never reset, so no two rows share a person.
    int m_sonKisi = 1000;
};

void tst_MesajPlan::initTestCase()
{
    // Built once; every later statement and engine call goes through m_db->db().
    m_db = std::make_unique<TestDatabase>(TestDatabase::Initial);
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Group 2 gets no row in planlar, which is what the "no plan" cases rely on.
    sql("insert into puantajgruplari (id) values (1), (2)");
    // Day shift 08:00-17:00, late after 08:10, early before 16:50; the same as a holiday shift and
    // as a shift that counts neither; all reached from 06:00.
    sql("insert into gunluk_hesap (id, VardiyaAdi, GirisSaati, CikisSaati, GecGelme, ErkenCikma, EnErkenGiris, "
        "GecErkenHesaplama, TatilID) values "
        "(1, 'Gündüz', '08:00', '17:00', '08:10', '16:50', '06:00', 0, 0), "
        "(2, 'Bayram', '08:00', '17:00', '08:10', '16:50', '06:00', 0, 3), "
        "(3, 'Serbest', '08:00', '17:00', '08:10', '16:50', '06:00', 1, 0), "
        "(4, 'Gece', '22:00', '06:00', '22:10', '05:50', '20:00', 0, 0)");
    // Shift groups 10, 20, 30 and 40 point at day rules 1 to 4 (day, holiday, counts-neither,
    // night); durumSorgula's ozelPlan column chooses among them.
    sql("insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values "
        "(10, 1, '06:00', '12:00'), (20, 2, '06:00', '12:00'), (30, 3, '06:00', '12:00'), (40, 4, '20:00', '02:00')");
    // Work group 1 works shift group 10 every day; work group 2 has no plan.
    sql("insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
        "(1, '2024-01-01', 10, 10, 10, 10, 10, 10, 10)");

    // The persons of the passes, all of work group 1.
    sql("insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Departman, CepTelNo, TelefonNo, GirisTarihi, "
        "CikisTarihi) values "
        "(1, '0001', 'Ali', 'Yılmaz', 1, 1, '532 111 22 33', '(0312) 444 55 66', '2020-01-01', NULL), "
        "(2, '0002', 'Zeynep', 'O''Brien', 1, 1, '0533 222 33 44', '', '2020-01-01', NULL), "
        "(3, '0003', 'Mehmet', 'Kaya', 1, 1, '5343334455', '', '2020-01-01', '0000-00-00'), "
        "(4, '0004', 'Fatma', 'Demir', 1, 1, '5354445566', '', '2020-01-01', NULL), "
        "(5, '0005', 'Can', 'Öztürk', 1, 2, '5365556677', '', '2020-01-01', NULL), "
        "(6, '0006', 'Eski', 'Personel', 1, 2, '5376667788', '', '2020-01-01', '2023-12-31'), "
        "(7, '0007', 'Telefonsuz', 'Kişi', 1, 2, '  ', '', '2020-01-01', NULL), "
        "(8, '0008', 'Yeni', 'Başlayan', 1, 2, '5398889900', '', '2024-02-01', NULL)");
    // Person 1 enters at 08:25; person 2 has two rows with first entry 08:40 and last exit 16:30;
    // person 3 enters within tolerance; person 7 enters at 09:00, 60 minutes late. gunlukGecis and
    // planSecimi expect exactly these.
    sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values "
        "(1, '2024-01-02', '08:25:00', '17:00:00'), (2, '2024-01-02', '08:40:00', '12:00:00'), "
        "(2, '2024-01-02', '13:00:00', '16:30:00'), (3, '2024-01-02', '08:05:00', '17:20:00'), "
        "(7, '2024-01-02', '09:00:00', '17:00:00')");
    // GunIciIzin 0 is a full-day leave, so person 5 is not reported absent despite having no
    // movement.
    sql("insert into personelizin (PersonelId, Tarih, GunIciIzin) values (5, '2024-01-02', 0)");
}

void tst_MesajPlan::init()
{
    // Only plans and queued messages are reset; persons and movements persist between slots.
    sql("delete from mesaj_planlari");
    sql("delete from mesaj_tampon");
}

void tst_MesajPlan::durumSorgula_data()
{
    QTest::addColumn<QString>("hareketler"); // "giris-cikis" rows joined by ';' (either side may be empty)
    QTest::addColumn<int>("izin");           // -1 none, 0 full day, 1 hourly
    QTest::addColumn<int>("ozelPlan");       // the day's personal shift group; -1 a work group without plan
    QTest::addColumn<int>("tip");
    // Minutes late or early for those kinds, and 1 or 0 for absence.
    QTest::addColumn<int>("beklenen");
    // The time reported back through the out parameter; empty whenever nothing is found.
    QTest::addColumn<QString>("saat");

    // Minutes run from the 08:00 start, not from the 08:10 limit: 08:25 − 08:00 = 25.
    QTest::newRow("late 08:25") << "08:25-17:00" << -1 << 0 << int(GecGelme) << 25 << "08:25";
    QTest::newRow("08:05 within tolerance") << "08:05-17:00" << -1 << 0 << int(GecGelme) << 0 << "";
    // The limit itself is not late; only entries after 08:10 count.
    QTest::newRow("08:10 is the limit") << "08:10-17:00" << -1 << 0 << int(GecGelme) << 0 << "";
    // The earliest entry across rows is used (08:25), not the first row inserted (09:30).
    QTest::newRow("first entry of several") << "09:30-12:00;08:25-09:00" << -1 << 0 << int(GecGelme) << 25 << "08:25";
    // Early minutes run back from the 17:00 end: 17:00 − 16:30 = 30.
    QTest::newRow("early 16:30") << "08:00-16:30" << -1 << 0 << int(ErkenCikma) << 30 << "16:30";
    QTest::newRow("last exit of several") << "08:00-12:00;13:00-16:30" << -1 << 0 << int(ErkenCikma) << 30 << "16:30";
    QTest::newRow("17:20 is not early") << "08:00-17:20" << -1 << 0 << int(ErkenCikma) << 0 << "";
    // On a day shift an exit at 01:00 counts as past the end, not as 16 hours early.
    QTest::newRow("exit after midnight is not early") << "08:00-01:00" << -1 << 0 << int(ErkenCikma) << 0 << "";
    // Shift group 40 uses the night rule: 22:25 against a 22:00 start is 25 minutes late.
    QTest::newRow("night shift late") << "22:25-06:05" << -1 << 40 << int(GecGelme) << 25 << "22:25";
    QTest::newRow("night shift ends next morning") << "22:00-06:05" << -1 << 40 << int(ErkenCikma) << 0 << "";
    // Only the last exit (06:05, next morning) is judged; the 23:30 exit before midnight is not
    // early.
    QTest::newRow("night shift over midnight in two rows")
        << "22:00-23:30;23:45-06:05" << -1 << 40 << int(ErkenCikma) << 0 << "";
    // 06:00 − 05:30 = 30 minutes early, measured across midnight.
    QTest::newRow("night shift early") << "22:00-05:30" << -1 << 40 << int(ErkenCikma) << 30 << "05:30";
    // Shift group 30 has GecErkenHesaplama 1, so even a 25-minute late entry gives 0.
    QTest::newRow("shift that counts neither") << "08:25-16:30" << -1 << 30 << int(GecGelme) << 0 << "";
    // No movement on a planned working day gives 1 and no time.
    QTest::newRow("absent") << "" << -1 << 0 << int(Devamsizlik) << 1 << "";
    QTest::newRow("present is not absent") << "08:25-17:00" << -1 << 0 << int(Devamsizlik) << 0 << "";
    // A row with only an exit holds no entry, so the day still counts as absent.
    QTest::newRow("only an exit is no movement") << "-17:00" << -1 << 0 << int(Devamsizlik) << 1 << "";
    // 05:30 is before the 06:00 earliest entry, so that movement does not count as being present.
    QTest::newRow("entry before the earliest entry") << "05:30-17:00" << -1 << 0 << int(Devamsizlik) << 1 << "";
    QTest::newRow("full-day leave") << "" << 0 << 0 << int(Devamsizlik) << 0 << "";
    // GunIciIzin 1 is hourly leave, which does not excuse a whole missing day.
    QTest::newRow("hourly leave does not excuse") << "" << 1 << 0 << int(Devamsizlik) << 1 << "";
    // Shift group 20's rule has TatilID 3, and a holiday day is never absent.
    QTest::newRow("holiday shift") << "" << -1 << 20 << int(Devamsizlik) << 0 << "";
    // Work group 2 has no plan row, so the day is not a working day at all.
    QTest::newRow("no plan") << "" << -1 << -1 << int(Devamsizlik) << 0 << "";
    // A kind outside the three known ones gives 0 and, per the check below, no error.
    QTest::newRow("unknown kind") << "08:25-16:30" << -1 << 0 << 4 << 0 << "";
}

void tst_MesajPlan::durumSorgula()
{
    QFETCH(QString, hareketler);
    QFETCH(int, izin);
    QFETCH(int, ozelPlan);
    QFETCH(int, tip);
    QFETCH(int, beklenen);
    QFETCH(QString, saat);

    // A new person per row keeps earlier rows' movements and leave out of this one.
    const int kisi = ++m_sonKisi;
    // Only ozelPlan -1 moves the person to work group 2, the one without a plan.
    const int grup = ozelPlan < 0 ? 2 : 1;
    sql("insert into personel (ID, KartNo, Adi, HesapGrupKodu) values (?, ?, 'Test', ?)",
        {kisi, QString::number(kisi), grup});
    // SkipEmptyParts drops the empty movement string of the absence rows, so they insert no rows;
    // "-17:00" still yields one row with an empty entry side.
    for (const QString &h : hareketler.split(';', Qt::SkipEmptyParts)) {
        const QString giris = h.section('-', 0, 0), cikis = h.section('-', 1, 1);
        // An empty side binds a typed null QVariant, so the column is stored as NULL rather than
        // an empty string.
        sql("insert into hareketler (PersonelID, Tarih, GirisSaat, CikisSaat) values (?, '2024-01-02', ?, ?)",
            {kisi, giris.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : giris,
             cikis.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : cikis});
    }
    // Leave rows always carry 10:00-12:00; GunIciIzin decides whether they count as full-day or
    // hourly.
    if (izin >= 0)
        sql("insert into personelizin (PersonelId, Tarih, GunIciIzin, Basla, Bitis) values (?, '2024-01-02', ?, "
            "'10:00', '12:00')",
            {kisi, izin});
    // ozelPlan 0 keeps work group 1's weekly shift group 10; a positive value overrides that day
    // only.
    if (ozelPlan > 0)
        sql("insert into personel_ozel_planlari (PersonelID, Tarih, VardiyaID) values (?, '2024-01-02', ?)",
            {kisi, ozelPlan});

    QString bulunanSaat, hata;
    // The result is compared as returned; the found time arrives through bulunanSaat and any error
    // through hata.
    QCOMPARE(DurumSorgula(m_db->db(), kisi, grup, bulunanSaat, tip, Gun, &hata), beklenen);
    QVERIFY2(hata.isEmpty(), qPrintable(hata));
    QCOMPARE(bulunanSaat, saat);
}

void tst_MesajPlan::mesajMetni_data()
{
    QTest::addColumn<QString>("kalip");
    QTest::addColumn<QString>("adi");
    QTest::addColumn<QString>("beklenen");
    // Both the dotted-İ/Ü spellings are placeholders, and [ADI] expands to first and last name
    // joined by one space.
    QTest::newRow("Turkish placeholders") << "[ADI] [TARİH] [SAAT] [SÜRE] dk"
                                          << "Ali"
                                          << "Ali Yılmaz 02.01.2024 08:25 25 dk";
    // The ASCII spellings [TARIH] and [SURE] work the same.
    QTest::newRow("ASCII placeholders") << "[TARIH]-[SURE]"
                                        << "Ali"
                                        << "02.01.2024-25";
    // Matching is case-sensitive, so lower or mixed case stays as literal text.
    QTest::newRow("lower case stays") << "[adi] [Tarih] [süre]"
                                      << "Ali"
                                      << "[adi] [Tarih] [süre]";
    // The outer brackets of "[[ADI]]" stay around the expansion, and a lone trailing '[' is kept.
    QTest::newRow("stray brackets") << "[[ADI]] ["
                                    << "Ali"
                                    << "[Ali Yılmaz] [";
    // The first name itself reads "[SAAT]" and stays literal, so text already substituted is not
    // scanned again.
    QTest::newRow("a value is not scanned again") << "[ADI] [SAAT]"
                                                  << "[SAAT]"
                                                  << "[SAAT] Yılmaz 08:25";
}

void tst_MesajPlan::mesajMetni()
{
    QFETCH(QString, kalip);
    QFETCH(QString, adi);
    QFETCH(QString, beklenen);
    // Last name, date, time and minutes are fixed; only the template and first name vary per row.
    QCOMPARE(
        MesajMetni(kalip, adi, QStringLiteral("Yılmaz"), QStringLiteral("02.01.2024"), QStringLiteral("08:25"), 25),
        beklenen);
}

void tst_MesajPlan::telefonDuzelt_data()
{
    QTest::addColumn<QString>("numara");
    QTest::addColumn<QString>("beklenen");
    // Blanks are dropped and ten digits get a leading 0, giving eleven digits.
    QTest::newRow("ten digits with blanks") << "532 123 45 67"
                                            << "05321234567";
    // A number already starting with 0 gets no second one; the dash is dropped.
    QTest::newRow("already with 0") << "0532-123 45 67"
                                    << "05321234567";
    // Eight digits stay as they are, with no 0 added.
    QTest::newRow("eight digits") << "12 34 56 78"
                                  << "12345678";
    // Nine digits get a leading 0 as well.
    QTest::newRow("nine digits") << "123456789"
                                 << "0123456789";
    // "+90" leaves 12 digits after dropping signs and brackets, and these also get a leading 0.
    QTest::newRow("country code") << "+90 (532) 123 45 67"
                                  << "0905321234567";
    // Input with no digits gives an empty string.
    QTest::newRow("no digits") << "yok"
                               << "";
}

void tst_MesajPlan::telefonDuzelt()
{
    QFETCH(QString, numara);
    QFETCH(QString, beklenen);
    QCOMPARE(TelefonDuzelt(numara), beklenen);
}

void tst_MesajPlan::sayac()
{
    // Ticks 10 to 60 of every 60 run the work.
    Sayac s;
    QList<int> calisan;
    // 130 ticks cover two full cycles plus ten: 10..60 gives 51, 70..120 gives 51, and tick 130
    // gives 1, so 103 in all.
    for (int tik = 1; tik <= 130; ++tik)
        if (s.tik())
            calisan << tik;
    QCOMPARE(calisan.size(), 51 + 51 + 1);
    QCOMPARE(calisan.first(), 10);
    // Ticks 61 to 69 are idle, the same as ticks 1 to 9 of the first cycle.
    QVERIFY(calisan.contains(60) && !calisan.contains(61) && !calisan.contains(69) && calisan.contains(70));
    QVERIFY(calisan.contains(120) && !calisan.contains(129) && calisan.contains(130));
}

void tst_MesajPlan::bekleyenPlanlar_data()
{
    QTest::addColumn<QString>("kontrolSaati");
    QTest::addColumn<QString>("basla");
    QTest::addColumn<QString>("bitis");
    QTest::addColumn<QString>("sonGonderim");
    QTest::addColumn<bool>("bekliyor");
    // The pass runs at 10:00, so a check time of 09:59:59 was passed one second earlier; last sent
    // yesterday means due again.
    QTest::newRow("due") << "09:59:59"
                         << "2024-01-01"
                         << ""
                         << "2024-01-01" << true;
    QTest::newRow("never processed") << "09:00:00"
                                     << "2024-01-01"
                                     << ""
                                     << "" << true;
    // One second after the pass time, so the plan waits.
    QTest::newRow("check time not reached") << "10:00:01"
                                            << "2024-01-01"
                                            << ""
                                            << "" << false;
    // Stamped with the pass day means done for today.
    QTest::newRow("done today") << "09:00:00"
                                << "2024-01-01"
                                << ""
                                << "2024-01-02" << false;
    // A start date equal to the day counts as started.
    QTest::newRow("starts today") << "09:00:00"
                                  << "2024-01-02"
                                  << ""
                                  << "" << true;
    QTest::newRow("starts tomorrow") << "09:00:00"
                                     << "2024-01-03"
                                     << ""
                                     << "" << false;
    // The end date is inclusive: a plan ending on the day is still due.
    QTest::newRow("ends today") << "09:00:00"
                                << "2024-01-01"
                                << "2024-01-02"
                                << "" << true;
    QTest::newRow("ended yesterday") << "09:00:00"
                                     << "2024-01-01"
                                     << "2024-01-01"
                                     << "" << false;
}

void tst_MesajPlan::bekleyenPlanlar()
{
    QFETCH(QString, kontrolSaati);
    QFETCH(QString, basla);
    QFETCH(QString, bitis);
    QFETCH(QString, sonGonderim);
    QFETCH(bool, bekliyor);
    // Empty strings become a typed NULL, so a missing end or last-send date is stored as absent
    // rather than ''.
    auto deger = [](const QString &s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); };
    sql("insert into mesaj_planlari (ID, KontrolTipi, KontrolSaati, BaslaTarih, BitisTarih, SonGonderimTarihi) "
        "values (1, 1, ?, ?, ?, ?)",
        {kontrolSaati, basla, deger(bitis), deger(sonGonderim)});
    QVector<MesajPlani> planlar;
    QString hata;
    // Called statically, without an engine; it only selects due plans into planlar and queues
    // nothing.
    QVERIFY2(MesajPlanMotoru::BekleyenPlanlar(m_db->db(), An(10), planlar, &hata), qPrintable(hata));
    QCOMPARE(planlar.size(), bekliyor ? 1 : 0);
}

void tst_MesajPlan::gunlukGecis()
{
    // Check times 09:00, 09:30 and 18:00: at the 10:00 pass only the first two are due.
    plan(1, GecGelme, "09:00", "Sayın [ADI], [TARİH] günü [SAAT] girişiniz [SÜRE] dk geç.");
    plan(2, Devamsizlik, "09:30", "[ADI] [TARIH] devamsız ([SURE])");
    plan(3, ErkenCikma, "18:00", "[ADI] [SAAT] çıkış, [SÜRE] dk erken");

    MesajPlanMotoru motor;
    QString hata;
    QVERIFY2(motor.PlanlariIsle(m_db->db(), An(10), &hata), qPrintable(hata));
    // Late: Ali and Zeynep (whose apostrophe stays); absent: Fatma only (Can is on leave, Eski
    // left, Yeni is not hired yet, Telefonsuz has no number).
    const QStringList sabah = {
        "Sayın Ali Yılmaz, 02.01.2024 günü 08:25 girişiniz 25 dk geç.|05321112233|0|0|1|0|2024-01-02",
        "Sayın Zeynep O'Brien, 02.01.2024 günü 08:40 girişiniz 40 dk geç.|05332223344|0|0|1|0|2024-01-02",
        "Fatma Demir 02.01.2024 devamsız (1)|05354445566|0|0|1|0|2024-01-02"};
    // Person 3 (08:05) is within tolerance and gets nothing; numbers come from the mobile field
    // normalised as in telefonDuzelt, and the absence message shows 1 for [SURE].
    QCOMPARE(kuyruk(), sabah);
    // Plans 1 and 2 are stamped with the pass day; plan 3 is untouched until its time comes.
    QCOMPARE(gonderimTarihleri(), QStringList({"1|2024-01-02", "2|2024-01-02", "3|yok"}));
    // ozet reports the last pass only: two plans processed and three messages queued.
    QCOMPARE(motor.ozet().plan, 2);
    QCOMPARE(motor.ozet().mesaj, 3);

    // Later passes of the day queue nothing again; the evening plan runs once its time has come.
    QVERIFY2(motor.PlanlariIsle(m_db->db(), An(10, 1), &hata), qPrintable(hata));
    // Both morning plans are stamped, so the pass one minute later processes none.
    QCOMPARE(motor.ozet().plan, 0);
    QVERIFY2(motor.PlanlariIsle(m_db->db(), An(18), &hata), qPrintable(hata));
    // The 18:00 pass only appends: person 2's last exit 16:30 is 30 minutes before 17:00, while
    // person 1's 17:00 exit is not early.
    QCOMPARE(kuyruk(), sabah + QStringList{"Zeynep O'Brien 16:30 çıkış, 30 dk erken|05332223344|0|0|1|0|2024-01-02"});
    QCOMPARE(gonderimTarihleri(), QStringList({"1|2024-01-02", "2|2024-01-02", "3|2024-01-02"}));
}

void tst_MesajPlan::planSecimi_data()
{
    QTest::addColumn<int>("gruplamaTipi");
    QTest::addColumn<int>("grupId");
    QTest::addColumn<int>("telefonAlani");
    QTest::addColumn<QString>("yetkili"); // empty: the person's own number
    QTest::addColumn<QStringList>("beklenen");
    // Grouping kind 2 selects department 1 (persons 1-4): persons 1 and 2 are late, person 3 is
    // within tolerance and person 4 has no entry.
    QTest::newRow("department, mobile numbers")
        << 2 << 1 << 1 << "" << QStringList{"Ali Yılmaz 25|05321112233", "Zeynep O'Brien 40|05332223344"};
    // In department 2 only person 7 is late (09:00, 60 minutes); the supervisor's number replaces
    // the blank own number and is normalised, trimmed and without blanks.
    QTest::newRow("department to the supervisor")
        << 2 << 2 << 1 << " 0212 555 66 77 " << QStringList{"Telefonsuz Kişi 60|02125556677"};
    // Kind 0 selects work group 1, and field 0 uses TelefonNo, which only person 1 has filled, so
    // person 2 is dropped.
    QTest::newRow("work group, telephone numbers") << 0 << 1 << 0 << "" << QStringList{"Ali Yılmaz 25|03124445566"};
    // No person's company matches GrupID 1, so nothing is queued, yet the plan is still stamped
    // below.
    QTest::newRow("company nobody belongs to") << 1 << 1 << 1 << "" << QStringList{};
}

void tst_MesajPlan::planSecimi()
{
    QFETCH(int, gruplamaTipi);
    QFETCH(int, grupId);
    QFETCH(int, telefonAlani);
    QFETCH(QString, yetkili);
    QFETCH(QStringList, beklenen);
    // TumPersonel 0 makes the grouping apply; YetkiliyeGonder is set only when a supervisor number
    // is given.
    sql("insert into mesaj_planlari (ID, PlanAdi, KontrolTipi, KontrolSaati, BaslaTarih, TumPersonel, GruplamaTipi, "
        "GrupID, TelefonAlani, YetkiliyeGonder, YetkiliTelefonu, MesajKalip) values "
        "(1, 'Geç', 1, '09:00', '2024-01-01', 0, ?, ?, ?, ?, ?, '[ADI] [SÜRE]')",
        {gruplamaTipi, grupId, telefonAlani, yetkili.isEmpty() ? 0 : 1, yetkili});
    MesajPlanMotoru motor;
    QString hata;
    QVERIFY2(motor.PlanlariIsle(m_db->db(), An(10), &hata), qPrintable(hata));
    QCOMPARE(queryRows(m_db->db(), "select Mesaj, Telefonlar from mesaj_tampon order by ID", "|"), beklenen);
    // A plan that queued nothing is still marked done for the day.
    QCOMPARE(gonderimTarihleri(), QStringList{"1|2024-01-02"});
}

void tst_MesajPlan::hataliPlan_data()
{
    QTest::addColumn<QString>("alanlar");
    // Each row puts a value the engine rejects into plan 2 only.
    QTest::newRow("phone field 3") << "TelefonAlani=3";
    QTest::newRow("group kind 7") << "TumPersonel=0, GruplamaTipi=7";
}

void tst_MesajPlan::hataliPlan()
{
    // The earlier plan is processed and keeps its day; the faulty one ends the pass and stays due.
    QFETCH(QString, alanlar);
    // Plan 1 is processed before the faulty plan 2 ends the pass, so plan 3 is never reached.
    plan(1, GecGelme, "08:30", "[ADI]");
    plan(2, GecGelme, "09:00", "[ADI]");
    plan(3, GecGelme, "09:30", "[ADI]");
    // alanlar is spliced into the SET clause as SQL text.
    sql("update mesaj_planlari set " + alanlar + " where ID=2");
    MesajPlanMotoru motor;
    QString hata;
    // The pass fails and its error names the plan by the name plan() gave it.
    QVERIFY(!motor.PlanlariIsle(m_db->db(), An(10), &hata));
    QVERIFY2(hata.contains("Plan 2"), qPrintable(hata));
    QCOMPARE(gonderimTarihleri(), QStringList({"1|2024-01-02", "2|yok", "3|yok"}));
    // Plan 1's messages stay queued even though the pass failed afterwards.
    QCOMPARE(queryRows(m_db->db(), "select Mesaj from mesaj_tampon order by ID"),
             QStringList({"Ali Yılmaz", "Zeynep O'Brien"}));
}

void tst_MesajPlan::kuyrukYazilamazsaPlanBekler()
{
    // A plan whose messages cannot be queued is not marked processed, and leaves no half of its
    // messages behind: the next pass queues them once.
    plan(1, GecGelme, "09:00", "[ADI]");
    // With the queue table renamed, queuing fails while plans, persons and movements can still be
    // read.
    sql("rename table mesaj_tampon to mesaj_tampon_kapali");
    MesajPlanMotoru motor;
    QString hata;
    const bool ok = motor.PlanlariIsle(m_db->db(), An(10), &hata);
    // The table is restored before any check, so a failing check cannot leave it missing for later
    // slots.
    sql("rename table mesaj_tampon_kapali to mesaj_tampon");
    QVERIFY(!ok);
    QVERIFY(!hata.isEmpty());
    // The failed plan is not stamped, so it stays due.
    QCOMPARE(gonderimTarihleri(), QStringList{"1|yok"});
    // The same moment as the failed pass; the plan is still due and this pass queues its messages.
    QVERIFY2(motor.PlanlariIsle(m_db->db(), An(10, 0), &hata), qPrintable(hata));
    // Exactly two rows: nothing from the failed pass was left behind to double them.
    QCOMPARE(queryRows(m_db->db(), "select Mesaj from mesaj_tampon order by ID"),
             QStringList({"Ali Yılmaz", "Zeynep O'Brien"}));
    QCOMPARE(gonderimTarihleri(), QStringList{"1|2024-01-02"});
}

QTEST_GUILESS_MAIN(tst_MesajPlan)
#include "tst_mesajplan.moc"
