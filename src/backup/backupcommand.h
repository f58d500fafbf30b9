#pragma once

#include <QString>

class TSystemController;

// The backup command: asks where to save the backup, never overwrites a file
// that is already there, copies the open ledger to the new file and tells the
// user how it went. Nothing is kept between two backups.
class BackupCommand {
public:
    explicit BackupCommand(TSystemController& controller);

    void Run();

    // The file a chosen name stands for: ".dat" is appended to a name without an
    // extension, as the save dialog's default extension.
    static QString TargetName(const QString& chosenName);

private:
    QString ChooseTarget() const;
    void Copy(const QString& target);

    TSystemController& m_controller;
};
