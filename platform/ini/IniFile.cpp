/*
 * Holds an INI file as its raw lines, so comments, blank lines and the order of entries survive a
 * write; reload() reads them and notes a UTF-8 BOM and the line ending in use. Every lookup
 * rescans the lines: section and key names match after trimming and ASCII-only case folding, and a
 * section written more than once is searched block by block. Each write call edits the lines and
 * then saves the whole file through saveFileAtomically.
 */
#include "platform/ini/IniFile.h"

#include "platform/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Only A–Z are folded, so non-ASCII letters, Turkish ones included, match only as written.
QString asciiLower(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return asciiLower(a.trimmed()) == asciiLower(b.trimmed());
}

// "[name]" -> name; anything else -> null string.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    // Text after ']' is ignored: "[ Genel ] ; x" gives "Genel".
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    // Only a leading ';' marks a comment.
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

// Splits "key=value"; false for lines without "=".
bool splitKeyValue(const QString &line, QString *key, QString *value)
{
    if (isComment(line))
        return false;
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    reload();
}

void IniFile::reload()
{
    m_lines.clear();
    m_bom = false;
    QFile f(m_path);
    // A file that cannot be opened reads as no lines; a later save creates it.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        data.remove(0, 3);
    }
    QString text = QString::fromUtf8(data);
    // CR LF is kept when the file uses it anywhere, and also for a file with no LF at all (empty
    // or a single line); otherwise plain LF is used.
    m_eol = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                       : QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Once CR LF pairs are merged, a lone CR also becomes a line break.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = text.split(QLatin1Char('\n'));
    // Drops the empty piece after a final line break, so that save() does not add a second one.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    // A section ends at the next header or at the end of the file; lines before the first header
    // belong to no section.
    while (i < m_lines.size() && sectionName(m_lines[i]).isNull())
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    // Searches only this one block; findValue walks the repeated blocks.
    const int end = sectionEnd(sectionLine);
    QString k, v;
    for (int i = sectionLine + 1; i < end; ++i)
        if (splitKeyValue(m_lines[i], &k, &v) && sameName(k, key))
            return i;
    return -1;
}

// A section written twice (an administrator pasting a block at the end of a file the program
// already wrote that section into) reads as one: a key is taken from the first of them that
// holds it. The Windows reader looked at the first only and silently ignored the pasted lines.
int IniFile::findValue(const QString &section, const QString &key) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        if (name.isNull() || !sameName(name, section))
            continue;
        const int k = findKey(i, key);
        if (k >= 0)
            return k;
    }
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findValue(section, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const QString &line : m_lines) {
        const QString name = sectionName(line);
        if (!name.isNull())
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    QString k, v;
    for (int s = 0; s < m_lines.size(); ++s) {
        const QString name = sectionName(m_lines[s]);
        if (name.isNull() || !sameName(name, section))
            continue;
        const int end = sectionEnd(s);
        // Collects keys from every block of the section, each once: a later key that differs only
        // in case is skipped, and the first spelling is kept.
        for (int i = s + 1; i < end; ++i)
            if (splitKeyValue(m_lines[i], &k, &v) && !k.isEmpty() &&
                !out.contains(k, Qt::CaseInsensitive))
                out << k;
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int k = findValue(section, key);
    if (k < 0)
        return def;
    QString name, value;
    splitKeyValue(m_lines[k], &name, &value);
    // Strips only a matching pair: "\"abc\"" gives abc, while "'abc\"" or a lone quote stays as it
    // is.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool IniFile::parseInteger(const QString &text, int *value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    // The sign is taken before the prefix, so "-$10" is -16.
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        // Every remaining character must be a digit of the base, and the check above 127 keeps
        // non-ASCII characters out.
        const bool ok = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : isxdigit(c.toLatin1()) != 0;
        if (!ok || c.unicode() > 127)
            return false;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -v : v;
    // A decimal value must fit in int: "2147483648" fails, and the caller's default is used.
    if (base == 10 && (signedValue > INT_MAX || signedValue < INT_MIN))
        return false;
    // Hex accepts up to 32 bits and keeps the bit pattern: "$FFFFFFFF" is 4294967295, which
    // becomes -1 through quint32.
    if (base == 16 && v > 0xFFFFFFFFLL)
        return false;
    *value = base == 16 ? int(quint32(signedValue)) : int(signedValue);
    return true;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    int v;
    // A missing key reads as an empty string, which fails to parse, so def comes back; the same
    // happens for any text that is not a number.
    return parseInteger(readString(section, key), &v) ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any nonzero integer is true; text such as "yes" is not an integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double def) const
{
    bool ok = false;
    const double v = readString(section, key).toDouble(&ok);
    return ok ? v : def;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    int s = findSection(section);
    // A new section goes at the end of the file, together with its key.
    if (s < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << key + QLatin1Char('=') + value;
        return save();
    }
    const int k = findValue(section, key);
    // An existing key is overwritten in the first block that holds it, and its spelling becomes
    // the one passed in.
    if (k >= 0) {
        m_lines[k] = key + QLatin1Char('=') + value;
        return save();
    }
    // After the last non-blank line of the section, so a blank separator line stays last.
    int insertAt = sectionEnd(s);
    // Example: header at 0, "a=1" at 1, a blank line at 2, the next header at 3. sectionEnd gives
    // 3, the loop steps back to 2, and the new key lands before the blank line.
    while (insertAt > s + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
    // m_lines is already changed even when this save fails.
    return save();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    bool found = false;
    // Searches again after each removal, so a key present in several blocks of the section is
    // removed from all of them; when nothing is found there is no save, and the result is true.
    for (int k = findValue(section, key); k >= 0; k = findValue(section, key)) {
        m_lines.removeAt(k);
        found = true;
    }
    return !found || save();
}

bool IniFile::eraseSection(const QString &section)
{
    bool found = false;
    for (int s = findSection(section); s >= 0; s = findSection(section)) {
        const int end = sectionEnd(s);
        // Removes from the end back to the header so that the indices still to be removed stay
        // valid; the outer loop repeats this for each block of the section.
        for (int i = end - 1; i >= s; --i)
            m_lines.removeAt(i);
        found = true;
    }
    return !found || save();
}

bool IniFile::save()
{
    // The parent folder is created first, because saveFileAtomically needs it to exist.
    if (!makeFolder(QFileInfo(m_path).absolutePath()))
        return false;
    QString text = m_lines.join(m_eol);
    // A final line ending follows the last line, while no lines give an empty file; the BOM is put
    // back when the file was read with one.
    if (!m_lines.isEmpty())
        text += m_eol;
    QByteArray data = text.toUtf8();
    if (m_bom)
        data.prepend("\xEF\xBB\xBF");
    return saveFileAtomically(m_path, data, nullptr,
                              m_ownerOnly ? FileAccess::OwnerOnly : FileAccess::KeepExisting);
}
