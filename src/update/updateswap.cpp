/*
 * Checks, stages and swaps in a downloaded program. Matches must approve the content first. Stage
 * then writes it beside the running executable. StartSwap writes and launches a shell script that
 * waits for the process to end, keeps the old executable, moves the staged one in and restarts the
 * program. RemoveStaged discards a staged file that will not be used. Every path comes from
 * UpdateInstallation.
 */
#include "update/updateswap.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include "core/swapscript.h"
#include "update/updateinstallation.h"

namespace {

QString swapScript(const UpdateInstallation& installation)
{
    // The restart command is the executable followed by each restart argument, each quoted for the
    // shell and joined by spaces.
    QStringList command{SwapScript::ShellQuoted(installation.Executable())};
    for (const QString& argument : installation.RestartArguments()) {
        command << SwapScript::ShellQuoted(argument);
    }
    // Placeholders %1 to %8 are the program, staged, kept and script paths, the process id,
    // SwapScript's waiting lines, the folder to start in and the restart command. The script exits
    // with status zero only when the swap happened.
    const QString script = QStringLiteral(
        "#!/bin/sh\n"
        "# Puts a downloaded Ledgerwick in place once the running one has ended, then\n"
        "# starts it again.\n"
        "program=%1\n"
        "staged=%2\n"
        "kept=%3\n"
        "script=%4\n"
        "pid=%5\n"
        "\n"
        "%6"
        "\n"
        "swapped=no\n"
        "if [ -f \"$staged\" ]; then\n"
        "    # A hard link keeps the previous program without a moment in which the\n"
        "    # program is missing; a copy where the file system has no links.\n"
        "    if ln -f \"$program\" \"$kept\" 2>/dev/null || cp -pf \"$program\" \"$kept\"; then\n"
        "        mv -f \"$staged\" \"$program\" && swapped=yes\n"
        "    fi\n"
        "fi\n"
        "\n"
        "# Started again in any case: the new program, or the old one when the swap failed.\n"
        "cd %7 && %8 </dev/null >/dev/null 2>&1 &\n"
        "rm -f -- \"$script\"\n"
        "[ \"$swapped\" = yes ]\n");
    // One pass, so that a % in a path is never taken for a placeholder.
    return script.arg(SwapScript::ShellQuoted(installation.Executable()),
                      SwapScript::ShellQuoted(installation.StagedPath()),
                      SwapScript::ShellQuoted(installation.KeptPath()),
                      SwapScript::ShellQuoted(installation.ScriptPath()),
                      QString::number(installation.Pid()), SwapScript::WaitForProcessLines(),
                      SwapScript::ShellQuoted(installation.Folder()),
                      command.join(QLatin1Char(' ')));
}

}  // namespace

bool UpdateSwap::Matches(const QByteArray& content, qint64 size, const QString& sha256)
{
    // Rejected before hashing: a size of zero or less, a digest of any length other than 64, or
    // content of another length (an announced 1000 bytes against a 999-byte download).
    if (size <= 0 || sha256.size() != 64 || content.size() != size) {
        return false;
    }
    const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    // Compared without regard to case, so an upper-case announcement matches the lower-case hex
    // from toHex.
    return QString::fromLatin1(digest.toHex()).compare(sha256, Qt::CaseInsensitive) == 0;
}

bool UpdateSwap::Stage(const UpdateInstallation& installation, const QByteArray& content)
{
    const QString staged = installation.StagedPath();
    // Any staged file left from an earlier attempt is removed first, so the new content replaces
    // it.
    QFile::remove(staged);
    if (!SwapScript::WriteWhole(staged, content)) {
        return false;
    }
    // The running program's permissions plus owner read, write and execute. For example, 0755
    // stays 0755 and 0555 becomes 0755.
    const QFileDevice::Permissions running = QFile::permissions(installation.Executable()) |
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner;
    if (!QFile::setPermissions(staged, running)) {
        // A staged file that could not be made executable is removed, so Stage's false always
        // means nothing is staged.
        QFile::remove(staged);
        return false;
    }
    return true;
}

void UpdateSwap::RemoveStaged(const UpdateInstallation& installation)
{
    QFile::remove(installation.StagedPath());
}

bool UpdateSwap::StartSwap(const UpdateInstallation& installation)
{
    // kill -0 with 0 or a negative number asks about a whole process group.
    if (installation.Pid() <= 0) {
        // Refused before anything is written, so no script exists for such a process id.
        return false;
    }
    // The script is written in the program's folder and started there.
    return SwapScript::WriteAndStart(installation.ScriptPath(), swapScript(installation).toUtf8(),
                                     installation.Folder());
}
