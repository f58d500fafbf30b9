/*
 * Builds the merge rules for a restore and for a synchronised copy, and runs a merge of another
 * ledger file into the live one. Merge finds the live ledger's folder, opens the source read-only
 * and checks it is a ledger, returns at once when the source is the live file itself, takes a
 * safety copy, and then runs every rule in the given order inside one StoreTransaction that the
 * controller commits. Each rule goes either through TableMerge or through its own merge function.
 * The progress callbacks hear the start of every table.
 */
#include "backup/mergeengine.h"

#include <sqlite3.h>
#include <QFileInfo>

#include "backup/backupfile.h"
#include "backup/databasebackup.h"
#include "backup/readonlyledger.h"
#include "backup/sqlitehandle.h"
#include "backup/synctablemerge.h"
#include "backup/tablemerge.h"
#include "core/clock.h"
#include "core/queryerror.h"
#include "core/sqlrowreader.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"

namespace {

// A table merged by the plain rule: absent rows get the key and `columns`,
// present rows get `columns`. Names in `amounts` are money columns.
TableMergeRule plainRule(const QString& table, const QString& key, const QStringList& columns,
                         const QStringList& amounts = {})
{
    TableMergeRule rule;
    rule.table = table;
    rule.key = key;
    // The key is an insert column only: it is what a present row is matched by, so it is never
    // rewritten.
    rule.insertColumns.push_back(MergeColumn::Text(key));
    for (const QString& column : columns) {
        // A column listed in `amounts` becomes a Money column, e.g. fMoney in EXPENSE; every other
        // column is copied as text.
        const MergeColumn merged =
            amounts.contains(column) ? MergeColumn::Money(column) : MergeColumn::Text(column);
        rule.insertColumns.push_back(merged);
        rule.updateColumns.push_back(merged);
    }
    return rule;
}

TableMergeRule usersRule()
{
    TableMergeRule rule = plainRule(
        QStringLiteral("USERS"), QStringLiteral("cUserName"),
        {"cName", "cPassword", "Email", "MSN", "PhotoFile", "IsEnable", "IsAdmin", "cRemark"});
    // Who administers this ledger is decided here, never by a backup.
    rule.updateColumns.erase(std::remove_if(rule.updateColumns.begin(), rule.updateColumns.end(),
                                            [](const MergeColumn& column) {
                                                // Only the update list loses IsAdmin: a user new to
                                                // this ledger still gets the backup's IsAdmin value
                                                // on insert.
                                                return column.name == QLatin1String("IsAdmin");
                                            }),
                             rule.updateColumns.end());
    return rule;
}

TableMergeRule optionsRule()
{
    // Every user of the backup who has no options here gets the default row; no
    // option value comes from the backup. Read from the backup's users, so that a
    // merged user is never left without options, even when the backup lacks his row.
    TableMergeRule rule;
    rule.table = QStringLiteral("OPTIONS");
    rule.key = QStringLiteral("cUserName");
    rule.sourceTable = QStringLiteral("USERS");
    // cUserName comes from the backup's USERS row; the language and skin columns get these fixed
    // values. With Keep and no update columns, an existing options row is left as it is.
    rule.insertColumns = {MergeColumn::Text(QStringLiteral("cUserName")),
                          MergeColumn::Fixed(QStringLiteral("cLanuage"), QStringLiteral("Chinese")),
                          MergeColumn::Fixed(QStringLiteral("cSkinFile"), QString())};
    rule.presentRow = TableMergeRule::PresentRow::Keep;
    return rule;
}

TableMergeRule expenseRule()
{
    TableMergeRule rule =
        plainRule(QStringLiteral("EXPENSE"), QStringLiteral("Id"),
                  {"cType", "cExpenseTypeId", "cExpenseTypeCode", "cMoneyType", "fMoney", "dDate",
                   "cRemark", "cUserName", "InputDate", "IsCanBeSeenByOther", "cFlag"},
                  {"fMoney"});
    // The code follows from the category; a row differing only there is the same record.
    rule.presentRow = TableMergeRule::PresentRow::UpdateWhenDifferent;
    // cExpenseTypeCode is an update column but not a compared one, so a difference only in the
    // code does not cause an update.
    rule.comparedColumns = QStringList{
        "cType",     "cExpenseTypeId", "cMoneyType",         "fMoney", "dDate", "cRemark",
        "cUserName", "InputDate",      "IsCanBeSeenByOther", "cFlag"};
    return rule;
}

// A rule with only a table name and its own function; mergeOneTable calls that function instead of
// TableMerge and takes its result as the number of rows written.
TableMergeRule customRule(
    const QString& table,
    std::function<int(const QSqlDatabase&, const QSqlDatabase&, const MergeProgress&)> merge)
{
    TableMergeRule rule;
    rule.table = table;
    rule.mergeTable = std::move(merge);
    return rule;
}

// Counts the source table's rows for the progress window; no result row gives 0, and a failing
// query is thrown again with the statement appended.
int sourceRowCount(const QSqlDatabase& source, const QString& table)
{
    const QString sql = QStringLiteral("select count(*) from ") + table;
    try {
        SqlRowReader reader(source, sql, QVariantList(), QString());
        return reader.Next() ? reader.Value(0).toInt() : 0;
    } catch (const QueryError& error) {
        throw QueryError(error.message() + QStringLiteral("\r\n") + sql);
    }
}

// Returns the count of rows written by one rule; Merge treats any value above zero as a change.
// The row count is queried only when tableStarted is set.
int mergeOneTable(const TableMergeRule& rule, const QSqlDatabase& live, const QSqlDatabase& source,
                  int index, int tableCount, const MergeProgress& progress)
{
    if (rule.mergeTable) {
        if (progress.tableStarted) {
            progress.tableStarted(index, tableCount, rule.table,
                                  sourceRowCount(source, rule.SourceTable()));
        }
        return rule.mergeTable(live, source, progress);
    }
    // TableMerge is built first because the progress report takes its source row count.
    TableMerge table(rule, live, source);
    if (progress.tableStarted) {
        progress.tableStarted(index, tableCount, rule.table, table.SourceRowCount());
    }
    return table.Run(progress);
}

// The folder of the live connection's main database file; empty when the connection has no handle
// or no file name, which Merge treats as no open ledger.
QString liveFolder(const QSqlDatabase& live)
{
    sqlite3* handle = SqliteHandle::Of(live);
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    return file ? QFileInfo(QString::fromUtf8(file)).absolutePath() : QString();
}

// The system message for a bad data file, then CR LF and the reason; the reason alone when the
// message is empty.
QString formatError(const TSystemController& controller, const QString& reason)
{
    const QString text = controller.SystemMessage(QStringLiteral("RestoreDB_DataFileFormatError"));
    return text.isEmpty() ? reason : text + QStringLiteral("\r\n") + reason;
}

}  // namespace

