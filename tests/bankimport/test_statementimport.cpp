// Statement lines into the books: mapping, created categories, duplicates, limit
// marks and the one-transaction booking with its summary.
#include <QDir>
#include <QTest>

#include "bankimport/statementimport.h"
#include "core/queryerror.h"
#include "core/silentabort.h"
#include "support/testledger.h"

namespace {

// Builds a statement line from text: the date as ISO, the amount parsed as Money, and an optional
// remark and account. The amount is dereferenced unchecked, so callers pass only parsable amounts.
// Faulty lines are made by editing the result, as the error test does.
StatementLine line(const QString& date, const QString& amount, const QString& category,
                   const QString& remark = QString(), const QString& account = QString())
{
    // Static, so source line numbers keep rising across every test in the run rather than
    // restarting at 1.
    static int number = 0;
    StatementLine result;
    result.sourceLine = ++number;
    result.date = QDate::fromString(date, Qt::ISODate);
    result.amount = *Money::parse(amount);
    result.category = category;
    result.account = account;
    result.remark = remark;
    return result;
}

// A logged-in admin with two money types (Cash his default) and a top-level
// payout category "Food" (001) and income category "Salary" (001).
struct Books {
    TestLedger ledger;
    // Declared after `ledger` so that the ledger exists when this reference is bound.
    TSystemController& c = ledger.controller();

    Books()
    {
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CARD}','Card','admin')");
        ledger.exec("update OPTIONS set cDefaultMoneyType='{CASH}' where cUserName='admin'");
        addCategory("{FOOD}", "001", "0", "1", "Food");
        addCategory("{SALARY}", "001", "0", "0", "Salary");
        // Logs in last, after the money types, the default and the categories are in place.
        ledger.logIn("admin");
    }

    // Inserts a category with no money type of its own. fundType and limit land in cFundType and
    // fMoney; the limit test passes "0" and 50 for a category quota.
    void addCategory(const QString& id, const QString& code, const QString& parent,
                     const QString& type, const QString& name, const QString& fundType = "",
                     double limit = 0)
    {
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cMoneyType,cFundType,"
            "fMoney,cUserName) values(?,?,?,?,?,'',?,?,'admin')",
            {id, code, parent, type, name, fundType, limit});
    }

    // Records are stored as positive amounts, with the kind in cType, on code 001 and Cash, and
    // with a fixed input date. Statement line -12.50 therefore matches addRecord("1", "12.5",
    // ...).
    void addRecord(const QString& type, const QString& amount, const QString& date,
                   const QString& remark, const QString& categoryId = "{FOOD}")
    {
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
            "dDate,cRemark,cUserName,InputDate) values(?,?,?,'001','{CASH}',?,?,?,'admin',"
            "'2020-01-01 00:00:00')",
            {TSystemController::NewId(), type, categoryId, amount, date, remark});
    }

    int count(const QString& sql, const QVariantList& values = {})
    {
        return c.GetIntValue(sql, values);
    }
    int records() { return count("select count(*) from EXPENSE"); }

    // Each call makes a fresh import over the current ledger, so mappings remembered by an earlier
    // Book are read again.
    StatementImport load(const QList<StatementLine>& lines, const QString& user = "admin")
    {
        StatementImport import(c, ledger.dataDir());
        import.Load(user, lines);
        return import;
    }
};

// Finds a source category by kind and name, returning -1 when there is none. The same name can
// appear once per kind; "Restaurants" is both payout "1" and income "0" in the mapping test.
int sourceNamed(const StatementImport& import, const QString& type, const QString& name)
{
    for (int i = 0; i < import.Categories().size(); ++i) {
        if (import.Categories().at(i).type == type && import.Categories().at(i).name == name) {
            return i;
        }
    }
    return -1;
}

using State = StatementImport::State;

}  // namespace

class TestStatementImport : public QObject {
    Q_OBJECT
private slots:
    void kindsAndExistingPathsAreMappedOnLoad();
    void categoriesAreCreatedAtTheirLevelAndKindOnlyWhenBooked();
    void mappingIsRememberedForTheNextImport();
    void duplicatesAgainstLedgerAndFileAreSkippedUnlessTicked();
    void secondImportOfTheSameFileBooksNothing();
    void failureOnTheLastLineLeavesTheLedgerUnchanged();
    void linesOverALimitAreMarkedButBooked();
    void linesWithErrorsOrWithoutMappingAreNeverBooked();
    void anotherUsersLedgerIsBookedOnlyAfterHisQuestion();
    void aCategoryWithItsOwnMoneyTypeBooksOnIt();
};

