/*
 * Builds the question box on the shared message-box base. Its caption and both button captions
 * come from the controller's YesNoMsgBoxForm texts, and the two buttons are wired to the dialog's
 * accept and reject slots.
 */
#include "core/ui/tfrmyesnomsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmYesNoMsgBox::TfrmYesNoMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxQuestion, parent)
{
    setWindowTitle(controller.Text("YesNoMsgBoxForm", "Caption"));
    QPushButton* yes =
        AddButton(QStringLiteral("btnYes"), controller.Text("YesNoMsgBoxForm", "btnYesCaption"));
    QPushButton* no =
        AddButton(QStringLiteral("btnNo"), controller.Text("YesNoMsgBoxForm", "btnNoCaption"));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    SetFocusButton(no);
}
