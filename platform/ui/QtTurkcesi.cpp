#include "platform/ui/QtTurkcesi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace QtTurkcesi {

QString klasor()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool yukle()
{
    static QPointer<QTranslator> yuklenen;
    if (yuklenen)
        return true;
    auto *ceviri = new QTranslator(QCoreApplication::instance());
    if (!ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                      klasor())) {
        delete ceviri;
        return false;
    }
    QCoreApplication::installTranslator(ceviri);
    yuklenen = ceviri;
    return true;
}

} // namespace QtTurkcesi
