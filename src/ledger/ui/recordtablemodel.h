#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include "core/money.h"
#include "ledger/list/pagedrecordlist.h"
#include "ledger/list/recordsort.h"
#include "ledger/texpenseinfo.h"

// The rows of the record list: one record per row, the six columns of
// RecordSort, over a PagedRecordList. A row's record is read with its page when
// the view first asks for it, so a list of any length costs what a screen shows;
// a line whose amount is above the highlight threshold is red.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

    // Replaces every row; `highlightAbove` is the user's HighLightValue.
    void SetRecords(PagedRecordList records, Money highlightAbove);
    // The rows as listed: their count and totals.
    const PagedRecordList& Lines() const { return m_records; }
    // Removes the rows of these record ids.
    void RemoveRecords(const QSet<QString>& ids);
    // Every row's record in the order shown (reads them all).
    QList<TExpenseInfo> Records() const;
    // A row's record; a failing statement throws QueryError.
    TExpenseInfo RecordAt(int row) const;
    QList<TExpenseInfo> RecordsAt(const QList<int>& rows) const;
    bool IsHighlighted(int row) const;
    void SetTitles(const QStringList& titles);

    // Orders the rows by the sort's column and direction, equal rows keeping
    // their order; the focused and selected rows stay focused and selected. A
    // failing statement throws QueryError and leaves the order as it was.
    void Sort(const RecordSort& sort);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    static QVariant AlignmentOf(int column);
    TExpenseInfo ShownRecord(int row) const;
    // Reading a page is no change the view could see.
    mutable PagedRecordList m_records;
    QStringList m_titles;
    Money m_highlightAbove;
};
