/*
 * A dialog that edits one stored record. SetRecord fills the controls from the record, taking the
 * money types for that record from EntryRules. Changing the type clears the category back to its
 * prompt. Enter walks from the amount to the category chooser, then to the remark, then to saving.
 * btnSaveClick checks the amount and category with EntryRules, stores them with SaveChange, and
 * accepts only when saving succeeded; ShowModifyExpense returns whether it was accepted.
 */
#include "ledger/ui/tfrmmodifyexpense.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/constclass.h"
#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/entryrules.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "users/tuseroption.h"

namespace {

const QString buttonSection = QStringLiteral("BaseManageForm");

}  // namespace

TfrmModifyExpense::TfrmModifyExpense(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    BuildControls();
    const TConstClass names(controller);
    cbInOrPayOut->addItems({names.IncomeName(), names.PayoutName()});
    const TUserOption* options = controller.UserOption.get();
    // Without user options the first type is used. The position is clamped to the two items, so 5
    // becomes 1.
    const int defaultType = options ? EntryRules::TypePositionOf(options->cDefaultExpenseType) : 0;
    cbInOrPayOut->setCurrentIndex(qBound(0, defaultType, cbInOrPayOut->count() - 1));
    // The category starts empty, showing the type's prompt.
    ShowCategory(QString(), QString());
    // Connected after the default index is set, so setting it triggers nothing.
    connect(cbInOrPayOut, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { TypeChanged(); });
    connect(cbMoneyType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TfrmModifyExpense::MoneyTypeChanged);
    connect(btnSave, &QPushButton::clicked, this, &TfrmModifyExpense::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmModifyExpense::reject);
}

bool TfrmModifyExpense::ShowModifyExpense(TSystemController& controller, const TExpenseInfo& record,
                                          QWidget* parent)
{
    auto form = Create<TfrmModifyExpense>(controller, parent);
    // SetRecord runs before exec, so the dialog opens already filled.
    form->SetRecord(record);
    return form->exec() == QDialog::Accepted;
}

void TfrmModifyExpense::BuildControls()
{
    BuildRecordFields(this);
    lbExpenseType->setBuddy(edtExpenseType);
    // The remark keeps the input method the user has: on this desktop the session,
    // not the program, switches input methods.
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnSave, btnCancel}) {
        button->setAutoDefault(false);  // Enter belongs to the input controls
    }

    const QList<QPair<QLabel*, QWidget*>> rows{
        {lbInOrPayOut, cbInOrPayOut}, {lbMoneyType, cbMoneyType},      {lbMoney, edtMoney},
        {lbDate, dtpInputDate},       {lbExpenseType, edtExpenseType}, {lbRemark, edtRemark}};
    auto* fields = new QGridLayout;
    for (int row = 0; row < rows.size(); ++row) {
        fields->addWidget(rows[row].first, row, 0);
        fields->addWidget(rows[row].second, row, 1);
    }
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // The tab order follows the order Enter walks in FormKeyDown.
    QWidget::setTabOrder(cbInOrPayOut, cbMoneyType);
    QWidget::setTabOrder(cbMoneyType, edtMoney);
    QWidget::setTabOrder(edtMoney, dtpInputDate);
    QWidget::setTabOrder(dtpInputDate, edtExpenseType);
    QWidget::setTabOrder(edtExpenseType, edtRemark);
    QWidget::setTabOrder(edtRemark, btnSave);
    QWidget::setTabOrder(btnSave, btnCancel);
}

void TfrmModifyExpense::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    setWindowTitle(QString());
    LoadRecordFieldTexts(controller);
    btnSave->setText(controller.Text(buttonSection, QStringLiteral("btnSaveCaption")));
    btnCancel->setText(controller.Text(buttonSection, QStringLiteral("btnCancelCaption")));
}

void TfrmModifyExpense::SetRecord(const TExpenseInfo& record)
{
    // m_record is stored first because LoadMoneyTypes reads it.
    m_record = record;
    LoadMoneyTypes();
    {
        // The blocker keeps the index change from calling TypeChanged through the signal. The
        // explicit call below runs exactly once, even when the index did not change.
        const QSignalBlocker quiet(cbInOrPayOut);
        cbInOrPayOut->setCurrentIndex(
            qBound(0, EntryRules::TypePositionOf(record.cType), cbInOrPayOut->count() - 1));
    }
    // TypeChanged clears the category, so the record's category is shown only after it.
    TypeChanged();
    edtMoney->SetValue(record.fMoney);
    const std::optional<QDate> date = DateText::parseDate(record.dDate);
    // A date that does not parse shows today.
    dtpInputDate->setDate(date ? *date : Clock::current().today());
    // A record without a category keeps the type's prompt.
    if (!record.cExpenseTypeId.isEmpty()) {
        ShowCategory(record.cExpenseTypeId, record.ExpenseTypeName);
    }
    edtRemark->setText(record.cRemark);
    edtMoney->setFocus();
}

