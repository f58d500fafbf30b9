/*
 * Turns the custom query form's conditions into SQL and runs it. Each condition method returns an
 * SqlCondition fragment with its bound values, and Conditions appends them in a fixed order so
 * placeholders and values stay aligned. Body puts the record filter's from-clause in front,
 * Statement adds the select list and the order for a direct query, and ListSelection builds the
 * key and record statements that PagedRecordList loads. Bad amounts and reversed ranges warn and
 * throw from inside the builders, so Lines and Open stop before any statement runs.
 */
#include "stats/customquery.h"

#include "core/constclass.h"
#include "core/datetext.h"
#include "core/silentabort.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "ledger/list/amounttext.h"
#include "ledger/list/pagedrecordlist.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"
#include "users/tuser.h"

namespace {

const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
const char* const formSection = "CustomQueryForm";
const char* const mainSection = "MainForm";

// The engine refuses LIKE patterns beyond 50,000 bytes. A longer text is
// matched by instr() over lower-cased texts instead: the same literal match,
// ignoring the letter case of ASCII just as LIKE does.
constexpr qsizetype longestLikePattern = 20000;

// The first text after every text that starts with `prefix`, in the engine's
// binary order; empty when the last character cannot be stepped up.
QString prefixEnd(const QString& prefix)
{
    if (prefix.isEmpty()) {
        return QString();
    }
    // For example, "ab" gives "ac": every code starting with "ab" is at least "ab" and below "ac".
    // A last unit in the surrogate range, or one at 0xFFFF, cannot be stepped up without producing
    // a surrogate or overflowing, so no end is given. 0xD7FF is refused for the same reason, since
    // its successor would be a lone surrogate.
    const char16_t last = prefix.back().unicode();
    if ((last >= 0xD7FF && last < 0xE000) || last >= 0xFFFF) {
        return QString();
    }
    return prefix.chopped(1) + QChar(char16_t(last + 1));
}

}  // namespace

CustomQuery::CustomQuery(TSystemController& controller) : m_controller(controller) {}

QString CustomQuery::Text(const char* section, const char* element) const
{
    return m_controller.Text(QLatin1String(section), QLatin1String(element));
}

void CustomQuery::Refuse(const char* element) const
{
    m_controller.ShowWarn(Text(formSection, element));
    // The warning is shown first, so the throw only ends the build after the user has been told.
    throw SilentAbort();
}

QString CustomQuery::EscapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // The backslash is escaped too, because it is the escape character that RemarkCondition
        // declares. For example, 50%_a\b becomes 50\%\_a\\b.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return escaped;
}

SqlCondition CustomQuery::Statement(const CustomQueryConditions& conditions) const
{
    const QString language = m_controller.CurrentUserLanguage();
    // The two type names fill the first two placeholders. They come before Body's values, matching
    // the order of the placeholders in the SQL.
    SqlCondition statement{
        QStringLiteral("select a.*,case when a.cType='0' then ? else ? end as cTypeName,"
                       "b.cName as cUser,c.cName as ExpenseTypeName,d.cName as MoneyTypeName"),
        {TConstClass::incomeName(language), TConstClass::payoutName(language)}};
    statement += Body(conditions);
    // As the list stands: a day's records in the order they were entered.
    statement.sql += QStringLiteral(" order by a.cType asc,a.dDate asc,a.rowid asc");
    return statement;
}

SqlCondition CustomQuery::Body(const CustomQueryConditions& conditions) const
{
    SqlCondition body{RecordFilter::FromClause(), {}};
    body += Conditions(conditions);
    return body;
}

SqlCondition CustomQuery::Conditions(const CustomQueryConditions& conditions) const
{
    // The append order here must match the placeholder order, since each fragment carries its
    // values alongside its SQL.
    SqlCondition narrowing = KindCondition(conditions);
    if (!conditions.moneyTypeCode.isEmpty()) {
        narrowing += {QStringLiteral(" and a.cMoneyType=?"), {conditions.moneyTypeCode}};
    }
    narrowing += CategoryCondition(conditions);
    narrowing += AmountCondition(conditions);
    narrowing += DateCondition(conditions);
    narrowing += RemarkCondition(conditions);
    narrowing += UserCondition(conditions);
    return narrowing;
}

