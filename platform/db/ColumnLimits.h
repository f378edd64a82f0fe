#pragma once
// What the columns of a table can hold, from their own definitions (information_schema): the
// characters of a char or varchar column, the bytes of a text or blob column, the digits of a
// decimal column. The server, not being strict, cuts a longer text and clamps a larger number
// without a word; what must not be cut is measured against these first.
//
//   Db::ColumnLimits limits;
//   if (!Db::readColumnLimits(db, {}, "bolumler", &limits, &error)) ...
//   const Db::ColumnLimit l = limits.value("adi");        // names in lower case
//   if (!l.fits(text)) error = l.refusal("Adi", text);     // "... en çok 50 karakter ..."
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace Db {

struct ColumnLimit {
    enum Kind { None, Text, Decimal };
    Kind kind = None;
    qint64 characters = -1;  // char, varchar: characters (-1: counted in bytes only)
    qint64 bytes = -1;       // text columns: bytes in the column's character set
    bool singleByte = false; // a character set of one byte a character (latin1); else UTF-8
    int integerDigits = -1;  // decimal(p, s): p - s
    int scale = -1;

    bool isText() const { return kind == Text; }
    // The most characters an editor may take (-1: no limit known). For a column counted in
    // bytes, the characters that fit whatever they are.
    qint64 maxCharacters() const;
    // Whether the value goes into the column as it is: a text not longer, a number of no more
    // integer digits. Values of another kind and NULL always fit.
    bool fits(const QVariant &value) const;
    // A sentence for the user: the field, the most it takes and what it was given.
    QString refusal(const QString &field, const QVariant &value) const;
};
using ColumnLimits = QHash<QString, ColumnLimit>; // by column name in lower case

// The limits of the columns of `table` in `schema` (the connection's database when empty).
// False with the server's reason; a table of no such name gives no limits.
bool readColumnLimits(QSqlDatabase db, const QString &schema, const QString &table, ColumnLimits *limits,
                      QString *error = nullptr);

// The same for a table named as SQL names it: "table", "db.table", "`db`.`table`".
bool readColumnLimits(QSqlDatabase db, const QString &qualifiedTable, ColumnLimits *limits, QString *error = nullptr);

// Characters of a text as the server counts them (a pair of surrogates is one).
qint64 characterCount(const QString &text);

} // namespace Db
