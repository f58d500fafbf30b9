#pragma once

#include <QString>

#include "backup/legacyimport.h"
#include "backup/ui/tfrmmergewizard.h"

class QGroupBox;
class QRadioButton;

// The import wizard: page 0 chooses where the data come from and the file, page 1
// shows the progress of the import. The rules and every message are
// LegacyImport's; the window gathers the choice and shows progress.
class TfrmImport : public TfrmMergeWizard {
    Q_OBJECT
public:
    TfrmImport(TSystemController& controller, const QString& dataDir, QWidget* parent = nullptr);

    // The import's rules, for a test to point at its own helper programs.
    LegacyImport& Import() { return m_import; }

    // The menu command: refuses while the ledger holds records, else shows the
    // wizard modally; it is gone when this returns.
    static void ShowImport(TSystemController& controller, const QString& dataDir,
                           QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;

private:
    QGroupBox* BuildKinds();
    void ChooseKind(LegacyImport::Kind kind);
    void BeginImport();
    QString DialogFilterText() const;

    LegacyImport m_import;
    LegacyImport::Kind m_kind = LegacyImport::Kind::None;

    QGroupBox* gbSelectSource = nullptr;
    QRadioButton* rbFrom20 = nullptr;
    QRadioButton* rbFrom10 = nullptr;
    QRadioButton* rbFromDailyExpense = nullptr;
};
