/*
 * Splits SQL text into spans of code, quoted text, plain comments and executable comments. Every
 * public function here walks those spans, so semicolons, clause keywords and named parameters are
 * looked for only in code. splitStatements rebuilds statements from the spans, and execScript runs
 * them in order on one connection, stopping at the first failure. selectClauses finds top-level
 * clause keywords by tracking parenthesis depth, and addCondition and withOrderBy splice text at
 * those positions. positionalParameters copies non-code spans unchanged and rewrites :name in code
 * to '?'.
 */
#include "platform/db/SqlScript.h"

#include "platform/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Db {
namespace {

enum class Kind { Code, Quoted, Comment, KeptComment };
struct Segment {
    Kind kind;
    int begin;
    int end; // one past the last character
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Cuts SQL text into code, quoted text and comments, the way the server reads it.
QList<Segment> segments(const QString &s)
{
    // code is the start of the pending code run. flushCode closes that run before each non-code
    // span, so the spans cover the text in order without gaps.
    QList<Segment> out;
    const int n = s.size();
    int i = 0;
    int code = 0;
    auto flushCode = [&](int upTo) {
        if (upTo > code)
            out.append({Kind::Code, code, upTo});
    };
    while (i < n) {
        const QChar c = s.at(i);
        // next is a null QChar past the end, so the two-character checks below need no separate
        // bound test.
        const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"' || c == u'`') {
            flushCode(i);
            const int start = i++;
            while (i < n) {
                // Inside ' and " a backslash skips the following character, so 'it\'s' stays one
                // span; backticks take no escapes. Skipping two characters can step past n, which
                // the qMin after the loop clamps.
                if (s.at(i) == u'\\' && c != u'`') {
                    i += 2;
                    continue;
                }
                if (s.at(i) == c) {
                    // A doubled quote such as 'it''s' is part of the text, not its end.
                    if (i + 1 < n && s.at(i + 1) == c) { // doubled quote
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // An unterminated quote runs to the end of the text.
            i = qMin(i, n);
            out.append({Kind::Quoted, start, i});
            code = i;
        } else if (c == u'#' || (c == u'-' && next == u'-' && (i + 2 >= n || isSpace(s.at(i + 2))))) {
            flushCode(i);
            const int start = i;
            while (i < n && s.at(i) != u'\n')
                ++i;
            out.append({Kind::Comment, start, i});
            code = i;
        } else if (c == u'/' && next == u'*') {
            flushCode(i);
            const int start = i;
            const bool kept = i + 2 < n && s.at(i + 2) == u'!';
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            out.append({kept ? Kind::KeptComment : Kind::Comment, start, i});
            code = i;
        } else {
            ++i;
        }
    }
    flushCode(n);
    return out;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

// current holds the statement being built, and hasContent says it has more than whitespace, so a
// blank or comment-only stretch between two ';' yields nothing. Example: "a; ;-- x\nb" gives "a"
// and "b", because the middle piece is just a space.
QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    bool hasContent = false;
    auto finish = [&]() {
        const QString t = current.trimmed();
        if (hasContent && !t.isEmpty())
            out << t;
        current.clear();
        hasContent = false;
    };
    for (const Segment &seg : segments(script)) {
        switch (seg.kind) {
        case Kind::Comment:
            // Keeps words apart that a comment separated.
            current += QLatin1Char(' ');
            break;
        case Kind::Quoted:
        case Kind::KeptComment:
            current += QStringView(script).mid(seg.begin, seg.end - seg.begin);
            hasContent = true;
            break;
        case Kind::Code:
            for (int i = seg.begin; i < seg.end; ++i) {
                const QChar c = script.at(i);
                if (c == u';') {
                    finish();
                } else {
                    current += c;
                    if (!isSpace(c))
                        hasContent = true;
                }
            }
            break;
        }
    }
    finish();
    return out;
}

// Each statement runs through run() with no bound values, and error is passed on to it. Statements
// before a failing one have already run and are not undone here. A script that is empty or holds
// only comments runs nothing and returns true.
bool execScript(QSqlDatabase db, const QString &script, QString *error, QString *failedStatement)
{
    for (const QString &statement : splitStatements(script)) {
        QSqlQuery q;
        if (!run(db, &q, statement, {}, error)) {
            if (failedStatement)
                *failedStatement = statement;
            return false;
        }
    }
    return true;
}

// Only code spans are scanned. depth counts open parentheses, so keywords inside subqueries or
// function calls are skipped. A word is looked at only from its first character (the previous
// character in the span is not a word character), and then i jumps to its end.
SelectClauses selectClauses(const QString &sql)
{
    SelectClauses c;
    int depth = 0;
    for (const Segment &seg : segments(sql)) {
        if (seg.kind != Kind::Code)
            continue;
        for (int i = seg.begin; i < seg.end; ++i) {
            const QChar ch = sql.at(i);
            if (ch == u'(') {
                ++depth;
                continue;
            }
            if (ch == u')') {
                --depth;
                continue;
            }
            if (depth != 0 || !isWordChar(ch) || (i > seg.begin && isWordChar(sql.at(i - 1))))
                continue;
            int e = i;
            while (e < seg.end && isWordChar(sql.at(e)))
                ++e;
            const QStringView word = QStringView(sql).mid(i, e - i);
            auto is = [&](const char *w) { return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
            // where is taken only before any tail keyword, and tail is the first GROUP, HAVING,
            // ORDER or LIMIT; order and limit are recorded separately. Example: "SELECT a FROM t
            // WHERE x IN (SELECT b FROM u ORDER BY b) ORDER BY a" sets tail and order at the outer
            // ORDER, since the inner one is at depth 1.
            if (is("where") && c.where < 0 && c.tail < 0)
                c.where = i;
            else if ((is("group") || is("having") || is("order") || is("limit")) && c.tail < 0)
                c.tail = i;
            if (is("order") && c.order < 0)
                c.order = i;
            else if (is("limit") && c.limit < 0)
                c.limit = i;
            i = e - 1;
        }
    }
    return c;
}

// The existing condition lies between the five letters of WHERE and the tail. It is wrapped in
// parentheses so that an OR in it cannot bind to the new condition. Example: "SELECT * FROM t
// WHERE a=1 OR b=2 ORDER BY c" with "d=3" gives "SELECT * FROM t WHERE (a=1 OR b=2) AND (d=3)
// ORDER BY c".
QString addCondition(const QString &sql, const QString &condition)
{
    const SelectClauses c = selectClauses(sql);
    const int tail = c.tail < 0 ? sql.size() : c.tail;
    const QString rest = c.tail < 0 ? QString() : QLatin1Char(' ') + sql.mid(tail);
    if (c.where >= 0) {
        const QString existing = sql.mid(c.where + 5, tail - c.where - 5).trimmed();
        return sql.left(c.where) + QStringLiteral("WHERE (") + existing + QStringLiteral(") AND (") + condition +
               QLatin1Char(')') + rest;
    }
    // Without a WHERE, the condition goes before the tail, or at the end when there is no tail.
    return sql.left(tail).trimmed() + QStringLiteral(" WHERE ") + condition + rest;
}

// The text from ORDER up to LIMIT (or the end) is replaced. Without an ORDER, the clause is
// inserted at LIMIT or appended. Example: "SELECT * FROM t ORDER BY a LIMIT 5" with "b" gives
// "SELECT * FROM t ORDER BY b LIMIT 5".
QString withOrderBy(const QString &sql, const QString &orderBy)
{
    const SelectClauses c = selectClauses(sql);
    const int end = c.limit >= 0 ? c.limit : int(sql.size());
    const int from = c.order >= 0 ? c.order : end;
    const QString rest = sql.mid(end).trimmed();
    return sql.left(from).trimmed() + QStringLiteral(" ORDER BY ") + orderBy +
           (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
}

// A parameter starts at ':' followed by a letter or '_' and not preceded by another ':', so
// "x::int" is left alone; the name runs over letters, digits and '_'. Example: "a = :id AND b =
// ':x'" gives "a = ? AND b = ':x'" with names ["id"]. names may be null.
QString positionalParameters(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    for (const Segment &seg : segments(sql)) {
        if (seg.kind != Kind::Code) {
            out += QStringView(sql).mid(seg.begin, seg.end - seg.begin);
            continue;
        }
        for (int i = seg.begin; i < seg.end; ++i) {
            const QChar c = sql.at(i);
            const bool starts = c == u':' && i + 1 < seg.end && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_') &&
                                (i == seg.begin || sql.at(i - 1) != u':');
            if (!starts) {
                out += c;
                continue;
            }
            int e = i + 1;
            while (e < seg.end && (sql.at(e).isLetterOrNumber() || sql.at(e) == u'_'))
                ++e;
            if (names)
                *names << sql.mid(i + 1, e - i - 1);
            out += QLatin1Char('?');
            i = e - 1;
        }
    }
    return out;
}

} // namespace Db
