/*
 * Runs a canned HTTP responder on its own thread. The constructor starts run(), which listens on a
 * loopback port chosen by the system and publishes it in m_port. It then accepts one connection at
 * a time, reads the whole request, records it with a connection count under m_mutex, answers with
 * the same status line and body, and closes. requests() and connections() read that record under
 * the same mutex from the test's thread. The destructor raises m_stop and waits; run() sees the
 * flag within one 50 ms accept poll.
 */
#include "cannedhttpserver.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The whole request: headers, then as many body bytes as Content-Length says.
QByteArray readRequest(QTcpSocket& socket)
{
    QByteArray request;
    qsizetype expected = -1;
    // Keeps reading while data arrives within 3 s, and bytesAvailable covers bytes already
    // buffered. A request that sends fewer body bytes than its Content-Length ends after the 3 s
    // wait with whatever came.
    while (socket.waitForReadyRead(3000) || socket.bytesAvailable() > 0) {
        request += socket.readAll();
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            continue;
        // Content-Length is parsed once, from the first buffer that holds the whole header. With
        // no such header there is no body (expected 0). mid(15) skips the 15 characters of
        // "content-length:".
        if (expected < 0) {
            expected = 0;
            for (const QByteArray& line : request.left(headerEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    expected = line.mid(15).trimmed().toLongLong();
            }
        }
        // Example: a header ending at offset 100 with Content-Length 50 is complete once 154 bytes
        // are in (100, plus 4 for the blank line, plus 50).
        if (request.size() >= headerEnd + 4 + expected)
            break;
    }
    return request;
}

}  // namespace

CannedHttpServer::CannedHttpServer(QByteArray replyBody, QByteArray statusLine)
    : m_reply(std::move(replyBody)), m_status(std::move(statusLine))
{
    // Returns once run() has either set a non-zero port or ended, so port() and url() can be used.
    // If listening failed, the thread ends with port 0 and the loop stops.
    start();
    // run() publishes the port before anything else.
    while (m_port == 0 && isRunning())
        QThread::msleep(5);
}

CannedHttpServer::~CannedHttpServer()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
    }
    // A connection already being served finishes before run() checks the flag again.
    wait();
}

QString CannedHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/LWWebService21.dll/soap/ILedgerwick").arg(m_port);
}

QList<QByteArray> CannedHttpServer::requests()
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int CannedHttpServer::connections()
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

QByteArray CannedHttpServer::envelope(const QByteArray& bodyContent)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:ns1=\"urn:LedgerwickIntf-ILedgerwick\">"
           "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">" +
           bodyContent + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

void CannedHttpServer::run()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        m_port = 0;
        return;
    }
    m_port = server.serverPort();
    for (;;) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_stop)
                return;
        }
        // The short timeout lets a stop request be noticed within about 50 ms even when no client
        // connects.
        if (!server.waitForNewConnection(50))
            continue;
        QTcpSocket* socket = server.nextPendingConnection();
        const QByteArray request = readRequest(*socket);
        {
            QMutexLocker lock(&m_mutex);
            ++m_connections;
            m_requests.append(request);
        }
        // Content-Length is the canned body's size. Connection: close tells the client not to
        // reuse the socket, which is closed right after.
        socket->write(m_status + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(m_reply.size()) + "\r\nConnection: close\r\n\r\n" +
                      m_reply);
        socket->waitForBytesWritten(3000);
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
        delete socket;
    }
}
