/*
 * Administration of all users on top of TfrmBaseMaintainForm, which drives the form's states and
 * calls the Do* hooks filled here. DoRefresh reloads the left list from TUserManager, keeping each
 * TUserInfo as its row's record, and focuses the first row; DoShowInfo shows the focused record in
 * the shared UserDetailPanel and reapplies the delete rule. Add and modify first run DoCheckInput,
 * then build a TUser from the panel's trimmed entries for TUserManager; delete is refused for the
 * administrator and whenever MayBeDeleted says no. The list's pop-up menu is rebuilt from language
 * data on each language load and dispatches by OnClick name to the password, money and grant
 * dialogs.
 */
#include "users/ui/tfrmusermanage.h"

#include <QAction>
#include <QColor>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "budget/ui/tfrmfixedmoney.h"
#include "budget/ui/tfrmwarningmoney.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "users/passworddigest.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/ui/tfrmsetpassword.h"
#include "users/ui/tfrmusermanageex.h"
#include "users/ui/userdetailpanel.h"

namespace {

const QString section = QStringLiteral("UserManageForm");
// Serves both as the object name and as the key under which the window size is kept in the
// options.
const QString sizeOptionName = QStringLiteral("frmUserManage");

}  // namespace

TfrmUserManage::TfrmUserManage(TSystemController& controller, QWidget* parent)
    : TfrmBaseMaintainForm(controller, parent)
{
    setObjectName(sizeOptionName);
    BuildControls();
    resize(620, 380);
    KeepSizeInOptions(sizeOptionName);
}

void TfrmUserManage::ShowUserManage(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmUserManage>(controller, parent);
    form->exec();
}

void TfrmUserManage::BuildControls()
{
    // The list has a single column showing the display name, 160 pixels wide.
    vtLeft->SetColumns({{QStringLiteral("cName"), 160}});
    // Users are not shown per user: the tab bar stays empty.
    tcMain->hide();
    plDetail = new UserDetailPanel(Controller(), gbInfo);
    auto* layout = new QVBoxLayout(gbInfo);
    layout->addWidget(plDetail);
    layout->addStretch(1);
    mmMain = new QMenu(this);
    mmMain->setObjectName(QStringLiteral("mmMain"));
    vtLeft->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens only while the list's popupAttached property is true, which DoRefresh sets
    // only when there are users, so an empty list shows no menu.
    connect(vtLeft, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (vtLeft->property("popupAttached").toBool()) {
            // The click position arrives in viewport coordinates and is mapped to the screen for
            // the popup.
            mmMain->popup(vtLeft->viewport()->mapToGlobal(at));
        }
    });
}

void TfrmUserManage::DoLoadLanguage()
{
    TfrmBaseMaintainForm::DoLoadLanguage();
    setWindowTitle(Controller().Text(section, QStringLiteral("Caption")));
    gbInfo->setTitle(Controller().Text(section, QStringLiteral("gbInfoCaption")));
    plDetail->LoadLanguage();
    BuildPopupMenu();
}

// Each item's action is chosen by its OnClick name; other names get none.
void TfrmUserManage::BuildPopupMenu()
{
    // Clearing first keeps a repeated language load from adding the items twice; without a
    // language root the menu stays empty.
    mmMain->clear();
    if (!Controller().LanguageRoot()) {
        return;
    }
    for (const LanguageMenuItem& item :
         Controller().LanguageRoot()->popupMenu(section, QStringLiteral("LeftTreePopMenu"))) {
        QAction* action = mmMain->addAction(item.caption);
        action->setObjectName(item.menuName);
        // onClick is copied into the lambda so each action keeps its own name after the loop's
        // item is gone.
        const QString onClick = item.onClick;
        connect(action, &QAction::triggered, this,
                [this, onClick] { RunCommand([this, onClick] { RunPopupCommand(onClick); }); });
    }
}

void TfrmUserManage::RunPopupCommand(const QString& onClick)
{
    // With no focused row every menu command does nothing.
    const QString user = FocusedUserName();
    if (user.isEmpty()) {
        return;
    }
    TSystemController& controller = Controller();
    if (onClick == QLatin1String("mmSetPasswordClick")) {
        // The true flag opens the password dialog in reset mode, so the administrator needs no old
        // password.
        TfrmSetPassword::ShowSetPassword(controller, user, true, this);
    } else if (onClick == QLatin1String("mmFundWarningClick")) {
        ShowWarningMoney(controller, user, true, this);
    } else if (onClick == QLatin1String("mmFixedMoneyClick")) {
        ShowFixedMoney(controller, user, true, this);
    } else if (onClick == QLatin1String("mmCanBeSeenByOtherClick")) {
        TfrmUserManageEx::ShowUserManageEx(controller, TUserManager::GrantKind::CanBeSeenByOther,
                                           user, this);
    } else if (onClick == QLatin1String("mmCanSeeOtherInfoClick")) {
        TfrmUserManageEx::ShowUserManageEx(controller, TUserManager::GrantKind::CanSeeOtherInfo,
                                           user, this);
    }
}

