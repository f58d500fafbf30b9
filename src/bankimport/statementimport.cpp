/*
 * Turns a reader's statement lines into EXPENSE records for one user's ledger. Load resets all
 * state and runs a fixed chain: each line gets its kind and any error, then an index into
 * deduplicated category and account sources, which MapSources fills from remembered or found
 * targets, then duplicate and over-limit flags. MapCategory, CreateCategory, CreateAllUnmapped,
 * MapAccount and SetTicked change sources or ticks and then rerun MarkLimits, because which lines
 * will book decides the running month totals. Book stores the ready lines, any new categories and
 * the remembered mappings in one transaction, after which CountToBook stays zero until the next
 * Load.
 */
#include "bankimport/statementimport.h"

#include <algorithm>

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "backup/databasebackup.h"
#include "bankimport/duplicatefinder.h"
#include "bankimport/statementmappingstore.h"
#include "budget/budgetlookups.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"

namespace {

// Values of the EXPENSE cType column; the query in LoadLimits writes '1' literally, so it must
// stay equal to payoutKind.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");

// The "yyyy-MM" key of every month hash; it has to match the substr(dDate,1,7) groups that
// LoadLimits reads back from EXPENSE.
QString monthOf(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM"));
}

}  // namespace

// Keeps a reference to the controller, which must outlive this object; dataDir is only passed on
// to the safety copy in Book.
StatementImport::StatementImport(TSystemController& controller, const QString& dataDir)
    : m_controller(controller), m_dataDir(dataDir)
{
}

StatementImport::~StatementImport() = default;
StatementImport::StatementImport(StatementImport&&) noexcept = default;

// Clears everything left from an earlier Load, including m_booked, so one object can be reused for
// another file or ledger. The steps run in order: money types first because MapSources falls back
// on them, and the error checks before FindDuplicates and LoadLimits because both skip lines with
// an error.
void StatementImport::Load(const QString& ledgerUser, const QList<StatementLine>& lines)
{
    m_ledgerUser = ledgerUser;
    m_booked = false;
    m_lines.clear();
    m_categories.clear();
    m_accounts.clear();
    m_categoryIndex.clear();
    m_accountIndex.clear();
    m_ourCategories = std::make_unique<CategoryMapping>(m_controller, ledgerUser);
    m_ourCategories->Load();
    LoadMoneyTypes();

    for (const StatementLine& source : lines) {
        Line line;
        line.source = source;
        // A zero amount gets payout here, but the zero check below marks it as an error anyway.
        line.type = source.amount > Money() ? incomeKind : payoutKind;
        // Only the first error is kept: a reader's error wins over a missing date, which wins over
        // a zero amount.
        if (line.source.error.isEmpty() && !source.date.isValid()) {
            line.source.error =
                m_controller.SystemMessage(QStringLiteral("StatementImport_NoDate"));
        }
        // Checked after rounding, so an amount that rounds to zero cents is refused like an exact
        // zero.
        if (line.source.error.isEmpty() && source.amount.roundedToCents().isZero()) {
            line.source.error =
                m_controller.SystemMessage(QStringLiteral("StatementImport_ZeroAmount"));
        }
        // Lines with an error keep category and account at -1; StateOf tests the error before
        // indexing m_categories, and every other use goes through WillBook, so these indexes are
        // never read.
        if (line.source.error.isEmpty()) {
            line.category = CategorySourceOf(line.type, source.category.trimmed());
            line.account = AccountSourceOf(source.account.trimmed());
        }
        m_lines.append(line);
    }
    MapSources();
    FindDuplicates();
    LoadLimits();
    MarkLimits();
}

void StatementImport::LoadMoneyTypes()
{
    // m_defaultMoneyType is kept only if it is one of the loaded codes, so a stale default leaves
    // lines Unmapped rather than booking on a type that no longer exists.
    m_moneyTypes.clear();
    auto query = m_controller.GetQuery(
        QStringLiteral("select cCode,cName from MONEYTYPE where cUserName=? order by cName"),
        {m_ledgerUser});
    while (query->next()) {
        m_moneyTypes.append({query->value(0).toString(), query->value(1).toString()});
    }
    m_defaultMoneyType = m_controller
                             .GetTextValue(QStringLiteral("select cDefaultMoneyType from OPTIONS "
                                                          "where cUserName=?"),
                                           {m_ledgerUser})
                             .trimmed();
    if (!HasMoneyType(m_defaultMoneyType)) {
        m_defaultMoneyType.clear();
    }
}

