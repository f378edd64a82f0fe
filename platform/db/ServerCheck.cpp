/*
 * Reads the server's global variables and the current database's collations into a `ServerCheck`,
 * then turns that record into refusals, a collation warning and speed warnings. `checkServer` must
 * fill the record first. It resets the record, so a setting the server does not list keeps its
 * default: -1, 0 or true. The check methods treat -1 as unreadable, and treat 0 and true as
 * nothing to warn about. `refusalMessage` and `collationMessage` add the help-document pointer to
 * the texts the checks produce.
 */
#include "platform/db/ServerCheck.h"

#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace Db {

namespace {

// Whole gigabytes print as GB, anything else as MB rounded to nearest. For example, 1<<30 gives "1
// GB", 3<<30 gives "3 GB", and 134217728 gives "128 MB".
QString size(qint64 bytes)
{
    constexpr qint64 mb = qint64(1) << 20;
    constexpr qint64 gb = qint64(1) << 30;
    if (bytes >= gb && bytes % gb == 0)
        return QStringLiteral("%1 GB").arg(bytes / gb);
    return QStringLiteral("%1 MB").arg((bytes + mb / 2) / mb);
}

// A case-insensitive substring test, so "utf8mb4_turkish_ci" and "latin5_turkish_ci" both count as
// Turkish.
bool isTurkish(const QString &collation)
{
    return collation.contains(QLatin1String("turkish"), Qt::CaseInsensitive);
}

QString withWhereToRead(const QString &text, const QString &helpDocument)
{
    // With no help document the text is returned as it is.
    if (helpDocument.isEmpty())
        return text;
    return text + QStringLiteral("\n\nNasıl yapılacağı yardım belgesinin \"Kurulum\" bölümünde yazılıdır: %1")
                      .arg(helpDocument);
}

} // namespace

QStringList ServerCheck::refusals() const
{
    QStringList out;
    if (lowerCaseTableNames != 1)
        out << QStringLiteral("Veritabanı sunucusunun lower_case_table_names ayarı %1; programlar yalnızca 1 ile "
                              "çalışır (tablo adları büyük-küçük harf ayrımı olmadan karşılaştırılmalıdır).")
                   .arg(lowerCaseTableNames < 0 ? QStringLiteral("okunamadı") : QString::number(lowerCaseTableNames));
    // An empty version means the variable was not read, and then no version refusal is made.
    if (!version.isEmpty()) {
        const QString minimum = QStringLiteral("MariaDB %1.%2.%3")
                                    .arg(MinimumMariaDbVersion[0])
                                    .arg(MinimumMariaDbVersion[1])
                                    .arg(MinimumMariaDbVersion[2]);
        static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)"));
        const QRegularExpressionMatch m = numbers.match(version);
        // A server that is not MariaDB is refused whatever its number. A MariaDB text without
        // three leading numbers passes unrefused.
        if (!version.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)) {
            out << QStringLiteral("Veritabanı sunucusu MariaDB değil (sürüm %1); programlar %2 ya da sonrasını ister.")
                       .arg(version, minimum);
        } else if (m.hasMatch()) {
            const int found[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
            // The comparison is element by element. {10,2,6} is below {10,2,7} and is refused,
            // while {10,11,6} passes because 11 > 2 decides.
            if (std::lexicographical_compare(found, found + 3, MinimumMariaDbVersion, MinimumMariaDbVersion + 3))
                out << QStringLiteral("Veritabanı sunucusunun sürümü %1; programlar en az %2 ister.")
                           .arg(version, minimum);
        }
    }
    return out;
}

QString ServerCheck::collationWarning() const
{
    // Without a database there is nothing to judge, so no warning is given.
    if (database.isEmpty())
        return {};
    QStringList wrong;
    // The database's own collation comes first, then each table collation not already named. The
    // query already left out the Turkish table collations.
    if (!isTurkish(databaseCollation))
        wrong << databaseCollation;
    for (const QString &c : otherTableCollations)
        if (!wrong.contains(c))
            wrong << c;
    if (wrong.isEmpty())
        return {};
    return QStringLiteral("Veritabanı \"%1\" Türkçe karşılaştırma kullanmıyor (%2): Türkçe adlar yanlış sıralanır ve "
                          "aramalar yanlış eşleşir (\"şa\" araması \"Sarı\"yı da bulur). Düzeltmek için veritabanı ve "
                          "tabloları utf8mb4_turkish_ci karşılaştırmasına çevrilmelidir.")
        .arg(database, wrong.join(QStringLiteral(", ")));
}

