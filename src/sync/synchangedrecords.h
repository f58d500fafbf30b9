#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ledger/texpenseinfo.h"

class TSystemController;

// The records a merge of a downloaded copy inserted or updated, as the
// synchronisation window lists them: only the logged-in user's, with the names of
// their category, money type and owner, newest first.
class SynChangedRecords {
public:
    // The longest statement the list is read with; more records are not listed.
    static constexpr int LongestStatement = 59999;

    explicit SynChangedRecords(TSystemController& controller);

    // The records among `recordIds` of the logged-in user. False, after
    // SynWithNetwork_TooManyRecord in the warning box, when the statement naming
    // them all would be longer than LongestStatement; `records` is then unchanged.
    // A failing statement throws QueryError.
    bool Load(const QStringList& recordIds, QList<TExpenseInfo>& records);

    // The length of the statement listing the records, with every Id written in it
    // between quotes: the measure of "too many".
    static int StatementLength(const QString& userName, const QStringList& recordIds);

private:
    TSystemController& m_controller;
};
