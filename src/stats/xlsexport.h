#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>

#include "stats/exportcolumn.h"

// A whole .xls file (BIFF2) from a query: the header row of titles, then one row
// per record from the query's current row on, at most 65535 data rows (the
// format's last row); the rest is not written.
class XlsExport {
public:
    // `query` stands on its first row. Throws ExportError; the file then holds
    // nothing new.
    static void WriteQueryToXLS(QSqlQuery& query, const QString& fileName,
                                const QList<ExportColumn>& columns);
};
