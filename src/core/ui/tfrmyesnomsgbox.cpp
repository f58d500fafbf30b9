#include "core/ui/tfrmyesnomsgbox.h"

#include <QPushButton>

#include "core/systemcontroller.h"

TfrmYesNoMsgBox::TfrmYesNoMsgBox(const TSystemController& controller, QWidget* parent)
    : TfrmMsgBoxBase(QStyle::SP_MessageBoxQuestion, parent)
{
    const QString section = QStringLiteral("YesNoMsgBoxForm");
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    QPushButton* yes =
        AddButton(QStringLiteral("btnYes"), controller.Text(section, QStringLiteral("btnYesCaption")));
    QPushButton* no =
        AddButton(QStringLiteral("btnNo"), controller.Text(section, QStringLiteral("btnNoCaption")));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    SetFocusButton(no);
}
