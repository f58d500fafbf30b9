/*
 * A table model over a PagedRecordList: each row is a record, each column a RecordSort column,
 * with its text from RecordSort::ColumnText. Replacing or removing records resets the whole model,
 * while Sort moves persistent indexes (focus, selection) so they stay on the same records. The
 * model keeps its own titles, one per column. The foreground colour marks the rows that
 * RecordListQuery::IsHighlighted picks against the threshold from SetRecords.
 */
#include "ledger/ui/recordtablemodel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <utility>

#include "core/queryerror.h"
#include "ledger/list/recordlistquery.h"

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // One empty title per column lets headerData and setHeaderData index any column without
    // growing the list.
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        m_titles.append(QString());
    }
}

void RecordTableModel::SetRecords(PagedRecordList records, Money highlightAbove)
{
    // The whole list is replaced, so views must drop every index they hold.
    beginResetModel();
    m_records = std::move(records);
    m_highlightAbove = highlightAbove;
    endResetModel();
}

void RecordTableModel::RemoveRecords(const QSet<QString>& ids)
{
    beginResetModel();
    // The removed ids can sit on scattered rows; a reset covers them all with one notification.
    m_records.RemoveIds(ids);
    endResetModel();
}

QList<TExpenseInfo> RecordTableModel::Records() const
{
    return m_records.AllRecords();
}

TExpenseInfo RecordTableModel::RecordAt(int row) const
{
    return m_records.RecordAt(row);
}

QList<TExpenseInfo> RecordTableModel::RecordsAt(const QList<int>& rows) const
{
    return m_records.RecordsAt(rows);
}

bool RecordTableModel::IsHighlighted(int row) const
{
    // A row outside the list is never highlighted, so AmountAt is not asked about it.
    return row >= 0 && row < m_records.Count() &&
           RecordListQuery::IsHighlighted(m_records.AmountAt(row), m_highlightAbove);
}

void RecordTableModel::SetTitles(const QStringList& titles)
{
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        // Titles beyond the columns are ignored, and missing ones clear the column: with three
        // titles, columns 3 and up become empty.
        m_titles[column] = column < titles.size() ? titles[column] : QString();
    }
    emit headerDataChanged(Qt::Horizontal, 0, RecordSort::ColumnCount - 1);
}

void RecordTableModel::Sort(const RecordSort& sort)
{
    // The pair of layout signals must stay balanced: if Sort throws, layoutChanged is still sent
    // before the exception goes on, so views are not left waiting.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf;
    try {
        // The result maps each old row to its new row: [2,0,1] means old row 0 is now row 2.
        newRowOf = m_records.Sort(sort);
    } catch (...) {
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        throw;
    }
    // Persistent indexes must be moved before layoutChanged, or the focus and selection would stay
    // on the old positions and so on other records.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(index.isValid() ? this->index(newRowOf[index.row()], index.column())
                                     : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A page that cannot be read shows empty lines; the next refresh reports the
// failing statement.
TExpenseInfo RecordTableModel::ShownRecord(int row) const
{
    try {
        return m_records.RecordAt(row);
    } catch (const QueryError&) {
        return TExpenseInfo();
    }
}

// Amounts stand right-aligned, so that their decimal points line up.
QVariant RecordTableModel::AlignmentOf(int column)
{
    if (column == RecordSort::Amount) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    return QVariant();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so no row has children.
    return parent.isValid() ? 0 : m_records.Count();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RecordSort::ColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the end gives nothing rather than a read.
    if (!index.isValid() || index.row() >= m_records.Count()) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return RecordSort::ColumnText(ShownRecord(index.row()), index.column());
        case Qt::ForegroundRole:
            return IsHighlighted(index.row()) ? QVariant(QBrush(QColor(Qt::red))) : QVariant();
        case Qt::TextAlignmentRole:
            return AlignmentOf(index.column());
        default:
            return QVariant();
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_titles.size()) {
        return m_titles[section];
    }
    // The header uses the column's alignment, so the amount title is right-aligned above its
    // amounts.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return AlignmentOf(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role)
{
    // Only horizontal titles, set with the display or edit role and within the columns, are
    // stored; anything else is refused with false.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        section < 0 || section >= m_titles.size()) {
        return false;
    }
    m_titles[section] = value.toString();
    // Only the changed section is reported to the views.
    emit headerDataChanged(orientation, section, section);
    return true;
}
