/*
 * Asks for confirmation through the controller's yes/no dialog. It then deletes each selected
 * record by owner and Id through TExpense, inside one StoreTransaction that is committed after the
 * loop. It returns only the Ids for which Delete returned true.
 */
#include "ledger/list/recorddeleter.h"

#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "ledger/texpense.h"
#include "users/tuser.h"

RecordDeleter::RecordDeleter(TSystemController& controller) : m_controller(controller) {}

bool RecordDeleter::Ask(const QString& messageName)
{
    return m_controller.ShowYesNo(m_controller.SystemMessage(messageName));
}

QStringList RecordDeleter::DeleteSelected(const QList<TExpenseInfo>& selected,
                                          const QString& shownUser)
{
    if (selected.isEmpty() || !Ask(QStringLiteral("Main_mmDeleteClick_ConfirmDelete"))) {
        return {};
    }
    // With nobody logged in this is an empty name, so any shown user with a non-empty name brings
    // up the second question.
    const QString loggedIn =
        m_controller.CurrentUser ? m_controller.CurrentUser->cUserName : QString();
    if (shownUser != loggedIn && !Ask(QStringLiteral("Main_btnOKClick_NotIsCurrentUser"))) {
        return {};
    }
    TExpense expense(m_controller);
    QStringList deleted;
    StoreTransaction transaction(m_controller.Connection());
    for (const TExpenseInfo& line : selected) {
        if (expense.Delete(line.cUserName, line.Id)) {
            deleted.append(line.Id);
        }
    }
    m_controller.Commit(transaction);
    return deleted;
}
