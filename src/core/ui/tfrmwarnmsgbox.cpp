/*
 * Builds the warning box: its caption and OK button come from the WarnMsgBoxForm texts, and OK
 * accepts the dialog and takes the focus when shown.
 */
#include "core/ui/tfrmwarnmsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmWarnMsgBox::TfrmWarnMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxWarning, parent)
{
    setWindowTitle(controller.Text("WarnMsgBoxForm", "Caption"));
    QPushButton* ok =
        AddButton(QStringLiteral("btnOK"), controller.Text("WarnMsgBoxForm", "btnOkCaption"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFocusButton(ok);
}
