#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "core/languagedocument.h"
#include "core/money.h"
#include "core/prompter.h"
#include "core/queryerror.h"
#include "ledger/list/sqlcondition.h"

class ReportPresenter;
class SqlRowReader;
class StoreTransaction;
class TUser;
class TUserOption;

// The one application-wide service object. It holds the shared connection, the
// loaded language document and the network settings, runs every statement, makes
// row keys and shows the message boxes through the prompter seam.
//
// Every statement takes its values as bound parameters: a value never becomes
// part of the statement text, so a quote in a value can neither break nor change it.
class TSystemController : public QObject {
    Q_OBJECT
public:
    TSystemController();
    ~TSystemController() override;

    // The instance of the run; null before it is created and after it is gone.
    static TSystemController* instance();

    // --- the logged-in user ------------------------------------------------
    // Both are set by a successful login and empty before; the controller owns them.
    std::unique_ptr<TUser> CurrentUser;
    std::unique_ptr<TUserOption> UserOption;

    // --- the store -------------------------------------------------------
    // Takes the data module's connection and reads NetworkEnabled from SYSOPTION
    // (an empty table allows the network; an unreadable one does not stop start-up).
    void SetConnection(const QSqlDatabase& connection);
    QSqlDatabase Connection() const { return m_connection; }
    // Lets go of the connection before the data module closes it.
    void ClearConnection()
    {
        m_connection = QSqlDatabase();
        LedgerChanged();
    }

    // A new query on the connection, executed when the text is not empty. A failure
    // throws QueryError: a statement that failed never reads as one without rows.
    std::unique_ptr<QSqlQuery> GetQuery(const QString& sql, const QVariantList& values = {});
    // Runs a new statement on an existing query. A failure throws QueryError.
    void RefreshQuery(QSqlQuery* query, const QString& sql, const QVariantList& values = {});
    // Changes whenever the store may have changed: a statement other than a query
    // ran through this controller, the connection was replaced, or another
    // connection committed. Figures computed from the store may be kept while it
    // stays the same. Whatever changes the file by other means (copying a
    // database into the open one) calls LedgerChanged() afterwards.
    std::pair<qint64, qint64> LedgerVersion();
    void LedgerChanged() { ++m_ledgerChanges; }
    // Runs the statement for reading its rows front to back (SqlRowReader): the
    // fast way through a long list. A failure throws QueryError.
    std::unique_ptr<SqlRowReader> ReadRows(const QString& sql, const QVariantList& values = {});
    // True when the statement ran; an empty text runs nothing and gives false.
    // A failure throws QueryError.
    bool ExecuteSQL(const QString& sql, const QVariantList& values = {});
    // Commits the transaction; a refused commit (rolled back) throws QueryError,
    // so a change that did not reach the store is never reported as done.
    void Commit(StoreTransaction& transaction);
    // The first field of the first row as an integer; no row or NULL reads as 0.
    // A failure throws QueryError.
    int GetIntValue(const QString& sql, const QVariantList& values = {});
    // The first field of the first row as money or text; no row or NULL reads as 0 / "".
    Money GetMoneyValue(const QString& sql, const QVariantList& values = {});
    QString GetTextValue(const QString& sql, const QVariantList& values = {});

    // --- keys ------------------------------------------------------------
    // A fresh GUID in braces, upper-case: 38 characters.
    static QString NewId();
    // The short key of a category name (ShortKey): "餐饮" gives "CY".
    QString GetPY(const QString& text) const;

    // --- language --------------------------------------------------------
    QString LanguageName() const { return m_languageName; }
    void SetLanguageName(const QString& name) { m_languageName = name; }
    std::shared_ptr<const LanguageDocument> LanguageRoot() const { return m_languageRoot; }
    void SetLanguageRoot(std::shared_ptr<const LanguageDocument> root);
    // A text of a window's section; empty without a language document.
    QString Text(const QString& section, const QString& element) const;
    // A message of SystemMessages; empty without a language document.
    QString SystemMessage(const QString& name) const;
    // The logged-in user's language (the start language when he never chose one);
    // empty while nobody is logged in.
    QString CurrentUserLanguage() const;
    // True once a user is logged in and his options are loaded.
    bool HasUserOption() const;

    // Runs a window's command: an abandoned command (SilentAbort) ends quietly, a
    // failed statement (QueryError) is shown in the error box. False when it did
    // not run to its end.
    bool RunCommand(const std::function<void()>& command);

