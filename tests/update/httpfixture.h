#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small web site on a free loopback port: each path answers as its Route says,
// any other with 404. Every request is recorded as "METHOD /path".
class HttpFixture : public QObject {
    Q_OBJECT
public:
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray location;         // the redirect's target
        int delayMs = 0;             // waits before it answers
        bool silent = false;         // never answers
        bool withoutLength = false;  // no Content-Length: the body ends with the connection
        qint64 claimedLength = -1;   // a Content-Length other than the body's
    };

    HttpFixture();

    QString url(const QString& path) const;
    void serve(const QString& path, const Route& route) { m_routes.insert(path, route); }
    void serve(const QString& path, const QByteArray& body);
    QStringList requests() const { return m_requests; }
    int count(const QString& request) const { return m_requests.count(request); }

    // A port on which nobody answers.
    static QString closedUrl();

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, bool head, const Route& route);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
};