bool StatementImport::HasMoneyType(const QString& code) const
{
    for (const auto& moneyType : m_moneyTypes) {
        if (moneyType.first == code) {
            return true;
        }
    }
    return false;
}

// Matches trimmed names case-insensitively; as the list is ordered by cName, the first match in
// name order wins when two types share a name. An empty name matches nothing.
QString StatementImport::MoneyTypeNamed(const QString& name) const
{
    for (const auto& moneyType : m_moneyTypes) {
        if (!name.isEmpty() && moneyType.second.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return moneyType.first;
        }
    }
    return QString();
}

// Sources are shared per kind and trimmed name: "Food" as income and "Food" as payout become two
// entries ("0/Food" and "1/Food"), while ten payout lines with "Food" share one, so a single
// mapping choice covers them all.
int StatementImport::CategorySourceOf(const QString& type, const QString& name)
{
    const QString key = type + QLatin1Char('/') + name;
    const auto found = m_categoryIndex.constFind(key);
    if (found != m_categoryIndex.constEnd()) {
        return *found;
    }
    m_categories.append(CategorySource{type, name, QString(), false});
    m_categoryIndex.insert(key, int(m_categories.size() - 1));
    return int(m_categories.size() - 1);
}

// One entry per trimmed account name; lines without an account all share the entry with the empty
// name.
int StatementImport::AccountSourceOf(const QString& name)
{
    const auto found = m_accountIndex.constFind(name);
    if (found != m_accountIndex.constEnd()) {
        return *found;
    }
    m_accounts.append(AccountSource{name, QString()});
    m_accountIndex.insert(name, int(m_accounts.size() - 1));
    return int(m_accounts.size() - 1);
}

void StatementImport::MapSources()
{
    StatementMappingStore store(m_controller);
    const QHash<QString, QString> remembered[2] = {store.Categories(m_ledgerUser, incomeKind),
                                                   store.Categories(m_ledgerUser, payoutKind)};
    // A remembered code is used only while ByCode still finds it; a category deleted since falls
    // through to FindPath and then FindUniqueName, and a source none of them resolves stays
    // unmapped.
    for (CategorySource& source : m_categories) {
        const QString code = remembered[source.type == payoutKind ? 1 : 0].value(source.name);
        if (!code.isEmpty() && m_ourCategories->ByCode(source.type, code)) {
            source.code = code;
        } else {
            // A name that already is a path of ours, or the name of exactly one of
            // our categories, needs no choice.
            source.code = m_ourCategories->FindPath(source.type, source.name);
            if (source.code.isEmpty()) {
                source.code = m_ourCategories->FindUniqueName(source.type, source.name);
            }
        }
    }
    const QHash<QString, QString> accounts = store.Accounts(m_ledgerUser);
    for (AccountSource& source : m_accounts) {
        const QString moneyType = accounts.value(source.name);
        // A remembered money type counts only if it still exists; otherwise a type whose name
        // equals the account's name, else the default, which may be empty and leaves the line
        // Unmapped.
        source.moneyType = HasMoneyType(moneyType) ? moneyType : MoneyTypeNamed(source.name);
        if (source.moneyType.isEmpty()) {
            source.moneyType = m_defaultMoneyType;
        }
    }
}

void StatementImport::FindDuplicates()
{
    // The date range of all usable lines bounds the ledger rows the finder loads, so one query
    // serves every comparison.
    QDate first;
    QDate last;
    for (const Line& line : m_lines) {
        if (line.source.error.isEmpty()) {
            first = first.isValid() ? qMin(first, line.source.date) : line.source.date;
            last = last.isValid() ? qMax(last, line.source.date) : line.source.date;
        }
    }
    DuplicateFinder finder(m_controller);
    finder.LoadLedger(m_ledgerUser, first, last);
    for (Line& line : m_lines) {
        if (line.source.error.isEmpty()) {
            line.duplicate = finder.IsDuplicate(line.source.date, line.type, AbsoluteAmount(line),
                                                line.source.remark);
        }
    }
}

