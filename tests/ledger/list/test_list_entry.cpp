// The rules of record entry: validation, the record built, the category inputs
// and the money type preselection.
#include <QSignalSpy>
#include <QTest>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "ledger/list/entryrules.h"
#include "ledger/list/recordfilter.h"
#include "listbooks.h"
#include "support/fixedclock.h"
#include "users/tuseroption.h"

namespace {

// A payout entry on the fixed day 2008-03-10, whose remark has spaces on both sides so that
// trimming can be seen.
EntryRules::Values payout(const QString& categoryId, const QString& amount,
                          const QString& moneyType = "{CASH}")
{
    EntryRules::Values values;
    values.typePosition = 1;
    values.categoryId = categoryId;
    values.moneyTypeCode = moneyType;
    values.amount = *Money::parse(amount);
    values.date = QDate(2008, 3, 10);
    values.remark = "  noon ";
    return values;
}

QStringList textsOf(const QList<EntryRules::CategoryChoice>& choices)
{
    QStringList texts;
    for (const EntryRules::CategoryChoice& choice : choices) {
        texts.append(choice.text);
    }
    return texts;
}

// Each money type belongs to admin and is named "name of" plus its code; the fourth field is left
// empty.
QList<TMoneyTypeInfo> moneyTypes(const QStringList& codes)
{
    QList<TMoneyTypeInfo> types;
    for (const QString& code : codes) {
        types.append({code, "name of " + code, "admin", QString()});
    }
    return types;
}

}  // namespace

class TestListEntry : public QObject {
    Q_OBJECT
private slots:
    void inputCheck_data();
    void inputCheck();
    void newRecordIsBookedToTheShownUser();
    void entryWithoutAnyMoneyTypeIsRefused();
    void moneyTypePreselection_data();
    void moneyTypePreselection();
    void changedRecordIsSavedWithANewInputTime();
    void listOrOnlySummaryAfterAnEntry_data();
    void listOrOnlySummaryAfterAnEntry();
    void dropDownListIndentsByLevel();
    void quickSearchByNameOrShortKey_data();
    void quickSearchByNameOrShortKey();
};

// The amount is checked first, so a negative amount with an empty category reports the amount, and
// a category of just a space counts as missing.
void TestListEntry::inputCheck_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("warning");
    QTest::newRow("zero amount") << "0"
                                 << "{X}" << int(EntryRules::InputCheck::AmountNotPositive)
                                 << "WarningMoney_MoneyMustGreatThanZero";
    QTest::newRow("negative amount, no category")
        << "-1"
        << "" << int(EntryRules::InputCheck::AmountNotPositive)
        << "WarningMoney_MoneyMustGreatThanZero";
    QTest::newRow("no category") << "0.01"
                                 << " " << int(EntryRules::InputCheck::CategoryMissing)
                                 << "Main_DoCheckInputOK_ExpenseIsNull";
    QTest::newRow("complete") << "0.01"
                              << "{X}" << int(EntryRules::InputCheck::Ok) << "";
}

void TestListEntry::inputCheck()
{
    QFETCH(QString, amount);
    QFETCH(QString, category);
    QFETCH(int, result);
    QFETCH(QString, warning);
    ListBooks books;
    QCOMPARE(int(EntryRules(books.c).DoCheckInputOK(*Money::parse(amount), category)), result);
    // The prompter keeps every message shown; a complete entry must show none.
    const QStringList shown = books.ledger.prompter().texts();
    QCOMPARE(shown,
             warning.isEmpty() ? QStringList{} : QStringList{books.c.SystemMessage(warning)});
}

void TestListEntry::newRecordIsBookedToTheShownUser()
{
    // The fixed clock gives the record's InputDate, apart from the booking date in the values.
    FixedClock clock(2008, 3, 15, 10, 20, 30);
    ListBooks books;
    const QString lunch = books.addCategory("001001", "1", "Lunch");
    EntryRules rules(books.c);

    const TExpenseInfo record = rules.NewRecord(payout(lunch, "12.5"), "admin");
    // The new Id is a fresh value 38 characters long.
    QCOMPARE(record.Id.size(), 38);
    QCOMPARE(record.cType, QStringLiteral("1"));
    QCOMPARE(record.cExpenseTypeId, lunch);
    QCOMPARE(record.cExpenseTypeCode, QStringLiteral("001001"));
    QCOMPARE(record.cMoneyType, QStringLiteral("{CASH}"));
    QCOMPARE(record.fMoney, *Money::parse("12.5"));
    QCOMPARE(record.dDate, QStringLiteral("2008-03-10"));
    // "  noon " is stored trimmed as "noon".
    QCOMPARE(record.cRemark, QStringLiteral("noon"));
    QCOMPARE(record.cUserName, QStringLiteral("admin"));
    QCOMPARE(record.InputDate, QStringLiteral("2008-03-15 10:20:30"));
    QVERIFY(!record.IsPrivate);

    // Another user's ledger: asked first, then booked to him.
    books.addUser("eve", "Eve");
    books.addMoneyType("{EVE}", "Purse", "eve");
    const QString eveFood = books.addCategory("001", "1", "Food", "eve");
    // Booking for eve while admin is logged in asks for confirmation first; the queued true answer
    // accepts it.
    books.ledger.prompter().answerNext(true);
    TExpenseInfo stored;
    QVERIFY(rules.Book(payout(eveFood, "4", "{EVE}"), "eve", stored));
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.SystemMessage("Main_btnOKClick_NotIsCurrentUser")});
    // The stored row belongs to eve and takes the category's code 001.
    QCOMPARE(books.c.GetTextValue("select cUserName from EXPENSE where Id=?", {stored.Id}),
             QStringLiteral("eve"));
    QCOMPARE(books.c.GetTextValue("select cExpenseTypeCode from EXPENSE where Id=?", {stored.Id}),
             QStringLiteral("001"));
}

