/*
 * Builds the critical-error box: its caption and single OK button come from the controller's
 * error-box texts, and OK accepts the dialog and takes the focus when shown.
 */
#include "core/ui/tfrmerrormsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmErrorMsgBox::TfrmErrorMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxCritical, parent)
{
    setWindowTitle(controller.ErrorBoxCaption());
    QPushButton* ok = AddButton(QStringLiteral("btnOK"), controller.ErrorBoxButtonText());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFocusButton(ok);
}
