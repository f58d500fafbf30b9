/*
 * Wraps a QStandardItemModel in the view and stores each row's record, each cell's sort value,
 * each cell's sort rank and the text colour as item data roles. Sorting runs in two steps.
 * RankRows first compares the column's cells by the column's sort kind and writes a dense rank
 * into each cell. The model's own sort then orders rows by that rank, which the constructor sets
 * as the sort role. The column sort kinds live in m_sortKinds, which runs parallel to the model's
 * columns and is refilled by SetColumns. Header clicks reach HeaderClicked, which picks the
 * direction from m_sortColumn and m_sortDirection.
 */
#include "core/ui/ttreelist.h"

#include <QBrush>
#include <QCollator>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>
#include <limits>
#include <numeric>

#include "core/money.h"

namespace {

// The record rides on the row's first cell; a cell's own sort value and the rank
// that the model's stable sort orders by ride on each cell.
constexpr int RecordRole = Qt::UserRole + 1;
constexpr int SortValueRole = Qt::UserRole + 2;
constexpr int RankRole = Qt::UserRole + 3;

// The amount as the list compares it: "%20.2f", right-aligned in 20 places.
QString AmountSortText(const QVariant& value, const QString& shown)
{
    // A Money value sorts by its double. For example, 1234.5 becomes a 20-wide text ending in
    // 1234.50, so a shorter non-negative amount gains more leading spaces and sorts first.
    if (value.userType() == qMetaTypeId<Money>()) {
        return QString::asprintf("%20.2f", value.value<Money>().toDouble());
    }
    // Otherwise a sort value that converts to a number is formatted the same way. An unset sort
    // value skips this step and falls through to parsing the shown text.
    bool isNumber = false;
    const double number = value.isValid() ? value.toDouble(&isNumber) : 0.0;
    if (isNumber) {
        return QString::asprintf("%20.2f", number);
    }
    // As a last resort the shown text is parsed as money. Text that parses as neither a number nor
    // money sorts as it stands.
    if (const auto parsed = Money::parse(shown)) {
        return QString::asprintf("%20.2f", parsed->toDouble());
    }
    return shown;
}

// A cell that is not a number sorts before every number.
double NumberSortValue(const QVariant& value, const QString& shown)
{
    bool isNumber = false;
    // A sort value that is set always wins. A set value that is not a number gives minus infinity
    // even when the shown text is numeric.
    const double number = value.isValid() ? value.toDouble(&isNumber) : shown.toDouble(&isNumber);
    // All such cells compare equal to one another, so the stable sort keeps them in their current
    // order below every finite number.
    return isNumber ? number : -std::numeric_limits<double>::infinity();
}

// Positions 0..n-1 ordered stably by `less`.
QList<int> StableOrder(qsizetype count, const std::function<bool(int, int)>& less)
{
    // Sorting positions rather than the cells leaves the caller's list untouched, and stable_sort
    // keeps tied cells in their position order.
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

}  // namespace

TTreeList::TTreeList(QWidget* parent) : ListViewBase(parent), m_model(new QStandardItemModel(this))
{
    // The model compares only the rank written by RankRows, not the display text. Without this
    // role the model's sort would ignore the column's sort kind.
    m_model->setSortRole(RankRole);
    UseModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // sorting is ours: header clicks go to HeaderClicked
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsClickable(true);
    // Section -1 means no sort glyph is shown until a column is sorted.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Each click goes to HeaderClicked, which checks m_headerClickSorting before sorting.
    connect(header(), &QHeaderView::sectionClicked, this, &TTreeList::HeaderClicked);
}

void TTreeList::SetColumns(const QList<Column>& columns)
{
    Clear();
    m_model->setColumnCount(int(columns.size()));
    m_sortKinds.clear();
    for (int column = 0; column < columns.size(); ++column) {
        auto* title = new QStandardItem(columns[column].title);
        m_sortKinds.append(columns[column].sortKind);
        // AlignCell reads m_sortKinds, so the kind has to be appended before the title is aligned.
        // A money column's head is then right-aligned like its cells.
        AlignCell(title, column);
        m_model->setHorizontalHeaderItem(column, title);
    }
    PlaceColumns(columns);
    // The old sort state is dropped because the new columns need not match the old ones.
    m_sortColumn = -1;
    m_sortDirection = Qt::AscendingOrder;
    header()->setSortIndicator(-1, Qt::AscendingOrder);
}

int TTreeList::ColumnCount() const
{
    return m_model->columnCount();
}

QString TTreeList::ColumnTitle(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

// Amounts stand right-aligned, so that their decimal points line up.
void TTreeList::AlignCell(QStandardItem* cell, int column) const
{
    if (ColumnSortKind(column) == SortKind::Money) {
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

TTreeList::SortKind TTreeList::ColumnSortKind(int column) const
{
    // Columns outside the declared range count as text, so extra cells align left and sort as
    // text.
    return column >= 0 && column < m_sortKinds.size() ? m_sortKinds[column] : SortKind::Text;
}

bool TTreeList::IsColumnVisible(int column) const
{
    return column >= 0 && column < ColumnCount() && !header()->isSectionHidden(column);
}

void TTreeList::SetColumnVisible(int column, bool visible)
{
    header()->setSectionHidden(column, !visible);
}

QModelIndex TTreeList::AddRow(const QStringList& texts, const QVariant& record,
                              const QModelIndex& parent)
{
    // Children hang under the first-column item, so a parent index of any column is mapped to
    // column 0.
    QStandardItem* parentItem = parent.isValid() ? ItemAt(parent, 0) : m_model->invisibleRootItem();
    // The row gets at least one cell, and as many cells as the wider of the model and the texts.
    // For example, 3 model columns and 5 texts give 5 cells, and appending that row widens the
    // model.
    const int columns = std::max({1, m_model->columnCount(), int(texts.size())});
    QList<QStandardItem*> cells;
    for (int column = 0; column < columns; ++column) {
        auto* cell = new QStandardItem(column < texts.size() ? texts[column] : QString());
        cell->setEditable(false);
        AlignCell(cell, column);
        cells.append(cell);
    }
    // Only the first cell carries the record; Record and SetRecord both go through column 0.
    cells.first()->setData(record, RecordRole);
    parentItem->appendRow(cells);
    return cells.first()->index();
}

void TTreeList::AddRows(const QList<NewRow>& rows)
{
    if (rows.isEmpty()) {
        return;
    }
    // The model is widened to the widest new row before the quiet fill, with signals still on, so
    // the view learns of the new columns.
    int columns = std::max(1, m_model->columnCount());
    for (const NewRow& row : rows) {
        columns = std::max(columns, int(row.texts.size()));
    }
    if (columns > m_model->columnCount()) {
        m_model->setColumnCount(columns);
    }
    const int first = m_model->rowCount();
    // One insertion the view is told of; the empty cells are then filled quietly,
    // as placing each cell would otherwise announce a layout change of its own,
    // and the view hears of the new contents once at the end.
    m_model->insertRows(first, int(rows.size()));
    {
        // While the blocker lives, setItem replacing the empty cells sends nothing. The blocker
        // ends at the closing brace, before dataChanged is emitted.
        const QSignalBlocker quiet(m_model);
        for (int position = 0; position < rows.size(); ++position) {
            const NewRow& row = rows[position];
            // One brush serves every cell of the row. An invalid colour leaves ForegroundRole
            // unset, so the style's colour applies.
            const QVariant foreground =
                row.textColor.isValid() ? QVariant(QBrush(row.textColor)) : QVariant();
            for (int column = 0; column < columns; ++column) {
                auto* cell = new QStandardItem(column < row.texts.size() ? row.texts[column]
                                                                         : QString());
                cell->setEditable(false);
                AlignCell(cell, column);
                if (foreground.isValid()) {
                    cell->setData(foreground, Qt::ForegroundRole);
                }
                if (column == 0) {
                    cell->setData(row.record, RecordRole);
                }
                m_model->setItem(first + position, column, cell);
            }
        }
    }
    // A single dataChanged spans the new block, from its first row and column to its last, so the
    // view repaints everything the blocked setItem calls placed.
    emit m_model->dataChanged(m_model->index(first, 0),
                              m_model->index(m_model->rowCount() - 1, columns - 1));
}

void TTreeList::RemoveRow(const QModelIndex& row)
{
    if (row.isValid()) {
        // row.parent() selects the right level in a tree; an invalid index removes nothing.
        m_model->removeRow(row.row(), row.parent());
    }
}

void TTreeList::Clear()
{
    // Removing the top rows takes their children with them.
    m_model->removeRows(0, m_model->rowCount());
}

int TTreeList::RowCount(const QModelIndex& parent) const
{
    // siblingAtColumn(0) lets any cell of the parent row stand for it, because children hang under
    // column 0.
    return m_model->rowCount(parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex());
}

QModelIndex TTreeList::Row(int position, const QModelIndex& parent) const
{
    return m_model->index(position, 0,
                          parent.isValid() ? parent.siblingAtColumn(0) : QModelIndex());
}

QList<QModelIndex> TTreeList::AllRows() const
{
    QList<QModelIndex> rows;
    CollectRows(QModelIndex(), rows);
    return rows;
}

int TTreeList::Level(const QModelIndex& row) const
{
    return int(RowPath(row).size()) - 1;
}

QString TTreeList::Text(const QModelIndex& row, int column) const
{
    // ItemAt gives null for an invalid index or for one from another model, and both cases yield
    // an empty text.
    const QStandardItem* cell = ItemAt(row, column);
    return cell ? cell->text() : QString();
}

void TTreeList::SetText(const QModelIndex& row, int column, const QString& text)
{
    if (QStandardItem* cell = ItemAt(row, column)) {
        cell->setText(text);
    }
}

QVariant TTreeList::Record(const QModelIndex& row) const
{
    const QStandardItem* cell = ItemAt(row, 0);
    return cell ? cell->data(RecordRole) : QVariant();
}

void TTreeList::SetRecord(const QModelIndex& row, const QVariant& record)
{
    if (QStandardItem* cell = ItemAt(row, 0)) {
        cell->setData(record, RecordRole);
    }
}

void TTreeList::SetSortValue(const QModelIndex& row, int column, const QVariant& value)
{
    if (QStandardItem* cell = ItemAt(row, column)) {
        cell->setData(value, SortValueRole);
    }
}

void TTreeList::SetRowTextColor(const QModelIndex& row, const QColor& color)
{
    // The columns are counted at the row's own level, so a child row in a tree has every one of
    // its cells coloured.
    for (int column = 0; column < m_model->columnCount(row.parent()); ++column) {
        if (QStandardItem* cell = ItemAt(row, column)) {
            cell->setData(color.isValid() ? QVariant(QBrush(color)) : QVariant(),
                          Qt::ForegroundRole);
        }
    }
}

QColor TTreeList::RowTextColor(const QModelIndex& row) const
{
    const QStandardItem* cell = ItemAt(row, 0);
    const QVariant brush = cell ? cell->data(Qt::ForegroundRole) : QVariant();
    // Only the first cell's brush is read; SetRowTextColor and AddRows set every cell of a row
    // alike.
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

QVariant TTreeList::FocusedRecord() const
{
    return Record(FocusedRow());
}

QVariantList TTreeList::SelectedRecords() const
{
    QVariantList records;
    for (const QModelIndex& row : SelectedRows()) {
        records.append(Record(row));
    }
    return records;
}

QModelIndex TTreeList::FindRow(const std::function<bool(const QVariant& record)>& matches) const
{
    // AllRows walks depth-first, so a parent is tested before its children and the first match
    // wins.
    for (const QModelIndex& row : AllRows()) {
        if (matches(Record(row))) {
            return row;
        }
    }
    return QModelIndex();
}

bool TTreeList::IsFullyExpanded() const
{
    return SubtreeExpanded(QModelIndex());
}

void TTreeList::ToggleFullExpansion()
{
    // A tree with no children counts as fully expanded, so it takes the collapseAll branch, which
    // changes nothing visible.
    if (IsFullyExpanded()) {
        collapseAll();
    } else {
        expandAll();
    }
}

void TTreeList::SortRows(int column, Qt::SortOrder order)
{
    // An out-of-range column leaves the sort column, the direction and the glyph as they were.
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_sortColumn = column;
    m_sortDirection = order;
    header()->setSortIndicator(column, order);
    // The ranks must be written before the model sorts, because the model compares only the rank
    // role.
    RankRows(column);
    m_model->sort(column, order);
}

void TTreeList::SetHeaderClickSorting(bool on)
{
    m_headerClickSorting = on;
    // The view's header clicks are turned off as well, so the header gives no press feedback while
    // sorting is off.
    header()->setSectionsClickable(on);
}

void TTreeList::HeaderClicked(int column)
{
    if (!m_headerClickSorting) {
        return;
    }
    // Only a click on the sort column while it is ascending reverses the direction. For example,
    // clicking column 2 three times sorts it ascending, then descending, then ascending again.
    const bool reverse = column == m_sortColumn && m_sortDirection == Qt::AscendingOrder;
    SortRows(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QStandardItem* TTreeList::ItemAt(const QModelIndex& row, int column) const
{
    // The model check rejects indexes from a proxy or from another view's model. Moving along the
    // same row lets an index of any column stand for the row.
    return row.isValid() && row.model() == m_model
               ? m_model->itemFromIndex(row.siblingAtColumn(column))
               : nullptr;
}

QList<QStandardItem*> TTreeList::ItemsOfColumn(int column) const
{
    QList<QStandardItem*> cells;
    // Collects the cells of every row at every level, so ranks are comparable across the whole
    // tree.
    for (const QModelIndex& row : AllRows()) {
        // Rows that are too short to have this column are skipped and get no rank.
        if (QStandardItem* cell = ItemAt(row, column)) {
            cells.append(cell);
        }
    }
    return cells;
}

// Gives every cell of the column its rank under the list's comparison, equal cells
// the same rank. The model's own sort is stable and keeps the current row and the
// selection, so it only has to order by rank.
void TTreeList::RankRows(int column)
{
    const QList<QStandardItem*> cells = ItemsOfColumn(column);
    const std::function<bool(int, int)> less = CellComparison(cells, ColumnSortKind(column));
    // Ranks are dense: a rank rises only when the previous cell sorts strictly before the current
    // one. For example, the numbers 5, 3, 5 order as 3, 5, 5 and get the ranks 0, 1, 1.
    const QList<int> order = StableOrder(cells.size(), less);
    // The rank writes are silent; the model's sort that follows emits the layout change the view
    // needs.
    const QSignalBlocker quiet(m_model);
    int rank = 0;
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0 && less(order[i - 1], order[i])) {
            ++rank;
        }
        cells[order[i]]->setData(rank, RankRole);
    }
}

// "Cell a sorts before cell b", by positions in `cells`.
std::function<bool(int, int)> TTreeList::CellComparison(const QList<QStandardItem*>& cells,
                                                        SortKind kind) const
{
    // Numbers are computed once per cell up front, so each comparison made by the sort and by the
    // rank pass is a plain lookup.
    if (kind == SortKind::Number) {
        QList<double> numbers;
        for (const QStandardItem* cell : cells) {
            numbers.append(NumberSortValue(cell->data(SortValueRole), cell->text()));
        }
        return [numbers](int a, int b) { return numbers[a] < numbers[b]; };
    }
    QStringList texts;
    for (const QStandardItem* cell : cells) {
        texts.append(SortText(cell, kind));
    }
    QCollator collator(locale());
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // The texts and the collator are captured by value, so the comparison stays usable after this
    // method returns.
    return [texts, collator](int a, int b) { return collator.compare(texts[a], texts[b]) < 0; };
}

QString TTreeList::SortText(const QStandardItem* item, SortKind kind) const
{
    const QVariant value = item->data(SortValueRole);
    if (kind == SortKind::Money) {
        return AmountSortText(value, item->text());
    }
    // For text columns an explicit sort value replaces the shown text, converted with toString.
    return value.isValid() ? value.toString() : item->text();
}

void TTreeList::CollectRows(const QModelIndex& parent, QList<QModelIndex>& rows) const
{
    // Depth-first preorder: each row is followed by its whole subtree before its next sibling.
    for (int position = 0; position < m_model->rowCount(parent); ++position) {
        const QModelIndex row = m_model->index(position, 0, parent);
        rows.append(row);
        CollectRows(row, rows);
    }
}

bool TTreeList::SubtreeExpanded(const QModelIndex& parent) const
{
    for (int position = 0; position < m_model->rowCount(parent); ++position) {
        const QModelIndex row = m_model->index(position, 0, parent);
        // A row with children fails the check if it is collapsed, or if any descendant that has
        // children is collapsed. Leaf rows never fail it.
        if (m_model->hasChildren(row) && (!isExpanded(row) || !SubtreeExpanded(row))) {
            return false;
        }
    }
    return true;
}
