/*
 * Builds and runs the main window's record-list statements and turns their rows into TExpenseInfo
 * lines, totals and summary texts. Statement combines Columns, whose two bound kind names follow
 * the user's language, with the filter's joined Selection and a date order. Open hands that
 * statement to a fresh QSqlQuery, while ReadRecords and RecordsByRowId read it through the
 * controller's row reader. Field positions are resolved once per query and reused for every row.
 * Load reads the records, sorts them on the type name, takes the user's all-time summary and
 * derives the status totals from both.
 */
#include "ledger/list/recordlistquery.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>
#include <tuple>
#include <utility>

#include "core/clock.h"
#include "core/constclass.h"
#include "core/datetext.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/list/amounttext.h"
#include "ledger/list/recordsort.h"
#include "ledger/list/usersummarycache.h"
#include "users/tuseroption.h"

namespace {

// The cType values of income and payout records, bound into KindTotals and compared against its
// result rows.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");

// Divides and rounds to a multiple of `step` raw units, a tie going to the even
// multiple. `divisor` is positive.
qint64 divideToEvenStep(qint64 value, qint64 divisor, qint64 step)
{
    // Works on the magnitude so rounding is symmetric about zero, then restores the sign. Example:
    // value 30, divisor 2, step 10 gives unit 20 and quotient 1; twice the remainder, 20, equals
    // the unit and 1 is odd, so the result is 2 × 10 = 20. Value 10 with the same divisor and step
    // stays 0, as 0 is even.
    const bool negative = value < 0;
    const qint64 magnitude = negative ? -value : value;
    const qint64 unit = divisor * step;
    qint64 quotient = magnitude / unit;
    // Doubling the remainder compares it with half a unit without fractional division: 12345 ÷ 2
    // at step 10 gives quotient 617 and twice remainder 10, below 20, so 6170.
    const qint64 twiceRemainder = (magnitude % unit) * 2;
    if (twiceRemainder > unit || (twiceRemainder == unit && quotient % 2 != 0)) {
        ++quotient;
    }
    return (negative ? -quotient : quotient) * step;
}

}  // namespace

RecordListQuery::RecordListQuery(TSystemController& controller) : m_controller(controller) {}

SqlCondition RecordListQuery::Columns() const
{
    const QString language = m_controller.CurrentUserLanguage();
    // The two bound values fill the case expression in order: the income name for cType '0' and
    // the payout name for any other type.
    return {QStringLiteral("a.*,case when a.cType='0' then ? else ? end as cTypeName,"
                           "b.cName as cUser,c.cName as ExpenseTypeName,d.cName as MoneyTypeName"),
            {TConstClass::incomeName(language), TConstClass::payoutName(language)}};
}

SqlCondition RecordListQuery::Statement(const RecordFilter& filter, Qt::SortOrder dateOrder) const
{
    // Pieces are appended in statement order (select, columns, the selection with its category
    // condition, then the date order), so the bound values stay in the order of their marks.
    SqlCondition statement{QStringLiteral("select "), {}};
    statement += Columns();
    statement += filter.Selection(true);
    statement.sql += dateOrder == Qt::AscendingOrder ? QStringLiteral(" order by a.dDate asc")
                                                     : QStringLiteral(" order by a.dDate desc");
    return statement;
}

std::unique_ptr<QSqlQuery> RecordListQuery::Open(const RecordFilter& filter,
                                                 Qt::SortOrder dateOrder)
{
    const SqlCondition statement = Statement(filter, dateOrder);
    // The caller owns the returned query and keeps it open, for export or for printing.
    std::unique_ptr<QSqlQuery> query = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(query.get(), statement.sql, statement.values);
    return query;
}

