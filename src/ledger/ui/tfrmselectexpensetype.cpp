/*
 * Lets the user pick one category from a user's expense type tree. ChooseExpenseType creates the
 * form, gives it the context through SetContext and, once the dialog is accepted, reads Chosen
 * from the focused node. Each non-spontaneous show sets the limit check box from the options and
 * runs DoRefreshForm. DoRefreshForm remembers the focused category, reloads the tree through
 * TExpenseType with the level limit, the auto-expand option and the type filter, and then focuses
 * m_currentId again. Clicking the check box writes LimitTreeLevelWhenInput back to the options
 * before reloading. btnSave, which Enter and a double click also press, accepts only a focused
 * node that is not a top node.
 */
#include "ledger/ui/tfrmselectexpensetype.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "ledger/texpensetype.h"
#include "ledger/ui/expensetypetree.h"
#include "ledger/ui/tfrmexpensetypemanage.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("SelectExpenseTypeForm");
// The option is stored as text, "1" for on and "0" for off.
const QString limitOption = QStringLiteral("LimitTreeLevelWhenInput");
const QString bothTypes = QStringLiteral("-1");
const QString incomeType = QStringLiteral("0");
const QString limitOn = QStringLiteral("1");
const QString limitOff = QStringLiteral("0");
// Until the user gives the dialog a size of his own it shows a good part of a
// household's tree, some twenty rows, within the screen.
const QSize defaultSize(380, 540);
const QSize smallestSize(260, 240);
constexpr double maxScreenShare = 0.85;

// Caps each side at 85% of the primary screen's available area, then raises it to at least
// smallestSize. For example, 380x540 with 1280x600 available gives room 1088x510, so the result is
// 380x510. On a screen whose room is only 200x200 the result is 260x240, larger than the cap.
QSize fittedToScreen(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is used unchanged.
    if (!screen) {
        return size;
    }
    const QSize room = screen->availableGeometry().size() * maxScreenShare;
    return size.boundedTo(room).expandedTo(smallestSize);
}

// "-1" gives both types and "0" gives income only. Any other text, "1" or empty included, gives
// payout only.
TExpenseType::TypeFilter filterOf(const QString& typeContext)
{
    if (typeContext == bothTypes) {
        return TExpenseType::TypeFilter::BothTypes;
    }
    return typeContext == incomeType ? TExpenseType::TypeFilter::IncomeOnly
                                     : TExpenseType::TypeFilter::PayoutOnly;
}

}  // namespace

TfrmSelectExpenseType::TfrmSelectExpenseType(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent), m_expenseType(std::make_unique<TExpenseType>(controller))
{
    BuildControls();
    setMinimumSize(smallestSize);
    resize(fittedToScreen(defaultSize));
    KeepSizeInOptions(QStringLiteral("frmSelectExpenseType"));
}

// The destructor is defined here, where TExpenseType is a complete type, because the unique_ptr
// member needs it and the header only forward-declares the class.
TfrmSelectExpenseType::~TfrmSelectExpenseType() = default;

bool TfrmSelectExpenseType::ChooseExpenseType(TSystemController& controller,
                                              const QString& typeContext, const QString& userName,
                                              const QString& currentType, const QString& currentId,
                                              bool clear, Choice& choice, QWidget* parent)
{
    // With clear set, a cancelled dialog leaves choice empty. Without it, choice keeps the
    // caller's values.
    if (clear) {
        choice = Choice();
    }
    auto form = Create<TfrmSelectExpenseType>(controller, parent);
    form->SetContext(typeContext, userName, currentType, currentId);
    // Cancel, Esc or closing the window all return false, and choice is not filled.
    if (form->exec() != QDialog::Accepted) {
        return false;
    }
    choice = form->Chosen();
    return true;
}

