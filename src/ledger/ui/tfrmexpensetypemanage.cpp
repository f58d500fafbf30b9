/*
 * A maintenance dialog over the category tree. DoRefresh loads the user's tree from TExpenseType
 * into vtLeft, focuses its first row, and DoShowInfo copies the focused node into the detail form.
 * DoAdd, DoModify and DoDelete work through the same steps: DoCheckInput checks the controls,
 * EnteredInfo builds a TExpenseTypeInfo from them, TExpenseType stores it, then m_changed is set
 * and the tree is refreshed. DoSetFocusControl tells adding from modifying by State() and refuses
 * entry with SilentAbort. On close, a change makes the main window reload and, for tag 1, emits
 * expenseTypesChanged.
 */
#include "ledger/ui/tfrmexpensetypemanage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "core/languagedocument.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "ledger/texpensetype.h"
#include "ledger/ui/expensetypetree.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("ExpenseTypeManageForm");
const QString fundSection = QStringLiteral("WarningMoneyForm");
const QString sizeOption = QStringLiteral("frmExpenseTypeManage");
const QString treeWidthOption = QStringLiteral("frmExpenseTypeManageTreeW");
// A category whose cType equals this code is an income category, and DoShowInfo hides its fund
// type and amount rows.
const QString incomeType = QStringLiteral("0");

// cbNodeType: where a new category goes.
enum NodeLevel { BesideFocused = 0, BelowFocused = 1 };

}  // namespace

TfrmExpenseTypeManage::TfrmExpenseTypeManage(TSystemController& controller, int tag,
                                             QWidget* parent)
    : TfrmBaseMaintainForm(controller, parent),
      m_expenseType(std::make_unique<TExpenseType>(controller)),
      m_tag(tag)
{
    // The controls must exist before the tabs and the right-button toggle use vtLeft.
    // ApplyTreeWidth divides this->width(), so it runs after the size option has been set up.
    BuildControls();
    LoadUserTabs();
    ExpenseTypeTree::ToggleOnRightButton(vtLeft, *m_expenseType);
    KeepSizeInOptions(sizeOption);
    ApplyTreeWidth();
}

TfrmExpenseTypeManage::~TfrmExpenseTypeManage()
{
    // The width is saved here, on destruction, so it is kept however the dialog was closed.
    StoreTreeWidth();
}

bool TfrmExpenseTypeManage::ShowExpenseTypeManage(TSystemController& controller, int tag,
                                                  QWidget* notifyWindow)
{
    // The form is owned by the local pointer. qobject_cast gives null unless the parent really is
    // a selection dialog, so the reload link is made only for tag 1 with such a parent.
    auto form = Create<TfrmExpenseTypeManage>(controller, tag, notifyWindow);
    auto* selection = qobject_cast<TfrmSelectExpenseType*>(notifyWindow);
    if (tag == TagFromSelection && selection) {
        connect(form.get(), &TfrmExpenseTypeManage::expenseTypesChanged, selection,
                &TfrmSelectExpenseType::DoRefreshForm);
    }
    form->exec();
    // Read after exec: showEvent reset m_changed, so only edits made in this showing count.
    return form->Changed();
}

// --- controls ---------------------------------------------------------------------

void TfrmExpenseTypeManage::BuildControls()
{
    BuildDetailControls();
    // The check box goes under the panel, across its whole width.
    ckbDeleteDetail = new QCheckBox(plClient);
    ckbDeleteDetail->setObjectName(QStringLiteral("ckbDeleteDetail"));
    // This assumes plClient's layout is a QBoxLayout. Turning it top to bottom puts the appended
    // check box below the panel.
    auto* client = static_cast<QBoxLayout*>(plClient->layout());
    client->setDirection(QBoxLayout::TopToBottom);
    client->addWidget(ckbDeleteDetail);
    connect(ckbDeleteDetail, &QCheckBox::clicked, this,
            &TfrmExpenseTypeManage::DeleteDetailClicked);
}

QLabel* TfrmExpenseTypeManage::AddLabel(const QString& name)
{
    auto* label = new QLabel(gbInfo);
    label->setObjectName(name);
    return label;
}

