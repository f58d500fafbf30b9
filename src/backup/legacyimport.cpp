/*
 * Imports an older ledger or a daily-expense file into the live ledger. Run checks the wizard's
 * choice, Stage reads the whole source through ImportSource into an ImportStaging copy, and
 * ImportInTransaction fills the staged derived columns, takes a safety copy and then writes
 * everything inside one StoreTransaction. Versions 1.0 and 2.0 go through the merge engine's rules
 * table by table, followed by CopyOptions and CopySynchronisation, while the daily-expense file is
 * inserted row by row by ImportDailyExpense. Every refusal or failure reaches the user through the
 * controller, and Warn merges a detail into the system message.
 */
#include "backup/legacyimport.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSettings>

#include "backup/databasebackup.h"
#include "backup/importsource.h"
#include "backup/importstaging.h"
#include "backup/mergestatement.h"
#include "backup/sqlitehandle.h"
#include "backup/tablemerge.h"
#include "core/clock.h"
#include "core/money.h"
#include "core/queryerror.h"
#include "core/sqlrowreader.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

namespace {

const QString formSection = QStringLiteral("ImportForm");
const QString chineseLanguage = QStringLiteral("Chinese");
// The daily-expense file belongs to one person, so every category and record it brings is owned by
// this user name.
const QString dailyExpenseOwner = QStringLiteral("admin");

// The synchronisation password is kept only as its digest.
QString storedPassword(const QString& password)
{
    // A blank password stays empty, and a value that is already a digest is kept as it is so it is
    // not digested twice. Any other value is digested as given, untrimmed.
    const QString trimmed = password.trimmed();
    return trimmed.isEmpty() || PasswordDigest::isDigest(trimmed) ? trimmed
                                                                  : PasswordDigest::of(password);
}

}  // namespace

// The default helper path is beside the application's executable. Callers may overwrite the public
// MdbHelper before calling Run.
LegacyImport::LegacyImport(TSystemController& controller, const QString& dataDir)
    : MdbHelper(QDir(QCoreApplication::applicationDirPath())
                    .filePath(QStringLiteral("ledgerwick-mdbread"))),
      m_controller(controller),
      m_dataDir(dataDir)
{
}

bool LegacyImport::MayImport(TSystemController& controller)
{
    // A single record in EXPENSE is enough to refuse, because the import expects a ledger without
    // records.
    if (controller.GetIntValue(QStringLiteral("select count(1) from EXPENSE")) > 0) {
        controller.ShowWarn(controller.SystemMessage(QStringLiteral("Import_HasDataInDB")));
        return false;
    }
    return true;
}

bool LegacyImport::CheckChoice(Kind kind, const QString& source) const
{
    if (kind == Kind::None) {
        Warn(QStringLiteral("Import_NotSelectSourceType"));
        return false;
    }
    if (source.isEmpty()) {
        Warn(QStringLiteral("Import_NotSelectDataFile"));
        return false;
    }
    return true;
}

// Reads config.ini in the data directory on every call. A missing key gives an empty password.
QString LegacyImport::PasswordOf(Kind kind) const
{
    const QSettings config(QDir(m_dataDir).filePath(QStringLiteral("config.ini")),
                           QSettings::IniFormat);
    return config
        .value(kind == Kind::DailyExpense ? QStringLiteral("Database/DailyExpensePassword")
                                          : QStringLiteral("Database/Password"))
        .toString();
}

// The order matters. The choice is checked first, then the source is staged completely, and only
// then is the live ledger touched. A QueryError thrown anywhere inside the try, including from the
// staging constructor, becomes Failed.
LegacyImport::Outcome LegacyImport::Run(Kind kind, const QString& source,
                                        const MergeProgress& progress)
{
    if (!CheckChoice(kind, source)) {
        return Outcome::Refused;
    }
    try {
        ImportStaging staging;
        if (!Stage(kind, source, staging)) {
            return Outcome::Refused;
        }
        // A daily-expense file brings no money types, and each of its records takes an existing
        // one (see ImportDailyExpense), so an empty MONEYTYPE table refuses the import.
        if (kind == Kind::DailyExpense &&
            m_controller.GetIntValue(QStringLiteral("select count(1) from MONEYTYPE")) == 0) {
            Warn(QStringLiteral("Import_NeedMoneyType"));
            return Outcome::Refused;
        }
        // True only when SQLite counted at least one changed row. Options are reloaded either way,
        // but the main window is reloaded only when something changed.
        const bool changed = ImportInTransaction(kind, staging, progress);
        if (m_controller.UserOption) {
            m_controller.UserOption->LoadOptions();
        }
        if (changed) {
            m_controller.NotifyMainReload();
        }
    } catch (const QueryError& error) {
        // Rolled back: the ledger is as it was before the import.
        m_controller.LedgerChanged();
        m_controller.ShowError(error.message());
        return Outcome::Failed;
    }
    m_controller.ShowOk(m_controller.SystemMessage(QStringLiteral("Import_Succ")));
    return Outcome::Done;
}

