#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QThread>
#include <atomic>

// A loopback HTTP peer on a thread of its own that records each request and
// answers it with a prepared reply: the way to see what the client puts on the
// wire and how it takes replies our server would never send.
class CannedHttpServer : public QThread {
public:
    explicit CannedHttpServer(QByteArray replyBody, QByteArray statusLine = "HTTP/1.1 200 OK");
    ~CannedHttpServer() override;

    // Listening once this returns.
    quint16 port() const { return m_port; }
    QString url() const;
    QList<QByteArray> requests();
    int connections();

    static QByteArray envelope(const QByteArray& bodyContent);

protected:
    void run() override;

private:
    QByteArray m_reply;
    QByteArray m_status;
    std::atomic<quint16> m_port{0};
    QMutex m_mutex;
    QList<QByteArray> m_requests;
    int m_connections = 0;
    bool m_stop = false;
};
