#pragma once

#include <QSqlDatabase>
#include <QStringList>

// What the program needs of a database file before it works on it: every table
// and column it reads or writes, and pages that SQLite can read. A file that opens
// but fails here (an empty file, another program's database, a ledger missing a
// table, a damaged file) would otherwise fail at the first statement of the login.
class StoreSchema {
public:
    // True when every table of the ledger is present with all of its columns.
    static bool HasLedgerTables(const QSqlDatabase& database);
    // What the file lacks: "TABLE" for a missing table, "TABLE.column" for a missing
    // column of a present table. Empty for a complete ledger.
    static QStringList MissingParts(const QSqlDatabase& database);
    // True when SQLite's quick check finds every page of the file readable and
    // consistent. Reads the whole file: for files that come from elsewhere.
    static bool PagesIntact(const QSqlDatabase& database);
    // The check of the live ledger at every start, in a time that does not grow
    // with the records: every table but the records checked page by page, the
    // records' table and its indexes down to their first pages. A damaged page
    // deeper in the records is reported by the statement that reads it.
    static bool OpensSoundly(const QSqlDatabase& database);
};
