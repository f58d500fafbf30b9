/*
 * Exercises the sync server as a separate process, through SynSoapClient and through raw TCP
 * exchanges. initTestCase starts one shared server with at most 3 kept uploads, a 4096-byte upload
 * limit, a 2-second timeout and both rates off, and registers alice and bob. The cases then check
 * reply codes, isolation between accounts, pruning and oversize refusals, delete flags, what the
 * store file holds, resilience to malformed or stalled requests, concurrent clients, HEAD and
 * command-line handling. Because every case shares this server, cases that upload clear the
 * account again with DeleteData flag 0 or use an account of their own, so later lists start empty.
 * The HTTPS case starts a second server of its own with a freshly made certificate.
 */
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>

#include "core/systemcontroller.h"
#include "support/syncserverprocess.h"
#include "sync/synservicecalls.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

class TestSyncServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusesUnknownAccountsAndWrongPasswords();
    void neverServesAnotherAccountsUploads();
    void accountRules();
    void keepsTheNewestUploadsAndRefusesOversizedOnes();
    void deleteFlags();
    void storeKeepsOnlyASaltedSlowHash();
    void malformedRequestsGetAFaultAndTheServerGoesOn();
    void servesManyRequestsAndClientsAtOnce();
    void answersHeadAndExplainsItsOptions();
    void servesHttpsVerifiedAgainstTheGivenCa();

private:
    // Created in initTestCase and reset in cleanupTestCase, so the process lives exactly as long
    // as the class's cases.
    std::unique_ptr<SyncServerProcess> m_server;
    // Every client in this class must connect through this, so initTestCase must have run first.
    QString url() const { return m_server->url(); }
};

