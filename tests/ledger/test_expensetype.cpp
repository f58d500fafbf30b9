// Category trees: the code scheme, loading a tree and the store operations.
#include <QTest>

#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/texpensetype.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

using TypeFilter = TExpenseType::TypeFilter;
// Registering TypeFilter lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TExpenseType::TypeFilter)

namespace {

// cType "0" marks income and "1" marks payout, both for categories and for records.
const QString income = QStringLiteral("0");
const QString payout = QStringLiteral("1");
const QString admin = QStringLiteral("admin");
const QString bob = QStringLiteral("bob");

// Each user gets both a USERS row and an OPTIONS row.
void addUser(TestLedger& ledger, const QString& userName)
{
    ledger.exec("insert into USERS(cUserName,cName) values(?,?)", {userName, userName});
    ledger.exec("insert into OPTIONS(cUserName) values(?)", {userName});
}

// Stores a category named after its code, under the parent its code names; returns its Id.
QString addCategory(TestLedger& ledger, const QString& type, const QString& code,
                    const QString& user = admin)
{
    const QString id = TSystemController::NewId();
    // The parent is the code with its last three-character segment removed: "001001003" hangs
    // under "001001". Codes of three characters or fewer hang under "0", the top node.
    const QString parent = code.length() > 3 ? code.left(code.length() - 3) : QStringLiteral("0");
    // The name equals the code, so outlines of a loaded tree read as codes.
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cFundType,"
        "fMoney,cUserName,cRemark) values(?,?,?,?,?,'','','',0,?,'')",
        {id, code, parent, type, code, user});
    return id;
}

// The category Id and code are passed separately. Records can therefore carry the code of a
// category that no longer exists, under a made-up Id such as {GONE}.
void addRecord(TestLedger& ledger, const QString& type, const QString& categoryId,
               const QString& categoryCode, const QString& user = admin)
{
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cUserName) values(?,?,?,?,'',10,'2008-03-05',?)",
        {TSystemController::NewId(), type, categoryId, categoryCode, user});
}

// The tree as indented names: one blank per level below the top nodes.
void appendOutline(const ExpenseTypeNode& node, int depth, QStringList& lines)
{
    // Each level adds one leading blank: a category two levels below a top node shows as "
    // 001001".
    lines.append(QString(depth, QLatin1Char(' ')) + node.Info.cName);
    for (const ExpenseTypeNode& child : node.Children) {
        appendOutline(child, depth + 1, lines);
    }
}

QStringList outline(const QList<ExpenseTypeNode>& tops)
{
    QStringList lines;
    for (const ExpenseTypeNode& top : tops) {
        appendOutline(top, 0, lines);
    }
    return lines;
}

QStringList codesOf(TestLedger& ledger, const QString& type, const QString& user = admin)
{
    QStringList codes;
    const auto query = ledger.controller().GetQuery(
        "select cCode from EXPENSETYPE where cType=? and cUserName=? order by cCode", {type, user});
    while (query->next()) {
        codes.append(query->value(0).toString());
    }
    return codes;
}

int recordCount(TestLedger& ledger, const QString& type, const QString& user = admin)
{
    return ledger.controller().GetIntValue(
        "select count(*) from EXPENSE where cType=? and cUserName=?", {type, user});
}

// The question that names the records a removal takes along.
QString recordsQuestion(TestLedger& ledger, int records)
{
    // The count is filled into the records-removal message, as the store operations are expected
    // to word it.
    return TextFormat::format(
        ledger.controller().SystemMessage("ExpenseTypeManage_DoDelete_RecordsGoToo"), {records});
}

// The Id stays empty unless a test passes one. Tests that remove categories by code alone rely on
// type, user and code to find them. The code "0" names a type's top node.
TExpenseTypeInfo categoryAt(const QString& type, const QString& code, const QString& id = {})
{
    TExpenseTypeInfo info;
    info.Id = id;
    info.cCode = code;
    info.cType = type;
    info.cUserName = admin;
    return info;
}

}  // namespace

class TestExpenseType : public QObject {
    Q_OBJECT
private slots:
    void newCodeFollowsTheSegmentScheme_data();
    void newCodeFollowsTheSegmentScheme();
    void parentWithChild999RefusesEvenWithGaps_data();
    void parentWithChild999RefusesEvenWithGaps();
    void bothTopNodesFollowFirstShow_data();
    void bothTopNodesFollowFirstShow();
    void rowsHangUnderTheirNearestExistingAncestor();
    void levelLimitAppliesToTheOwnTreeOnly_data();
    void levelLimitAppliesToTheOwnTreeOnly();
    void typeFilterShowsOneTopNode_data();
    void typeFilterShowsOneTopNode();
    void loadedNodesCarryNamesAndNone();
    void topNodeNamesFollowTheUserLanguage();
    void rightButtonTogglesFromTheLoadedState();
    void addAndModifyStoreExactlyWhatTheyShould();
    void addNearPlacesTheCategoryInTheFocusedTree_data();
    void addNearPlacesTheCategoryInTheFocusedTree();
    void fundTypeIsStoredOnlyWithAnAmount_data();
    void fundTypeIsStoredOnlyWithAnAmount();
    void deleteRemovesTheSubtreeOfOneTypeAndUser();
    void recordsAreCountedPerCategoryAndRemovedPerSubtree();
    void protectedRecordsKeepTheirWholeBranch();
    void unprotectedRemovalNamesTheRecordsThatGo();
    void removingATopNodeAsksFirst();
    void aFailedRemovalChangesNothing();
};