QStringList ServerCheck::speedWarnings() const
{
    QStringList out;
    // A size of 0 means the variable was not read, so it gets no warning.
    if (bufferPoolBytes > 0 && bufferPoolBytes < MonthBufferPoolBytes)
        out << QStringLiteral("innodb_buffer_pool_size %1: 16.000 kişilik bir ayın aktarımı (1.000.000 hareket) %2 "
                              "ister; daha küçüğüyle sunucu sayfaları diskten yeniden okur ve aktarım yavaşlar.")
                   .arg(size(bufferPoolBytes), size(MonthBufferPoolBytes));
    if (redoLogBytes > 0 && redoLogBytes < MonthRedoLogBytes)
        out << QStringLiteral("innodb_log_file_size %1: 16.000 kişilik bir ayın aktarımı %2 günlük ister; daha "
                              "kısasıyla sunucu aktarımın ortasında sayfaları diske yazmayı bekler.")
                   .arg(size(redoLogBytes), size(MonthRedoLogBytes));
    // `localInfile` defaults to true, so a server that does not list the variable is not warned
    // about.
    if (!localInfile)
        out << QStringLiteral("local_infile kapalı: puantaj hesabı ve aktarım satırlarını toplu yükleme (LOAD DATA "
                              "LOCAL) yerine tek tek INSERT ile yazar; daha yavaştır.");
    return out;
}

bool checkServer(QSqlDatabase db, ServerCheck *check, QString *error)
{
    *check = ServerCheck();
    QSqlQuery q;
    // SHOW rather than information_schema: a variable that this server does not have (the
    // number of redo log files went in MariaDB 10.6) is simply not listed.
    if (!exec(db,
              QStringLiteral("SHOW GLOBAL VARIABLES WHERE Variable_name IN ('version', 'lower_case_table_names', "
                             "'innodb_buffer_pool_size', 'innodb_log_file_size', 'innodb_log_files_in_group', "
                             "'local_infile')"),
              {}, error, &q))
        return false;
    // One file is assumed when the variable is absent. `qMax` also keeps a 0 or unparseable value
    // from zeroing the log size.
    qint64 logFiles = 1;
    while (q.next()) {
        // Names are lowercased before they are compared.
        const QString name = q.value(0).toString().toLower();
        const QString value = q.value(1).toString();
        if (name == QLatin1String("version"))
            check->version = value;
        else if (name == QLatin1String("lower_case_table_names"))
            check->lowerCaseTableNames = value.toInt();
        else if (name == QLatin1String("innodb_buffer_pool_size"))
            check->bufferPoolBytes = value.toLongLong();
        else if (name == QLatin1String("innodb_log_file_size"))
            check->redoLogBytes = value.toLongLong();
        else if (name == QLatin1String("innodb_log_files_in_group"))
            logFiles = qMax<qint64>(1, value.toLongLong());
        else if (name == QLatin1String("local_infile"))
            check->localInfile =
                value.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
    }
    // This multiplies after the loop because the rows come in no fixed order. For example, 512 MB
    // times 2 files gives 1 GB, which is not warned about.
    check->redoLogBytes *= logFiles;

    // `GROUP_CONCAT` yields NULL when every base table is Turkish, and that NULL reads as an empty
    // string.
    if (!exec(db,
              QStringLiteral(
                  "SELECT s.SCHEMA_NAME, s.DEFAULT_COLLATION_NAME, (SELECT GROUP_CONCAT(DISTINCT "
                  "t.TABLE_COLLATION ORDER BY t.TABLE_COLLATION SEPARATOR ',') FROM information_schema.TABLES t "
                  "WHERE t.TABLE_SCHEMA = s.SCHEMA_NAME AND t.TABLE_TYPE = 'BASE TABLE' AND "
                  "t.TABLE_COLLATION NOT LIKE '%turkish%') FROM information_schema.SCHEMATA s "
                  "WHERE s.SCHEMA_NAME = DATABASE()"),
              {}, error, &q))
        return false;
    // When no database is selected, `DATABASE()` is NULL and no row comes back, so `database`
    // stays empty.
    if (q.next()) {
        check->database = q.value(0).toString();
        check->databaseCollation = q.value(1).toString();
        const QString others = q.value(2).toString();
        // This guards against splitting an empty text into one empty collation.
        if (!others.isEmpty())
            check->otherTableCollations = others.split(QLatin1Char(','));
    }
    return true;
}

QString refusalMessage(const ServerCheck &check, const QString &helpDocument)
{
    // The refusals are joined one per line before the help pointer is added.
    return withWhereToRead(check.refusals().join(QLatin1Char('\n')), helpDocument);
}

QString collationMessage(const ServerCheck &check, const QString &helpDocument)
{
    const QString warning = check.collationWarning();
    return warning.isEmpty() ? QString() : withWhereToRead(warning, helpDocument);
}

} // namespace Db
