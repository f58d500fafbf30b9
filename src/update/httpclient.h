#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>

// Time limits of one request: for the connection to be made, and for the longest
// wait for the next bytes once it is made.
struct HttpTimeouts {
    int connectMs = 5000;
    int readMs = 60000;
};

struct HttpResult {
    enum class Outcome {
        Ok,       // the answer's status was 200 and everything arrived
        NotOk,    // the site answered with another status
        Failed,   // no answer: unreachable, timed out, too many redirects, certificate refused
        TooLarge  // the answer was longer than allowed; nothing of it is kept
    };
    Outcome outcome = Outcome::Failed;
    QByteArray body;
    bool ok() const { return outcome == Outcome::Ok; }
};

// HEAD and GET requests to web addresses, without blocking: each ends by calling
// its `done` once, on the thread of the client, unless `context` is gone by then
// (the request is then abandoned). Only http and https addresses are requested;
// redirects are followed up to MaxRedirects times and never from https to http;
// certificates are verified and a refused one fails the request. Everything read
// is held in memory and limited.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRedirects = 5;
    using Done = std::function<void(const HttpResult&)>;
    using Progress = std::function<void(qint64 received)>;

    explicit HttpClient(QObject* parent = nullptr);

    void Head(const QString& address, const HttpTimeouts& timeouts, QObject* context, Done done);
    // More than `maxBytes` ends the request at once with TooLarge.
    void Get(const QString& address, const HttpTimeouts& timeouts, qint64 maxBytes,
             QObject* context, Progress progress, Done done);

private:
    void send(bool head, const QString& address, const HttpTimeouts& timeouts, qint64 maxBytes,
              QObject* context, Progress progress, Done done);

    QNetworkAccessManager m_manager;
};
