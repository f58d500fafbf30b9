#pragma once

#include <QString>

#include "budget/tfundwarninglist.h"
#include "core/ui/tfrmbaseaddform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class MoneyEdit;
class WholeNumberEdit;

// The fund warning dialog: the monthly limits of one user in a list, one of them
// in the editor below. It gathers the editor's values and shows the results; the
// rules are TFundWarningList's.
class TfrmWarningMoney : public TfrmBaseAddForm {
    Q_OBJECT
public:
    // `showAll`: every limit of the user, not only those he set himself.
    TfrmWarningMoney(TSystemController& controller, const QString& userName, bool showAll,
                     QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override;
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadList();
    void ApplyTypeRule();
    void SetToday();
    TWarningMoneyInfo EnteredValues() const;
    TWarningMoneyInfo FocusedLine() const;
    // Shows the message of the first missing value, puts the focus on its control
    // and abandons the save.
    void CheckEntry(const TWarningMoneyInfo& entry);
    QWidget* ControlOf(TFundWarningList::Field field) const;

    TFundWarningList m_list;

    QLabel* lbType = nullptr;
    QComboBox* cbType = nullptr;
    QLabel* lbYear = nullptr;
    WholeNumberEdit* edtYear = nullptr;
    QLabel* lbMonth = nullptr;
    WholeNumberEdit* edtMonth = nullptr;
    QLabel* lbOperation = nullptr;
    QComboBox* cbOperation = nullptr;
    QLabel* lbMoney = nullptr;
    MoneyEdit* edtMoney = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
};

// Shows the fund warning dialog for `userName` modally. The main window's menu
// shows the user his own limits (`showAll` false); the user administration shows
// every limit of the selected user (`showAll` true).
void ShowWarningMoney(TSystemController& controller, const QString& userName, bool showAll,
                      QWidget* parent = nullptr);
