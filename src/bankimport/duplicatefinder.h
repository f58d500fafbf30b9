#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include "core/money.h"

class TSystemController;

// Finds the lines of a statement that are already booked: a record of the same
// date, kind, amount (to the cent) and remark in the ledger, or an earlier line
// of the same file. The ledger's records of the file's date range are read once
// into a set, so the check of a line is a lookup, not a statement.
class DuplicateFinder {
public:
    explicit DuplicateFinder(TSystemController& controller);

    // Reads the user's records dated from `first` to `last` (both included).
    void LoadLedger(const QString& userName, const QDate& first, const QDate& last);
    // True when the line equals a record of the ledger or a line seen before;
    // either way the line counts as seen from now on.
    bool IsDuplicate(const QDate& date, const QString& type, Money amount, const QString& remark);

    static QString Key(const QString& dateText, const QString& type, Money amount,
                       const QString& remark);

private:
    TSystemController& m_controller;
    QSet<QString> m_seen;
};
