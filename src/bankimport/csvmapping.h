#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include "bankimport/csvtable.h"
#include "bankimport/statementfile.h"

// Which column of a CSV table holds what, and how its dates and amounts are written.
// Columns count from 0; -1 means not mapped. The amount comes from `amountColumn`
// (signed) or, when that is -1, from `incomeColumn` minus `payoutColumn` (a payout
// column counts as money out whatever sign it is written with). With `kindColumn`
// the amount's sign follows that column's word ("收入"/"支出", "Credit"/"Debit",
// "CR"/"DR", "In"/"Out", "Income"/"Payout"), as payment apps write unsigned amounts.
// The first `preambleRows` rows (a bank's summary above the table) are left out; the
// header, when there is one, is the row after them.
struct CsvMapping {
    bool firstRowIsHeader = true;
    int dateColumn = -1, amountColumn = -1, incomeColumn = -1, payoutColumn = -1;
    int categoryColumn = -1, accountColumn = -1, remarkColumn = -1;
    int kindColumn = -1;
    int preambleRows = 0;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");  // a QDate format
    QChar decimalSeparator = QLatin1Char('.');          // '.' or ','; the other is a grouping mark

    // The date formats offered to the user, the most common first.
    static QStringList CommonDateFormats();
    // A mapping guessed from the header's names (English and Chinese) and the cells' shapes.
    static CsvMapping Guess(const CsvTable& table);
};

// Every row of the table as a statement line (preamble and header left out). A cell that
// does not fit the mapping gives the line an error naming the line and the column;
// a mapping without a date or an amount column gives the file an error.
StatementFile MapCsv(const CsvTable& table, const CsvMapping& mapping);
