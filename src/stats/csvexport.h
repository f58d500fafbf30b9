#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include "stats/exportcolumn.h"

// A .csv file from a query: UTF-8 with a byte order mark (so that spreadsheet
// programs do not take it for the system's code page), the header row, then one
// line per record; fields quoted as RFC 4180 says, lines ended by CR LF. Amounts
// carry two decimals; dates keep the database's yyyy-mm-dd.
//
// Written under a temporary name and renamed when complete.
class CsvExport {
public:
    // `query` stands on its first row. Throws ExportError; the file then holds
    // nothing new.
    static void Write(QSqlQuery& query, const QString& fileName,
                      const QList<ExportColumn>& columns);

    // A field as it stands in the file: quoted, with its quotes doubled, when it
    // holds a comma, a quote or a line break.
    static QByteArray Field(const QString& text);
};
