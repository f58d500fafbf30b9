/*
 * Sets one user's password in a fixed-size dialog, in reset mode or change mode as chosen by the
 * constructor's flag. The constructor builds three masked edits, disables the old-password edit in
 * reset mode, and wires Save through RunCommand to btnSaveClick. btnSaveClick checks that the
 * trimmed new password and its confirmation match, then has a TUser for the stored name either
 * reset the password or change it against the old one; a mismatch or a refused store shows a
 * warning and throws SilentAbort with the dialog still open. When the user changed is the
 * logged-in one, his in-memory password follows the stored value before the dialog is accepted.
 */
#include "users/ui/tfrmsetpassword.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/windowhelpers.h"
#include "users/tuser.h"

namespace {

// Language section for every caption of this form except the two buttons, which come from
// BaseManageForm.
const QString section = QStringLiteral("SetPasswordForm");

// All three edits are made alike: parented to the group box, named for lookup and with masked
// echo.
QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

TfrmSetPassword::TfrmSetPassword(TSystemController& controller, const QString& userName, bool reset,
                                 QWidget* parent)
    : TfrmBaseForm(controller, parent), m_userName(userName), m_reset(reset)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    BuildControls();
    if (m_reset) {
        // Grey and out of reach: a reset asks for no old password.
        WindowHelpers::SetEditState(edtOldPassword, true, true, false);
        edtOldPassword->setEnabled(false);
    }
    connect(btnSave, &QPushButton::clicked, this,
            [this] { RunCommand([this] { btnSaveClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSetPassword::reject);
    // The dialog cannot be resized; its size is the layout's hint taken once the controls exist.
    setFixedSize(sizeHint());
}

void TfrmSetPassword::ShowSetPassword(TSystemController& controller, const QString& userName,
                                      bool reset, QWidget* parent)
{
    auto form = Create<TfrmSetPassword>(controller, userName, reset, parent);
    // The result of exec is dropped, so callers of ShowSetPassword do not learn whether the
    // password was stored.
    form->exec();
}

void TfrmSetPassword::BuildControls()
{
    gbSetPwd = new QGroupBox(this);
    gbSetPwd->setObjectName(QStringLiteral("gbSetPwd"));
    edtOldPassword = passwordEdit(gbSetPwd, "edtOldPassword");
    edtNewPassword = passwordEdit(gbSetPwd, "edtNewPassword");
    edtConfirmNewPassword = passwordEdit(gbSetPwd, "edtConfirmNewPassword");
    lbOldPassword = new QLabel(gbSetPwd);
    lbNewPassword = new QLabel(gbSetPwd);
    lbConfirmNewPassword = new QLabel(gbSetPwd);
    auto* form = new QFormLayout(gbSetPwd);
    form->addRow(lbOldPassword, edtOldPassword);
    form->addRow(lbNewPassword, edtNewPassword);
    form->addRow(lbConfirmNewPassword, edtConfirmNewPassword);

    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbSetPwd);
    layout->addLayout(buttons);
}

void TfrmSetPassword::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    const QString caption = controller.Text(section, QStringLiteral("Caption"));
    setWindowTitle(caption);
    // One caption serves both as window title and as group box title.
    gbSetPwd->setTitle(caption);
    lbOldPassword->setText(controller.Text(section, QStringLiteral("edtOldPasswordCaption")));
    lbNewPassword->setText(controller.Text(section, QStringLiteral("edtNewPasswordCaption")));
    lbConfirmNewPassword->setText(
        controller.Text(section, QStringLiteral("edtConfirmNewPasswordCaption")));
    btnSave->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnSaveCaption")));
    btnCancel->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCancelCaption")));
}

// Enter in a password edit moves on to the next control.
bool TfrmSetPassword::FormKeyDown(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    // Enter is consumed only in the three password edits and moves focus on; anywhere else false
    // is returned so the key is not handled here.
    if (WindowHelpers::IsEnter(event) && (focused == edtOldPassword || focused == edtNewPassword ||
                                          focused == edtConfirmNewPassword)) {
        focusNextChild();
        return true;
    }
    return false;
}

void TfrmSetPassword::btnSaveClick()
{
    TSystemController& controller = Controller();
    // Both entries are trimmed before comparing, so "abc " and "abc" count as the same password.
    const QString newPassword = edtNewPassword->text().trimmed();
    if (edtConfirmNewPassword->text().trimmed() != newPassword) {
        controller.ShowWarn(
            controller.SystemMessage(QStringLiteral("SetPassword_DoCheckInputError")));
        throw SilentAbort();
    }
    // The stored user name is trimmed as well before the TUser is made for it.
    TUser user(controller, m_userName.trimmed());
    // Reset ignores the old-password edit, change passes its trimmed text; a false result from
    // either is reported with the same old-password message, even in reset mode.
    const bool stored = m_reset
                            ? user.ResetPassword(newPassword)
                            : user.ChangePassword(edtOldPassword->text().trimmed(), newPassword);
    if (!stored) {
        controller.ShowWarn(
            controller.SystemMessage(QStringLiteral("SetPassword_OldPasswordError")));
        throw SilentAbort();
    }
    // The logged-in user's own password: what he holds follows the store.
    TUser* loggedIn = controller.CurrentUser.get();
    // The names are compared without regard to case, so "Admin" and "admin" are taken as the same
    // user.
    if (loggedIn && loggedIn->cUserName.compare(user.cUserName, Qt::CaseInsensitive) == 0) {
        // CurrentUser is given the password value the TUser holds after the store, so both objects
        // agree.
        loggedIn->cPassword = user.cPassword;
    }
    accept();
}