namespace {

// Field positions by name, for any kind of row (`positionOf(name)` gives -1 for
// a missing field).
template <typename PositionOf>
RecordListQuery::FieldPositions positionsBy(PositionOf positionOf)
{
    // Converts each literal name to the Latin-1 form both resolvers take; a resolver gives -1 for
    // a field the row lacks.
    const auto at = [&positionOf](const char* name) { return positionOf(QLatin1String(name)); };
    RecordListQuery::FieldPositions positions;
    positions.id = at("Id");
    positions.type = at("cType");
    positions.typeName = at("cTypeName");
    positions.categoryId = at("cExpenseTypeId");
    positions.categoryCode = at("cExpenseTypeCode");
    positions.categoryName = at("ExpenseTypeName");
    positions.moneyType = at("cMoneyType");
    positions.moneyTypeName = at("MoneyTypeName");
    positions.amount = at("fMoney");
    positions.date = at("dDate");
    positions.remark = at("cRemark");
    positions.userName = at("cUserName");
    positions.user = at("cUser");
    positions.inputDate = at("InputDate");
    positions.seenByOthers = at("IsCanBeSeenByOther");
    return positions;
}

// One line's record from a row: `text(position)` reads a field as text,
// `value(position)` as the engine holds it.
template <typename TextAt, typename ValueAt>
TExpenseInfo recordBy(const RecordListQuery::FieldPositions& at, TextAt text, ValueAt value)
{
    TExpenseInfo info;
    info.Id = text(at.id);
    info.cType = text(at.type);
    info.cTypeName = text(at.typeName);
    info.cExpenseTypeId = text(at.categoryId);
    info.cExpenseTypeCode = text(at.categoryCode);
    info.ExpenseTypeName = text(at.categoryName);
    info.cMoneyType = text(at.moneyType);
    info.MoneyTypeName = text(at.moneyTypeName);
    // The amount is read as the engine holds it rather than as text, so Money converts from the
    // stored value and not from a formatted string.
    info.fMoney = Money::fromVariant(value(at.amount));
    info.dDate = text(at.date);
    info.cRemark = text(at.remark);
    info.cUserName = text(at.userName);
    info.cUser = text(at.user);
    info.InputDate = text(at.inputDate);
    // A line is private only when the field reads exactly "0"; any other text leaves it visible to
    // others.
    info.IsPrivate = text(at.seenByOthers) == QLatin1String("0");
    return info;
}

}  // namespace

RecordListQuery::FieldPositions RecordListQuery::PositionsOf(const QSqlQuery& query)
{
    const QSqlRecord fields = query.record();
    return positionsBy([&fields](QLatin1String name) { return fields.indexOf(name); });
}

RecordListQuery::FieldPositions RecordListQuery::PositionsOf(const SqlRowReader& reader)
{
    return positionsBy([&reader](QLatin1String name) { return reader.Position(name); });
}

TExpenseInfo RecordListQuery::RecordOf(const QSqlQuery& row)
{
    // Resolves the positions on every call; reading many rows goes through the overload that takes
    // positions resolved once.
    return RecordOf(row, PositionsOf(row));
}

TExpenseInfo RecordListQuery::RecordOf(const QSqlQuery& row, const FieldPositions& at)
{
    return recordBy(
        at, [&row](int position) { return row.value(position).toString(); },
        [&row](int position) { return row.value(position); });
}

TExpenseInfo RecordListQuery::RecordOf(SqlRowReader& row, const FieldPositions& at)
{
    return recordBy(
        at, [&row](int position) { return row.Text(position); },
        [&row](int position) { return row.Value(position); });
}

QList<TExpenseInfo> RecordListQuery::ReadRecords(const RecordFilter& filter)
{
    // Newest first; Records relies on this order to keep lines newest first within each type.
    const SqlCondition statement = Statement(filter, Qt::DescendingOrder);
    const std::unique_ptr<SqlRowReader> reader =
        m_controller.ReadRows(statement.sql, statement.values);
    // Positions are resolved once for the whole read and reused for every row.
    const FieldPositions positions = PositionsOf(*reader);
    QList<TExpenseInfo> records;
    while (reader->Next()) {
        records.append(RecordOf(*reader, positions));
    }
    return records;
}

