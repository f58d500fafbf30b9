#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "budget/twarningmoneyinfo.h"
#include "core/languagedocument.h"
#include "core/money.h"

class QSqlQuery;
class TSystemController;

// The monthly limits that the fund warning dialog keeps for one user, and every
// rule of that dialog: which limits it lists and how it shows and sorts them, what
// the kind of a limit does to its operation, the order in which an entry is
// checked, and that all warning lines of one user's month share one operation.
//
// Opened for a user by someone else, the dialog lists every limit of that user;
// opened by the user himself, only the limits he set. The limits others set for
// him still count in the month's effective limit (BudgetLookups).
//
// A refused save shows its message through the controller and throws SilentAbort;
// nothing is stored then. A failing statement throws QueryError.
class TFundWarningList {
public:
    // The list columns, in list order.
    enum Column { ColType, ColOperation, ColYear, ColMonth, ColMoney, ColRemark, ColumnCount };
    // The entry's fields in the order they are checked; None: nothing is missing.
    enum class Field { None, Type, Operation, Year, Month, Money };

    // Positions in the kind and operation selectors; a position is the stored code.
    static constexpr int NoChoice = -1;
    static constexpr int Quota = 0;
    static constexpr int WarningLine = 1;
    static constexpr int Notify = 0;
    static constexpr int Forbid = 1;

    // What the operation selector shows and whether the user may change it.
    struct OperationChoice {
        int position = NoChoice;
        bool locked = false;
    };

    TFundWarningList(TSystemController& controller, const QString& userName, bool showAll);

    QString UserName() const { return m_userName; }
    bool ShowAll() const { return m_showAll; }

    // --- the list ----------------------------------------------------------------
    // The statement whose rows are the list's lines, month by month, and its values.
    QString ListStatement() const;
    QVariantList ListValues() const;
    // The lines of an executed list statement, from its first row, display names set.
    QList<TWarningMoneyInfo> ReadLines(QSqlQuery& rows) const;
    // Title, place and width of each of the ColumnCount columns, in list order, as
    // the language file describes them; a column it leaves out has no title.
    QList<LanguageColumn> Columns() const;
    // What the columns show: the names, the year, the month as two digits, the
    // amount with two decimals, the remark.
    static QStringList ColumnTexts(const TWarningMoneyInfo& line);
    // What the columns sort by, compared as texts: the month right-aligned in two
    // places and the amount with two decimals right-aligned in twenty, so that
    // both order by value; the other columns sort by what they show.
    static QStringList SortTexts(const TWarningMoneyInfo& line);
    // "300.00", "300.50", "0.25": two decimals as in every list, no grouping.
    static QString AmountText(Money amount);

    // --- display names -------------------------------------------------------------
    // The selectors' items in the language file's order.
    QStringList TypeNames() const;
    QStringList OperationNames() const;
    // The name of the item whose value is the stored code; empty when none is.
    QString TypeName(const QString& code) const;
    QString OperationName(const QString& code) const;

    // --- the entry -----------------------------------------------------------------
    // The kind rule: a quota always forbids, so its operation is forbid and locked.
    // Any other kind frees the operation; while adding it then starts unchosen.
    static OperationChoice OperationFor(int typePosition, bool adding, int currentOperation);
    // A limit of the dialog's user from the editor's values: positions (NoChoice for
    // none), year and month (0 for empty), amount and remark (trimmed).
    TWarningMoneyInfo Entry(int typePosition, int operationPosition, int year, int month,
                            Money amount, const QString& remark) const;
    // The first field, in checking order, that the entry lacks: kind, operation,
    // year, month, an amount above 0.
    static Field Validate(const TWarningMoneyInfo& entry);
    // The message that names what the field lacks; empty for None.
    static QString MessageName(Field field);

    // --- storing (the entry has passed Validate) ------------------------------------
    // The operation check, then the store's duplicate check and insert.
    bool Add(const TWarningMoneyInfo& entry);
    // The operation check, then the change of the stored line into the entry.
    bool Modify(const TWarningMoneyInfo& stored, const TWarningMoneyInfo& entry);
    // Deletes the lines; returns how many were deleted.
    int Delete(const QList<TWarningMoneyInfo>& lines);
    // Refuses a warning line whose operation differs from that of the month's other
    // warning lines (WarningMoney_DoCheckHasExists_RecordHasExists). Adding always
    // checks; a change only when it moves the line to another kind, operation or
    // month, so that a change of amount or remark never fails on it. `stored` is the
    // line being changed, null while adding.
    void CheckOperation(const TWarningMoneyInfo& entry, const TWarningMoneyInfo* stored);

    // The text of the choice whose value is the stored code; empty when none is.
    static QString NameOf(const QList<LanguageChoice>& choices, const QString& code);

private:
    QList<LanguageChoice> Choices(const QString& list) const;
    int ConflictingWarningLines(const TWarningMoneyInfo& entry, const TWarningMoneyInfo* stored);

    TSystemController& m_controller;
    QString m_userName;
    bool m_showAll = false;
};
