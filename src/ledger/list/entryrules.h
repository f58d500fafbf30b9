#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "core/money.h"
#include "ledger/texpenseinfo.h"
#include "ledger/tmoneytypeinfo.h"

class TSystemController;

// The rules of record entry, shared by the main window's entry panel and the
// record modification dialog: validation, the record built from the inputs, the
// category inputs of the three input modes and the money type preselection.
//
// The category choice of the drop-down list and of the quick search lists the
// shown user's categories of one type in code order. A failing statement throws
// QueryError; a refusal of the store operations shows its message and throws
// SilentAbort.
class EntryRules {
public:
    enum class InputCheck { Ok, AmountNotPositive, CategoryMissing };

    // What the user entered.
    struct Values {
        int typePosition = 0;   // 0 income, 1 payout
        QString categoryId;     // empty: none chosen
        QString moneyTypeCode;  // empty: no money type selected
        Money amount;
        QDate date;
        QString remark;
    };
    // One category of the drop-down list or the search result.
    struct CategoryChoice {
        QString id;
        QString text;
    };
    // The money types of a user with the one preselected (-1 for none) and the
    // money type the entry takes: the selected item's, or for a changed record
    // its own, even when that no longer exists.
    struct MoneyTypeChoice {
        QList<TMoneyTypeInfo> types;
        int selected = -1;
        TMoneyTypeInfo current;
    };

    explicit EntryRules(TSystemController& controller);

    // The check before an entry is stored. On a failure its warning has been
    // shown; for AmountNotPositive the amount takes the focus.
    InputCheck DoCheckInputOK(Money amount, const QString& categoryId);

    // A new record for the shown user's ledger: new Id, now as input time.
    TExpenseInfo NewRecord(const Values& values, const QString& shownUser);
    // The record changed from `original`: its Id and owner stay, input time now.
    TExpenseInfo ChangedRecord(const TExpenseInfo& original, const Values& values);
    // Stores a new record through the budget check; the stored record, with the
    // money type actually used, comes back in `stored`.
    bool Book(const Values& values, const QString& shownUser, TExpenseInfo& stored);
    // Stores a changed record through the budget check and tells the main window
    // to refresh its list.
    bool SaveChange(const TExpenseInfo& original, const Values& values);

    // The prompt of the selection-dialog input for a type.
    QString TypePrompt(int typePosition) const;
    // The drop-down list: names indented by two blanks per level below the first.
    QList<CategoryChoice> CategoryChoices(const QString& shownUser, int typePosition);
    // The quick search: categories whose name or short key contains the trimmed
    // text, letter case of ASCII aside, "%" and "_" taken literally; an empty text
    // lists all.
    QList<CategoryChoice> SearchCategories(const QString& shownUser, int typePosition,
                                           const QString& text);

    // The shown user's money types, preselected by DefaultMoneyTypeIndex with the
    // logged-in user's cDefaultMoneyType.
    MoneyTypeChoice LoadMoneyTypes(const QString& shownUser);
    // The money types of a record's owner, as the modification dialog shows them:
    // the item named like the record's money type is selected, and the record
    // keeps its own money type until another is picked.
    MoneyTypeChoice LoadMoneyTypes(const TExpenseInfo& record);

    // The first money type whose code is the default code; otherwise the first
    // one; none (-1) only when there is none.
    static int DefaultMoneyTypeIndex(const QList<TMoneyTypeInfo>& types,
                                     const QString& defaultCode);
    static int IndexOfName(const QList<TMoneyTypeInfo>& types, const QString& name);
    // A record type as a position of the type selector: its number, 0 when none.
    static int TypePositionOf(const QString& type);

private:
    QList<CategoryChoice> Categories(const QString& sql, const QVariantList& values, bool indented);
    QString CategoryCode(const QString& categoryId);

    TSystemController& m_controller;
};