QHash<qint64, TExpenseInfo> RecordListQuery::RecordsByRowId(const SqlCondition& selection,
                                                             const QList<qint64>& rowIds)
{
    QHash<qint64, TExpenseInfo> records;
    // An empty list would leave "in ()", which is not valid SQL, so nothing is read.
    if (rowIds.isEmpty()) {
        return records;
    }
    SqlCondition statement{QStringLiteral("select a.rowid as ListRowId,"), {}};
    statement += Columns();
    statement += selection;
    // One mark per id with the trailing comma chopped: three ids give "?,?,?". The selection must
    // end in its where clause, since " and" is appended directly to it.
    QString marks = QStringLiteral("?,").repeated(rowIds.size());
    marks.chop(1);
    statement.sql += QStringLiteral(" and a.rowid in (") + marks + QLatin1Char(')');
    // The ids are bound after the selection's own values, matching the position of their marks.
    for (qint64 rowId : rowIds) {
        statement.values.append(rowId);
    }
    const std::unique_ptr<SqlRowReader> reader =
        m_controller.ReadRows(statement.sql, statement.values);
    const FieldPositions positions = PositionsOf(*reader);
    const int rowIdAt = reader->Position(QLatin1String("ListRowId"));
    while (reader->Next()) {
        // Ids that no longer match the selection are absent from the hash; an id passed twice
        // still yields one entry.
        records.insert(reader->Value(rowIdAt).toLongLong(), RecordOf(*reader, positions));
    }
    return records;
}

QList<TExpenseInfo> RecordListQuery::Records(const RecordFilter& filter)
{
    // The sort is stable, so the newest-first order of ReadRecords survives within each type.
    QList<TExpenseInfo> records = ReadRecords(filter);
    SortOnTypeName(records);
    return records;
}

RecordListQuery::Contents RecordListQuery::Load(const RecordFilter& filter)
{
    // A new cache holds nothing, so this overload always computes the summary afresh.
    UserSummaryCache fresh;
    return Load(filter, fresh);
}

RecordListQuery::Contents RecordListQuery::Load(const RecordFilter& filter,
                                                UserSummaryCache& summaries)
{
    Contents contents;
    contents.records = Records(filter);
    contents.summary = summaries.Summary(m_controller, filter.userName);
    // TotalsOf takes the summary's balance, so the summary has to be read first.
    contents.totals = TotalsOf(contents.records, contents.summary);
    return contents;
}

// The same order as RecordSort's stable sort on the type name, ascending. A list
// holds only a few distinct type names, so they are collated once each and the
// lines then sort on their name's rank instead of collating at every comparison.
void RecordListQuery::SortOnTypeName(QList<TExpenseInfo>& records) const
{
    // Built on each call, so the collation follows the current user's language.
    const RecordSort sort(m_controller.CurrentUserLanguage());
    QHash<QString, qsizetype> firstOfName;
    QList<qsizetype> distinct;
    // Keeps the first line of each distinct type name; only these representatives are collated.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!firstOfName.contains(records[i].cTypeName)) {
            firstOfName.insert(records[i].cTypeName, i);
            distinct.append(i);
        }
    }
    // With fewer than two distinct names the order cannot change.
    if (distinct.size() < 2) {
        return;
    }
    const auto collatesBefore = [&](qsizetype a, qsizetype b) {
        return sort.Compare(records[a], records[b], RecordSort::TypeName) < 0;
    };
    // Orders only the representatives by collation, so collation runs on a few names rather than
    // on every pair of lines.
    std::stable_sort(distinct.begin(), distinct.end(), collatesBefore);
    // Names the collation holds equal share a rank, as they would tie in the sort.
    QHash<QString, int> rankOfName;
    int rank = 0;
    for (qsizetype i = 0; i < distinct.size(); ++i) {
        // The rank rises only when the previous name collates strictly before this one; names
        // sorting as Income, Payout get ranks 0 and 1.
        if (i > 0 && collatesBefore(distinct[i - 1], distinct[i])) {
            ++rank;
        }
        rankOfName.insert(records[distinct[i]].cTypeName, rank);
    }
    QList<std::pair<int, qsizetype>> order;
    order.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        order.append({rankOfName.value(records[i].cTypeName), i});
    }
    // Stable, so lines of the same rank keep their incoming newest-first order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TExpenseInfo> sorted;
    sorted.reserve(records.size());
    for (const auto& entry : order) {
        sorted.append(std::move(records[entry.second]));
    }
    // Lines are moved out of records, which is then replaced as a whole.
    records = std::move(sorted);
}

RecordListQuery::Totals RecordListQuery::TotalsOf(const QList<TExpenseInfo>& listed,
                                                  const Summary& summary)
{
    Totals totals;
    for (const TExpenseInfo& record : listed) {
        // Sums only the listed lines; the balance taken below is the user's all-time figure from
        // the summary.
        totals.listed += record.fMoney;
    }
    totals.count = int(listed.size());
    totals.balance = summary.balance;
    return totals;
}

