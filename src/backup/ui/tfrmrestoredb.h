#pragma once

#include <QString>
#include <functional>

#include "backup/restoreplan.h"
#include "backup/ui/tfrmmergewizard.h"

class QGroupBox;
class QRadioButton;

// The restore wizard: page 0 chooses the kind of restore and the backup file,
// page 1 shows the progress of an incremental restore. The rules and every
// message are RestorePlan's; the window gathers the choice and shows progress.
class TfrmRestoreDB : public TfrmMergeWizard {
    Q_OBJECT
public:
    TfrmRestoreDB(TSystemController& controller, const QString& dataDir, QWidget* parent = nullptr);

    // Ends the program after a full restore has been staged, so that the swap
    // script can replace the ledger: the event loops end and the ledger is closed
    // on the way out. Tests put something harmless here.
    std::function<void()> QuitApplication;
    // Whom the swap script waits for and starts again.
    RestorePlan::Restart Restart;

    // Shows the wizard modally; it is gone when this returns.
    static void ShowRestoreDB(TSystemController& controller, const QString& dataDir,
                              QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;

private:
    QGroupBox* BuildKinds();
    void ChooseKind(RestorePlan::Kind kind);
    void BeginRestore();
    void RunFull();

    RestorePlan m_plan;
    RestorePlan::Kind m_kind = RestorePlan::Kind::None;

    QGroupBox* gbSelectRestoreType = nullptr;
    QRadioButton* rbAllDb = nullptr;
    QRadioButton* rbIncrementRestore = nullptr;
};
