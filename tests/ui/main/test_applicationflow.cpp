// The way from start to the main window: an error of any step is shown in the
// error box and ends the start cleanly.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/systemcontroller.h"
#include "support/recordingprompter.h"
#include "support/testledger.h"
#include "ui/main/applicationflow.h"

namespace {

// A view in place of a table: it has the table's columns, so the store check
// passes, but reading it fails (SQLite refuses abs() of the smallest integer).
QString failingView(const QString& table, const QString& columns)
{
    return QStringLiteral(
               "create view %1 as select %2 from USERS "
               "where abs(-9223372036854775808) > 0")
        .arg(table, columns);
}

}  // namespace

class TestApplicationFlow : public QObject {
    Q_OBJECT
private slots:
    void failingStatementEndsTheStartWithTheErrorBox_data();
    void failingStatementEndsTheStartWithTheErrorBox();
};

void TestApplicationFlow::failingStatementEndsTheStartWithTheErrorBox_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::newRow("at the login") << "EXPENSE"
                                  << "'' as Id,'' as cType,'' as cExpenseTypeId,'' as "
                                     "cExpenseTypeCode,'' as cMoneyType,0 as fMoney,'' as dDate,"
                                     "'' as cRemark,'' as cUserName,'' as InputDate,"
                                     "'' as IsCanBeSeenByOther,'' as cFlag";
    QTest::newRow("while the main window is built")
        << "MONEYTYPE"
        << "'' as cCode,'' as cName,'' as cType,'' as cFundType,0 as fMoney,"
           "cUserName,'' as cRemark";
}

void TestApplicationFlow::failingStatementEndsTheStartWithTheErrorBox()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QTemporaryDir dataDir;
    const QString ledger = dataDir.filePath("data.dat");
    QVERIFY(QFile::copy(TestLedger::shareFile("data.dat"), ledger));
    QFile::setPermissions(ledger, QFile::ReadOwner | QFile::WriteOwner);
    TestLedger::execOn(ledger, QStringLiteral("drop table %1").arg(table));
    TestLedger::execOn(ledger, failingView(table, columns));

    RecordingPrompter prompter;
    TSystemController controller;
    controller.SetPrompter(&prompter);
    ApplicationFlow flow(controller, prompter, dataDir.path(), TestLedger::shareDir(),
                         QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(flow.Start(), ApplicationFlow::Outcome::Failed);
    // Parts of the main window report their own failing steps before the one
    // that stops the start; every message is the error box with the reason.
    QVERIFY(!prompter.shown().isEmpty());
    for (const auto& shown : prompter.shown()) {
        QCOMPARE(shown.kind, RecordingPrompter::Kind::Error);
        QVERIFY(shown.text.contains("integer overflow"));
    }
    QVERIFY(!flow.MainWindow());
}

QTEST_MAIN(TestApplicationFlow)
#include "test_applicationflow.moc"