// --- the code scheme -------------------------------------------------------------

void TestExpenseType::newCodeFollowsTheSegmentScheme_data()
{
    // Codes are three-digit segments, one per level. A new code is the parent's code plus the
    // highest existing child segment plus one, zero-padded. Example: children 005001 and 005007
    // under 005 give 005008, and the gap is never reused.
    QTest::addColumn<QStringList>("payoutCodes");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QStringList>("recordCodes");  // codes the user's payouts carry
    QTest::newRow("first top-level") << QStringList() << "0"
                                     << "001" << QStringList();
    QTest::newRow("first child") << QStringList{"005"} << "005"
                                 << "005001" << QStringList();
    QTest::newRow("after the highest, gaps kept") << QStringList{"005", "005001", "005007"} << "005"
                                                  << "005008" << QStringList();
    // Only direct children count: 001001009 lies under 001001, so 001 still gets 001002.
    QTest::newRow("grandchildren do not count")
        << QStringList{"001", "001001", "001001009"} << "001"
        << "001002" << QStringList();
    QTest::newRow("children do not count at top level") << QStringList{"001", "001005"} << "0"
                                                        << "002" << QStringList();
    QTest::newRow("top level after 099") << QStringList{"001", "099"} << "0"
                                         << "100" << QStringList();
    // The parent "0_%" is taken literally rather than as a pattern, so its first child is
    // "0_%001". 001004 does not match it.
    QTest::newRow("wildcards in the parent are literal") << QStringList{"001", "001004"} << "0_%"
                                                         << "0_%001" << QStringList();
    // The records of a removed category still carry its code: handing it out again
    // would give them to the new category, and its removal would take them along.
    QTest::newRow("a removed child's records keep its code")
        << QStringList{"001", "001002"} << "001"
        << "001004" << QStringList{"001003"};
    // A record at 001005002001 belongs to 001's child segment 005, so the next child is 001006,
    // even though only 001 exists as a category.
    QTest::newRow("records deeper down keep their branch")
        << QStringList{"001"} << "001"
        << "001006" << QStringList{"001005002001", "001002"};
    // The record code 004001 shows that top-level segment 004 was used, so the next top-level code
    // is 005.
    QTest::newRow("a removed top-level category's records") << QStringList{"001"} << "0"
                                                            << "005" << QStringList{"004001"};
    // 002007 lies under 002, so it does not affect the children of 001.
    QTest::newRow("records of other branches do not count") << QStringList{"001", "002"} << "001"
                                                            << "001001" << QStringList{"002007"};
}

