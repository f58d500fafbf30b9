/*
 * Decides whether a check for newer data is due, and runs it. The constructor takes the current
 * account. Run probes the service, asks it for the newest upload date and compares that with the
 * stored LastSynTime. When they differ, the Yes/No question goes to the user-interface thread
 * through the hand-back.
 */
#include "sync/synnewdatacheck.h"

#include "core/systemcontroller.h"
#include "sync/synservicecalls.h"
#include "users/tuseroption.h"

SynNewDataCheck::SynNewDataCheck(TSystemController& controller)
    : m_controller(controller), m_account(SynAccount::Current(controller))
{
}

bool SynNewDataCheck::WantedAtStart(const TSystemController& controller)
{
    return controller.NetworkEnabled() && controller.UserOption &&
           controller.UserOption->SynWhenStart();
}

bool SynNewDataCheck::WantedAtExit(const TSystemController& controller)
{
    return controller.NetworkEnabled() && controller.UserOption &&
           !controller.UserOption->cSynUserName.trimmed().isEmpty() &&
           controller.UserOption->SynWhenExit();
}

bool SynNewDataCheck::Run(const SynHandBack& handBack, const std::function<void()>& openWindow)
{
    SynServiceCalls calls(m_controller);
    // With network access off or no answer from the address, the check ends here without a
    // message.
    if (!calls.IsServiceReachable(m_account.serviceUrl)) {
        return false;
    }
    // A refused account is told by the call itself; a failed call ends the check
    // without a word.
    bool failed = false;
    const QString newest =
        calls.GetLatestUploadDate(m_account.userName, m_account.digest, &failed).trimmed();
    // An empty date means the account has no uploads or was refused; a refusal has already been
    // shown in the warning box. A date equal to LastSynTime means nothing is new.
    if (failed || newest.isEmpty() || newest == m_account.lastSynTime) {
        return false;
    }
    // The result is the hand-back's, so it is false when the question was skipped because its
    // window is gone.
    return handBack([&] {
        if (m_controller.ShowYesNo(
                m_controller.SystemMessage(QStringLiteral("Main_SynWithNetwork_NeedSyn"))) &&
            openWindow) {
            openWindow();
        }
    });
}
