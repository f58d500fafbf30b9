/*
 * The application's single service object: its constructor registers it for instance(), and the
 * connection must be set before any statement runs. Every statement passes through execute, which
 * binds the values by position, stores unset texts as empty texts and counts each statement that
 * is not a select in m_ledgerChanges. LedgerVersion pairs that count with the engine's own count.
 * Failures become QueryError, built from the SystemMessages text plus the engine's message.
 * RunCommand catches those errors and shows them through the prompter, and every message box does
 * nothing while no prompter is installed. Budget figures, export and reports are handed to helper
 * objects built for each call.
 */
#include "core/systemcontroller.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include "budget/budgetlookups.h"
#include "core/prompter.h"
#include "core/silentabort.h"
#include "core/sqlrowreader.h"
#include "core/storetransaction.h"
#include "core/zlibcodec.h"
#include "stats/exportcommand.h"
#include "ledger/shortkey.h"
#include "stats/reportpresenter.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {
// The registered controller: the most recently constructed one wins, and destruction clears it
// only when it is still this one.
TSystemController* theController = nullptr;

// The language document section whose elements SystemMessage looks up.
const QString messagesSection = QStringLiteral("SystemMessages");
}  // namespace

TSystemController::TSystemController()
{
    theController = this;
}

TSystemController::~TSystemController()
{
    // Clearing only when still registered means destroying an older controller after a newer one
    // was made leaves the newer one reachable.
    if (theController == this) {
        theController = nullptr;
    }
}

TSystemController* TSystemController::instance()
{
    return theController;
}

void TSystemController::SetConnection(const QSqlDatabase& connection)
{
    m_connection = connection;
    // A replaced connection may hold different data, so the counter moves and any figure kept
    // against LedgerVersion is recomputed.
    LedgerChanged();
    QSqlQuery query(m_connection);
    if (!query.exec(QStringLiteral("select EnableAccessNetwork from SYSOPTION"))) {
        return;  // the data module's own check reports an unusable store
    }
    // With no row the network stays allowed; otherwise only "1" (spaces trimmed) allows it, so
    // "0", "" or "yes" turn it off. A failed select above leaves the previous value, which starts
    // as true.
    m_networkEnabled =
        !query.next() || query.value(0).toString().trimmed() == QLatin1String("1");
}

bool TSystemController::execute(QSqlQuery& query, const QString& sql,
                                const QVariantList& values) const
{
    // A statement that cannot be prepared returns before the counter moves, so only prepared
    // statements count as possible changes.
    if (!query.prepare(sql)) {
        return false;
    }
    for (const QVariant& value : values) {
        // A text left unset is stored as an empty text, never as NULL, so that
        // comparisons with '' find it.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
    }
    const bool ran = query.exec();
    // The query knows whether it was a select only after it has run, so the check comes after
    // exec.
    if (!query.isSelect()) {
        ++m_ledgerChanges;  // a failed statement may have changed something too
    }
    return ran;
}

QueryError TSystemController::makeQueryError(const QSqlQuery& query) const
{
    const QSqlError error = query.lastError();
    // The driver's own message is preferred; Qt's general text is used only when the driver gave
    // none. Without a language document the prefix is empty and only the engine's text remains.
    const QString engineMessage =
        error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return QueryError(SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")) +
                      engineMessage);
}

std::unique_ptr<QSqlQuery> TSystemController::GetQuery(const QString& sql,
                                                       const QVariantList& values)
{
    auto query = std::make_unique<QSqlQuery>(m_connection);
    // An empty text returns an unexecuted query that the caller can prepare itself; only a
    // non-empty text is run and checked.
    if (!sql.isEmpty() && !execute(*query, sql, values)) {
        throw makeQueryError(*query);
    }
    return query;
}

void TSystemController::RefreshQuery(QSqlQuery* query, const QString& sql,
                                     const QVariantList& values)
{
    // A null query is ignored quietly instead of throwing.
    if (!query) {
        return;
    }
    // finish releases the previous result set before the same query runs a new statement.
    query->finish();
    if (!execute(*query, sql, values)) {
        throw makeQueryError(*query);
    }
}

