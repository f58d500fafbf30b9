#pragma once

#include <QList>
#include <QString>

#include "core/ui/tfrmbaseform.h"
#include "ledger/texpenseinfo.h"
#include "ledger/tmoneytypeinfo.h"
#include "ledger/ui/recordfieldcontrols.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes one existing record: type, money type, amount, date, category and
// remark. The record's Id and owner never change. Nothing is stored before
// btnSave passes the entry rules (validation, the budget check of a changed
// record, the store's own refusals); a refusal leaves the dialog open with the
// values entered. The caller's record is never changed.
//
// The money types listed are the owner's; the record keeps its own money type,
// even one that no longer exists, until the user picks another one.
class TfrmModifyExpense : public TfrmBaseForm, private RecordFieldControls {
    Q_OBJECT
public:
    explicit TfrmModifyExpense(TSystemController& controller, QWidget* parent = nullptr);

    // Shows the dialog modally for a copy of the record; true when it was saved.
    static bool ShowModifyExpense(TSystemController& controller, const TExpenseInfo& record,
                                  QWidget* parent);

    // Fills the dialog from the record; call before it is shown.
    void SetRecord(const TExpenseInfo& record);

    // The chosen category's Id; empty when none is chosen.
    QString CategoryId() const { return m_categoryId; }
    // The money type the saved record takes.
    TMoneyTypeInfo MoneyType() const { return m_moneyType; }

protected:
    void DoLoadLanguage() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadMoneyTypes();
    void TypeChanged();
    void MoneyTypeChanged(int index);
    void ShowCategory(const QString& id, const QString& name);
    void ChooseCategory();
    void btnSaveClick();
    int TypePosition() const;
    bool HasFocus(const QWidget* control) const;

    TExpenseInfo m_record;
    QString m_categoryId;
    QList<TMoneyTypeInfo> m_moneyTypes;
    TMoneyTypeInfo m_moneyType;
    bool m_loading = false;

    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};