void TfrmExpenseTypeManage::BuildDetailControls()
{
    lbExpenseType = AddLabel(QStringLiteral("lbExpenseType"));
    stExpenseType = AddLabel(QStringLiteral("stExpenseType"));
    lbName = AddLabel(QStringLiteral("lbName"));
    edtName = new QLineEdit(gbInfo);
    edtName->setObjectName(QStringLiteral("edtName"));
    lbMoneyType = AddLabel(QStringLiteral("lbMoneyType"));
    chkMoneyType = new QComboBox(gbInfo);
    chkMoneyType->setObjectName(QStringLiteral("chkMoneyType"));
    Image1 = new QToolButton(gbInfo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    Image1->setAutoRaise(true);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setProperty("Tag", -1);  // the help stays at hand in every state
    lbType = AddLabel(QStringLiteral("lbType"));
    cbType = new QComboBox(gbInfo);
    cbType->setObjectName(QStringLiteral("cbType"));
    lbMoney = AddLabel(QStringLiteral("lbMoney"));
    edtMoney = new QLineEdit(gbInfo);
    edtMoney->setObjectName(QStringLiteral("edtMoney"));
    // It accepts up to twelve whole digits and two decimals, with no sign. "123.45" passes and
    // "1.234" does not. An empty text also matches, and EnteredAmount reads it as zero.
    edtMoney->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), edtMoney));
    lbRemark = AddLabel(QStringLiteral("lbRemark"));
    edtRemark = new QLineEdit(gbInfo);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    lbNodeLevel = AddLabel(QStringLiteral("lbNodeLevel"));
    cbNodeType = new QComboBox(gbInfo);
    cbNodeType->setObjectName(QStringLiteral("cbNodeType"));

    auto* moneyType = new QHBoxLayout;
    moneyType->addWidget(chkMoneyType, 1);
    moneyType->addWidget(Image1);
    m_details = new QFormLayout(gbInfo);
    m_details->addRow(lbExpenseType, stExpenseType);
    m_details->addRow(lbName, edtName);
    m_details->addRow(lbMoneyType, moneyType);
    m_details->addRow(lbType, cbType);
    m_details->addRow(lbMoney, edtMoney);
    m_details->addRow(lbRemark, edtRemark);
    m_details->addRow(lbNodeLevel, cbNodeType);
    // The node level row stays hidden until DoSetFocusControl shows it for adding.
    m_details->setRowVisible(cbNodeType, false);

    // activated fires only on a user's choice, not on setCurrentIndex. The selections made in
    // DoShowInfo and DoSetFocusControl therefore never reach these handlers.
    connect(cbNodeType, &QComboBox::activated, this, &TfrmExpenseTypeManage::NodeTypeActivated);
    connect(cbType, &QComboBox::activated, this, &TfrmExpenseTypeManage::FundTypeActivated);
    connect(Image1, &QToolButton::clicked, this, &TfrmExpenseTypeManage::HelpImageClick);
}

void TfrmExpenseTypeManage::ApplyTreeWidth()
{
    TUserOption* options = Controller().UserOption.get();
    if (!options) {
        return;
    }
    // Without a stored width above zero the splitter keeps its own split. The second pane always
    // gets at least one pixel: window 800 and stored 250 give {250, 550}, while stored 900 gives
    // {900, 1}.
    RunCommand([&] {
        const int width = options->GetOptionInt(treeWidthOption);
        if (width > 0) {
            spMain->setSizes({width, qMax(1, this->width() - width)});
        }
    });
}

// The tree's width is kept whatever the window's state; a window never shown has
// no width of its own to keep.
void TfrmExpenseTypeManage::StoreTreeWidth()
{
    TUserOption* options = Controller().UserOption.get();
    // m_shown is set only in showEvent.
    if (!options || !m_shown) {
        return;
    }
    RunCommand([&] { options->SetOptionInt(treeWidthOption, plLeft->width()); });
}

// --- texts and lists ------------------------------------------------------------------

QString TfrmExpenseTypeManage::Text(const QString& element) const
{
    return Controller().Text(section, element);
}

void TfrmExpenseTypeManage::DoLoadLanguage()
{
    // Only the money type load goes through RunCommand, as it is the one step here that queries
    // TUserManager.
    TfrmBaseMaintainForm::DoLoadLanguage();
    LoadTexts();
    LoadFundTypes();
    RunCommand([this] { LoadMoneyTypes(); });
}

