#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "ledger/tmoneytypeinfo.h"
#include "core/ui/tfrmbasemaintainform.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The money types of the logged-in user and of every user he may see (one tab
// each): the list of names on the left, in reading order, name and remark of the
// focused one on the right. The store rules are TUserManager's; ckbDeleteDetail,
// preset from the option cDeleteDetail for this showing only, decides whether
// records that use a money type protect it from deletion or are deleted with it
// (after a question that names how many they are).
class TfrmMoneyTypeManage : public TfrmBaseMaintainForm {
    Q_OBJECT
public:
    explicit TfrmMoneyTypeManage(TSystemController& controller, QWidget* parent = nullptr);

    // Shows the dialog modally; the main window reloads afterwards when anything
    // was changed.
    static void ShowMoneyTypeManage(TSystemController& controller, QWidget* parent);

    bool Changed() const { return m_changed; }

protected:
    void DoLoadLanguage() override;
    void DoRefresh() override;
    void DoAdd() override;
    void DoModify() override;
    void DoSetFocusControl() override;
    void DoDelete() override;
    void DoShowInfo() override;
    void DoAfterClose() override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool DatasetHasRows() const override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void DoCheckInput();
    std::optional<TMoneyTypeInfo> FocusedMoneyType() const;
    QString Text(const QString& element) const;

    bool m_changed = false;

    QLabel* lbMoneyType = nullptr;
    QLineEdit* edtMoneyType = nullptr;
    QLabel* lbRemark = nullptr;
    QLineEdit* edtRemark = nullptr;
    QCheckBox* ckbDeleteDetail = nullptr;
};
