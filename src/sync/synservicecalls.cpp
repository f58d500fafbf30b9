/*
 * Makes the service calls for the synchronisation features. Each SOAP operation builds a fresh
 * SynSoapClient on the controller's trimmed ServiceURL, reads the reply through SynReplyReading
 * and looks up the message text with SystemMessage. IsServiceReachable bypasses SOAP and probes
 * the given address with a raw HTTP HEAD over QTcpSocket or QSslSocket. The extra CA file is kept
 * in SynTlsContext and shared by the probe and the SOAP calls. Warnings raised on a worker thread
 * are carried to the controller's thread with a blocking queued call.
 */
#include "sync/synservicecalls.h"

#include <QFile>
#include <QMetaObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <memory>

#include "core/networkidentity.h"
#include "core/systemcontroller.h"
#include "sync/synreplyreading.h"
#include "sync/synsoapclient.h"
#include "sync/syntlscontext.h"
#include "users/tuseroption.h"

namespace {

// For https, this limit covers the TCP connect and the TLS handshake together.
constexpr int kConnectLimitMs = 5000;
constexpr int kReadLimitMs = 60000;

// Reads until the status line is complete; it is all the check needs.
QByteArray readStatusLine(QTcpSocket& socket)
{
    QByteArray line;
    // Reading stops at the first newline or after 1024 bytes. A server that sends nothing for 60 s
    // ends the loop with whatever has arrived.
    while (!line.contains('\n') && line.size() < 1024) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(kReadLimitMs))
            break;
        line += socket.read(1024 - line.size());
    }
    return line.left(line.indexOf('\n'));
}

}  // namespace

SynServiceCalls::SynServiceCalls(TSystemController& controller) : m_controller(controller) {}

void SynServiceCalls::SetCaFile(const QString& caFile)
{
    SynTlsContext::SetDefaultCaFile(caFile);
}

QString SynServiceCalls::CaFile()
{
    return SynTlsContext::DefaultCaFile();
}

QString SynServiceCalls::message(const QString& key) const
{
    return m_controller.SystemMessage(key);
}

QString SynServiceCalls::serviceUrl() const
{
    return m_controller.ServiceURL.trimmed();
}

void SynServiceCalls::showWarning(const QString& text)
{
    // On the controller's own thread the warning is shown directly, because a blocking queued call
    // to the caller's own thread would deadlock.
    if (QThread::currentThread() == m_controller.thread()) {
        m_controller.ShowWarn(text);
        return;
    }
    TSystemController* controller = &m_controller;
    // The worker waits here until the warning box has been closed on the controller's thread.
    QMetaObject::invokeMethod(
        controller, [controller, text] { controller->ShowWarn(text); },
        Qt::BlockingQueuedConnection);
}

bool SynServiceCalls::IsServiceReachable(const QString& address)
{
    if (!m_controller.NetworkEnabled())
        return false;
    const QUrl url(address.trimmed());
    const bool secure = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() ||
        (!secure && url.scheme() != QLatin1String("http")))
        return false;

    std::unique_ptr<QTcpSocket> socket;
    if (secure) {
        auto ssl = std::make_unique<QSslSocket>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Peer verification makes an untrusted certificate fail waitForEncrypted, so such a
        // service counts as unreachable. Trusted means trusted by the system store or by the extra
        // CA file.
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        const QString caFile = CaFile();
        if (!caFile.isEmpty())
            config.addCaCertificates(caFile);
        ssl->setSslConfiguration(config);
        // Without a port in the URL, 443 is used for https and 80 for http.
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        if (!ssl->waitForEncrypted(kConnectLimitMs))
            return false;
        socket = std::move(ssl);
    } else {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(url.host(), quint16(url.port(80)));
        if (!socket->waitForConnected(kConnectLimitMs))
            return false;
    }
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (url.hasQuery())
        path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    const QByteArray request = "HEAD " + path.toLatin1() + " HTTP/1.1\r\nHost: " +
                               url.authority(QUrl::FullyEncoded).toLatin1() +
                               "\r\nConnection: close\r\nUser-Agent: Ledgerwick\r\n\r\n";
    socket->write(request);
    if (!socket->waitForBytesWritten(kReadLimitMs))
        return false;
    // Only a status line containing "200 OK" counts. A redirect such as "HTTP/1.1 301 Moved" reads
    // as unreachable.
    return readStatusLine(*socket).contains("200 OK");
}

