// The rules of the fund warning dialog: which limits it lists, how it shows and
// sorts them, the kind rule, the order of the entry checks and the one operation
// of a month's warning lines.
#include <QSqlQuery>
#include <QTest>

#include "budget/moneydisplayformat.h"
#include "budget/tfundwarninglist.h"
#include "core/silentabort.h"
#include "support/testledger.h"
#include "users/tusermanager.h"

// Registers Field so that QFETCH and QTest::addColumn can carry it in the table of
// entryIsCheckedInOrder.
Q_DECLARE_METATYPE(TFundWarningList::Field)

namespace {

const QString admin = QStringLiteral("admin");
// The list shows code "0" as "Quota" and operation "1" as "Refuse the payout". Quota and notify
// share the text "0" but live in different columns.
const QString quota = QStringLiteral("0");
const QString warningLine = QStringLiteral("1");
const QString notify = QStringLiteral("0");
const QString forbid = QStringLiteral("1");

// A limit of `user` for a month of 2006, stored as `setBy` would have set it.
void addLimit(TestLedger& ledger, const QString& type, const QString& operation, int month,
              const QString& amount, const QString& setBy = admin, const QString& user = admin,
              const QString& remark = {})
{
    // Writes straight to the table, past TUserManager and its duplicate check, so setter and owner
    // can be chosen freely. Month 3 becomes "03" through the two-wide, zero-filled argument.
    ledger.exec(
        "insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,cRemark,"
        "cSetUserName) values(?,?,?,?,'2006',?,?,?,?)",
        {TSystemController::NewId(), user, type, operation,
         QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')),
         Money::parse(amount)->toStoreValue(), remark, setBy});
}

// The same values as addLimit would store, but as an in-memory line for Add, Modify and
// FundWarningExists; the year is fixed at 2006.
TWarningMoneyInfo line(const QString& type, const QString& operation, int month,
                       const QString& amount, const QString& remark = {})
{
    TWarningMoneyInfo info;
    info.cUserName = admin;
    info.cType = type;
    info.cOperation = operation;
    info.Year = 2006;
    info.Month = month;
    info.fMoney = *Money::parse(amount);
    info.cRemark = remark;
    return info;
}

QList<TWarningMoneyInfo> listed(TestLedger& ledger, const TFundWarningList& list)
{
    // Runs the list's own statement with its own bound values, so the rows read are exactly those
    // the dialog would load.
    auto rows = ledger.controller().GetQuery(list.ListStatement(), list.ListValues());
    return list.ReadLines(*rows);
}

int limitCount(TestLedger& ledger)
{
    // Counts every stored limit, whoever owns or set it.
    return ledger.controller().GetIntValue("select count(*) from FUNDWARNING");
}

}  // namespace

class TestFundWarningList : public QObject {
    Q_OBJECT
private slots:
    void listsAllLimitsOrOnlyOwn_data();
    void listsAllLimitsOrOnlyOwn();
    void linesShowAndSortByTheListRules_data();
    void linesShowAndSortByTheListRules();
    void quotaForcesForbid_data();
    void quotaForcesForbid();
    void entryIsCheckedInOrder_data();
    void entryIsCheckedInOrder();
    void monthKeepsOneOperation_data();
    void monthKeepsOneOperation();
    void amountEditorFollowsTheDisplayFormat_data();
    void amountEditorFollowsTheDisplayFormat();
};

void TestFundWarningList::listsAllLimitsOrOnlyOwn_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("amounts");
    // Without showAll the list keeps only admin's limits that admin set himself, so the one bob
    // set for admin drops out.
    QTest::newRow("from the main window: own limits") << false << QStringList{"300.00"};
    QTest::newRow("from the user administration: all") << true << QStringList{"300.00", "500.00"};
}

