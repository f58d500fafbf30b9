#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Copies of the open ledger. A copy is taken with SQLite's online backup from the
// program's own connection, so it is a consistent database also while the program
// writes, and it appears under its name only once it is complete.
class DatabaseBackup {
public:
    enum class Result { Done, TargetExists, Failed };
    // Copies the open ledger with SQLite's online backup API into a temporary file in the
    // target's folder, then renames it to `target`; never overwrites an existing file (also
    // not the live data.dat); the copy is readable by its owner only. `error` gets the reason.
    static Result Copy(const QSqlDatabase& live, const QString& target, QString* error = nullptr);
    // The safety copy taken before every merge: <dataDir>/backups/ledger-yyyyMMdd-HHmmss.dat
    // (a suffix -2, -3 ... when that name exists), keeping the newest 10. Returns its path;
    // throws QueryError when it cannot be written (then no merge may run).
    static QString SafetyCopy(const QSqlDatabase& live, const QString& dataDir,
                              const QDateTime& now);
};