RecordListSelection CustomQuery::ListSelection(const CustomQueryConditions& conditions) const
{
    RecordListSelection selection;
    // Every condition but the remark is answered from an index alone. The remark
    // lives in the table only: looked up there in an index's order, a user's
    // records are read from all over the file, while one pass through the table
    // reads each page once.
    const bool readsRemarks = !conditions.remark.trimmed().isEmpty();
    // "not indexed" forces a pass through the table. "where 1=1" lets every condition fragment
    // begin with " and".
    selection.keys = {readsRemarks ? QStringLiteral(" from EXPENSE a not indexed where 1=1")
                                   : QStringLiteral(" from EXPENSE a where 1=1"),
                      {}};
    selection.keys += Conditions(conditions);
    selection.records = Body(conditions);
    // The owner choice is given to the list separately, in addition to the user condition inside
    // the SQL.
    selection.everyOwner = SeesAllUsers(conditions);
    selection.owner = ShownUser(conditions);
    selection.oldestFirst = true;
    return selection;
}

SqlCondition CustomQuery::KindCondition(const CustomQueryConditions& conditions) const
{
    // Any other kind adds no condition, so both kinds are listed.
    if (conditions.kind != 0 && conditions.kind != 1) {
        return {};
    }
    return {QStringLiteral(" and a.cType=?"), {QString::number(conditions.kind)}};
}

// The category and every category below it: their codes start with its code.
// As a range of codes the index finds them without reading the kind's others.
SqlCondition CustomQuery::CategoryCondition(const CustomQueryConditions& conditions) const
{
    if (!conditions.HasCategory()) {
        return {};
    }
    const QString& code = conditions.categoryCode;
    // For example, code "01" becomes >= "01" and < "02". Without an end, a prefix comparison with
    // the code bound twice takes the place of the upper bound.
    SqlCondition condition{QStringLiteral(" and a.cExpenseTypeCode>=?"), {code}};
    const QString end = prefixEnd(code);
    if (end.isEmpty()) {
        condition +=
            {QStringLiteral(" and substr(a.cExpenseTypeCode,1,length(?))=?"), {code, code}};
    } else {
        condition += {QStringLiteral(" and a.cExpenseTypeCode<?"), {end}};
    }
    // The category's kind is bound as well, so records of the other kind that share the code are
    // left out.
    condition += {QStringLiteral(" and a.cType=?"), {conditions.categoryKind}};
    return condition;
}

Money CustomQuery::CheckedAmount(const QString& text) const
{
    // A blank or whitespace-only amount gives Money() instead of being refused.
    if (text.trimmed().isEmpty()) {
        return Money();
    }
    const std::optional<Money> amount = Money::parse(text);
    if (!amount) {
        Refuse("MoneyIsNotNumber");
    }
    return *amount;
}

SqlCondition CustomQuery::AmountCondition(const CustomQueryConditions& conditions) const
{
    using C = CustomQueryConditions;
    if (!conditions.HasAmount()) {
        return {};
    }
    const Money first = CheckedAmount(conditions.amount);
    if (C::IsAmountRange(conditions.amountComparison)) {
        const Money second = CheckedAmount(conditions.amount2);
        // Equal bounds are accepted; only a first bound above the second is refused.
        if (first > second) {
            Refuse("MoneyRangeReversed");
        }
        const QString range = conditions.amountComparison == C::Between
                                  ? QStringLiteral(" and (a.fMoney between ? and ?)")
                                  : QStringLiteral(" and (a.fMoney not between ? and ?)");
        return {range, {first.toDouble(), second.toDouble()}};
    }
    // A comparison that is not a range indexes this table directly; for example, 3 gives " and
    // a.fMoney<=?".
    static const char* const operators[] = {">", "=", "<", "<=", "<>", ">="};
    return {QStringLiteral(" and a.fMoney%1?")
                .arg(QLatin1String(operators[conditions.amountComparison])),
            {first.toDouble()}};
}

SqlCondition CustomQuery::DateCondition(const CustomQueryConditions& conditions) const
{
    using C = CustomQueryConditions;
    if (!conditions.HasDate()) {
        return {};
    }
    const QString first = DateText::fromDate(conditions.date);
    if (C::IsDateRange(conditions.dateComparison)) {
        // Equal dates are accepted as a one-day range.
        if (conditions.date > conditions.date2) {
            Refuse("DateRangeReversed");
        }
        return {QStringLiteral(" and (a.dDate between ? and ?)"),
                {first, DateText::fromDate(conditions.date2)}};
    }
    // For example, dateComparison 1 gives " and a.dDate<=?".
    static const char* const operators[] = {"=", "<=", ">=", "<>"};
    return {
        QStringLiteral(" and a.dDate%1?").arg(QLatin1String(operators[conditions.dateComparison])),
        {first}};
}

