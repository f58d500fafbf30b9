/*
 * Places plClient above a right-aligned row of five buttons. Every click goes through
 * EditButtonClick, which runs the action chosen by the button's Tag inside RunCommand and puts the
 * previous edit state back if the command does not run through. m_state is the shared edit state:
 * DoSetState writes it and sets the buttons, while Save, DoClose and reject read it to choose
 * between storing, cancelling and closing. The dataset is made on first use by OpenDataset and
 * read by DatasetHasRows whenever the buttons are set.
 */
#include "core/ui/tfrmbasebuttonform.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/systemcontroller.h"
#include "core/ui/windowhelpers.h"
#include "users/tuseroption.h"

namespace {

const QString buttonSection = QStringLiteral("BaseManageForm");

}  // namespace

TfrmBaseButtonForm::TfrmBaseButtonForm(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent)
{
    BuildControls();
}

void TfrmBaseButtonForm::BuildControls()
{
    plClient = new QWidget(this);
    plClient->setObjectName(QStringLiteral("plClient"));
    btnAdd = AddButton(QStringLiteral("btnAdd"), TagAdd);
    btnModify = AddButton(QStringLiteral("btnModify"), TagModify);
    btnDelete = AddButton(QStringLiteral("btnDelete"), TagDelete);
    btnSave = AddButton(QStringLiteral("btnSave"), TagSave);
    btnClose = AddButton(QStringLiteral("btnClose"), TagClose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The stretch in front pushes the buttons to the right edge.
    for (QPushButton* button : {btnAdd, btnModify, btnDelete, btnSave, btnClose}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(plClient, 1);
    layout->addLayout(buttons);
}

QPushButton* TfrmBaseButtonForm::AddButton(const QString& name, ButtonTag tag)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    // Stored as a dynamic property; EditButtonClick reads it back through WindowHelpers::Tag to
    // choose the action.
    button->setProperty("Tag", int(tag));
    // Enter belongs to the controls (heirs move on to the next one); it must never
    // press one of these buttons by default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { EditButtonClick(button); });
    return button;
}

void TfrmBaseButtonForm::reject()
{
    // DoClose(false) only asks: while editing it answers false and the dialog stays open.
    if (!DoClose(false)) {
        return;
    }
    // DoAfterClose runs inside RunCommand, so its error is shown. The dialog is rejected whether
    // or not it ran through.
    RunCommand([this] { DoAfterClose(); });
    TfrmBaseForm::reject();
}

void TfrmBaseButtonForm::OpenDataset(const QString& sql, const QVariantList& values)
{
    if (!m_dataset) {
        // The query object is made once and reused by later refreshes.
        m_dataset = Controller().GetQuery(QString());
    }
    Controller().RefreshQuery(m_dataset.get(), sql, values);
}

bool TfrmBaseButtonForm::DatasetHasRows() const
{
    // first() also moves the query to its first row, so code reading Dataset() after the buttons
    // are set starts there.
    return m_dataset && m_dataset->isActive() && m_dataset->isSelect() && m_dataset->first();
}

void TfrmBaseButtonForm::DoLoadLanguage()
{
    WindowHelpers::SetBaseButtonCaptions(Controller(), this);
}

void TfrmBaseButtonForm::DoSetState(quint8 state)
{
    m_state = state;
    const bool editing = IsEditing(state);
    // Modify and Delete need a row to act on, so a closed or empty dataset disables them even
    // while browsing.
    const bool canChange = !editing && DatasetHasRows();
    btnAdd->setEnabled(!editing);
    btnModify->setEnabled(canChange);
    btnDelete->setEnabled(canChange);
    btnSave->setEnabled(editing);
    // The close button doubles as the cancel button. Only its caption changes here; DoClose(true)
    // decides between cancelling and closing.
    btnClose->setText(ButtonCaption(editing ? QStringLiteral("btnCancelCaption")
                                            : QStringLiteral("btnCloseCaption")));
    if (!editing) {
        btnAdd->setFocus();
    }
}

void TfrmBaseButtonForm::DoRefresh()
{
    DoSetState(StateBrowsing);
}

void TfrmBaseButtonForm::DoCancel()
{
    DoSetState(StateCancelled);
    DoShowInfo();
}

bool TfrmBaseButtonForm::DoClose(bool act)
{
    // States 5, 6 and the initial 0 count as browsing, so `act` closes the window. States 1 and 2
    // cancel, and false is returned.
    const bool browsing = IsBrowsing();
    if (act && browsing) {
        close();
    } else if (act) {
        DoCancel();
    }
    return browsing;
}

void TfrmBaseButtonForm::DoAfterClose() {}

void TfrmBaseButtonForm::EditButtonClick(QAbstractButton* button)
{
    // Nothing keeps the focus, so an edit still being typed in finishes first.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    const quint8 before = m_state;
    // Taking the absolute value lets a negated tag choose the same action.
    const int tag = std::abs(WindowHelpers::Tag(button));
    // Example: Add sets state 1, then DoSetFocusControl throws. RunCommand returns false, so the
    // state from before the click is set again.
    if (!RunCommand([this, tag] { RunButtonAction(tag); }) && m_state != before) {
        DoSetState(before);
    }
}

void TfrmBaseButtonForm::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    if (!event->spontaneous()) {
        RunCommand([this] { DoRefresh(); });
    }
}

void TfrmBaseButtonForm::RunButtonAction(int tag)
{
    switch (tag) {
        case TagAdd:
            DoSetState(StateAdding);
            DoSetFocusControl();
            break;
        case TagModify:
            DoSetState(StateModifying);
            DoSetFocusControl();
            break;
        case TagSave:
            Save();
            break;
        case TagDelete:
            Delete();
            break;
        case TagClose:
            DoClose(true);
            break;
        default:
            break;
    }
}

void TfrmBaseButtonForm::Save()
{
    // Only the two editing states store anything. The closing DoSetState is reached only when
    // DoAdd or DoModify returns; a throw skips it and leaves the window editing.
    if (m_state == StateAdding) {
        DoAdd();
    } else if (m_state == StateModifying) {
        DoModify();
    }
    DoSetState(StateBrowsing);
}

void TfrmBaseButtonForm::Delete()
{
    // A declined question deletes nothing and leaves the state unchanged.
    if (ConfirmDelete()) {
        DoDelete();
    }
}

// The user's option cDeleteConfirm decides whether a delete is asked first; without
// a logged-in user's options the question is always asked.
bool TfrmBaseButtonForm::ConfirmDelete()
{
    const TUserOption* options = Controller().UserOption.get();
    // Only a logged-in user whose option is off skips the question.
    if (options && !options->DeleteConfirm()) {
        return true;
    }
    return Controller().ShowYesNo(
        Controller().SystemMessage(QStringLiteral("BaseButtonForm_EditButtonClick_ConfirmDelete")));
}

QString TfrmBaseButtonForm::ButtonCaption(const QString& element) const
{
    return Controller().Text(buttonSection, element);
}