// Every usable payout counts here, mapped or not, so every month MarkLimits can meet already has
// an entry; the ledger's payouts are read once for the whole span from the first month's start up
// to the start of the month after the last.
void StatementImport::LoadLimits()
{
    m_monthPayouts.clear();
    m_monthQuota.clear();
    m_monthWarning.clear();
    QDate first;
    QDate last;
    QSet<QString> months;
    for (const Line& line : m_lines) {
        if (line.source.error.isEmpty() && line.type == payoutKind) {
            first = first.isValid() ? qMin(first, line.source.date) : line.source.date;
            last = last.isValid() ? qMax(last, line.source.date) : line.source.date;
            months.insert(monthOf(line.source.date));
        }
    }
    if (months.isEmpty()) {
        return;
    }
    auto query = m_controller.GetQuery(
        QStringLiteral("select substr(dDate,1,7),sum(fMoney) from EXPENSE where cUserName=? "
                       "and cType='1' and dDate>=? and dDate<? group by substr(dDate,1,7)"),
        {m_ledgerUser, DateText::monthStart(first), DateText::nextMonthStart(last)});
    while (query->next()) {
        m_monthPayouts.insert(query->value(0).toString(), Money::fromVariant(query->value(1)));
    }
    BudgetLookups lookups(m_controller);
    for (const QString& month : months) {
        // Quota and warning are asked for the first day of each month.
        const QDate day = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
        m_monthQuota.insert(month, lookups.GetQuotaMoney(day, m_ledgerUser));
        m_monthWarning.insert(month, lookups.GetWarningMoney(day, m_ledgerUser));
    }
}

// Totals start from the ledger's stored payouts and grow by each bookable payout in file order, so
// a line is marked once the running total passes a limit. Example: 900 stored, quota 1000; a line
// of 80 gives 980 and stays unmarked, the next of 50 gives 1030 and is marked, as is every later
// payout of that month. A limit of zero or less is ignored.
void StatementImport::MarkLimits()
{
    QHash<QString, Money> totals = m_monthPayouts;
    for (Line& line : m_lines) {
        line.overLimit = false;
        // WillBook is tested before the category index is used, which keeps error lines with index
        // -1 out.
        if (line.type != payoutKind || !WillBook(line)) {
            continue;
        }
        const QString month = monthOf(line.source.date);
        const Money total = (totals[month] += AbsoluteAmount(line));
        auto above = [total](Money limit) { return limit > Money() && total > limit; };
        bool over = above(m_monthQuota.value(month)) || above(m_monthWarning.value(month));
        const CategorySource& source = m_categories.at(line.category);
        if (const CategoryMapping::Category* category =
                source.code.isEmpty() ? nullptr
                                      : m_ourCategories->ByCode(payoutKind, source.code)) {
            // A category's own limit is compared with the month's total, as at entry.
            over = over || (!category->fundType.isEmpty() && above(category->amount));
        }
        line.overLimit = over;
    }
}

// The order of the tests decides the state: an error hides a missing mapping, and a missing
// mapping hides a duplicate. Ticking matters only for a duplicate.
StatementImport::State StatementImport::StateOf(const Line& line) const
{
    if (!line.source.error.isEmpty()) {
        return State::Error;
    }
    if (!m_categories.at(line.category).IsMapped() || MoneyTypeOf(line).isEmpty()) {
        return State::Unmapped;
    }
    if (line.duplicate && !line.ticked) {
        return State::Duplicate;
    }
    return State::Ready;
}

