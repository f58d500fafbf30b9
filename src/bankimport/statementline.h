#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"

// One entry read from a bank's or another program's statement file, before it is
// mapped to this ledger's categories and money types. Every text is plain text as
// the file holds it; nothing here has been trusted or booked yet.
struct StatementLine {
    int sourceLine =
        0;             // 1-based line in the file; for QIF and OFX the line where the entry starts
    QDate date;        // invalid when `error` says so
    Money amount;      // signed as in the source: > 0 money in (income), < 0 money out (payout)
    QString category;  // the source's category path, levels joined by ':' ("Food:Groceries");
                       // a QIF transfer reads as the other account in brackets ("[Savings]")
    QString account;   // the source's account / money type name; empty when none
    QString remark;    // payee, memo, description joined sensibly
    QString error;     // non-empty: this line cannot be booked; says why, naming the line
};
