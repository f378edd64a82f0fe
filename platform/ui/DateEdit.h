#pragma once
// A date box that can be empty, as the forms' date editors are (a leaving date not given, an
// open filter bound):
//
//   auto *e = new DateEdit(this);
//   e->setValue(QDate());          // blank
//   if (e->value().isValid()) ...  // the date typed or picked, invalid while blank
//
// A blank box shows nothing; Delete empties it; its calendar opens on today's month.
#include <QDateEdit>

class DateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The date shown, invalid while the box is blank.
    QDate value() const;
    void setValue(const QDate &date);
    bool isBlank() const;

    // The stand-in date of a blank box (never a date a user means).
    static QDate blankDate();

signals:
    // The value changed (by the user or by setValue); invalid for blank.
    void valueChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;
};
