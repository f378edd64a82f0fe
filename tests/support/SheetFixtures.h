#pragma once
// Workbooks that tests and benchmarks write for the sheet reader and the imports.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// Writes the first worksheet of an .xlsx file with libxlsxwriter, row by row from row 1: a QDate
// cell gets the format "dd.mm.yyyy" (or `dateFormat`), a number the format `numberFormat` ("" for
// General), a QString a text; an invalid QVariant leaves the cell empty, an empty row list an
// empty row. `constantMemory` writes inline strings instead of shared ones.
bool writeXlsx(const QString &path, const QList<QVariantList> &rows, const QString &numberFormat = QString(),
               bool constantMemory = false, const QString &dateFormat = QStringLiteral("dd.mm.yyyy"));

// Writes a package of the given parts (name -> content) as a zip file, for workbooks that a
// writer would not make.
bool writeZip(const QString &path, const QMap<QString, QByteArray> &parts);
// One part of a zip package (empty when missing), to see what a writer put in it.
QByteArray zipPart(const QString &path, const QString &name);

// The money-entry sheet of the import tests, as tests/support/sheets/avans.xls holds it: a
// heading row, entries with a card "00457", Turkish decimal commas, an empty card, a malicious
// card text and a row without a date, nine empty rows, two more entries, ten empty rows and a
// last entry that is never reached.
QList<QVariantList> avansSatirlari();
// The path of the .xls twin.
QString avansXls();
