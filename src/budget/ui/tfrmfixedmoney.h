#pragma once

#include <QString>

#include "budget/tfixedmoneylist.h"
#include "core/ui/tfrmbaseaddform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class MoneyEdit;
class WholeNumberEdit;

// The fixed money dialog: the fixed incomes and payouts of one user in a list, one
// of them in the editor below. It gathers the editor's values and shows the
// results; the rules are TFixedMoneyList's.
class TfrmFixedMoney : public TfrmBaseAddForm {
    Q_OBJECT
public:
    // `showAll`: every amount of the user, not only those he set himself.
    TfrmFixedMoney(TSystemController& controller, const QString& userName, bool showAll,
                   QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override;
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override;
    void DoSetState(quint8 state) override;
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadList();
    // The kind decides what the number editor takes and whether a yearly amount
    // may be spread; while adding the number starts at this month or year.
    void ApplyTypeRule();
    void ApplySpreadRule();
    bool Spreading() const;
    TFixedMoneyInfo EnteredValues() const;
    TFixedMoneyInfo FocusedLine() const;
    // Shows the message of the first missing value, puts the focus on its control
    // and abandons the save.
    void CheckEntry(const TFixedMoneyInfo& entry);
    QWidget* ControlOf(TFixedMoneyList::Field field) const;

    TFixedMoneyList m_list;

    QLabel* lbType = nullptr;
    QComboBox* cbType = nullptr;
    QLabel* lbExpenseType = nullptr;
    QComboBox* cbExpenseType = nullptr;
    QLabel* lbYear = nullptr;
    WholeNumberEdit* edtYear = nullptr;
    QCheckBox* ckbSetToEveryMonth = nullptr;
    QLabel* lbMoney = nullptr;
    MoneyEdit* edtMoney = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
};

// Shows the fixed money dialog for `userName` modally. The main window's menu
// shows the user the amounts he set himself (`showAll` false); the user
// administration shows every amount of the selected user (`showAll` true).
void ShowFixedMoney(TSystemController& controller, const QString& userName, bool showAll,
                    QWidget* parent = nullptr);
