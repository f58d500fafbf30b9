/*
 * Maintains the money types of the user on the current tab. DoRefresh fills vtLeft from
 * TUserManager::GetMoneyTypes for m_userName, and each row carries its whole TMoneyTypeInfo.
 * DoShowInfo copies the focused row into the two edits. DoAdd, DoModify and DoDelete each call
 * AskForOtherLedger, pass the values to TUserManager and, only when that call succeeds, set
 * m_changed and refresh. m_changed is cleared on each non-spontaneous show, and DoAfterClose reads
 * it to decide whether the main window reloads.
 */
#include "ledger/ui/tfrmmoneytypemanage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabBar>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("MoneyTypeManageForm");

}  // namespace

TfrmMoneyTypeManage::TfrmMoneyTypeManage(TSystemController& controller, QWidget* parent)
    : TfrmBaseMaintainForm(controller, parent)
{
    BuildControls();
    LoadUserTabs();
}

void TfrmMoneyTypeManage::ShowMoneyTypeManage(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmMoneyTypeManage>(controller, parent);
    form->exec();
}

void TfrmMoneyTypeManage::BuildControls()
{
    // Four columns, in the order DoRefresh passes its values: name, code, owner and remark.
    vtLeft->SetColumns({{QStringLiteral("cName"), 160},
                        {QStringLiteral("cCode"), 100, false},
                        {QStringLiteral("cUserName"), 100, false},
                        {QStringLiteral("cRemark"), 160, false}});
    lbMoneyType = new QLabel(gbInfo);
    lbMoneyType->setObjectName(QStringLiteral("lbMoneyType"));
    edtMoneyType = new QLineEdit(gbInfo);
    edtMoneyType->setObjectName(QStringLiteral("edtMoneyType"));
    lbRemark = new QLabel(gbInfo);
    lbRemark->setObjectName(QStringLiteral("lbRemark"));
    edtRemark = new QLineEdit(gbInfo);
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    lbMoneyType->setBuddy(edtMoneyType);
    lbRemark->setBuddy(edtRemark);
    auto* info = new QFormLayout(gbInfo);
    info->addRow(lbMoneyType, edtMoneyType);
    info->addRow(lbRemark, edtRemark);

    // The check box goes under the panel, across its whole width.
    ckbDeleteDetail = new QCheckBox(plClient);
    ckbDeleteDetail->setObjectName(QStringLiteral("ckbDeleteDetail"));
    // The cast takes plClient's layout to be a QBoxLayout made by the base form. Setting it
    // top-to-bottom makes the widget added next sit below the content already there.
    auto* client = static_cast<QBoxLayout*>(plClient->layout());
    client->setDirection(QBoxLayout::TopToBottom);
    client->addWidget(ckbDeleteDetail);
}

QString TfrmMoneyTypeManage::Text(const QString& element) const
{
    // Every caption of this form is looked up in the MoneyTypeManageForm section.
    return Controller().Text(section, element);
}

void TfrmMoneyTypeManage::DoLoadLanguage()
{
    TfrmBaseMaintainForm::DoLoadLanguage();
    setWindowTitle(Text(QStringLiteral("Caption")));
    gbInfo->setTitle(Text(QStringLiteral("gbInfoCaption")));
    lbMoneyType->setText(Text(QStringLiteral("edtMoneyTypeCaption")));
    lbRemark->setText(Text(QStringLiteral("edtRemarkCaption")));
    ckbDeleteDetail->setText(Text(QStringLiteral("ckbDeleteDetailCaption")));
}

void TfrmMoneyTypeManage::showEvent(QShowEvent* event)
{
    // Only a show made by the program (exec) resets m_changed and presets the box. A spontaneous
    // show from the window system, such as a restore, keeps the user's choice and the change flag.
    if (!event->spontaneous()) {
        m_changed = false;
        const TUserOption* options = Controller().UserOption.get();
        // With no user options loaded the box starts checked.
        ckbDeleteDetail->setChecked(!options || options->DeleteDetail());
    }
    TfrmBaseMaintainForm::showEvent(event);
}

