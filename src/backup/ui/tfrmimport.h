#pragma once

#include <QString>

#include "backup/legacyimport.h"
#include "core/ui/tfrmbaseform.h"

class FileChoiceBox;
class MergeProgressPage;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The import wizard: page 0 chooses where the data come from and the file, page 1
// shows the progress of the import. The rules and every message are
// LegacyImport's; the window gathers the choice and shows progress.
class TfrmImport : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmImport(TSystemController& controller, const QString& dataDir, QWidget* parent = nullptr);

    // The import's rules, for a test to point at its own helper programs.
    LegacyImport& Import() { return m_import; }

    // The menu command: refuses while the ledger holds records, else shows the
    // wizard modally; it is gone when this returns.
    static void ShowImport(TSystemController& controller, const QString& dataDir,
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
    void ChooseKind(LegacyImport::Kind kind);
    void BeginImport();
    QString DialogFilterText() const;

    LegacyImport m_import;
    LegacyImport::Kind m_kind = LegacyImport::Kind::None;
    QString m_source;
    // While an import runs the window stays live but must not close or start another.
    bool m_running = false;

    QTabWidget* pcMain = nullptr;
    QGroupBox* gbSelectSource = nullptr;
    QRadioButton* rbFrom20 = nullptr;
    QRadioButton* rbFrom10 = nullptr;
    QRadioButton* rbFromDailyExpense = nullptr;
    FileChoiceBox* gbSelectFile = nullptr;
    QLineEdit* edtDataFile = nullptr;
    QPushButton* btnSelectFile = nullptr;
    MergeProgressPage* m_progressPage = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
};
