// What the programs make of a server's settings: refused, warned about, or fine. The settings are
// read from real servers in tests/kurulum; here the judgement alone, case by case.
#include "platform/db/ServerCheck.h"

#include <QtTest>

// Each slot checks one kind of judgement on a server that otherwise passes: refusals, the
// collation warning, then the speed warnings.
class TestServerCheck : public QObject
{
    Q_OBJECT

    static Db::ServerCheck iyi()
    {
        // A server every check accepts: lower_case_table_names 1, a MariaDB newer than 10.2.7, a 1
        // GiB buffer pool and redo log, a Turkish collation. Each test changes only the fields its
        // row varies, so any refusal or warning comes from those fields alone.
        Db::ServerCheck c;
        c.version = QStringLiteral("10.11.6-MariaDB-0+deb12u1");
        c.lowerCaseTableNames = 1;
        // The shift is done on a qint64, giving 1073741824 bytes, which is 1024 MB.
        c.bufferPoolBytes = qint64(1) << 30;
        c.redoLogBytes = qint64(1) << 30;
        c.database = QStringLiteral("personel");
        c.databaseCollation = QStringLiteral("utf8mb4_turkish_ci");
        return c;
    }

private slots:
    void retler_data()
    {
        QTest::addColumn<int>("lctn");
        QTest::addColumn<QString>("surum");
        QTest::addColumn<QStringList>("beklenen");
        // One sentence for every wrong setting: %1 is filled with the row's value, so the 0 and 2
        // rows expect the same text with their own number.
        const QString lctn =
            QStringLiteral("Veritabanı sunucusunun lower_case_table_names ayarı %1; programlar yalnızca "
                           "1 ile çalışır (tablo adları büyük-küçük harf ayrımı olmadan "
                           "karşılaştırılmalıdır).");
        QTest::newRow("uygun") << 1 << "10.11.6-MariaDB-0+deb12u1" << QStringList();
        // 10.2.7 passes and 10.2.6 below is refused, so this pair marks the lowest accepted
        // version.
        QTest::newRow("en eski uygun sürüm") << 1 << "10.2.7-MariaDB" << QStringList();
        QTest::newRow("Debian'ın varsayılanı") << 0 << "10.11.6-MariaDB-0+deb12u1" << QStringList{lctn.arg(0)};
        QTest::newRow("macOS gibi") << 2 << "10.11.6-MariaDB" << QStringList{lctn.arg(2)};
        QTest::newRow("eski sürüm") << 1 << "10.2.6-MariaDB"
                                    << QStringList{QStringLiteral("Veritabanı sunucusunun sürümü 10.2.6-MariaDB; "
                                                                  "programlar en az MariaDB 10.2.7 ister.")};
        // Compared as text, "10.10.2" would sort before "10.2.7" ('1' before '2' at the fourth
        // character); accepting it shows the parts are compared as numbers.
        QTest::newRow("sürüm sayı, metin değil") << 1 << "10.10.2-MariaDB" << QStringList();
        // Two refusals at once, and QCOMPARE on lists also checks their order: the
        // lower_case_table_names sentence comes first, then the one about MySQL.
        QTest::newRow("MySQL ve büyük harf ayarı")
            << 0 << "8.0.36"
            << QStringList{lctn.arg(0), QStringLiteral("Veritabanı sunucusu MariaDB değil (sürüm 8.0.36); programlar "
                                                       "MariaDB 10.2.7 ya da sonrasını ister.")};
    }
    void retler()
    {
        QFETCH(int, lctn);
        QFETCH(QString, surum);
        QFETCH(QStringList, beklenen);
        Db::ServerCheck c = iyi();
        c.lowerCaseTableNames = lctn;
        c.version = surum;
        // The whole list is compared, so an extra refusal fails the row just as a missing one
        // does.
        QCOMPARE(c.refusals(), beklenen);
        // The workstation's message: the same sentences, then where to read how to set them.
        if (!beklenen.isEmpty())
            QCOMPARE(Db::refusalMessage(c, QStringLiteral("/ev/a/Dosyalar/Yardım.htm")),
                     beklenen.join(QLatin1Char('\n')) +
                         QStringLiteral("\n\nNasıl yapılacağı yardım belgesinin \"Kurulum\" bölümünde yazılıdır: "
                                        "/ev/a/Dosyalar/Yardım.htm"));
    }

