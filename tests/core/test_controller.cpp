// The controller's query services, visible users, network flag, message boxes
// and notifications, on a real ledger.
#include <QSqlQuery>
#include <QTest>

#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"
#include "support/testledger.h"

// Checks TSystemController on a real ledger from TestLedger: empty and failing statements,
// RefreshQuery and ReadRows, the visible-user lists built from the two grant tables, the network
// flag read from SYSOPTION, and the message and notification paths. Failing SQL is expected as a
// QueryError whose message starts with the localized GetQuery error text. Messages are checked
// through the ledger's recording prompter. The last two tests use a bare TSystemController without
// a ledger, to see the fallback error-box texts and the instance pointer.
class TestController : public QObject {
    Q_OBJECT
private slots:
    void emptyStatementsTouchNothing();
    void failingStatementsRaiseTheQueryError();
    void refreshQueryRunsTheNewStatement();
    void rowReaderReadsBindsAndShares();
    void visibleUsers_data();
    void visibleUsers();
    void networkFlagFollowsTheSystemRow_data();
    void networkFlagFollowsTheSystemRow();
    void messageBoxesGoThroughThePrompter();
    void errorBoxFallsBackWithoutALanguageFile();
    void mainWindowNotificationsAreSynchronous();
    void onlyOneInstanceIsReachable();
};

void TestController::emptyStatementsTouchNothing()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // An empty statement still gives a query object, but one that never ran; ExecuteSQL returns
    // false for it instead of throwing.
    auto query = c.GetQuery(QString());
    QVERIFY(query);
    QVERIFY(!query->isActive());
    QVERIFY(query->lastQuery().isEmpty());
    QCOMPARE(c.ExecuteSQL(QString()), false);
}

void TestController::failingStatementsRaiseTheQueryError()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    const QString prefix = c.SystemMessage("SystemControllerClass_GetQuery_Error");
    // A non-empty prefix is needed, or startsWith below would pass for any message.
    QVERIFY(!prefix.isEmpty());
    try {
        c.ExecuteSQL("update NOSUCHTABLE set x=1");
        QFAIL("no error raised");
    } catch (const QueryError& error) {
        QVERIFY(error.message().startsWith(prefix));
        QVERIFY2(error.message().contains("NOSUCHTABLE"), qPrintable(error.message()));
    }
    // An unknown column raises the error just as an unknown table does.
    QVERIFY_THROWS_EXCEPTION(QueryError, c.GetIntValue("select nothing from USERS"));
    // A failed query never reads as a query without rows.
    QVERIFY_THROWS_EXCEPTION(QueryError, c.GetQuery("select * from NOSUCHTABLE"));
    QVERIFY_THROWS_EXCEPTION(QueryError, c.GetQuery("select cUserName from USERS where x=?", {1}));
    // Errors are thrown, not shown: the prompter records nothing.
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestController::refreshQueryRunsTheNewStatement()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    auto query = c.GetQuery("select cUserName from USERS");
    QVERIFY(query->next());
    // The same query object runs a new statement with one bound value, against the installed
    // SYSOPTION row.
    c.RefreshQuery(query.get(), "select cCurrentVersion from SYSOPTION where EnableAccessNetwork=?", {"1"});
    QVERIFY(query->next());
    QCOMPARE(query->value(0).toString(), QStringLiteral("2.2"));
    QVERIFY_THROWS_EXCEPTION(QueryError, c.RefreshQuery(query.get(), "select from"));
    c.RefreshQuery(nullptr, "select 1");  // no query, nothing to do
}

