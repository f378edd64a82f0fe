#pragma once
// Runs one of Rosterlink's window jobs (a download, a transfer) as the window's timer drives it:
// started, then polled until it says it is done or `ms` have passed. The caller finishes it.
#include <QElapsedTimer>
#include <QTest>

template <class Is, class Form>
void isiSur(Is &is, Form &form, int ms = 20000)
{
    is.start(form);
    QElapsedTimer t;
    t.start();
    while (!is.poll(form) && t.elapsed() < ms)
        QTest::qWait(20);
}
