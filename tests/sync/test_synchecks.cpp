/*
 * Tests the start and exit checks for newer data against a real sync server process. init starts
 * the server with a registered account, opens a fresh ledger logged in as admin, and points its
 * service URL and sync credentials at that account; cleanup releases the ledger before the server.
 * A table-driven test decides when each check is wanted. Another uploads the ledger and expects a
 * question only when the server holds an upload other than the last recorded sync. The last pins
 * the statement length beyond which changed records are not listed.
 */
#include <QTest>

#include "core/systemcontroller.h"
#include "support/syncserverprocess.h"
#include "support/testledger.h"
#include "sync/synchangedrecords.h"
#include "sync/synnewdatacheck.h"
#include "sync/synpayload.h"
#include "sync/synsoapclient.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

// The start and exit checks for newer data on the service, and the limit of the
// list of merged records.
class TestSynChecks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void whenTheChecksRun_data();
    void whenTheChecksRun();
    void onlyANewerUploadOnTheServerAsks();
    void tooManyChangedRecordsAreNotListed_data();
    void tooManyChangedRecordsAreNotListed();

private:
    // Answers a question with No unless an answer was scripted.
    bool runCheck(bool* opened);
    void upload();

    std::unique_ptr<SyncServerProcess> m_server;
    std::unique_ptr<TestLedger> m_ledger;
};

void TestSynChecks::init()
{
    m_server = std::make_unique<SyncServerProcess>();
    QVERIFY(m_server->registerAccount(QStringLiteral("kitchen"), QStringLiteral("pw")));
    m_ledger = std::make_unique<TestLedger>();
    m_ledger->logIn(QStringLiteral("admin"));
    m_ledger->controller().ServiceURL = m_server->url();
    TUserOption& options = *m_ledger->controller().UserOption;
    options.cSynUserName = QStringLiteral("kitchen");
    options.SetSynPassword(QStringLiteral("pw"));
}

void TestSynChecks::cleanup()
{
    m_ledger.reset();
    m_server.reset();
}

void TestSynChecks::whenTheChecksRun_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("atExit");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("startRuns");
    QTest::addColumn<bool>("exitRuns");
    QTest::newRow("both on") << true << true << true << "kitchen" << true << true;
    QTest::newRow("network off") << false << true << true << "kitchen" << false << false;
    QTest::newRow("switches off") << true << false << false << "kitchen" << false << false;
    // An account of only spaces still wants the start check but not the exit one.
    QTest::newRow("no account") << true << true << true << "  " << true << false;
}

void TestSynChecks::whenTheChecksRun()
{
    QFETCH(bool, network);
    QFETCH(bool, atStart);
    QFETCH(bool, atExit);
    QFETCH(QString, account);
    TSystemController& controller = m_ledger->controller();
    controller.SetNetworkEnabled(network);
    controller.UserOption->SetSynWhenStart(atStart);
    controller.UserOption->SetSynWhenExit(atExit);
    controller.UserOption->cSynUserName = account;
    QTEST(SynNewDataCheck::WantedAtStart(controller), "startRuns");
    QTEST(SynNewDataCheck::WantedAtExit(controller), "exitRuns");
}

bool TestSynChecks::runCheck(bool* opened)
{
    m_ledger->prompter().clear();
    SynNewDataCheck check(m_ledger->controller());
    // Runs each handed-back step at once on the calling thread, so the whole check completes
    // inside Run.
    const SynHandBack here = [](const std::function<void()>& step) {
        step();
        return true;
    };
    // The second callback records whether the check went on to open the sync.
    return check.Run(here, [opened] { *opened = true; });
}

void TestSynChecks::upload()
{
    const QByteArray payload = SynPayload::CompressLedger(m_ledger->databasePath());
    QVERIFY(!payload.isEmpty());
    SynSoapClient client(m_server->url());
    QVERIFY(client
                .UploadUserData(QStringLiteral("kitchen"), PasswordDigest::of("pw"), QString(),
                                QString(), QString(), QString(), payload.size(), payload)
                .ok);
}

void TestSynChecks::onlyANewerUploadOnTheServerAsks()
{
    bool opened = false;
    // No upload on the server yet.
    QVERIFY(!runCheck(&opened));
    QVERIFY(m_ledger->prompter().shown().isEmpty());

    upload();
    const SynDatesReply dates =
        SynSoapClient(m_server->url())
            .GetAllUploadDate(QStringLiteral("kitchen"), PasswordDigest::of("pw"));
    QCOMPARE(dates.iCount, 1);
    // Recording the server's only upload date as the last sync leaves nothing newer to ask about.
    m_ledger->controller().UserOption->SetLastSynTime(dates.dates.first());
    QVERIFY(!runCheck(&opened));
    QVERIFY(m_ledger->prompter().shown().isEmpty());

    // A last sync time that differs from the server's upload date makes the check ask. The
    // prompter answers No by default, so nothing is opened.
    m_ledger->controller().UserOption->SetLastSynTime(QStringLiteral("an older upload"));
    QVERIFY(runCheck(&opened));
    QCOMPARE(m_ledger->prompter().texts(),
             QStringList{m_ledger->controller().SystemMessage("Main_SynWithNetwork_NeedSyn")});
    QVERIFY(!opened);
    // A scripted Yes lets Run go on to open the sync.
    m_ledger->prompter().answerNext(true);
    QVERIFY(runCheck(&opened));
    QVERIFY(opened);

    // A wrong password: the refusal is told, nothing is asked.
    m_ledger->controller().UserOption->SetSynPassword(QStringLiteral("wrong"));
    opened = false;
    // Run returns false, and only the server's refusal message is shown.
    QVERIFY(!runCheck(&opened));
    QCOMPARE(m_ledger->prompter().texts(),
             QStringList{m_ledger->controller().SystemMessage("SynWithNetwork_ServerError_2")});
    QVERIFY(!opened);
}

void TestSynChecks::tooManyChangedRecordsAreNotListed_data()
{
    QTest::addColumn<int>("lastIdLength");
    QTest::addColumn<bool>("listed");
    // 1453 Ids of 38 characters and a last one: the statement naming them is 59922
    // characters and the last Id long.
    QTest::newRow("59999 characters") << 77 << true;
    QTest::newRow("60000 characters") << 78 << false;
}

void TestSynChecks::tooManyChangedRecordsAreNotListed()
{
    QFETCH(int, lastIdLength);
    QFETCH(bool, listed);
    QStringList ids;
    for (int i = 0; i < 1453; ++i) {
        // Each Id is 36 zero-padded digits in braces, 38 characters in all.
        ids << QStringLiteral("{%1}").arg(i, 36, 10, QLatin1Char('0'));
    }
    ids << QString(lastIdLength, QLatin1Char('x'));
    QCOMPARE(SynChangedRecords::StatementLength(QStringLiteral("admin"), ids),
             59922 + lastIdLength);
    // A placeholder entry. When the list is loaded, records ends empty because none of these Ids
    // is in the ledger. When loading is refused, the placeholder stays and a message is shown
    // instead.
    QList<TExpenseInfo> records{TExpenseInfo()};
    QCOMPARE(SynChangedRecords(m_ledger->controller()).Load(ids, records), listed);
    QCOMPARE(records.isEmpty(), listed);
    QCOMPARE(m_ledger->prompter().texts().isEmpty(), listed);
}

QTEST_GUILESS_MAIN(TestSynChecks)
#include "test_synchecks.moc"
