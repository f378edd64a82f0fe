#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `adim` on the next modal dialog of type T once it is open (bounded wait), so that a test
// can answer a dialog that the code under test shows with exec().
template <typename T> void modalda(std::function<void(T *)> adim, int deneme = 3000)
{
    QTimer::singleShot(5, [adim, deneme] {
        if (auto *f = qobject_cast<T *>(QApplication::activeModalWidget())) {
            adim(f);
            return;
        }
        if (deneme > 0)
            modalda<T>(adim, deneme - 1);
    });
}
