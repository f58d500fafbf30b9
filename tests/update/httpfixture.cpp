/*
 * Serves canned HTTP answers on a loopback port so that the update code can be tested without a
 * real site. The constructor listens on a port the system chooses, and accept hands each new
 * socket to read. read gathers bytes in a property of the socket until the blank line that ends
 * the headers, records the request line, and looks up the path's Route. It then stays silent,
 * answers at once, or answers after the route's delay through answer, which writes the status, an
 * optional Location and Content-Length, then closes the connection.
 */
#include "httpfixture.h"

#include <QTcpSocket>
#include <QTimer>

HttpFixture::HttpFixture()
{
    // Port 0 lets the system choose a free port, which url reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::accept);
}

QString HttpFixture::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void HttpFixture::serve(const QString& path, const QByteArray& body)
{
    Route route;
    route.body = body;
    serve(path, route);
}

QString HttpFixture::closedUrl()
{
    // Binds a free port and releases it at once, so nothing listens there afterwards unless
    // another program takes the port in the meantime.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void HttpFixture::accept()
{
    // Takes every pending connection, not just the first.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // Each socket deletes itself once it is disconnected, whether by the client or after
        // answer.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpFixture::read(QTcpSocket* socket)
{
    // Bytes are added across readyRead calls in the socket's own property, because a request can
    // arrive in several pieces.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Waits for the blank line that ends the headers. The answered flag stops a second reply when
    // more bytes arrive later.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) {
        return;
    }
    socket->setProperty("answered", true);
    // A request line such as "GET /x HTTP/1.1" splits on spaces into method and path, and value()
    // gives an empty array for a missing part.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString method = QString::fromLatin1(line.value(0));
    const QString path = QString::fromLatin1(line.value(1));
    // The request is recorded before its route is looked up, so silent and unknown paths still
    // appear in requests().
    m_requests << method + QLatin1Char(' ') + path;
    Route route;
    route.status = 404;
    // An unknown path gets a default Route with status 404 and an empty body.
    route = m_routes.value(path, route);
    if (route.silent) {
        return;
    }
    const bool head = method == QLatin1String("HEAD");
    if (route.delayMs > 0) {
        // The timer uses the socket as its context, so the delayed answer is skipped if the socket
        // is deleted first.
        QTimer::singleShot(route.delayMs, socket,
                           [this, socket, head, route] { answer(socket, head, route); });
    } else {
        answer(socket, head, route);
    }
}

void HttpFixture::answer(QTcpSocket* socket, bool head, const Route& route)
{
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status) +
                       (route.status == 200 ? " OK" : " Other") + "\r\n";
    if (!route.location.isEmpty()) {
        reply += "Location: " + route.location + "\r\n";
    }
    if (!route.withoutLength) {
        // claimedLength lets a route announce a length different from the body it sends, for
        // example 100 MB over a few bytes.
        const qint64 length = route.claimedLength >= 0 ? route.claimedLength : route.body.size();
        reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    reply += "Connection: close\r\n\r\n";
    // A HEAD reply carries the headers, including the body's length, but never the body.
    if (!head) {
        reply += route.body;
    }
    socket->write(reply);
    // The connection is closed after the reply. Without Content-Length, that close is what ends
    // the body.
    socket->disconnectFromHost();
}