bool LegacyImport::Stage(Kind kind, const QString& source, ImportStaging& staging)
{
    // The caption is reused as the first line of each progress text, for example
    // "caption\nEXPENSE: 1200".
    const QString reading = m_controller.Text(formSection, QStringLiteral("lbProcessingCaption"));
    ImportSource::OpenOptions options;
    options.password = PasswordOf(kind);
    options.mdbHelper = MdbHelper;
    // KeepLive may be empty; the source and the callback below both check it before calling.
    options.waiting = KeepLive;
    m_controller.ShowProcessing(reading);
    QString error;
    const std::unique_ptr<ImportSource> file = ImportSource::Open(source, options, &error);
    // The processing indicator is hidden on every return path of this method, including each catch
    // branch.
    if (!file) {
        m_controller.HideProcessing();
        Warn(QStringLiteral("Import_OpenSourceDBError"), error);
        return false;
    }
    try {
        staging.Stage(*file, LegacyLayout::Tables(kind), [&](const QString& table, int rows) {
            m_controller.ShowProcessing(QStringLiteral("%1\n%2: %3").arg(reading, table).arg(rows));
            if (KeepLive) {
                KeepLive();
            }
        });
    } catch (const ImportStaging::Problem& problem) {
        m_controller.HideProcessing();
        // A Layout problem means the file is of another kind, and a Value problem means a cell
        // could not be converted. Each gets its own message with the detail appended.
        if (problem.kind() == ImportStaging::Problem::Kind::Layout) {
            Warn(QStringLiteral("Import_SourceTablesMissing"), problem.detail());
        } else {
            Warn(QStringLiteral("Import_SourceValueError"), problem.detail());
        }
        return false;
    } catch (const QueryError& failure) {
        // A file that cannot be read to its end is no file to import.
        m_controller.HideProcessing();
        Warn(QStringLiteral("Import_OpenSourceDBError"), failure.message());
        return false;
    }
    m_controller.HideProcessing();
    return true;
}

bool LegacyImport::ImportInTransaction(Kind kind, ImportStaging& staging,
                                       const MergeProgress& progress)
{
    // Derived columns are filled before the transaction starts, so the merge reads them like any
    // other source column. The staged category table is "EXPENSETYPE" for the versions and
    // "ExpenseType" for the daily-expense file, matching LegacyLayout::Tables.
    if (kind != Kind::DailyExpense) {
        staging.Fill(QStringLiteral("EXPENSETYPE"), LegacyLayout::ShortKey, {"cName"},
                     [this](const QStringList& row) { return m_controller.GetPY(row[0]); });
        if (kind == Kind::Version20) {
            // Only the user name ADMIN, ignoring case and surrounding blanks, is marked. For
            // example, " admin " gives "1" and "administrator" gives "0".
            staging.Fill(QStringLiteral("USERS"), LegacyLayout::AdminMark, {"cUserName"},
                         [](const QStringList& row) {
                             return row[0].trimmed().toUpper() == QLatin1String("ADMIN")
                                        ? QStringLiteral("1")
                                        : QStringLiteral("0");
                         });
        }
    } else {
        staging.Fill(QStringLiteral("ExpenseType"), LegacyLayout::ShortKey, {"cName"},
                     [this](const QStringList& row) { return m_controller.GetPY(row[0]); });
    }
    const QSqlDatabase live = m_controller.Connection();
    // The raw handle is needed for SQLite's change counter and for the MergeStatement inserts.
    sqlite3* handle = SqliteHandle::Of(live);
    if (!handle) {
        throw QueryError(QStringLiteral("The ledger is not open."));
    }
    // The safety copy is taken before the transaction opens, so it holds the ledger as it was
    // before the import.
    DatabaseBackup::SafetyCopy(live, m_dataDir, Clock::current().now());
    // sqlite3_total_changes64 counts rows inserted, updated or deleted on this connection.
    // Comparing the value before and after tells Run whether the import changed anything; deletes
    // from an empty table add 0.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(handle);
    {
        // If an exception leaves this block before Commit, the commit is skipped and the error
        // propagates to Run.
        StoreTransaction transaction(live);
        if (kind == Kind::DailyExpense) {
            ImportDailyExpense(staging, progress);
        } else {
            MergeVersion(kind, staging, progress);
            CopyOptions(kind, staging);
            CopySynchronisation(kind, staging);
        }
        m_controller.Commit(transaction);
    }
    m_controller.LedgerChanged();
    return sqlite3_total_changes64(handle) > changesBefore;
}

