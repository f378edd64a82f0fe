#include "platform/ui/QtTurkcesi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <clocale>

namespace QtTurkcesi {

QString klasor()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void yereliAyarla()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // QApplication took the C library's locale from the environment; numbers written by C code
    // (the workbook writer, the PHP engine) keep a decimal point whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
}

bool yukle()
{
    yereliAyarla();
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