std::unique_ptr<SqlRowReader> TSystemController::ReadRows(const QString& sql,
                                                         const QVariantList& values)
{
    auto reader = std::make_unique<SqlRowReader>(
        m_connection, sql, values,
        SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")));
    // A reader over a changing statement moves the counter as soon as it is made, before its rows
    // are read.
    if (!reader->IsReadOnly()) {
        LedgerChanged();
    }
    return reader;
}

std::pair<qint64, qint64> TSystemController::LedgerVersion()
{
    // SQLite's data version moves when another connection commits to the file.
    const qint64 outside =
        firstValue(QStringLiteral("pragma data_version"), {}).toLongLong();
    // Callers compare both numbers: the first counts changes made through this controller, the
    // second those committed by other connections.
    return {m_ledgerChanges, outside};
}

bool TSystemController::ExecuteSQL(const QString& sql, const QVariantList& values)
{
    // An empty text touches neither the store nor the change counter.
    if (sql.isEmpty()) {
        return false;
    }
    QSqlQuery query(m_connection);
    if (!execute(query, sql, values)) {
        throw makeQueryError(query);
    }
    return true;
}

void TSystemController::Commit(StoreTransaction& transaction)
{
    if (!transaction.Commit()) {
        // A refused commit leaves its error on the connection, not on any query, so the message is
        // read from there.
        const QSqlError error = m_connection.lastError();
        throw QueryError(SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")) +
                         (error.databaseText().isEmpty() ? error.text() : error.databaseText()));
    }
}

QVariant TSystemController::firstValue(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(m_connection);
    // Only the first row is read, so a forward-only cursor is enough.
    query.setForwardOnly(true);
    if (!execute(query, sql, values)) {
        throw makeQueryError(query);
    }
    // With no row the result is an invalid variant, which the typed getters read as 0 or as empty
    // text.
    return query.next() ? query.value(0) : QVariant();
}

int TSystemController::GetIntValue(const QString& sql, const QVariantList& values)
{
    return firstValue(sql, values).toInt();
}

Money TSystemController::GetMoneyValue(const QString& sql, const QVariantList& values)
{
    return Money::fromVariant(firstValue(sql, values));
}

QString TSystemController::GetTextValue(const QString& sql, const QVariantList& values)
{
    return firstValue(sql, values).toString();
}

QString TSystemController::NewId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString TSystemController::GetPY(const QString& text) const
{
    return ShortKey::of(text);
}

void TSystemController::SetLanguageRoot(std::shared_ptr<const LanguageDocument> root)
{
    m_languageRoot = std::move(root);
}

QString TSystemController::Text(const QString& section, const QString& element) const
{
    return m_languageRoot ? m_languageRoot->text(section, element) : QString();
}

QString TSystemController::SystemMessage(const QString& name) const
{
    return Text(messagesSection, name);
}

QString TSystemController::CurrentUserLanguage() const
{
    // No options loaded means nobody is logged in, so there is no language to report.
    if (!UserOption) {
        return QString();
    }
    // A user who never chose a language works in the one the program started in.
    const QString own = UserOption->Language();
    return own.isEmpty() ? m_languageName : own;
}

bool TSystemController::HasUserOption() const
{
    return UserOption != nullptr;
}

bool TSystemController::RunCommand(const std::function<void()>& command)
{
    // Only SilentAbort and QueryError are caught here; any other exception reaches the caller.
    try {
        command();
        return true;
    } catch (const SilentAbort&) {
        // abandoned after its own message: nothing more to say
    } catch (const QueryError& error) {
        ShowError(error.message());
    }
    return false;
}

bool TSystemController::ShowYesNo(const QString& text)
{
    // Without a prompter the question reads as answered no, so nothing asked for approval goes
    // ahead unasked.
    return m_prompter && m_prompter->showYesNo(text);
}

void TSystemController::ShowOk(const QString& text)
{
    if (m_prompter) {
        m_prompter->showOk(text);
    }
}

void TSystemController::ShowOkTitled(const QString& text, const QString& title)
{
    if (m_prompter) {
        m_prompter->showOkTitled(text, title);
    }
}

void TSystemController::ShowWarn(const QString& text)
{
    if (m_prompter) {
        m_prompter->showWarn(text);
    }
}

void TSystemController::ShowError(const QString& text)
{
    if (m_prompter) {
        m_prompter->showError(text);
    }
}

void TSystemController::ShowNotice(const QString& text, Prompter::NoticeColour colour,
                                   const QString& title)
{
    if (m_prompter) {
        m_prompter->showNotice(text, colour, title);
    }
}

void TSystemController::ShowProcessing(const QString& text, int percent)
{
    if (m_prompter) {
        m_prompter->showProcessing(text, percent);
    }
}

void TSystemController::HideProcessing()
{
    if (m_prompter) {
        m_prompter->hideProcessing();
    }
}

Money TSystemController::GetTotalIncome(const QDate& date, const QString& userName, bool monthOnly)
{
    // Each budget call builds a short-lived BudgetLookups over this controller, and every figure
    // goes through the same statement path and error handling.
    return BudgetLookups(*this).GetTotalIncome(date, userName, monthOnly);
}

Money TSystemController::GetTotalPayout(const QDate& date, const QString& userName, bool monthOnly)
{
    return BudgetLookups(*this).GetTotalPayout(date, userName, monthOnly);
}

Money TSystemController::GetMonthPayoutExcept(const QString& recordId, const QDate& date,
                                              const QString& userName)
{
    return BudgetLookups(*this).GetMonthPayoutExcept(recordId, date, userName);
}

Money TSystemController::GetExpenseTypeQuota(const QString& categoryId, const QString& userName)
{
    return BudgetLookups(*this).GetExpenseTypeQuota(categoryId, userName);
}

Money TSystemController::GetExpenseTypeWarning(const QString& categoryId, const QString& userName)
{
    return BudgetLookups(*this).GetExpenseTypeWarning(categoryId, userName);
}

Money TSystemController::GetQuotaMoney(const QDate& date, const QString& userName)
{
    return BudgetLookups(*this).GetQuotaMoney(date, userName);
}

Money TSystemController::GetWarningMoney(const QDate& date, const QString& userName)
{
    return BudgetLookups(*this).GetWarningMoney(date, userName);
}

bool TSystemController::IsWarningForbidden(const QDate& date, const QString& userName)
{
    return BudgetLookups(*this).IsWarningForbidden(date, userName);
}

Money TSystemController::GetFixedIncome(const QString& userName, bool currentMonth)
{
    return BudgetLookups(*this).GetFixedIncome(userName, currentMonth);
}

Money TSystemController::GetFixedPayout(const QString& userName, bool currentMonth)
{
    return BudgetLookups(*this).GetFixedPayout(userName, currentMonth);
}

QString TSystemController::ErrorBoxCaption() const
{
    // A loaded language document always decides the text; the fallback below applies only without
    // one.
    if (m_languageRoot) {
        return Text(QStringLiteral("ErrorMsgBox"), QStringLiteral("Caption"));
    }
    // The fallback follows the start language, not the user's own choice: before login it is
    // always Chinese, and a logged-in user whose start language is "tw" gets English.
    const bool english = HasUserOption() && m_languageName != QLatin1String("Chinese");
    return english ? QStringLiteral("Error") : QStringLiteral("失败");
}

QString TSystemController::ErrorBoxButtonText() const
{
    if (m_languageRoot) {
        return Text(QStringLiteral("ErrorMsgBox"), QStringLiteral("btnOkCaption"));
    }
    const bool english = HasUserOption() && m_languageName != QLatin1String("Chinese");
    return english ? QStringLiteral("&OK") : QStringLiteral("确定 (&O)");
}

// --- reports ---------------------------------------------------------------------

void TSystemController::PrintQuery(const SqlCondition& statement, const QString& title)
{
    // With no presenter or no statement it returns quietly, without running anything.
    if (!m_reportPresenter || statement.sql.isEmpty()) {
        return;
    }
    // The report runs the statement again on its own; here it only has to show
    // that there is something to print.
    if (!GetQuery(statement.sql, statement.values)->next()) {
        return;
    }
    m_reportPresenter->ShowRecordReport(statement, title);
}

bool TSystemController::LoadVisibleUsers(const QString& userName, const QString& userDisplayName,
                                         QStringList& names, QStringList& displayNames)
{
    // Both lists are cleared first, so a false result always leaves them empty.
    names.clear();
    displayNames.clear();
    // The same user name is bound to both halves. UNION drops identical rows, so a user reached
    // through both tables appears once.
    auto query = GetQuery(
        QStringLiteral("SELECT a.cUserName as cUser,"
                       "(select cName from USERS c where c.cUserName=a.cUserName) as cName "
                       "from CANBESEENBYOTHER a where a.cUser=? "
                       "union "
                       "SELECT b.cUser as cUser,"
                       "(select cName from USERS c where c.cUserName=b.cUser) as cName "
                       "from CANSEEOTHERINFO b where b.cUserName=?"),
        {userName, userName});
    while (query->next()) {
        names.append(query->value(0).toString());
        displayNames.append(query->value(1).toString());
    }
    if (names.isEmpty()) {
        return false;
    }
    // Example: if "amy" may see "bob", the names become [amy, bob], and the display names are
    // ordered the same way.
    names.prepend(userName);
    displayNames.prepend(userDisplayName);
    return true;
}

bool TSystemController::LoadVisibleUsers(QStringList& names, QStringList& displayNames)
{
    // With nobody logged in the lists are cleared here, as the other overload would have done.
    if (!CurrentUser) {
        names.clear();
        displayNames.clear();
        return false;
    }
    return LoadVisibleUsers(CurrentUser->cUserName, CurrentUser->cName, names, displayNames);
}

QByteArray TSystemController::CompressStream(const QByteArray& content)
{
    return ZlibCodec::compress(content);
}

QByteArray TSystemController::DecompressStream(const QByteArray& data, qsizetype offset)
{
    return ZlibCodec::decompress(data, offset);
}

void TSystemController::ExportQuery(QSqlQuery& query)
{
    // A new ExportCommand is built over this controller for each export.
    ExportCommand(*this).Run(query);
}
