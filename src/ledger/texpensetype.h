#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <memory>

#include "core/languagedocument.h"
#include "ledger/expensetypenode.h"
#include "ledger/texpensetypeinfo.h"

class TSystemController;

// The category trees of a user: loading one from EXPENSETYPE, the codes of new
// categories, and adding, changing and removing categories and their records.
// One instance serves one window that shows a category tree.
//
// Codes are three-digit segments: a category's code is its parent's code followed
// by "001" ... "999", so a subtree is every code that begins with its root's code.
// Every lookup and change qualifies a code with its type and owner, and every
// prefix match compares the code literally (no wildcard in a code matches more).
//
// A refusal shows its message and throws SilentAbort; a failing statement throws
// QueryError.
class TExpenseType {
public:
    enum class TypeFilter { BothTypes = 0, IncomeOnly = 1, PayoutOnly = 2 };

    explicit TExpenseType(TSystemController& controller);
    ~TExpenseType();

    // Loads the user's categories and returns the top nodes, the children in code
    // order. Both top nodes are always there without a filter, in the order of the
    // logged-in user's cFirstShow ("0" income first). The level limit is the
    // logged-in user's TreeLevel, applied only to his own tree. A category whose
    // parent is missing hangs under its nearest existing ancestor.
    // The tree stays held (Tree()) until the next load.
    QList<ExpenseTypeNode> LoadExpenseTypeTree(const QString& userName, bool applyLevelLimit,
                                               bool expandAll, TypeFilter typeFilter);
    const QList<ExpenseTypeNode>& Tree() const { return m_tree; }
    QString UserName() const { return m_userName; }
    // The depth limit of the last load; 0 for none.
    int LevelLimit() const { return m_levelLimit; }
    bool LoadedExpanded() const { return m_loadedExpanded; }

    // Whether the tree is fully expanded: as loaded, then as toggled.
    bool IsFullyExpanded() const { return m_fullyExpanded; }
    // The right mouse button's toggle: expands a collapsed tree fully, collapses a
    // fully expanded one. Returns the new state.
    bool ToggleExpanded();

    // The code for a new child of `parentCode` ("0" for a top-level category):
    // one above the highest segment among the parent's children, gaps not reused.
    // The records of a removed category keep its code (and the codes of its
    // subtree) taken: a new category under an old code would take over those
    // records, and its removal would take them along. A parent whose highest
    // segment, among children and records, is "999" is refused with
    // ExpenseTypeClass_GetNewCode_CodeIsTooBig.
    QString GetNewCode(const QString& parentCode, const QString& type, const QString& userName);

    // Stores a new category under a new Id, which comes back in info.Id. Name and
    // remark are trimmed and the short key is made from the name.
    bool AddExpenseType(TExpenseTypeInfo& info);
    // Stores a new category in the tree of `focused` (its type and owner), beside
    // it - a child of its parent - or below it. A top node has nothing beside it:
    // either way its new category is a top-level one. The code is GetNewCode's,
    // refusal included; info comes back with Id, code, parent, type and owner.
    bool AddExpenseTypeNear(const TExpenseTypeInfo& focused, bool besideFocused,
                            TExpenseTypeInfo& info);
    // The fund type a category stores for the chosen one (its position in the fund
    // type list, -1 for none) and the amount: the position only when a fund type is
    // chosen and the amount is not 0, otherwise none (empty). The amount itself is
    // stored either way.
    static QString FundTypeToStore(int fundType, Money amount);
    // Changes name, short key, money type, fund type, amount and remark of the row
    // oldInfo.Id; code, parent, type and owner never change.
    bool ModifyExpenseType(const TExpenseTypeInfo& oldInfo, const TExpenseTypeInfo& newInfo);
    // Removes the category and its whole subtree; for a top node every category of
    // that type of the user.
    bool DeleteExpenseType(const TExpenseTypeInfo& info);

    // Whether the user has any category of either type.
    bool HasExpenseTypes(const QString& userName);

    // Records booked on the category itself (not on its children); for a top node
    // every record of that type of the user.
    int GetRecordCount(const TExpenseTypeInfo& info);
    // Records booked anywhere in the category's subtree: those DeleteRecords removes.
    int GetSubtreeRecordCount(const TExpenseTypeInfo& info);
    // Removes the records of the category's whole subtree; for a top node every
    // record of that type of the user.
    bool DeleteRecords(const TExpenseTypeInfo& info);
    // Removes a category with the record rule of the category dialog. With
    // `protectRecords` a category with records anywhere in its subtree is refused
    // with MoneyTypeManage_DoDelete_IsExists. Without it the subtree's records go with
    // it: a top node first asks DeleteAllIncome or DeleteAllPayout, and records
    // only ever go after ExpenseTypeManage_DoDelete_RecordsGoToo, which names how
    // many they are, was answered Yes. Records and categories go in one
    // transaction. Returns false, with nothing changed, when refused or declined.
    bool DeleteExpenseTypeWithRecords(const TExpenseTypeInfo& info, bool protectRecords);

private:
    int levelLimitFor(const QString& userName, bool applyLevelLimit) const;
    bool payoutFirst() const;
    void runTreeQuery(TypeFilter typeFilter);
    QList<ExpenseTypeNode> buildTree(TypeFilter typeFilter);
    ExpenseTypeNode topNode(const QString& type) const;
    TExpenseTypeInfo infoOfCurrentRow() const;
    QString typeName(const QString& type) const;
    QString fundTypeName(const QString& fundType) const;
    int highestChildSegment(const QString& prefix, const QString& type, const QString& userName);
    int highestRecordSegment(const QString& prefix, const QString& type, const QString& userName);
    bool confirmRemoval(const TExpenseTypeInfo& info, int records);

    TSystemController& m_controller;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_userName;
    int m_levelLimit = 0;
    bool m_loadedExpanded = false;
    bool m_fullyExpanded = false;
    QList<LanguageChoice> m_fundTypes;
    QList<ExpenseTypeNode> m_tree;
};
