#include "core/ui/tfrmwarnmsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmWarnMsgBox::TfrmWarnMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxWarning, parent)
{
    const QString section = QStringLiteral("WarnMsgBoxForm");
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    QPushButton* ok =
        AddButton(QStringLiteral("btnOK"), controller.Text(section, QStringLiteral("btnOkCaption")));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetFocusButton(ok);
}
