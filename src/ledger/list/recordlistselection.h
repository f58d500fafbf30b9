#pragma once

#include <QString>

#include "ledger/list/sqlcondition.h"

// Which records a paged record list shows, as the two statement pieces it reads
// them with: the lines' keys from the records alone, and a page of whole records
// with their names.
//
// Both select the same records; the key piece leaves out the joins so that a
// covering index answers it, and the list drops itself the lines whose owner,
// category or money type no longer exists, as the joins of the page piece do.
struct RecordListSelection {
    // " from EXPENSE a where ...": only the records' own columns, alias a.
    SqlCondition keys;
    // " from <joins> where <joins>...": the records with their names, as
    // RecordListQuery reads them; the page's row ids are added to it.
    SqlCondition records;
    // Whose categories and money types name the lines; every user's when
    // everyOwner is set (then the owner is read with each line).
    QString owner;
    bool everyOwner = false;
    // Within a kind: the main list shows the newest day first, the custom query
    // the oldest. A day's lines follow the order of entry either way round.
    bool oldestFirst = false;
};