void TestFundWarningList::listsAllLimitsOrOnlyOwn()
{
    QFETCH(bool, showAll);
    QFETCH(QStringList, amounts);
    TestLedger ledger;
    ledger.logIn(admin);
    addLimit(ledger, quota, forbid, 3, "300", admin, admin, "rent");
    // Owned by admin but set by bob: listed only when showAll is true.
    addLimit(ledger, quota, forbid, 3, "500", "bob");
    // Owned by bob: missing from both rows' expectations, so showAll never reaches other users'
    // limits.
    addLimit(ledger, warningLine, notify, 3, "50", admin, "bob");  // another user's limit

    const TFundWarningList list(ledger.controller(), admin, showAll);
    const QList<TWarningMoneyInfo> lines = listed(ledger, list);
    QStringList shown;
    for (const TWarningMoneyInfo& each : lines) {
        shown << TFundWarningList::AmountText(each.fMoney);
    }
    // Sorted because the order of the statement is not what this slot checks.
    shown.sort();
    QCOMPARE(shown, amounts);

    // Dereferenced unchecked; both data rows expect the "rent" line, so find_if cannot return end.
    const TWarningMoneyInfo& own = *std::find_if(lines.begin(), lines.end(), [](const auto& each) {
        return each.cRemark == QLatin1String("rent");
    });
    QCOMPARE(own.cUserName, admin);
    QCOMPARE(own.cType, quota);
    // ReadLines fills in the names of the codes, not only the codes themselves.
    QCOMPARE(own.cTypeName, QStringLiteral("Quota"));
    QCOMPARE(own.cOperationName, QStringLiteral("Refuse the payout"));
    QCOMPARE(own.Year, 2006);
    QCOMPARE(own.Month, 3);
    // The limits of others stay in force though the user's own list omits them.
    QCOMPARE(ledger.controller().GetQuotaMoney(QDate(2006, 3, 15), admin), *Money::parse("300"));
}

void TestFundWarningList::linesShowAndSortByTheListRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("sortedBy");
    // The sort texts pad numbers so that text order equals number order. Month 3 becomes " 3", two
    // wide, so it sorts before "11". An amount is right-aligned in 20 characters: "300.00" gets 14
    // spaces, and "1234.50" gets 13.
    QTest::newRow("quota in March")
        << quota << forbid << 3 << "300"
        << QStringList{"Quota", "Refuse the payout", "2006", "03", "300.00", "r"}
        << QStringList{"Quota", "Refuse the payout", "2006", " 3", "              300.00", "r"};
    QTest::newRow("warning line in November with cents")
        << warningLine << notify << 11 << "1234.5"
        << QStringList{"Warning line", "Notify only", "2006", "11", "1234.50", "r"}
        << QStringList{"Warning line", "Notify only", "2006", "11", "             1234.50", "r"};
    // Codes that no name matches show as empty texts, not as the raw codes, and still sort with
    // the same padding.
    QTest::newRow("codes without a name")
        << QStringLiteral("7") << QStringLiteral("x") << 1 << "0.05"
        << QStringList{"", "", "2006", "01", "0.05", "r"}
        << QStringList{"", "", "2006", " 1", "                0.05", "r"};
}

void TestFundWarningList::linesShowAndSortByTheListRules()
{
    QFETCH(QString, type);
    QFETCH(QString, operation);
    QFETCH(int, month);
    QFETCH(QString, amount);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, sortedBy);
    TestLedger ledger;
    ledger.logIn(admin);
    addLimit(ledger, type, operation, month, amount, admin, admin, "r");

    const QList<TWarningMoneyInfo> lines =
        listed(ledger, TFundWarningList(ledger.controller(), admin, true));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(TFundWarningList::ColumnTexts(lines.first()), shown);
    QCOMPARE(TFundWarningList::SortTexts(lines.first()), sortedBy);
}

