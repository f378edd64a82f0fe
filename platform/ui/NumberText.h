#pragma once
// Amounts and decimal numbers as the user sees and types them. Every editor and grid column of
// the programs that shows or takes such a number goes through here, so that what is stored never
// depends on the desktop's language or on how the clerk writes thousands:
//
//   NumberText::show(29650, 2)                    "29.650,00"
//   NumberText::read("36.500,50", 2).value        "36500.50"  (what goes to the database)
//   NumberText::read("36500.50", 2).value         "36500.50"  (a point not followed by exactly
//                                                              three digits is a decimal point)
//   NumberText::read("1.250", 2).value            "1250.00"   (a point and three digits group
//                                                              thousands, as Turkish writes them)
//   NumberText::read("12,345", 2).value           "12.35"     (rounded half up on the typed text)
//   NumberText::read("1,2,3", 2).refused()        true, with a Turkish message
//
// Numbers in SQL, files and identifiers keep a decimal point and never come here.
#include <QString>
#include <QVariant>

namespace NumberText {

struct Reading {
    enum Kind { Number, Empty, Refused };
    Kind kind = Refused;
    // Number: the value with a decimal point and exactly `decimals` digits after it ("-5.00").
    QString value;
    // Refused: why, as a sentence for the user.
    QString message;

    bool isNumber() const { return kind == Number; }
    bool isEmpty() const { return kind == Empty; }
    bool refused() const { return kind == Refused; }
};

struct Rules {
    int decimals = 2;       // digits kept; typed digits beyond are rounded half up
    bool negative = false;  // whether a value below zero is taken (a deduction)
};

// What a user typed. Blanks around are ignored; "" (or only blanks) is Empty.
Reading read(const QString &typed, const Rules &rules);
inline Reading read(const QString &typed, int decimals, bool negative = false)
{
    return read(typed, Rules{decimals, negative});
}

// A stored value as the user sees it: thousands grouped with ".", a decimal comma and
// `decimals` digits ("29.650,00", "-5,00", "1.250"). NULL gives ""; a text that is no number is
// shown as it is. Doubles are shown from their shortest exact text, texts digit by digit.
QString show(const QVariant &stored, int decimals);

} // namespace NumberText
