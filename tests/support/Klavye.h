#pragma once
// Typing as a user types, Turkish letters too (QTest::keyClicks knows only ASCII): one key press
// a character, carrying the character as its text.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void harfHarfYaz(QWidget *w, const QString &metin)
{
    for (const QChar c : metin) {
        QKeyEvent basis(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &basis);
        QKeyEvent birakis(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &birakis);
    }
}
