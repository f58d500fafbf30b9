#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "backup/mergecolumn.h"
#include "backup/mergeprogress.h"

// How the merge treats one table. A source row whose key is not among the live keys
// (compared without regard to letter case) is inserted with `insertColumns`; a row
// whose key is present is treated as `presentRow` says. The restore, the
// synchronisation and the import of earlier versions differ only in these rules.
struct TableMergeRule {
    enum class PresentRow {
        Update,               // write `updateColumns` over the live row
        UpdateWhenDifferent,  // the same, but only when a column of `comparedColumns` differs
        Keep                  // leave the live row as it is
    };

    QString table;        // the live table
    QString key;          // its key column
    QString sourceTable;  // the table read from the source; empty: the same as `table`
    QString sourceKey;    // the source's key column; empty: the same as `key`
    std::vector<MergeColumn> insertColumns;  // every column of a new row, the key among them
    std::vector<MergeColumn> updateColumns;  // what a present row gets; never the key
    PresentRow presentRow = PresentRow::Update;
    // Live columns compared with the update's values (UpdateWhenDifferent); money
    // columns compare as amounts, texts exactly.
    QStringList comparedColumns;

    // Told the live key of every row the merge inserted or updated.
    std::function<void(const QString& key)> rowWritten;
    // A table whose rows follow no key rule (notes, the system options) is merged by
    // this instead; it returns how many statements changed the live table.
    std::function<int(const QSqlDatabase& live, const QSqlDatabase& source,
                      const MergeProgress& progress)>
        mergeTable;

    QString SourceTable() const { return sourceTable.isEmpty() ? table : sourceTable; }
    QString SourceKey() const { return sourceKey.isEmpty() ? key : sourceKey; }
};
