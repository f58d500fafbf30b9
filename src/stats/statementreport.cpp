/*
 * Turns the monthly statement's rows into bands of a ReportLayout with four columns (month,
 * income, payout, surplus), 25 + 3 × 42 = 151 mm wide from the left margin. Rows are grouped by
 * their years text, and a new group starts wherever that text differs from the previous row. Build
 * keeps a year sum and a grand sum alongside the rows. For each group it adds a header, the month
 * lines and a framed subtotal, then closes with a rule and an unframed grand total.
 */
#include "stats/statementreport.h"

#include "core/constclass.h"
#include "core/systemcontroller.h"
#include "stats/reportlayout.h"
#include "stats/reportmoneyformat.h"

namespace {

using Cell = ReportLayout::Cell;
using Frame = ReportLayout::Frame;

constexpr qreal left = ReportLayout::Margin;
// Columns follow each other without gaps: month at 10 mm, income at 35, payout at 77, surplus at
// 119.
constexpr qreal incomeLeft = left + StatementReport::MonthWidth;
constexpr qreal payoutLeft = incomeLeft + StatementReport::AmountWidth;
constexpr qreal surplusLeft = payoutLeft + StatementReport::AmountWidth;
constexpr qreal tableWidth = StatementReport::MonthWidth + 3 * StatementReport::AmountWidth;
const Qt::Alignment amountAlignment = Qt::AlignRight | Qt::AlignVCenter;

Cell cell(qreal at, qreal width, const QString& text, Qt::Alignment alignment, Frame frame,
          bool bold = false)
{
    return {at, width, text, alignment, frame, bold};
}

}  // namespace

StatementReport::StatementReport(const TSystemController& controller) : m_controller(controller) {}

QString StatementReport::Text(const char* section, const char* element) const
{
    return m_controller.Text(QLatin1String(section), QLatin1String(element));
}

QString StatementReport::Amount(Money amount) const
{
    // The pattern is read from the language file and parsed again for every amount printed.
    return ReportMoneyFormat(Text("MainForm", "edtMoneyDisplayFormat")).Text(amount);
}

void StatementReport::Build(const QList<MonthlyStatement::Row>& rows, ReportLayout& layout) const
{
    // The title band stays empty: the window's title names the statement.
    layout.AddLine(
        {cell(left, ReportLayout::PageWidth - 2 * left, QString(), Qt::AlignCenter, Frame::None)});
    // Sums start default-constructed; with no rows the report holds only the title band, the rule
    // and a total of these.
    Sums total;
    Sums year;
    for (int at = 0; at < rows.size(); ++at) {
        const MonthlyStatement::Row& row = rows.at(at);
        // A group starts at the first row or where the years differ from the previous row, and its
        // sums start over there.
        if (at == 0 || row.years != rows.at(at - 1).years) {
            AddYearHeader(row.years, layout);
            year = Sums();
        }
        AddMonth(row, layout);
        year.Add(row);
        total.Add(row);
        // The subtotal closes a group at the last row or before a row of other years.
        if (at + 1 == rows.size() || rows.at(at + 1).years != row.years) {
            AddSums(Text("ReportPrintForm", "MemoGroupTotal"), year, true, layout);
        }
    }
    // The rule is kept with the grand total, so both move to a new page together.
    layout.AddRule(left, tableWidth);
    AddSums(Text("StatByMonthForm", "MemoGroupTotalCaption"), total, false, layout);
}

void StatementReport::AddYearHeader(const QString& years, ReportLayout& layout) const
{
    const QString language = m_controller.CurrentUserLanguage();
    const Qt::Alignment centre = Qt::AlignCenter;
    // Both header lines are kept with the next band, so a year's title and column heads always
    // share a page with its first month line.
    layout.AddLine(
        {cell(left, tableWidth, years, Qt::AlignLeft | Qt::AlignVCenter, Frame::None, true)}, true);
    layout.AddLine(
        {cell(left, MonthWidth, Text("StatByMonthForm", "MonthCaption"), centre, Frame::Box, true),
         cell(incomeLeft, AmountWidth, TConstClass::incomeName(language), centre, Frame::Box, true),
         cell(payoutLeft, AmountWidth, TConstClass::payoutName(language), centre, Frame::Box, true),
         cell(surplusLeft, AmountWidth, Text("StatByMonthForm", "SurplusCaption"), centre,
              Frame::Box, true)},
        true);
}

void StatementReport::AddMonth(const MonthlyStatement::Row& row, ReportLayout& layout) const
{
    layout.AddLine(
        {cell(left, MonthWidth, row.months, Qt::AlignCenter, Frame::Box),
         cell(incomeLeft, AmountWidth, Amount(row.income), amountAlignment, Frame::Box),
         cell(payoutLeft, AmountWidth, Amount(row.payout), amountAlignment, Frame::Box),
         cell(surplusLeft, AmountWidth, Amount(row.Surplus()), amountAlignment, Frame::Box)});
}

void StatementReport::AddSums(const QString& label, const Sums& sums, bool framed,
                              ReportLayout& layout) const
{
    // Subtotals are boxed like the month lines; the grand total under the rule is not.
    const Frame frame = framed ? Frame::Box : Frame::None;
    // The surplus is the sums' income minus payout, computed here rather than added up from the
    // rows.
    layout.AddLine(
        {cell(left, MonthWidth, label, Qt::AlignCenter, frame, true),
         cell(incomeLeft, AmountWidth, Amount(sums.income), amountAlignment, frame, true),
         cell(payoutLeft, AmountWidth, Amount(sums.payout), amountAlignment, frame, true),
         cell(surplusLeft, AmountWidth, Amount(sums.income - sums.payout), amountAlignment, frame,
              true)});
}
