/*
 * Describes the running program for an update: its absolute executable path, its process id and
 * the arguments that start it again. Every path the swap needs is derived from these.
 * OfThisProgram fills them from the running process. IsPortable decides whether replacing the
 * program is allowed at all. StagedPath, ScriptPath and KeptPath all lie in the executable's
 * folder, so the swap only moves files within that one folder.
 */
#include "update/updateinstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

UpdateInstallation::UpdateInstallation(const QString& executable, qint64 pid,
                                       const QStringList& restartArguments)
    : m_executable(QFileInfo(executable).absoluteFilePath()),
      m_pid(pid),
      m_restartArguments(restartArguments)
{
}

UpdateInstallation UpdateInstallation::OfThisProgram(const QString& dataDir)
{
    return UpdateInstallation(QCoreApplication::applicationFilePath(),
                              QCoreApplication::applicationPid(),
                              {QStringLiteral("--data-dir"), QDir(dataDir).absolutePath()});
}

QString UpdateInstallation::Folder() const
{
    return QFileInfo(m_executable).absolutePath();
}

bool UpdateInstallation::IsPortable() const
{
    const QFileInfo folder(Folder());
    // All four conditions must hold. For example, a writable folder without data.dat counts as a
    // packaged installation and is never written to.
    return folder.isDir() && folder.isWritable() &&
           QFileInfo(QDir(Folder()).filePath(QStringLiteral("data.dat"))).isFile() &&
           QFileInfo(m_executable).isFile();
}

QString UpdateInstallation::StagedPath() const
{
    // For /opt/x/ledger this gives /opt/x/tmp_ledger, in the same folder as the program it will
    // replace.
    return QDir(Folder()).filePath(QStringLiteral("tmp_") + QFileInfo(m_executable).fileName());
}

QString UpdateInstallation::ScriptPath() const
{
    return QDir(Folder()).filePath(QStringLiteral("_deleteme.sh"));
}

QString UpdateInstallation::KeptPath() const
{
    return m_executable + QStringLiteral(".bak");
}
