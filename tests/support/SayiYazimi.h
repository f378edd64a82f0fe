#pragma once
// The texts a clerk types into an amount editor or an amount column, and what must be stored
// and shown for each, under a Turkish and under a C desktop locale alike (what is stored may not
// depend on the desktop's language). Used through the QtTest columns:
//
//   void yazim_data() { SayiYazimi::satirlar(/*eksiAlir*/ false, "0.00", "0,00"); }
//   void yazim() { QFETCH(QString, yerel); SayiYazimi::Yerel y(yerel); QFETCH(QString, yazilan); ... }
//
// `saklanan` is the stored value with two decimals and a point, or "RED" for a text that is
// refused (the earlier value stays, a message says why); `gorunen` is what the editor and the
// cell show afterwards ("" for a refusal: the earlier value's text).
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QtTest>

namespace SayiYazimi {

inline const QString Red = QStringLiteral("RED");

inline void satirlar(bool eksiAlir, const QString &bosSaklanan, const QString &bosGorunen)
{
    QTest::addColumn<QString>("yerel");
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("saklanan");
    QTest::addColumn<QString>("gorunen");
    struct Satir {
        const char *ad;
        QString yazilan, saklanan, gorunen;
    };
    const Satir tablo[] = {
        {"turkish with thousands", "36.500,50", "36500.50", "36.500,50"},
        {"turkish", "36500,50", "36500.50", "36.500,50"},
        {"whole", "36500", "36500.00", "36.500,00"},
        {"decimal point", "36500.50", "36500.50", "36.500,50"},
        {"thousands point", "36.500", "36500.00", "36.500,00"},
        {"thousands point, small", "1.250", "1250.00", "1.250,00"},
        {"kurus rounded half up", "12,345", "12.35", "12,35"},
        {"blanks around", "  7  ", "7.00", "7,00"},
        {"minus", "-5", eksiAlir ? QStringLiteral("-5.00") : Red, eksiAlir ? QStringLiteral("-5,00") : QString()},
        {"empty", "", bosSaklanan, bosGorunen},
        {"letters", "abc", Red, QString()},
        {"two commas", "1,2,3", Red, QString()},
        {"broken grouping", "1.2.3,4", Red, QString()},
    };
    for (const char *yerel : {"tr_TR", "C"})
        for (const Satir &s : tablo)
            QTest::addRow("%s, %s", yerel, s.ad) << QString::fromLatin1(yerel) << s.yazilan << s.saklanan << s.gorunen;
}

// The desktop's locale as Qt's default for one test; the program's own is put back after.
class Yerel
{
public:
    explicit Yerel(const QString &ad) : m_once(QLocale()) { QLocale::setDefault(QLocale(ad)); }
    ~Yerel() { QLocale::setDefault(m_once); }

private:
    QLocale m_once;
};

// Types the text key by key over the whole of the editor's text (an empty text deletes it).
inline void yaz(QLineEdit *e, const QString &metin)
{
    e->setFocus();
    e->selectAll();
    if (metin.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, metin);
}

} // namespace SayiYazimi
