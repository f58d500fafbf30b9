#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "backup/mergecolumn.h"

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

    QString SourceTable() const { return sourceTable.isEmpty() ? table : sourceTable; }
    QString SourceKey() const { return sourceKey.isEmpty() ? key : sourceKey; }
};
