#pragma once
#include <QString>
#include <QStringList>

// An INI file read and written with Windows profile semantics: sections and keys match
// without regard to ASCII case, values are trimmed (one pair of surrounding quotes is
// removed), integers are read as the platform reads them (a bad number gives the default),
// booleans are integers (non-zero is true). A write changes that one line in place, or
// appends the key to its section, and saves the file at once; every other line stays as it
// was. Files are UTF-8 (a byte-order mark is accepted and kept). A section that appears twice
// reads as one (a key from the first that holds it); a write goes where the key is, or else to
// the first of them.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    QString fileName() const { return m_path; }
    // The file holds a secret (a password): every save leaves it readable by its owner only,
    // also when it was open to others before. Any other file keeps its permissions; a new file
    // is always owner-only.
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }
    void reload();

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    double readFloat(const QString &section, const QString &key, double def) const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

    // The platform's integer reader: optional sign, decimal, or hex with "$" or "0x".
    static bool parseInteger(const QString &text, int *value);

private:
    int findSection(const QString &section) const; // index of the header line or -1
    int findKey(int sectionLine, const QString &key) const;
    int findValue(const QString &section, const QString &key) const; // the key's line in any section of that name, or -1
    int sectionEnd(int sectionLine) const;         // index after the last line of the section
    bool save();

    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\r\n");
    bool m_bom = false;
    bool m_ownerOnly = false;
};
