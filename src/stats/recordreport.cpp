/*
 * Prints a record statement's rows as a table. Load reads the rows into lines, Heads picks the
 * column titles, and Build walks the lines, opening a group with a title and column heads whenever
 * the kind changes and closing it with the group's total. Column positions come from the fixed
 * widths, laid side by side from the report margin.
 */
#include "stats/recordreport.h"

#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "stats/reportlayout.h"

namespace {

using Cell = ReportLayout::Cell;
using Frame = ReportLayout::Frame;

// The fields of the five printed columns, in print order; they also serve as the default heads.
const char* const headFields[] = {"ExpenseTypeName", "MoneyTypeName", "fMoney", "dDate", "cRemark"};
constexpr qreal widths[] = {RecordReport::CategoryWidth, RecordReport::MoneyTypeWidth,
                            RecordReport::AmountWidth, RecordReport::DateWidth,
                            RecordReport::RemarkWidth};
constexpr int columnCount = 5;

// A column's left edge is the margin plus the widths before it: column 2 starts at Margin + 40 +
// 30 = Margin + 70.
qreal columnLeft(int column)
{
    qreal at = ReportLayout::Margin;
    for (int before = 0; before < column; ++before) {
        at += widths[before];
    }
    return at;
}

// Passing columnCount sums all five widths, which gives 190.
qreal tableWidth()
{
    return columnLeft(columnCount) - ReportLayout::Margin;
}

}  // namespace

RecordReport::RecordReport(TSystemController& controller) : m_controller(controller) {}

QList<RecordReport::Line> RecordReport::Load(const SqlCondition& statement) const
{
    const auto rows = m_controller.ReadRows(statement.sql, statement.values);
    // The field positions are resolved once, before the row loop.
    const int type = rows->Position(QLatin1String("cType"));
    const int typeName = rows->Position(QLatin1String("cTypeName"));
    const int category = rows->Position(QLatin1String("ExpenseTypeName"));
    const int moneyType = rows->Position(QLatin1String("MoneyTypeName"));
    const int amount = rows->Position(QLatin1String("fMoney"));
    const int date = rows->Position(QLatin1String("dDate"));
    const int remark = rows->Position(QLatin1String("cRemark"));
    QList<Line> lines;
    while (rows->Next()) {
        lines.append({rows->Text(type), rows->Text(typeName), rows->Text(category),
                      rows->Text(moneyType), Money::fromVariant(rows->Value(amount)),
                      rows->Text(date), rows->Text(remark)});
    }
    return lines;
}

QStringList RecordReport::Heads() const
{
    QStringList heads;
    for (const char* field : headFields) {
        heads.append(QLatin1String(field));
    }
    const auto language = m_controller.LanguageRoot();
    // Without a language root the heads stay the field names.
    if (!language) {
        return heads;
    }
    const auto columns = language->columns(QStringLiteral("MainForm"));
    // The first list column is the kind, which the group title already says.
    for (int at = 1; at < columns.size(); ++at) {
        // A title replaces a head only where a list column names the same field; the other heads
        // keep their field names.
        const int head = int(heads.indexOf(columns.at(at).fieldName));
        if (head >= 0) {
            heads[head] = columns.at(at).title;
        }
    }
    return heads;
}

void RecordReport::Build(const QList<Line>& lines, const QString& title, ReportLayout& layout) const
{
    if (lines.isEmpty()) {
        return;
    }
    const ReportMoneyFormat format(
        m_controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    const QStringList heads = Heads();
    layout.AddLine(
        {{ReportLayout::Margin, tableWidth(), title, Qt::AlignCenter, Frame::None, true}});
    Money sum;
    for (int at = 0; at < lines.size(); ++at) {
        const Line& line = lines.at(at);
        // Groups follow runs of equal kind, so the lines must be ordered by kind: a kind that
        // appears in two separate runs prints as two groups with separate totals.
        if (at == 0 || line.type != lines.at(at - 1).type) {
            AddGroupHeader(line.typeName, heads, layout);
            // The total restarts with each group.
            sum = Money();
        }
        AddLine(line, format, layout);
        sum += line.amount;
        // The footer follows the last line of a run, found by checking the next line's kind or the
        // end of the list.
        if (at + 1 == lines.size() || lines.at(at + 1).type != line.type) {
            AddGroupFooter(sum, format, layout);
        }
    }
}

void RecordReport::AddGroupHeader(const QString& typeName, const QStringList& heads,
                                  ReportLayout& layout) const
{
    layout.AddLine({{ReportLayout::Margin, tableWidth(), typeName, Qt::AlignLeft | Qt::AlignVCenter,
                     Frame::None, true}},
                   true);
    QList<Cell> cells;
    for (int column = 0; column < columnCount; ++column) {
        // heads.value gives an empty title where the list is shorter than the columns.
        cells.append({columnLeft(column), widths[column], heads.value(column), Qt::AlignCenter,
                      Frame::Box, true});
    }
    layout.AddLine(std::move(cells), true);
}

void RecordReport::AddLine(const Line& line, const ReportMoneyFormat& format,
                           ReportLayout& layout) const
{
    const Qt::Alignment text = Qt::AlignLeft | Qt::AlignVCenter;
    layout.AddLine({{columnLeft(0), widths[0], line.category, text, Frame::Box, false},
                    {columnLeft(1), widths[1], line.moneyType, text, Frame::Box, false},
                    {columnLeft(2), widths[2], format.Text(line.amount),
                     Qt::AlignRight | Qt::AlignVCenter, Frame::Box, false},
                    {columnLeft(3), widths[3], line.date, Qt::AlignCenter, Frame::Box, false},
                    {columnLeft(4), widths[4], line.remark, text, Frame::Box, false}});
}

void RecordReport::AddGroupFooter(Money sum, const ReportMoneyFormat& format,
                                  ReportLayout& layout) const
{
    // The label spans the first two columns (70), and the total fills the remaining 120 from
    // column 2.
    const qreal labelWidth = widths[0] + widths[1];
    layout.AddLine(
        {{columnLeft(0), labelWidth,
          m_controller.Text(QStringLiteral("ReportPrintForm"), QStringLiteral("MemoGroupTotal")),
          Qt::AlignCenter, Frame::Box, true},
         {columnLeft(2), tableWidth() - labelWidth, format.Text(sum),
          Qt::AlignRight | Qt::AlignVCenter, Frame::Box, true}});
}
