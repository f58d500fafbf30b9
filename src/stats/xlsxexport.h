#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>

#include "stats/exportcolumn.h"

// A .xlsx workbook from a query, through libxlsxwriter: one worksheet with the
// header row and one row per record (no 65535-row limit), texts in UTF-8,
// amounts as numbers shown with two decimals, dates as dates.
//
// The workbook is written under a temporary name in the target folder and
// renamed when complete.
class XlsxExport {
public:
    // The format's last row holds the 1048575th record; later ones are not written.
    static constexpr int MostDataRows = 1048575;

    // `query` stands on its first row. Throws ExportError; the file then holds
    // nothing new.
    static void Write(QSqlQuery& query, const QString& fileName,
                      const QList<ExportColumn>& columns);
};
