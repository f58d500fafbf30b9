/*
 * Shared pieces of the swap scripts: quoting for the shell, a wait loop on a process number, and
 * writing and launching the script. The wait polls every 0.2 seconds until the process is gone or
 * only a zombie remains. WriteWhole goes through QSaveFile, so an interrupted write leaves any
 * earlier file in place.
 */
#include "core/swapscript.h"

#include <QProcess>
#include <QSaveFile>

QString SwapScript::ShellQuoted(const QString& text)
{
    // Inside single quotes nothing is special; a quote itself is closed,
    // escaped and reopened.
    QString quoted = text;
    // Example: it's becomes 'it'\''s', which the shell reads back as it's.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SwapScript::WaitForProcessLines()
{
    // kill -0 tests that the number still exists; on systems with /proc, a state field Z counts as
    // ended.
    return QStringLiteral(
        "running() {\n"
        "    kill -0 \"$pid\" 2>/dev/null || return 1\n"
        "    # A process that has ended but was not yet reaped holds no file any more.\n"
        "    if [ -r \"/proc/$pid/stat\" ]; then\n"
        "        state=$(sed 's/.*) //' \"/proc/$pid/stat\" | cut -c1)\n"
        "        [ \"$state\" != Z ] || return 1\n"
        "    fi\n"
        "    return 0\n"
        "}\n"
        "\n"
        "while running; do sleep 0.2; done\n");
}

bool SwapScript::WriteWhole(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Permissions are set before commit, so the file appears under its name already restricted.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // On a short write commit() is never reached, and QSaveFile discards the temporary file.
    return file.write(content) == content.size() && file.commit();
}

bool SwapScript::WriteAndStart(const QString& path, const QByteArray& content,
                               const QString& workingDir)
{
    if (!WriteWhole(path, content)) {
        return false;
    }
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    // The script is given to sh as an argument, so it needs no execute permission.
    process.setArguments({path});
    process.setWorkingDirectory(workingDir);
    // All three streams go to the null device, so the script holds none of the program's own.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
