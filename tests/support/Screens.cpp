/*
 * Test helpers for screens: one saves a picture of a form under the build tree, the other answers
 * the next modal dialog from a repeating timer.
 */
#include "tests/support/Screens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

QString saveScreenshot(QWidget *form, const QString &name)
{
    if (!form)
        return {};
    if (!form->isVisible()) {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return {};
    }
    // Lists lay out their rows in later passes of the event loop: let them, as a screen would.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString dir = QStringLiteral(RV_BUILD_DIR "/screens");
    QDir().mkpath(dir);
    // An empty name uses the form's objectName; for example, a form named "personelForm" gives
    // screens/personelForm.png.
    const QString path = dir + QLatin1Char('/') + (name.isEmpty() ? form->objectName() : name) + QStringLiteral(".png");
    return form->grab().save(path) ? path : QString();
}

void modalGelince(std::function<void(QWidget *)> is)
{
    // The timer checks every 10 ms with no limit. Once a modal widget is found it stops and
    // deletes itself with deleteLater. `is` runs after the timer has stopped, so a dialog that
    // `is` opens is not caught again.
    auto *zaman = new QTimer;
    zaman->setInterval(10);
    QObject::connect(zaman, &QTimer::timeout, zaman, [zaman, is] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            zaman->stop();
            zaman->deleteLater();
            is(w);
        }
    });
    zaman->start();
}
