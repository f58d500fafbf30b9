/*
 * Runs the windowed backup: it asks the prompter for a file name, adds .dat when the name has
 * none, refuses a name that is taken, copies the open ledger with DatabaseBackup::Copy and reports
 * the outcome in a message box. Run calls ChooseTarget, TargetName and Copy in that order and
 * returns early on a cancelled dialog or a name already in use. Texts come from the BackupForm
 * section, with a built-in title and filter when those texts are empty.
 */
#include "backup/backupcommand.h"

#include <QDir>
#include <QFileInfo>

#include "backup/databasebackup.h"
#include "backup/dialogfilter.h"
#include "core/systemcontroller.h"

namespace {

const QString formSection = QStringLiteral("BackupForm");
const QString defaultExtension = QStringLiteral(".dat");
// The dialog still needs a title and a filter when no language text is there.
const QString defaultTitle = QStringLiteral("选择保存位置");
const QString defaultFilter = QStringLiteral("Ledgerwick Database Backup|*.dat");

// An empty language text, for instance from a missing key, falls back to the built-in one.
QString textOr(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

// A dangling link counts as present too: the copy would write through it.
bool isPresent(const QString& path)
{
    const QFileInfo target(path);
    return target.exists() || target.isSymLink();
}

}  // namespace

BackupCommand::BackupCommand(TSystemController& controller) : m_controller(controller) {}

void BackupCommand::Run()
{
    const QString chosen = ChooseTarget();
    // A cancelled dialog or a blank name ends the command without any message.
    if (chosen.trimmed().isEmpty()) {
        return;
    }
    const QString target = TargetName(chosen);
    // This early check warns before any copying starts; Copy refuses an existing name again on its
    // own.
    if (isPresent(target)) {
        m_controller.ShowWarn(m_controller.Text(formSection, QStringLiteral("FileExist")));
        return;
    }
    Copy(target);
}

QString BackupCommand::TargetName(const QString& chosenName)
{
    // Only the file name's suffix counts: "backup" becomes "backup.dat", while "notes.txt" is kept
    // as it is.
    if (QFileInfo(chosenName).suffix().isEmpty()) {
        return chosenName + defaultExtension;
    }
    return chosenName;
}

QString BackupCommand::ChooseTarget() const
{
    Prompter* prompter = m_controller.GetPrompter();
    // Without a prompter the name is empty, so Run ends silently.
    if (!prompter) {
        return {};
    }
    const QString title =
        textOr(m_controller.Text(formSection, QStringLiteral("TitleText")), defaultTitle);
    const QString filter =
        textOr(m_controller.Text(formSection, QStringLiteral("OpenDialogFilter")), defaultFilter);
    // The dialog opens in the home folder, and the filter text is converted into the dialog's own
    // filter form.
    return prompter->getSaveFileName(title, QDir::homePath(),
                                     DialogFilter::FromLanguageText(filter));
}

void BackupCommand::Copy(const QString& target)
{
    // No reason is asked for here; each outcome shows a fixed message.
    switch (DatabaseBackup::Copy(m_controller.Connection(), target)) {
        case DatabaseBackup::Result::Done:
            m_controller.ShowOk(m_controller.Text(formSection, QStringLiteral("BackSucc")));
            return;
        case DatabaseBackup::Result::TargetExists:
            // Created by someone else between the check and the copy: still never overwritten.
            m_controller.ShowWarn(m_controller.Text(formSection, QStringLiteral("FileExist")));
            return;
        case DatabaseBackup::Result::Failed:
            m_controller.ShowWarn(m_controller.Text(formSection, QStringLiteral("BackError")));
            return;
    }
}
