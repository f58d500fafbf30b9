#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <optional>

#include "ledger/expensetypenode.h"
#include "ledger/texpensetypeinfo.h"

class TExpenseType;
class TTreeList;

// Shows a loaded category tree (TExpenseType) in a tree list: the name is the one
// visible column; eleven hidden columns show the category's other fields (code,
// parent, type, type name, money type, money type name, owner, fund type, fund
// type name, amount, remark). Every row carries its TExpenseTypeInfo as record.
class ExpenseTypeTree {
public:
    enum Column {
        ColName,
        ColCode,
        ColParentCode,
        ColType,
        ColTypeName,
        ColMoneyType,
        ColMoneyTypeName,
        ColUserName,
        ColFundType,
        ColFundTypeName,
        ColMoney,
        ColRemark,
        ColumnCount
    };

    // Replaces the tree's rows by the nodes, in their order, and leaves the tree
    // fully expanded or fully collapsed.
    static void Fill(TTreeList* tree, const QList<ExpenseTypeNode>& nodes, bool expanded);

    // The category of the focused row; nothing when no row is focused.
    static std::optional<TExpenseTypeInfo> FocusedInfo(const TTreeList* tree);
    // The first row, parents before children, of the category with this Id.
    static QModelIndex FindById(const TTreeList* tree, const QString& id);

    // A release of the right mouse button over the tree expands it fully or
    // collapses it, as `expenseType` keeps the state from its last load.
    static void ToggleOnRightButton(TTreeList* tree, TExpenseType& expenseType);

private:
    static void SetColumns(TTreeList* tree);
    static void AddNode(TTreeList* tree, const ExpenseTypeNode& node, const QModelIndex& parent);
};
