// The limits ledgerwick-syncd keeps as a public service: request rates, request
// size, slow clients, the connection limit and the health line.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <future>

#include "ratelimiter.h"
#include "support/syncserverprocess.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

class TestSyncdLimits : public QObject {
    Q_OBJECT

private slots:
    void bucketsRefillAndAreForgotten();
    void accountRateRefusesThenServesAgain();
    void addressRateFollowsTheTrustedProxy();
    void oversizedRequestRefusedServerGoesOn();
    void tricklingClientDroppedOthersServed();
    void keptThreadsServeEveryConnectionAfresh();
    void connectionsBeyondTheWorkersWaitTheirTurn();
    void connectionBeyondTheLimitRefusedAtOnce();
    void healthLineCountsOnStandardError();
    void explainsItsLimits();
};

namespace {

// Digest of alice's password as the client sends it. Every raw CheckUser built here carries it,
// whatever the user name.
const QString kAlice = PasswordDigest::of(QStringLiteral("alice-pw"));

// Builds a raw HTTP/1.1 CheckUser POST with Connection: close, so each exchange uses one
// connection. X-Forwarded-For is added only for a non-empty value, so an empty one sends no header
// at all.
QByteArray post(const QByteArray& body, const QByteArray& forwardedFor = {})
{
    QByteArray head =
        "POST /LWWebService21.dll/soap/ILedgerwick HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: text/xml; charset=\"utf-8\"\r\n"
        "SOAPAction: \"urn:LedgerwickIntf-ILedgerwick#CheckUser\"\r\nConnection: close\r\n";
    if (!forwardedFor.isEmpty())
        head += "X-Forwarded-For: " + forwardedFor + "\r\n";
    return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray checkUser(const QByteArray& name, const QByteArray& forwardedFor = {})
{
    return post(
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:ns1=\"urn:LedgerwickIntf-ILedgerwick\"><SOAP-ENV:Body><ns1:CheckUser>"
        "<UserName>" +
            name + "</UserName><Password>" + kAlice.toLatin1() +
            "</Password></ns1:CheckUser></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        forwardedFor);
}

// Reads until the server closes or stays silent for 5 s. Returns empty if no connection is made
// within 5 s, which makes the callers' contains checks fail.
QByteArray exchange(int port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

bool refusedForRate(const QByteArray& answer)
{
    return answer.contains("Too many requests");
}

// A connection that has sent the start of a request and nothing more.
std::unique_ptr<QTcpSocket> heldConnection(int port)
{
    // Only the request line is sent, with no headers, so the server keeps the connection waiting
    // for the rest. The socket is returned even when connecting failed.
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (socket->waitForConnected(5000)) {
        socket->write("POST /LWWebService21.dll/soap/ILedgerwick HTTP/1.1\r\n");
        socket->waitForBytesWritten(5000);
    }
    return socket;
}

}  // namespace

void TestSyncdLimits::bucketsRefillAndAreForgotten()
{
    using namespace std::chrono_literals;
    // Times are passed in explicitly, so the limiter is tested without real waiting.
    const RateLimiter::Clock::time_point t0{};
    RateLimiter limiter(60, 3, 4);  // one a second, three at once, four keys kept
    for (int i = 0; i < 3; ++i)
        QVERIFY(limiter.Allow("alice", t0));
    QVERIFY(!limiter.Allow("alice", t0));
    QVERIFY(limiter.Allow("bob", t0));
    // At 60 a minute a token takes one second. At 900 ms alice has earned only 0.9 of one; at 1100
    // ms she has one, spent at once, leaving 0.1 at 1200 ms.
    QVERIFY(!limiter.Allow("alice", t0 + 900ms));
    QVERIFY(limiter.Allow("alice", t0 + 1100ms));
    QVERIFY(!limiter.Allow("alice", t0 + 1200ms));
    // A long pause refills only up to the burst.
    for (int i = 0; i < 3; ++i)
        QVERIFY(limiter.Allow("alice", t0 + 1h));
    // An hour gives far more than three seconds' worth, yet only the burst of 3 passes.
    QVERIFY(!limiter.Allow("alice", t0 + 1h));

    // Full buckets are forgotten when the table is full; busy ones are kept.
    for (const char* key : {"c", "d"})
        QVERIFY(limiter.Allow(key, t0 + 1h));
    // alice, bob, c and d fill the four kept keys. By 2h every one has had time to refill, so a
    // new key still finds a place.
    QVERIFY(limiter.Allow("e", t0 + 2h));
    QVERIFY(limiter.Keys() <= 4);
    // e started with a full bucket of 3 at 2h: two more pass and the next at the same instant is
    // refused.
    QVERIFY(limiter.Allow("e", t0 + 2h));
    QVERIFY(limiter.Allow("e", t0 + 2h));
    QVERIFY(!limiter.Allow("e", t0 + 2h));

    // A rate of 0 switches the limit off. Otherwise a burst of 1 would refuse the second call.
    RateLimiter unlimited(0, 1);
    for (int i = 0; i < 1000; ++i)
        QVERIFY(unlimited.Allow("alice", t0));
}

void TestSyncdLimits::accountRateRefusesThenServesAgain()
{
    // The address limit is off, so only the per-account bucket with a burst of 3 applies.
    SyncServerProcess server(
        {"--account-rate", "60", "--account-burst", "3", "--address-rate", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));  // alice's first request
    QVERIFY(server.registerAccount("bob", "bob-pw"));

    SynSoapClient client(server.url());
    // Registration spent one of alice's three. The test expects " alice" and "alice " to count
    // against the same bucket, so the third call here is her fourth request and is refused.
    QCOMPARE(client.CheckUser(" alice", kAlice).text, QStringLiteral("1"));
    QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
    const SynTextReply refused = client.CheckUser("alice ", kAlice);
    QVERIFY(!refused.ok);
    QVERIFY2(client.LastError().contains("Too many requests"), qPrintable(client.LastError()));
    // Another account of the same client is not held back.
    QVERIFY(client.CheckUser("bob", PasswordDigest::of("bob-pw")).ok);
    // Neither is the refusal a wrong password: after the refill alice is served.
    QThread::msleep(1200);
    // 1.2 s at one a second refills a single token: one call passes and the next, made at once, is
    // refused again.
    QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
    QVERIFY(!client.CheckUser("alice", kAlice).ok);
}

void TestSyncdLimits::addressRateFollowsTheTrustedProxy()
{
    SyncServerProcess server({"--address-rate", "60", "--address-burst", "2", "--account-rate", "0",
                              "--trusted-proxy", "127.0.0.1"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    struct Step {
        QByteArray forwardedFor;
        bool refused;
    };
    // The proxy's own address appends the client's last; a forged first entry
    // does not give a client a fresh bucket, nor does a header that is no address.
    const QList<Step> steps = {
        {"203.0.113.5", false},
        {"198.51.100.1, 203.0.113.5", false},
        {"10.9.9.9, 203.0.113.5", true},
        {"203.0.113.6", false},
        {"not-an-address", false},
        {"", false},
        {"garbage", true},
    };
    for (const Step& step : steps) {
        const QByteArray answer = exchange(server.port(), checkUser("nobody", step.forwardedFor));
        // A rate refusal still arrives as a SOAP envelope, so every step must get one.
        QVERIFY2(answer.contains("Envelope"), answer.constData());
        QVERIFY2(refusedForRate(answer) == step.refused, step.forwardedFor.constData());
    }

    // Without a trusted proxy the header counts for nothing.
    SyncServerProcess direct({"--address-rate", "60", "--address-burst", "1"});
    QVERIFY2(direct.isRunning(), qPrintable(direct.output()));
    // Burst 1, and both requests come from the same loopback peer. The second is refused although
    // its header names a different client.
    QVERIFY(!refusedForRate(exchange(direct.port(), checkUser("nobody", "203.0.113.7"))));
    QVERIFY(refusedForRate(exchange(direct.port(), checkUser("nobody", "203.0.113.8"))));
}

void TestSyncdLimits::oversizedRequestRefusedServerGoesOn()
{
    // A 64 KiB limit: the 16 KiB upload below fits, and the 200 KiB one does not.
    SyncServerProcess server({"--max-request", "65536"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));
    SynSoapClient client(server.url());
    const QByteArray small(16 * 1024, 'a');
    const QByteArray large(200 * 1024, 'b');
    const SynTextReply fits =
        client.UploadUserData("alice", kAlice, {}, {}, {}, {}, small.size(), small);
    QVERIFY2(fits.ok && fits.text.size() > 5, qPrintable(fits.text + client.LastError()));
    QVERIFY(!client.UploadUserData("alice", kAlice, {}, {}, {}, {}, large.size(), large).ok);
    // Exactly one upload is listed, so the refused one stored nothing, and the server is still
    // running afterwards.
    QCOMPARE(client.GetAllUploadDate("alice", kAlice).iCount, 1);
    QVERIFY(server.isRunning());
}

void TestSyncdLimits::tricklingClientDroppedOthersServed()
{
    // A request must finish within 2 s at no less than 1024 bytes a second. The 30 s idle timeout
    // is far off, so it cannot be what drops the trickler.
    SyncServerProcess server({"--request-time", "2", "--min-rate", "1024", "--timeout", "30"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));

    QTcpSocket trickle;
    trickle.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    QVERIFY(trickle.waitForConnected(5000));
    const QByteArray request = checkUser("alice");
    QElapsedTimer clock;
    clock.start();
    bool othersServed = false;
    int sent = 0;
    // One byte per round, and each round waits up to 300 ms for a disconnect: about three bytes a
    // second, far below the minimum rate.
    while (trickle.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 10000 &&
           sent < request.size()) {
        trickle.write(request.mid(sent++, 1));
        trickle.waitForBytesWritten(1000);
        if (trickle.waitForDisconnected(300))
            break;
        // After a second of trickling, a normal client must still be served within 2 s, so the
        // slow connection does not hold up others.
        if (!othersServed && clock.elapsed() > 1000) {
            QElapsedTimer call;
            call.start();
            SynSoapClient client(server.url());
            QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
            QVERIFY(call.elapsed() < 2000);
            othersServed = true;
        }
    }
    const qint64 dropped = clock.elapsed();
    QVERIFY(othersServed);
    QVERIFY2(trickle.state() != QAbstractSocket::ConnectedState, "the trickling client stayed");
    // The drop should come near the 2 s request time. This allows 200 ms early for timing and up
    // to 5 s on a slow machine.
    QVERIFY2(dropped >= 1800 && dropped < 5000, qPrintable(QString::number(dropped)));
    QVERIFY(sent < request.size());
    QVERIFY(!trickle.readAll().contains("HTTP/1.1"));  // dropped, not answered
}

// The serving threads are kept from one connection to the next (one at a time
// here, so one or two threads serve them all): what a thread held for a
// dropped client or a finished request is gone when it serves the next.
void TestSyncdLimits::keptThreadsServeEveryConnectionAfresh()
{
    // A one-second request time, so the held connection below is dropped quickly.
    SyncServerProcess server({"--request-time", "1", "--min-rate", "1024", "--timeout", "30"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));
    const auto dropped = heldConnection(server.port());
    QVERIFY(dropped->waitForDisconnected(10000));
    QVERIFY(!dropped->readAll().contains("HTTP/1.1"));
    SynSoapClient client(server.url());
    QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
    // A wrong password gives "0", not a fault, on the same kept threads.
    QCOMPARE(client.CheckUser("alice", PasswordDigest::of("wrong")).text, QStringLiteral("0"));
    // Every connection served is closed, however its request ended (a probe,
    // a fault, an answer): the server holds no more than before.
    const int openBefore = server.openFiles();
    // Each round ends connections three ways: a HEAD probe, a fault for a body that is not SOAP,
    // and a normal call.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(exchange(server.port(),
                         "HEAD /LWWebService21.dll/soap/ILedgerwick HTTP/1.1\r\n"
                         "Host: 127.0.0.1\r\nConnection: close\r\n\r\n")
                    .startsWith("HTTP/1.1 200"));
        QVERIFY(exchange(server.port(), post("not a SOAP envelope")).contains("Fault"));
        QCOMPARE(client.GetAllUploadDate("alice", kAlice).iCount, 0);
    }
    // (The last reply may be read before the server has closed its side.)
    QTRY_VERIFY2_WITH_TIMEOUT(
        server.openFiles() <= openBefore,
        qPrintable(QString("%1 -> %2").arg(openBefore).arg(server.openFiles())), 5000);
}

// One worker: a second connection is neither refused nor served beside the
// first, but answered once the first (a client that stalls) is dropped.
void TestSyncdLimits::connectionsBeyondTheWorkersWaitTheirTurn()
{
    // One worker and a 2 s request time: the stalled connection occupies the only worker until it
    // is dropped.
    SyncServerProcess server(
        {"--workers", "1", "--request-time", "2", "--min-rate", "1024", "--timeout", "30"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));
    const auto stalled = heldConnection(server.port());
    QVERIFY(stalled->state() == QAbstractSocket::ConnectedState);
    QElapsedTimer clock;
    clock.start();
    SynSoapClient client(server.url());
    QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
    // More than 1 s shows the call queued behind the stalled connection rather than running beside
    // it. Under 10 s shows it was neither refused nor forgotten.
    QVERIFY2(clock.elapsed() > 1000 && clock.elapsed() < 10000,
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY(stalled->waitForDisconnected(5000) ||
            stalled->state() != QAbstractSocket::ConnectedState);
}

void TestSyncdLimits::connectionBeyondTheLimitRefusedAtOnce()
{
    // Two connections allowed, with a 20 s request time so the held ones stay. Health lines come
    // every second to show when both are counted.
    SyncServerProcess server(
        {"--connections", "2", "--request-time", "20", "--health-interval", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));
    auto first = heldConnection(server.port());
    auto second = heldConnection(server.port());
    // Both taken up by the server, however slowly a busy machine gets there.
    QVERIFY2(!server.waitForErrorLine(QStringLiteral("open=2\\b"), 10000).isEmpty(),
             qPrintable(server.errorOutput()));

    SynSoapClient client(server.url());
    QElapsedTimer clock;
    clock.start();
    // The third connection is refused without waiting for a slot, and the client reports the 503
    // status.
    QVERIFY(!client.CheckUser("alice", kAlice).ok);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(client.LastError().contains("503"), qPrintable(client.LastError()));

    // A slot given back is served again.
    first.reset();
    // Retries for up to 3 s, since the server may notice the closed socket only after a moment.
    const QDeadlineTimer deadline(3000);
    SynTextReply reply;
    while (!reply.ok && !deadline.hasExpired()) {
        QThread::msleep(50);
        reply = client.CheckUser("alice", kAlice);
    }
    QCOMPARE(reply.text, QStringLiteral("1"));
    // Freeing one slot must not disturb the other held connection.
    QVERIFY(second->state() == QAbstractSocket::ConnectedState);
}

void TestSyncdLimits::healthLineCountsOnStandardError()
{
    SyncServerProcess server({"--health-interval", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("alice", "alice-pw"));
    SynSoapClient client(server.url());
    QVERIFY(client.CheckUser("alice", kAlice).ok);
    QVERIFY(exchange(server.port(), post("this is not XML")).contains("Fault"));
    auto held = heldConnection(server.port());

    // Registration, the CheckUser and the bad request make 3 requests with 1 error. The held
    // connection is open but has not finished a request.
    const QString line =
        server.waitForErrorLine(QStringLiteral("health: requests=3 errors=1 .*open=1$"), 5000);
    QVERIFY2(!line.isEmpty(), qPrintable(server.errorOutput()));
    const QRegularExpressionMatch bytes =
        QRegularExpression("bytes_in=(\\d+) bytes_out=(\\d+)").match(line);
    // Both directions have carried the registration's and calls' envelopes, well over 1000 bytes
    // each.
    QVERIFY(bytes.captured(1).toLongLong() > 1000);
    QVERIFY(bytes.captured(2).toLongLong() > 1000);
    held.reset();
    // The test expects the dropped held connection to count as a fourth request and to leave none
    // open.
    QVERIFY(!server.waitForErrorLine(QStringLiteral("requests=4 .*open=0$"), 5000).isEmpty());
}

void TestSyncdLimits::explainsItsLimits()
{
    QProcess help;
    help.start(SyncServerProcess::executable(), {"--help"});
    QVERIFY(help.waitForFinished(10000));
    const QByteArray text = help.readAllStandardOutput();
    // The help text must name every limit option.
    for (const char* option :
         {"--connections", "--workers", "--max-request", "--request-time", "--min-rate",
          "--address-rate", "--account-rate", "--trusted-proxy", "--health-interval"})
        QVERIFY2(text.contains(option), option);
    // Each invalid setting must make the server exit with code 2: zero connections or workers, a
    // negative rate, a non-number, and a 100-byte request limit.
    for (const QStringList& wrong :
         {QStringList{"--connections", "0"}, QStringList{"--workers", "0"},
          QStringList{"--min-rate", "-5"}, QStringList{"--account-rate", "x"},
          QStringList{"--max-request", "100"}}) {
        QProcess server;
        server.start(SyncServerProcess::executable(), wrong);
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 2);
    }
}

QTEST_GUILESS_MAIN(TestSyncdLimits)
#include "test_syncdlimits.moc"