void TestController::rowReaderReadsBindsAndShares()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // A quote stays literal, a null text binds as '', a number as a number.
    c.ExecuteSQL("insert into MONEYTYPE(cCode,cName,cUserName,fMoney) values(?,?,?,?)",
                 {"{A}", "Bob's", QString(), 1.5});
    // The same name as literal SQL, with the quote doubled, must read back as the same text.
    c.ExecuteSQL("insert into MONEYTYPE(cCode,cName,cUserName,fMoney) values('{B}','Bob''s','',2)");
    // NULL name and amount, to see how the reader returns them.
    c.ExecuteSQL("insert into MONEYTYPE(cCode,cName,cUserName,fMoney) values('{C}',NULL,'',NULL)");
    // The null QString binds as '', so cUserName matches all three rows; each code is three
    // characters long, so all three are read, ordered {A}, {B}, {C}.
    auto reader = c.ReadRows("select cName as name,fMoney,cCode from MONEYTYPE where cUserName=? "
                             "and length(cCode)=? order by cCode",
                             {QString(), 3});
    // Position finds a column by its alias and gives -1 for a name the statement lacks.
    QVERIFY(reader->IsReadOnly());
    QCOMPARE(reader->Position(QLatin1String("name")), 0);
    QCOMPARE(reader->Position(QLatin1String("missing")), -1);
    QStringList names;
    QVariantList amounts;
    while (reader->Next()) {
        names.append(reader->Text(0));
        amounts.append(reader->Value(1));
    }
    QCOMPARE(names, (QStringList{"Bob's", "Bob's", ""}));
    // Amounts keep their stored types: 1.5 as a double, the literal 2 as an integer, NULL as an
    // empty QVariant; the NULL name reads as empty text.
    QCOMPARE(amounts, (QVariantList{1.5, qlonglong(2), QVariant()}));
    // A name that repeats down the column is one shared text.
    QCOMPARE(names.at(0).constData(), names.at(1).constData());

    const QString prefix = c.SystemMessage("SystemControllerClass_GetQuery_Error");
    try {
        c.ReadRows("select * from NOSUCHTABLE");
        QFAIL("no error raised");
    } catch (const QueryError& error) {
        QVERIFY2(error.message().startsWith(prefix) && error.message().contains("NOSUCHTABLE"),
                 qPrintable(error.message()));
    }
    // Two values for one placeholder raise a QueryError.
    QVERIFY_THROWS_EXCEPTION(QueryError, c.ReadRows("select ?", {1, 2}));
}

void TestController::visibleUsers_data()
{
    // Grants as (table, cUserName, cUser); the lists seen by "anna".
    QTest::addColumn<QStringList>("grants");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("displayNames");
    // A CANBESEENBYOTHER row lets its cUserName be seen by its cUser; a CANSEEOTHERINFO row lets
    // its cUserName see its cUser. Anna leads her own list whenever any user is visible.
    QTest::newRow("no grants: no tabs") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("bob lets anna see") << QStringList{"CANBESEENBYOTHER|bob|anna"}
                                       << QStringList{"anna", "bob"} << QStringList{"Anna", "Bob"};
    QTest::newRow("anna may see carl") << QStringList{"CANSEEOTHERINFO|anna|carl"}
                                       << QStringList{"anna", "carl"} << QStringList{"Anna", "Carl"};
    // Bob is granted by both tables but listed once.
    QTest::newRow("both tables, one repeat")
        << QStringList{"CANBESEENBYOTHER|bob|anna", "CANSEEOTHERINFO|anna|bob", "CANSEEOTHERINFO|anna|carl"}
        << QStringList{"anna", "bob", "carl"} << QStringList{"Anna", "Bob", "Carl"};
    QTest::newRow("grants the other way round show nothing to anna")
        << QStringList{"CANBESEENBYOTHER|anna|bob", "CANSEEOTHERINFO|carl|anna"} << QStringList{}
        << QStringList{};
}

void TestController::visibleUsers()
{
    QFETCH(QStringList, grants);
    QFETCH(QStringList, names);
    QFETCH(QStringList, displayNames);
    TestLedger ledger;
    // Each user's display name is the login with a capital first letter.
    for (const QString& user : QStringList{"anna", "bob", "carl"}) {
        QString display = user;
        display[0] = display[0].toUpper();
        ledger.exec("insert into USERS(cUserName,cName,cPassword) values(?,?,?)", {user, display, ""});
    }
    for (const QString& grant : grants) {
        const QStringList parts = grant.split('|');
        // The grant's first part is spliced in as the table name.
        ledger.exec("insert into " + parts[0] + "(Id,cUserName,cUser) values(?,?,?)",
                    {TSystemController::NewId(), parts[1], parts[2]});
    }
    // Both lists start with "stale", so equality below proves they are replaced, even when nothing
    // is visible.
    QStringList actualNames{"stale"};
    QStringList actualDisplayNames{"stale"};
    const bool any =
        ledger.controller().LoadVisibleUsers("anna", "Anna", actualNames, actualDisplayNames);
    // The return value is true exactly when any user is listed.
    QCOMPARE(any, !names.isEmpty());
    QCOMPARE(actualNames, names);
    QCOMPARE(actualDisplayNames, displayNames);
}

