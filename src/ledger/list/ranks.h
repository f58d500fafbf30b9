#pragma once

#include <QList>
#include <algorithm>
#include <numeric>

// The positions 0..count-1 ordered by `less`, and each position's rank in that
// order: positions that are not less than one another share a rank. Sorting on
// ranks orders as `less` does, at the price of comparing each item only while
// ranking.
template <typename Less>
QList<int> RanksBy(int count, Less less)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), less);
    QList<int> rank(count);
    int current = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && less(order[i - 1], order[i])) {
            ++current;
        }
        rank[order[i]] = current;
    }
    return rank;
}
