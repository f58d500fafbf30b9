/*
 * Base of the update tasks. It holds the owning OnlineUpdate and that owner's controller, is
 * parented to the owner, and ends through Finish, which signals and then schedules its own
 * deletion.
 */
#include "update/updatetask.h"

#include "core/systemcontroller.h"
#include "update/onlineupdate.h"

UpdateTask::UpdateTask(OnlineUpdate& owner)
    : QObject(&owner), m_owner(owner), m_controller(owner.Controller())
{
}

void UpdateTask::Finish()
{
    emit finished();
    // Deferred deletion keeps the object alive while slots connected to finished run.
    deleteLater();
}

QString UpdateTask::Message(const char* name) const
{
    return m_controller.SystemMessage(QString::fromLatin1(name));
}