void TestFundWarningList::quotaForcesForbid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("locked");
    // NoChoice stands for a selector with nothing chosen, both as input and as the returned
    // position.
    const int none = TFundWarningList::NoChoice;
    // A quota forces position 1, forbid, and locks the operation selector, whether adding or
    // changing a notify line.
    QTest::newRow("quota while adding") << 0 << true << none << 1 << true;
    QTest::newRow("quota over a notify line") << 0 << false << 0 << 1 << true;
    // Switching to a warning line while adding drops the current choice, so the operation must be
    // picked again.
    QTest::newRow("warning line while adding") << 1 << true << 1 << none << false;
    // While modifying, the current operation stays and remains editable.
    QTest::newRow("warning line while modifying") << 1 << false << 0 << 0 << false;
    QTest::newRow("no kind yet") << none << true << none << none << false;
}

void TestFundWarningList::quotaForcesForbid()
{
    QFETCH(int, type);
    QFETCH(bool, adding);
    QFETCH(int, current);
    QFETCH(int, operation);
    QFETCH(bool, locked);
    const TFundWarningList::OperationChoice choice =
        TFundWarningList::OperationFor(type, adding, current);
    QCOMPARE(choice.position, operation);
    QCOMPARE(choice.locked, locked);
}

void TestFundWarningList::entryIsCheckedInOrder_data()
{
    using Field = TFundWarningList::Field;
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<Field>("missing");
    QTest::addColumn<QString>("message");
    const int none = TFundWarningList::NoChoice;
    // Validate returns the first missing field in the order kind, operation, year, month, amount.
    // Each row fills one field more than the one before, to show that the earlier gap wins.
    QTest::newRow("nothing entered")
        << none << none << 0 << 0 << "0" << Field::Type << "WarningMoney_TypeIsNull";
    // Year 0 and month 0 count as not entered.
    QTest::newRow("kind only") << 1 << none << 0 << 0 << "0" << Field::Operation
                               << "WarningMoney_OperationIsNull";
    QTest::newRow("no year") << 1 << 0 << 0 << 0 << "0" << Field::Year << "WarningMoney_YearIsNull";
    QTest::newRow("no month") << 1 << 0 << 2006 << 0 << "0" << Field::Month
                              << "WarningMoney_MonthIsNull";
    // The amount must be above zero: both 0 and -5 are refused, while 0.01 is the smallest amount
    // here that passes.
    QTest::newRow("amount 0") << 0 << 1 << 2006 << 3 << "0" << Field::Money
                              << "WarningMoney_MoneyMustGreatThanZero";
    QTest::newRow("amount below 0")
        << 0 << 1 << 2006 << 3 << "-5" << Field::Money << "WarningMoney_MoneyMustGreatThanZero";
    QTest::newRow("complete") << 0 << 1 << 2006 << 3 << "0.01" << Field::None << "";
}

void TestFundWarningList::entryIsCheckedInOrder()
{
    QFETCH(int, type);
    QFETCH(int, operation);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, amount);
    QFETCH(TFundWarningList::Field, missing);
    QFETCH(QString, message);
    TestLedger ledger;
    // No one logs in; Entry takes the user name from the list, not from a session.
    const TFundWarningList list(ledger.controller(), "bob", false);
    const TWarningMoneyInfo entry =
        list.Entry(type, operation, year, month, *Money::parse(amount), "  groceries ");
    QCOMPARE(TFundWarningList::Validate(entry), missing);
    QCOMPARE(TFundWarningList::MessageName(missing), message);
    QCOMPARE(entry.cUserName, QStringLiteral("bob"));
    QCOMPARE(entry.cRemark, QStringLiteral("groceries"));
}