void TestListEntry::entryWithoutAnyMoneyTypeIsRefused()
{
    ListBooks books;
    books.addMoneyType("{BANK}", "Bank");
    // The default names a code that admin does not own, so LoadMoneyTypes falls back to index 0,
    // which here is Bank.
    books.c.UserOption->cDefaultMoneyType = "{GONE}";
    const QString food = books.addCategory("001", "1", "Food");
    EntryRules rules(books.c);

    // A default that names no money type of his: the first one is taken.
    EntryRules::MoneyTypeChoice choice = rules.LoadMoneyTypes("admin");
    QCOMPARE(choice.types.size(), 2);
    QCOMPARE(choice.selected, 0);
    QCOMPARE(choice.current.cName, QStringLiteral("Bank"));
    // Once the default names Cash, Cash is the current type.
    books.c.UserOption->cDefaultMoneyType = "{CASH}";
    QCOMPARE(rules.LoadMoneyTypes("admin").current.cName, QStringLiteral("Cash"));

    // With no money type at all nothing is selected and the entry is refused.
    books.ledger.exec("delete from MONEYTYPE");
    choice = rules.LoadMoneyTypes("admin");
    QCOMPARE(choice.selected, -1);
    QVERIFY(choice.current.cCode.isEmpty());
    TExpenseInfo stored;
    // Book shows the money type message and then throws SilentAbort; the count confirms that no
    // record was stored.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             rules.Book(payout(food, "3", choice.current.cCode), "admin", stored));
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.SystemMessage("ExpenseClass_Add_MoneyTypeIsNull")});
    QCOMPARE(books.c.GetIntValue("select count(*) from EXPENSE"), 0);
}

void TestListEntry::moneyTypePreselection_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("defaultCode");
    QTest::addColumn<int>("selected");
    // One type is always selected whatever the default; of several, the default's index is taken
    // if found, and otherwise 0; with none it is -1.
    QTest::newRow("exactly one, no default") << QStringList{"{A}"} << "" << 0;
    QTest::newRow("exactly one, another default") << QStringList{"{A}"} << "{B}" << 0;
    QTest::newRow("several, default found") << QStringList{"{A}", "{B}", "{C}"} << "{B}" << 1;
    QTest::newRow("several, default missing") << QStringList{"{A}", "{B}"} << "{C}" << 0;
    QTest::newRow("several, no default") << QStringList{"{A}", "{B}"} << "" << 0;
    QTest::newRow("none") << QStringList{} << "{A}" << -1;
}

void TestListEntry::moneyTypePreselection()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, defaultCode);
    QFETCH(int, selected);
    QCOMPARE(EntryRules::DefaultMoneyTypeIndex(moneyTypes(codes), defaultCode), selected);
}

void TestListEntry::changedRecordIsSavedWithANewInputTime()
{
    // addRecord stores a fixed InputDate in 2008, so the 09:00 time read back below shows that the
    // save rewrote it.
    FixedClock clock(2008, 3, 15, 9, 0, 0);
    ListBooks books;
    books.addMoneyType("{BANK}", "Bank");
    const QString food = books.addCategory("001", "1", "Food");
    const QString id = books.addRecord(food, "7", "2008-03-10", "{BANK}", "noon");
    EntryRules rules(books.c);
    TExpenseInfo original;
    original.Id = id;
    original.cUserName = "admin";
    original.cMoneyType = "{BANK}";
    original.MoneyTypeName = "Bank";

    // The money type was deleted since: nothing is selected, its code stays.
    books.ledger.exec("delete from MONEYTYPE where cCode='{BANK}'");
    const EntryRules::MoneyTypeChoice choice = rules.LoadMoneyTypes(original);
    QCOMPARE(choice.selected, -1);
    QCOMPARE(choice.current.cCode, QStringLiteral("{BANK}"));

    // Counts mainRefreshRequested, which each successful save emits once.
    QSignalSpy refreshed(&books.c, &TSystemController::mainRefreshRequested);
    QVERIFY(rules.SaveChange(original, payout(food, "7", choice.current.cCode)));
    QCOMPARE(refreshed.count(), 1);
    auto row = books.c.GetQuery(
        "select InputDate,cMoneyType,cRemark,fMoney from EXPENSE where Id=?", {id});
    QVERIFY(row->next());
    QCOMPARE(row->value(0).toString(), QStringLiteral("2008-03-15 09:00:00"));
    QCOMPARE(row->value(1).toString(), QStringLiteral("{BANK}"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("noon"));
    // Changing one's own record asks nothing.
    QVERIFY(books.ledger.prompter().texts().isEmpty());

    // Another user's record asks before it is changed; declined, nothing changes.
    books.addUser("eve", "Eve");
    books.addMoneyType("{EVE}", "Purse", "eve");
    const QString eveFood = books.addCategory("001", "1", "Food", "eve");
    const QString eveRecord = books.addRecord(eveFood, "5", "2008-03-10", "{EVE}");
    original.Id = eveRecord;
    original.cUserName = "eve";
    // No answer is queued, so the question is declined and SaveChange throws SilentAbort; the
    // amount stays 500 cents and no further refresh is requested.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             rules.SaveChange(original, payout(eveFood, "6", "{EVE}")));
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.SystemMessage("Main_btnOKClick_NotIsCurrentUser")});
    QCOMPARE(books.c.GetMoneyValue("select fMoney from EXPENSE where Id=?", {eveRecord}),
             Money::fromCents(500));
    QCOMPARE(refreshed.count(), 1);
}

