#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "backup/tablemergerule.h"

// What the import reads from the files of the earlier versions and of the
// daily-expense program, and how the rows of versions 1.0 and 2.0 map onto the
// live tables through the merge engine. Only the columns named here are required
// of a source file; anything else it holds is not read.
class LegacyLayout {
public:
    enum class Kind { None = -1, Version10 = 0, DailyExpense = 1, Version20 = 2 };

    // How a source value is checked and written into the staged copy.
    enum class ValueKind {
        Text,      // taken as it is
        Amount,    // a number; an empty cell is 0
        Date,      // a date, required: written yyyy-MM-dd
        DateTime,  // a date with or without time, or empty: written yyyy-MM-dd HH:mm:ss
    };
    struct Column {
        QString name;
        ValueKind kind = ValueKind::Text;
    };
    struct Table {
        QString name;
        std::vector<Column> columns;
        // Filled by the import once the rows are staged (a short key, the
        // administrator mark, a category's live Id); the merge reads them like
        // source columns.
        QStringList derived;
    };

    // The tables read from a source of `kind`.
    static std::vector<Table> Tables(Kind kind);
    // The merge of a version 1.0 or 2.0 source: the tables in their order, each
    // with the restore's rule adapted to the version's columns.
    static std::vector<TableMergeRule> MergeRules(Kind kind);

    // The derived columns.
    static const QString AdminMark;   // USERS of version 2.0: "1" for the user "admin"
    static const QString ShortKey;    // EXPENSETYPE / ExpenseType: the PY of cName
    static const QString CategoryId;  // EXPENSE: the live Id of the record's category
};
