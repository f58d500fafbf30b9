#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "budget/tfixedmoneyinfo.h"
#include "core/languagedocument.h"
#include "core/money.h"

class QSqlQuery;
class TSystemController;

// The fixed amounts that the fixed money dialog keeps for one user, and every rule
// of that dialog: which amounts it lists and how it shows and sorts them, what the
// kind of an amount does to its number, the order in which an entry is checked,
// and how a yearly amount is spread over the twelve months.
//
// Opened for a user by someone else, the dialog lists every amount of that user;
// opened by the user himself, only the amounts he set.
//
// A refused save shows its message through the controller and throws SilentAbort.
// A failing statement throws QueryError.
class TFixedMoneyList {
public:
    // The list columns, in list order.
    enum Column { ColType, ColExpenseType, ColYear, ColMoney, ColRemark, ColumnCount };
    // The entry's fields in the order they are checked; None: nothing is missing.
    enum class Field { None, Type, ExpenseType, Year, Month, Money };

    // Positions in the selectors; a position is the stored code.
    static constexpr int NoChoice = -1;
    static constexpr int Monthly = 0;
    static constexpr int Yearly = 1;
    static constexpr int Income = 0;
    static constexpr int Payout = 1;
    static constexpr int MonthsOfYear = 12;

    // What the number editor takes for a kind: months or years.
    struct NumberRange {
        int minimum = 1;
        int maximum = 12;
        bool isMonth = true;
    };

    TFixedMoneyList(TSystemController& controller, const QString& userName, bool showAll);

    QString UserName() const { return m_userName; }
    bool ShowAll() const { return m_showAll; }

    // --- the list ----------------------------------------------------------------
    QString ListStatement() const;
    QVariantList ListValues() const;
    // The lines of an executed list statement, from its first row, display names set.
    QList<TFixedMoneyInfo> ReadLines(QSqlQuery& rows) const;
    // Title, place and width of each of the ColumnCount columns, in list order.
    QList<LanguageColumn> Columns() const;
    // What the columns show: the names, the number, the amount with two decimals,
    // the remark.
    static QStringList ColumnTexts(const TFixedMoneyInfo& line);
    // What the columns sort by, compared as texts: the number right-aligned in
    // four places and the amount with two decimals right-aligned in twenty, so
    // that both order by value; the other columns sort by what they show.
    static QStringList SortTexts(const TFixedMoneyInfo& line);

    // --- display names -------------------------------------------------------------
    // The kinds in the language file's order; income and payout in the user's language.
    QStringList TypeNames() const;
    QStringList ExpenseTypeNames() const;
    QString TypeName(const QString& code) const;
    QString ExpenseTypeName(const QString& code) const;

    // --- the entry -----------------------------------------------------------------
    // Monthly amounts take a month number, yearly ones a year (any other kind a month).
    static NumberRange RangeFor(int typePosition);
    // An amount of the dialog's user from the editor's values: positions (NoChoice
    // for none), the number (0 for empty), amount and remark (trimmed).
    TFixedMoneyInfo Entry(int typePosition, int expenseTypePosition, int number, Money amount,
                          const QString& remark) const;
    // The first field, in checking order, that the entry lacks: kind, income or
    // payout, the number (a month or a year after the kind), an amount above 0 -
    // when `spread`, one whose monthly share is above 0 too.
    static Field Validate(const TFixedMoneyInfo& entry, bool spread);
    static QString MessageName(Field field);
    // The twelve monthly amounts that spread a yearly entry: months 1 to 12, each
    // a twelfth of the amount in whole units.
    static QList<TFixedMoneyInfo> MonthlyShares(const TFixedMoneyInfo& yearly);

    // --- storing (the entry has passed Validate) ------------------------------------
    // Stores the entry, or with `spread` its twelve monthly shares, month by month.
    // Each row is stored whole. A duplicate stops the series at its month: the
    // months before it stay, and the user is told which were saved. Returns how
    // many rows were stored; throws SilentAbort when none was.
    int Add(const TFixedMoneyInfo& entry, bool spread);
    // Changes the stored line into the entry, or with `spread` replaces it by the
    // entry's twelve monthly shares. The replacement is one transaction: refused
    // or failed, the stored line stays as it was.
    void Modify(const TFixedMoneyInfo& stored, const TFixedMoneyInfo& entry, bool spread);
    // Deletes the lines; returns how many were deleted.
    int Delete(const QList<TFixedMoneyInfo>& lines);

private:
    QList<LanguageChoice> TypeChoices() const;
    void TellSeriesStopped(int stored);

    TSystemController& m_controller;
    QString m_userName;
    bool m_showAll = false;
};
