#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ledger/texpenseinfo.h"

class TSystemController;

// Deletes the selected lines of the record list after the user confirmed it, and
// confirmed once more when the ledger shown is another user's.
//
// The selected records go in one transaction: a failing statement throws
// QueryError and leaves every one of them in the store, so a list that keeps its
// lines after the failure still shows what the store holds.
class RecordDeleter {
public:
    explicit RecordDeleter(TSystemController& controller);

    // The Ids of the records deleted, in the order given; empty when nothing was
    // selected or a question was answered No.
    QStringList DeleteSelected(const QList<TExpenseInfo>& selected, const QString& shownUser);

private:
    bool Ask(const QString& messageName);

    TSystemController& m_controller;
};
