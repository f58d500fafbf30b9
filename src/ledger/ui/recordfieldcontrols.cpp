#include "ledger/ui/recordfieldcontrols.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "budget/moneydisplayformat.h"
#include "core/systemcontroller.h"

namespace {

template <typename Control>
Control* named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

void RecordFieldControls::BuildRecordFields(QWidget* parent)
{
    lbInOrPayOut = named<QLabel>(parent, "lbInOrPayOut");
    cbInOrPayOut = named<QComboBox>(parent, "cbInOrPayOut");
    lbMoneyType = named<QLabel>(parent, "lbMoneyType");
    cbMoneyType = named<QComboBox>(parent, "cbMoneyType");
    lbMoney = named<QLabel>(parent, "lbMoney");
    edtMoney = named<QDoubleSpinBox>(parent, "edtMoney");
    edtMoney->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lbDate = named<QLabel>(parent, "lbDate");
    dtpInputDate = named<QDateEdit>(parent, "dtpInputDate");
    dtpInputDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpInputDate->setCalendarPopup(true);
    dtpInputDate->setFocusPolicy(Qt::ClickFocus);  // Tab passes the date by
    lbExpenseType = named<QLabel>(parent, "lbExpenseType");
    // The category is chosen, never typed: the box only shows it, in grey.
    edtExpenseType = named<QLineEdit>(parent, "edtExpenseType");
    edtExpenseType->setReadOnly(true);
    QPalette grey = edtExpenseType->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    edtExpenseType->setPalette(grey);
    lbRemark = named<QLabel>(parent, "lbRemark");
    edtRemark = named<QLineEdit>(parent, "edtRemark");

    lbInOrPayOut->setBuddy(cbInOrPayOut);
    lbMoneyType->setBuddy(cbMoneyType);
    lbMoney->setBuddy(edtMoney);
    lbDate->setBuddy(dtpInputDate);
    lbRemark->setBuddy(edtRemark);
}

void RecordFieldControls::LoadRecordFieldTexts(const TSystemController& controller)
{
    lbInOrPayOut->setText(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("lbInOrPayOutCaption")));
    lbMoneyType->setText(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("lbMoneyTypeCaption")));
    lbMoney->setText(controller.Text(QStringLiteral("MainForm"), QStringLiteral("lbMoneyCaption")));
    lbDate->setText(controller.Text(QStringLiteral("MainForm"), QStringLiteral("lbDateCaption")));
    lbExpenseType->setText(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtExpenseTypeCaption")));
    lbRemark->setText(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtRemarkCaption")));
    const MoneyDisplayFormat format(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    edtMoney->setDecimals(format.Decimals());
    edtMoney->setGroupSeparatorShown(format.Grouped());
    edtMoney->setRange(0, LargestAmount);
}
