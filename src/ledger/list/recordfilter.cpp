/*
 * Builds the SQL pieces that select ledger records. One piece joins users, categories and money
 * types to read whole records; another filters one table by owner for the key scan. Period, kind
 * and category conditions are appended to either. Each SqlCondition carries its text with its
 * bound values, so pieces are joined with += in the order their placeholders appear.
 */
#include "ledger/list/recordfilter.h"

#include "core/clock.h"

namespace {
// Ties each record to its owner's USERS row and to the same owner's category of the record's kind
// and money type; a record lacking any of these drops out of the join.
const QString fromClause = QStringLiteral(
    " from EXPENSE a,USERS b,EXPENSETYPE c,MONEYTYPE d"
    " where a.cUserName=b.cUserName and a.cUserName=c.cUserName and a.cUserName=d.cUserName"
    " and a.cType=c.cType and a.cExpenseTypeId=c.Id and a.cMoneyType=d.cCode ");
}  // namespace

void RecordFilter::FocusNode(const TExpenseTypeInfo& node, const QString& showChildRecordsOption)
{
    type = node.cType;
    // A top node stands for the whole kind, so no code condition is added for it.
    categoryCode = node.IsTopNode() ? QString() : node.cCode;
    withSubcategories = showChildRecordsOption.trimmed() == QLatin1String("1");
}

bool RecordFilter::ListsType(const QString& recordType) const
{
    return !type.isEmpty() && type == recordType;
}

SqlCondition RecordFilter::TypeCondition() const
{
    if (type.isEmpty()) {
        return {};
    }
    return {QStringLiteral(" and a.cType=?"), {type}};
}

SqlCondition RecordFilter::CategoryCondition() const
{
    if (categoryCode.isEmpty()) {
        return {};
    }
    if (withSubcategories) {
        // A prefix compared literally: no character of a code acts as a wildcard.
        // The range before it lets the engine seek the codes in an index.
        SqlCondition prefix{QStringLiteral(" and a.cExpenseTypeCode>=? "), {categoryCode}};
        // categoryCode is not empty here, so back() exists. For "01" the bounds are >= "01" and <
        // "02", plus substr(code,1,2)="01": this matches "01" and "0105" but not "02". When the
        // last character is 0x7F or above, only the lower bound and the substr test remain.
        const QChar last = categoryCode.back();
        if (last.unicode() < 0x7F) {  // one byte in the engine's order as in ours
            QString beyond = categoryCode;
            beyond.back() = QChar(char16_t(last.unicode() + 1));
            prefix += {QStringLiteral(" and a.cExpenseTypeCode<? "), {beyond}};
        }
        prefix += {QStringLiteral(" and substr(a.cExpenseTypeCode,1,?)=? "),
                   {int(categoryCode.size()), categoryCode}};
        return prefix;
    }
    return {QStringLiteral(" and a.cExpenseTypeCode=?"), {categoryCode}};
}

QString RecordFilter::FromClause()
{
    return fromClause;
}

SqlCondition RecordFilter::Narrowing(bool withCategory, const QDate& today) const
{
    SqlCondition narrowing = RecordPeriod::Condition(period, today);
    narrowing += TypeCondition();
    if (withCategory) {
        narrowing += CategoryCondition();
    }
    return narrowing;
}

SqlCondition RecordFilter::OwnRecords(bool withCategory, const QDate& today) const
{
    SqlCondition selection{QStringLiteral(" from EXPENSE a where a.cUserName=? "), {userName}};
    selection += Narrowing(withCategory, today);
    return selection;
}

SqlCondition RecordFilter::Selection(bool withCategory, const QDate& today) const
{
    SqlCondition selection{fromClause, {}};
    selection += Narrowing(withCategory, today);
    selection += {QStringLiteral(" and a.cUserName=?"), {userName}};
    return selection;
}

SqlCondition RecordFilter::Selection(bool withCategory) const
{
    return Selection(withCategory, Clock::current().today());
}

SqlCondition RecordFilter::KeySelection(const QDate& today) const
{
    return OwnRecords(true, today);
}

SqlCondition RecordFilter::KeySelection() const
{
    return KeySelection(Clock::current().today());
}

RecordListSelection RecordFilter::ListSelection() const
{
    // One day for both pieces, so that a refresh at midnight lists one period.
    const QDate today = Clock::current().today();
    RecordListSelection selection;
    selection.keys = KeySelection(today);
    selection.records = Selection(true, today);
    selection.owner = userName;
    return selection;
}

SqlCondition RecordFilter::SumSelection(bool withCategory) const
{
    SqlCondition selection = OwnRecords(withCategory, Clock::current().today());
    // Applies the list's rule as subqueries on the owner's tables instead of the join: the owner
    // must exist, and so must a category of the record's kind and its money type.
    selection +=
        {QStringLiteral(" and exists(select 1 from USERS where cUserName=?)"
                        " and (a.cType,a.cExpenseTypeId) in"
                        " (select cType,Id from EXPENSETYPE where cUserName=?)"
                        " and a.cMoneyType in (select cCode from MONEYTYPE where cUserName=?)"),
         {userName, userName, userName}};
    return selection;
}
