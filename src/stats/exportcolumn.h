#pragma once

#include <QString>

// One column of a spreadsheet export: its title in the header row and the field
// of the query that fills it. A date column is written as a date where the
// format knows dates; elsewhere it keeps the database's yyyy-mm-dd text.
struct ExportColumn {
    QString title;
    QString field;
    bool isDate = false;
};
