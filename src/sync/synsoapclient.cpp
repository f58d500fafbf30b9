/*
 * Wraps the generated gSOAP proxy for the service's operations. Each public operation builds a
 * local Call, which owns one proxy set for UTF-8 strings, strict XML, sends without SIGPIPE and
 * TLS through SynTlsContext. Call also replaces the proxy's POST header hook with one that quotes
 * the charset. textCall runs the operations that answer with text, while the list and data
 * operations check the reply's count against its array before copying. Failures never raise: they
 * leave ok false and put a text in m_lastError.
 */
#include "sync/synsoapclient.h"

#include <sys/socket.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "soapILedgerwickserviceProxy.h"
#include "sync/syntlscontext.h"

namespace {

// QString::toStdString gives UTF-8, which the proxy passes on unchanged under SOAP_C_UTFSTRING.
std::string wire(const QString& text)
{
    return text.toStdString();
}

QString fromWire(const std::string& text)
{
    return QString::fromStdString(text);
}

// The service expects the charset of the content type quoted.
int quotedCharsetHeader(struct soap* soap, const char* key, const char* value);

// One proxy per call: each call connects on its own, so nothing is shared
// between threads and a failed call leaves nothing behind for the next.
class Call {
public:
    Call(const QString& endpoint, const QString& caFile)
        // Strict reading: a reply whose elements are not the operation's is refused.
        : m_endpoint(endpoint.trimmed().toUtf8()), m_proxy(SOAP_C_UTFSTRING | SOAP_XML_STRICT)
    {
        struct soap* soap = m_proxy.soap;
        // soap_endpoint points into m_endpoint, which is declared before m_proxy, so it outlives
        // every use the proxy makes of it.
        m_proxy.soap_endpoint = m_endpoint.constData();
        // A peer that hangs up mid-request must end the call, not the program.
        soap->socket_flags = MSG_NOSIGNAL;
        // The default hook is kept before it is replaced, because postHeader forwards every header
        // to it.
        m_defaultPostHeader = soap->fposthdr;
        // soap->user carries the Call so that the free function quotedCharsetHeader can reach it.
        soap->user = this;
        soap->fposthdr = quotedCharsetHeader;
        // When TLS setup fails, the Call is not ready, and each operation returns an error without
        // sending a request.
        if (m_endpoint.startsWith("https:") && !SynTlsContext::Prepare(soap, caFile))
            m_ready = false;
    }

    ILedgerwickserviceProxy& proxy() { return m_proxy; }
    bool ready() const { return m_ready && !m_endpoint.isEmpty(); }

    int postHeader(const char* key, const char* value)
    {
        // Every value starting with "text/xml" is replaced as a whole. Example: text/xml;
        // charset=utf-8 goes out as text/xml; charset="utf-8", and other headers pass through
        // unchanged.
        if (key && value && std::strcmp(key, "Content-Type") == 0 &&
            std::strncmp(value, "text/xml", 8) == 0)
            value = "text/xml; charset=\"utf-8\"";
        return m_defaultPostHeader(m_proxy.soap, key, value);
    }

    QString error()
    {
        if (m_endpoint.isEmpty())
            return QStringLiteral("no service address");
        char buffer[1024] = {0};
        // The fault text is written into a fixed buffer of 1024 bytes, so a longer fault is cut
        // short.
        m_proxy.soap_sprint_fault(buffer, sizeof buffer);
        return QString::fromUtf8(buffer).trimmed();
    }

private:
    QByteArray m_endpoint;
    ILedgerwickserviceProxy m_proxy;
    int (*m_defaultPostHeader)(struct soap*, const char*, const char*) = nullptr;
    bool m_ready = true;
};

int quotedCharsetHeader(struct soap* soap, const char* key, const char* value)
{
    return static_cast<Call*>(soap->user)->postHeader(key, value);
}

// Runs one operation that answers a text.
template <typename Operation>
SynTextReply textCall(Call& call, QString& lastError, Operation operation)
{
    SynTextReply reply;
    // A Call that is not ready sends nothing; the reply stays not ok, with the reason in
    // lastError.
    if (!call.ready()) {
        lastError = call.error();
        return reply;
    }
    std::string answer;
    if (operation(call.proxy(), answer) != SOAP_OK) {
        lastError = call.error();
        return reply;
    }
    // ok means only that the call itself succeeded. The answer text may still be a refusal code
    // for SynReplyReading to read.
    reply.ok = true;
    reply.text = fromWire(answer);
    return reply;
}

}  // namespace

SynSoapClient::SynSoapClient(const QString& endpoint, const QString& caFile)
    : m_endpoint(endpoint.trimmed()), m_caFile(caFile)
{
}

SynTextReply SynSoapClient::CheckUser(const QString& userName, const QString& passwordDigest)
{
    Call call(m_endpoint, m_caFile);
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        // Only the user name is trimmed; the digest and the other fields go out exactly as given.
        return proxy.CheckUser(wire(userName.trimmed()), wire(passwordDigest), answer);
    });
}

