#pragma once

#include <QSqlDatabase>

struct MergeProgress;

// The two tables a downloaded copy brings that follow no key rule. Both run inside
// the merge's transaction; a failing statement throws QueryError naming it.
class SyncTableMerge {
public:
    // Notes have no key the two installations share: a note of the copy replaces the
    // live note of the same date and time (compared without regard to letter case),
    // and is then added with a number of this ledger's own. Notes are never updated
    // in place. Returns the number of statements that changed the table.
    static int MergeNotes(const QSqlDatabase& live, const QSqlDatabase& source,
                          const MergeProgress& progress);
    // Only the first row of each side counts: the copy's service address and network
    // switch are taken over when either differs. Returns 1 when the row was written.
    static int MergeSystemOption(const QSqlDatabase& live, const QSqlDatabase& source,
                                 const MergeProgress& progress);
};