void LegacyImport::MergeVersion(Kind kind, ImportStaging& staging, const MergeProgress& progress)
{
    const QSqlDatabase live = m_controller.Connection();
    // Clearing these tables makes the 1.0 file's money types, categories and options replace the
    // installation's defaults rather than merge with them.
    if (kind == Kind::Version10) {
        // Version 1.0 brings the money types, categories and options of everyone.
        m_controller.ExecuteSQL(QStringLiteral("delete from MONEYTYPE"));
        m_controller.ExecuteSQL(QStringLiteral("delete from ExpenseType"));
        m_controller.ExecuteSQL(QStringLiteral("delete from OPTIONS"));
    }
    const std::vector<TableMergeRule> rules = LegacyLayout::MergeRules(kind);
    const int tableCount = int(rules.size());
    for (int index = 0; index < tableCount; ++index) {
        const TableMergeRule& rule = rules[size_t(index)];
        // The rules put EXPENSETYPE before EXPENSE, so by this point the live categories already
        // hold the merged ones that the lookup needs.
        if (rule.table == QLatin1String("EXPENSE")) {
            FillCategoryIds(staging);
        }
        TableMerge table(rule, live, staging.Connection());
        if (progress.tableStarted) {
            // Receives the table's position, the number of tables and the staged row count before
            // the rows are merged.
            progress.tableStarted(index, tableCount, rule.table, table.SourceRowCount());
        }
        table.Run(progress);
    }
}

void LegacyImport::FillCategoryIds(ImportStaging& staging)
{
    // A record's category is the live one of its code, type and user, now that
    // the categories are merged; the first one read when several match.
    std::vector<QStringList> categories;
    // Each lookup row is {Id, cCode, cType, cUserName}: the value first, then the keys. Reading in
    // rowid order makes the first match the earliest-inserted category. For example, a record
    // ("food", "1", "bob") matches a live row ("FOOD", "1", "Bob") and gets its Id; a record with
    // no match gets an empty Id.
    auto reader = m_controller.ReadRows(
        QStringLiteral("select Id,cCode,cType,cUserName from EXPENSETYPE order by rowid"));
    while (reader->Next()) {
        categories.push_back({reader->Text(0), reader->Text(1), reader->Text(2), reader->Text(3)});
    }
    staging.Lookup(QStringLiteral("EXPENSE"), LegacyLayout::CategoryId,
                   {"cExpenseType", "cType", "cUserName"}, categories);
}

void LegacyImport::CopyOptions(Kind kind, ImportStaging& staging)
{
    // Version 1.0 already emptied OPTIONS in MergeVersion. Version 2.0 empties it here, so only
    // the file's options remain.
    if (kind == Kind::Version20) {
        m_controller.ExecuteSQL(QStringLiteral("delete from OPTIONS"));
    }
    // The language is the installation's matter, never the old file's.
    for (const QStringList& row :
         staging.Rows(QStringLiteral("OPTIONS"), {"cUserName", "cSkinFile", "cDefaultMoneyType"})) {
        m_controller.ExecuteSQL(
            QStringLiteral("insert into OPTIONS(cUserName,cLanuage,cSkinFile,cDefaultMoneyType) "
                           "values (?,?,?,?)"),
            {row[0], chineseLanguage, row[1], row[2]});
    }
}

void LegacyImport::CopySynchronisation(Kind kind, ImportStaging& staging)
{
    // Version 1.0 keeps synchronisation settings per user in OPTIONS. Only the first row of the
    // user admin (ignoring case) is considered, and it is applied only when its synchronisation
    // user name is not blank.
    if (kind == Kind::Version10) {
        for (const QStringList& row :
             staging.Rows(QStringLiteral("OPTIONS"),
                          {"cUserName", "cSynUserName", "cSynPwd", "LastSynTime"})) {
            if (row[0].compare(QLatin1String("admin"), Qt::CaseInsensitive) != 0) {
                continue;
            }
            if (!row[1].trimmed().isEmpty()) {
                m_controller.ExecuteSQL(
                    QStringLiteral("update SYSOPTION set cSynUserName=?,cSynPwd=?,LastSynTime=?"),
                    {row[1], storedPassword(row[2]), row[3]});
            }
            // Returns after the first admin row whether or not anything was written, so later
            // admin rows are ignored.
            return;
        }
        return;
    }
    // Version 2.0 keeps the settings in SYSOPTION. Only the first staged row is used, and only
    // when its URL is not blank. The update has no condition, so it sets every live SYSOPTION row.
    const std::vector<QStringList> rows = staging.Rows(
        QStringLiteral("SYSOPTION"), {"cSynURL", "cSynUserName", "cSynPwd", "LastSynTime"});
    if (!rows.empty() && !rows.front()[0].trimmed().isEmpty()) {
        const QStringList& row = rows.front();
        m_controller.ExecuteSQL(QStringLiteral("update SYSOPTION set cSynURL=?,cSynUserName=?,"
                                               "cSynPwd=?,LastSynTime=?"),
                                {row[0], row[1], storedPassword(row[2]), row[3]});
    }
}