void TestExpenseType::newCodeFollowsTheSegmentScheme()
{
    QFETCH(QStringList, payoutCodes);
    QFETCH(QString, parent);
    QFETCH(QString, newCode);
    QFETCH(QStringList, recordCodes);
    TestLedger ledger;
    addUser(ledger, bob);
    for (const QString& code : payoutCodes) {
        addCategory(ledger, payout, code);
    }
    for (const QString& code : recordCodes) {
        addRecord(ledger, payout, QStringLiteral("{GONE}"), code);
    }
    // Higher numbers of the other type and of another user must not count.
    for (const char* code : {"150", "005050", "001009", "099900"}) {
        addCategory(ledger, income, code);
        addCategory(ledger, payout, code, bob);
        addRecord(ledger, income, QStringLiteral("{OTHER}"), code);
        addRecord(ledger, payout, QStringLiteral("{OTHER}"), code, bob);
    }
    TExpenseType expenseType(ledger.controller());
    QCOMPARE(expenseType.GetNewCode(parent, payout, admin), newCode);
    // A code that can be handed out produces no prompt.
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestExpenseType::parentWithChild999RefusesEvenWithGaps_data()
{
    QTest::addColumn<QStringList>("payoutCodes");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("recordCodes");
    // 999 is the last segment. Only the highest child plus one is tried, so the free numbers
    // between 001 and 999 are never offered.
    QTest::newRow("child level") << QStringList{"001", "001001", "001999"} << "001"
                                 << QStringList();
    QTest::newRow("top level") << QStringList{"002", "999"} << "0" << QStringList();
    // A record coded 001999 blocks the parent as firmly as a living 999 child would.
    QTest::newRow("records of a removed 999")
        << QStringList{"001", "001001"} << "001" << QStringList{"001999"};
}

void TestExpenseType::parentWithChild999RefusesEvenWithGaps()
{
    QFETCH(QStringList, payoutCodes);
    QFETCH(QString, parent);
    QFETCH(QStringList, recordCodes);
    TestLedger ledger;
    for (const QString& code : payoutCodes) {
        addCategory(ledger, payout, code);
    }
    for (const QString& code : recordCodes) {
        addRecord(ledger, payout, QStringLiteral("{GONE}"), code);
    }
    TExpenseType expenseType(ledger.controller());
    // Refusing shows exactly one Warn with the code-too-big message, then aborts silently.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, expenseType.GetNewCode(parent, payout, admin));
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(ledger.prompter().shown().first().text,
             ledger.controller().SystemMessage("ExpenseTypeClass_GetNewCode_CodeIsTooBig"));
}

// --- loading a tree ------------------------------------------------------------------

void TestExpenseType::bothTopNodesFollowFirstShow_data()
{
    QTest::addColumn<QString>("firstShow");
    QTest::addColumn<QStringList>("incomeCodes");
    QTest::addColumn<QStringList>("payoutCodes");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("nothing, payout first")
        << "1" << QStringList() << QStringList() << QStringList{"Payout", "Income"};
    QTest::newRow("nothing, income first")
        << "0" << QStringList() << QStringList() << QStringList{"Income", "Payout"};
    QTest::newRow("payout only, income first")
        << "0" << QStringList() << QStringList{"001", "001001"}
        << QStringList{"Income", "Payout", " 001", "  001001"};
    QTest::newRow("income only, payout first")
        << "1" << QStringList{"001"} << QStringList() << QStringList{"Payout", "Income", " 001"};
    QTest::newRow("both, payout first") << "1" << QStringList{"001"} << QStringList{"002"}
                                        << QStringList{"Payout", " 002", "Income", " 001"};
}

void TestExpenseType::bothTopNodesFollowFirstShow()
{
    QFETCH(QString, firstShow);
    QFETCH(QStringList, incomeCodes);
    QFETCH(QStringList, payoutCodes);
    QFETCH(QStringList, tree);
    TestLedger ledger;
    ledger.logIn(admin);
    // The order option is set on the logged-in user's options, after logIn.
    ledger.controller().UserOption->cFirstShow = firstShow;
    for (const QString& code : incomeCodes) {
        addCategory(ledger, income, code);
    }
    for (const QString& code : payoutCodes) {
        addCategory(ledger, payout, code);
    }
    TExpenseType expenseType(ledger.controller());
    const auto tops = expenseType.LoadExpenseTypeTree(admin, false, true, TypeFilter::BothTypes);
    QCOMPARE(outline(tops), tree);
    // Tree() returns the same outline the load returned, kept on the object.
    QCOMPARE(outline(expenseType.Tree()), tree);
}

void TestExpenseType::rowsHangUnderTheirNearestExistingAncestor()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // Stored out of order; 002001 and 003 are missing.
    for (const char* code :
         {"002", "001002", "003001", "001", "002002", "001001003", "002001001", "001001"}) {
        addCategory(ledger, payout, code);
    }
    TExpenseType expenseType(ledger.controller());
    const auto tops = expenseType.LoadExpenseTypeTree(admin, false, true, TypeFilter::PayoutOnly);
    const QStringList tree{"Payout", " 001",        "  001001", "   001001003", "  001002",
                           " 002",   "  002001001", "  002002", " 003001"};
    QCOMPARE(outline(tops), tree);
    const TExpenseTypeInfo& child = tops[0].Children[0].Children[1].Info;
    QCOMPARE(child.cCode, QStringLiteral("001002"));
    // A loaded node keeps the parent code taken from its own code, not that of the node it hangs
    // under.
    QCOMPARE(child.cParentCode, QStringLiteral("001"));
}

void TestExpenseType::levelLimitAppliesToTheOwnTreeOnly_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("applyLimit");
    QTest::addColumn<int>("levelLimit");
    QTest::addColumn<QStringList>("tree");
    const QStringList allLevels{"Payout", " 001", "  001001", "   001001001", "Income"};
    // TreeLevel 2 with the limit applied to the user's own tree keeps two levels below the top
    // node and drops 001001001. LevelLimit() then reports 2.
    QTest::newRow("own tree, limited")
        << admin << true << 2 << QStringList{"Payout", " 001", "  001001", "Income"};
    QTest::newRow("own tree, not limited") << admin << false << 0 << allLevels;
    // For another user's tree the limit is not applied even when asked, and LevelLimit() stays 0.
    QTest::newRow("another user's tree") << bob << true << 0 << allLevels;
}

