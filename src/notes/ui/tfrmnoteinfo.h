#pragma once

#include "core/ui/tfrmbaseform.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The note window: enters a new note, changes one or shows one. Saving stores the
// note and closes the window accepted; the notebook then lists its notes anew.
class TfrmNoteInfo : public TfrmBaseForm {
    Q_OBJECT
public:
    enum class Mode { Add, Change, View };

    // `noteId` names the note to change or show; it is not used for adding.
    TfrmNoteInfo(TSystemController& controller, Mode mode, int noteId = 0,
                 QWidget* parent = nullptr);

    Mode WindowMode() const { return m_mode; }

protected:
    void DoLoadLanguage() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QLayout* BuildButtons();
    void ShowNote();
    void ShowNewNote();
    void ShowStoredNote();
    void EnableAlarmPickers();
    void LockForViewing();
    void Save();

    Mode m_mode;
    int m_noteId;
    QGroupBox* gbInfo = nullptr;
    QLabel* lbDate = nullptr;
    QDateTimeEdit* dtpDate = nullptr;
    QPlainTextEdit* memoNotes = nullptr;
    QCheckBox* ckbIsAlarm = nullptr;
    QLabel* lbAlarmStart = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QLabel* lbAlarmEnd = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};