void TfrmExpenseTypeManage::LoadTexts()
{
    setWindowTitle(Text(QStringLiteral("Caption")));
    gbInfo->setTitle(Text(QStringLiteral("gbInfoCaption")));
    lbExpenseType->setText(Text(QStringLiteral("lbExpenseTypeCaption")));
    lbName->setText(Text(QStringLiteral("edtNameCaption")));
    lbMoneyType->setText(Text(QStringLiteral("lbMoneyTypeCaption")));
    lbType->setText(Controller().Text(fundSection, QStringLiteral("lbTypeCaption")));
    lbMoney->setText(Controller().Text(fundSection, QStringLiteral("lbMoneyCaption")));
    lbRemark->setText(Text(QStringLiteral("edtRemarkCaption")));
    lbNodeLevel->setText(Text(QStringLiteral("lbNodeLevelCaption")));
    // Clearing first lets a language reload replace the two items rather than add to them.
    cbNodeType->clear();
    cbNodeType->addItems({Text(QStringLiteral("cbNodeTypeItem1Caption")),
                          Text(QStringLiteral("cbNodeTypeItem2Caption"))});
    // No level is chosen at first, and DoCheckInput refuses an addition until the user picks one.
    cbNodeType->setCurrentIndex(-1);
    ckbDeleteDetail->setText(Controller().Text(QStringLiteral("MoneyTypeManageForm"),
                                               QStringLiteral("ckbDeleteDetailCaption")));
}

// The fund types in file order: an item's position less one is what a category stores.
void TfrmExpenseTypeManage::LoadFundTypes()
{
    cbType->clear();
    cbType->addItem(Text(QStringLiteral("NullItem")));
    // Without a language root only NullItem is listed.
    if (const auto language = Controller().LanguageRoot()) {
        for (const LanguageChoice& choice :
             language->choices(fundSection, QStringLiteral("cTypeName"))) {
            cbType->addItem(choice.text);
        }
    }
    // Nothing is selected until DoShowInfo picks the focused node's fund type.
    cbType->setCurrentIndex(-1);
}

// The dialog user's money types by name, each item carrying its code; NullItem first.
void TfrmExpenseTypeManage::LoadMoneyTypes()
{
    chkMoneyType->clear();
    // NullItem carries an empty code, so a category with no money type selects it.
    chkMoneyType->addItem(Text(QStringLiteral("NullItem")), QString());
    // m_userName is the user of the shown tab. ShownUserChanged reloads this list when it changes.
    for (const TMoneyTypeInfo& info : TUserManager(Controller()).GetMoneyTypes(m_userName)) {
        chkMoneyType->addItem(info.cName, info.cCode);
    }
    chkMoneyType->setCurrentIndex(-1);
}

// --- showing and browsing ---------------------------------------------------------------

void TfrmExpenseTypeManage::showEvent(QShowEvent* event)
{
    // Only a show made by the program counts, not one coming back from minimized. Each such
    // showing starts unchanged, and without user options the check box starts checked.
    if (!event->spontaneous()) {
        m_shown = true;
        m_changed = false;
        const TUserOption* options = Controller().UserOption.get();
        ckbDeleteDetail->setChecked(!options || options->DeleteDetail());
    }
    TfrmBaseMaintainForm::showEvent(event);
    if (!event->spontaneous()) {
        WindowHelpers::SetTreeStyle(vtLeft, false, true, true, true);
    }
}

void TfrmExpenseTypeManage::ShownUserChanged()
{
    // The money types are reloaded before the tree so that DoShowInfo, called from DoRefresh,
    // finds the new user's codes.
    RunCommand([this] {
        LoadMoneyTypes();
        DoRefresh();
    });
}

void TfrmExpenseTypeManage::DoRefresh()
{
    const QList<ExpenseTypeNode> nodes = m_expenseType->LoadExpenseTypeTree(
        m_userName, false, true, TExpenseType::TypeFilter::BothTypes);
    // Every refresh rebuilds the tree and moves focus to row 0, so after an add, modify or delete
    // the first row is focused again. An empty tree leaves the details as they were.
    ExpenseTypeTree::Fill(vtLeft, nodes, true);
    if (!vtLeft->IsEmpty()) {
        vtLeft->FocusRow(vtLeft->Row(0));
        DoShowInfo();
    }
    TfrmBaseMaintainForm::DoRefresh();
}

