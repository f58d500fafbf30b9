#pragma once

#include <QMetaType>
#include <QString>

#include "core/money.h"

// One category as a loaded tree carries it and as the store operations take it.
// The top node of a tree is no row: it carries the code "0".
//
// On loading, an empty money type or fund type reads as "-1" (none); the store
// operations write "-1" back as empty.
struct TExpenseTypeInfo {
    QString Id;
    QString cCode;        // the parent's code followed by one segment "001" ... "999"
    QString cParentCode;  // "0" for a top-level category
    QString cType;        // "0" income, "1" payout
    QString cTypeName;    // the display name of the type
    QString cName;
    QString PY;  // the short key of the name
    QString cMoneyType;
    QString cMoneyTypeName;
    QString cUserName;
    QString cFundType;  // "0" quota, "1" warning line, "-1" no limit
    QString cFundTypeName;
    Money fMoney;
    QString cRemark;

    bool IsTopNode() const { return cCode == QLatin1String("0"); }
};

Q_DECLARE_METATYPE(TExpenseTypeInfo)
