/*
 * Sends HEAD and GET requests without blocking and reports each one through its done callback with
 * an outcome and, only on success, the body. send builds the request, then wires the reply's
 * signals to a Transfer that is shared by the lambdas of that one request. A single-shot timer
 * limits the time to connect, and the transfer timeout limits the gaps between bytes. Size checks
 * on the announced length and on the bytes read end an oversized GET early. When the reply
 * finishes, the remaining bytes are read, outcomeOf turns the flags, status and error into an
 * outcome, and the reply is deleted later.
 */
#include "update/httpclient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "update/updatesite.h"

namespace {

// What arrived so far for one request.
struct Transfer {
    // Holds the bytes read so far, at most maxBytes + 1 before the request counts as too large.
    QByteArray body;
    // Zero for HEAD requests, which never read a body.
    qint64 maxBytes = 0;
    // Once set, the body is cleared and no later bytes or progress are kept or reported.
    bool tooLarge = false;
    // Set only by the connect timer, so that the abort it causes is reported as Failed and not by
    // whatever status came back.
    bool connectTimedOut = false;
};

// The checks run in a fixed order: TooLarge first, because that abort would otherwise look like a
// cancelled connection, then Failed, then a status other than 200.
HttpResult::Outcome outcomeOf(QNetworkReply* reply, const Transfer& transfer)
{
    if (transfer.tooLarge) {
        return HttpResult::Outcome::TooLarge;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Errors below 100 are those of the connection itself (refused, timed out,
    // a certificate refused, too many redirects): nothing usable came back.
    const bool connectionFailed =
        transfer.connectTimedOut || (error != QNetworkReply::NoError && error < 100);
    // Status 0 means no HTTP answer was parsed at all, for example when a proxy error stopped the
    // request.
    if (connectionFailed || status == 0) {
        return HttpResult::Outcome::Failed;
    }
    if (status != 200) {
        return HttpResult::Outcome::NotOk;
    }
    // A 200 status that still carries a later error, such as a body cut off, is not Ok.
    return error == QNetworkReply::NoError ? HttpResult::Outcome::Ok : HttpResult::Outcome::Failed;
}

}  // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent)
{
    // Sets the policy on the manager as well as on each request in send.
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void HttpClient::Head(const QString& address, const HttpTimeouts& timeouts, QObject* context,
                      Done done)
{
    send(true, address, timeouts, 0, context, nullptr, std::move(done));
}

void HttpClient::Get(const QString& address, const HttpTimeouts& timeouts, qint64 maxBytes,
                     QObject* context, Progress progress, Done done)
{
    send(false, address, timeouts, maxBytes, context, std::move(progress), std::move(done));
}

void HttpClient::send(bool head, const QString& address, const HttpTimeouts& timeouts,
                      qint64 maxBytes, QObject* context, Progress progress, Done done)
{
    // WebAddress gives an empty text for anything that is not a web address.
    const QString web = UpdateSite::WebAddress(address);
    if (web.isEmpty()) {
        // Only the web is asked: an address of another kind (a local file) fails.
        QTimer::singleShot(0, context, [done] { done(HttpResult()); });
        return;
    }
    QNetworkRequest request{QUrl(web)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Qt aborts the reply when no bytes move for readMs, which gives the read limit.
    request.setTransferTimeout(timeouts.readMs);
    QNetworkReply* reply = head ? m_manager.head(request) : m_manager.get(request);

    auto transfer = std::make_shared<Transfer>();
    transfer->maxBytes = maxBytes;
    // The connect time limit ends once the request went out or anything came back.
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, [reply, transfer] {
        transfer->connectTimedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    connectTimer->start(timeouts.connectMs);

    // Ended from the event loop, not from within the reply's own signal.
    auto tooLarge = [reply, transfer] {
        // The body is cleared at once so that the finished handler never hands over part of an
        // oversized answer.
        transfer->tooLarge = true;
        transfer->body.clear();
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    if (!head) {
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, tooLarge] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // Stops before any of the body is read when Content-Length already exceeds the limit;
            // a missing header leaves the check to readyRead.
            if (length.isValid() && length.toLongLong() > transfer->maxBytes) {
                tooLarge();
            }
        });
        connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, tooLarge] {
            if (transfer->tooLarge) {
                reply->skip(reply->bytesAvailable());  // nothing of it is kept
                return;
            }
            // Reads no more than one byte past the limit. Example: with maxBytes 65536 and 65000
            // bytes held, up to 537 are read; if all arrive, the size is 65537 and the request is
            // ended as too large.
            transfer->body += reply->read(transfer->maxBytes + 1 - transfer->body.size());
            if (transfer->body.size() > transfer->maxBytes) {
                tooLarge();
            }
        });
        if (progress) {
            // Connected to context, so progress stops when the asker is destroyed.
            connect(reply, &QNetworkReply::downloadProgress, context,
                    [progress, transfer](qint64 received, qint64) {
                        if (!transfer->tooLarge) {
                            progress(received);
                        }
                    });
        }
    }
    // A request whose asker is gone is dropped without a word to it.
    connect(context, &QObject::destroyed, reply, [reply] {
        // Disconnecting first keeps the finished handlers from calling done for an asker that no
        // longer exists.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    });
    // deleteLater is deferred, so the handler below may still read the reply during this signal.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, context, [reply, transfer, done] {
        // Drains the bytes that readyRead had not yet taken. The maxBytes > 0 guard keeps a HEAD
        // request, whose limit is 0, from ever counting as too large.
        if (!transfer->tooLarge && reply->isOpen()) {
            transfer->body += reply->read(transfer->maxBytes + 1 - transfer->body.size());
            if (transfer->body.size() > transfer->maxBytes && transfer->maxBytes > 0) {
                transfer->tooLarge = true;
            }
        }
        HttpResult result;
        result.outcome = outcomeOf(reply, *transfer);
        if (result.ok()) {
            // Only an Ok result carries a body; every other outcome gives an empty one.
            result.body = std::move(transfer->body);
        }
        done(result);
    });
}
