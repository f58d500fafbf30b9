#include "ledger/list/recordsort.h"

#include <algorithm>

#include "ledger/list/amounttext.h"

namespace {

QLocale collationLocale(const QString& userLanguage)
{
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
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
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
            return AmountText::Shortest(record.fMoney);
        case Date:
            return record.dDate;
        case Remark:
            return record.cRemark;
        default:
            return QString();
    }
}

QString RecordSort::SortText(const TExpenseInfo& record, int column) const
{
    if (column == Amount) {
        return record.fMoney.toText(2).rightJustified(20, QLatin1Char(' '));
    }
    return ColumnText(record, column);
}

int RecordSort::Compare(const TExpenseInfo& a, const TExpenseInfo& b, int column) const
{
    return m_collator.compare(SortText(a, column), SortText(b, column));
}

void RecordSort::Sort(QList<TExpenseInfo>& records) const
{
    const bool ascending = m_order == Qt::AscendingOrder;
    std::stable_sort(records.begin(), records.end(),
                     [this, ascending](const TExpenseInfo& a, const TExpenseInfo& b) {
                         const int order = Compare(a, b, m_column);
                         return ascending ? order < 0 : order > 0;
                     });
}