SynDatesReply SynSoapClient::GetAllUploadDate(const QString& userName,
                                              const QString& passwordDigest)
{
    SynDatesReply reply;
    Call call(m_endpoint, m_caFile);
    if (!call.ready()) {
        m_lastError = call.error();
        return reply;
    }
    ns1__GetAllUploadDateResponse result{};
    if (call.proxy().GetAllUploadDate(wire(userName.trimmed()), wire(passwordDigest), result) !=
        SOAP_OK) {
        m_lastError = call.error();
        return reply;
    }
    if (!result.return_) {
        m_lastError = QStringLiteral("reply without its list of dates");
        return reply;
    }
    // A missing pointer array counts as zero dates, whatever __size says.
    const int available = result.return_->__ptr ? result.return_->__size : 0;
    // A count the service's own table does not know, or one its array cannot
    // cover, makes the whole reply unreadable.
    if (result.iCount < -4 || result.iCount > available) {
        m_lastError = QStringLiteral("reply count %1 does not match its %2 dates")
                          .arg(result.iCount)
                          .arg(available);
        return reply;
    }
    // Example: iCount -2 with an empty array passes, giving ok with no dates for
    // UploadDatesMessage to read. iCount 3 with two dates, or iCount -5, fails the check above.
    reply.ok = true;
    reply.iCount = result.iCount;
    for (int i = 0; i < result.iCount; ++i)
        reply.dates.append(fromWire(result.return_->__ptr[i]));
    return reply;
}

SynDataReply SynSoapClient::GetUserData(const QString& userName, const QString& passwordDigest,
                                        const QString& uploadDate)
{
    SynDataReply reply;
    Call call(m_endpoint, m_caFile);
    if (!call.ready()) {
        m_lastError = call.error();
        return reply;
    }
    ns1__GetUserDataResponse result{};
    if (call.proxy().GetUserData(wire(userName.trimmed()), wire(passwordDigest), wire(uploadDate),
                                 result) != SOAP_OK) {
        m_lastError = call.error();
        return reply;
    }
    if (!result.return_) {
        m_lastError = QStringLiteral("reply without its data");
        return reply;
    }
    const qint64 available = result.return_->__ptr ? qint64(result.return_->__size) : 0;
    // Example: iSize -5 with no bytes passes as a reply without data, while iSize 100 with only 80
    // bytes is refused.
    if (result.iSize < -6 || result.iSize > available) {
        m_lastError = QStringLiteral("reply size %1 does not match its %2 bytes")
                          .arg(result.iSize)
                          .arg(available);
        return reply;
    }
    reply.ok = true;
    reply.iSize = result.iSize;
    // Exactly iSize bytes are copied, even when the array holds more.
    if (result.iSize > 0)
        reply.data = QByteArray(reinterpret_cast<const char*>(result.return_->__ptr),
                                qsizetype(result.iSize));
    return reply;
}

SynTextReply SynSoapClient::UploadUserData(const QString& userName, const QString& passwordDigest,
                                           const QString& ip, const QString& mac,
                                           const QString& clientVersion, const QString& remark,
                                           qint64 iSize, const QByteArray& userDataFile)
{
    // The base64 element's size is an int, so a larger payload cannot be described in one call.
    if (userDataFile.size() > INT_MAX) {
        m_lastError = QStringLiteral("payload too large for one call");
        return {};
    }
    Call call(m_endpoint, m_caFile);
    xsd__base64Binary file;
    // The base64 element uses userDataFile's bytes for the length of the call instead of holding a
    // copy.
    file.__ptr = reinterpret_cast<unsigned char*>(const_cast<char*>(userDataFile.constData()));
    file.__size = int(userDataFile.size());
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        // iSize is sent as the caller passed it; it is not derived from userDataFile here.
        return proxy.UploadUserData(wire(userName.trimmed()), wire(passwordDigest), wire(ip),
                                    wire(mac), wire(clientVersion), wire(remark), iSize, &file,
                                    answer);
    });
}

SynTextReply SynSoapClient::DeleteData(const QString& userName, const QString& passwordDigest,
                                       const QString& uploadDate, int deleteFlag)
{
    Call call(m_endpoint, m_caFile);
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        return proxy.DeleteData(wire(userName.trimmed()), wire(passwordDigest), wire(uploadDate),
                                deleteFlag, answer);
    });
}

SynTextReply SynSoapClient::UserRegister(const QString& userName, const QString& passwordDigest,
                                         const QString& ip, const QString& mac,
                                         const QString& clientVersion)
{
    Call call(m_endpoint, m_caFile);
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        return proxy.UserRegister(wire(userName.trimmed()), wire(passwordDigest), wire(ip),
                                  wire(mac), wire(clientVersion), answer);
    });
}

SynTextReply SynSoapClient::ChangePassword(const QString& userName, const QString& oldDigest,
                                           const QString& newDigest)
{
    Call call(m_endpoint, m_caFile);
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        return proxy.ChangePassword(wire(userName.trimmed()), wire(oldDigest), wire(newDigest),
                                    answer);
    });
}

SynTextReply SynSoapClient::UnRegisterSynUser(const QString& userName,
                                              const QString& passwordDigest)
{
    Call call(m_endpoint, m_caFile);
    return textCall(call, m_lastError, [&](ILedgerwickserviceProxy& proxy, std::string& answer) {
        return proxy.UnRegisterSynUser(wire(userName.trimmed()), wire(passwordDigest), answer);
    });
}
