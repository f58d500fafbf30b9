/*
 * Builds the information box: its caption and OK button come from the OkMsgBoxForm texts, and OK
 * accepts the dialog and takes the focus when shown.
 */
#include "core/ui/tfrmokmsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmOkMsgBox::TfrmOkMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxInformation, parent)
{
    setWindowTitle(controller.Text("OkMsgBoxForm", "Caption"));
    QPushButton* ok =
        AddButton(QStringLiteral("btnOK"), controller.Text("OkMsgBoxForm", "btnOkCaption"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFocusButton(ok);
}