// March holds one forbidding warning line of 200; April two notifying ones of 100
// and 50. A change is given by the stored amount it starts from; "" adds.
void TestFundWarningList::monthKeepsOneOperation_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("refused");
    // A month's warning lines keep one operation. A new line of the other operation is refused,
    // while one of the same operation is accepted.
    QTest::newRow("add notify beside forbid") << "" << warningLine << notify << 3 << "80" << true;
    QTest::newRow("add forbid beside forbid") << "" << warningLine << forbid << 3 << "80" << false;
    QTest::newRow("add forbid beside notify") << "" << warningLine << forbid << 4 << "80" << true;
    QTest::newRow("add notify to an empty month")
        << "" << warningLine << notify << 5 << "80" << false;
    // Quotas are outside the rule: a forbidding quota joins April's notify lines.
    QTest::newRow("add a quota") << "" << quota << forbid << 4 << "80" << false;
    // March's only line may turn to notify, because the line being changed is not counted against
    // itself.
    QTest::newRow("turn the month's only line")
        << "200" << warningLine << notify << 3 << "200" << false;
    // April still holds the 50 line, which notifies, so turning the 100 line to forbid would mix
    // the two.
    QTest::newRow("turn one of two lines") << "100" << warningLine << forbid << 4 << "100" << true;
    QTest::newRow("change the amount only")
        << "100" << warningLine << notify << 4 << "120" << false;
    // A moved line is checked against the lines of its new month.
    QTest::newRow("move into a month of the other operation")
        << "200" << warningLine << forbid << 4 << "200" << true;
    QTest::newRow("move into an empty month")
        << "200" << warningLine << forbid << 6 << "200" << false;
}

void TestFundWarningList::monthKeepsOneOperation()
{
    QFETCH(QString, stored);
    QFETCH(QString, type);
    QFETCH(QString, operation);
    QFETCH(int, month);
    QFETCH(QString, amount);
    QFETCH(bool, refused);
    TestLedger ledger;
    ledger.logIn(admin);
    addLimit(ledger, warningLine, forbid, 3, "200");
    addLimit(ledger, warningLine, notify, 4, "100");
    addLimit(ledger, warningLine, notify, 4, "50");
    TFundWarningList list(ledger.controller(), admin, false);
    const TWarningMoneyInfo entry = line(type, operation, month, amount);

    const auto save = [&] {
        if (stored.isEmpty()) {
            list.Add(entry);
        } else {
            // The stored amount picks the row to change: "200" is March's forbidding line, and any
            // other amount is an April notify line. The old values must equal the stored ones for
            // Modify to find the row.
            const int storedMonth = stored == QLatin1String("200") ? 3 : 4;
            const QString storedOperation = storedMonth == 3 ? forbid : notify;
            list.Modify(line(warningLine, storedOperation, storedMonth, stored), entry);
        }
    };
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(SilentAbort, save());
        QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(
                                                "WarningMoney_DoCheckHasExists_RecordHasExists")});
    } else {
        save();
        QVERIFY(ledger.prompter().shown().isEmpty());
    }
    // A refused entry must leave no trace in the store.
    QCOMPARE(TUserManager(ledger.controller()).FundWarningExists(entry), !refused);
    // Three limits are seeded; only an accepted add makes four, and a modify, accepted or not,
    // keeps three.
    QCOMPARE(limitCount(ledger), stored.isEmpty() && !refused ? 4 : 3);
}

void TestFundWarningList::amountEditorFollowsTheDisplayFormat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouped");
    // The decimals are counted after the point of the pattern, so "#,##0.00" gives 2 and "#,##0"
    // gives 0. A comma in the pattern turns grouping on.
    QTest::newRow("grouped with cents") << "#,##0.00" << 2 << true;
    QTest::newRow("three decimals") << "0.000" << 3 << false;
    QTest::newRow("whole amounts") << "#,##0" << 0 << true;
    // An empty pattern falls back to two decimals without grouping.
    QTest::newRow("no format") << "" << 2 << false;
}

void TestFundWarningList::amountEditorFollowsTheDisplayFormat()
{
    QFETCH(QString, pattern);
    QFETCH(int, decimals);
    QFETCH(bool, grouped);
    const MoneyDisplayFormat format(pattern);
    QCOMPARE(format.Decimals(), decimals);
    QCOMPARE(format.Grouped(), grouped);
}

// No widgets are made here, so a core application is enough.
QTEST_GUILESS_MAIN(TestFundWarningList)
#include "test_fundwarninglist.moc"
