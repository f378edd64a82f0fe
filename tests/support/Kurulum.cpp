/*
 * Builds the end-to-end fixtures: an installation in a temporary folder, the day-shift workplace
 * rows, and the QtTest data rows over the simulator's kinds and modes.
 */
#include "tests/support/Kurulum.h"

#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

QString Kurulum::kur(const DbSettings &veritabani, bool testYapisi)
{
    // The program sits in the Rosterlink sub-folder of the root. The executable is copied from the
    // build tree and made executable by its owner.
    const QString program = kok.filePath(QStringLiteral("Rosterlink"));
    exe = program + QStringLiteral("/Rosterlink");
    const QString kaynak = testYapisi ? QStringLiteral(RV_BUILD_DIR "/tests/RosterlinkTest")
                                      : QStringLiteral(RV_BUILD_DIR "/transfer/Rosterlink");
    if (!QDir().mkpath(program) || !QFile::copy(kaynak, exe) ||
        !QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner))
        return QStringLiteral("Rosterlink could not be installed in ") + program;
    // The transfer file is created empty; WriteOnly truncates a file that is already there.
    QFile bos(dosya());
    if (!bos.open(QIODevice::WriteOnly))
        return dosya() + QStringLiteral(": ") + bos.errorString();
    bos.close();
    if (!writeDatabaseIni(kok.filePath(QStringLiteral("Ayarlar.ini")), veritabani))
        return QStringLiteral("no Ayarlar.ini");
    // writeDatabaseIni writes the [Database] section first, then the [Ayarlar] section is appended
    // after it with the same CRLF line ends.
    QFile ini(kok.filePath(QStringLiteral("Ayarlar.ini")));
    if (!ini.open(QIODevice::Append))
        return ini.errorString();
    ini.write("[Ayarlar]\r\nTransferCihazTip=2\r\nAktarimDosyasi=Hareketler.txt\r\nAktarimFormat=1\r\n"
              "GirisSTR=1\r\nCikisSTR=0\r\n");
    return QString();
}

QString gunduzIsyeri(QSqlDatabase db)
{
    // Statements run in order and the first error ends the run; rows inserted before it stay in
    // the database.
    for (const char *sql :
         {"insert into puantajgruplari (ID, GrupAdi) values (1, 'Merkez')",
          "insert into gunluk_hesap (ID, VardiyaAdi, GirisSaati, CikisSaati, EnErkenGiris, EnGecCikis, VardiyaGun) "
          "values (1, 'Gündüz', '08:00', '17:00', '06:00', '23:00', 0)",
          "insert into vardiyagruplari (ID, Aciklama, TusKontrol) values (1, 'Normal', 0)",
          "insert into vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) values (1, 1, '07:00', '10:00')",
          "insert into planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) values "
          "(1, '2024-01-01', 1, 1, 1, 1, 1, 1, 1)"}) {
        QString hata;
        if (!Db::exec(db, QString::fromUtf8(sql), {}, &hata))
            return hata;
    }
    return QString();
}

void simTurleriVeKipler()
{
    QTest::addColumn<QString>("tur");
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("tablo");
    const struct {
        const char *tur;
        int tip;
    } turler[] = {{"qbt", 1}, {"master", 3}, {"smack", 4}, {"timmy", 6}};
    // Each kind appears twice, table mode first, giving eight rows named like "qbt, text file".
    for (const auto &t : turler)
        for (bool tablo : {true, false})
            QTest::addRow("%s, %s", t.tur, tablo ? "transfer rows" : "text file")
                << QString::fromLatin1(t.tur) << t.tip << tablo;
}
