#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"

// One line of a bank statement or another program's file, as a reader gives it.
struct StatementLine {
    int sourceLine = 0;
    QDate date;
    Money amount;  // > 0 income, < 0 payout
    QString category;  // levels joined by ':'
    QString account;
    QString remark;
    QString error;  // why the line cannot be booked; empty when it can
};
