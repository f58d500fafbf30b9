/*
 * Runs each synchronisation command's service calls on a worker thread and hands every visible
 * effect to the user-interface thread through OnUi, which wraps the hand-back. Each command first
 * lets SettingsRefused veto it, then opens a fresh SynSoapClient for each call. A transport
 * failure becomes the WSDL error, and a service code becomes a SystemMessages name through
 * SynReplyReading. Failures end in EndWithWarning, which sets the window idle before the warning;
 * successes set it idle in their own hand-back. Upload chains a latest-date query, an optional
 * merge, compression, the upload itself and a second date query that becomes LastSynTime.
 */
#include "sync/syntransfersteps.h"

#include "core/networkidentity.h"
#include "core/systemcontroller.h"
#include "sync/synpayload.h"
#include "sync/synreplyreading.h"
#include "sync/synservicecalls.h"
#include "sync/synsoapclient.h"
#include "sync/synwindowside.h"
#include "users/tuseroption.h"

namespace {

// Shown whenever the SOAP call itself failed (ok false), as opposed to a code the service answered
// with.
const QString transportError = QStringLiteral("SynWithNetwork_WSDLError");

}  // namespace

SynTransferSteps::SynTransferSteps(TSystemController& controller, const SynAccount& account,
                                   SynWindowSide* side, SynHandBack handBack)
    : m_controller(controller), m_account(account), m_side(side), m_handBack(std::move(handBack))
{
}

bool SynTransferSteps::SettingsRefused()
{
    // An empty answer lets the command go on; any other answer is already display text, not a
    // message name, so it is shown without SystemMessage.
    const QString message = SynServiceCalls(m_controller).CheckSynSettings(m_account.serviceUrl);
    if (message.isEmpty()) {
        return false;
    }
    // CheckSynSettings answers with the text itself.
    OnUi([&] {
        m_side->SetIdle();
        m_controller.ShowWarn(message);
    });
    return true;
}

void SynTransferSteps::EndWithWarning(const QString& name)
{
    OnUi([&] {
        m_side->SetIdle();
        // A name is empty when a reply code falls outside SynReplyReading's tables; the window
        // still goes idle, with no box.
        if (!name.isEmpty()) {
            m_controller.ShowWarn(m_controller.SystemMessage(name));
        }
    });
}

void SynTransferSteps::ListUploadDates()
{
    if (SettingsRefused()) {
        return;
    }
    SynSoapClient client(m_account.serviceUrl, SynServiceCalls::CaFile());
    const SynDatesReply reply = client.GetAllUploadDate(m_account.userName, m_account.digest);
    if (!reply.ok) {
        EndWithWarning(transportError);
        return;
    }
    // UploadDatesMessage maps an iCount that is a service code to a message name; an empty name
    // lets the command continue.
    const QString message = SynReplyReading::UploadDatesMessage(reply.iCount);
    if (!message.isEmpty()) {
        EndWithWarning(message);
        return;
    }
    OnUi([&] {
        // A negative iCount with no message of its own lists nothing, but the window still goes
        // idle.
        if (reply.iCount >= 0) {
            m_side->ShowUploadDates(reply.dates);
        }
        m_side->SetIdle();
    });
}

void SynTransferSteps::Download(const QString& date)
{
    if (SettingsRefused()) {
        return;
    }
    SynSoapClient client(m_account.serviceUrl, SynServiceCalls::CaFile());
    const SynDataReply reply = client.GetUserData(m_account.userName, m_account.digest, date);
    if (!reply.ok) {
        EndWithWarning(transportError);
        return;
    }
    // A negative iSize is a service code rather than a size; DataMessage names it.
    if (reply.iSize < 0) {
        EndWithWarning(SynReplyReading::DataMessage(reply.iSize));
        return;
    }
    OnUi([&] {
        m_side->MergeDownloaded(reply.data);
        m_side->SetIdle();
    });
}