// A source marked for creation has no code yet, so its lines take the account's money type.
QString StatementImport::MoneyTypeOf(const Line& line) const
{
    // A category with a money type of its own books on it, as at entry.
    const CategorySource& source = m_categories.at(line.category);
    if (!source.code.isEmpty()) {
        const CategoryMapping::Category* category =
            m_ourCategories->ByCode(source.type, source.code);
        if (category && !category->moneyType.isEmpty()) {
            return category->moneyType;
        }
    }
    return m_accounts.at(line.account).moneyType;
}

// Choosing a code cancels a pending creation; an empty code leaves the source unmapped.
void StatementImport::MapCategory(int category, const QString& code)
{
    m_categories[category].code = code;
    m_categories[category].create = false;
    MarkLimits();
}

// Nothing changes for a nameless source, so an earlier mapping stays as it was.
void StatementImport::CreateCategory(int category)
{
    // A source without a name gives no path to create.
    if (CategoryMapping::Levels(m_categories.at(category).name).isEmpty()) {
        return;
    }
    m_categories[category].code.clear();
    m_categories[category].create = true;
    MarkLimits();
}

// Sources that are already mapped keep their code; only unmapped ones with a path are switched to
// creation.
void StatementImport::CreateAllUnmapped()
{
    for (int i = 0; i < m_categories.size(); ++i) {
        if (!m_categories.at(i).IsMapped() &&
            !CategoryMapping::Levels(m_categories.at(i).name).isEmpty()) {
            m_categories[i].create = true;
        }
    }
    MarkLimits();
}

void StatementImport::MapAccount(int account, const QString& moneyType)
{
    m_accounts[account].moneyType = moneyType;
    MarkLimits();
}

void StatementImport::SetTicked(int line, bool ticked)
{
    m_lines[line].ticked = ticked;
    MarkLimits();
}

int StatementImport::CountInState(State state) const
{
    int count = 0;
    for (const Line& line : m_lines) {
        count += StateOf(line) == state ? 1 : 0;
    }
    return count;
}

int StatementImport::CountToBook() const
{
    // After a successful Book nothing is ready to book again, which stops a second Book from
    // storing the same lines twice.
    return m_booked ? 0 : CountInState(State::Ready);
}

// Rounds before dropping the sign, so -12.50 is stored as 12.50.
Money StatementImport::AbsoluteAmount(const Line& line)
{
    const Money amount = line.source.amount.roundedToCents();
    return amount < Money() ? -amount : amount;
}

// Without a logged-in user the name compared is empty, so the question is asked for any ledger.
// Answering No throws SilentAbort before the safety copy or any write.
void StatementImport::AskForOtherLedger()
{
    const QString loggedIn =
        m_controller.CurrentUser ? m_controller.CurrentUser->cUserName : QString();
    if (m_ledgerUser != loggedIn && !m_controller.ShowYesNo(m_controller.SystemMessage(
                                        QStringLiteral("Main_btnOKClick_NotIsCurrentUser")))) {
        throw SilentAbort();
    }
}

StatementImport::Summary StatementImport::Book()
{
    Summary summary;
    if (CountToBook() == 0) {
        return summary;
    }
    AskForOtherLedger();
    // The copy is taken before the transaction starts; its name goes back in the summary even when
    // booking fails afterwards.
    summary.safetyCopy =
        DatabaseBackup::SafetyCopy(m_controller.Connection(), m_dataDir, Clock::current().now());
    // On failure m_booked stays false so the user can try again; the in-memory categories are
    // reloaded and listeners told, then the exception goes on to the caller.
    try {
        summary = BookInTransaction(summary);
    } catch (...) {
        // Categories made in the rolled-back transaction are gone again.
        m_ourCategories->Load();
        m_controller.LedgerChanged();
        throw;
    }
    m_booked = true;
    m_controller.LedgerChanged();
    return summary;
}

