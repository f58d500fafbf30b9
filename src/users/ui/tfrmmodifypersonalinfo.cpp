/*
 * Lets the logged-in user edit his own details in a dialog built around the shared
 * UserDetailPanel. The constructor builds the controls, fills the panel from the current user, and
 * wires Save through RunCommand to btnSaveClick and Cancel to reject. btnSaveClick reads the
 * trimmed entries back, refuses a blank display or login name, and otherwise hands a changed clone
 * of the current user to TUserManager::Modify under his old login name. The dialog is accepted
 * only when Modify reports success, which is what ShowModifyPersonalInfo returns after running the
 * form modally.
 */
#include "users/ui/tfrmmodifypersonalinfo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/ui/userdetailpanel.h"

TfrmModifyPersonalInfo::TfrmModifyPersonalInfo(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    setObjectName(QStringLiteral("frmModifyPersonalInfo"));
    BuildControls();
    // Only the six fields the panel shows are copied into a TUserInfo; the password is not put
    // into the form.
    if (const TUser* user = controller.CurrentUser.get()) {
        TUserInfo shown;
        shown.cName = user->cName;
        shown.cUserName = user->cUserName;
        shown.Email = user->Email;
        shown.MSN = user->MSN;
        shown.PhotoFile = user->PhotoFile;
        shown.cRemark = user->cRemark;
        plDetail->ShowUser(shown);
    }
    // Save is wrapped in RunCommand, which receives the SilentAbort btnSaveClick throws on blank
    // names; Cancel goes straight to reject.
    connect(btnSave, &QPushButton::clicked, this,
            [this] { RunCommand([this] { btnSaveClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmModifyPersonalInfo::reject);
}

bool TfrmModifyPersonalInfo::ShowModifyPersonalInfo(TSystemController& controller, QWidget* parent)
{
    // exec blocks until accept or reject, and accept is reached only after a successful Modify, so
    // only then is the result true.
    auto form = Create<TfrmModifyPersonalInfo>(controller, parent);
    return form->exec() == QDialog::Accepted;
}

void TfrmModifyPersonalInfo::BuildControls()
{
    gbInfo = new QGroupBox(this);
    gbInfo->setObjectName(QStringLiteral("gbInfo"));
    plDetail = new UserDetailPanel(Controller(), gbInfo);
    auto* info = new QVBoxLayout(gbInfo);
    info->addWidget(plDetail);
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbInfo);
    layout->addLayout(buttons);
    // The width is set to 460 pixels and the height taken from the layout's size hint, so every
    // row of the panel fits.
    resize(460, sizeHint().height());
}

// The button captions come from section BaseManageForm, shared with other forms, not from this
// form's own section.
void TfrmModifyPersonalInfo::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    setWindowTitle(
        controller.Text(QStringLiteral("ModifyPersonalInfoForm"), QStringLiteral("Caption")));
    plDetail->LoadLanguage();
    btnSave->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnSaveCaption")));
    btnCancel->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCancelCaption")));
}

void TfrmModifyPersonalInfo::btnSaveClick()
{
    TSystemController& controller = Controller();
    const TUserInfo entered = plDetail->Entered();
    // A blank login name would take the whole ledger to a name nobody can log in
    // with; a blank display name would leave him nameless in every list.
    if (entered.cName.isEmpty() || entered.cUserName.isEmpty()) {
        // The display name is tested first, so when both are blank the display-name warning is
        // shown and edtName gets the focus.
        const bool noName = entered.cName.isEmpty();
        controller.ShowWarn(
            controller.SystemMessage(noName ? QStringLiteral("UserManagerClass_NameIsNull")
                                            : QStringLiteral("UserManagerClass_UserNameIsNull")));
        (noName ? plDetail->edtName : plDetail->edtUserName)->setFocus();
        throw SilentAbort();
    }
    // The old login name is taken before the clone is altered, so Modify can find the stored
    // record even after a rename; renaming "anna" to "ann" passes "anna" as the old name.
    const QString oldName = controller.CurrentUser->cUserName;
    // Changes go onto the object from Clone rather than onto CurrentUser itself, and fields the
    // form does not show are left as Clone gives them.
    auto changed = controller.CurrentUser->Clone();
    changed->cUserName = entered.cUserName;
    changed->cName = entered.cName;
    changed->Email = entered.Email;
    changed->MSN = entered.MSN;
    changed->PhotoFile = entered.PhotoFile;
    changed->cRemark = entered.cRemark;
    // When Modify returns false the dialog simply stays open.
    if (TUserManager(controller).Modify(oldName, *changed)) {
        accept();
    }
}
