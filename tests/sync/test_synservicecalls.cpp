/*
 * Checks SynServiceCalls against a canned HTTP server and against a real sync server process.
 * CheckSynSettings tests the address, then the account, then the network switch and the service
 * itself, and it returns its message instead of showing one. Each account call returns the
 * service's code, and when the service cannot be reached it sets the connection message. A refused
 * account found while reading the latest upload date is shown as a warning on the user interface
 * thread, even when the call runs on a worker. SynNetworkSettings takes the service address and
 * the CA file from config.ini in the data folder.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QThread>

#include "cannedhttpserver.h"
#include "support/syncserverprocess.h"
#include "support/testledger.h"
#include "sync/synnetworksettings.h"
#include "sync/synservicecalls.h"
#include "sync/synsoapclient.h"
#include "sync/syntlscontext.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

class TestSynServiceCalls : public QObject {
    Q_OBJECT

private slots:
    void checkSettingsInItsOrder_data();
    void checkSettingsInItsOrder();
    void accountCallsReadTheService();
    void failedCallsComeBackAsTheConnectionMessage();
    void refusalFromAWorkerIsShownOnTheUserInterfaceThread();
    void defaultAddressAndTrustComeFromConfigIni();
};

namespace {

QString text(TestLedger& ledger, const char* key)
{
    // Expected texts are looked up by key through the controller, so the tests hold no message
    // wording of their own.
    return ledger.controller().SystemMessage(QString::fromLatin1(key));
}

// A port nothing listens on.
QString deadUrl()
{
    // The probe exists only to take a free port, and it goes out of scope when the function
    // returns.
    CannedHttpServer probe("");
    return QStringLiteral("http://127.0.0.1:%1/LWWebService21.dll/soap/ILedgerwick")
        .arg(probe.port());
}

// Notes the thread each warning box was shown on.
class ThreadNotingPrompter : public RecordingPrompter {
public:
    void showWarn(const QString& text) override
    {
        // The thread is noted before the box is recorded, so the test can compare it with the user
        // interface thread.
        threads.append(QThread::currentThread());
        RecordingPrompter::showWarn(text);
    }
    QList<QThread*> threads;
};

}  // namespace

void TestSynServiceCalls::checkSettingsInItsOrder_data()
{
    QTest::addColumn<QString>("address");  // "peer": a service that answers 200 OK
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("network");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("message");
    // requests is how many connections the canned peer must see.
    QTest::addColumn<int>("requests");

    const QByteArray ok = "HTTP/1.1 200 OK";
    QTest::newRow("all well") << "peer"
                              << "kitchen" << true << ok << "" << 1;
    // A blank address and a blank account together give the address message, so the address is
    // checked first.
    QTest::newRow("blank address before blank account")
        << "  "
        << "" << true << ok << "SynWithNetwork_WSDLIsNULL" << 0;
    // With the network off, a blank address still gives the address message rather than the
    // connection one.
    QTest::newRow("blank address without network")
        << ""
        << "kitchen" << false << ok << "SynWithNetwork_WSDLIsNULL" << 0;
    QTest::newRow("blank account") << "peer"
                                   << " " << true << ok << "SynWithNetwork_SynUserNameIsNULL" << 0;
    QTest::newRow("network off makes no request")
        << "peer"
        << "kitchen" << false << ok << "SynWithNetwork_WSDLError" << 0;
    // This is the only failing row that reaches the peer: one request, answered with a status
    // other than 200.
    QTest::newRow("not 200 OK") << "peer"
                                << "kitchen" << true << QByteArray("HTTP/1.1 404 Not Found")
                                << "SynWithNetwork_WSDLError" << 1;
    QTest::newRow("nobody listens") << "dead"
                                    << "kitchen" << true << ok << "SynWithNetwork_WSDLError" << 0;
    // An address with another scheme is refused before any request is made.
    QTest::newRow("not an address") << "ftp://x"
                                    << "kitchen" << true << ok << "SynWithNetwork_WSDLError" << 0;
}

void TestSynServiceCalls::checkSettingsInItsOrder()
{
    QFETCH(QString, address);
    QFETCH(QString, account);
    QFETCH(bool, network);
    QFETCH(QByteArray, status);
    QFETCH(QString, message);
    QFETCH(int, requests);

    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().UserOption->cSynUserName = account;
    ledger.controller().SetNetworkEnabled(network);
    CannedHttpServer peer("", status);
    // The rows name the peer and the dead port by word, because their URLs are known only once the
    // servers exist.
    if (address == "peer")
        address = peer.url();
    else if (address == "dead")
        address = deadUrl();

    SynServiceCalls calls(ledger.controller());
    // An empty message column means success, which comes back as a null string.
    const QString expected = message.isEmpty() ? QString() : text(ledger, qPrintable(message));
    QCOMPARE(calls.CheckSynSettings(address), expected);
    QCOMPARE(peer.connections(), requests);
    // The reachability check is a HEAD request on the service path.
    if (requests > 0)
        QVERIFY(peer.requests().first().startsWith("HEAD /LWWebService21.dll/soap/ILedgerwick "));
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestSynServiceCalls::accountCallsReadTheService()
{
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().ServiceURL = server.url();
    SynServiceCalls calls(ledger.controller());
    // Spaces around the address are trimmed.
    QVERIFY(calls.IsServiceReachable(" " + server.url() + " "));

    const QString digest = PasswordDigest::of("pw");
    QString error;
    // Names are trimmed, so " kitchen " and "kitchen" are one account: the first registration
    // returns "1", the second "-2".
    QCOMPARE(calls.RegisterSynUser(" kitchen ", digest, error), QStringLiteral("1"));
    QVERIFY(error.isEmpty());
    QCOMPARE(calls.RegisterSynUser("kitchen", digest, error), QStringLiteral("-2"));

    QString message;
    QVERIFY(calls.CheckSynUser("kitchen ", digest, message));
    QVERIFY(message.isEmpty());
    // A wrong password gives server error 2, and an unknown account gives server error 1.
    QVERIFY(!calls.CheckSynUser("kitchen", PasswordDigest::of("PW"), message));
    QCOMPARE(message, text(ledger, "SynWithNetwork_ServerError_2"));
    QVERIFY(!calls.CheckSynUser("laptop", digest, message));
    QCOMPARE(message, text(ledger, "SynWithNetwork_ServerError_1"));

    // An empty list: no date and no message.
    bool failed = true;
    QCOMPARE(calls.GetLatestUploadDate("kitchen", digest, &failed), QString());
    QVERIFY(!failed);
    SynSoapClient client(server.url());
    QString newest;
    // After two uploads, newest holds the text of the second reply, which must be the latest date.
    for (int i = 0; i < 2; ++i)
        newest = client.UploadUserData("kitchen", digest, "", "", "", "", 3, "abc").text;
    QCOMPARE(calls.GetLatestUploadDate(" kitchen", digest, &failed), newest);
    QVERIFY(ledger.prompter().shown().isEmpty());

    // A refused account is shown as a warning; the date is empty.
    QCOMPARE(calls.GetLatestUploadDate("kitchen", PasswordDigest::of(""), &failed), QString());
    // The service answered, so failed stays false even though the account was refused.
    QVERIFY(!failed);
    QCOMPARE(ledger.prompter().texts(), QStringList{text(ledger, "SynWithNetwork_ServerError_2")});

    const QString next = PasswordDigest::of("new");
    // Once the password is changed, the old digest no longer matches, so the second change returns
    // "-2". Removal returns "1", then "-3" once the account is gone.
    QCOMPARE(calls.ChangeSynPassword("kitchen", digest, next, error), QStringLiteral("0"));
    QCOMPARE(calls.ChangeSynPassword("kitchen", digest, next, error), QStringLiteral("-2"));
    QCOMPARE(calls.RemoveSynUser("kitchen", next, error), QStringLiteral("1"));
    QCOMPARE(calls.RemoveSynUser("kitchen", next, error), QStringLiteral("-3"));
    QVERIFY(error.isEmpty());
}

void TestSynServiceCalls::failedCallsComeBackAsTheConnectionMessage()
{
    TestLedger ledger;
    ledger.logIn("admin");
    CannedHttpServer peer("");
    const QString wsdlError = text(ledger, "SynWithNetwork_WSDLError");
    for (bool network : {true, false}) {
        // With the network on, nobody listens; with it off, the peer must hear nothing.
        ledger.controller().ServiceURL = network ? deadUrl() : peer.url();
        ledger.controller().SetNetworkEnabled(network);
        SynServiceCalls calls(ledger.controller());
        const QString digest = PasswordDigest::of("pw");
        QString error, message;
        QCOMPARE(calls.RegisterSynUser("kitchen", digest, error), QString());
        QCOMPARE(error, wsdlError);
        error.clear();
        QCOMPARE(calls.ChangeSynPassword("kitchen", digest, digest, error), QString());
        QCOMPARE(error, wsdlError);
        error.clear();
        QCOMPARE(calls.RemoveSynUser("kitchen", digest, error), QString());
        QCOMPARE(error, wsdlError);
        QVERIFY(!calls.CheckSynUser("kitchen", digest, message));
        QCOMPARE(message, wsdlError);
        bool failed = false;
        QCOMPARE(calls.GetLatestUploadDate("kitchen", digest, &failed), QString());
        QVERIFY(failed);
        QVERIFY(!calls.IsServiceReachable(ledger.controller().ServiceURL));
    }
    // With the network off, no call contacted the peer.
    QCOMPARE(peer.connections(), 0);
    // A failed call is the caller's to report: no box of its own.
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestSynServiceCalls::refusalFromAWorkerIsShownOnTheUserInterfaceThread()
{
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    QVERIFY(server.registerAccount("kitchen", "pw"));
    TestLedger ledger;
    ThreadNotingPrompter prompter;
    ledger.controller().SetPrompter(&prompter);
    ledger.controller().ServiceURL = server.url();

    QString date = "untouched";
    // The date starts as "untouched", so an empty result proves the worker's call assigned it.
    QThread* worker = QThread::create([&] {
        SynServiceCalls calls(ledger.controller());
        date = calls.GetLatestUploadDate("kitchen", PasswordDigest::of("wrong"));
    });
    worker->start();
    // While it waits, the macro processes events, which lets this thread show the warning the
    // worker hands over.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
    delete worker;
    QCOMPARE(date, QString());
    // Exactly one warning was shown, and it was shown on this thread.
    QCOMPARE(prompter.threads, QList<QThread*>{QThread::currentThread()});
    QCOMPARE(prompter.texts(), QStringList{text(ledger, "SynWithNetwork_ServerError_2")});
}

void TestSynServiceCalls::defaultAddressAndTrustComeFromConfigIni()
{
    TestLedger ledger;
    TSystemController& controller = ledger.controller();
    // The installation's config.ini: no address, so nobody is contacted.
    QFile::copy(TestLedger::shareFile("config.ini"), ledger.dataDir() + "/config.ini");
    // The copy is made owner-writable so the QSettings below can write to it.
    QFile::setPermissions(ledger.dataDir() + "/config.ini", QFile::ReadOwner | QFile::WriteOwner);
    controller.ServiceURL.clear();
    SynNetworkSettings::Apply(controller, ledger.dataDir());
    QCOMPARE(controller.ServiceURL, QString());
    QCOMPARE(SynTlsContext::DefaultCaFile(), QString());

    QSettings config(ledger.dataDir() + "/config.ini", QSettings::IniFormat);
    // The spaces around the address must be trimmed, and the relative CA file name is resolved
    // against the data folder.
    config.setValue("Network/ServiceURL", " https://home.example/ws ");
    config.setValue("Network/CAFile", "household-ca.pem");
    config.sync();
    SynNetworkSettings::Apply(controller, ledger.dataDir());
    QCOMPARE(controller.ServiceURL, QStringLiteral("https://home.example/ws"));
    QCOMPARE(SynTlsContext::DefaultCaFile(), QDir(ledger.dataDir()).filePath("household-ca.pem"));
    // The default CA file is static state, so it is reset to keep later tests from inheriting it.
    SynTlsContext::SetDefaultCaFile(QString());
}

QTEST_GUILESS_MAIN(TestSynServiceCalls)
#include "test_synservicecalls.moc"