void TestStatementImport::kindsAndExistingPathsAreMappedOnLoad()
{
    Books books;
    books.addCategory("{VEG}", "001001", "001", "1", "Vegetables");
    books.addCategory("{FRUIT}", "001002", "001", "1", "Fruit");
    books.addCategory("{GARDEN}", "002", "0", "1", "Garden");
    books.addCategory("{FRUIT2}", "002001", "002", "1", "Fruit");
    StatementImport import = books.load(
        {line("2024-03-01", "-12.50", "food : vegetables"),
         line("2024-03-02", "2000", "Salary", "", "card"), line("2024-03-03", "-3", "Food"),
         line("2024-03-04", "-4", "Shop:Vegetables"), line("2024-03-05", "-5", "Fruit")});
    // The sign picks the kind: -12.50 becomes payout "1" and 2000 becomes income "0".
    QCOMPARE(import.Lines().at(0).type, QString("1"));
    QCOMPARE(import.Lines().at(1).type, QString("0"));
    auto target = [&import](int line) {
        return import.Categories().at(import.Lines().at(line).category).code;
    };
    // Paths level by level, blanks and letter case aside; a name alone when exactly
    // one category of the kind bears it.
    QCOMPARE(target(0), QString("001001"));
    QCOMPARE(target(1), QString("001"));
    QCOMPARE(target(2), QString("001"));
    QCOMPARE(target(3), QString("001001"));
    // "Fruit" names two payout categories (001002 and 002001), so the line gets no target.
    QCOMPARE(target(4), QString());
    // An account named like a money type takes it; no account, the default.
    QCOMPARE(import.Accounts().at(import.Lines().at(1).account).moneyType, QString("{CARD}"));
    QCOMPARE(import.Accounts().at(import.Lines().at(0).account).moneyType, QString("{CASH}"));
    // Four of the five lines are ready; only the Fruit line, with no target, is left out.
    QCOMPARE(import.CountToBook(), 4);
}

void TestStatementImport::categoriesAreCreatedAtTheirLevelAndKindOnlyWhenBooked()
{
    Books books;
    books.addCategory("{HOME}", "002", "0", "1", "Home");
    books.addRecord("1", "5", "2024-01-01", "already here");
    StatementImport import = books.load({line("2024-03-01", "-12.50", "Food:Groceries"),
                                         line("2024-03-02", "-7", "Car:Fuel:Diesel"),
                                         line("2024-03-03", "300", "Food:Groceries"),
                                         line("2024-01-01", "-5", "Pets", "already here")});
    // All four lines are unmapped, including the Pets line that duplicates the existing record.
    QCOMPARE(import.CountInState(State::Unmapped), 4);
    import.CreateAllUnmapped();
    // Three lines, because the duplicate stays excluded even after every category is created.
    QCOMPARE(import.CountToBook(), 3);
    // Nothing exists before the user confirms.
    QCOMPARE(books.count("select count(*) from EXPENSETYPE"), 3);

    const StatementImport::Summary summary = import.Book();
    QCOMPARE(summary.booked, 3);
    QCOMPARE(summary.duplicates, 1);
    QCOMPARE(summary.skipped, 1);
    // Groceries under the existing Food (payout), Car:Fuel:Diesel three levels after
    // the highest top-level code, Food:Groceries of income in the income tree; no
    // "Pets" for the skipped duplicate.
    QCOMPARE(summary.categoriesCreated, 6);
    auto code = [&books](const QString& type, const QString& name) {
        return books.c.GetTextValue(
            "select cCode||'<'||cParentCode from EXPENSETYPE where cType=? and cName=?",
            {type, name});
    };
    QCOMPARE(code("1", "Groceries"), QString("001001<001"));
    QCOMPARE(code("1", "Car"), QString("003<0"));
    QCOMPARE(code("1", "Fuel"), QString("003001<003"));
    QCOMPARE(code("1", "Diesel"), QString("003001001<003001"));
    QCOMPARE(code("0", "Food"), QString("002<0"));
    QCOMPARE(code("0", "Groceries"), QString("002001<002"));
    QCOMPARE(books.count("select count(*) from EXPENSETYPE where cName='Pets'"), 0);
    // The PY column of a created category is filled with its name.
    QCOMPARE(books.c.GetTextValue("select PY from EXPENSETYPE where cType='1' and cName='Diesel'"),
             QString("Diesel"));
    // Each record sits on its category by Id and code.
    QCOMPARE(books.count("select count(*) from EXPENSE a join EXPENSETYPE b on "
                         "a.cExpenseTypeId=b.Id and a.cExpenseTypeCode=b.cCode and a.cType=b.cType "
                         "where a.dDate>='2024-03-01'"),
             3);
    // The amount is stored without its sign: -12.50 becomes 12.5.
    QCOMPARE(books.c.GetTextValue("select fMoney from EXPENSE where dDate='2024-03-01'"),
             QString("12.5"));
}

