#include "core/storeschema.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One ledger table: its name and every column the program expects in it.
struct LedgerTable {
    QString name;
    QStringList columns;
};

// The tables and columns of the ledger as the installation supplies it.
const std::vector<LedgerTable>& ledgerTables()
{
    // Built on the first call and shared afterwards; the order is the order in which MissingParts
    // reports.
    static const std::vector<LedgerTable> tables{
        {QStringLiteral("USERS"),
         {"cUserName", "cName", "cPassword", "Email", "MSN", "PhotoFile", "IsEnable", "IsAdmin",
          "cRemark"}},
        {QStringLiteral("OPTIONS"),
         {"cUserName",
          "cLanuage",
          "cSkinFile",
          "cFormMax",
          "cShowSplashForm",
          "cCheckNewVersion",
          "cSynWhenStart",
          "cQuitConfirm",
          "cDefaultExpenseType",
          "cDefaultMoneyType",
          "cTreeType",
          "cShowInSameTree",
          "cFirstShow",
          "cDefaultShow",
          "cDeleteDetail",
          "cDeleteConfirm",
          "cAutoExpend",
          "cShowGridLine",
          "cShowChart",
          "SynWhenExit",
          "cAutoLogin",
          "cShowChildRecords",
          "cShowLeftTree",
          "LimitTreeLevelWhenInput",
          "HighLightValue",
          "ForecastDefaultIncome",
          "ForecastDefaultPayout",
          "TreeLevel",
          "LeftTreeWidth",
          "ScaleOrCurveActive",
          "PopHintShowTime",
          "cDefaultForecastType",
          "ForecastDays",
          "InputMode",
          "MFGW_Col1",
          "MFGW_Col2",
          "MFGW_Col3",
          "MFGW_Col4",
          "MFGW_Col5",
          "MFGW_Col6",
          "NBGW_Col1",
          "NBGW_Col2",
          "NBGW_Col3",
          "NBGW_Col4",
          "NBGW_Col5",
          "frmContrastH",
          "frmContrastW",
          "frmCustomQueryH",
          "frmCustomQueryW",
          "frmCustomStatH",
          "frmCustomStatW",
          "frmExpenseTypeManageH",
          "frmExpenseTypeManageW",
          "frmExpenseTypeManageTreeW",
          "frmFixedMoneyH",
          "frmFixedMoneyW",
          "frmForecastH",
          "frmForecastW",
          "frmMainH",
          "frmMainW",
          "frmNoteBookH",
          "frmNoteBookW",
          "frmReportPrintH",
          "frmReportPrintW",
          "frmSelectExpenseTypeH",
          "frmSelectExpenseTypeW",
          "frmStatByMonthH",
          "frmStatByMonthW",
          "frmSynWithNetworkH",
          "frmSynWithNetworkW",
          "frmUserManageH",
          "frmUserManageW",
          "frmWarningMoneyH",
          "frmWarningMoneyW",
          "frmZoomChartH",
          "frmZoomChartW"}},
        {QStringLiteral("SYSOPTION"),
         {"cCurrentVersion", "cSynURL", "cSynUserName", "cSynPwd", "LastSynTime", "SynTimeOut",
          "EnableAccessNetwork"}},
        {QStringLiteral("EXPENSE"),
         {"Id", "cType", "cExpenseTypeId", "cExpenseTypeCode", "cMoneyType", "fMoney", "dDate",
          "cRemark", "cUserName", "InputDate", "IsCanBeSeenByOther", "cFlag"}},
        {QStringLiteral("EXPENSETYPE"),
         {"Id", "cCode", "cParentCode", "cType", "cName", "PY", "cMoneyType", "cFundType", "fMoney",
          "cUserName", "cRemark"}},
        {QStringLiteral("MONEYTYPE"),
         {"cCode", "cName", "cType", "cFundType", "fMoney", "cUserName", "cRemark"}},
        {QStringLiteral("FUNDWARNING"),
         {"Id", "cUserName", "cType", "cOperation", "cYear", "cMonth", "fMoney", "cRemark",
          "cSetUserName"}},
        {QStringLiteral("FIXEDMONEY"),
         {"Id", "cUserName", "cType", "cExpenseType", "cYear", "fMoney", "cRemark",
          "cSetUserName"}},
        {QStringLiteral("NOTES"),
         {"Id", "Notes", "dDate", "cType", "IsAlarm", "AlarmStart", "AlarmEnd", "cUserName"}},
        {QStringLiteral("CANSEEOTHERINFO"), {"Id", "cUserName", "cUser"}},
        {QStringLiteral("CANBESEENBYOTHER"), {"Id", "cUserName", "cUser"}},
    };
    return tables;
}

