#pragma once

#include <QByteArray>
#include <QString>

class UpdateInstallation;

// Putting a downloaded program in place of the running one. A download is taken
// only when it is exactly what the configuration file announced (its size and
// SHA-256); it is staged beside the running program, made executable only then,
// and a script swaps it in once the program has ended.
class UpdateSwap {
public:
    // True when `content` has the announced size and SHA-256 (64 hexadecimal
    // digits, either case). A missing announcement matches nothing.
    static bool Matches(const QByteArray& content, qint64 size, const QString& sha256);
    // Writes the staged program (replacing an old one), readable and writable by
    // its owner while written, and gives it the running program's permissions once
    // it is complete. False, and nothing staged, when it failed.
    static bool Stage(const UpdateInstallation& installation, const QByteArray& content);
    static void RemoveStaged(const UpdateInstallation& installation);
    // Writes _deleteme.sh beside the program and starts it. The script waits until
    // the program's process has ended, keeps the previous program as <name>.bak,
    // moves the staged one in its place, starts the program again (with the old
    // one when the swap failed) and deletes itself.
    static bool StartSwap(const UpdateInstallation& installation);
};
