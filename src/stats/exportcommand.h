#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>

#include "stats/exportcolumn.h"

class TSystemController;

// The export command of the record lists: asks for a file name and writes the
// query's records to it as .xls (the default), .xlsx or .csv.
//
// An empty query shows no dialog and writes nothing. A file that cannot be
// written is reported in the error box with its name and the cause; the chosen
// name then holds whatever it held before. There is no message of success.
class ExportCommand {
public:
    explicit ExportCommand(TSystemController& controller);

    // Reads the query from its first row, re-running it when it was read before.
    void Run(QSqlQuery& query);
    // Writes the file in the format its name (or the dialog's choice) asks for.
    // Throws ExportError. `query` stands on its first row.
    static void Write(QSqlQuery& query, const QString& chosenName, int chosenFilter,
                      const QList<ExportColumn>& columns);

    // The six columns of a record list: the list's column titles of the language
    // file over kind, category, money type, amount, date and remark.
    QList<ExportColumn> RecordColumns() const;

private:
    bool MoveToFirstRow(QSqlQuery& query);

    TSystemController& m_controller;
};
