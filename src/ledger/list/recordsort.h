#pragma once

#include <QCollator>
#include <QList>
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <Qt>

#include "ledger/texpenseinfo.h"

// The order of the record list: its columns, the header-click rule and the
// comparison of two lines.
//
// Texts compare case-sensitively in the collation of the user's language (pinyin
// order for Chinese), so that 收入 comes before 支出 just as Income before Payout.
// Amounts compare by their "%20.2f" texts in the same way: right-aligned, so
// non-negative amounts order by value. Sorting is stable.
class RecordSort {
public:
    enum Column { TypeName = 0, Category, MoneyType, Amount, Date, Remark };
    static constexpr int ColumnCount = 6;

    // Starts as the filled list is ordered: on the type name, ascending.
    explicit RecordSort(const QString& userLanguage);

    int SortColumn() const { return m_column; }
    Qt::SortOrder Order() const { return m_order; }

    // A left click on a header: another column becomes the sort column; either
    // way the direction turns round.
    void HeaderClicked(int column);
    // Takes over a sort column and direction chosen before (a column out of
    // range changes nothing).
    void SetOrder(int column, Qt::SortOrder order);
    // True while the lines stand as the list is filled: type name, ascending.
    bool IsFillOrder() const { return m_column == TypeName && m_order == Qt::AscendingOrder; }

    // The text a line shows in a column; the amount with two decimals, as every
    // list of the program shows amounts.
    static QString ColumnText(const TExpenseInfo& record, int column);
    // Negative, zero or positive as `a` sorts before, with or after `b` ascending.
    int Compare(const TExpenseInfo& a, const TExpenseInfo& b, int column) const;
    // The positions of the lines in the order of the sort column and direction,
    // equal lines keeping their order. Each line's collation key is made once:
    // comparing keys is far cheaper than collating texts at every comparison.
    QList<int> Order(const QList<TExpenseInfo>& records) const;
    // Orders the lines by the sort column and direction, keeping the order of equals.
    void Sort(QList<TExpenseInfo>& records) const;
    // The rank of each of a column's texts in the collation, ascending; texts that
    // collate equal share a rank.
    QList<int> Ranks(const QStringList& columnTexts, int column) const;

private:
    // What a column's text is compared as: amounts right-aligned.
    static QString SortText(const QString& columnText, int column);

    QCollator m_collator;
    int m_column = TypeName;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
