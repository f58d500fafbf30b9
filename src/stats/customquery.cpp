#include "stats/customquery.h"

#include "core/constclass.h"
#include "core/datetext.h"
#include "core/silentabort.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "ledger/list/amounttext.h"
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
    throw SilentAbort();
}

QString CustomQuery::EscapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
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
    SqlCondition statement{
        QStringLiteral("select a.*,case when a.cType='0' then ? else ? end as cTypeName,"
                       "b.cName as cUser,c.cName as ExpenseTypeName,d.cName as MoneyTypeName"),
        {TConstClass::incomeName(language), TConstClass::payoutName(language)}};
    statement += Body(conditions);
    statement.sql += QStringLiteral(" order by a.cType asc,a.dDate asc");
    return statement;
}

SqlCondition CustomQuery::Body(const CustomQueryConditions& conditions) const
{
    SqlCondition body{RecordFilter::FromClause(), {}};
    body += KindCondition(conditions);
    if (!conditions.moneyTypeCode.isEmpty()) {
        body += {QStringLiteral(" and a.cMoneyType=?"), {conditions.moneyTypeCode}};
    }
    body += CategoryCondition(conditions);
    body += AmountCondition(conditions);
    body += DateCondition(conditions);
    body += RemarkCondition(conditions);
    body += UserCondition(conditions);
    return body;
}

SqlCondition CustomQuery::KindCondition(const CustomQueryConditions& conditions) const
{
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
    SqlCondition condition{QStringLiteral(" and a.cExpenseTypeCode>=?"), {code}};
    const QString end = prefixEnd(code);
    if (end.isEmpty()) {
        condition +=
            {QStringLiteral(" and substr(a.cExpenseTypeCode,1,length(?))=?"), {code, code}};
    } else {
        condition += {QStringLiteral(" and a.cExpenseTypeCode<?"), {end}};
    }
    condition += {QStringLiteral(" and a.cType=?"), {conditions.categoryKind}};
    return condition;
}

Money CustomQuery::CheckedAmount(const QString& text) const
{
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
        if (first > second) {
            Refuse("MoneyRangeReversed");
        }
        const QString range = conditions.amountComparison == C::Between
                                  ? QStringLiteral(" and (a.fMoney between ? and ?)")
                                  : QStringLiteral(" and (a.fMoney not between ? and ?)");
        return {range, {first.toDouble(), second.toDouble()}};
    }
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
        if (conditions.date > conditions.date2) {
            Refuse("DateRangeReversed");
        }
        return {QStringLiteral(" and (a.dDate between ? and ?)"),
                {first, DateText::fromDate(conditions.date2)}};
    }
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
    const QString pattern = QLatin1Char('%') + EscapeLike(text) + QLatin1Char('%');
    if (pattern.toUtf8().size() <= longestLikePattern) {
        return {QStringLiteral(" and a.cRemark like ? escape '\\'"), {pattern}};
    }
    return {QStringLiteral(" and instr(lower(a.cRemark),lower(?))>0"), {text}};
}

bool CustomQuery::SeesAllUsers(const CustomQueryConditions& conditions) const
{
    return conditions.allUsers && m_controller.CurrentUser &&
           m_controller.CurrentUser->IsAdministrator();
}

SqlCondition CustomQuery::UserCondition(const CustomQueryConditions& conditions) const
{
    if (SeesAllUsers(conditions)) {
        return {};
    }
    QString user = conditions.shownUser;
    if (user.isEmpty() && m_controller.CurrentUser) {
        user = m_controller.CurrentUser->cUserName;
    }
    return {QStringLiteral(" and a.cUserName=?"), {user}};
}

// The refusals live where the conditions become statement pieces; building the
// body runs them all and nothing else.
void CustomQuery::Check(const CustomQueryConditions& conditions) const
{
    Body(conditions);
}

CustomQuery::Result CustomQuery::Run(const CustomQueryConditions& conditions)
{
    const SqlCondition statement = Statement(conditions);
    const std::unique_ptr<SqlRowReader> reader =
        m_controller.ReadRows(statement.sql, statement.values);
    const RecordListQuery::FieldPositions positions = RecordListQuery::PositionsOf(*reader);
    Result result;
    while (reader->Next()) {
        result.records.append(RecordListQuery::RecordOf(*reader, positions));
    }
    if (!IsOrderedOnTypeName(result.records)) {
        RecordListQuery(m_controller).SortOnTypeName(result.records);
    }
    result.totals = TotalsOf(result.records, conditions.SingleKind());
    return result;
}

std::unique_ptr<QSqlQuery> CustomQuery::Open(const CustomQueryConditions& conditions)
{
    const SqlCondition statement = Statement(conditions);
    return m_controller.GetQuery(statement.sql, statement.values);
}

// The statement orders by kind, and the kind names of every language collate in
// the kinds' order: the list stands ordered on its first column as read, and the
// sort is needed only where the names say otherwise.
bool CustomQuery::IsOrderedOnTypeName(const QList<TExpenseInfo>& records) const
{
    const RecordSort sort(m_controller.CurrentUserLanguage());
    QStringList seen;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const TExpenseInfo& before = records[i - 1];
        if (records[i].cTypeName == before.cTypeName) {
            continue;
        }
        seen.append(before.cTypeName);
        if (seen.contains(records[i].cTypeName) ||
            sort.Compare(before, records[i], RecordSort::TypeName) >= 0) {
            return false;
        }
    }
    return true;
}

CustomQuery::Totals CustomQuery::TotalsOf(const QList<TExpenseInfo>& records, bool singleKind)
{
    Totals totals;
    totals.singleKind = singleKind;
    totals.count = int(records.size());
    for (const TExpenseInfo& record : records) {
        totals.total += record.fMoney;
        if (record.cType == incomeKind) {
            totals.income += record.fMoney;
        } else if (record.cType == payoutKind) {
            totals.payout += record.fMoney;
        }
    }
    return totals;
}

QStringList CustomQuery::StatusTexts(const Totals& totals) const
{
    const QString count = Text(mainSection, "sbMainTotalRecord") + QString::number(totals.count);
    if (totals.singleKind) {
        return {count, Text(mainSection, "sbMainTotalMoney") + AmountText::Shortest(totals.total)};
    }
    const QString gap = QStringLiteral("   ");
    return {count, Text(formSection, "TotalIncomeMoney") + AmountText::Shortest(totals.income) +
                       gap + Text(formSection, "TotalPayoutMoney") +
                       AmountText::Shortest(totals.payout) + gap +
                       Text(formSection, "BalanceMoney") + AmountText::Shortest(totals.Balance())};
}

QString CustomQuery::LedgerOfLines(const QList<TExpenseInfo>& lines, const QString& loggedIn)
{
    for (const TExpenseInfo& line : lines) {
        if (line.cUserName != loggedIn) {
            return line.cUserName;
        }
    }
    return loggedIn;
}
