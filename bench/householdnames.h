#pragma once

#include <QString>
#include <QStringList>

// What a generated household calls its things, in English or in Chinese: the
// category trees, money types, remarks and the family's display names. The
// names are the ones a household would type itself, so that screenshots and
// trying the program look like real use.
class HouseholdNames {
public:
    enum class Language { English, Chinese };

    explicit HouseholdNames(Language language = Language::English);

    // The category with the code segments top (1..4), middle (0..2) and leaf
    // (0..6): a zero segment names the category one level up, so (1, 0, 0) is
    // the top category "001", (1, 2, 0) is "001002" and (1, 2, 3) "001002003".
    QString Category(bool payout, int top, int middle, int leaf) const;

    // How a household books on a category: how often (a weight among all the
    // categories of the kind; 0 for one nobody books on directly) and the range
    // of one booking, in whole units of money. Rent is booked once a month and
    // large, coffee often and small, so that charts look like a real household's.
    struct Habit {
        int weight = 0;
        int lowest = 0;
        int highest = 0;
    };
    static Habit HabitOf(bool payout, int top, int middle, int leaf);
    QStringList MoneyTypes() const;
    QStringList Remarks(bool payout) const;
    QString DisplayName(const QString& userName) const;
    // OPTIONS.cLanuage of every user: empty lets the program follow the system.
    QString LanguageOption() const;

private:
    Language m_language;
};
