#include "core/ui/tfrmokmsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmOkMsgBox::TfrmOkMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxInformation, parent)
{
    const QString section = QStringLiteral("OkMsgBoxForm");
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    QPushButton* ok =
        AddButton(QStringLiteral("btnOK"), controller.Text(section, QStringLiteral("btnOkCaption")));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFocusButton(ok);
}
