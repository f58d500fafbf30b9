#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "backup/mergeprogress.h"
#include "backup/mergestatement.h"
#include "backup/tablemergerule.h"

class SqlRowReader;

// The merge of one table by its rule: the live keys are read once into memory
// (with the compared columns of each row, when the rule compares), then every
// source row is inserted, updated or left, through statements prepared once.
class TableMerge {
public:
    TableMerge(const TableMergeRule& rule, const QSqlDatabase& live, const QSqlDatabase& source);
    ~TableMerge();

    // The number of source rows the merge will go through.
    int SourceRowCount() const;
    // Merges every source row; returns how many statements changed the live table.
    int Run(const MergeProgress& progress);

private:
    struct LiveRow {
        QString key;          // as the live table spells it
        QByteArray compared;  // the compared columns, when the rule compares
    };

    void ReadLiveRows();
    void AddLiveRow(const LiveRow& row);
    QHash<QString, LiveRow>::iterator FindLiveRow(const QString& key);
    void PrepareStatements();
    // The value a column gets from a source row; an amount as its four-decimal
    // fixed point (Money::raw), rounded to two decimals only when it is bound.
    QVariant ValueOf(const MergeColumn& column, SqlRowReader& reader) const;
    // The compared columns of a row in one exact form: texts byte for byte,
    // amounts as four-decimal fixed point.
    QByteArray ComparedOf(const QVariantList& values) const;
    bool MergeRow(SqlRowReader& reader);
    QString SourceSelect() const;

    const TableMergeRule& m_rule;
    QSqlDatabase m_live;
    QSqlDatabase m_source;
    // Keys compare without regard to letter case; a key present as it is spelled
    // is still found first, also when the table holds it in two spellings.
    QHash<QString, LiveRow> m_liveRows;        // by the key as spelled
    QHash<QString, QString> m_keysByFolded;    // the key folded to one letter case
    QStringList m_sourceColumns;               // the source columns read, the key first
    QHash<QString, int> m_sourcePositions;     // where each of them is in a source row
    std::vector<int> m_comparedUpdateIndexes;  // compared columns among updateColumns
    std::vector<bool> m_comparedIsMoney;
    std::unique_ptr<MergeStatement> m_insert;
    std::unique_ptr<MergeStatement> m_update;
};