// Modify and Delete need a category to work on; the top nodes are always there.
bool TfrmExpenseTypeManage::DatasetHasRows() const
{
    const QList<ExpenseTypeNode>& tops = m_expenseType->Tree();
    // If only Payout has children, the result is true. If both top nodes are empty, Modify and
    // Delete have nothing to work on.
    return std::any_of(tops.cbegin(), tops.cend(),
                       [](const ExpenseTypeNode& top) { return !top.Children.isEmpty(); });
}

std::optional<TExpenseTypeInfo> TfrmExpenseTypeManage::FocusedNode() const
{
    return ExpenseTypeTree::FocusedInfo(vtLeft);
}

void TfrmExpenseTypeManage::DoShowInfo()
{
    m_details->setRowVisible(cbNodeType, false);
    // With nothing focused, an empty info clears every field.
    const TExpenseTypeInfo node = FocusedNode().value_or(TExpenseTypeInfo());
    stExpenseType->setText(node.cTypeName);
    edtName->setText(node.cName);
    ShowFundControls(node.cType != incomeType);
    SelectMoneyType(node.cMoneyType);
    SelectFundType(node.cFundType);
    edtMoney->setText(node.fMoney.toText(2));
    edtRemark->setText(node.cRemark);
}

// Income categories have no limit: the fund rows are hidden, and the rows below
// move up.
void TfrmExpenseTypeManage::ShowFundControls(bool shown)
{
    m_details->setRowVisible(cbType, shown);
    m_details->setRowVisible(edtMoney, shown);
}

void TfrmExpenseTypeManage::SelectMoneyType(const QString& code)
{
    // A code that is not in the list makes findData return -1 and leaves no item selected.
    chkMoneyType->setCurrentIndex(chkMoneyType->findData(code));
}

// A stored fund type n is the item after NullItem at n; none ("-1") is NullItem.
void TfrmExpenseTypeManage::SelectFundType(const QString& fundType)
{
    bool isNumber = false;
    const int value = fundType.toInt(&isNumber);
    // Examples: "2" selects item 3, and "" or any text that is not a number selects item 0.
    cbType->setCurrentIndex(isNumber ? value + 1 : 0);
}

void TfrmExpenseTypeManage::DeleteDetailClicked(bool checked)
{
    // Without user options the click is not stored.
    if (TUserOption* options = Controller().UserOption.get()) {
        RunCommand([&] { options->StoreDeleteDetail(checked); });
    }
}

void TfrmExpenseTypeManage::HelpImageClick()
{
    Controller().ShowOkTitled(
        Controller().SystemMessage(QStringLiteral("ExpenseTypeManage_HelpImageClick")),
        Controller().Text(QStringLiteral("OkMsgBoxForm"), QStringLiteral("PromptCaption")));
}

// --- editing -------------------------------------------------------------------------

void TfrmExpenseTypeManage::DoSetFocusControl()
{
    const std::optional<TExpenseTypeInfo> node = FocusedNode();
    // RefuseEntry never returns, so node holds a value past this point.
    if (!node) {
        RefuseEntry(QStringLiteral("ExpenseTypeManage_DoSetFocusControl_NodeIsNull"));
    }
    const bool adding = State() == StateAdding;
    // The level is cleared for every entry, so an addition below an ordinary category needs an
    // explicit choice.
    cbNodeType->setCurrentIndex(-1);
    // A top node can only be added below: modifying it is refused, and adding preselects
    // BelowFocused.
    if (node->IsTopNode()) {
        if (!adding) {
            RefuseEntry(QStringLiteral("ExpenseTypeManage_DoSetFocusControl_IsTopLevel"));
        }
        cbNodeType->setCurrentIndex(BelowFocused);
    }
    if (adding) {
        // A new category starts with no money type and no fund type. The other fields keep the
        // focused node's values.
        chkMoneyType->setCurrentIndex(-1);
        cbType->setCurrentIndex(-1);
    }
    m_details->setRowVisible(cbNodeType, adding);
    edtName->setFocus();
}

// Adding or modifying is refused before it began: browsing again, with the focused
// category shown as stored.
void TfrmExpenseTypeManage::RefuseEntry(const QString& messageName)
{
    // The warning comes first. Then the state returns to browsing before DoShowInfo overwrites
    // anything typed, and SilentAbort unwinds the caller.
    Controller().ShowWarn(Controller().SystemMessage(messageName));
    DoSetState(StateBrowsing);
    DoShowInfo();
    throw SilentAbort();
}