// Income and payout of the user, of all time, in one pass over his records.
std::pair<Money, Money> RecordListQuery::KindTotals(const QString& userName)
{
    // Grouping by cType yields at most one row per kind; a kind without records keeps its default
    // Money.
    const std::unique_ptr<SqlRowReader> reader = m_controller.ReadRows(
        QStringLiteral("select cType,sum(fMoney) from EXPENSE where cUserName=? and "
                       "cType in (?,?) group by cType"),
        {userName, incomeKind, payoutKind});
    Money income;
    Money payout;
    // Any row that is not the income kind is payout, since the statement admits only these two
    // kinds.
    while (reader->Next()) {
        (reader->Text(0) == incomeKind ? income : payout) = Money::fromVariant(reader->Value(1));
    }
    return {income, payout};
}

int RecordListQuery::DaysSinceFirstRecord(const QString& userName)
{
    // The earliest record's date subtracted from today in Julian days and cast to an integer: a
    // first record three days before today gives 3; one dated after today gives a negative count.
    return m_controller.GetIntValue(
        QStringLiteral("select cast(julianday(?)-julianday(dDate) as integer) from EXPENSE "
                       "where cUserName=? order by dDate asc limit 1"),
        {DateText::fromDate(Clock::current().today()), userName});
}

RecordListQuery::Summary RecordListQuery::UserSummary(const QString& userName)
{
    Summary summary;
    // Days are read first because both averages divide by them; the balance is income minus
    // payout.
    summary.days = DaysSinceFirstRecord(userName);
    std::tie(summary.income, summary.payout) = KindTotals(userName);
    summary.balance = summary.income - summary.payout;
    summary.incomePerDay = DailyAverage(summary.income, summary.days);
    summary.payoutPerDay = DailyAverage(summary.payout, summary.days);
    return summary;
}

Money RecordListQuery::DailyAverage(Money total, int days)
{
    // No days, no average: this also keeps the division below from dividing by zero.
    if (days == 0) {
        return Money();
    }
    // A negative day count flips both signs, so the helper always gets a positive divisor while
    // the average keeps its sign. Example: raw total 1000000 over 3 days gives unit 30, quotient
    // 33333 and twice remainder 20, below 30, so 333330 raw.
    const qint64 raw = days < 0 ? -total.raw() : total.raw();
    const qint64 divisor = days < 0 ? -qint64(days) : qint64(days);
    // Money holds four decimals: a step of 10 raw units is the third decimal.
    return Money::fromRaw(divideToEvenStep(raw, divisor, 10));
}

QString RecordListQuery::Text(const char* element) const
{
    // Texts are looked up by element name under the MainForm section.
    return m_controller.Text(QStringLiteral("MainForm"), QLatin1String(element));
}

QStringList RecordListQuery::StatusTexts(const Totals& totals) const
{
    // Each panel is its label followed directly by the figure.
    return {Text("sbMainTotalMoney") + AmountText::Shortest(totals.listed),
            Text("sbMainTotalRecord") + QString::number(totals.count),
            Text("sbMainSurplus") + AmountText::Shortest(totals.balance)};
}

QStringList RecordListQuery::SummaryTexts(const Summary& summary) const
{
    // Amounts go in as Money wrapped in a QVariant, which leaves their formatting to TextFormat.
    const auto money = [](Money value) { return QVariant::fromValue(value); };
    return {TextFormat::format(Text("plSummaryCol1Text"), {summary.days}),
            TextFormat::format(Text("plSummaryCol2Text"), {money(summary.income)}),
            TextFormat::format(Text("plSummaryCol3Text"), {money(summary.payout)}),
            Text("sbMainSurplus") + AmountText::Shortest(summary.balance),
            TextFormat::format(Text("plSummaryCol4Text"), {money(summary.incomePerDay)}),
            TextFormat::format(Text("plSummaryCol5Text"), {money(summary.payoutPerDay)})};
}

bool RecordListQuery::IsHighlighted(Money amount) const
{
    // Nothing is highlighted while no user options are loaded.
    return m_controller.UserOption &&
           IsHighlighted(amount, m_controller.UserOption->HighLightValue);
}

bool RecordListQuery::IsHighlighted(Money amount, Money threshold)
{
    // A threshold of zero or below switches highlighting off; an amount equal to the threshold is
    // not highlighted.
    return threshold > Money() && amount > threshold;
}