void TestController::networkFlagFollowsTheSystemRow_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("installed row") << "" << true;
    QTest::newRow("switched off") << "update SYSOPTION set EnableAccessNetwork='0'" << false;
    // Blanks around "1" still read as enabled.
    QTest::newRow("blank around 1") << "update SYSOPTION set EnableAccessNetwork=' 1 '" << true;
    // With no SYSOPTION row the network is allowed.
    QTest::newRow("empty table allows") << "delete from SYSOPTION" << true;
}

void TestController::networkFlagFollowsTheSystemRow()
{
    QFETCH(QString, statement);
    QFETCH(bool, enabled);
    TestLedger ledger;
    if (!statement.isEmpty()) {
        ledger.exec(statement);
    }
    // A second controller on the ledger's connection reads the flag after the change.
    TSystemController fresh;
    fresh.SetConnection(ledger.controller().Connection());
    QCOMPARE(fresh.NetworkEnabled(), enabled);
}

void TestController::messageBoxesGoThroughThePrompter()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // Only the next question is answered Yes.
    ledger.prompter().answerNext(true);
    QVERIFY(c.ShowYesNo("Delete?"));
    QVERIFY(!c.ShowYesNo("Again?"));  // unanswered questions are answered No
    c.ShowOk("ok");
    c.ShowOkTitled("titled", "My title");
    c.ShowWarn("warn");
    c.ShowError("error");
    const auto& shown = ledger.prompter().shown();
    QCOMPARE(shown.size(), 6);
    // Every call is recorded in call order, six in all, with ShowOkTitled's caption and ShowWarn's
    // kind kept per entry.
    QCOMPARE(ledger.prompter().texts(), (QStringList{"Delete?", "Again?", "ok", "titled", "warn", "error"}));
    QCOMPARE(shown[3].caption, QStringLiteral("My title"));
    QCOMPARE(shown[4].kind, RecordingPrompter::Kind::Warn);
}

void TestController::errorBoxFallsBackWithoutALanguageFile()
{
    // Without a language file the controller falls back to built-in Chinese texts.
    TSystemController c;
    QCOMPARE(c.ErrorBoxCaption(), QStringLiteral("失败"));
    QCOMPARE(c.ErrorBoxButtonText(), QStringLiteral("确定 (&O)"));
    TestLedger ledger;
    // With a ledger the caption comes from the language file's ErrorMsgBox section.
    QCOMPARE(ledger.controller().ErrorBoxCaption(),
             ledger.controller().Text("ErrorMsgBox", "Caption"));
    QVERIFY(!ledger.controller().ErrorBoxCaption().isEmpty());
}

void TestController::mainWindowNotificationsAreSynchronous()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    QStringList handled;
    // Both handlers run before the Notify calls return, so the lists are checked without an event
    // loop.
    QObject::connect(&c, &TSystemController::mainReloadRequested, [&] { handled << "reload"; });
    QObject::connect(&c, &TSystemController::mainRefreshRequested, [&] { handled << "refresh"; });
    c.NotifyMainReload();
    QCOMPARE(handled, QStringList{"reload"});
    c.NotifyMainRefresh();
    QCOMPARE(handled, (QStringList{"reload", "refresh"}));
}

void TestController::onlyOneInstanceIsReachable()
{
    {
        TSystemController c;
        QCOMPARE(TSystemController::instance(), &c);
    }
    // After the controller is destroyed, instance() gives nullptr again.
    QCOMPARE(TSystemController::instance(), nullptr);
}

QTEST_GUILESS_MAIN(TestController)
#include "test_controller.moc"
