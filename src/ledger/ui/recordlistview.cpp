/*
 * A flat, read-only list of records over a RecordTableModel that it creates and parents to itself.
 * Rows are read by position through the model, and records come back as optionals, so that a row
 * whose record the model returns with an empty Id counts as gone. Ordering is done by the model
 * when the panel asks for it, because the view's own sorting is off.
 */
#include "ledger/ui/recordlistview.h"

#include <QHeaderView>

#include "ledger/ui/recordtablemodel.h"

RecordListView::RecordListView(QWidget* parent)
    : ListViewBase(parent), m_model(new RecordTableModel(this))
{
    UseModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the panel orders the rows on header clicks
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
}

void RecordListView::SetColumns(const QList<Column>& columns)
{
    QStringList titles;
    for (const Column& column : columns) {
        titles.append(column.title);
    }
    m_model->SetTitles(titles);
    PlaceColumns(columns);
}

int RecordListView::ColumnCount() const
{
    return m_model->columnCount();
}

QString RecordListView::ColumnTitle(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

int RecordListView::RowCount() const
{
    return m_model->rowCount();
}

QModelIndex RecordListView::Row(int position) const
{
    return m_model->index(position, 0);
}

QList<QModelIndex> RecordListView::AllRows() const
{
    QList<QModelIndex> rows;
    rows.reserve(RowCount());
    for (int position = 0; position < RowCount(); ++position) {
        rows.append(Row(position));
    }
    return rows;
}

QString RecordListView::Text(const QModelIndex& row, int column) const
{
    // An invalid row gives empty text; siblingAtColumn moves the index to the requested column of
    // the same row.
    return row.isValid() ? m_model->data(row.siblingAtColumn(column)).toString() : QString();
}

QColor RecordListView::RowTextColor(const QModelIndex& row) const
{
    return row.isValid() && m_model->IsHighlighted(row.row()) ? QColor(Qt::red) : QColor();
}

std::optional<TExpenseInfo> RecordListView::Record(const QModelIndex& row) const
{
    // An index from another model, or one past the end after a reset has shrunk the list, gives
    // nothing instead of being read.
    if (!row.isValid() || row.model() != m_model || row.row() >= m_model->rowCount()) {
        return std::nullopt;
    }
    const TExpenseInfo record = m_model->RecordAt(row.row());
    // An empty Id is the model's sign that the record has gone.
    if (record.Id.isEmpty()) {
        return std::nullopt;
    }
    return record;
}

std::optional<TExpenseInfo> RecordListView::FocusedRecord() const
{
    return Record(FocusedRow());
}

QList<TExpenseInfo> RecordListView::SelectedRecords() const
{
    QList<int> rows;
    for (const QModelIndex& row : SelectedRows()) {
        // The same checks as in Record filter the rows first, so that RecordsAt can read all of
        // them in one call.
        if (row.isValid() && row.model() == m_model && row.row() < m_model->rowCount()) {
            rows.append(row.row());
        }
    }
    QList<TExpenseInfo> records;
    for (const TExpenseInfo& record : m_model->RecordsAt(rows)) {
        // A line whose record has gone meanwhile is no longer there to act on.
        if (!record.Id.isEmpty()) {
            records.append(record);
        }
    }
    return records;
}

void RecordListView::SortBy(const RecordSort& sort)
{
    m_model->Sort(sort);
    // The view's sorting is disabled, so the glyph only shows the order the model has just
    // applied.
    header()->setSortIndicator(sort.SortColumn(), sort.Order());
}
