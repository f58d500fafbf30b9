#pragma once

#include <QString>
#include <functional>

#include "backup/restoreplan.h"
#include "core/ui/tfrmbaseform.h"

class FileChoiceBox;
class MergeProgressPage;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The restore wizard: page 0 chooses the kind of restore and the backup file,
// page 1 shows the progress of an incremental restore. The rules and every
// message are RestorePlan's; the window gathers the choice and shows progress.
class TfrmRestoreDB : public TfrmBaseForm {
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

public slots:
    void reject() override;

protected:
    void DoLoadLanguage() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildChoicePage();
    void ShowPage(int page);
    void ChooseKind(RestorePlan::Kind kind);
    void BeginRestore();
    void RunFull();
    void RunIncremental();

    RestorePlan m_plan;
    RestorePlan::Kind m_kind = RestorePlan::Kind::None;
    QString m_source;
    // While a merge runs the window stays live but must not close or start another.
    bool m_running = false;

    QTabWidget* pcMain = nullptr;
    QGroupBox* gbSelectRestoreType = nullptr;
    QRadioButton* rbAllDb = nullptr;
    QRadioButton* rbIncrementRestore = nullptr;
    FileChoiceBox* gbSelectFile = nullptr;
    QLineEdit* edtDataFile = nullptr;
    QPushButton* btnSelectFile = nullptr;
    MergeProgressPage* m_progressPage = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
};
