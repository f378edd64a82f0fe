/*
 * readColumnLimits reads information_schema into one ColumnLimit per column, keyed by the
 * lower-case column name. char and varchar keep a character count; text, blob and binary types
 * keep a byte count; decimal keeps its integer digits and scale; columns of any other type get no
 * entry. ColumnLimit then measures a value against these: fits counts characters with
 * characterCount and bytes the way the column stores them, and refusal builds the user's message.
 * The qualified-name overload only splits the name and calls the first.
 */
#include "platform/db/ColumnLimits.h"

#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace Db {

namespace {

qint64 byteCount(const QString &text, bool singleByte)
{
    // In a one-byte set each character is one byte, so the character count serves as the byte
    // count; otherwise the UTF-8 length is used. Example: "é" counts 1 in latin1 and 2 in UTF-8.
    return singleByte ? characterCount(text) : text.toUtf8().size();
}

// Integer digits of a number written with a decimal point (leading zeros not counted), or -1
// when the text is no such number.
int integerDigitsOf(const QString &text)
{
    // The sign and a fractional part are allowed, and only the digits before the point are
    // captured. "-00123.45" gives 3, while "1e5" does not match and gives -1.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d*)(\\.\\d*)?$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    QString digits = m.captured(1);
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return int(digits.size());
}

} // namespace

qint64 characterCount(const QString &text)
{
    qint64 n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

qint64 ColumnLimit::maxCharacters() const
{
    if (kind != Text)
        return -1;
    if (characters >= 0)
        return characters;
    // Without a character count, a multi-byte column is given the worst case of 4 UTF-8 bytes per
    // character. Example: 65535 bytes allow 16383 characters.
    return bytes < 0 ? -1 : singleByte ? bytes : bytes / 4;
}

bool ColumnLimit::fits(const QVariant &value) const
{
    // Null and invalid variants always fit. So does any value when the column's kind is None,
    // which is also what value() returns for a column that was not read.
    if (kind == None || value.isNull() || !value.isValid())
        return true;
    const QString text = value.toString();
    if (kind == Text)
        return (characters < 0 || characterCount(text) <= characters) &&
               (bytes < 0 || byteCount(text, singleByte) <= bytes);
    // A decimal column with unknown precision accepts any value.
    if (integerDigits < 0)
        return true;
    // A decimal(5,2) column has 3 integer digits, so "999.99" fits and "1000" does not.
    if (const int digits = integerDigitsOf(text); digits >= 0)
        return digits <= integerDigits;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Scientific notation is handled here: "1e3" with 3 integer digits fails because 1000 is not
    // below 10^3. Text that is not a number at all passes.
    return !ok || std::fabs(d) < std::pow(10.0, integerDigits);
}

QString ColumnLimit::refusal(const QString &field, const QVariant &value) const
{
    const QString text = value.toString();
    if (kind == Decimal)
        return QStringLiteral("%1 alanına en çok %2 basamaklı bir sayı yazılabilir; yazılan: %3.")
            .arg(field)
            .arg(integerDigits)
            .arg(text);
    // The character limit is named when it is broken. Otherwise the message gives the byte limit.
    if (characters >= 0 && characterCount(text) > characters)
        return QStringLiteral("%1 alanına en çok %2 karakter yazılabilir; yazılan metin %3 karakter.")
            .arg(field)
            .arg(characters)
            .arg(characterCount(text));
    return QStringLiteral("%1 alanına bu uzunlukta bir metin sığmaz (en çok %2 bayt; yazılan metin %3 bayt).")
        .arg(field)
        .arg(bytes)
        .arg(byteCount(text, singleByte));
}

bool readColumnLimits(QSqlDatabase db, const QString &schema, const QString &table, ColumnLimits *limits,
                      QString *error)
{
    // The map is cleared first, so a failed query leaves it empty, not stale.
    limits->clear();
    QSqlQuery q;
    // Names are kept in lower case (lower_case_table_names=1).
    if (!run(db, &q,
             QStringLiteral("select lower(c.COLUMN_NAME), lower(c.DATA_TYPE), c.CHARACTER_MAXIMUM_LENGTH, "
                            "c.CHARACTER_OCTET_LENGTH, c.NUMERIC_PRECISION, c.NUMERIC_SCALE, s.MAXLEN "
                            "from information_schema.COLUMNS c left join information_schema.CHARACTER_SETS s "
                            "on s.CHARACTER_SET_NAME = c.CHARACTER_SET_NAME "
                            "where c.TABLE_SCHEMA = coalesce(nullif(?, ''), database()) and c.TABLE_NAME = ?"),
             {schema.toLower(), table.toLower()}, error))
        return false;
    while (q.next()) {
        const QString type = q.value(1).toString();
        ColumnLimit l;
        if (type == QLatin1String("char") || type == QLatin1String("varchar")) {
            l.kind = ColumnLimit::Text;
            l.characters = q.value(2).toLongLong();
            // MAXLEN is the set's bytes per character, and 1 marks a one-byte set. A column with
            // no set gets NULL from the left join, which reads as 0.
            l.singleByte = q.value(6).toInt() == 1;
        } else if (type.endsWith(QLatin1String("text")) || type.endsWith(QLatin1String("blob")) ||
                   type.endsWith(QLatin1String("binary"))) {
            l.kind = ColumnLimit::Text;
            l.bytes = q.value(3).toLongLong();
            // A text column of a one-byte set; blobs take the bytes of UTF-8 as they are sent.
            l.singleByte = q.value(6).toInt() == 1;
        } else if (type == QLatin1String("decimal")) {
            l.kind = ColumnLimit::Decimal;
            // decimal(10,2) gives 10 - 2 = 8 integer digits.
            l.integerDigits = q.value(4).toInt() - q.value(5).toInt();
            l.scale = q.value(5).toInt();
        } else {
            continue;
        }
        limits->insert(q.value(0).toString(), l);
    }
    return true;
}

bool readColumnLimits(QSqlDatabase db, const QString &qualifiedTable, ColumnLimits *limits, QString *error)
{
    QString name = qualifiedTable.trimmed();
    // Back quotes are removed, and the first dot splits the schema from the table: "`hr`.`staff`"
    // gives "hr" and "staff". Without a dot the schema stays empty, and the query then uses the
    // connection's database.
    name.remove(QLatin1Char('`'));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return readColumnLimits(db, dot < 0 ? QString() : name.left(dot), dot < 0 ? name : name.mid(dot + 1), limits,
                            error);
}

} // namespace Db