void TestStatementImport::mappingIsRememberedForTheNextImport()
{
    Books books;
    books.addCategory("{DINING}", "002", "0", "1", "Dining out");
    {
        // This block ends `first` before `second` loads, so the second import can only learn the
        // mapping from what Book stored. Coffee:Beans is created as 003 and 003001, because Dining
        // out already holds top-level 002. Account 0 is "Visa", mapped to Card.
        StatementImport first = books.load({line("2024-03-01", "-20", "Restaurants", "", "Visa"),
                                            line("2024-03-02", "-9", "Coffee:Beans", "", "Visa")});
        first.MapCategory(sourceNamed(first, "1", "Restaurants"), "002");
        first.CreateCategory(sourceNamed(first, "1", "Coffee:Beans"));
        first.MapAccount(0, "{CARD}");
        QCOMPARE(first.Book().booked, 2);
    }
    StatementImport second = books.load({line("2024-04-01", "-30", "Restaurants", "", "Visa"),
                                         line("2024-04-02", "-4", "Coffee:Beans", "", "Visa"),
                                         line("2024-04-03", "25", "Restaurants", "", "Visa")});
    QCOMPARE(second.Categories().at(sourceNamed(second, "1", "Restaurants")).code, QString("002"));
    QCOMPARE(second.Categories().at(sourceNamed(second, "1", "Coffee:Beans")).code,
             QString("003001"));
    // The remembered account mapping carries over to the same account name.
    QCOMPARE(second.Accounts().at(0).moneyType, QString("{CARD}"));
    // The choice is per kind: an income under the same name still needs one.
    QVERIFY(!second.Categories().at(sourceNamed(second, "0", "Restaurants")).IsMapped());
    // Coffee:Beans already exists, so the two mapped lines book without creating anything. The
    // income Restaurants line stays unbooked.
    QCOMPARE(second.Book().categoriesCreated, 0);
    // Four Card records: two from each import.
    QCOMPARE(books.count("select count(*) from EXPENSE where cMoneyType='{CARD}'"), 4);
    // Another user's mapping is his own.
    books.ledger.exec("insert into USERS(cUserName,cName,IsEnable) values('eve','Eve','1')");
    StatementImport eve = books.load({line("2024-04-01", "-30", "Restaurants", "", "Visa")}, "eve");
    QVERIFY(!eve.Categories().at(0).IsMapped());
}

void TestStatementImport::duplicatesAgainstLedgerAndFileAreSkippedUnlessTicked()
{
    Books books;
    books.addRecord("1", "12.5", "2024-03-01", "Bakery");
    StatementImport import =
        books.load({line("2024-03-01", "-12.50", "Food", " Bakery "),  // as in the ledger
                    line("2024-03-01", "12.50", "Salary", "Bakery"),   // other kind
                    line("2024-03-01", "-12.51", "Food", "Bakery"),    // other amount
                    line("2024-03-02", "-12.50", "Food", "Bakery"),    // other day
                    line("2024-03-02", "-12.50", "Food", "Bakery"),    // repeats the line above
                    line("2024-03-02", "-12.50", "Food", "Baker")});   // other remark
    QList<bool> duplicates;
    for (const StatementImport::Line& each : import.Lines()) {
        duplicates.append(each.duplicate);
    }
    // A repeat inside the file flags only the second occurrence (index 4). Index 3 is the first
    // and stays bookable.
    QCOMPARE(duplicates, QList<bool>({true, false, false, false, true, false}));
    QCOMPARE(import.CountInState(State::Duplicate), 2);
    import.SetTicked(4, true);
    const StatementImport::Summary summary = import.Book();
    // Five booked: all six lines except the unticked ledger duplicate. Both flags still count in
    // the summary.
    QCOMPARE(summary.booked, 5);
    QCOMPARE(summary.duplicates, 2);
    QCOMPARE(summary.skipped, 1);
    // Both 2024-03-02 Bakery lines are in the ledger: one ordinary and one ticked duplicate.
    QCOMPARE(books.count("select count(*) from EXPENSE where dDate='2024-03-02' and fMoney=12.5 "
                         "and cRemark='Bakery'"),
             2);
}

