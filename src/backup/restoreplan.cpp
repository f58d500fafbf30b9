/*
 * Drives a restore chosen in the restore form. CheckChoice checks the selection; RunFull stages
 * the source file in the data folder and starts a swap that restarts this program on it;
 * RunIncremental merges the source by the restore rules. Both runs first refuse the live ledger
 * and any file that is not a ledger, and every message is shown through the controller.
 */
#include "backup/restoreplan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "backup/backupfile.h"
#include "backup/fullrestore.h"
#include "backup/mergeengine.h"
#include "backup/mergeprogress.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"

namespace {

const QString formSection = QStringLiteral("RestoreForm");
// The name under which the staged copy is removed from the data folder when the swap cannot start.
const QString stagedFileName = QStringLiteral("tmp_data.dat");

}  // namespace

RestorePlan::Restart RestorePlan::Restart::OfThisProgram(const QString& dataDir)
{
    // This process's id, this executable, and arguments that start it again on the same data
    // folder.
    return {QCoreApplication::applicationPid(),
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--data-dir"), dataDir}};
}

RestorePlan::RestorePlan(TSystemController& controller, const QString& dataDir)
    : m_controller(controller), m_dataDir(dataDir)
{
}

bool RestorePlan::CheckChoice(Kind kind, const QString& source) const
{
    if (kind == Kind::None) {
        Warn("RestoreDB_NotSelectSourceType");
        return false;
    }
    if (source.isEmpty()) {
        Warn("RestoreDB_NotSelectDataFile");
        return false;
    }
    return true;
}

RestorePlan::Outcome RestorePlan::RunFull(const QString& source, const Restart& restart)
{
    if (!AcceptSource(source)) {
        return Outcome::Refused;
    }
    if (!FullRestore::Stage(source, m_dataDir)) {
        ShowFullRestoreFailed();
        return Outcome::Failed;
    }
    if (!FullRestore::StartSwap(m_dataDir, restart.pid, restart.program, restart.arguments)) {
        // Without the script nobody would ever swap the staged copy in.
        QFile::remove(QDir(m_dataDir).filePath(stagedFileName));
        ShowFullRestoreFailed();
        return Outcome::Failed;
    }
    m_controller.ShowOk(FormText("AllDBRestoreSucc"));
    return Outcome::Done;
}

RestorePlan::Outcome RestorePlan::RunIncremental(const QString& source,
                                                 const MergeProgress& progress)
{
    if (!AcceptSource(source)) {
        return Outcome::Refused;
    }
    bool changed = false;
    try {
        MergeEngine engine(m_controller);
        changed = engine.Merge(source, MergeEngine::RestoreRules(), progress);
    } catch (const QueryError& error) {
        // No safety copy, or a statement refused: the merge ran in one transaction
        // and nothing of it stayed.
        m_controller.ShowError(error.message());
        return Outcome::Failed;
    }
    // The main window reloads only when rows were written; the success message is shown either
    // way.
    if (changed) {
        m_controller.NotifyMainReload();
    }
    m_controller.ShowOk(FormText("RestoreSucc"));
    return Outcome::Done;
}

bool RestorePlan::AcceptSource(const QString& source) const
{
    // The live ledger is refused before the format check: it is a ledger, and
    // chosen under another letter case it may not even open.
    if (BackupFile::IsLiveLedger(source, m_dataDir)) {
        // The live ledger gets the same warning as no file chosen at all.
        Warn("RestoreDB_NotSelectDataFile");
        return false;
    }
    if (!BackupFile::IsLedger(source)) {
        Warn("RestoreDB_DataFileFormatError");
        return false;
    }
    return true;
}

void RestorePlan::ShowFullRestoreFailed()
{
    m_controller.ShowError(FormText("AllDBRestoreError"));
}

void RestorePlan::Warn(const char* systemMessage) const
{
    m_controller.ShowWarn(m_controller.SystemMessage(QString::fromLatin1(systemMessage)));
}

QString RestorePlan::FormText(const char* name) const
{
    // Form texts come from the RestoreForm section; Warn instead looks up system messages by key.
    return m_controller.Text(formSection, QString::fromLatin1(name));
}