namespace {

// Digests of the plaintext passwords given to registerAccount, which is what a client sends.
// kWrong matches no account.
const QString kAlice = PasswordDigest::of(QStringLiteral("alice-pw"));
const QString kBob = PasswordDigest::of(QStringLiteral("bob-pw"));
const QString kWrong = PasswordDigest::of(QStringLiteral("guess"));

QByteArray payloadOf(const QByteArray& text)
{
    // The text repeated eight times gives a non-empty payload whose content identifies the upload.
    return text.repeated(8);
}

// Returns only the reply text: the upload's date on success, or a negative code as text.
QString upload(SynSoapClient& client, const QString& name, const QString& digest,
               const QByteArray& payload)
{
    return client
        .UploadUserData(name, digest, QStringLiteral("127.0.0.1"), QString(), QStringLiteral("2.2"),
                        QString(), payload.size(), payload)
        .text;
}

// One raw HTTP exchange; returns the whole answer.
QByteArray exchange(quint16 port, const QByteArray& request, bool closeEarly = false)
{
    // Returns an empty array if no connection is made within 5 seconds.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    socket.waitForBytesWritten(5000);
    // Sends a request and hangs up at once, leaving the server with half a request or a dropped
    // peer.
    if (closeEarly) {
        socket.disconnectFromHost();
        return {};
    }
    QByteArray answer;
    // Reads until 5 seconds pass with no data or the server closes. With "Connection: close" the
    // close ends the wait early.
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

QByteArray post(const QByteArray& body, const QByteArray& action = "CheckUser")
{
    // A well-formed POST with the service path, the SOAPAction for `action` and a Content-Length
    // matching the body, so only the body itself is faulty.
    return "POST /LWWebService21.dll/soap/ILedgerwick HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: text/xml; charset=\"utf-8\"\r\n"
           "SOAPAction: \"urn:LedgerwickIntf-ILedgerwick#" +
           action +
           "\"\r\n"
           "Connection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

void TestSyncServer::initTestCase()
{
    // Rates off: these cases make a thousand requests from one client on purpose
    // (the rates have tests of their own).
    m_server = std::make_unique<SyncServerProcess>(
        QStringList{"--keep", "3", "--max-upload", "4096", "--timeout", "2", "--account-rate", "0",
                    "--address-rate", "0"});
    // If the server did not start, its captured output becomes the failure message.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->output()));
    // These two accounts are used by nearly every later case and by the store-file check.
    QVERIFY(m_server->registerAccount("alice", "alice-pw"));
    QVERIFY(m_server->registerAccount("bob", "bob-pw"));
}

void TestSyncServer::cleanupTestCase()
{
    // Stops the server process before the test binary exits.
    m_server.reset();
}

void TestSyncServer::refusesUnknownAccountsAndWrongPasswords()
{
    SynSoapClient client(url());
    const QByteArray payload = payloadOf("x");
    // Expected replies for each operation from one kind of bad credential.
    struct Case {
        QString name, digest, check;
        int count;
        qint64 size;
        QString upload, remove;
    };
    // An unknown name gets -1 everywhere. A known name with a wrong, empty or SQL-like digest gets
    // "0" from CheckUser and -2 from the other operations.
    const QList<Case> cases = {
        {"nobody", kAlice, "-1", -1, -1, "-1", "-1"},
        {"alice", kWrong, "0", -2, -2, "-2", "-2"},
        {"alice", QString(), "0", -2, -2, "-2", "-2"},
        {"alice", "' OR 1=1 --", "0", -2, -2, "-2", "-2"},
    };
    for (const Case& c : cases) {
        QCOMPARE(client.CheckUser(c.name, c.digest).text, c.check);
        const SynDatesReply dates = client.GetAllUploadDate(c.name, c.digest);
        // Refusals arrive as reply codes inside a successful SOAP call, not as failed calls.
        QVERIFY(dates.ok);
        QCOMPARE(dates.iCount, c.count);
        const SynDataReply data = client.GetUserData(c.name, c.digest, "2026-01-01 00:00:00");
        QVERIFY(data.ok);
        QCOMPARE(data.iSize, c.size);
        QCOMPARE(upload(client, c.name, c.digest, payload), c.upload);
        QCOMPARE(client.DeleteData(c.name, c.digest, QString(), 0).text, c.remove);
    }
    // Lookup trims the name and ignores case, so " Alice " finds alice.
    QCOMPARE(client.CheckUser(" Alice ", kAlice).text, QStringLiteral("1"));
}

void TestSyncServer::neverServesAnotherAccountsUploads()
{
    SynSoapClient client(url());
    const QString date = upload(client, "alice", kAlice, payloadOf("alice's ledger"));
    // A reply starting with "20" is a date, not a negative code.
    QVERIFY(date.startsWith("20"));

    // Bob knows the date but gets nothing of Alice's, and cannot delete it.
    QCOMPARE(client.GetUserData("bob", kBob, date).iSize, qint64(-5));
    // Bob's own list stays empty although Alice has an upload.
    QCOMPARE(client.GetAllUploadDate("bob", kBob).dates, QStringList());
    // Deleting Alice's date through Bob's account finds nothing of his and gets -4. Flag 0 with no
    // date still succeeds for him.
    QCOMPARE(client.DeleteData("bob", kBob, date, 1).text, QStringLiteral("-4"));
    QCOMPARE(client.DeleteData("bob", kBob, QString(), 0).text, QStringLiteral("0"));
    // Alice's password with Bob's name is just a wrong password.
    QCOMPARE(client.GetUserData("bob", kAlice, date).iSize, qint64(-2));

    // Alice's own credentials fetch the exact payload she uploaded.
    const SynDataReply mine = client.GetUserData("alice", kAlice, date);
    QCOMPARE(mine.data, payloadOf("alice's ledger"));
    // Clears Alice's uploads so later cases start from an empty list.
    QCOMPARE(client.DeleteData("alice", kAlice, QString(), 0).text, QStringLiteral("0"));
}

void TestSyncServer::accountRules()
{
    SynSoapClient client(url());
    const QString carol = PasswordDigest::of("carol-pw");
    // " carol " registers. "CAROL" is a duplicate regardless of case (-2). A blank name, a
    // password that is no digest and a 65-character name are each refused with -3.
    QCOMPARE(client.UserRegister(" carol ", carol, "ip", "mac", "2.2").text, QStringLiteral("1"));
    QCOMPARE(client.UserRegister("CAROL", carol, "ip", "mac", "2.2").text, QStringLiteral("-2"));
    QCOMPARE(client.UserRegister("   ", carol, "ip", "mac", "2.2").text, QStringLiteral("-3"));
    QCOMPARE(client.UserRegister("dave", "plain password", "ip", "mac", "2.2").text,
             QStringLiteral("-3"));
    QCOMPARE(client.UserRegister(QString(65, 'n'), carol, "ip", "mac", "2.2").text,
             QStringLiteral("-3"));

    const QString next = PasswordDigest::of("carol-new");
    // A wrong old digest gets -2, an unknown name -3 and a new password that is no digest -3. Only
    // then does a valid change return "0".
    QCOMPARE(client.ChangePassword("carol", kWrong, next).text, QStringLiteral("-2"));
    QCOMPARE(client.ChangePassword("nobody", carol, next).text, QStringLiteral("-3"));
    QCOMPARE(client.ChangePassword("carol", carol, "not a digest").text, QStringLiteral("-3"));
    QCOMPARE(client.ChangePassword("carol", carol, next).text, QStringLiteral("0"));
    // After the change the old digest checks as "0" and the new one as "1".
    QCOMPARE(client.CheckUser("carol", carol).text, QStringLiteral("0"));
    QCOMPARE(client.CheckUser("carol", next).text, QStringLiteral("1"));

    // An upload before unregistering lets the last check show that uploads do not survive the
    // account.
    upload(client, "carol", next, payloadOf("carol"));
    // Unregistering needs the current password (-2 otherwise) and a known name (-3), and returns
    // "1".
    QCOMPARE(client.UnRegisterSynUser("carol", carol).text, QStringLiteral("-2"));
    QCOMPARE(client.UnRegisterSynUser("nobody", next).text, QStringLiteral("-3"));
    QCOMPARE(client.UnRegisterSynUser("carol", next).text, QStringLiteral("1"));
    QCOMPARE(client.CheckUser("carol", next).text, QStringLiteral("-1"));
    // The name is free again, and nothing of the old account comes back with it.
    QCOMPARE(client.UserRegister("carol", carol, "ip", "mac", "2.2").text, QStringLiteral("1"));
    QCOMPARE(client.GetAllUploadDate("carol", carol).iCount, 0);
}

void TestSyncServer::keepsTheNewestUploadsAndRefusesOversizedOnes()
{
    SynSoapClient client(url());
    QStringList dates;
    // prepend keeps dates[0] as the newest. Four uploads go in against a keep limit of 3.
    for (int i = 0; i < 4; ++i)
        dates.prepend(upload(client, "bob", kBob, payloadOf("upload " + QByteArray::number(i))));
    // Dates are unique even within one second, and listed newest first.
    QCOMPARE(QSet<QString>(dates.begin(), dates.end()).size(), 4);
    const SynDatesReply listed = client.GetAllUploadDate("bob", kBob);
    // Only the three newest remain listed, in the same newest-first order.
    QCOMPARE(listed.dates, dates.mid(0, 3));
    QVERIFY(listed.dates[0] > listed.dates[1]);
    // The oldest upload was pruned, so fetching it gives -5, while the newest still has its own
    // payload.
    QCOMPARE(client.GetUserData("bob", kBob, dates[3]).iSize, qint64(-5));
    QCOMPARE(client.GetUserData("bob", kBob, dates[0]).data, payloadOf("upload 3"));

    // 4097 bytes is one over the 4096 limit and gets -4. A declared size one above the real size
    // gets -4, and so does an empty upload.
    const QByteArray big(4097, 'b');
    QCOMPARE(client.UploadUserData("bob", kBob, "", "", "", "", big.size(), big).text,
             QStringLiteral("-4"));
    const QByteArray small = payloadOf("s");
    QCOMPARE(client.UploadUserData("bob", kBob, "", "", "", "", small.size() + 1, small).text,
             QStringLiteral("-4"));
    QCOMPARE(client.UploadUserData("bob", kBob, "", "", "", "", 0, QByteArray()).text,
             QStringLiteral("-4"));
    // None of the refused uploads changed the list.
    QCOMPARE(client.GetAllUploadDate("bob", kBob).dates, dates.mid(0, 3));
    // Far beyond the limit the request itself is cut off: a failed call, no crash.
    const QByteArray huge(2 * 1024 * 1024, 'h');
    QVERIFY(!client.UploadUserData("bob", kBob, "", "", "", "", huge.size(), huge).ok);
    // The server still answers normally after cutting off that request.
    QCOMPARE(client.CheckUser("bob", kBob).text, QStringLiteral("1"));
    // Clears Bob's uploads so later cases start from an empty list.
    QCOMPARE(client.DeleteData("bob", kBob, QString(), 0).text, QStringLiteral("0"));
}

void TestSyncServer::deleteFlags()
{
    SynSoapClient client(url());
    QStringList dates;
    // Three uploads, with dates[0] the newest.
    for (int i = 0; i < 3; ++i)
        dates.prepend(upload(client, "alice", kAlice, payloadOf("d")));
    // Flag 1 deletes the given date. Repeating it, flag 1 with no date and an unknown flag 7 each
    // get -4, and the other two uploads remain.
    QCOMPARE(client.DeleteData("alice", kAlice, dates[1], 1).text, QStringLiteral("0"));
    QCOMPARE(client.DeleteData("alice", kAlice, dates[1], 1).text, QStringLiteral("-4"));
    QCOMPARE(client.DeleteData("alice", kAlice, QString(), 1).text, QStringLiteral("-4"));
    QCOMPARE(client.DeleteData("alice", kAlice, QString(), 7).text, QStringLiteral("-4"));
    QCOMPARE(client.GetAllUploadDate("alice", kAlice).dates, QStringList({dates[0], dates[2]}));
    // Flag 2 with no date leaves only the newest here, and flag 0 then removes everything.
    QCOMPARE(client.DeleteData("alice", kAlice, QString(), 2).text, QStringLiteral("0"));
    QCOMPARE(client.GetAllUploadDate("alice", kAlice).dates, QStringList({dates[0]}));
    QCOMPARE(client.DeleteData("alice", kAlice, QString(), 0).text, QStringLiteral("0"));
    QCOMPARE(client.GetAllUploadDate("alice", kAlice).iCount, 0);
}

void TestSyncServer::storeKeepsOnlyASaltedSlowHash()
{
    // Recent writes may still sit in SQLite's write-ahead log beside the file, so both are
    // searched.
    QFile store(m_server->storePath());
    QVERIFY(store.open(QIODevice::ReadOnly));
    QByteArray content = store.readAll();
    QFile wal(m_server->storePath() + "-wal");
    if (wal.open(QIODevice::ReadOnly))
        content += wal.readAll();
    // The store holds a hash tagged pbkdf2-sha256 and neither account's digest in readable form.
    QVERIFY(content.contains("pbkdf2-sha256$"));
    QVERIFY(!content.contains(kAlice.toLatin1()));
    QVERIFY(!content.contains(kBob.toLatin1()));
    // The store file must be unreadable by group and others.
    QCOMPARE(store.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void TestSyncServer::malformedRequestsGetAFaultAndTheServerGoesOn()
{
    const quint16 port = quint16(m_server->port());
    // Four bodies: no XML at all, XML outside the SOAP envelope namespace, an unknown operation in
    // the service namespace, and 5000 nested unclosed elements. Each must get a SOAP Fault.
    const QList<QByteArray> faulty = {
        post("this is not XML at all"),
        post("<?xml version=\"1.0\"?><Envelope><Body><CheckUser/></Body></Envelope>"),
        post("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
             "<SOAP-ENV:Body><ns1:DropTables xmlns:ns1=\"urn:LedgerwickIntf-ILedgerwick\"/>"
             "</SOAP-ENV:Body></SOAP-ENV:Envelope>"),
        post("<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
             "<SOAP-ENV:Body>" +
             QByteArray("<a>").repeated(5000) +
             "</SOAP-ENV:Body>"
             "</SOAP-ENV:Envelope>"),
    };
    for (const QByteArray& request : faulty) {
        const QByteArray answer = exchange(port, request);
        // On failure the message shows the first 300 bytes of the answer.
        QVERIFY2(answer.contains("Fault>"), answer.left(300).constData());
    }
    // A request cut short, a client that never finishes, one that says nothing.
    QByteArray truncated = post("<SOAP-ENV:Envelope>" + QByteArray(1000, ' '));
    truncated.chop(600);
    exchange(port, truncated, true);
    // Declares 100000 bytes and sends one, then hangs up.
    exchange(port, "POST / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n<", true);
    // This socket stays connected and silent until the case ends, so the call below shows the
    // server is not blocked by an idle connection.
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(silent.waitForConnected(5000));

    SynSoapClient client(url());
    // A normal call must still succeed and the process must still be running.
    QCOMPARE(client.CheckUser("alice", kAlice).text, QStringLiteral("1"));
    QVERIFY(m_server->isRunning());
}

void TestSyncServer::servesManyRequestsAndClientsAtOnce()
{
    SynSoapClient client(url());
    // 1000 sequential calls alternating wrong and right digests. These can pass only because the
    // rates are off in initTestCase.
    for (int i = 0; i < 1000; ++i) {
        const SynTextReply reply = client.CheckUser("alice", i % 2 ? kAlice : kWrong);
        QVERIFY2(reply.ok, qPrintable(client.LastError()));
        QCOMPARE(reply.text, QString(i % 2 ? "1" : "0"));
    }
    std::vector<std::future<bool>> clients;
    for (int c = 0; c < 8; ++c) {
        // Eight threads, each with its own client, make 20 list calls each. A negative iCount
        // marks a refusal and fails that thread.
        clients.push_back(std::async(std::launch::async, [this, c] {
            SynSoapClient own(url());
            const QString name = c % 2 ? "alice" : "bob";
            const QString digest = c % 2 ? kAlice : kBob;
            for (int i = 0; i < 20; ++i) {
                if (own.GetAllUploadDate(name, digest).iCount < 0)
                    return false;
            }
            return true;
        }));
    }
    for (std::future<bool>& future : clients)
        QVERIFY(future.get());
}

void TestSyncServer::answersHeadAndExplainsItsOptions()
{
    // The HEAD request uses the service path and asks the server to close, so exchange returns
    // promptly.
    const QByteArray head = exchange(quint16(m_server->port()),
                                     "HEAD /LWWebService21.dll/soap/ILedgerwick HTTP/1.1\r\n"
                                     "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QVERIFY2(head.startsWith("HTTP/1.1 200 OK"), head.constData());

    QProcess help;
    // --help must exit with 0 and name each listed option.
    help.start(SyncServerProcess::executable(), {"--help"});
    QVERIFY(help.waitForFinished(10000));
    QCOMPARE(help.exitCode(), 0);
    const QByteArray text = help.readAllStandardOutput();
    for (const char* option : {"--port", "--store", "--cert", "--key", "--keep", "--max-upload"})
        QVERIFY2(text.contains(option), option);

    QProcess wrong;
    // A non-numeric port must be rejected with exit code 2.
    wrong.start(SyncServerProcess::executable(), {"--port", "seventy"});
    QVERIFY(wrong.waitForFinished(10000));
    QCOMPARE(wrong.exitCode(), 2);
}

void TestSyncServer::servesHttpsVerifiedAgainstTheGivenCa()
{
    QTemporaryDir folder;
    const QString cert = folder.filePath("cert.pem");
    const QString key = folder.filePath("key.pem");
    QProcess openssl;
    openssl.start(
        "openssl",
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", cert});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);

    // Given a certificate and key, the server serves HTTPS, as its URL shows.
    SyncServerProcess server({"--cert", cert, "--key", key});
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.url().startsWith("https://"));

    // This client trusts the certificate file as its CA, so registration and checks succeed.
    SynSoapClient trusting(server.url(), cert);
    QCOMPARE(trusting.UserRegister("tls", kAlice, "", "", "").text, QStringLiteral("1"));
    QCOMPARE(trusting.CheckUser("tls", kAlice).text, QStringLiteral("1"));
    // Without the household's CA the certificate is not trusted.
    SynSoapClient stranger(server.url());
    QVERIFY(!stranger.CheckUser("tls", kAlice).ok);
    // The reachability check trusts the same CA file, and nothing else.
    TSystemController controller;
    SynServiceCalls calls(controller);
    // The reachability check fails until SetCaFile supplies the same file. After that, even a
    // client built without a CA argument is trusted.
    QVERIFY(!calls.IsServiceReachable(server.url()));
    SynServiceCalls::SetCaFile(cert);
    QVERIFY(calls.IsServiceReachable(server.url()));
    QVERIFY(SynSoapClient(server.url()).CheckUser("tls", kAlice).ok);
    // Clears the process-wide CA file so no later code inherits it.
    SynServiceCalls::SetCaFile(QString());
    // Plain HTTP on the TLS port is not served.
    QString plain = server.url();
    // Plain HTTP to the TLS port must fail.
    plain.replace("https://", "http://");
    QVERIFY(!SynSoapClient(plain).CheckUser("tls", kAlice).ok);
}

QTEST_GUILESS_MAIN(TestSyncServer)
#include "test_syncserver.moc"
