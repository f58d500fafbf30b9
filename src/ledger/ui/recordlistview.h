#pragma once

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <optional>

#include "core/ui/listviewbase.h"
#include "ledger/list/recordsort.h"
#include "ledger/texpenseinfo.h"

class RecordTableModel;

// A list of records (vtMain of the main window and of the custom query): a flat
// list over a RecordTableModel, read row by row as a TTreeList is.
class RecordListView : public ListViewBase {
    Q_OBJECT
public:
    explicit RecordListView(QWidget* parent = nullptr);

    RecordTableModel& Records() const { return *m_model; }

    // Titles from the columns; widths, visibility and places as they say.
    void SetColumns(const QList<Column>& columns);
    int ColumnCount() const;
    QString ColumnTitle(int column) const;

    int RowCount() const;
    bool IsEmpty() const { return RowCount() == 0; }
    QModelIndex Row(int position) const;
    // Every row in the order shown.
    QList<QModelIndex> AllRows() const;
    QString Text(const QModelIndex& row, int column) const;
    // Red for a highlighted line, otherwise invalid (the style's colour).
    QColor RowTextColor(const QModelIndex& row) const;
    // The records of rows (read with their pages; a failing statement throws
    // QueryError); none for a row whose record has gone meanwhile.
    std::optional<TExpenseInfo> Record(const QModelIndex& row) const;
    std::optional<TExpenseInfo> FocusedRecord() const;
    QList<TExpenseInfo> SelectedRecords() const;
    // Orders the rows by the sort's column and direction and shows its glyph.
    void SortBy(const RecordSort& sort);

private:
    RecordTableModel* m_model = nullptr;
};
