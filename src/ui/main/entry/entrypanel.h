#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/money.h"
#include "ledger/tmoneytypeinfo.h"
#include "ledger/ui/recordfieldcontrols.h"

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSystemController;

// The entry panel at the bottom of the main window (plRightBottom): record type,
// money type, amount, date, category, remark and OK. A record always goes into
// the shown user's ledger and passes the budget check before it is stored.
//
// The category is chosen in one of three input modes (the option InputMode):
// 0 the selection dialog behind edtExpenseType, 1 the indented drop-down list
// cbInputMode, 2 the quick search edtInputMode with its grid dbgExpenseType.
// Only the current mode's input is shown; the chosen category is the Id it
// holds, empty when none is chosen. The rules come from EntryRules.
//
// Keys handled here: Enter in edtMoney (the mode's way to a category), in
// dtpInputDate (on to the category), in edtExpenseType (on to the remark once
// chosen), in edtRemark (OK); "+" in edtExpenseType; Esc, Enter, Up and Down in
// edtInputMode; Enter, Tab and Esc in the search grid. F2 and F3 belong to the
// main window, which calls NextType and NextMoneyType.
class EntryPanel : public QWidget, private RecordFieldControls {
    Q_OBJECT
public:
    static constexpr int SearchGridHeight = 200;

    explicit EntryPanel(TSystemController& controller, QWidget* parent = nullptr);
    ~EntryPanel() override;

    // Records go into this user's ledger; his money types and categories are loaded.
    void SetShownUser(const QString& user);
    QString ShownUser() const { return m_shownUser; }
    // Fills cbMoneyType with the shown user's money types, one preselected by
    // EntryRules; none selected only when he has none.
    void LoadMoneyTypes();
    // The selected item's money type, or an empty one.
    TMoneyTypeInfo SelectedMoneyType() const;

    // Selects the record type (0 income, 1 payout) and rebuilds the category input.
    void SetType(int position);
    int Type() const;
    // Shows the category input of mode 0, 1 or 2 for the selected type; the
    // chosen category is forgotten.
    void SetInputMode(int mode);
    int InputMode() const { return m_inputMode; }
    // The Id the current mode's input holds; empty when none is chosen.
    QString ChosenCategoryId() const;

    // Empties amount, category and remark and sets the date to today; type and
    // money type stay.
    void ResetEntry();
    void FocusAmount();
    // F2: the next record type, after the last the first.
    void NextType();
    // F3: the next money type, after the last the first.
    void NextMoneyType();
    void SetOkEnabled(bool enabled);
    void HideSearchGrid();
    bool IsSearchGridShown() const;
    void ReloadTexts();

    // btnOK: checks the entry and books it. True when the record was stored;
    // a refusal leaves every value in place.
    bool AddRecord();

signals:
    // A record of this type ("0" or "1") was stored.
    void recordAdded(const QString& type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadInitialState();
    void TypeChanged();
    void ShowInputOfMode();
    QWidget* CategoryInput() const;
    void SetChosenId(QWidget* input, const QString& id);

    // Input mode 0.
    void ChooseCategory();
    void ShowPrompt();
    // Input mode 2.
    void ShowSearchGrid();
    void FilterSearchGrid(const QString& text);
    void FocusSearchGrid();
    void TakeSearchRow();
    void WatchWindow();
    void FocusChanged(QWidget* now);

    bool MoneyKey(QKeyEvent* event);
    bool ExpenseTypeKey(QKeyEvent* event);
    bool InputModeKey(QKeyEvent* event);
    bool SearchGridKey(QKeyEvent* event);

    QString Text(const QString& element) const;
    // Runs a command of an event handler: an abandoned command ends quietly, a
    // failed statement shows its message. True when it ran through.
    bool Run(const std::function<void()>& command);

    TSystemController& m_controller;
    QString m_shownUser;
    int m_inputMode = 0;
    QPointer<QWidget> m_watchedWindow;
    bool m_keepGridHidden = false;

    QComboBox* cbInputMode = nullptr;
    QLineEdit* edtInputMode = nullptr;
    QPushButton* btnOK = nullptr;
    // Shown over the window while searching, so it lives on the window.
    QPointer<QTableWidget> dbgExpenseType;
};