MergeEngine::MergeEngine(TSystemController& controller) : m_controller(controller) {}

std::vector<TableMergeRule> MergeEngine::RestoreRules()
{
    return restoreRules(false);
}

std::vector<TableMergeRule> MergeEngine::SyncRules(
    const std::function<void(const QString& recordId)>& recordWritten)
{
    // Only EXPENSE reports written records; NOTES and SYSOPTION are appended, so they run after
    // the nine restore tables.
    std::vector<TableMergeRule> rules = restoreRules(true);
    for (TableMergeRule& rule : rules) {
        if (rule.table == QLatin1String("EXPENSE")) {
            rule.rowWritten = recordWritten;
        }
    }
    rules.push_back(customRule(QStringLiteral("NOTES"), &SyncTableMerge::MergeNotes));
    rules.push_back(customRule(QStringLiteral("SYSOPTION"), &SyncTableMerge::MergeSystemOption));
    return rules;
}

std::vector<TableMergeRule> MergeEngine::restoreRules(bool withShortKeys)
{
    const QStringList grant{"cUserName", "cUser"};
    // A backup's short keys are left out: this program makes them from the names. A
    // copy from another installation of this program carries ours, and they come along.
    QStringList categoryColumns{"cCode",     "cParentCode", "cType",     "cName",  "cMoneyType",
                                "cFundType", "fMoney",      "cUserName", "cRemark"};
    if (withShortKeys) {
        // Index 4 puts PY right after cName: cCode, cParentCode, cType, cName, PY, cMoneyType and
        // so on.
        categoryColumns.insert(4, QStringLiteral("PY"));
    }
    TableMergeRule categories =
        plainRule(QStringLiteral("EXPENSETYPE"), QStringLiteral("Id"), categoryColumns, {"fMoney"});
    // The rules run in this order, and tableStarted receives each one's position in it.
    return {
        usersRule(),
        optionsRule(),
        plainRule(QStringLiteral("CANBESEENBYOTHER"), QStringLiteral("Id"), grant),
        plainRule(QStringLiteral("CANSEEOTHERINFO"), QStringLiteral("Id"), grant),
        plainRule(QStringLiteral("MONEYTYPE"), QStringLiteral("cCode"),
                  {"cName", "cType", "cFundType", "fMoney", "cUserName", "cRemark"}, {"fMoney"}),
        categories,
        expenseRule(),
        plainRule(QStringLiteral("FUNDWARNING"), QStringLiteral("Id"),
                  {"cUserName", "cType", "cOperation", "cYear", "cMonth", "fMoney", "cRemark",
                   "cSetUserName"},
                  {"fMoney"}),
        plainRule(
            QStringLiteral("FIXEDMONEY"), QStringLiteral("Id"),
            {"cUserName", "cType", "cExpenseType", "cYear", "fMoney", "cRemark", "cSetUserName"},
            {"fMoney"}),
    };
}

bool MergeEngine::Merge(const QString& sourcePath, const std::vector<TableMergeRule>& rules,
                        const MergeProgress& progress)
{
    const QSqlDatabase live = m_controller.Connection();
    const QString dataDir = liveFolder(live);
    if (dataDir.isEmpty()) {
        throw QueryError(QStringLiteral("The ledger is not open."));
    }
    ReadOnlyLedger source(sourcePath);
    if (!source.IsOurs()) {
        // With no open error the message ends with the path alone; otherwise the engine's text, CR
        // LF and the path.
        throw QueryError(formatError(
            m_controller, source.OpenError().isEmpty()
                              ? sourcePath
                              : source.OpenError() + QStringLiteral("\r\n") + sourcePath));
    }
    // The ledger merged into itself changes nothing; reading and writing one file on
    // two connections would only end in a locked store.
    if (BackupFile::IsLiveLedger(sourcePath, dataDir)) {
        return false;
    }
    // Taken before the transaction opens, so the copy holds the ledger as it was before this
    // merge.
    DatabaseBackup::SafetyCopy(live, dataDir, Clock::current().now());

    bool changed = false;
    {
        // Scoped so that a throw from any table leaves before Commit, and LedgerChanged is not
        // called then.
        StoreTransaction transaction(live);
        const int tableCount = int(rules.size());
        for (int index = 0; index < tableCount; ++index) {
            // The merge is evaluated before `changed`: written the other way round,
            // short-circuiting would skip every table after the first one that wrote a row.
            changed = mergeOneTable(rules[size_t(index)], live, source.Connection(), index,
                                    tableCount, progress) > 0 ||
                      changed;
        }
        m_controller.Commit(transaction);
    }
    // Called after the commit, also when no row changed.
    m_controller.LedgerChanged();
    return changed;
}