void TestExpenseType::levelLimitAppliesToTheOwnTreeOnly()
{
    QFETCH(QString, user);
    QFETCH(bool, applyLimit);
    QFETCH(int, levelLimit);
    QFETCH(QStringList, tree);
    TestLedger ledger;
    addUser(ledger, bob);
    ledger.logIn(admin);
    ledger.controller().UserOption->TreeLevel = 2;
    for (const char* code : {"001", "001001", "001001001"}) {
        addCategory(ledger, payout, code, admin);
        addCategory(ledger, payout, code, bob);
    }
    TExpenseType expenseType(ledger.controller());
    QCOMPARE(
        outline(expenseType.LoadExpenseTypeTree(user, applyLimit, false, TypeFilter::BothTypes)),
        tree);
    QCOMPARE(expenseType.LevelLimit(), levelLimit);
}

void TestExpenseType::typeFilterShowsOneTopNode_data()
{
    QTest::addColumn<TypeFilter>("filter");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("income only") << TypeFilter::IncomeOnly << QStringList{"Income", " 001"};
    // The filter leaves a single top node with its own type's categories, whatever cFirstShow
    // says.
    QTest::newRow("payout only") << TypeFilter::PayoutOnly << QStringList{"Payout", " 002"};
}

void TestExpenseType::typeFilterShowsOneTopNode()
{
    QFETCH(TypeFilter, filter);
    QFETCH(QStringList, tree);
    TestLedger ledger;
    ledger.logIn(admin);
    ledger.controller().UserOption->cFirstShow = income;
    addCategory(ledger, income, "001");
    addCategory(ledger, payout, "002");
    TExpenseType expenseType(ledger.controller());
    QCOMPARE(outline(expenseType.LoadExpenseTypeTree(admin, false, true, filter)), tree);
}

void TestExpenseType::loadedNodesCarryNamesAndNone()
{
    TestLedger ledger;
    addUser(ledger, bob);
    ledger.logIn(admin);
    const QString cash = TSystemController::NewId();
    const QString bobsCard = TSystemController::NewId();
    ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values(?,'Cash','admin')", {cash});
    ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values(?,'Card','bob')", {bobsCard});
    const QString limited = addCategory(ledger, payout, "001");
    ledger.exec(
        "update EXPENSETYPE set cMoneyType=?,cFundType='1',fMoney=12.5,PY='x',"
        "cRemark='r' where Id=?",
        {cash, limited});
    const QString blank = addCategory(ledger, payout, "002");
    // A null money type and a fund type of one blank both load as "-1", with empty names.
    ledger.exec("update EXPENSETYPE set cMoneyType=null,cFundType=' ' where Id=?", {blank});
    const QString foreign = addCategory(ledger, payout, "003");
    // The money-type code exists, but its row belongs to bob.
    ledger.exec("update EXPENSETYPE set cMoneyType=?,cFundType='0' where Id=?",
                {bobsCard, foreign});

    TExpenseType expenseType(ledger.controller());
    const auto tops = expenseType.LoadExpenseTypeTree(admin, false, true, TypeFilter::PayoutOnly);
    QCOMPARE(tops[0].Children.size(), 3);
    const TExpenseTypeInfo& first = tops[0].Children[0].Info;
    QCOMPARE(first.Id, limited);
    QCOMPARE(first.cParentCode, QStringLiteral("0"));
    // Loading fills names alongside codes: the type name, the money type's name, and "Warning
    // line" for fund type "1" or "Quota" for "0".
    QCOMPARE(first.cTypeName, QStringLiteral("Payout"));
    QCOMPARE(first.cMoneyType, cash);
    QCOMPARE(first.cMoneyTypeName, QStringLiteral("Cash"));
    QCOMPARE(first.cFundType, QStringLiteral("1"));
    QCOMPARE(first.cFundTypeName, QStringLiteral("Warning line"));
    // 12.5 stored loads as 1250 cents.
    QCOMPARE(first.fMoney, Money::fromCents(1250));
    QCOMPARE(first.PY, QStringLiteral("x"));
    QCOMPARE(first.cRemark, QStringLiteral("r"));
    QCOMPARE(first.cUserName, admin);

    const TExpenseTypeInfo& none = tops[0].Children[1].Info;
    QCOMPARE(none.cMoneyType, QStringLiteral("-1"));
    QCOMPARE(none.cMoneyTypeName, QString());
    QCOMPARE(none.cFundType, QStringLiteral("-1"));
    QCOMPARE(none.cFundTypeName, QString());

    // Another user's money type does not name a category, even with its code.
    const TExpenseTypeInfo& third = tops[0].Children[2].Info;
    QCOMPARE(third.cMoneyTypeName, QString());
    QCOMPARE(third.cFundTypeName, QStringLiteral("Quota"));

    const TExpenseTypeInfo& top = tops[0].Info;
    QVERIFY(top.IsTopNode());
    QCOMPARE(top.cParentCode, QStringLiteral("0"));
    QCOMPARE(top.cType, payout);
    // The top node is made up, not stored: it has parent "0", its type, and fund type "-1".
    QCOMPARE(top.cFundType, QStringLiteral("-1"));
}

