#pragma once

#include <QMetaType>
#include <QString>

#include "core/money.h"

// One fixed amount of a user: a monthly one counted in its month of every year,
// or a yearly one of its year. It is identified by its user, kind, income or
// payout, number and amount together; its Id is never used to find it.
struct TFixedMoneyInfo {
    QString cUserName;
    QString cType;  // "0" monthly, "1" yearly
    QString cTypeName;
    QString cExpenseType;  // "0" income, "1" payout
    QString cExpenseTypeName;
    int Year = 0;  // the month number 1 to 12 of a monthly amount, the year of a yearly one
    Money fMoney;
    QString cRemark;

    QString YearText() const { return QString::number(Year); }
};

Q_DECLARE_METATYPE(TFixedMoneyInfo)
