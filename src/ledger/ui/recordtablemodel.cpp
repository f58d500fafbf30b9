#include "ledger/ui/recordtablemodel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <utility>

#include "ledger/list/recordlistquery.h"

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        m_titles.append(QString());
    }
}

void RecordTableModel::SetRecords(QList<TExpenseInfo> records, Money highlightAbove)
{
    beginResetModel();
    m_records = std::move(records);
    m_highlightAbove = highlightAbove;
    endResetModel();
}

bool RecordTableModel::IsHighlighted(int row) const
{
    return row >= 0 && row < m_records.size() &&
           RecordListQuery::IsHighlighted(m_records[row].fMoney, m_highlightAbove);
}

void RecordTableModel::SetTitles(const QStringList& titles)
{
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        m_titles[column] = column < titles.size() ? titles[column] : QString();
    }
    emit headerDataChanged(Qt::Horizontal, 0, RecordSort::ColumnCount - 1);
}

void RecordTableModel::Sort(const RecordSort& sort)
{
    const QList<int> order = sort.Order(m_records);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(order.size());
    QList<TExpenseInfo> sorted;
    sorted.reserve(m_records.size());
    for (int position = 0; position < order.size(); ++position) {
        newRowOf[order[position]] = position;
        sorted.append(std::move(m_records[order[position]]));
    }
    m_records = std::move(sorted);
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

void RecordTableModel::RemoveRecords(const QSet<QString>& ids)
{
    for (int row = int(m_records.size()) - 1; row >= 0; --row) {
        if (ids.contains(m_records[row].Id)) {
            beginRemoveRows({}, row, row);
            m_records.removeAt(row);
            endRemoveRows();
        }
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
    return parent.isValid() ? 0 : int(m_records.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RecordSort::ColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size()) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return RecordSort::ColumnText(m_records[index.row()], index.column());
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
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        return AlignmentOf(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        section < 0 || section >= m_titles.size()) {
        return false;
    }
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
