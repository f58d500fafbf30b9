#pragma once

#include <QByteArray>
#include <QString>

// What the two swap scripts share (the full restore's and the update's): a file
// of the running program can only be replaced once the program has ended, so a
// small POSIX shell script waits for it, swaps the staged file in and starts the
// program again.
class SwapScript {
public:
    // A word of the shell that stands for `text` exactly, whatever it holds.
    static QString ShellQuoted(const QString& text);
    // Shell lines that wait until the process whose number is in $pid has ended.
    static QString WaitForProcessLines();
    // Writes `content` under `path` all at once, readable and writable by its
    // owner only: the file is complete under its name, or the old one stays.
    static bool WriteWhole(const QString& path, const QByteArray& content);
    // Writes the script under `path`, readable by its owner only, and starts it
    // with /bin/sh, detached, in `workingDir`. False when either failed.
    static bool WriteAndStart(const QString& path, const QByteArray& content,
                              const QString& workingDir);
};