// The StoreTransaction is committed only by the Commit call near the end; any QueryError thrown by
// Fail before that leaves it uncommitted. The summary comes in with its safety copy set and goes
// out with the counts.
StatementImport::Summary StatementImport::BookInTransaction(Summary summary)
{
    StoreTransaction transaction(m_controller.Connection());
    // Paths are created only for the sources of lines that are booked.
    QHash<int, QString> codes;
    // Each category source used by a bookable line is resolved once: a pending creation makes its
    // path here, so a source no booked line uses creates nothing.
    for (const Line& line : m_lines) {
        if (!WillBook(line) || codes.contains(line.category)) {
            continue;
        }
        const CategorySource& source = m_categories.at(line.category);
        codes.insert(line.category, source.create
                                        ? m_ourCategories->CreatePath(source.type, source.name,
                                                                      summary.categoriesCreated)
                                        : source.code);
    }

    // Prepared once and re-executed per line; the ten addBindValue calls below must follow the
    // column order of the statement.
    QSqlQuery insert(m_controller.Connection());
    if (!insert.prepare(QStringLiteral(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
            "cRemark,cUserName,InputDate) values (?,?,?,?,?,?,?,?,?,?)"))) {
        Fail(insert);
    }
    const QString inputDate = DateText::fromDateTime(Clock::current().now());
    QSet<int> accountsUsed;
    for (int position : BookingOrder()) {
        const Line& line = m_lines.at(position);
        const QString code = codes.value(line.category);
        // Looked up by code in the same mapping that created the new paths above; when nothing is
        // found an empty id is stored with the code.
        const CategoryMapping::Category* category = m_ourCategories->ByCode(line.type, code);
        const QString moneyType = MoneyTypeOf(line);
        insert.addBindValue(TSystemController::NewId());
        insert.addBindValue(line.type);
        insert.addBindValue(category ? category->id : QString());
        insert.addBindValue(code);
        insert.addBindValue(moneyType);
        insert.addBindValue(AbsoluteAmount(line).toStoreValue());
        insert.addBindValue(DateText::fromDate(line.source.date));
        insert.addBindValue(line.source.remark.trimmed());
        insert.addBindValue(m_ledgerUser);
        insert.addBindValue(inputDate);
        if (!insert.exec()) {
            Fail(insert);
        }
        // Only accounts of lines actually booked have their choice remembered.
        accountsUsed.insert(line.account);
        ++summary.booked;
    }

    StatementMappingStore store(m_controller);
    // The mapping tables are created inside the same transaction as the records they describe.
    store.EnsureTables();
    for (auto used = codes.constBegin(); used != codes.constEnd(); ++used) {
        const CategorySource& source = m_categories.at(used.key());
        store.RememberCategory(m_ledgerUser, source.name, source.type, used.value());
    }
    for (int account : accountsUsed) {
        if (m_accounts.at(account).moneyType.isEmpty()) {
            continue;
        }
        store.RememberAccount(m_ledgerUser, m_accounts.at(account).name,
                              m_accounts.at(account).moneyType);
    }
    m_controller.Commit(transaction);

    // Updated only after the commit, so a failed booking leaves the sources as the user last set
    // them.
    for (auto used = codes.constBegin(); used != codes.constEnd(); ++used) {
        m_categories[used.key()].code = used.value();
        m_categories[used.key()].create = false;
    }
    // Counts every line flagged duplicate, including ticked ones that were booked.
    for (const Line& line : m_lines) {
        summary.duplicates += line.duplicate ? 1 : 0;
    }
    // Everything not booked counts as skipped, whether an error, unmapped or an unticked
    // duplicate: ten lines with seven booked give three.
    summary.skipped = int(m_lines.size()) - summary.booked;
    return summary;
}

QList<int> StatementImport::BookingOrder() const
{
    QList<int> order;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (WillBook(m_lines.at(i))) {
            order.append(i);
        }
    }
    // In the order of the records' indexes (kind, then day): each insert lands next
    // to the one before instead of on a page of its own, several times faster on a
    // long ledger.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const Line& first = m_lines.at(a);
        const Line& second = m_lines.at(b);
        return first.type != second.type ? first.type < second.type
                                         : first.source.date < second.source.date;
    });
    return order;
}

// Never returns: the message text is followed by the database's own text, or by the general error
// text when the database gave none.
void StatementImport::Fail(const QSqlQuery& query) const
{
    const QSqlError error = query.lastError();
    throw QueryError(
        m_controller.SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")) +
        (error.databaseText().isEmpty() ? error.text() : error.databaseText()));
}