    // --- message boxes ---------------------------------------------------
    void SetPrompter(Prompter* prompter) { m_prompter = prompter; }
    Prompter* GetPrompter() const { return m_prompter; }
    bool ShowYesNo(const QString& text);
    void ShowOk(const QString& text);
    void ShowOkTitled(const QString& text, const QString& title);
    void ShowWarn(const QString& text);
    void ShowError(const QString& text);
    // The pop-up notice; an empty title leaves the notice without caption.
    void ShowNotice(const QString& text, Prompter::NoticeColour colour, const QString& title);
    // The processing notice; a negative percent shows no progress bar.
    void ShowProcessing(const QString& text, int percent = -1);
    void HideProcessing();
    // The error box's caption and button text. Without a language document they
    // are "Error" and "&OK" for a logged-in user of another language than Chinese,
    // and "失败" and "确定 (&O)" otherwise.
    QString ErrorBoxCaption() const;
    QString ErrorBoxButtonText() const;

    // --- month totals and limits of the budget check (BudgetLookups) -----
    // An empty user name means the logged-in user.
    Money GetTotalIncome(const QDate& date, const QString& userName, bool monthOnly);
    Money GetTotalPayout(const QDate& date, const QString& userName, bool monthOnly);
    Money GetMonthPayoutExcept(const QString& recordId, const QDate& date, const QString& userName);
    Money GetExpenseTypeQuota(const QString& categoryId, const QString& userName);
    Money GetExpenseTypeWarning(const QString& categoryId, const QString& userName);
    Money GetQuotaMoney(const QDate& date, const QString& userName);
    Money GetWarningMoney(const QDate& date, const QString& userName);
    bool IsWarningForbidden(const QDate& date, const QString& userName);
    // The expected fixed income and payout: this month's, or all since the first record.
    Money GetFixedIncome(const QString& userName, bool currentMonth);
    Money GetFixedPayout(const QString& userName, bool currentMonth);

    // --- reports ---------------------------------------------------------
    // The window layer installs the report windows; without them nothing is shown.
    void SetReportPresenter(ReportPresenter* presenter) { m_reportPresenter = presenter; }
    // Shows the record report of the statement's rows under `title`, unless the
    // statement gives no row: an empty list prints nothing and says nothing.
    // A failing statement throws QueryError.
    void PrintQuery(const SqlCondition& statement, const QString& title);

    // --- visible users ---------------------------------------------------
    // The users whose records `userName` may see, without repeats. When there are
    // any, the user himself is put in front of both lists; returns whether any came.
    bool LoadVisibleUsers(const QString& userName, const QString& userDisplayName,
                          QStringList& names, QStringList& displayNames);
    // The same for the logged-in user; with nobody logged in both lists stay empty.
    bool LoadVisibleUsers(QStringList& names, QStringList& displayNames);

    // --- compression (zlib, level 1) --------------------------------------
    static QByteArray CompressStream(const QByteArray& content);
    static QByteArray DecompressStream(const QByteArray& data, qsizetype offset = 0);

    // --- export ---------------------------------------------------------------
    // The export command of the record lists (ExportCommand): writes the query's
    // records to a spreadsheet file the user chooses. Nothing happens for an
    // empty query; a file that cannot be written is reported in the error box.
    void ExportQuery(QSqlQuery& query);

    // --- network settings --------------------------------------------------
    bool NetworkEnabled() const { return m_networkEnabled; }
    void SetNetworkEnabled(bool enabled) { m_networkEnabled = enabled; }
    QString UpdateURL;
    QString LatestVersion;
    QString ServiceURL;
    QString LogoURL;
    QString LogoLink;
    QString LogoHint;
    std::atomic_bool LogoReady{false};

    // --- main window notifications (sent, not posted) ----------------------
    void NotifyMainReload() { emit mainReloadRequested(); }
    void NotifyMainRefresh() { emit mainRefreshRequested(); }

signals:
    void mainReloadRequested();
    void mainRefreshRequested();

private:
    QueryError makeQueryError(const QSqlQuery& query) const;
    bool execute(QSqlQuery& query, const QString& sql, const QVariantList& values) const;
    QVariant firstValue(const QString& sql, const QVariantList& values);

    QSqlDatabase m_connection;
    std::shared_ptr<const LanguageDocument> m_languageRoot;
    QString m_languageName;
    bool m_networkEnabled = true;
    mutable qint64 m_ledgerChanges = 0;
    Prompter* m_prompter = nullptr;
    ReportPresenter* m_reportPresenter = nullptr;
};