// A top node has nothing beside it.
void TfrmExpenseTypeManage::NodeTypeActivated(int index)
{
    const std::optional<TExpenseTypeInfo> node = FocusedNode();
    if (index == BesideFocused && node && node->IsTopNode()) {
        cbNodeType->setCurrentIndex(BelowFocused);
    }
}

void TfrmExpenseTypeManage::FundTypeActivated(int index)
{
    // Choosing NullItem resets the amount to zero shown with two decimals.
    if (index == 0) {
        edtMoney->setText(Money().toText(2));
    }
}

void TfrmExpenseTypeManage::DoCheckInput()
{
    // The name is trimmed, so a name of spaces only is refused like an empty one.
    if (edtName->text().trimmed().isEmpty()) {
        Controller().ShowWarn(Controller().SystemMessage(
            QStringLiteral("ExpenseTypeManage_DoCheckInput_NameIsNull")));
        edtName->setFocus();
        throw SilentAbort();
    }
    // A level is required only when adding; modifying keeps the node where it is.
    if (State() == StateAdding && cbNodeType->currentIndex() < 0) {
        Controller().ShowWarn(Controller().SystemMessage(
            QStringLiteral("ExpenseTypeManage_DoCheckInput_NodeLevelIsNull")));
        throw SilentAbort();
    }
}

Money TfrmExpenseTypeManage::EnteredAmount() const
{
    // An empty or unparsable text counts as zero.
    return Money::parse(edtMoney->text()).value_or(Money());
}

TExpenseTypeInfo TfrmExpenseTypeManage::EnteredInfo() const
{
    TExpenseTypeInfo info;
    info.cName = edtName->text().trimmed();
    info.cMoneyType = chkMoneyType->currentData().toString();
    info.fMoney = EnteredAmount();
    // The fund type is the item index less one: item 3 gives 2, NullItem gives -1, and no
    // selection gives -2. FundTypeToStore also takes the amount.
    info.cFundType = TExpenseType::FundTypeToStore(cbType->currentIndex() - 1, info.fMoney);
    info.cRemark = edtRemark->text().trimmed();
    info.cUserName = m_userName;
    return info;
}

void TfrmExpenseTypeManage::DoAdd()
{
    // The input is checked before AskForOtherLedger. With no focused node, the method ends without
    // storing anything.
    DoCheckInput();
    TUserManager(Controller()).AskForOtherLedger(m_userName);
    const std::optional<TExpenseTypeInfo> node = FocusedNode();
    if (!node) {
        return;
    }
    TExpenseTypeInfo info = EnteredInfo();
    // The boolean says beside the focused node; every other level means below it.
    m_expenseType->AddExpenseTypeNear(*node, cbNodeType->currentIndex() == BesideFocused, info);
    m_changed = true;
    DoRefresh();
}

void TfrmExpenseTypeManage::DoModify()
{
    DoCheckInput();
    TUserManager(Controller()).AskForOtherLedger(m_userName);
    const std::optional<TExpenseTypeInfo> node = FocusedNode();
    if (!node) {
        return;
    }
    m_expenseType->ModifyExpenseType(*node, EnteredInfo());
    m_changed = true;
    DoRefresh();
}

void TfrmExpenseTypeManage::DoDelete()
{
    const std::optional<TExpenseTypeInfo> node = FocusedNode();
    if (!node) {
        return;
    }
    TUserManager(Controller()).AskForOtherLedger(m_userName);
    // The check box decides how records of the category are treated. Only a deletion that reports
    // success marks a change and refreshes.
    if (m_expenseType->DeleteExpenseTypeWithRecords(*node, ckbDeleteDetail->isChecked())) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmExpenseTypeManage::DoAfterClose()
{
    // m_changed is set only by a stored add, modify or delete.
    if (!m_changed) {
        return;
    }
    Controller().NotifyMainReload();
    if (m_tag == TagFromSelection) {
        emit expenseTypesChanged();
    }
}

// Enter in the money type, fund type or amount moves on to the next control.
bool TfrmExpenseTypeManage::FormKeyDown(QKeyEvent* event)
{
    const bool enter = WindowHelpers::IsEnter(event);
    QWidget* focused = focusWidget();
    // Enter here is consumed and moves focus on. Enter elsewhere, and every other key, goes to the
    // base form.
    if (enter && (focused == chkMoneyType || focused == cbType || focused == edtMoney)) {
        focusNextChild();
        return true;
    }
    return TfrmBaseMaintainForm::FormKeyDown(event);
}
