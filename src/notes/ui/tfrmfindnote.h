#pragma once

#include "notes/notesearch.h"
#include "core/ui/tfrmbaseform.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The search window of the notebook: a range of note dates, a keyword and,
// optionally, a range the notes' alarm periods must meet. Find closes the window
// accepted with the search in Search().
class TfrmFindNote : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmFindNote(TSystemController& controller, QWidget* parent = nullptr);

    // The search built by the last Find.
    const NoteSearch& Search() const { return m_search; }

protected:
    void DoLoadLanguage() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QLayout* BuildButtons();
    void ShowDefaults();
    void EnableAlarmRange();
    void Find();

    NoteSearch m_search;
    QGroupBox* gbInfo = nullptr;
    QLabel* lbStart = nullptr;
    QDateEdit* dtpStart = nullptr;
    QLabel* lbEnd = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLabel* lbKeyWords = nullptr;
    QLineEdit* edtKeyWords = nullptr;
    QCheckBox* ckbOnlyAlarm = nullptr;
    QLabel* lbAlarmStart = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QLabel* lbAlarmEnd = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnClose = nullptr;
};
