/*
 * Downloads the announced update and hands it to UpdateSwap: it stages the update, starts the swap
 * script, stores the new version and ends the program. Run checks the update address with HEAD,
 * Download requires an announced size and digest, and the GET request uses that size as its limit
 * while showing progress. Install checks and stages the content before starting the swap. Fail is
 * the shared error path: it removes anything staged, hides the notice, warns and finishes.
 */
#include "update/tgetupdatefilethread.h"

#include "core/systemcontroller.h"
#include "update/onlineupdate.h"
#include "update/updateswap.h"
#include "users/tuseroption.h"

void TGetUpdateFileThread::Run()
{
    // Shows the notice at once, at 0 % when a size is announced, or without a percentage when none
    // is.
    ShowProgress(0);
    m_owner.Client().Head(m_controller.UpdateURL, m_owner.TimeLimits.download, this,
                          [this](const HttpResult& head) {
                              // Only an unreachable site warns; a non-200 answer just hides the
                              // notice.
                              if (head.outcome == HttpResult::Outcome::Failed) {
                                  m_controller.HideProcessing();
                                  m_controller.ShowWarn(Message("SynWithNetwork_WSDLError"));
                                  Finish();
                              } else if (!head.ok()) {
                                  m_controller.HideProcessing();
                                  Finish();
                              } else {
                                  Download();
                              }
                          });
}

void TGetUpdateFileThread::Download()
{
    // Without an announced size and checksum nothing could be checked: nothing
    // unchecked is ever staged.
    if (m_owner.UpdateSize <= 0 || m_owner.UpdateSHA256.isEmpty()) {
        Fail();
        return;
    }
    // Clears anything left staged from an earlier attempt before the new download.
    UpdateSwap::RemoveStaged(m_owner.Installation());
    m_owner.Client().Get(
        m_controller.UpdateURL, m_owner.TimeLimits.download, m_owner.UpdateSize, this,
        [this](qint64 received) { ShowProgress(received); },
        [this](const HttpResult& get) {
            if (get.ok()) {
                Install(get.body);
            } else {
                Fail();
            }
        });
}

void TGetUpdateFileThread::Install(const QByteArray& content)
{
    const UpdateInstallation& installation = m_owner.Installation();
    // Staging happens only when Matches accepts the content against the announced size and digest.
    if (!UpdateSwap::Matches(content, m_owner.UpdateSize, m_owner.UpdateSHA256) ||
        !UpdateSwap::Stage(installation, content)) {
        Fail();
        return;
    }
    if (!UpdateSwap::StartSwap(installation)) {
        // Without the script nobody would ever swap the staged program in.
        Fail();
        return;
    }
    m_controller.HideProcessing();
    const QString version = m_controller.LatestVersion;
    m_controller.RunCommand([this, &version] {
        if (m_controller.UserOption) {
            m_controller.UserOption->SetCurrentVersion(version);
        }
    });
    m_controller.ShowOk(Message("UpdateOnLine_UpdateOK"));
    // The script is waiting for the program to end; it must end now.
    if (m_owner.QuitApplication) {
        m_owner.QuitApplication();
    }
    Finish();
}

void TGetUpdateFileThread::ShowProgress(qint64 received)
{
    const qint64 expected = m_owner.UpdateSize;
    // Example: 50 MiB received of an announced 200 MiB gives 25; the value is held between 0 and
    // 100, and -1 means no size is known.
    const int percent =
        expected > 0 ? int(qBound(qint64(0), received * 100 / expected, qint64(100))) : -1;
    m_controller.ShowProcessing(Message("UpdateOnLine_Updating"), percent);
}

void TGetUpdateFileThread::Fail()
{
    // Runs on every failure, so nothing staged is left behind.
    UpdateSwap::RemoveStaged(m_owner.Installation());
    m_controller.HideProcessing();
    m_controller.ShowWarn(Message("UpdateOnLine_UpdateError"));
    Finish();
}