QString SynServiceCalls::CheckSynSettings(const QString& address)
{
    // The checks run in a fixed order, and the first failure is the only message returned.
    if (address.trimmed().isEmpty())
        return message(QStringLiteral("SynWithNetwork_WSDLIsNULL"));
    const QString account =
        m_controller.HasUserOption() ? m_controller.UserOption->cSynUserName.trimmed() : QString();
    if (account.isEmpty())
        return message(QStringLiteral("SynWithNetwork_SynUserNameIsNULL"));
    // The probe uses the address passed in, which may differ from the stored ServiceURL that the
    // SOAP calls use.
    if (!IsServiceReachable(address))
        return message(QStringLiteral("SynWithNetwork_WSDLError"));
    return {};
}

bool SynServiceCalls::CheckSynUser(const QString& userName, const QString& digest, QString& message)
{
    message.clear();
    if (!m_controller.NetworkEnabled()) {
        message = this->message(QStringLiteral("SynWithNetwork_WSDLError"));
        return false;
    }
    SynSoapClient client(serviceUrl(), CaFile());
    const SynTextReply reply = client.CheckUser(userName, digest);
    // A failed call of any kind, whether transport, HTTP or SOAP, reads as WSDLError before the
    // reply text is looked at.
    if (!reply.ok) {
        message = this->message(QStringLiteral("SynWithNetwork_WSDLError"));
        return false;
    }
    const QString key = SynReplyReading::CheckUserMessage(reply.text);
    if (key.isEmpty())
        return true;
    message = this->message(key);
    return false;
}

QString SynServiceCalls::GetLatestUploadDate(const QString& userName, const QString& digest,
                                             bool* transportFailed)
{
    if (transportFailed)
        *transportFailed = false;
    if (!m_controller.NetworkEnabled()) {
        if (transportFailed)
            *transportFailed = true;
        return {};
    }
    SynSoapClient client(serviceUrl(), CaFile());
    // The account is checked first, so a refused account is reported as a refusal rather than
    // through a list code.
    const SynTextReply check = client.CheckUser(userName, digest);
    if (!check.ok) {
        if (transportFailed)
            *transportFailed = true;
        return {};
    }
    const QString refusal = SynReplyReading::CheckUserMessage(check.text);
    if (!refusal.isEmpty()) {
        // For a refusal, transportFailed stays false and the warning has already been shown here,
        // so the caller can end without a message of its own.
        showWarning(message(refusal));
        return {};
    }
    const SynDatesReply dates = client.GetAllUploadDate(userName, digest);
    if (!dates.ok) {
        if (transportFailed)
            *transportFailed = true;
        return {};
    }
    // The first listed date is returned. A negative list code leaves the dates empty, which reads
    // here the same as no uploads.
    return dates.dates.isEmpty() ? QString() : dates.dates.first();
}

QString SynServiceCalls::RegisterSynUser(const QString& userName, const QString& digest,
                                         QString& error)
{
    error.clear();
    if (m_controller.NetworkEnabled()) {
        // The client version goes with the registration, and is empty when there are no user
        // options.
        const QString version =
            m_controller.HasUserOption() ? m_controller.UserOption->CurrentVersion() : QString();
        SynSoapClient client(serviceUrl(), CaFile());
        const SynTextReply reply =
            client.UserRegister(userName, digest, NetworkIdentity::GetLocalIP(),
                                NetworkIdentity::GetMACAddress(), version);
        // The answer text is returned unread; its codes are read by SynReplyReading's
        // RegisterMessage and Registered.
        if (reply.ok)
            return reply.text;
    }
    error = message(QStringLiteral("SynWithNetwork_WSDLError"));
    return {};
}

QString SynServiceCalls::ChangeSynPassword(const QString& userName, const QString& oldDigest,
                                           const QString& newDigest, QString& error)
{
    error.clear();
    if (m_controller.NetworkEnabled()) {
        SynSoapClient client(serviceUrl(), CaFile());
        const SynTextReply reply = client.ChangePassword(userName, oldDigest, newDigest);
        if (reply.ok)
            return reply.text;
    }
    error = message(QStringLiteral("SynWithNetwork_WSDLError"));
    return {};
}

QString SynServiceCalls::RemoveSynUser(const QString& userName, const QString& digest,
                                       QString& error)
{
    error.clear();
    if (m_controller.NetworkEnabled()) {
        SynSoapClient client(serviceUrl(), CaFile());
        const SynTextReply reply = client.UnRegisterSynUser(userName, digest);
        if (reply.ok)
            return reply.text;
    }
    error = message(QStringLiteral("SynWithNetwork_WSDLError"));
    return {};
}
