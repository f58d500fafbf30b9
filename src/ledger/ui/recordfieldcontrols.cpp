#include "ledger/ui/recordfieldcontrols.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "budget/moneydisplayformat.h"
#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"

namespace {

template <typename Control>
Control* named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// Text halfway between the text and the background: plainly there, plainly no value.
QPalette promptPalette(QPalette palette)
{
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::Text);
        const QColor base = palette.color(group, QPalette::Base);
        palette.setColor(group, QPalette::Text,
                         QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                                (text.blue() + base.blue()) / 2));
    }
    return palette;
}

}  // namespace

void RecordFieldControls::BuildRecordFields(QWidget* parent)
{
    lbInOrPayOut = named<QLabel>(parent, "lbInOrPayOut");
    cbInOrPayOut = named<QComboBox>(parent, "cbInOrPayOut");
    lbMoneyType = named<QLabel>(parent, "lbMoneyType");
    cbMoneyType = named<QComboBox>(parent, "cbMoneyType");
    lbMoney = named<QLabel>(parent, "lbMoney");
    edtMoney = named<MoneyEdit>(parent, "edtMoney");
    lbDate = named<QLabel>(parent, "lbDate");
    dtpInputDate = named<QDateEdit>(parent, "dtpInputDate");
    dtpInputDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpInputDate->setCalendarPopup(true);
    dtpInputDate->setFocusPolicy(Qt::ClickFocus);  // Tab passes the date by
    lbExpenseType = named<QLabel>(parent, "lbExpenseType");
    // The category is chosen, never typed: the box only shows it.
    edtExpenseType = named<QLineEdit>(parent, "edtExpenseType");
    edtExpenseType->setReadOnly(true);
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
    edtMoney->SetLimits(AmountWholeDigits, format.Decimals());
    edtMoney->SetDisplayFormat(format.Decimals(), format.Grouped());
}

void RecordFieldControls::ShowCategoryText(const QString& text, bool isPrompt)
{
    // The palette and font are the look without a skin; a skin's sheet restyles
    // the box by its prompt property when it is polished again.
    edtExpenseType->setProperty("prompt", isPrompt);
    QStyle* style = edtExpenseType->style();
    style->unpolish(edtExpenseType);
    edtExpenseType->setPalette(QPalette());
    if (isPrompt) {
        edtExpenseType->setPalette(promptPalette(edtExpenseType->palette()));
    }
    QFont font = edtExpenseType->font();
    font.setItalic(isPrompt);
    edtExpenseType->setFont(font);
    style->polish(edtExpenseType);
    edtExpenseType->setText(text);
    edtExpenseType->setCursorPosition(0);
}
