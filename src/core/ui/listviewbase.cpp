/*
 * Wraps a QTreeView so that every list reports rows by their first-column index. Focus changes,
 * right-button releases and left double clicks are re-emitted as signals carrying that index.
 * Column layout is applied in two passes. Selected rows come back sorted by their path of row
 * numbers from the root. FocusedRow, FocusRow and SelectedRows go through the selection model that
 * setModel in UseModel creates.
 */
#include "core/ui/listviewbase.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

ListViewBase::ListViewBase(QWidget* parent) : QTreeView(parent) {}

QList<int> ListViewBase::RowPath(QModelIndex row)
{
    QList<int> path;
    // Walks up to the root, prepending each row number: row 2 under child 0 of top-level row 3
    // gives [3, 0, 2].
    for (; row.isValid(); row = row.parent()) {
        path.prepend(row.row());
    }
    return path;
}

void ListViewBase::UseModel(QAbstractItemModel* model)
{
    setModel(model);
    // Connected after setModel, because setModel puts a new selection model in place.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit focusChanged(current.siblingAtColumn(0)); });
}

void ListViewBase::PlaceColumns(const QList<Column>& columns)
{
    // First pass: moves every column back to its model position so the second pass starts from
    // list order, and sets width and visibility.
    for (int column = 0; column < columns.size(); ++column) {
        header()->moveSection(header()->visualIndex(column), column);
        setColumnWidth(column, columns[column].width);
        header()->setSectionHidden(column, !columns[column].visible);
    }
    // Second pass, in model order: a column with a position in range is moved there, while -1 or
    // out of range leaves it in list order. A later move can shift a column placed earlier by one
    // place.
    for (int column = 0; column < columns.size(); ++column) {
        const int position = columns[column].position;
        if (position >= 0 && position < columns.size()) {
            header()->moveSection(header()->visualIndex(column), position);
        }
    }
}

QModelIndex ListViewBase::FocusedRow() const
{
    return currentIndex().siblingAtColumn(0);
}

void ListViewBase::FocusRow(const QModelIndex& row, bool select)
{
    if (!row.isValid()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    // With `select` the whole row becomes the only selection. Without it only the current index
    // moves and the selection stays.
    const auto command = select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(row.siblingAtColumn(0), command);
    scrollTo(row);
}

QList<QModelIndex> ListViewBase::SelectedRows() const
{
    QList<QModelIndex> rows = selectionModel()->selectedRows(0);
    // Comparing paths orders rows as the tree shows them, parents before children: [1] < [1, 0] <
    // [2].
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return RowPath(a) < RowPath(b); });
    return rows;
}

void ListViewBase::mouseReleaseEvent(QMouseEvent* event)
{
    // The row under the mouse is read before the base handler runs. The signal comes after it,
    // once the base handling of the click is done.
    const QModelIndex row = indexAt(event->position().toPoint()).siblingAtColumn(0);
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        emit rightButtonReleased(row);
    }
}

void ListViewBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex row = indexAt(event->position().toPoint()).siblingAtColumn(0);
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit rowDoubleClicked(row);
    }
}