void TestExpenseType::topNodeNamesFollowTheUserLanguage()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // With the language set to Chinese, the two top-node names and the cTypeName of loaded
    // categories come in that language. The income node comes first because cFirstShow is income.
    ledger.controller().UserOption->SetLanguage("Chinese");
    ledger.controller().UserOption->cFirstShow = income;
    addCategory(ledger, payout, "001");
    TExpenseType expenseType(ledger.controller());
    const auto tops = expenseType.LoadExpenseTypeTree(admin, false, true, TypeFilter::BothTypes);
    QCOMPARE(outline(tops), (QStringList{"收入", "支出", " 001"}));
    QCOMPARE(tops[1].Children[0].Info.cTypeName, QStringLiteral("支出"));
}

void TestExpenseType::rightButtonTogglesFromTheLoadedState()
{
    TestLedger ledger;
    TExpenseType expenseType(ledger.controller());
    // The third argument loads the tree expanded or collapsed. ToggleExpanded returns the new
    // state, starting from the loaded one.
    expenseType.LoadExpenseTypeTree(admin, false, false, TypeFilter::BothTypes);
    QVERIFY(!expenseType.IsFullyExpanded());
    QVERIFY(expenseType.ToggleExpanded());
    QVERIFY(!expenseType.ToggleExpanded());
    expenseType.LoadExpenseTypeTree(admin, false, true, TypeFilter::BothTypes);
    QVERIFY(expenseType.LoadedExpanded());
    // A tree loaded expanded toggles to collapsed first.
    QVERIFY(!expenseType.ToggleExpanded());
    QVERIFY(!expenseType.IsFullyExpanded());
}

// --- store operations ------------------------------------------------------------------

void TestExpenseType::addAndModifyStoreExactlyWhatTheyShould()
{
    TestLedger ledger;
    TExpenseType expenseType(ledger.controller());
    TExpenseTypeInfo info = categoryAt(payout, "001");
    info.cParentCode = "0";
    // The name has outer blanks, an apostrophe, pattern characters and non-Latin text. It is
    // stored trimmed, with the rest unchanged.
    info.cName = "  O'Brien 50%_off 餐饮 ";
    // "-1" for money type and fund type is stored as empty text, so the count below finds exactly
    // this row.
    info.cMoneyType = "-1";
    info.cFundType = "-1";
    info.fMoney = Money::fromDouble(12.345);
    info.cRemark = " it's ";
    QVERIFY(expenseType.AddExpenseType(info));
    // AddExpenseType fills in the new Id, expected to be 38 characters long.
    QCOMPARE(info.Id.size(), 38);

    auto stored = [&](const QString& column) {
        return ledger.controller().GetTextValue(
            QStringLiteral("select %1 from EXPENSETYPE where Id=?").arg(column), {info.Id});
    };
    QCOMPARE(stored("cName"), QStringLiteral("O'Brien 50%_off 餐饮"));
    // PY keeps Latin letters, digits and signs as they are. Only the non-Latin part of the name is
    // replaced.
    QCOMPARE(stored("PY"), QStringLiteral("O'Brien 50%_off CY"));
    QCOMPARE(stored("cRemark"), QStringLiteral("it's"));
    auto storedAmount = [&] {
        return ledger.controller().GetMoneyValue("select fMoney from EXPENSETYPE where Id=?",
                                                 {info.Id});
    };
    // 12.345 is stored as 1235 cents.
    QCOMPARE(storedAmount(), Money::fromCents(1235));
    QCOMPARE(ledger.controller().GetIntValue(
                 "select count(*) from EXPENSETYPE where cMoneyType='' and cFundType=''"),
             1);

    // The code, parent, type and user given here all differ from the stored row's, yet none of
    // them may reach the store.
    TExpenseTypeInfo changed = categoryAt(income, "777");
    changed.cParentCode = "777";
    changed.cUserName = bob;
    changed.cName = "Food 食品";
    changed.cMoneyType = "{M}";
    changed.cFundType = "0";
    changed.fMoney = Money::fromCents(5000);
    // The first argument names the row to change, through its Id. Only the name, PY, money type,
    // fund type, amount and remark come from the second.
    QVERIFY(expenseType.ModifyExpenseType(info, changed));
    QCOMPARE(stored("cName"), QStringLiteral("Food 食品"));
    QCOMPARE(stored("PY"), QStringLiteral("Food SP"));
    QCOMPARE(stored("cMoneyType"), QStringLiteral("{M}"));
    QCOMPARE(stored("cFundType"), QStringLiteral("0"));
    QCOMPARE(storedAmount(), Money::fromCents(5000));
    // An empty remark in the change clears the stored remark.
    QCOMPARE(stored("cRemark"), QString());
    // The row still has code "001", parent "0", type "1" and user "admin", which joined together
    // read "00101admin".
    QCOMPARE(stored("cCode || cParentCode || cType || cUserName"), QStringLiteral("00101admin"));
}