bool SynTransferSteps::MergeNewerServerData(const QString& latest)
{
    // `wanted` starts false, so a question the hand-back never ran counts as no. A no returns
    // true, and the upload goes on without the server's newer data.
    bool wanted = false;
    OnUi([&] {
        wanted = m_controller.ShowYesNo(
            m_controller.SystemMessage(QStringLiteral("Main_SynWithNetwork_NewDataOnServer")));
    });
    if (!wanted) {
        return true;
    }
    SynSoapClient client(m_account.serviceUrl, SynServiceCalls::CaFile());
    const SynDataReply reply = client.GetUserData(m_account.userName, m_account.digest, latest);
    if (!reply.ok) {
        EndWithWarning(transportError);
        return false;
    }
    if (reply.iSize < 0) {
        EndWithWarning(SynReplyReading::DataMessage(reply.iSize));
        return false;
    }
    // A window closed meanwhile merges nothing and uploads nothing.
    return OnUi([&] { m_side->MergeDownloaded(reply.data); });
}

void SynTransferSteps::Upload(const QString& databasePath)
{
    if (SettingsRefused()) {
        return;
    }
    SynServiceCalls calls(m_controller);
    bool failed = false;
    // A refused account has been told by now; the upload goes on and the service
    // gives its own answer.
    const QString latest = calls.GetLatestUploadDate(m_account.userName, m_account.digest, &failed);
    if (failed) {
        EndWithWarning(transportError);
        return;
    }
    const QString newest = latest.trimmed();
    // The merge is offered only when the service's newest date differs from LastSynTime. An empty
    // server date or an equal one goes straight to the upload.
    if (!newest.isEmpty() && newest != m_account.lastSynTime && !MergeNewerServerData(newest)) {
        return;
    }
    OnUi([&] {
        m_side->SetStatus(QStringLiteral("SynWithNetwork_Status_UploadUserData"));
        m_side->SetStatus(QStringLiteral("SynWithNetwork_Status_CompressStream"));
    });
    const QByteArray payload = SynPayload::CompressLedger(databasePath);
    SynSoapClient client(m_account.serviceUrl, SynServiceCalls::CaFile());
    // Nothing to send ends with the upload error rather than the transport one, and no call is
    // made.
    if (payload.isEmpty()) {
        EndWithWarning(QStringLiteral("SynWithNetwork_UploadError"));
        return;
    }
    const SynTextReply sent =
        client.UploadUserData(m_account.userName, m_account.digest, NetworkIdentity::GetLocalIP(),
                              NetworkIdentity::GetMACAddress(), m_account.clientVersion, QString(),
                              payload.size(), payload);
    if (!sent.ok) {
        EndWithWarning(transportError);
        return;
    }
    // The service's codes are not reported as a successful upload.
    if (!SynReplyReading::Uploaded(sent.text)) {
        EndWithWarning(SynReplyReading::UploadMessage(sent.text));
        return;
    }
    // The date read back after the upload becomes LastSynTime, so the next Upload finds no newer
    // server data. If this query fails, the date seen before the upload is stored instead.
    const QString after = calls.GetLatestUploadDate(m_account.userName, m_account.digest, &failed);
    const QString stored = failed ? latest : after;
    OnUi([&] {
        m_side->SetIdle();
        // Without user options, LastSynTime is not stored, but the success message and the refresh
        // still follow.
        if (TUserOption* options = m_controller.UserOption.get()) {
            m_controller.RunCommand([&] { options->SetLastSynTime(stored.trimmed()); });
        }
        m_controller.ShowOk(m_controller.SystemMessage(QStringLiteral("SynWithNetwork_UploadOK")));
        // This starts a new worker that lists the dates again, and only while the window is
        // visible.
        m_side->RefreshUploadDates();
    });
}

void SynTransferSteps::DeleteUploads(const QString& date, int deleteFlag)
{
    if (SettingsRefused()) {
        return;
    }
    SynSoapClient client(m_account.serviceUrl, SynServiceCalls::CaFile());
    // Only flag 1 sends the chosen date. Any other flag sends an empty date, and the flag alone
    // picks the uploads.
    const SynTextReply reply = client.DeleteData(m_account.userName, m_account.digest,
                                                 deleteFlag == 1 ? date : QString(), deleteFlag);
    if (!reply.ok) {
        EndWithWarning(transportError);
        return;
    }
    // Any text that Deleted does not accept is treated as a service code and mapped to its
    // message.
    if (!SynReplyReading::Deleted(reply.text)) {
        EndWithWarning(SynReplyReading::DeleteMessage(reply.text));
        return;
    }
    OnUi([&] {
        m_side->SetIdle();
        m_controller.ShowOk(
            m_controller.SystemMessage(QStringLiteral("SynWithNetwork_DeleteInfo_0")));
        m_side->RefreshUploadDates();
    });
}
