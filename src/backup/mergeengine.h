#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "backup/mergeprogress.h"
#include "backup/tablemergerule.h"

class TSystemController;

// Merges the rows of another ledger file into the live one, table by table, by the
// rules given: rows only in the source are added, rows in both are updated or kept,
// nothing is deleted. The whole merge is one transaction, taken after a safety copy
// of the live ledger: it lands completely or not at all.
class MergeEngine {
public:
    explicit MergeEngine(TSystemController& controller);
    // The nine tables of the restore, in their order, with their keys and row rules.
    static std::vector<TableMergeRule> RestoreRules();
    // The merge of a copy downloaded from the synchronisation service: the restore's
    // tables (categories with their short keys), then the notes and the system
    // options. `recordWritten` hears the Id of every record inserted or updated.
    static std::vector<TableMergeRule> SyncRules(
        const std::function<void(const QString& recordId)>& recordWritten);
    // Merges the rows of the database file `sourcePath` into the live store, all in ONE
    // transaction. On a failing statement everything is rolled back and QueryError is thrown
    // whose message is the database's error text, "\r\n", and the statement. Returns true
    // when any row was inserted or updated.
    bool Merge(const QString& sourcePath, const std::vector<TableMergeRule>& rules,
               const MergeProgress& progress = {});

private:
    static std::vector<TableMergeRule> restoreRules(bool withShortKeys);

    TSystemController& m_controller;
};
