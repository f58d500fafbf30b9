/*
 * Builds the record field controls shared by the entry panel and the record dialog, fills their
 * captions and the amount's format from the language text, and shows the category box either as a
 * chosen name or as a prompt. BuildRecordFields must run first, because the other two methods use
 * the pointers it fills. The prompt look comes from a palette and font set here, plus a "prompt"
 * property that a skin's style sheet can match once the box is polished again.
 */
#include "ledger/ui/recordfieldcontrols.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "budget/moneydisplayformat.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/moneyedit.h"

namespace {

// Text halfway between the text and the background: plainly there, plainly no value.
QPalette promptPalette(QPalette palette)
{
    // Each colour group is averaged channel by channel: black text (0,0,0) on a white base
    // (255,255,255) gives (127,127,127).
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
    lbInOrPayOut = makeControl<QLabel>(parent, "lbInOrPayOut");
    cbInOrPayOut = makeControl<QComboBox>(parent, "cbInOrPayOut");
    lbMoneyType = makeControl<QLabel>(parent, "lbMoneyType");
    cbMoneyType = makeControl<QComboBox>(parent, "cbMoneyType");
    lbMoney = makeControl<QLabel>(parent, "lbMoney");
    edtMoney = makeControl<MoneyEdit>(parent, "edtMoney");
    lbDate = makeControl<QLabel>(parent, "lbDate");
    dtpInputDate = makeControl<QDateEdit>(parent, "dtpInputDate");
    // The date shows in a fixed year-month-day form, and a calendar pops up for choosing.
    dtpInputDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpInputDate->setCalendarPopup(true);
    dtpInputDate->setFocusPolicy(Qt::ClickFocus);  // Tab passes the date by
    lbExpenseType = makeControl<QLabel>(parent, "lbExpenseType");
    // The category is chosen, never typed: the box only shows it.
    edtExpenseType = makeControl<QLineEdit>(parent, "edtExpenseType");
    edtExpenseType->setReadOnly(true);
    lbRemark = makeControl<QLabel>(parent, "lbRemark");
    edtRemark = makeControl<QLineEdit>(parent, "edtRemark");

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
    // The format text comes from the language file, so the number of decimals and the digit
    // grouping can differ by language.
    const MoneyDisplayFormat format(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    // The limits allow seven whole digits plus the format's decimals; the display uses the same
    // decimals.
    edtMoney->SetLimits(AmountWholeDigits, format.Decimals());
    edtMoney->SetDisplayFormat(format.Decimals(), format.Grouped());
}

void RecordFieldControls::ShowCategoryText(const QString& text, bool isPrompt)
{
    // The palette and font are the look without a skin; a skin's sheet restyles
    // the box by its prompt property when it is polished again.
    edtExpenseType->setProperty("prompt", isPrompt);
    // The style unpolishes before the look changes, so the skin's rules are applied afresh by the
    // polish below.
    QStyle* style = edtExpenseType->style();
    style->unpolish(edtExpenseType);
    // Resetting to the default palette first keeps a previous prompt's grey from staying on a real
    // name.
    edtExpenseType->setPalette(QPalette());
    if (isPrompt) {
        edtExpenseType->setPalette(promptPalette(edtExpenseType->palette()));
    }
    QFont font = edtExpenseType->font();
    // Italic is set or cleared each time, so a name shown after a prompt is upright again.
    font.setItalic(isPrompt);
    edtExpenseType->setFont(font);
    // A style sheet matches a dynamic property only when the widget is polished again, so this
    // follows the property change.
    style->polish(edtExpenseType);
    edtExpenseType->setText(text);
    // Moving the cursor to the start makes a long name show its beginning.
    edtExpenseType->setCursorPosition(0);
}