void TestListEntry::listOrOnlySummaryAfterAnEntry_data()
{
    // ListsType says whether an entry of recordType belongs to the listed type: a match refreshes
    // the list, while a mismatch or no focused node only updates the summary.
    QTest::addColumn<QString>("listedType");
    QTest::addColumn<QString>("recordType");
    QTest::addColumn<bool>("refreshList");
    QTest::newRow("payout while income is listed") << "0"
                                                   << "1" << false;
    QTest::newRow("income while income is listed") << "0"
                                                   << "0" << true;
    QTest::newRow("payout while payout is listed") << "1"
                                                   << "1" << true;
    QTest::newRow("no node focused yet") << ""
                                         << "0" << false;
}

void TestListEntry::listOrOnlySummaryAfterAnEntry()
{
    QFETCH(QString, listedType);
    QFETCH(QString, recordType);
    QFETCH(bool, refreshList);
    RecordFilter filter;
    filter.type = listedType;
    QCOMPARE(filter.ListsType(recordType), refreshList);
}

void TestListEntry::dropDownListIndentsByLevel()
{
    ListBooks books;
    books.addUser("eve", "Eve");
    // Categories are added out of order, but the choices come sorted by code, indented two spaces
    // per level below the top. Income categories and eve's category are left out.
    const QString rent = books.addCategory("002", "1", "Rent");
    const QString lunch = books.addCategory("001001", "1", "Lunch");
    const QString food = books.addCategory("001", "1", "Food");
    const QString noodles = books.addCategory("001001001", "1", "Noodles");
    books.addCategory("001", "0", "Salary");
    books.addCategory("003", "1", "Eve's", "eve");

    const QList<EntryRules::CategoryChoice> choices =
        EntryRules(books.c).CategoryChoices("admin", 1);
    QCOMPARE(textsOf(choices), (QStringList{"Food", "  Lunch", "    Noodles", "Rent"}));
    QStringList ids;
    for (const EntryRules::CategoryChoice& choice : choices) {
        ids.append(choice.id);
    }
    // The ids line up with the texts one for one.
    QCOMPARE(ids, (QStringList{food, lunch, noodles, rent}));
}

void TestListEntry::quickSearchByNameOrShortKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("short key") << "CY" << QStringList{"餐饮"};
    QTest::newRow("short key in lower case") << "cy" << QStringList{"餐饮"};
    QTest::newRow("part of the name, trimmed") << " 饮 " << QStringList{"餐饮"};
    // % and _ in the search text match only themselves, so "0%" misses "500 club" and "a_b" misses
    // "axb", and a quote is searched as typed.
    QTest::newRow("percent is literal") << "0%" << QStringList{"Bob's 50%"};
    QTest::newRow("underscore is literal") << "a_b" << QStringList{"a_b"};
    QTest::newRow("quote") << "b's" << QStringList{"Bob's 50%"};
    // Text of only spaces lists every payout category in code order.
    QTest::newRow("empty lists all")
        << "  " << QStringList{"餐饮", "Bob's 50%", "500 club", "a_b", "axb"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestListEntry::quickSearchByNameOrShortKey()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    ListBooks books;
    // The names get the codes 001 to 005, made by padding the counter with zeros.
    int code = 1;
    for (const char* name : {"餐饮", "Bob's 50%", "500 club", "a_b", "axb"}) {
        books.addCategory(QString::number(code++).rightJustified(3, '0'), "1", name);
    }
    // An income category with a matching name must not show up in the payout search.
    books.addCategory("001", "0", "餐饮 income");
    QCOMPARE(textsOf(EntryRules(books.c).SearchCategories("admin", 1, text)), found);
}

QTEST_GUILESS_MAIN(TestListEntry)
#include "test_list_entry.moc"
