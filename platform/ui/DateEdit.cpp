/*
 * A QDateEdit that treats its minimum date, blankDate, as an empty box: the special value text
 * shows a space for that date, value() answers an invalid QDate for it, and setValue maps invalid
 * or too-early dates onto it. Delete blanks the box, and a filter on the popup calendar turns a
 * blank box's calendar to today's month.
 */
#include "platform/ui/DateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTimer>

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setMinimumDate(blankDate());
    // Qt shows the special value text whenever the date equals the minimum, so the blank date
    // appears as a space.
    setSpecialValueText(QStringLiteral(" "));
    setDate(blankDate());
    setToolTip(QStringLiteral("Delete: tarihi boşalt"));
    connect(this, &QDateEdit::dateChanged, this, [this] { emit valueChanged(value()); });
    if (QCalendarWidget *takvim = calendarWidget())
        takvim->installEventFilter(this);
}

QDate DateEdit::blankDate()
{
    return QDate(1900, 1, 1);
}

QDate DateEdit::value() const
{
    return isBlank() ? QDate() : date();
}

void DateEdit::setValue(const QDate &d)
{
    // Any date at or before blankDate also becomes blank; only later valid dates are shown.
    setDate(d.isValid() && d > blankDate() ? d : blankDate());
}

bool DateEdit::isBlank() const
{
    return date() <= blankDate();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        setValue(QDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::eventFilter(QObject *object, QEvent *event)
{
    // A blank box's calendar would open in January 1900.
    if (event->type() == QEvent::Show && object == calendarWidget() && isBlank()) {
        // Deferred to the event loop so the page is set after the calendar's own showing has
        // finished.
        QTimer::singleShot(0, this, [this] {
            const QDate bugun = QDate::currentDate();
            if (QCalendarWidget *takvim = calendarWidget())
                takvim->setCurrentPage(bugun.year(), bugun.month());
        });
    }
    return QDateEdit::eventFilter(object, event);
}