void TfrmSelectExpenseType::BuildControls()
{
    vtMain = new TTreeList(this);
    vtMain->setObjectName(QStringLiteral("vtMain"));
    WindowHelpers::SetTreeStyle(vtMain, false, true, true, true);
    vtMain->setExpandsOnDoubleClick(false);  // a double click chooses
    ckbLimitTreeLevel = new QCheckBox(this);
    ckbLimitTreeLevel->setObjectName(QStringLiteral("ckbLimitTreeLevel"));
    btnShowExpenseTypeManageForm = new QPushButton(this);
    btnShowExpenseTypeManageForm->setObjectName(QStringLiteral("btnShowExpenseTypeManageForm"));
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnShowExpenseTypeManageForm, btnSave, btnCancel}) {
        button->setAutoDefault(false);  // Enter is the window's: it chooses
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnShowExpenseTypeManageForm);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vtMain, 1);
    layout->addWidget(ckbLimitTreeLevel);
    layout->addLayout(buttons);

    ExpenseTypeTree::ToggleOnRightButton(vtMain, *m_expenseType);
    connect(vtMain, &TTreeList::rowDoubleClicked, this, &TfrmSelectExpenseType::RowDoubleClicked);
    connect(ckbLimitTreeLevel, &QCheckBox::clicked, this,
            &TfrmSelectExpenseType::ckbLimitTreeLevelClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSelectExpenseType::btnSaveClick);
    // Cancel rejects the dialog directly, with no check.
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSelectExpenseType::reject);
    connect(btnShowExpenseTypeManageForm, &QPushButton::clicked, this,
            &TfrmSelectExpenseType::btnShowExpenseTypeManageFormClick);
}

QString TfrmSelectExpenseType::Text(const QString& element) const
{
    return Controller().Text(section, element);
}

void TfrmSelectExpenseType::DoLoadLanguage()
{
    setWindowTitle(Text(QStringLiteral("Caption")));
    btnSave->setText(Text(QStringLiteral("btnSaveCaption")));
    btnCancel->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCancelCaption")));
    btnShowExpenseTypeManageForm->setText(
        Text(QStringLiteral("btnShowExpenseTypeManageFormCaption")));
    // Without a level limit in the options the switch cannot be used; it says why
    // instead of offering to show "the first 0 levels".
    const TUserOption* options = Controller().UserOption.get();
    // No options, or a level of 0 or less, selects the caption that explains the switch is
    // unusable. For example, a level of 3 is formatted into the normal caption.
    const int treeLevel = options ? options->TreeLevel : 0;
    ckbLimitTreeLevel->setText(
        treeLevel > 0
            ? TextFormat::format(Text(QStringLiteral("ckbLimitTreeLevelCaption")), {treeLevel})
            : Text(QStringLiteral("ckbNoTreeLevelCaption")));
}

void TfrmSelectExpenseType::SetContext(const QString& typeContext, const QString& userName,
                                       const QString& currentType, const QString& currentId)
{
    m_typeContext = typeContext;
    m_userName = userName;
    m_currentType = currentType;
    m_currentId = currentId;
}

TfrmSelectExpenseType::Choice TfrmSelectExpenseType::Chosen() const
{
    // Chosen does not reject a top node itself. Only btnSaveClick keeps a top node from being
    // accepted.
    const std::optional<TExpenseTypeInfo> node = ExpenseTypeTree::FocusedInfo(vtMain);
    if (!node) {
        return Choice();
    }
    return Choice{node->Id, node->cName, node->cCode, node->cType};
}

// --- the tree -------------------------------------------------------------------------

void TfrmSelectExpenseType::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // A spontaneous show, such as a restore, keeps the tree and its focus as they are.
    if (event->spontaneous()) {
        return;
    }
    RunCommand([this] { ShowLimitCheckBox(); });
    DoRefreshForm();
    // Focus goes to the tree so the arrow keys and Enter work at once.
    vtMain->setFocus();
}

void TfrmSelectExpenseType::ShowLimitCheckBox()
{
    const TUserOption* options = Controller().UserOption.get();
    // The box shows the stored option even while it is disabled, which happens with no options or
    // a level of 0 or less.
    ckbLimitTreeLevel->setChecked(LimitTreeLevel());
    ckbLimitTreeLevel->setEnabled(options && options->TreeLevel > 0);
}