void TestExpenseType::addNearPlacesTheCategoryInTheFocusedTree_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("parent");
    // beside places the new category as the focused one's sibling: 001002 beside gives 001's next
    // child, 001003. below places it as the focused one's child: 001002001.
    QTest::newRow("beside a category: its parent's next child")
        << admin << "001002" << true << "001003"
        << "001";
    QTest::newRow("below a category: its own next child")
        << admin << "001002" << false << "001002001"
        << "001002";
    // Beside a top-level category, or at the top node either way, the new category goes to the top
    // level. Payout 001 and 002 make it 003, and income 001 does not count.
    QTest::newRow("beside a top-level category: top level") << admin << "001" << true << "003"
                                                            << "0";
    QTest::newRow("beside the top node: top level") << admin << "0" << true << "003"
                                                    << "0";
    QTest::newRow("below the top node: top level") << admin << "0" << false << "003"
                                                   << "0";
    // bob has no categories, so his tree starts at 001.
    QTest::newRow("in another user's tree") << bob << "0" << false << "001"
                                            << "0";
}

void TestExpenseType::addNearPlacesTheCategoryInTheFocusedTree()
{
    QFETCH(QString, owner);
    QFETCH(QString, focused);
    QFETCH(bool, beside);
    QFETCH(QString, newCode);
    QFETCH(QString, parent);
    TestLedger ledger;
    addUser(ledger, bob);
    for (const char* code : {"001", "001001", "001002", "002"}) {
        addCategory(ledger, payout, code);
    }
    addCategory(ledger, income, "001");
    TExpenseTypeInfo near = categoryAt(payout, focused);
    // The focused category's parent comes from its code, as in addCategory.
    near.cParentCode = focused.length() > 3 ? focused.left(focused.length() - 3) : "0";
    near.cUserName = owner;
    TExpenseTypeInfo info;
    info.cName = "Tea";
    info.cType = income;  // the focused category's type and owner win
    info.cUserName = admin;

    TExpenseType expenseType(ledger.controller());
    QVERIFY(expenseType.AddExpenseTypeNear(near, beside, info));
    QCOMPARE(info.cCode, newCode);
    QCOMPARE(info.cParentCode, parent);
    // The stored row must carry the new code and parent, the Id filled into info, and the focused
    // category's type and owner.
    QCOMPARE(ledger.controller().GetTextValue(
                 "select cName from EXPENSETYPE where cCode=? and cParentCode=? and cType=? and "
                 "cUserName=? and Id=?",
                 {newCode, parent, payout, owner, info.Id}),
             QStringLiteral("Tea"));
}

void TestExpenseType::fundTypeIsStoredOnlyWithAnAmount_data()
{
    QTest::addColumn<int>("fundType");
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("stored");
    // The fund type is kept only with a non-zero amount: one cent is enough. -1, or a
    // default-constructed Money, stores empty text.
    QTest::newRow("quota") << 0 << Money::fromCents(3000) << "0";
    QTest::newRow("warning line") << 1 << Money::fromCents(1) << "1";
    QTest::newRow("no fund type") << -1 << Money::fromCents(5000) << "";
    QTest::newRow("no amount") << 1 << Money() << "";
}

void TestExpenseType::fundTypeIsStoredOnlyWithAnAmount()
{
    QFETCH(int, fundType);
    QFETCH(Money, amount);
    QFETCH(QString, stored);
    QCOMPARE(TExpenseType::FundTypeToStore(fundType, amount), stored);
}

