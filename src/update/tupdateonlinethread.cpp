/*
 * Handles the update command from the menu: a HEAD request to the update address, then Decide
 * picks between saying no update, naming the version for a package-managed installation, or
 * starting the download.
 */
#include "update/tupdateonlinethread.h"

#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "update/onlineupdate.h"

void TUpdateOnlineThread::Run()
{
    m_owner.Client().Head(m_controller.UpdateURL, m_owner.TimeLimits.reachable, this,
                          [this](const HttpResult& head) {
                              if (head.ok()) {
                                  Decide();
                              } else {
                                  // An address that cannot be reached or answers with a status
                                  // other than 200 gives the same warning.
                                  m_controller.ShowWarn(Message("SynWithNetwork_WSDLError"));
                              }
                              Finish();
                          });
}

void TUpdateOnlineThread::Decide()
{
    QString version;
    if (!m_owner.HasNewVersion(version)) {
        m_controller.ShowOk(Message("UpdateOnLine_NoUpdate"));
    } else if (!m_owner.Installation().IsPortable()) {
        m_controller.ShowOk(TextFormat::format(Message("UpdateOnLine_PackageManaged"), {version}));
    } else {
        // Started before this task's Finish, so m_updateTask moves to the download and
        // UpdateRunning stays true.
        m_owner.StartUpdateDownload();
    }
}
