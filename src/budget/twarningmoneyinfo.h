#pragma once

#include <QMetaType>
#include <QString>

#include "core/money.h"

// One monthly limit of a user's payouts. A limit is identified by its user, kind,
// operation, year, month and amount together; its Id is never used to find it.
struct TWarningMoneyInfo {
    QString cUserName;
    QString cType;  // "0" quota, "1" warning line
    QString cTypeName;
    QString cOperation;  // "0" notify, "1" forbid; always "1" on a quota
    QString cOperationName;
    int Year = 0;
    int Month = 0;
    Money fMoney;
    QString cRemark;

    QString YearText() const { return QString::number(Year); }
    QString MonthText() const { return QStringLiteral("%1").arg(Month, 2, 10, QLatin1Char('0')); }
};

Q_DECLARE_METATYPE(TWarningMoneyInfo)
