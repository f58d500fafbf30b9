/*
 * Turns a loaded category tree into rows of a TTreeList and reads categories back from it. Fill
 * sets up the twelve columns or clears the old rows, then AddNode walks each node depth-first,
 * adding its row and then its children under that row. Each row carries the whole TExpenseTypeInfo
 * as its record, which is what FocusedInfo and FindById read back. The right-button toggle asks
 * TExpenseType for the new state, so the list and that object agree on it.
 */
#include "ledger/ui/expensetypetree.h"

#include <QStringList>
#include <QVariant>

#include "core/ui/ttreelist.h"
#include "ledger/texpensetype.h"

namespace {

// The header is hidden in the tree look; the titles name the fields for the
// header menu of a list look.
const char* const columnTitles[ExpenseTypeTree::ColumnCount] = {
    "cName",          "cCode",     "cParentCode", "cType",         "cTypeName", "cMoneyType",
    "cMoneyTypeName", "cUserName", "cFundType",   "cFundTypeName", "fMoney",    "cRemark"};
constexpr int nameWidth = 200;

// The amount as its hidden column shows it: the shortest decimal text ("50", "12.5").
QString amountText(Money amount)
{
    // Trailing zeros go only while the text still has a point, so whole digits are never cut: a
    // text of "12.5000" becomes "12.5", and "50.0000" becomes "50." and then "50" below.
    QString text = amount.toText(4);
    while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

TExpenseTypeInfo infoOf(const TTreeList* tree, const QModelIndex& row)
{
    return tree->Record(row).value<TExpenseTypeInfo>();
}

}  // namespace

void ExpenseTypeTree::Fill(TTreeList* tree, const QList<ExpenseTypeNode>& nodes, bool expanded)
{
    // A list that already has the twelve columns only loses its rows; any other list gets the
    // columns described anew.
    if (tree->ColumnCount() != ColumnCount) {
        SetColumns(tree);
    } else {
        tree->Clear();
    }
    for (const ExpenseTypeNode& node : nodes) {
        AddNode(tree, node, QModelIndex());
    }
    // Expanding or collapsing after every row is in place also reaches the nested rows.
    if (expanded) {
        tree->expandAll();
    } else {
        tree->collapseAll();
    }
}

std::optional<TExpenseTypeInfo> ExpenseTypeTree::FocusedInfo(const TTreeList* tree)
{
    const QModelIndex row = tree->FocusedRow();
    if (!row.isValid()) {
        return std::nullopt;
    }
    return infoOf(tree, row);
}

QModelIndex ExpenseTypeTree::FindById(const TTreeList* tree, const QString& id)
{
    return tree->FindRow(
        [&id](const QVariant& record) { return record.value<TExpenseTypeInfo>().Id == id; });
}

void ExpenseTypeTree::ToggleOnRightButton(TTreeList* tree, TExpenseType& expenseType)
{
    // The connection ends with the tree, but `expenseType` is captured by reference, so it must
    // outlive the tree.
    QObject::connect(tree, &TTreeList::rightButtonReleased, tree, [tree, &expenseType] {
        if (expenseType.ToggleExpanded()) {
            tree->expandAll();
        } else {
            tree->collapseAll();
        }
    });
}

void ExpenseTypeTree::SetColumns(TTreeList* tree)
{
    QList<TTreeList::Column> columns;
    for (int column = 0; column < ColumnCount; ++column) {
        TTreeList::Column description;
        description.title = QString::fromLatin1(columnTitles[column]);
        // Only the name is visible and given a width; the other columns stay hidden.
        description.visible = column == ColName;
        if (column == ColName) {
            description.width = nameWidth;
        }
        // The amount column sorts by value rather than by text.
        if (column == ColMoney) {
            description.sortKind = TTreeList::SortKind::Money;
        }
        columns.append(description);
    }
    tree->SetColumns(columns);
}

void ExpenseTypeTree::AddNode(TTreeList* tree, const ExpenseTypeNode& node,
                              const QModelIndex& parent)
{
    const TExpenseTypeInfo& info = node.Info;
    const QStringList texts{
        info.cName,     info.cCode,         info.cParentCode,        info.cType,
        info.cTypeName, info.cMoneyType,    info.cMoneyTypeName,     info.cUserName,
        info.cFundType, info.cFundTypeName, amountText(info.fMoney), info.cRemark};
    const QModelIndex row = tree->AddRow(texts, QVariant::fromValue(info), parent);
    // The sort value is the Money itself: as text, "100" would sort before "12.5".
    tree->SetSortValue(row, ColMoney, QVariant::fromValue(info.fMoney));
    for (const ExpenseTypeNode& child : node.Children) {
        AddNode(tree, child, row);
    }
}
