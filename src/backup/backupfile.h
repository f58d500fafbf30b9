#pragma once

#include <QString>

// What a file chosen for a restore is: a ledger of ours, or the live ledger itself.
class BackupFile {
public:
    // True when `path` opens read-only as an SQLite database of our schema (StoreSchema in
    // src/core/storeschema.h: HasLedgerTables and PagesIntact); never changes the file.
    static bool IsLedger(const QString& path);
    // True when `path` names the live ledger <dataDir>/data.dat, in any letter case, through
    // any symlink or relative form.
    static bool IsLiveLedger(const QString& path, const QString& dataDir);
};
