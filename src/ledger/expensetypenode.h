#pragma once

#include <QList>

#include "ledger/texpensetypeinfo.h"

// A node of a loaded category tree: its category and its children in query order
// (by code, so each parent comes before its children).
struct ExpenseTypeNode {
    TExpenseTypeInfo Info;
    QList<ExpenseTypeNode> Children;
};