bool TfrmSelectExpenseType::LimitTreeLevel() const
{
    TUserOption* options = Controller().UserOption.get();
    // Only the exact text "1" turns the limit on. A missing option or any other text means no
    // limit.
    return options && options->GetOptionText(limitOption) == limitOn;
}

void TfrmSelectExpenseType::DoRefreshForm()
{
    // The order matters. The focused category is noted before the reload replaces the rows, and it
    // is looked up by Id in the new tree afterwards.
    RememberFocused();
    RunCommand([this] { LoadTree(); });
    FocusCurrent();
}

void TfrmSelectExpenseType::LoadTree()
{
    const TUserOption* options = Controller().UserOption.get();
    // The same auto-expand flag controls both how the tree is loaded and how it is filled.
    const bool expandAll = options && options->AutoExpend();
    const QList<ExpenseTypeNode> nodes = m_expenseType->LoadExpenseTypeTree(
        m_userName, LimitTreeLevel(), expandAll, filterOf(m_typeContext));
    ExpenseTypeTree::Fill(vtMain, nodes, expandAll);
}

// The category the user moved to stays the current one across a reload.
void TfrmSelectExpenseType::RememberFocused()
{
    const std::optional<TExpenseTypeInfo> node = ExpenseTypeTree::FocusedInfo(vtMain);
    // A top node never becomes the current category, since it cannot be chosen.
    if (node && !node->IsTopNode()) {
        m_currentId = node->Id;
        m_currentType = node->cType;
    }
}

void TfrmSelectExpenseType::FocusCurrent()
{
    // Nothing is focused when there is no current Id or the current type is "-1". The members
    // start with "-1", and SetContext may pass it as well.
    if (m_currentId.isEmpty() || m_currentType == bothTypes) {
        return;
    }
    const QModelIndex row = ExpenseTypeTree::FindById(vtMain, m_currentId);
    // An Id that is missing from the reloaded tree, for example one cut off by the level limit or
    // the type filter, leaves the focus unchanged.
    if (row.isValid()) {
        vtMain->FocusRow(row);
    }
}

void TfrmSelectExpenseType::ckbLimitTreeLevelClick(bool checked)
{
    TUserOption* options = Controller().UserOption.get();
    if (options) {
        // The option is written only when options exist. The reload happens either way, but
        // without options LimitTreeLevel returns false, so the tree stays unlimited.
        RunCommand([&] { options->SetOptionText(limitOption, checked ? limitOn : limitOff); });
    }
    DoRefreshForm();
}

// --- choosing ---------------------------------------------------------------------------

void TfrmSelectExpenseType::btnSaveClick()
{
    const std::optional<TExpenseTypeInfo> node = ExpenseTypeTree::FocusedInfo(vtMain);
    // With nothing focused the dialog warns and stays open.
    if (!node) {
        Controller().ShowWarn(Controller().SystemMessage(
            QStringLiteral("SelectExpenseType_btnSaveClick_ExpenseIsNull")));
        return;
    }
    // A top node gets the same warning as in the category dialog. The dialog stays open with focus
    // on btnSave.
    if (node->IsTopNode()) {
        Controller().ShowWarn(Controller().SystemMessage(
            QStringLiteral("ExpenseTypeManage_DoSetFocusControl_IsTopLevel")));
        btnSave->setFocus();
        return;
    }
    accept();
}

void TfrmSelectExpenseType::RowDoubleClicked(const QModelIndex& row)
{
    // A double click that gives no valid row does nothing.
    if (row.isValid()) {
        // Clicking the button runs the same checks as a press of btnSave.
        btnSave->click();
    }
}

void TfrmSelectExpenseType::btnShowExpenseTypeManageFormClick()
{
    TfrmExpenseTypeManage::ShowExpenseTypeManage(Controller(),
                                                 TfrmExpenseTypeManage::TagFromSelection, this);
}

bool TfrmSelectExpenseType::FormKeyDown(QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter choose. Esc goes through btnCancel, so it
    // rejects just as the button does.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btnSave->click();
            return true;
        case Qt::Key_Escape:
            btnCancel->click();
            return true;
        default:
            return TfrmBaseForm::FormKeyDown(event);
    }
}
