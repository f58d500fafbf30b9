/*
 * Describes what each kind of source must contain and how versions 1.0 and 2.0 are merged. Tables
 * gives the staged layout: two tables for the daily-expense file, the version tables built by
 * versionTables, and none for Kind::None. MergeRules takes the merge engine's restore rules for
 * eight tables in a fixed order and redirects some of their columns to the staged derived columns.
 * OPTIONS and SYSOPTION have no rule here; the import copies them separately.
 */
#include "backup/legacylayout.h"

#include <algorithm>

#include "backup/mergeengine.h"

// Names of the extra columns the staging creates empty and the import fills. The merge rules below
// read from them.
const QString LegacyLayout::AdminMark = QStringLiteral("ImportIsAdmin");
const QString LegacyLayout::ShortKey = QStringLiteral("ImportPY");
const QString LegacyLayout::CategoryId = QStringLiteral("ImportExpenseTypeId");

namespace {

using Column = LegacyLayout::Column;
using ValueKind = LegacyLayout::ValueKind;

std::vector<Column> texts(const QStringList& names)
{
    // Every column is read as text, taken as it is.
    std::vector<Column> columns;
    for (const QString& name : names) {
        columns.push_back({name, ValueKind::Text});
    }
    return columns;
}

// Texts, except the columns named in `kinds`.
std::vector<Column> columnsOf(const QStringList& names,
                              const std::vector<std::pair<QString, ValueKind>>& kinds = {})
{
    std::vector<Column> columns = texts(names);
    for (Column& column : columns) {
        // A name in `kinds` that is not among `names` has no effect. If a name appears twice in
        // `kinds`, the later entry wins.
        for (const auto& [name, kind] : kinds) {
            if (column.name == name) {
                column.kind = kind;
            }
        }
    }
    return columns;
}

std::vector<LegacyLayout::Table> versionTables(LegacyLayout::Kind kind)
{
    // Callers pass only Version10 or Version20, so "not version 1.0" here means version 2.0.
    const bool version10 = kind == LegacyLayout::Kind::Version10;
    QStringList users{"cUserName", "cName",     "cPassword", "Email",
                      "MSN",       "PhotoFile", "IsEnable",  "cRemark"};
    if (version10) {
        // Version 1.0 has its own administrator mark, placed before cRemark. Its USERS columns end
        // "IsEnable", "IsAdmin", "cRemark".
        users.insert(7, QStringLiteral("IsAdmin"));
    }
    QStringList options{"cUserName", "cLanuage", "cSkinFile", "cDefaultMoneyType"};
    if (version10) {
        options << QStringLiteral("cSynUserName") << QStringLiteral("cSynPwd")
                << QStringLiteral("LastSynTime");
    }
    const std::pair<QString, ValueKind> amount{QStringLiteral("fMoney"), ValueKind::Amount};
    const std::pair<QString, ValueKind> lastSyn{QStringLiteral("LastSynTime"), ValueKind::DateTime};
    // The third member of each entry names the derived columns. USERS gets the administrator mark
    // only for version 2.0, since version 1.0 brings IsAdmin itself.
    std::vector<LegacyLayout::Table> tables{
        {QStringLiteral("USERS"), columnsOf(users),
         version10 ? QStringList() : QStringList{LegacyLayout::AdminMark}},
        {QStringLiteral("CANBESEENBYOTHER"), texts({"Id", "cUserName", "cUser"}), {}},
        {QStringLiteral("CANSEEOTHERINFO"), texts({"Id", "cUserName", "cUser"}), {}},
        {QStringLiteral("MONEYTYPE"),
         columnsOf({"cCode", "cName", "cType", "cFundType", "fMoney", "cUserName", "cRemark"},
                   {amount}),
         {}},
        {QStringLiteral("EXPENSETYPE"),
         columnsOf({"Id", "cCode", "cParentCode", "cType", "cName", "cMoneyType", "cFundType",
                    "fMoney", "cUserName", "cRemark"},
                   {amount}),
         {LegacyLayout::ShortKey}},
        {QStringLiteral("EXPENSE"),
         columnsOf({"Id", "cType", "cExpenseType", "cMoneyType", "fMoney", "dDate", "cRemark",
                    "cUserName", "InputDate", "IsCanBeSeenByOther", "cFlag"},
                   {amount,
                    {QStringLiteral("dDate"), ValueKind::Date},
                    {QStringLiteral("InputDate"), ValueKind::DateTime}}),
         {LegacyLayout::CategoryId}},
        {QStringLiteral("FUNDWARNING"),
         columnsOf({"Id", "cUserName", "cType", "cOperation", "cYear", "cMonth", "fMoney",
                    "cRemark", "cSetUserName"},
                   {amount}),
         {}},
        {QStringLiteral("FIXEDMONEY"),
         columnsOf({"Id", "cUserName", "cType", "cExpenseType", "cYear", "fMoney", "cRemark",
                    "cSetUserName"},
                   {amount}),
         {}},
        {QStringLiteral("OPTIONS"), columnsOf(options, {lastSyn}), {}},
    };
    // Only version 2.0 keeps synchronisation settings in a table of their own; version 1.0 keeps
    // them in OPTIONS.
    if (!version10) {
        tables.push_back(
            {QStringLiteral("SYSOPTION"),
             columnsOf({"cSynURL", "cSynUserName", "cSynPwd", "LastSynTime"}, {lastSyn}),
             {}});
    }
    return tables;
}

void replaceSource(std::vector<MergeColumn>& columns, const QString& name, const QString& source)
{
    // Changes every column of that name; if no column has the name, the list is left unchanged.
    for (MergeColumn& column : columns) {
        if (column.name == name) {
            column.source = source;
        }
    }
}

}  // namespace

