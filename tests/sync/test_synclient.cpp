/*
 * Tests the SOAP client against a CannedHttpServer, which records each raw request and answers
 * every one with a single fixed reply, and then against a real server process. The helpers split a
 * captured request into headers and body and pull out the operation's child elements with their
 * xsi:type. That lets the first cases check the wire format: request line, SOAPAction, content
 * type, namespace, encoding style, parameter order and types, trimming and digest-only passwords.
 * A data-driven case feeds GetUserData well-formed, malformed and failing replies and checks ok,
 * iSize, data and LastError. The last cases run a full upload and download through
 * SyncServerProcess and check that endpoints with nothing reachable fail with an error instead of
 * throwing.
 */
#include <QRegularExpression>
#include <QTest>

#include "cannedhttpserver.h"
#include "support/syncserverprocess.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"

class TestSynClient : public QObject {
    Q_OBJECT

private slots:
    void requestFollowsTheServiceContract();
    void uploadSendsItsParametersInOrderWithTheirTypes();
    void readsAnEncodedArrayOfDates();
    void hostileRepliesFailTheCall_data();
    void hostileRepliesFailTheCall();
    void roundTripThroughTheRealServer();
    void unreachableServiceFailsWithoutThrowing();
};

namespace {

// Returns everything after the first blank line. If the request has none, indexOf gives -1 and the
// slice starts at offset 3, so callers rely on the peer having captured a complete request.
QByteArray body(const QByteArray& request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

// Looks only at lines before the blank line and matches the name case-insensitively, followed by a
// colon. Splitting on '\n' leaves each line's '\r', which trimmed() removes. Returns an empty
// array when the header is absent, so a QCOMPARE against it fails visibly.
QByteArray header(const QByteArray& request, const QByteArray& name)
{
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n')) {
        if (line.toLower().startsWith(name.toLower() + ":"))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

// The child elements of the operation element, in order, with their xsi:type.
QStringList parameters(const QByteArray& request, const QString& operation)
{
    const QString text = QString::fromUtf8(body(request));
    // If the operation element is missing, start and end are both -1 and the slice is empty, so
    // the function returns an empty list rather than matching elsewhere in the envelope.
    const qsizetype start = text.indexOf(QStringLiteral("<ns1:%1").arg(operation));
    const qsizetype end = text.indexOf(QStringLiteral("</ns1:%1>").arg(operation));
    const QString inner = text.mid(start, end - start);
    QStringList found;
    // The name pattern allows no colon and no digit, so the prefixed operation element itself
    // never matches. Only its plain child elements are captured, in document order, as "Name
    // prefix:type".
    static const QRegularExpression element(
        QStringLiteral("<([A-Za-z]+) xsi:type=\"([a-z]+:[A-Za-z0-9]+)\""));
    auto it = element.globalMatch(inner);
    while (it.hasNext()) {
        const auto match = it.next();
        found << match.captured(1) + QLatin1Char(' ') + match.captured(2);
    }
    return found;
}

// Computed once and used by every case. The body must carry this digest and never the plaintext it
// was made from.
const QString kDigest = PasswordDigest::of(QStringLiteral("secret"));

}  // namespace

void TestSynClient::requestFollowsTheServiceContract()
{
    // The peer answers with this envelope whatever is asked, so the reply only has to satisfy the
    // client's parser for CheckUser.
    CannedHttpServer peer(CannedHttpServer::envelope(
        "<ns1:CheckUserResponse><return xsi:type=\"xsd:string\">1</return>"
        "</ns1:CheckUserResponse>"));
    SynSoapClient client(peer.url());
    // The surrounding spaces and tab show that the client trims the user name before sending it.
    const SynTextReply reply = client.CheckUser(QStringLiteral("  alice \t"), kDigest);
    QVERIFY2(reply.ok, qPrintable(client.LastError()));
    QCOMPARE(reply.text, QStringLiteral("1"));

    // Exactly one captured request shows that one call makes one HTTP exchange, with no retry or
    // preflight.
    QCOMPARE(peer.requests().size(), 1);
    const QByteArray request = peer.requests().first();
    // The "HTTP/1." prefix accepts either HTTP 1.0 or 1.1 from the client's network stack.
    QVERIFY(request.startsWith("POST /LWWebService21.dll/soap/ILedgerwick HTTP/1."));
    QCOMPARE(header(request, "SOAPAction"),
             QByteArray("\"urn:LedgerwickIntf-ILedgerwick#CheckUser\""));
    QCOMPARE(header(request, "Content-Type"), QByteArray("text/xml; charset=\"utf-8\""));
    QVERIFY(body(request).contains("xmlns:ns1=\"urn:LedgerwickIntf-ILedgerwick\""));
    QVERIFY(body(request).contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    QCOMPARE(parameters(request, "CheckUser"),
             QStringList({"UserName xsd:string", "Password xsd:string"}));
    // The name goes trimmed, the password only as its digest.
    QVERIFY(body(request).contains(">alice</UserName>"));
    QVERIFY(body(request).contains(">" + kDigest.toLatin1() + "</Password>"));
    // The plaintext must appear nowhere in the body, not even inside another element.
    QVERIFY(!body(request).contains("secret"));
}

void TestSynClient::uploadSendsItsParametersInOrderWithTheirTypes()
{
    CannedHttpServer peer(CannedHttpServer::envelope(
        "<ns1:UploadUserDataResponse><return xsi:type=\"xsd:string\">2026-12-12 10:00:00</return>"
        "</ns1:UploadUserDataResponse>"));
    SynSoapClient client(peer.url());
    // Four raw bytes including a NUL and a high byte, so the base64 element must carry binary data
    // unchanged.
    const QByteArray payload("\x78\x01\x00\xff", 4);
    // Remark is a null QString yet must still be sent as its own xsd:string element. iSize is the
    // payload's real size, here 4.
    const SynTextReply reply = client.UploadUserData(
        QStringLiteral("bob"), kDigest, QStringLiteral("10.0.0.2"), QStringLiteral("00-11"),
        QStringLiteral("2.2"), QString(), payload.size(), payload);
    QVERIFY2(reply.ok, qPrintable(client.LastError()));
    const QByteArray request = peer.requests().first();
    QCOMPARE(header(request, "SOAPAction"),
             QByteArray("\"urn:LedgerwickIntf-ILedgerwick#UploadUserData\""));
    QCOMPARE(parameters(request, "UploadUserData"),
             QStringList({"UserName xsd:string", "Password xsd:string", "IP xsd:string",
                          "MAC xsd:string", "ClientVersion xsd:string", "Remark xsd:string",
                          "iSize xsd:long", "UserDataFile xsd:base64Binary"}));
    // The payload travels as the plain base64 of the bytes.
    QVERIFY(body(request).contains(">" + payload.toBase64() + "</UserDataFile>"));

    // Each CannedHttpServer has one canned reply, so DeleteData needs its own peer.
    CannedHttpServer deletePeer(CannedHttpServer::envelope(
        "<ns1:DeleteDataResponse><return xsi:type=\"xsd:string\">0</return>"
        "</ns1:DeleteDataResponse>"));
    SynSoapClient deleter(deletePeer.url());
    // DeleteFlag 2 with an empty UploadDate. The reply text "0" counts as a successful call.
    QVERIFY(deleter.DeleteData(QStringLiteral("bob"), kDigest, QString(), 2).ok);
    QCOMPARE(parameters(deletePeer.requests().first(), "DeleteData"),
             QStringList({"UserName xsd:string", "Password xsd:string", "UploadDate xsd:string",
                          "DeleteFlag xsd:int"}));
}

void TestSynClient::readsAnEncodedArrayOfDates()
{
    // The array declares three items but iCount says 2. The client goes by iCount, so the third
    // item must not appear in dates.
    CannedHttpServer peer(CannedHttpServer::envelope(
        "<ns1:GetAllUploadDateResponse>"
        "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:string[3]\">"
        "<item xsi:type=\"xsd:string\">2026-12-12 10:00:00</item>"
        "<item xsi:type=\"xsd:string\">2026-12-11 09:00:00</item>"
        "<item xsi:type=\"xsd:string\">ignored beyond the count</item></return>"
        "<iCount xsi:type=\"xsd:int\">2</iCount></ns1:GetAllUploadDateResponse>"));
    SynSoapClient client(peer.url());
    const SynDatesReply reply = client.GetAllUploadDate(QStringLiteral("bob"), kDigest);
    QVERIFY2(reply.ok, qPrintable(client.LastError()));
    QCOMPARE(reply.iCount, 2);
    QCOMPARE(reply.dates, QStringList({"2026-12-12 10:00:00", "2026-12-11 09:00:00"}));
}

void TestSynClient::hostileRepliesFailTheCall_data()
{
    // The status column lets rows answer with a non-200 status line, and iSize is only checked
    // when ok is expected.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("iSize");

    const QByteArray ok = "HTTP/1.1 200 OK";
    // Builds a GetUserData reply from a base64 array and an iSize text, so rows vary only those
    // two.
    auto data = [](const QByteArray& base64, const QByteArray& size) {
        return CannedHttpServer::envelope(
            "<ns1:GetUserDataResponse><return xsi:type=\"xsd:base64Binary\">" + base64 +
            "</return><iSize xsi:type=\"xsd:long\">" + size +
            "</iSize>"
            "</ns1:GetUserDataResponse>");
    };
    // The canned array is the four bytes 00 01 02 03 that the check rebuilds from hex. An iSize of
    // 2 keeps only the first two.
    QTest::newRow("well-formed") << ok << data("AAECAw==", "4") << true << qint64(4);
    QTest::newRow("only the first iSize bytes") << ok << data("AAECAw==", "2") << true << qint64(2);
    // A negative iSize of -5 with an empty array is accepted and passed through as the code, with
    // no data.
    QTest::newRow("no data of that date") << ok << data("", "-5") << true << qint64(-5);
    // An iSize larger than the four decoded bytes, or -7, which the client does not accept as a
    // code, fails the call outright.
    QTest::newRow("iSize beyond the array") << ok << data("AAECAw==", "5") << false << qint64(0);
    QTest::newRow("iSize below the table") << ok << data("", "-7") << false << qint64(0);
    QTest::newRow("not SOAP") << ok << QByteArray("<html><body>Welcome</body></html>") << false
                              << qint64(0);
    QTest::newRow("wrong element names")
        << ok << CannedHttpServer::envelope("<ns1:SomethingElse><x>1</x></ns1:SomethingElse>")
        << false << qint64(0);
    // The envelope is cut to its first 200 bytes, so the XML never closes and parsing must fail.
    QTest::newRow("truncated envelope")
        << ok << data("AAECAw==", "4").left(200) << false << qint64(0);
    QTest::newRow("HTTP error") << QByteArray("HTTP/1.1 500 Internal Server Error")
                                << QByteArray("oops") << false << qint64(0);
    // A fault body under a 500 status must fail the call like any HTTP error.
    QTest::newRow("SOAP fault") << QByteArray("HTTP/1.1 500 Internal Server Error")
                                << CannedHttpServer::envelope(
                                       "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                       "<faultstring>no</faultstring></SOAP-ENV:Fault>")
                                << false << qint64(0);
}

void TestSynClient::hostileRepliesFailTheCall()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(qint64, iSize);

    // The peer answers with the row's status line and body.
    CannedHttpServer peer(reply, status);
    SynSoapClient client(peer.url());
    const SynDataReply data =
        client.GetUserData(QStringLiteral("bob"), kDigest, QStringLiteral("2026-12-12"));
    QCOMPARE(data.ok, ok);
    if (ok) {
        QCOMPARE(data.iSize, iSize);
        // Worked examples: iSize 4 keeps 00 01 02 03, iSize 2 keeps 00 01, and iSize -5 becomes
        // left(0), an empty array.
        QCOMPARE(data.data, QByteArray::fromHex("00010203").left(qMax<qint64>(iSize, 0)));
    } else {
        // A failed call must leave no partial data and must explain itself through LastError.
        QVERIFY(data.data.isEmpty());
        QVERIFY(!client.LastError().isEmpty());
    }
}

void TestSynClient::roundTripThroughTheRealServer()
{
    // Starts a real server process. If it did not come up, its output is printed as the failure
    // message.
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount(QStringLiteral("kitchen"), QStringLiteral("pw")));
    SynSoapClient client(server.url());
    const QString digest = PasswordDigest::of(QStringLiteral("pw"));

    // " kitchen " is trimmed to the registered name, so CheckUser answers "1".
    QCOMPARE(client.CheckUser(QStringLiteral(" kitchen "), digest).text, QStringLiteral("1"));
    // A fresh account lists nothing, yet the call is still ok with iCount 0.
    const SynDatesReply none = client.GetAllUploadDate(QStringLiteral("kitchen"), digest);
    QVERIFY(none.ok);
    QCOMPARE(none.iCount, 0);
    QVERIFY(none.dates.isEmpty());

    // 300000 bytes of a fixed pattern of byte values, so any dropped, shifted or re-encoded byte
    // changes the final comparison.
    QByteArray payload(300000, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7919 % 251);
    const SynTextReply uploaded =
        client.UploadUserData(QStringLiteral("kitchen"), digest, QStringLiteral("127.0.0.1"),
                              QString(), QStringLiteral("2.2"), QString(), payload.size(), payload);
    QVERIFY2(uploaded.ok, qPrintable(client.LastError()));

    const SynDatesReply dates = client.GetAllUploadDate(QStringLiteral("kitchen"), digest);
    QCOMPARE(dates.iCount, 1);
    // The upload's reply text is its date. It must be the only date listed, and it is the key used
    // to fetch the data back.
    QCOMPARE(dates.dates, QStringList{uploaded.text});
    const SynDataReply data = client.GetUserData(QStringLiteral("kitchen"), digest, uploaded.text);
    QVERIFY(data.ok);
    QCOMPARE(data.iSize, qint64(payload.size()));
    QCOMPARE(data.data, payload);
}

void TestSynClient::unreachableServiceFailsWithoutThrowing()
{
    // A port that was free a moment ago: nothing listens there.
    quint16 port = 0;
    {
        // The probe binds a free port and closes it at the end of this block, so the port is known
        // but nothing listens there.
        CannedHttpServer probe("");
        port = probe.port();
    }
    // Three endpoints: a closed local port, an empty string and a text that is no URL. Each must
    // fail every call.
    for (const QString& endpoint : {QStringLiteral("http://127.0.0.1:%1/x").arg(port), QString(),
                                    QStringLiteral("nonsense")}) {
        SynSoapClient client(endpoint);
        QVERIFY(!client.CheckUser(QStringLiteral("a"), kDigest).ok);
        QVERIFY(!client.GetAllUploadDate(QStringLiteral("a"), kDigest).ok);
        QVERIFY(!client.GetUserData(QStringLiteral("a"), kDigest, QString()).ok);
        // Every failure path must leave a non-empty LastError.
        QVERIFY(!client.LastError().isEmpty());
    }
}

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestSynClient)
#include "test_synclient.moc"
