#pragma once

#include <QString>
#include <functional>

#include "core/ui/tfrmbaseform.h"

class FileChoiceBox;
class MergeProgressPage;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct MergeProgress;

// The wizards that merge a chosen file into the ledger (restore, import of an
// earlier version): page 0 chooses a kind and the file, page 1 shows the merge's
// progress. While a merge runs the window stays live but neither closes nor
// starts another; Browse waits until a kind is chosen.
class TfrmMergeWizard : public TfrmBaseForm {
    Q_OBJECT
public slots:
    void reject() override;

protected:
    static constexpr int ChoicePage = 0;
    static constexpr int ProgressPage = 1;

    // `section`: the language file's section of the heir's texts.
    TfrmMergeWizard(TSystemController& controller, const QString& section, QWidget* parent);

    // Lays out the pages: the heir's group of kinds above the file's group. Next
    // runs `begin`.
    void BuildWizard(QGroupBox* kinds, const std::function<void()>& begin);
    // The texts the wizards share, from the heir's section; Next's caption the
    // heir's own.
    void LoadWizardTexts(const QString& nextCaption);
    // Page 0 or 1; Prev only on page 1, Next only on page 0.
    void ShowPage(int page);
    // A kind was chosen: Browse asks with these file types.
    void KindChosen(const QString& dialogFilter);
    // True when Next may begin: the choice page shows and no merge runs.
    bool MayBegin() const;
    // Shows the progress page and runs `merge`, which answers whether it was done;
    // then the wizard closes.
    void RunMerge(const std::function<bool(const MergeProgress&)>& merge);

    void closeEvent(QCloseEvent* event) override;

    const QString& Source() const { return m_source; }
    MergeProgressPage* ProgressPageWidget() const { return m_progressPage; }

    QTabWidget* pcMain = nullptr;
    FileChoiceBox* gbSelectFile = nullptr;
    QLineEdit* edtDataFile = nullptr;
    QPushButton* btnSelectFile = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

private:
    const QString m_section;
    MergeProgressPage* m_progressPage = nullptr;
    QString m_source;
    bool m_running = false;
};