SqlCondition CustomQuery::RemarkCondition(const CustomQueryConditions& conditions) const
{
    const QString text = conditions.remark.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // The % on both ends lets the text match anywhere in the remark. The length limit is checked
    // on the pattern's UTF-8 size.
    const QString pattern = QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%');
    if (pattern.toUtf8().size() <= longestLikePattern) {
        return {QStringLiteral(" and a.cRemark like ? escape '\\'"), {pattern}};
    }
    // instr takes its argument literally, so the text is bound without the LIKE escapes.
    return {QStringLiteral(" and instr(lower(a.cRemark),lower(?))>0"), {text}};
}

bool CustomQuery::SeesAllUsers(const CustomQueryConditions& conditions) const
{
    // The allUsers flag only counts for a logged-in administrator. Anyone else asking for all
    // users gets just the shown user.
    return conditions.allUsers && m_controller.CurrentUser &&
           m_controller.CurrentUser->IsAdministrator();
}

QString CustomQuery::ShownUser(const CustomQueryConditions& conditions) const
{
    // An empty shownUser falls back to the logged-in user's name. With nobody logged in, the empty
    // name itself is used.
    if (conditions.shownUser.isEmpty() && m_controller.CurrentUser) {
        return m_controller.CurrentUser->cUserName;
    }
    return conditions.shownUser;
}

SqlCondition CustomQuery::UserCondition(const CustomQueryConditions& conditions) const
{
    if (SeesAllUsers(conditions)) {
        return {};
    }
    return {QStringLiteral(" and a.cUserName=?"), {ShownUser(conditions)}};
}

// The refusals live where the conditions become statement pieces; building the
// body runs them all and nothing else.
void CustomQuery::Check(const CustomQueryConditions& conditions) const
{
    Body(conditions);
}

PagedRecordList CustomQuery::Lines(const CustomQueryConditions& conditions, const RecordSort& sort)
{
    // Check comes first, so every refusal happens before the list loads anything.
    Check(conditions);
    PagedRecordList lines;
    lines.Load(m_controller, ListSelection(conditions), sort);
    return lines;
}

CustomQuery::Result CustomQuery::Run(const CustomQueryConditions& conditions)
{
    PagedRecordList lines = Lines(conditions, RecordSort(m_controller.CurrentUserLanguage()));
    return {lines.AllRecords(), TotalsOf(lines, conditions.SingleKind())};
}

std::unique_ptr<QSqlQuery> CustomQuery::Open(const CustomQueryConditions& conditions)
{
    const SqlCondition statement = Statement(conditions);
    return m_controller.GetQuery(statement.sql, statement.values);
}

CustomQuery::Totals CustomQuery::TotalsOf(const PagedRecordList& lines, bool singleKind)
{
    Totals totals;
    totals.singleKind = singleKind;
    totals.count = lines.Count();
    totals.total = lines.Total();
    // Income and payout are always both filled, even when singleKind is set.
    totals.income = lines.KindTotal(0);
    totals.payout = lines.KindTotal(1);
    return totals;
}

QStringList CustomQuery::StatusTexts(const Totals& totals) const
{
    const QString count = Text(mainSection, "sbMainTotalRecord") + QString::number(totals.count);
    // A single kind shows one total. Otherwise income, payout and balance are shown, separated by
    // three spaces.
    if (totals.singleKind) {
        return {count, Text(mainSection, "sbMainTotalMoney") + AmountText::Shortest(totals.total)};
    }
    const QString gap = QStringLiteral("   ");
    return {count, Text(formSection, "TotalIncomeMoney") + AmountText::Shortest(totals.income) +
                       gap + Text(formSection, "TotalPayoutMoney") +
                       AmountText::Shortest(totals.payout) + gap +
                       Text(formSection, "BalanceMoney") + AmountText::Shortest(totals.Balance())};
}

// Returns the first user who differs from loggedIn. With lines owned by x and y and loggedIn x, it
// returns y. An empty list, or lines that all belong to loggedIn, return loggedIn.
QString CustomQuery::LedgerOfLines(const QList<TExpenseInfo>& lines, const QString& loggedIn)
{
    for (const TExpenseInfo& line : lines) {
        if (line.cUserName != loggedIn) {
            return line.cUserName;
        }
    }
    return loggedIn;
}
