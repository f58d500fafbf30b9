/*
 * Stages a backup as tmp_data.dat beside the live ledger and starts a detached shell script that
 * swaps it in once the running process has ended. Stage has to succeed first: the script changes
 * files only when tmp_data.dat exists, so without it the script only starts the program again.
 * Both functions and the script text share the fixed file names below and the data folder in which
 * all of them live.
 */
#include "backup/fullrestore.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "backup/backupfile.h"
#include "core/swapscript.h"

namespace {

// The script text spells this name literally, so both have to change together.
const QString StagedName = QStringLiteral("tmp_data.dat");
const QString ScriptName = QStringLiteral("_deleteme.sh");

// QSaveFile writes into a temporary and gives it the name `to` only on commit, so a failed copy
// never leaves a partial file under that name.
bool copyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Set before any data is written, so the copy is never readable by others, not even while it
    // is being written.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray block;
    // Reads in blocks of 1 << 20 = 1048576 bytes. An empty block ends the loop both at end of file
    // and on a read error, which is why the error is checked after the loop.
    while (!(block = source.read(1 << 20)).isEmpty()) {
        if (target.write(block) != block.size()) {
            target.cancelWriting();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

QString swapScript(const QString& dataDir, qint64 pid, const QString& program,
                   const QStringList& arguments)
{
    QStringList command{SwapScript::ShellQuoted(program)};
    for (const QString& argument : arguments) {
        command << SwapScript::ShellQuoted(argument);
    }
    // Made absolute, so the script's cd and its own path do not depend on the directory the script
    // is started from.
    const QString folder = QDir(dataDir).absolutePath();
    // The order of steps keeps the old ledger. An earlier data.dat.bak and its -journal, -wal and
    // -shm files move to a timestamped name, data.dat is linked or copied to data.dat.bak, and the
    // old journal files follow it. Only then does tmp_data.dat replace data.dat. Any failed keep
    // step sets kept=no and skips the swap. The program is started again in every case, and the
    // exit status tells whether the swap happened.
    const QString script = QStringLiteral(
        "#!/bin/sh\n"
        "# Puts a restored ledger in place once Ledgerwick has ended, then starts it again.\n"
        "folder=%1\n"
        "script=%2\n"
        "pid=%3\n"
        "\n"
        "%5"
        "\n"
        "swapped=no\n"
        "if cd \"$folder\" && [ -f tmp_data.dat ]; then\n"
        "    kept=yes\n"
        "    # A ledger kept by an earlier restore is kept too, under its own name.\n"
        "    if [ -e data.dat.bak ]; then\n"
        "        older=\"data.dat.bak-$(date +%Y%m%d-%H%M%S)-$$\"\n"
        "        if mv data.dat.bak \"$older\"; then\n"
        "            for suffix in -journal -wal -shm; do\n"
        "                if [ -e \"data.dat.bak$suffix\" ]; then\n"
        "                    mv \"data.dat.bak$suffix\" \"$older$suffix\"\n"
        "                fi\n"
        "            done\n"
        "        else\n"
        "            kept=no\n"
        "        fi\n"
        "    fi\n"
        "    if [ \"$kept\" = yes ] && [ -f data.dat ]; then\n"
        "        # A hard link keeps the old ledger without a moment in which data.dat\n"
        "        # is missing; a copy where the file system has no links.\n"
        "        ln data.dat data.dat.bak 2>/dev/null || cp -p data.dat data.dat.bak || kept=no\n"
        "    fi\n"
        "    if [ \"$kept\" = yes ]; then\n"
        "        # A journal left beside the old ledger belongs to it, never to the new one.\n"
        "        for suffix in -journal -wal -shm; do\n"
        "            if [ -e \"data.dat$suffix\" ]; then\n"
        "                mv -f \"data.dat$suffix\" \"data.dat.bak$suffix\"\n"
        "            fi\n"
        "        done\n"
        "        mv -f tmp_data.dat data.dat && swapped=yes\n"
        "    fi\n"
        "fi\n"
        "\n"
        "# Started again in any case, with the restored ledger or, when the old one\n"
        "# could not be kept, with the old one.\n"
        "%4 </dev/null >/dev/null 2>&1 &\n"
        "rm -f -- \"$script\"\n"
        "[ \"$swapped\" = yes ]\n");
    // One pass, so that a % in a path is never taken for a placeholder.
    return script.arg(
        SwapScript::ShellQuoted(folder), SwapScript::ShellQuoted(QDir(folder).filePath(ScriptName)),
        QString::number(pid), command.join(QLatin1Char(' ')), SwapScript::WaitForProcessLines());
}

}  // namespace

bool FullRestore::Stage(const QString& source, const QString& dataDir)
{
    // Only a ledger of ours is staged, and only when the copy is one too: what
    // replaces the live ledger must open as one. The live ledger itself is open
    // and may be written while it is copied.
    if (BackupFile::IsLiveLedger(source, dataDir) || !BackupFile::IsLedger(source)) {
        return false;
    }
    // The copy gets a .part name and is checked before it takes the staged name, so the script
    // never finds an unfinished or unchecked tmp_data.dat.
    const QString staged = QDir(dataDir).filePath(StagedName);
    const QString copying = staged + QStringLiteral(".part");
    // Clears a .part left behind by an earlier failed attempt.
    QFile::remove(copying);
    if (!copyWhole(source, copying) || !BackupFile::IsLedger(copying)) {
        QFile::remove(copying);
        return false;
    }
    // POSIX rename replaces an existing tmp_data.dat in one step, whereas QFile::rename refuses
    // when the target exists.
    if (::rename(QFile::encodeName(copying).constData(), QFile::encodeName(staged).constData()) !=
        0) {
        QFile::remove(copying);
        return false;
    }
    return true;
}

bool FullRestore::StartSwap(const QString& dataDir, qint64 pid, const QString& program,
                            const QStringList& arguments)
{
    // kill -0 with 0 or a negative number asks about a whole process group.
    if (pid <= 0) {
        return false;
    }
    const QString path = QDir(dataDir).absoluteFilePath(ScriptName);
    return SwapScript::WriteAndStart(path, swapScript(dataDir, pid, program, arguments).toUtf8(),
                                     QDir(dataDir).absolutePath());
}
