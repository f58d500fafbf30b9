#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The running program as an update sees it: its executable, the process the swap
// script waits for, and how it is started again.
//
// Only a portable installation replaces itself: one whose executable's folder is
// writable by the user and holds data.dat. A program installed by a package lives
// in system folders that the package manager keeps; it is never written to.
class UpdateInstallation {
public:
    UpdateInstallation(const QString& executable, qint64 pid, const QStringList& restartArguments);
    // This process, started again on the same data folder.
    static UpdateInstallation OfThisProgram(const QString& dataDir);

    QString Executable() const { return m_executable; }
    QString Folder() const;
    qint64 Pid() const { return m_pid; }
    QStringList RestartArguments() const { return m_restartArguments; }

    bool IsPortable() const;
    // The downloaded program, staged beside the running one until it has ended.
    QString StagedPath() const;
    QString ScriptPath() const;
    QString KeptPath() const;  // the previous program, kept by the swap

private:
    QString m_executable;
    qint64 m_pid;
    QStringList m_restartArguments;
};