void TestStatementImport::secondImportOfTheSameFileBooksNothing()
{
    Books books;
    const QList<StatementLine> file = {line("2024-03-01", "-1", "Food", "a"),
                                       line("2024-03-01", "-1", "Food", "a"),
                                       line("2024-05-09", "100", "Salary", "May")};
    // The repeated "a" line is a duplicate within the file, so the first import books two lines.
    QCOMPARE(books.load(file).Book().booked, 2);
    StatementImport again = books.load(file);
    // On the second load all three lines match ledger records, so none is ready.
    QCOMPARE(again.CountInState(State::Duplicate), 3);
    QCOMPARE(again.CountToBook(), 0);
    const int before = books.records();
    const StatementImport::Summary summary = again.Book();
    QCOMPARE(summary.booked, 0);
    // Book with nothing ready writes no records.
    QCOMPARE(books.records(), before);
}

void TestStatementImport::failureOnTheLastLineLeavesTheLedgerUnchanged()
{
    Books books;
    books.addRecord("1", "1", "2024-01-01", "kept");
    // Only the third line's insert fails, after the category and the first two records were
    // already written.
    books.ledger.exec(
        "create trigger refuse before insert on EXPENSE when new.cRemark='last' "
        "begin select raise(abort, 'disk gone'); end");
    StatementImport import = books.load({line("2024-03-01", "-5", "New:Sub", "first", "Visa"),
                                         line("2024-03-02", "-6", "Food", "second", "Visa"),
                                         line("2024-03-03", "-7", "Food", "last", "Visa")});
    import.CreateAllUnmapped();
    // Book lets the QueryError out instead of reporting it in a summary.
    QVERIFY_THROWS_EXCEPTION(QueryError, import.Book());
    QCOMPARE(books.records(), 1);
    // The New and Sub categories are rolled back with the records, leaving only Food and Salary.
    QCOMPARE(books.count("select count(*) from EXPENSETYPE"), 2);
    // Not even the mapping's tables, made for this first import, are left.
    QCOMPARE(books.count("select count(*) from sqlite_master where name like 'Statement%Map'"), 0);
    // The safety copy was taken before anything was written.
    const QStringList copies =
        QDir(books.ledger.dataDir() + "/backups").entryList({"ledger-*.dat"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The connection is usable again and the choices still stand: once the cause is
    // gone, the same import books everything.
    books.ledger.exec("drop trigger refuse");
    // Book can run again on the same import object; the created-category plan is still pending.
    const StatementImport::Summary summary = import.Book();
    QCOMPARE(summary.booked, 3);
    // New and Sub are created this time.
    QCOMPARE(summary.categoriesCreated, 2);
    QCOMPARE(books.records(), 4);
}

void TestStatementImport::linesOverALimitAreMarkedButBooked()
{
    Books books;
    // A month quota of 100 for March with 80 booked; a category quota of 50 on Pets.
    books.ledger.exec(
        "insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,"
        "cSetUserName) values('{Q}','admin','0','1','2024','03',100,'admin')");
    books.addCategory("{PETS}", "002", "0", "1", "Pets", "0", 50);
    books.addRecord("1", "80", "2024-03-10", "rent");
    books.addRecord("1", "40", "2024-04-10", "april");
    StatementImport import = books.load({line("2024-03-01", "-15", "Food", "a"),
                                         line("2024-03-02", "-10", "Food", "b"),    // 105 > 100
                                         line("2024-03-03", "500", "Salary", "c"),  // income
                                         line("2024-04-01", "-5", "Food", "d"),     // April: 45
                                         line("2024-04-02", "-6", "Pets", "e")});   // 51 > 50
    QList<bool> marks;
    for (const StatementImport::Line& each : import.Lines()) {
        marks.append(each.overLimit);
    }
    // Line b is marked: 80 + 15 + 10 = 105, over the month quota of 100. The income line never
    // counts.
    QCOMPARE(marks, QList<bool>({false, true, false, false, true}));
    // A line that is not booked does not count towards the month.
    import.MapCategory(sourceNamed(import, "1", "Food"), QString());
    QVERIFY(!import.Lines().at(4).overLimit);
    import.MapCategory(sourceNamed(import, "1", "Food"), "001");
    // Marks do not hold a line back: all five book, and no prompt is shown.
    QCOMPARE(import.Book().booked, 5);
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

void TestStatementImport::linesWithErrorsOrWithoutMappingAreNeverBooked()
{
    Books books;
    StatementLine broken = line("2024-03-01", "-1", "Food", "bad");
    broken.error = "Line 2: 'abc' is no amount";
    StatementLine noDate = line("2024-03-01", "-1", "Food", "nodate");
    noDate.date = QDate();
    StatementImport import = books.load({broken, noDate, line("2024-03-01", "0", "Food", "zero"),
                                         line("2024-03-01", "-2", "", "nameless"),
                                         line("2024-03-01", "-3", "Food", "good")});
    // The three error lines are the one with a set error, the one without a date, and the one with
    // a zero amount. The import fills in errors for the last two.
    QCOMPARE(import.CountInState(State::Error), 3);
    QCOMPARE(import.Lines().at(0).source.error, QString("Line 2: 'abc' is no amount"));
    QVERIFY(!import.Lines().at(1).source.error.isEmpty());
    QVERIFY(!import.Lines().at(2).source.error.isEmpty());
    // A line without a category name can be mapped but not created.
    import.CreateAllUnmapped();
    // The nameless line is the one left unmapped, since it has no name to create a category from.
    QCOMPARE(import.CountInState(State::Unmapped), 1);
    const StatementImport::Summary summary = import.Book();
    QCOMPARE(summary.booked, 1);
    // Skipped: three error lines plus the unmapped one.
    QCOMPARE(summary.skipped, 4);
    QCOMPARE(books.records(), 1);
}

void TestStatementImport::anotherUsersLedgerIsBookedOnlyAfterHisQuestion()
{
    Books books;
    books.ledger.exec("insert into USERS(cUserName,cName,IsEnable) values('eve','Eve','1')");
    books.ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{EVE}','Purse','eve')");
    const QList<StatementLine> file = {line("2024-03-01", "-3", "Food", "x", "Purse")};
    // Loads for "eve" while admin is logged in.
    StatementImport import = books.load(file, "eve");
    import.CreateAllUnmapped();
    import.MapAccount(0, "{EVE}");
    // Answering no to the question Book asks makes it throw SilentAbort with nothing written.
    books.ledger.prompter().answerNext(false);
    QVERIFY_THROWS_EXCEPTION(SilentAbort, import.Book());
    QCOMPARE(books.records(), 0);
    books.ledger.prompter().answerNext(true);
    // Answering yes books the line. Both the record and its created category belong to eve.
    QCOMPARE(import.Book().booked, 1);
    QCOMPARE(books.count("select count(*) from EXPENSE e join EXPENSETYPE t on "
                         "e.cExpenseTypeId=t.Id where e.cUserName='eve' and t.cUserName='eve'"),
             1);
}

void TestStatementImport::aCategoryWithItsOwnMoneyTypeBooksOnIt()
{
    Books books;
    // With no default money type, the "Wallet" account has none to fall back on.
    books.ledger.exec("update OPTIONS set cDefaultMoneyType='' where cUserName='admin'");
    books.ledger.exec("update EXPENSETYPE set cMoneyType='{CARD}' where Id='{FOOD}'");
    StatementImport import = books.load({line("2024-03-01", "-8", "Food", "", "Wallet"),
                                         line("2024-03-02", "-9", "Rent", "", "Wallet")});
    // No money type for "Wallet": only the line on Food, which brings its own, is ready.
    QCOMPARE(import.CountToBook(), 1);
    import.CreateAllUnmapped();
    // Creating Rent does not make its line ready, because it still lacks a money type.
    QCOMPARE(import.CountInState(State::Unmapped), 1);
    QCOMPARE(import.Book().booked, 1);
    // The Food line takes the Card money type from its category.
    QCOMPARE(books.c.GetTextValue("select cMoneyType from EXPENSE"), QString("{CARD}"));
    // Nothing was chosen for the account, so nothing is remembered for it.
    QCOMPARE(books.count("select count(*) from StatementAccountMap"), 0);
}

QTEST_GUILESS_MAIN(TestStatementImport)
#include "test_statementimport.moc"
