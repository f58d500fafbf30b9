#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/money.h"
#include "ledger/texpensetypeinfo.h"
#include "core/ui/tfrmbasemaintainform.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class TExpenseType;

// The category trees of the logged-in user and of every user he may see (one tab
// each), both types and all levels, with the focused category's details on the
// right. New categories go beside or below the focused one (cbNodeType); the top
// nodes "Income" and "Payout" are no categories and cannot be changed. The store
// rules are TExpenseType's; ckbDeleteDetail decides whether records protect their
// category. It shows the option cDeleteDetail (on unless the user switched it
// off), and a click on it is remembered there at once.
//
// Closing after a change makes the main window reload; a dialog opened from the
// category selection (tag 1) also tells it to reload (expenseTypesChanged).
class TfrmExpenseTypeManage : public TfrmBaseMaintainForm {
    Q_OBJECT
public:
    // Tag 1: opened from the category selection dialog.
    static constexpr int TagFromSelection = 1;

    explicit TfrmExpenseTypeManage(TSystemController& controller, int tag = 0,
                                   QWidget* parent = nullptr);
    ~TfrmExpenseTypeManage() override;

    // Shows the dialog modally over `notifyWindow`. With tag 1 and a selection
    // dialog to notify, that dialog reloads its tree when categories were changed.
    // Returns whether anything was changed.
    static bool ShowExpenseTypeManage(TSystemController& controller, int tag,
                                      QWidget* notifyWindow);

    bool Changed() const { return m_changed; }

signals:
    // Categories were changed in a dialog of tag 1 that is closing now.
    void expenseTypesChanged();

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override;
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override;
    void DoAfterClose() override;
    void ShownUserChanged() override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool DatasetHasRows() const override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildDetailControls();
    QLabel* AddLabel(const QString& name);
    void ApplyTreeWidth();
    void StoreTreeWidth();
    void LoadTexts();
    void LoadMoneyTypes();
    void LoadFundTypes();
    void NodeTypeActivated(int index);
    void FundTypeActivated(int index);
    void HelpImageClick();
    void DeleteDetailClicked(bool checked);
    void ShowFundControls(bool shown);
    void SelectMoneyType(const QString& code);
    void SelectFundType(const QString& fundType);
    void DoCheckInput();
    [[noreturn]] void RefuseEntry(const QString& messageName);
    TExpenseTypeInfo EnteredInfo() const;
    Money EnteredAmount() const;
    std::optional<TExpenseTypeInfo> FocusedNode() const;
    QString Text(const QString& element) const;

    std::unique_ptr<TExpenseType> m_expenseType;
    int m_tag = 0;
    bool m_changed = false;
    bool m_shown = false;

    QFormLayout* m_details = nullptr;
    QLabel* lbExpenseType = nullptr;
    QLabel* stExpenseType = nullptr;
    QLabel* lbName = nullptr;
    QLineEdit* edtName = nullptr;
    QLabel* lbMoneyType = nullptr;
    QComboBox* chkMoneyType = nullptr;
    QToolButton* Image1 = nullptr;
    QLabel* lbType = nullptr;
    QComboBox* cbType = nullptr;
    QLabel* lbMoney = nullptr;
    QLineEdit* edtMoney = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
    QLabel* lbNodeLevel = nullptr;
    QComboBox* cbNodeType = nullptr;
    QCheckBox* ckbDeleteDetail = nullptr;
};