QSet<QString> columnsOf(const QSqlDatabase& database, const QString& table)
{
    QSet<QString> columns;
    QSqlQuery query(database);
    // A table name cannot be bound; these names are our own constants.
    if (!query.exec(QStringLiteral("pragma table_info(%1)").arg(table))) {
        return columns;
    }
    while (query.next()) {
        // Column 1 of table_info's rows is the column's name.
        columns.insert(query.value(1).toString().toLower());
    }
    return columns;
}

}  // namespace

bool StoreSchema::HasLedgerTables(const QSqlDatabase& database)
{
    return MissingParts(database).isEmpty();
}

QStringList StoreSchema::MissingParts(const QSqlDatabase& database)
{
    QStringList missing;
    for (const LedgerTable& table : ledgerTables()) {
        const QSet<QString> present = columnsOf(database, table.name);
        // A missing table is reported once by its name, without its columns.
        if (present.isEmpty()) {
            missing.append(table.name);
            continue;
        }
        for (const QString& column : table.columns) {
            if (!present.contains(column.toLower())) {
                // Example: an EXPENSE table without cFlag adds "EXPENSE.cFlag".
                missing.append(table.name + QLatin1Char('.') + column);
            }
        }
    }
    return missing;
}

namespace {

// True only when the statement runs and its first value, read as text, equals the answer.
bool answers(QSqlQuery& query, const QString& statement, const QString& answer)
{
    return query.exec(statement) && query.next() && query.value(0).toString() == answer;
}

// Statements that read the records' table and each of its indexes from the root
// down to a first entry; nullopt when the file cannot even list them.
std::optional<QStringList> recordProbes(QSqlQuery& query)
{
    QStringList probes;
    // Only a real table has pages to read.
    if (answers(query,
                QStringLiteral("select count(*) from sqlite_master where type='table' and "
                               "name='EXPENSE'"),
                QStringLiteral("1"))) {
        probes.append(QStringLiteral("select count(*) from (select * from EXPENSE limit 1)"));
    }
    // Indexes SQLite made on its own for keys have no SQL text, so only declared indexes are
    // probed.
    if (!query.exec(QStringLiteral("select name from sqlite_master where type='index' and "
                                   "tbl_name='EXPENSE' and sql is not null"))) {
        return std::nullopt;
    }
    QStringList indexes;
    // Names are collected first because the same query object runs index_info next, which drops
    // this result.
    while (query.next()) {
        indexes.append(query.value(0).toString());
    }
    for (const QString& index : indexes) {
        // A seek on the index's first column reads the index from its root down.
        if (!query.exec(QStringLiteral("pragma index_info(\"%1\")").arg(index)) || !query.next()) {
            return std::nullopt;
        }
        // Example: an index ix on dDate gives select count(*) from (select * from EXPENSE indexed
        // by "ix" where "dDate">='' limit 1).
        probes.append(QStringLiteral("select count(*) from (select * from EXPENSE indexed by "
                                     "\"%1\" where \"%2\">='' limit 1)")
                          .arg(index, query.value(2).toString()));
    }
    return probes;
}

}  // namespace

bool StoreSchema::OpensSoundly(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    for (const LedgerTable& table : ledgerTables()) {
        // The records' table is left out here because a per-table check of it would read every
        // record.
        if (table.name != QLatin1String("EXPENSE") &&
            !answers(query, QStringLiteral("pragma quick_check(%1)").arg(table.name),
                     QStringLiteral("ok"))) {
            return false;
        }
    }
    // Without an EXPENSE table the list holds only index probes, and may be empty, which passes.
    const std::optional<QStringList> probes = recordProbes(query);
    if (!probes) {
        return false;
    }
    for (const QString& probe : *probes) {
        // count(*) always yields a row, so only a failed read or an unusable index makes this
        // false.
        if (!query.exec(probe) || !query.next()) {
            return false;
        }
    }
    return true;
}

bool StoreSchema::PagesIntact(const QSqlDatabase& database)
{
    QSqlQuery query(database);
    // The first row reads "ok" only when the check found nothing; otherwise the rows describe the
    // faults.
    return query.exec(QStringLiteral("pragma quick_check")) && query.next() &&
           query.value(0).toString() == QLatin1String("ok");
}
