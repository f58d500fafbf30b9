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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "ledger/list/amounttochinese.h"

namespace {

const QString section = QStringLiteral("ConverToBigForm");
// Twelve digits before the point keep the amount within the capitals' units.
const QString amountPattern = QStringLiteral("-?\\d{0,12}(\\.\\d{0,2})?");
constexpr int resultPointSize = 16;

Money ValueOf(const QString& text)
{
    return Money::parse(text).value_or(Money());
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
    edtMoney = new QLineEdit(gbConvert);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    edtMoney->setValidator(
        new QRegularExpressionValidator(QRegularExpression(amountPattern), edtMoney));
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
    setMinimumWidth(480);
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
}

bool TfrmConvertToBig::FormKeyDown(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    return digit && focusWidget() == edtMoney &&
           !AmountToChinese::AcceptsDigit(ValueOf(edtMoney->text()));
}

void TfrmConvertToBig::edtMoneyChange(const QString& text)
{
    edtResult->setText(AmountToChinese::Convert(ValueOf(text)));
}

void TfrmConvertToBig::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(edtResult->text());
    Controller().ShowOk(
        Controller().SystemMessage(QStringLiteral("ConvertDigitToBig_CopyToClipboard")));
}
