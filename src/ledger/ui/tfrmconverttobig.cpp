#include "ledger/ui/tfrmconverttobig.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"
#include "ledger/list/amounttochinese.h"

namespace {

const QString section = QStringLiteral("ConverToBigForm");
// Twelve digits before the point keep the amount within the capitals' units.
constexpr int wholeDigits = 12;
constexpr int decimals = 2;
constexpr int resultPointSize = 16;
// The widest amount the editor takes, and so the longest capitals.
const QString widestAmount = QStringLiteral("-999999999999.99");

// Wide enough to show `text` whole in the edit's font.
void fitWidthTo(QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps a few pixels on each side of its text and the cursor.
    constexpr int innerSpace = 2 * 2 + 2;
    const QSize content(
        edit->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + innerSpace,
        edit->sizeHint().height());
    edit->setMinimumWidth(
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width());
}

}  // namespace

TfrmConvertToBig::TfrmConvertToBig(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    BuildControls();
    connect(edtMoney, &QLineEdit::textChanged, this, &TfrmConvertToBig::edtMoneyChange);
    connect(btnCopy, &QPushButton::clicked, this, &TfrmConvertToBig::btnCopyClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmConvertToBig::accept);
}

void TfrmConvertToBig::ShowConvertToBig(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmConvertToBig>(controller, parent);
    form->exec();
}

void TfrmConvertToBig::BuildControls()
{
    gbConvert = new QGroupBox(this);
    gbConvert->setObjectName(QStringLiteral("gbConvert"));
    lbMoney = new QLabel(gbConvert);
    lbMoney->setObjectName(QStringLiteral("lbMoney"));
    edtMoney = new MoneyEdit(gbConvert);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    edtMoney->SetLimits(wholeDigits, decimals, true);
    edtMoney->setAlignment(Qt::AlignRight);
    lbResult = new QLabel(gbConvert);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    edtResult = new QLineEdit(gbConvert);
    edtResult->setObjectName(QStringLiteral("edtResult"));
    edtResult->setReadOnly(true);
    edtResult->setFocusPolicy(Qt::ClickFocus);
    // Cheque capitals in a Song face where there is one, else any CJK face.
    QFont capitals = edtResult->font();
    capitals.setFamilies({QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                          QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("Noto Sans CJK SC")});
    capitals.setPointSize(resultPointSize);
    capitals.setBold(true);
    edtResult->setFont(capitals);
    edtResult->setStyleSheet(
        QStringLiteral("QLineEdit { color: yellow; background-color: black; }"));
    lbMoney->setBuddy(edtMoney);
    lbResult->setBuddy(edtResult);

    btnCopy = new QPushButton(this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnCopy->setAutoDefault(false);
    btnClose->setAutoDefault(false);

    auto* fields = new QFormLayout(gbConvert);
    fields->addRow(lbMoney, edtMoney);
    fields->addRow(lbResult, edtResult);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbConvert);
    layout->addLayout(buttons);
}

// The largest amount and its capitals are read from their first character on.
void TfrmConvertToBig::FitWidths()
{
    fitWidthTo(edtMoney, widestAmount);
    fitWidthTo(edtResult, AmountToChinese::Convert(*Money::parse(widestAmount)));
}

void TfrmConvertToBig::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    gbConvert->setTitle(controller.Text(section, QStringLiteral("gbConvertCaption")));
    lbMoney->setText(controller.Text(section, QStringLiteral("lbMoneyCaption")));
    lbResult->setText(controller.Text(section, QStringLiteral("lbResultCaption")));
    btnCopy->setText(controller.Text(section, QStringLiteral("btnCopyCaption")));
    btnClose->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
    FitWidths();  // after the window's font is settled
}

bool TfrmConvertToBig::FormKeyDown(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    return digit && focusWidget() == edtMoney && !AmountToChinese::AcceptsDigit(KeptAmount());
}

// The amount that stays when a key is typed: a selected part is replaced, so a
// selected amount never blocks typing a new one.
Money TfrmConvertToBig::KeptAmount() const
{
    QString kept = edtMoney->text();
    if (edtMoney->hasSelectedText()) {
        kept.remove(edtMoney->selectionStart(), edtMoney->selectionLength());
    }
    return Money::parse(kept).value_or(Money());
}

// No amount, no capitals: an emptied editor is not an amount of 0.
void TfrmConvertToBig::edtMoneyChange()
{
    const std::optional<Money> amount = edtMoney->Value();
    edtResult->setText(amount ? AmountToChinese::Convert(*amount) : QString());
}

void TfrmConvertToBig::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(edtResult->text());
    Controller().ShowOk(
        Controller().SystemMessage(QStringLiteral("ConvertDigitToBig_CopyToClipboard")));
}
