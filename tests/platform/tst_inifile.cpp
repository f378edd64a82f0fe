#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("x.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void readString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QByteArray("[Database]\r\nServer=db1\r\n") << "Database" << "Server" << "db1";
        QTest::newRow("case of section and key") << QByteArray("[DATABASE]\nserVER=db1\n") << "database" << "Server" << "db1";
        QTest::newRow("spaces trimmed") << QByteArray("  [ Database ]  \n  Server  =  db 1  \n") << "Database" << "Server" << "db 1";
        QTest::newRow("quotes removed") << QByteArray("[a]\nk=\"x y\"\n") << "a" << "k" << "x y";
        QTest::newRow("missing key gives default") << QByteArray("[a]\nk=1\n") << "a" << "other" << "def";
        QTest::newRow("missing section gives default") << QByteArray("[a]\nk=1\n") << "b" << "k" << "def";
        QTest::newRow("key of another section not found") << QByteArray("[a]\nk=1\n[b]\nj=2\n") << "b" << "k" << "def";
        QTest::newRow("comment line ignored") << QByteArray("[a]\n;k=1\n") << "a" << "k" << "def";
        QTest::newRow("first of duplicate sections") << QByteArray("[a]\nk=1\n[A]\nk=2\n") << "a" << "k" << "1";
        // The program wrote [Database] at its first start; the administrator pasted the set-up's
        // [Database] block at the end.
        QTest::newRow("key only in a later duplicate section")
            << QByteArray("[Database]\nKullanıcı=root\n[Ayarlar]\nx=1\n\n[Database]\nport=24060\n") << "Database"
            << "port" << "24060";
        QTest::newRow("turkish text") << QByteArray("[Başlıklar]\nFirma=Çağrı Şişecilik\n") << "Başlıklar" << "Firma" << "Çağrı Şişecilik";
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[a]\nk=v\n") << "a" << "k" << "v";
        QTest::newRow("empty value is not the default") << QByteArray("[a]\nk=\n") << "a" << "k" << "";
    }
    void readString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini(write(content));
        QCOMPARE(ini.readString(section, key, QStringLiteral("def")), expected);
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("hex dollar") << "$1F" << 31;
        QTest::newRow("hex 0x") << "0x10" << 16;
        QTest::newRow("not a number") << "abc" << 99;
        QTest::newRow("trailing garbage") << "12abc" << 99;
        QTest::newRow("decimal point") << "1.5" << 99;
        QTest::newRow("empty") << "" << 99;
        QTest::newRow("too large") << "99999999999" << 99;
    }
    void readInteger()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        IniFile ini(write("[s]\nk=" + value.toUtf8() + "\n"));
        QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), 99), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("def");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("k=1") << false << true;
        QTest::newRow("0") << QByteArray("k=0") << true << false;
        QTest::newRow("2 is true") << QByteArray("k=2") << false << true;
        QTest::newRow("text gives default true") << QByteArray("k=true") << true << true;
        QTest::newRow("text gives default false") << QByteArray("k=true") << false << false;
        QTest::newRow("missing") << QByteArray("x=1") << true << true;
    }
    void readBool()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, def);
        QFETCH(bool, expected);
        IniFile ini(write("[s]\n" + line + "\n"));
        QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), def), expected);
    }

    void writeKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");
        const QByteArray base = "; comment\r\n[A]\r\nx = 1\r\nUnknown=ç\r\n\r\n[B]\r\ny=2\r\n";
        QTest::newRow("replace in place keeps case of the written key")
            << base << "a" << "X" << QByteArray("; comment\r\n[A]\r\nX=9\r\nUnknown=ç\r\n\r\n[B]\r\ny=2\r\n");
        QTest::newRow("append to section before blank line")
            << base << "A" << "z" << QByteArray("; comment\r\n[A]\r\nx = 1\r\nUnknown=ç\r\nz=9\r\n\r\n[B]\r\ny=2\r\n");
        QTest::newRow("new section at the end")
            << base << "C" << "k" << QByteArray("; comment\r\n[A]\r\nx = 1\r\nUnknown=ç\r\n\r\n[B]\r\ny=2\r\n[C]\r\nk=9\r\n");
        QTest::newRow("new file") << QByteArray() << "S" << "k" << QByteArray("[S]\r\nk=9\r\n");
        QTest::newRow("unix line ends kept") << QByteArray("[A]\nx=1\n") << "A" << "y" << QByteArray("[A]\nx=1\ny=9\n");
        QTest::newRow("key of a duplicate section replaced where it is")
            << QByteArray("[A]\nx=1\n[B]\n[a]\ny=2\n") << "A" << "y" << QByteArray("[A]\nx=1\n[B]\n[a]\ny=9\n");
    }
    void writeKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath(QStringLiteral("w.ini"));
        QFile::remove(path);
        if (!before.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        IniFile ini(path);
        QVERIFY(ini.writeInteger(section, key, 9));
        QCOMPARE(read(path), after);
        IniFile again(path);
        QCOMPARE(again.readInteger(section, key, 0), 9);
    }

    void sectionsAndKeys()
    {
        IniFile ini(write("[AktarimFormat]\nFormat1=ABC\n; x=1\nformat2 = DEF\n[Other]\n"));
        QCOMPARE(ini.keys(QStringLiteral("aktarimformat")), QStringList({"Format1", "format2"}));
        QVERIFY(ini.sectionExists(QStringLiteral("OTHER")));
        QVERIFY(!ini.sectionExists(QStringLiteral("SMS")));
        QVERIFY(ini.valueExists(QStringLiteral("AktarimFormat"), QStringLiteral("FORMAT2")));
    }

    // A section written twice is one section to every reader and writer: its keys are listed once,
    // a deleted key is gone from both, an erased section leaves no half behind.
    void duplicateSectionReadsAsOne()
    {
        const QString path = write("[A]\nx=1\n[B]\nz=3\n[a]\nX=5\ny=2\n");
        IniFile ini(path);
        QCOMPARE(ini.keys(QStringLiteral("A")), QStringList({"x", "y"}));
        QVERIFY(ini.valueExists(QStringLiteral("a"), QStringLiteral("Y")));
        QVERIFY(ini.deleteKey(QStringLiteral("A"), QStringLiteral("x")));
        QVERIFY(!ini.valueExists(QStringLiteral("A"), QStringLiteral("x")));
        QCOMPARE(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("y")), QStringLiteral("2"));
        QVERIFY(ini.eraseSection(QStringLiteral("A")));
        QCOMPARE(IniFile(path).sections(), QStringList{QStringLiteral("B")});
        QCOMPARE(read(path), QByteArray("[B]\nz=3\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