void TfrmModifyExpense::LoadMoneyTypes()
{
    // m_loading stops MoneyTypeChanged while clear, addItem and setCurrentIndex fire
    // currentIndexChanged. m_moneyType is taken from choice.current instead.
    m_loading = true;
    cbMoneyType->clear();
    m_moneyTypes.clear();
    m_moneyType = TMoneyTypeInfo();
    RunCommand([this] {
        const EntryRules::MoneyTypeChoice choice =
            EntryRules(Controller()).LoadMoneyTypes(m_record);
        m_moneyTypes = choice.types;
        for (const TMoneyTypeInfo& type : m_moneyTypes) {
            cbMoneyType->addItem(type.cName);
        }
        cbMoneyType->setCurrentIndex(choice.selected);
        m_moneyType = choice.current;
    });
    m_loading = false;
}

void TfrmModifyExpense::MoneyTypeChanged(int index)
{
    if (m_loading) {
        return;
    }
    // An index of -1 or one past the list gives an empty money type, whose code is then saved as
    // it is.
    m_moneyType =
        index >= 0 && index < m_moneyTypes.size() ? m_moneyTypes.at(index) : TMoneyTypeInfo();
}

int TfrmModifyExpense::TypePosition() const
{
    // With no item selected the position counts as 0.
    return qMax(0, cbInOrPayOut->currentIndex());
}

void TfrmModifyExpense::TypeChanged()
{
    ShowCategory(QString(), QString());
}

// An empty Id shows the type's prompt instead of a name.
void TfrmModifyExpense::ShowCategory(const QString& id, const QString& name)
{
    m_categoryId = id;
    edtExpenseType->setToolTip(id);
    if (id.isEmpty()) {
        ShowCategoryText(EntryRules(Controller()).TypePrompt(TypePosition()), true);
    } else {
        ShowCategoryText(name, false);
    }
}

void TfrmModifyExpense::ChooseCategory()
{
    // The type goes to the chooser as text, e.g. "1" for the second item.
    const QString type = QString::number(TypePosition());
    TfrmSelectExpenseType::Choice choice;
    bool chosen = false;
    RunCommand([&] {
        chosen = TfrmSelectExpenseType::ChooseExpenseType(Controller(), type, m_record.cUserName,
                                                          type, m_categoryId, false, choice, this);
    });
    // Only a chosen, non-empty Id replaces the category and moves on to the remark. A cancelled
    // choice keeps the category already set and re-shows the prompt only when there was none.
    if (chosen && !choice.Id.isEmpty()) {
        ShowCategory(choice.Id, choice.cName);
        edtRemark->setFocus();
    } else if (m_categoryId.isEmpty()) {
        ShowCategory(QString(), QString());
    }
}

void TfrmModifyExpense::btnSaveClick()
{
    RunCommand([this] {
        EntryRules rules(Controller());
        const Money amount = edtMoney->Amount();
        const EntryRules::InputCheck check = rules.DoCheckInputOK(amount, m_categoryId);
        // An amount that is not positive sends focus back to the amount. Any other failed check
        // leaves the dialog open without saving.
        if (check == EntryRules::InputCheck::AmountNotPositive) {
            edtMoney->setFocus();
            return;
        }
        if (check != EntryRules::InputCheck::Ok) {
            return;
        }
        EntryRules::Values values;
        values.typePosition = TypePosition();
        values.categoryId = m_categoryId;
        values.moneyTypeCode = m_moneyType.cCode;
        values.amount = amount;
        values.date = dtpInputDate->date();
        values.remark = edtRemark->text();
        // The dialog closes as accepted only when SaveChange reports success.
        if (rules.SaveChange(m_record, values)) {
            accept();
        }
    });
}

bool TfrmModifyExpense::HasFocus(const QWidget* control) const
{
    const QWidget* focused = focusWidget();
    // isAncestorOf makes focus on a child of the control count, such as the date edit's inner line
    // edit.
    return focused && (focused == control || control->isAncestorOf(focused));
}

bool TfrmModifyExpense::FormKeyDown(QKeyEvent* event)
{
    // Only a plain Enter is handled. Enter on the remark or on Save saves, and on the category it
    // moves on only once a category is set. A return of false lets the key through.
    if (WindowHelpers::IsEnter(event) && event->modifiers() == Qt::NoModifier) {
        if (HasFocus(edtMoney)) {
            ChooseCategory();
        } else if (HasFocus(dtpInputDate)) {
            focusNextChild();
        } else if (HasFocus(edtExpenseType)) {
            if (!m_categoryId.isEmpty()) {
                edtRemark->setFocus();
            }
        } else if (HasFocus(edtRemark) || HasFocus(btnSave)) {
            btnSave->click();
        } else if (HasFocus(btnCancel)) {
            btnCancel->click();
        } else {
            return false;
        }
        return true;
    }
    // Plus on the category field opens the chooser.
    if (event->key() == Qt::Key_Plus && HasFocus(edtExpenseType)) {
        ChooseCategory();
        return true;
    }
    return false;
}

void TfrmModifyExpense::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    if (!event->spontaneous()) {
        // Each showing made by the program puts focus on the amount.
        edtMoney->setFocus();
    }
}

bool TfrmModifyExpense::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the category field opens the chooser and is consumed.
    if (watched == edtExpenseType && event->type() == QEvent::MouseButtonDblClick) {
        ChooseCategory();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
