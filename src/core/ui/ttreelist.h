#pragma once

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "core/ui/listviewbase.h"

class QStandardItem;
class QStandardItemModel;

// The multi-column tree list behind every list and tree of the program. Each row
// carries its record, any QVariant (a struct registered with Q_DECLARE_METATYPE
// comes back as it went in), and may have its own text colour; trees hang child
// rows under a row. A row is handed out as the index of its first column; such an
// index is valid until rows are added, removed or sorted.
//
// Sorting follows the list rules of the program, in the list's locale:
// - text columns compare their texts locale-aware and case-sensitive;
// - money columns compare the "%20.2f" texts of their amounts the same way
//   (right-aligned, so non-negative amounts order by value);
// - number columns compare by value.
// A row may give a column a sort value in place of its shown text. Sorting is
// stable: rows that compare equal keep their order. A left click on a column head
// makes that column the sort column, ascending, or reverses the direction when it
// already is the sort column; trees switch this off with SetHeaderClickSorting.
// Money columns, heads and cells, are right-aligned.
class TTreeList : public ListViewBase {
    Q_OBJECT
public:
    explicit TTreeList(QWidget* parent = nullptr);

    // --- columns -----------------------------------------------------------
    // Replaces the columns; existing rows are removed.
    void SetColumns(const QList<Column>& columns);
    int ColumnCount() const;
    QString ColumnTitle(int column) const;
    SortKind ColumnSortKind(int column) const;
    bool IsColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);

    // --- rows ----------------------------------------------------------------
    // Appends a row under `parent` (a top row without one): one text per column.
    QModelIndex AddRow(const QStringList& texts, const QVariant& record = {},
                       const QModelIndex& parent = {});
    // A top row for AddRows: its texts, its record and its text colour (an
    // invalid colour keeps the style's).
    struct NewRow {
        QStringList texts;
        QVariant record;
        QColor textColor;
    };
    // Appends the rows as top rows in one step: the view hears of them once, not
    // once per row, which keeps filling a long list fast.
    void AddRows(const QList<NewRow>& rows);
    void RemoveRow(const QModelIndex& row);
    // Removes every row; the columns stay.
    void Clear();
    // The number of rows directly under `parent` (the top rows without one).
    int RowCount(const QModelIndex& parent = {}) const;
    bool IsEmpty() const { return RowCount() == 0; }
    QModelIndex Row(int position, const QModelIndex& parent = {}) const;
    // Every row, parents before their children, in the order shown.
    QList<QModelIndex> AllRows() const;
    // 0 for a top row, 1 for its children, and so on.
    int Level(const QModelIndex& row) const;

    QString Text(const QModelIndex& row, int column) const;
    void SetText(const QModelIndex& row, int column, const QString& text);
    QVariant Record(const QModelIndex& row) const;
    void SetRecord(const QModelIndex& row, const QVariant& record);
    // What the column sorts this row by instead of its shown text: an amount
    // (Money or a number) for money columns, a number for number columns, a text
    // for text columns.
    void SetSortValue(const QModelIndex& row, int column, const QVariant& value);
    // An invalid colour gives the row back the style's text colour.
    void SetRowTextColor(const QModelIndex& row, const QColor& color);
    QColor RowTextColor(const QModelIndex& row) const;

    // --- focus and selection -------------------------------------------------
    QVariant FocusedRecord() const;
    // The records of the selected rows, in the order shown.
    QVariantList SelectedRecords() const;
    // The first row, parents before children, whose record matches; invalid if none.
    QModelIndex FindRow(const std::function<bool(const QVariant& record)>& matches) const;

    // --- expansion -------------------------------------------------------------
    // True when every row with children is expanded (also for a tree without any).
    bool IsFullyExpanded() const;
    // Collapses a fully expanded tree, otherwise expands it fully.
    void ToggleFullExpansion();

    // --- sorting ---------------------------------------------------------------
    // Makes `column` the sort column with the given direction and sorts now; rows
    // added later are not placed by it until the next sort.
    void SortRows(int column, Qt::SortOrder order);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortDirection() const { return m_sortDirection; }
    void SetHeaderClickSorting(bool on);
    bool HeaderClickSorting() const { return m_headerClickSorting; }

private:
    void HeaderClicked(int column);
    QStandardItem* ItemAt(const QModelIndex& row, int column) const;
    void AlignCell(QStandardItem* cell, int column) const;
    QList<QStandardItem*> ItemsOfColumn(int column) const;
    void RankRows(int column);
    std::function<bool(int, int)> CellComparison(const QList<QStandardItem*>& cells,
                                                 SortKind kind) const;
    QString SortText(const QStandardItem* item, SortKind kind) const;
    void CollectRows(const QModelIndex& parent, QList<QModelIndex>& rows) const;
    bool SubtreeExpanded(const QModelIndex& parent) const;

    QStandardItemModel* m_model = nullptr;
    QList<SortKind> m_sortKinds;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortDirection = Qt::AscendingOrder;
    bool m_headerClickSorting = true;
};
