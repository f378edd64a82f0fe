#pragma once
// The two file readers behind Sheets::readSheet.
#include "platform/sheets/Sheet.h"

namespace Sheets::Detail {

bool readXlsx(const QString &path, Sheet *sheet, QString *error, int sheetIndex);
bool readXls(const QString &path, Sheet *sheet, QString *error, int sheetIndex);

} // namespace Sheets::Detail