void TestExpenseType::deleteRemovesTheSubtreeOfOneTypeAndUser()
{
    TestLedger ledger;
    addUser(ledger, bob);
    for (const char* code : {"001", "001001", "001001003", "001002", "002", "00%"}) {
        addCategory(ledger, payout, code);
    }
    addCategory(ledger, income, "001");
    addCategory(ledger, income, "001001");
    addCategory(ledger, payout, "001", bob);
    TExpenseType expenseType(ledger.controller());

    // Removing 001 takes its whole subtree, down to 001001003, but only among admin's payout
    // categories. The income 001 and bob's 001 stay.
    QVERIFY(expenseType.DeleteExpenseType(categoryAt(payout, "001")));
    QCOMPARE(codesOf(ledger, payout), (QStringList{"00%", "002"}));
    // A wildcard in a code matches only itself.
    expenseType.DeleteExpenseType(categoryAt(payout, "00%"));
    QCOMPARE(codesOf(ledger, payout), QStringList{"002"});
    QCOMPARE(codesOf(ledger, income), (QStringList{"001", "001001"}));
    QCOMPARE(codesOf(ledger, payout, bob), QStringList{"001"});

    // The top node "0" removes every income category of admin and leaves the payouts alone.
    QVERIFY(expenseType.DeleteExpenseType(categoryAt(income, "0")));
    QCOMPARE(codesOf(ledger, income), QStringList());
    QCOMPARE(codesOf(ledger, payout), QStringList{"002"});
    QCOMPARE(codesOf(ledger, payout, bob), QStringList{"001"});

    QVERIFY(expenseType.HasExpenseTypes(admin));
    expenseType.DeleteExpenseType(categoryAt(payout, "0"));
    // HasExpenseTypes looks at one user, so bob's category still counts for him.
    QVERIFY(!expenseType.HasExpenseTypes(admin));
    QVERIFY(expenseType.HasExpenseTypes(bob));
}

void TestExpenseType::recordsAreCountedPerCategoryAndRemovedPerSubtree()
{
    TestLedger ledger;
    addUser(ledger, bob);
    const QString food = addCategory(ledger, payout, "001");
    const QString meals = addCategory(ledger, payout, "001001");
    const QString rent = addCategory(ledger, payout, "002");
    const QString salary = addCategory(ledger, income, "001");
    const QString bobsFood = addCategory(ledger, payout, "001", bob);
    addRecord(ledger, payout, meals, "001001");
    addRecord(ledger, payout, meals, "001001");
    addRecord(ledger, payout, rent, "002");
    addRecord(ledger, income, salary, "001");
    addRecord(ledger, payout, bobsFood, "001", bob);
    TExpenseType expenseType(ledger.controller());

    // The count for a category covers only records with its own Id. food shows 0 although meals
    // below it holds 2.
    QCOMPARE(expenseType.GetRecordCount(categoryAt(payout, "001", food)), 0);
    QCOMPARE(expenseType.GetRecordCount(categoryAt(payout, "001001", meals)), 2);
    // For a top node the count covers every record of that type and user: three payouts, with
    // bob's excluded.
    QCOMPARE(expenseType.GetRecordCount(categoryAt(payout, "0")), 3);
    QCOMPARE(expenseType.GetRecordCount(categoryAt(income, "0")), 1);

    // Removing food's records takes those of its whole subtree: meals' two go and rent's one
    // stays.
    QVERIFY(expenseType.DeleteRecords(categoryAt(payout, "001", food)));
    QCOMPARE(recordCount(ledger, payout), 1);
    QCOMPARE(recordCount(ledger, income), 1);
    QCOMPARE(recordCount(ledger, payout, bob), 1);
    QVERIFY(expenseType.DeleteRecords(categoryAt(payout, "0")));
    QCOMPARE(recordCount(ledger, payout), 0);
    QCOMPARE(recordCount(ledger, income), 1);
}

// Protected records keep every category above them: removing one would leave its
// records without a category, out of every list though still in every total.
void TestExpenseType::protectedRecordsKeepTheirWholeBranch()
{
    TestLedger ledger;
    const QString food = addCategory(ledger, payout, "001");
    const QString meals = addCategory(ledger, payout, "001001");
    addCategory(ledger, payout, "001002");
    addCategory(ledger, payout, "002");
    addRecord(ledger, payout, meals, "001001");
    TExpenseType expenseType(ledger.controller());
    // The refusal message for records that still exist, shown when protect is true.
    const QString refusal = ledger.controller().SystemMessage("MoneyTypeManage_DoDelete_IsExists");

    for (const TExpenseTypeInfo& category :
         {categoryAt(payout, "001001", meals), categoryAt(payout, "001", food),
          categoryAt(payout, "0")}) {
        // The prompter is cleared on each pass, so each refused attempt shows exactly its own one
        // message.
        ledger.prompter().clear();
        // The record under meals blocks meals itself, its parent food and the top node. Each
        // attempt is refused and every category stays.
        QVERIFY(!expenseType.DeleteExpenseTypeWithRecords(category, true));
        QCOMPARE(ledger.prompter().texts(), QStringList{refusal});
        QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "001002", "002"}));
    }

    // Without records below them categories go, their subtree with them.
    ledger.prompter().clear();
    // These subtrees hold no records, so they go without any message.
    QVERIFY(expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "001002"), true));
    QVERIFY(expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "002"), true));
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001"}));
    QCOMPARE(recordCount(ledger, payout), 1);
}

