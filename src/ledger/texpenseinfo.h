#pragma once

#include <QMetaType>
#include <QString>

#include "core/money.h"

// One income or payout record as the program holds it. The store operations use
// the keys, kind, category, money type, amount, date, remark, owner and input
// time; the display names and the private flag are filled by the record list.
struct TExpenseInfo {
    QString Id;
    QString cType;  // "0" income, "1" payout
    QString cTypeName;
    QString cExpenseTypeId;
    QString cExpenseTypeCode;
    QString ExpenseTypeName;
    QString cMoneyType;
    QString MoneyTypeName;
    Money fMoney;
    QString dDate;  // "yyyy-mm-dd"
    QString cRemark;
    QString cUserName;
    QString cUser;      // display name of the owner
    QString InputDate;  // "yyyy-mm-dd hh:nn:ss"
    bool IsPrivate = false;
};

Q_DECLARE_METATYPE(TExpenseInfo)
