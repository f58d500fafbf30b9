/*
 * Orders record-list lines by one column under a QCollator set up for the user's language. Each
 * column maps to the line's shown text, and amounts are padded to a fixed width before collation.
 * Order and Ranks build one collation key per text and then compare keys, while Compare collates
 * two lines directly.
 */
#include "ledger/list/recordsort.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "ledger/list/ranks.h"

namespace {

QLocale collationLocale(const QString& userLanguage)
{
    // The language name "Chinese" selects the China locale; any other name uses the default
    // locale.
    return userLanguage == QLatin1String("Chinese") ? QLocale(QLocale::Chinese, QLocale::China)
                                                    : QLocale();
}

}  // namespace

RecordSort::RecordSort(const QString& userLanguage) : m_collator(collationLocale(userLanguage))
{
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

void RecordSort::HeaderClicked(int column)
{
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    m_column = column;
    // The direction flips even when the column changes: while ascending on one column, a click on
    // another gives descending.
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void RecordSort::SetOrder(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount) {
        return;
    }
    m_column = column;
    m_order = order;
}

QString RecordSort::ColumnText(const TExpenseInfo& record, int column)
{
    switch (column) {
        case TypeName:
            return record.cTypeName;
        case Category:
            return record.ExpenseTypeName;
        case MoneyType:
            return record.MoneyTypeName;
        case Amount:
            return record.fMoney.toText(2);
        case Date:
            return record.dDate;
        case Remark:
            return record.cRemark;
        default:
            return QString();
    }
}

QString RecordSort::SortText(const QString& columnText, int column)
{
    // Pads to 20 characters with leading spaces; rightJustified leaves longer texts uncut.
    return column == Amount ? columnText.rightJustified(20, QLatin1Char(' ')) : columnText;
}

int RecordSort::Compare(const TExpenseInfo& a, const TExpenseInfo& b, int column) const
{
    return m_collator.compare(SortText(ColumnText(a, column), column),
                              SortText(ColumnText(b, column), column));
}

QList<int> RecordSort::Order(const QList<TExpenseInfo>& records) const
{
    QList<QCollatorSortKey> keys;
    keys.reserve(records.size());
    for (const TExpenseInfo& record : records) {
        keys.append(m_collator.sortKey(SortText(ColumnText(record, m_column), m_column)));
    }
    QList<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    const bool ascending = m_order == Qt::AscendingOrder;
    // Descending inverts the comparison rather than reversing the result, so equal lines keep
    // their original order in both directions.
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int compared = keys[a].compare(keys[b]);
        return ascending ? compared < 0 : compared > 0;
    });
    return order;
}

void RecordSort::Sort(QList<TExpenseInfo>& records) const
{
    QList<TExpenseInfo> sorted;
    sorted.reserve(records.size());
    for (int position : Order(records)) {
        // Moves each line to its new place, then replaces records as a whole.
        sorted.append(std::move(records[position]));
    }
    records = std::move(sorted);
}

QList<int> RecordSort::Ranks(const QStringList& columnTexts, int column) const
{
    QList<QCollatorSortKey> keys;
    keys.reserve(columnTexts.size());
    for (const QString& text : columnTexts) {
        keys.append(m_collator.sortKey(SortText(text, column)));
    }
    // Hands RanksBy the count and a strict less-than on the precomputed keys.
    return RanksBy(int(keys.size()), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });
}