void TfrmMoneyTypeManage::DoRefresh()
{
    // Clearing first keeps the refresh after Add, Modify or Delete from doubling the rows.
    vtLeft->Clear();
    // The list keeps the model's reading order of the names.
    for (const TMoneyTypeInfo& info : TUserManager(Controller()).GetMoneyTypes(m_userName)) {
        // Storing the record in the row lets FocusedMoneyType read it back without another query.
        vtLeft->AddRow({info.cName, info.cCode, info.cUserName, info.cRemark},
                       QVariant::fromValue(info));
    }
    // On an empty list DoShowInfo is not called, so the edits keep their last text.
    if (!vtLeft->IsEmpty()) {
        vtLeft->FocusRow(vtLeft->Row(0));
        DoShowInfo();
    }
    TfrmBaseMaintainForm::DoRefresh();
}

// Modify and Delete need a money type to work on.
bool TfrmMoneyTypeManage::DatasetHasRows() const
{
    return !vtLeft->IsEmpty();
}

std::optional<TMoneyTypeInfo> TfrmMoneyTypeManage::FocusedMoneyType() const
{
    const QModelIndex row = vtLeft->FocusedRow();
    if (!row.isValid()) {
        return std::nullopt;
    }
    return vtLeft->Record(row).value<TMoneyTypeInfo>();
}

void TfrmMoneyTypeManage::DoShowInfo()
{
    const std::optional<TMoneyTypeInfo> focused = FocusedMoneyType();
    // With no focused row both edits are emptied.
    edtMoneyType->setText(focused ? focused->cName : QString());
    edtRemark->setText(focused ? focused->cRemark : QString());
}

void TfrmMoneyTypeManage::DoSetFocusControl()
{
    edtMoneyType->setFocus();
}

void TfrmMoneyTypeManage::DoCheckInput()
{
    // A name of only spaces counts as empty, because "  " trims to "".
    if (edtMoneyType->text().trimmed().isEmpty()) {
        Controller().ShowWarn(
            Controller().SystemMessage(QStringLiteral("MoneyTypeManage_NameIsNull")));
        edtMoneyType->setFocus();
        // The warning is already shown, so throwing leaves DoAdd or DoModify before anything
        // reaches the store.
        throw SilentAbort();
    }
}

void TfrmMoneyTypeManage::DoAdd()
{
    DoCheckInput();
    TUserManager users(Controller());
    users.AskForOtherLedger(m_userName);
    // A new money type has an empty code. Its owner is the tab's user, and its name and remark are
    // trimmed.
    TMoneyTypeInfo info{QString(), edtMoneyType->text().trimmed(), m_userName,
                        edtRemark->text().trimmed()};
    if (users.AddMoneyType(info)) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmMoneyTypeManage::DoModify()
{
    DoCheckInput();
    const std::optional<TMoneyTypeInfo> focused = FocusedMoneyType();
    if (!focused) {
        return;
    }
    TUserManager users(Controller());
    users.AskForOtherLedger(m_userName);
    // Code and owner come from the focused row. Only the name and remark come from the edits.
    const TMoneyTypeInfo info{focused->cCode, edtMoneyType->text().trimmed(), focused->cUserName,
                              edtRemark->text().trimmed()};
    // The focused row's name from before the edit is passed along with the new values.
    if (users.ModifyMoneyType(focused->cName, info)) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmMoneyTypeManage::DoDelete()
{
    const std::optional<TMoneyTypeInfo> focused = FocusedMoneyType();
    if (!focused) {
        return;
    }
    TUserManager users(Controller());
    users.AskForOtherLedger(m_userName);
    TMoneyTypeInfo info = *focused;
    // Only the remark is taken from the edit, and it is not trimmed. Everything else is the
    // focused row, so a name typed in the edit has no effect here.
    info.cRemark = edtRemark->text();
    // The check box decides whether records that use the money type are deleted with it.
    if (users.DeleteMoneyTypeWithRecords(info, ckbDeleteDetail->isChecked())) {
        m_changed = true;
        DoRefresh();
    }
}

void TfrmMoneyTypeManage::DoAfterClose()
{
    // The main window reloads only when a store call succeeded during this showing.
    if (m_changed) {
        Controller().NotifyMainReload();
    }
}

// Enter in an edit moves on to the next control.
bool TfrmMoneyTypeManage::FormKeyDown(QKeyEvent* event)
{
    const bool enter = WindowHelpers::IsEnter(event);
    QWidget* focused = focusWidget();
    // Enter on any other control goes to the base form's handling.
    if (enter && (focused == edtMoneyType || focused == edtRemark)) {
        focusNextChild();
        return true;
    }
    return TfrmBaseMaintainForm::FormKeyDown(event);
}