void TestExpenseType::unprotectedRemovalNamesTheRecordsThatGo()
{
    TestLedger ledger;
    addUser(ledger, bob);
    const QString food = addCategory(ledger, payout, "001");
    const QString meals = addCategory(ledger, payout, "001001");
    const QString rent = addCategory(ledger, payout, "002");
    addCategory(ledger, payout, "003");
    addRecord(ledger, payout, food, "001");
    addRecord(ledger, payout, meals, "001001");
    addRecord(ledger, payout, meals, "001001");
    addRecord(ledger, payout, rent, "002");
    addRecord(ledger, income, "{SALARY}", "001");
    addRecord(ledger, payout, "{BOBS}", "001", bob);
    TExpenseType expenseType(ledger.controller());
    // food's subtree holds 1 record of its own plus 2 of meals, so the question names 3.
    const QString question = recordsQuestion(ledger, 3);
    QVERIFY2(question.contains("3"), qPrintable(question));

    // A No to the question keeps every record and category.
    ledger.prompter().answerNext(false);
    QVERIFY(!expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "001", food), false));
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::YesNo);
    QCOMPARE(recordCount(ledger, payout), 4);
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "002", "003"}));

    ledger.prompter().answerNext(true);
    QVERIFY(expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "001", food), false));
    // The Yes removes the 001 subtree with its three records, leaving rent's record. An income
    // record coded 001 and bob's record stay, as they differ in type or user.
    QCOMPARE(recordCount(ledger, payout), 1);
    QCOMPARE(codesOf(ledger, payout), (QStringList{"002", "003"}));
    QCOMPARE(recordCount(ledger, income), 1);
    QCOMPARE(recordCount(ledger, payout, bob), 1);

    // Nothing goes with a category without records, so nothing more is asked.
    ledger.prompter().clear();
    QVERIFY(expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "003"), false));
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(codesOf(ledger, payout), QStringList{"002"});
}

void TestExpenseType::removingATopNodeAsksFirst()
{
    TestLedger ledger;
    const QString food = addCategory(ledger, payout, "001");
    const QString salary = addCategory(ledger, income, "001");
    addRecord(ledger, payout, food, "001");
    addRecord(ledger, payout, food, "001");
    addRecord(ledger, income, salary, "001");
    TExpenseType expenseType(ledger.controller());
    // Removing a payout top node first asks this question, then the records question.
    const QString question = ledger.controller().SystemMessage("DeleteAllPayout");

    // No to either question keeps everything.
    for (const QList<bool>& answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        ledger.prompter().clear();
        for (const bool answer : answers) {
            ledger.prompter().answerNext(answer);
        }
        QVERIFY(!expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "0"), false));
        QCOMPARE(ledger.prompter().texts(),
                 (QStringList{question, recordsQuestion(ledger, 2)}.mid(0, answers.size())));
        QCOMPARE(recordCount(ledger, payout), 2);
        QCOMPARE(codesOf(ledger, payout), QStringList{"001"});
    }

    ledger.prompter().answerNext(true);
    ledger.prompter().answerNext(true);
    // Two Yes answers remove every payout record and category of admin. Income is untouched.
    QVERIFY(expenseType.DeleteExpenseTypeWithRecords(categoryAt(payout, "0"), false));
    QCOMPARE(recordCount(ledger, payout), 0);
    QCOMPARE(codesOf(ledger, payout), QStringList());
    QCOMPARE(recordCount(ledger, income), 1);
    QCOMPARE(codesOf(ledger, income), QStringList{"001"});
}

// Records and categories go together or not at all.
void TestExpenseType::aFailedRemovalChangesNothing()
{
    TestLedger ledger;
    const QString food = addCategory(ledger, payout, "001");
    const QString meals = addCategory(ledger, payout, "001001");
    addRecord(ledger, payout, food, "001");
    addRecord(ledger, payout, meals, "001001");
    // The store refuses to remove the child category, after the records went.
    ledger.exec(
        "create trigger keep_meals before delete on EXPENSETYPE when old.cCode='001001' "
        "begin select raise(abort, 'meals are kept'); end");
    TExpenseType expenseType(ledger.controller());

    // The Yes to the records question lets the removal go on to deleting categories.
    ledger.prompter().answerNext(true);
    QVERIFY_THROWS_EXCEPTION(QueryError, expenseType.DeleteExpenseTypeWithRecords(
                                             categoryAt(payout, "001", food), false));
    // Both records are back, so their removal was undone together with the failed category
    // removal.
    QCOMPARE(recordCount(ledger, payout), 2);
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001"}));
}

QTEST_GUILESS_MAIN(TestExpenseType)
#include "test_expensetype.moc"
