#include "tests/support/Screens.h"

#include <QDir>
#include <QPixmap>
#include <QTest>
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
    const QString dir = QStringLiteral(RV_BUILD_DIR "/screens");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + (name.isEmpty() ? form->objectName() : name) + QStringLiteral(".png");
    return form->grab().save(path) ? path : QString();
}
