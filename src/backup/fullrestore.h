#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Replacing the live ledger by a backup. The running program holds data.dat open, so
// the backup is staged beside it and a small script swaps the files once the program
// has ended, then starts it again.
class FullRestore {
public:
    // Copies `source` to <dataDir>/tmp_data.dat (replacing an old one). False when it failed.
    static bool Stage(const QString& source, const QString& dataDir);
    // Writes <dataDir>/_deleteme.sh (POSIX sh) and starts it detached. The script waits until
    // process `pid` has ended, keeps the previous ledger as data.dat.bak (never deleted), moves
    // tmp_data.dat to data.dat, starts `program` with `arguments` (same --data-dir) and deletes
    // itself. False when the script could not be written or started.
    static bool StartSwap(const QString& dataDir, qint64 pid, const QString& program,
                          const QStringList& arguments);
};
