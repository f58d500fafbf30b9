#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include "core/money.h"
#include "ledger/list/recordsort.h"
#include "ledger/texpenseinfo.h"

// The rows of the record list: one record per row, the six columns of
// RecordSort. Texts are made when the view asks for them, so filling the list
// with thousands of records costs no more than handing them over; a line whose
// amount is above the highlight threshold is red.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

    // Replaces every row; `highlightAbove` is the user's HighLightValue.
    void SetRecords(QList<TExpenseInfo> records, Money highlightAbove);
    const QList<TExpenseInfo>& Records() const { return m_records; }
    const TExpenseInfo& RecordAt(int row) const { return m_records.at(row); }
    bool IsHighlighted(int row) const;
    void SetTitles(const QStringList& titles);

    // Orders the rows by the sort's column and direction, equal rows keeping
    // their order; the focused and selected rows stay focused and selected.
    void Sort(const RecordSort& sort);
    // Removes the rows of these record ids.
    void RemoveRecords(const QSet<QString>& ids);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    static QVariant AlignmentOf(int column);
    QList<TExpenseInfo> m_records;
    QStringList m_titles;
    Money m_highlightAbove;
};
