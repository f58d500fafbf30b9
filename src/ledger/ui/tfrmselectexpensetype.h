#pragma once

#include <QString>
#include <memory>

#include "core/ui/tfrmbaseform.h"

class QCheckBox;
class QModelIndex;
class QPushButton;
class TExpenseType;
class TTreeList;

// Lets the user pick one category of a user's tree for a record: of both types or
// of one ("-1" both, "0" income only, "1" payout only). Only a category may be
// chosen, never a top node. Enter or a double click chooses, Esc cancels; the right
// mouse button expands or collapses the whole tree. ckbLimitTreeLevel switches the
// user's level limit (LimitTreeLevelWhenInput) for this dialog; the category
// dialog can be opened from here to add a missing category.
class TfrmSelectExpenseType : public TfrmBaseForm {
    Q_OBJECT
public:
    // The chosen category.
    struct Choice {
        QString Id;
        QString cName;
        QString cCode;
        QString cType;
    };

    explicit TfrmSelectExpenseType(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmSelectExpenseType() override;

    // Shows the dialog modally for the categories of `userName` in the type context,
    // the category `currentId` focused when `currentType` is not "-1". On OK the
    // focused category comes back in `choice` and true is returned; on cancel
    // `choice` keeps its values, emptied first when `clear` is set.
    static bool ChooseExpenseType(TSystemController& controller, const QString& typeContext,
                                  const QString& userName, const QString& currentType,
                                  const QString& currentId, bool clear, Choice& choice,
                                  QWidget* parent = nullptr);

    // What the dialog shows; set before it is shown.
    void SetContext(const QString& typeContext, const QString& userName, const QString& currentType,
                    const QString& currentId);
    // The focused category; empty when none is focused.
    Choice Chosen() const;

    // Reloads the tree and focuses the current category again.
    void DoRefreshForm();

protected:
    void DoLoadLanguage() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadTree();
    void FocusCurrent();
    void RememberFocused();
    void ShowLimitCheckBox();
    bool LimitTreeLevel() const;
    void ckbLimitTreeLevelClick(bool checked);
    void btnSaveClick();
    void btnShowExpenseTypeManageFormClick();
    void RowDoubleClicked(const QModelIndex& row);
    QString Text(const QString& element) const;

    std::unique_ptr<TExpenseType> m_expenseType;
    QString m_typeContext = QStringLiteral("-1");
    QString m_userName;
    QString m_currentType = QStringLiteral("-1");
    QString m_currentId;

    TTreeList* vtMain = nullptr;
    QCheckBox* ckbLimitTreeLevel = nullptr;
    QPushButton* btnShowExpenseTypeManageForm = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
