#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <algorithm>

// Orders names as people read them: letter case aside ("bank" before "Cash"),
// numbers inside a name by their value ("Card 9" before "Card 10"), and in the
// collation of the user's language, so Chinese names come in pinyin order. The
// store's own order compares bytes and would put every capital first.
class ReadingOrder {
public:
    // "Chinese", "tw" or any other language name of the program.
    explicit ReadingOrder(const QString& languageName);

    bool Precedes(const QString& first, const QString& second) const;

    // Sorts the items by the name `nameOf` gives; items of equal names keep their order.
    template <typename Item, typename NameOf>
    void Sort(QList<Item>& items, NameOf nameOf) const
    {
        std::stable_sort(items.begin(), items.end(), [&](const Item& first, const Item& second) {
            return Precedes(nameOf(first), nameOf(second));
        });
    }

private:
    QCollator m_collator;
};