    void karsilastirma_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<QString>("varsayilan");
        QTest::addColumn<QStringList>("tablolar"); // the tables' collations that are not Turkish
        QTest::addColumn<QString>("adlar");        // named in the warning; empty: no warning
        QTest::newRow("Türkçe") << "personel"
                                << "utf8mb4_turkish_ci" << QStringList() << QString();
        // The database default and the table list both hold utf8mb4_general_ci, yet the warning is
        // expected to name it once.
        QTest::newRow("Debian'ın varsayılanı")
            << "personel"
            << "utf8mb4_general_ci" << QStringList{QStringLiteral("utf8mb4_general_ci")} << "utf8mb4_general_ci";
        QTest::newRow("Türkçe veritabanı, eski tablolar")
            << "personel"
            << "utf8mb4_turkish_ci"
            << QStringList{QStringLiteral("latin1_swedish_ci"), QStringLiteral("utf8mb4_general_ci")}
            << "latin1_swedish_ci, utf8mb4_general_ci";
        // With no database chosen, an empty collation gives no warning.
        QTest::newRow("veritabanı yok") << ""
                                        << "" << QStringList() << QString();
    }
    void karsilastirma()
    {
        QFETCH(QString, veritabani);
        QFETCH(QString, varsayilan);
        QFETCH(QStringList, tablolar);
        QFETCH(QString, adlar);
        Db::ServerCheck c = iyi();
        c.database = veritabani;
        c.databaseCollation = varsayilan;
        c.otherTableCollations = tablolar;
        // A collation never leads to a refusal, only to a warning.
        QVERIFY(c.refusals().isEmpty());
        if (adlar.isEmpty()) {
            QCOMPARE(c.collationWarning(), QString());
            QCOMPARE(Db::collationMessage(c, QStringLiteral("Yardım.htm")), QString());
            return;
        }
        // The database name is fixed here because every warning row uses "personel"; the names are
        // joined with ", " in the order the row gives.
        QCOMPARE(c.collationWarning(),
                 QStringLiteral("Veritabanı \"personel\" Türkçe karşılaştırma kullanmıyor (%1): Türkçe adlar yanlış "
                                "sıralanır ve aramalar yanlış eşleşir (\"şa\" araması \"Sarı\"yı da bulur). Düzeltmek "
                                "için veritabanı ve tabloları utf8mb4_turkish_ci karşılaştırmasına çevrilmelidir.")
                     .arg(adlar));
    }

    void hizUyarilari_data()
    {
        QTest::addColumn<qint64>("havuz");
        QTest::addColumn<qint64>("gunluk");
        QTest::addColumn<bool>("yerelDosya");
        QTest::addColumn<QStringList>("baslar"); // how each warning starts
        // Sizes are given in MB of 2^20 bytes, and the warnings are expected to print them in the
        // same unit.
        const qint64 mb = qint64(1) << 20;
        QTest::newRow("bir ay için yeterli") << 1024 * mb << 1024 * mb << true << QStringList();
        QTest::newRow("Debian'ın varsayılanı") << 128 * mb << 96 * mb << true
                                               << QStringList{QStringLiteral("innodb_buffer_pool_size 128 MB: "),
                                                              QStringLiteral("innodb_log_file_size 96 MB: ")};
        QTest::newRow("büyük") << 4096 * mb << 2048 * mb << true << QStringList();
        QTest::newRow("yerel dosya kapalı")
            << 1024 * mb << 1024 * mb << false << QStringList{QStringLiteral("local_infile kapalı: ")};
        // 1023 MB warns while the first row's 1024 MB does not, so 1024 MB is the lowest buffer
        // pool accepted without a warning.
        QTest::newRow("sınırın hemen altı")
            << 1023 * mb << 1024 * mb << true << QStringList{QStringLiteral("innodb_buffer_pool_size 1023 MB: ")};
    }
    void hizUyarilari()
    {
        QFETCH(qint64, havuz);
        QFETCH(qint64, gunluk);
        QFETCH(bool, yerelDosya);
        QFETCH(QStringList, baslar);
        Db::ServerCheck c = iyi();
        c.bufferPoolBytes = havuz;
        c.redoLogBytes = gunluk;
        // The good server leaves localInfile unset, so every row sets it explicitly.
        c.localInfile = yerelDosya;
        const QStringList u = c.speedWarnings();
        // The sizes are compared first, so that the loop's baslar.at(i) stays in range; each
        // warning must then start with the expected prefix, in the same order.
        QCOMPARE(u.size(), baslar.size());
        for (int i = 0; i < u.size(); ++i)
            QVERIFY2(u.at(i).startsWith(baslar.at(i)), qPrintable(u.at(i)));
        // Speed is never a reason to refuse.
        QVERIFY(c.refusals().isEmpty());
    }
};

// QTEST_MAIN starts the application and runs each slot, once for every row that its _data slot
// adds.
QTEST_MAIN(TestServerCheck)
#include "tst_servercheck.moc"