void LegacyImport::ImportDailyExpense(ImportStaging& staging, const MergeProgress& progress)
{
    sqlite3* live = SqliteHandle::Of(m_controller.Connection());
    // The file's categories replace all existing ones, since the file keeps one list for one
    // person.
    m_controller.ExecuteSQL(QStringLiteral("delete from ExpenseType"));

    const std::vector<QStringList> categories =
        staging.Rows(QStringLiteral("ExpenseType"),
                     {"cCode", "cType", "cName", LegacyLayout::ShortKey, "cRemark"});
    if (progress.tableStarted) {
        // Progress reports two tables, with index 0 for the categories and index 1 for the
        // records, under the live table names.
        progress.tableStarted(0, 2, QStringLiteral("EXPENSETYPE"), int(categories.size()));
    }
    MergeStatement addCategory(
        live, QStringLiteral("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,"
                             "cUserName,cRemark) values(?,?,?,?,?,?,?,?)"));
    // The program kept one list of categories for one person: each one becomes
    // a top-level category of the administrator.
    QHash<QString, QString> typeByCode;
    QHash<QString, QString> idByCode;
    int done = 0;
    for (const QStringList& row : categories) {
        const QString id = TSystemController::NewId();
        // The order follows the insert's column list. The parent code is "0" (top level), and
        // row[3] is the staged short key that ImportInTransaction filled.
        const QVariantList values{id,     row[0], QStringLiteral("0"), row[1],
                                  row[2], row[3], dailyExpenseOwner,   row[4]};
        for (int i = 0; i < values.size(); ++i) {
            // Statement parameters are numbered from 1.
            addCategory.Bind(i + 1, values[i]);
        }
        addCategory.Run();
        // Codes are matched by case-folded text, and the first category of a code wins. For
        // example, "A1" and "a1" are both inserted, but records with either code get the Id and
        // type of the first one.
        const QString code = row[0].toCaseFolded();
        if (!idByCode.contains(code)) {
            idByCode.insert(code, id);
            typeByCode.insert(code, row[1]);
        }
        if (progress.rowDone) {
            progress.rowDone(++done);
        }
    }

    const QString moneyType =
        m_controller.GetTextValue(QStringLiteral("select cCode from MONEYTYPE order by cCode"));
    const int records = staging.RowCount(QStringLiteral("Expense"));
    if (progress.tableStarted) {
        progress.tableStarted(1, 2, QStringLiteral("EXPENSE"), records);
    }
    MergeStatement addRecord(
        live, QStringLiteral("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                             "cMoneyType,fMoney,dDate,cRemark,cUserName,InputDate) "
                             "values(?,?,?,?,?,?,?,?,?,?)"));
    done = 0;
    // Rows are read straight from the staging database in rowid order, which is the source's
    // order.
    SqlRowReader reader(staging.Connection(),
                        QStringLiteral("select cExpenseType,fMoney,dDate,cRemark,cOperateDate "
                                       "from Expense order by rowid"),
                        {}, QString());
    while (reader.Next()) {
        const QString code = reader.Text(0);
        const Money amount = Money::fromVariant(reader.Value(1));
        // The program kept payouts as negative amounts; a record's amount is positive.
        const Money positive = amount < Money() ? -amount : amount;
        const QString folded = code.toCaseFolded();
        // An unknown code gets empty text for the type and the category Id, because QHash::value
        // returns a default-constructed QString. The code itself is stored as read, not
        // case-folded, and the operate date becomes InputDate.
        const QVariantList values{TSystemController::NewId(),
                                  typeByCode.value(folded),
                                  idByCode.value(folded),
                                  code,
                                  moneyType,
                                  positive.roundedToCents().toDouble(),
                                  reader.Text(2),
                                  reader.Text(3),
                                  dailyExpenseOwner,
                                  reader.Text(4)};
        for (int i = 0; i < values.size(); ++i) {
            addRecord.Bind(i + 1, values[i]);
        }
        addRecord.Run();
        if (progress.rowDone) {
            progress.rowDone(++done);
        }
    }
}

void LegacyImport::Warn(const QString& systemMessage, const QString& detail) const
{
    // With no detail the message is shown as it is. A message containing %s gets the detail filled
    // in; any other message gets the detail on a new line after it.
    const QString text = m_controller.SystemMessage(systemMessage);
    if (detail.isEmpty()) {
        m_controller.ShowWarn(text);
    } else if (text.contains(QLatin1String("%s"))) {
        m_controller.ShowWarn(TextFormat::format(text, {detail}));
    } else {
        m_controller.ShowWarn(text + QStringLiteral("\r\n") + detail);
    }
}