void TfrmUserManage::DoRefresh()
{
    vtLeft->Clear();
    for (const TUserInfo& user : TUserManager(Controller()).GetUsers()) {
        // Each user's whole record travels with its row as a QVariant, which FocusedUser reads
        // back.
        const QModelIndex row = vtLeft->AddRow({user.cName}, QVariant::fromValue(user));
        if (user.IsAdministrator()) {
            vtLeft->SetRowTextColor(row, Qt::red);
        }
    }
    const bool hasUsers = !vtLeft->IsEmpty();
    vtLeft->setProperty("popupAttached", hasUsers);
    if (hasUsers) {
        vtLeft->FocusRow(vtLeft->Row(0));
        // DoShowInfo is called after focusing row 0 so the panel and the delete button match the
        // first user.
        DoShowInfo();
    }
    TfrmBaseMaintainForm::DoRefresh();
}

bool TfrmUserManage::DatasetHasRows() const
{
    return !vtLeft->IsEmpty();
}

std::optional<TUserInfo> TfrmUserManage::FocusedUser() const
{
    const QModelIndex row = vtLeft->FocusedRow();
    if (!row.isValid()) {
        return std::nullopt;
    }
    return vtLeft->Record(row).value<TUserInfo>();
}

QString TfrmUserManage::FocusedUserName() const
{
    const std::optional<TUserInfo> user = FocusedUser();
    return user ? user->cUserName : QString();
}

void TfrmUserManage::DoShowInfo()
{
    const std::optional<TUserInfo> user = FocusedUser();
    // With no focused row an empty TUserInfo is shown, clearing all six edits and the picture.
    plDetail->ShowUser(user.value_or(TUserInfo()));
    ApplyDeleteRule();
}

void TfrmUserManage::DoSetState(quint8 state)
{
    TfrmBaseMaintainForm::DoSetState(state);
    // Reapplied after the base sets the state, so when browsing the delete button follows the
    // focused user.
    ApplyDeleteRule();
}

// Neither the administrator nor the logged-in user can be deleted.
void TfrmUserManage::ApplyDeleteRule()
{
    // Outside browsing the delete button is left as the base form set it.
    if (!IsBrowsing()) {
        return;
    }
    const std::optional<TUserInfo> user = FocusedUser();
    // With no one logged in an empty name is passed to MayBeDeleted.
    const QString loggedIn =
        Controller().CurrentUser ? Controller().CurrentUser->cUserName : QString();
    btnDelete->setEnabled(user && TUserManager::MayBeDeleted(*user, loggedIn));
}

void TfrmUserManage::DoSetFocusControl()
{
    plDetail->edtName->setFocus();
}

void TfrmUserManage::DoCheckInput()
{
    // refuse never returns: it throws after the warning, so only the first blank field is
    // reported; with both blank the display-name message shows and edtName gets focus.
    const auto refuse = [this](const char* message, QLineEdit* edit) {
        Controller().ShowWarn(Controller().SystemMessage(QString::fromLatin1(message)));
        edit->setFocus();
        throw SilentAbort();
    };
    if (plDetail->edtName->text().trimmed().isEmpty()) {
        refuse("UserManagerClass_NameIsNull", plDetail->edtName);
    }
    if (plDetail->edtUserName->text().trimmed().isEmpty()) {
        refuse("UserManagerClass_UserNameIsNull", plDetail->edtUserName);
    }
}

namespace {

// The login name goes to the TUser constructor and the other five fields are copied; no password
// is set here.
TUser userOf(TSystemController& controller, const TUserInfo& entered)
{
    TUser user(controller, entered.cUserName);
    user.cName = entered.cName;
    user.Email = entered.Email;
    user.MSN = entered.MSN;
    user.PhotoFile = entered.PhotoFile;
    user.cRemark = entered.cRemark;
    return user;
}

}  // namespace

void TfrmUserManage::DoAdd()
{
    DoCheckInput();
    TUser user = userOf(Controller(), plDetail->Entered());
    // A new user starts with the digest of an empty password; a real one is set later through the
    // menu's reset.
    user.cPassword = PasswordDigest::ofEmptyPassword();
    if (!TUserManager(Controller()).Add(user)) {
        // The insert failed: back to browsing, the list as it was.
        DoSetState(StateCancelled);
        DoShowInfo();
        throw SilentAbort();
    }
    DoRefresh();
}

void TfrmUserManage::DoModify()
{
    DoCheckInput();
    // The old name comes from the focused record, not the edit, so a changed login name still
    // finds the stored user; with no focused row the change is skipped silently.
    const QString oldName = FocusedUserName();
    if (oldName.isEmpty()) {
        return;
    }
    if (TUserManager(Controller()).Modify(oldName, userOf(Controller(), plDetail->Entered()))) {
        DoRefresh();
    }
}

void TfrmUserManage::DoDelete()
{
    const std::optional<TUserInfo> user = FocusedUser();
    if (!user) {
        return;
    }
    // Checked here as well as through the disabled button; only the administrator case shows a
    // message, a MayBeDeleted refusal aborts silently.
    if (user->IsAdministrator()) {
        Controller().ShowWarn(
            Controller().SystemMessage(QStringLiteral("UserManagerClass_Delete_IsAdmin")));
        throw SilentAbort();
    }
    const QString loggedIn =
        Controller().CurrentUser ? Controller().CurrentUser->cUserName : QString();
    if (!TUserManager::MayBeDeleted(*user, loggedIn)) {
        throw SilentAbort();
    }
    // The login name is trimmed before it is handed to Delete.
    TUserManager(Controller()).Delete(user->cUserName.trimmed());
    DoRefresh();
}

void TfrmUserManage::DoAfterClose()
{
    // The main window is told to reload on every close, whatever was changed.
    Controller().NotifyMainReload();
}