std::vector<LegacyLayout::Table> LegacyLayout::Tables(Kind kind)
{
    if (kind == Kind::DailyExpense) {
        return {
            {QStringLiteral("ExpenseType"),
             texts({"cCode", "cType", "cName", "cRemark"}),
             {ShortKey}},
            {QStringLiteral("Expense"),
             columnsOf({"cExpenseType", "fMoney", "dDate", "cRemark", "cOperateDate"},
                       {{QStringLiteral("fMoney"), ValueKind::Amount},
                        {QStringLiteral("dDate"), ValueKind::Date},
                        {QStringLiteral("cOperateDate"), ValueKind::DateTime}}),
             {}},
        };
    }
    if (kind == Kind::None) {
        return {};
    }
    // Reached only for Version10 and Version20, because DailyExpense and None have returned above.
    return versionTables(kind);
}

std::vector<TableMergeRule> LegacyLayout::MergeRules(Kind kind)
{
    // Only the two version kinds are merged by rule; the daily-expense file is inserted directly.
    if (kind != Kind::Version10 && kind != Kind::Version20) {
        return {};
    }
    const std::vector<TableMergeRule> restore = MergeEngine::RestoreRules();
    const QStringList order{"USERS",       "CANBESEENBYOTHER", "CANSEEOTHERINFO", "MONEYTYPE",
                            "EXPENSETYPE", "EXPENSE",          "FUNDWARNING",     "FIXEDMONEY"};
    std::vector<TableMergeRule> rules;
    // The list order decides the merge order, so categories come before records. A table with no
    // restore rule is skipped without notice.
    for (const QString& table : order) {
        const auto found =
            std::find_if(restore.begin(), restore.end(),
                         [&table](const TableMergeRule& rule) { return rule.table == table; });
        if (found != restore.end()) {
            rules.push_back(*found);
        }
    }
    for (TableMergeRule& rule : rules) {
        // For version 1.0 the USERS rule keeps reading the file's own IsAdmin column.
        if (rule.table == QLatin1String("USERS") && kind == Kind::Version20) {
            // Version 2.0 kept no administrator mark: "admin" is the administrator.
            replaceSource(rule.insertColumns, QStringLiteral("IsAdmin"), AdminMark);
        } else if (rule.table == QLatin1String("EXPENSETYPE")) {
            // Unlike a restore, the import makes the short keys of what it brings.
            rule.insertColumns.push_back(MergeColumn::Text(QStringLiteral("PY"), ShortKey));
            rule.updateColumns.push_back(MergeColumn::Text(QStringLiteral("PY"), ShortKey));
        } else if (rule.table == QLatin1String("EXPENSE")) {
            // An import starts on a ledger without records: there is nothing to compare.
            rule.presentRow = TableMergeRule::PresentRow::Update;
            // With no compared columns and Update for present rows, matching is left to the rule's
            // key alone.
            rule.comparedColumns.clear();
            // The earlier versions named a record's category by its code only.
            for (auto* columns : {&rule.insertColumns, &rule.updateColumns}) {
                replaceSource(*columns, QStringLiteral("cExpenseTypeId"), CategoryId);
                replaceSource(*columns, QStringLiteral("cExpenseTypeCode"),
                              QStringLiteral("cExpenseType"));
            }
        }
    }
    return rules;
}
