// The custom query's model over a real ledger: each condition alone and
// combined, texts matched literally, the refusals of bad input, the users whose
// records count, and the totals of the status bar.
#include <QTest>
#include <functional>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "ledger/list/recordsort.h"
#include "stats/customquery.h"
#include "stats/support/querybooks.h"

namespace {

using C = CustomQueryConditions;
using Build = std::function<void(C&)>;

// The remarks of the records found, in the order listed.
QStringList remarksOf(const CustomQuery::Result& result)
{
    QStringList remarks;
    // Every fixture record has a remark of its own, so comparing these lists checks both which
    // records came and their order.
    for (const TExpenseInfo& record : result.records) {
        remarks << record.cRemark;
    }
    return remarks;
}

C conditionsOf(const Build& build)
{
    C conditions;
    // Each case looks at admin's tab unless build, which runs afterwards, sets another user.
    conditions.shownUser = QStringLiteral("admin");
    build(conditions);
    return conditions;
}

// These are the remarks of admin's six fixture records; the expected lists are written in them.
const QString bonus = QStringLiteral("Bonus");
const QString marchPay = QStringLiteral("March pay");
const QString rent = QStringLiteral("rent_march");
const QString lunch = QStringLiteral("50% off at O'Brien's");
const QString cake = QStringLiteral("cake");
const QString groceries = QStringLiteral("groceries");

}  // namespace

// Registering Build lets QTest data columns hold the std::function builders that QFETCH reads
// back.
Q_DECLARE_METATYPE(Build)

class TestCustomQuery : public QObject {
    Q_OBJECT
private slots:
    void conditionsNarrowTheRecords_data();
    void conditionsNarrowTheRecords();
    void longTextsMatchLiterally();
    void badInputIsRefusedBeforeAnyStatement_data();
    void badInputIsRefusedBeforeAnyStatement();
    void allDataIsTheAdministratorsAlone();
    void allDataNamesEveryLineAfterItsOwnersBooks();
    void totalsSplitByKindUnlessOnlyOneKindCanMatch();
    void kindNamesFollowTheUsersLanguage();
};

void TestCustomQuery::conditionsNarrowTheRecords_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("expected");
    const QDate march1(2008, 3, 1);
    // Builds a setter for an amount condition; the second bound stays empty for one-bound
    // comparisons.
    const auto amount = [](int comparison, QString first, QString second = QString()) {
        return [=](C& c) {
            c.amountComparison = comparison;
            c.amount = first;
            c.amount2 = second;
        };
    };
    // Date helpers always tick dateChecked, unlike the "not ticked" row below, which sets a
    // comparison without it.
    const auto date = [](int comparison, QDate first, QDate second = QDate()) {
        return [=](C& c) {
            c.dateChecked = true;
            c.dateComparison = comparison;
            c.date = first;
            c.date2 = second;
        };
    };
    const auto remark = [](QString text) { return [=](C& c) { c.remark = text; }; };
    const auto category = [](QString code, QString kind) {
        return [=](C& c) {
            c.categoryCode = code;
            c.categoryKind = kind;
        };
    };

    // Expected order is income before payout, then by date: Bonus 02-28, March pay 03-01, then
    // rent 03-02 through groceries 03-05. Eve's record is absent because allUsers stays false.
    QTest::newRow("none: kind, then date")
        << Build([](C&) {}) << QStringList{bonus, marchPay, rent, lunch, cake, groceries};
    // Payouts are 200, 100, 250.5 and 150, so keeping 200 and 100 shows that both bounds are
    // inclusive.
    QTest::newRow("payout between 100 and 200") << Build([](C& c) {
        c.kind = 1;
        c.amountComparison = C::Between;
        c.amount = "100";
        c.amount2 = "200";
    }) << QStringList{rent, lunch, groceries};
    QTest::newRow("income") << Build([](C& c) { c.kind = 0; }) << QStringList{bonus, marchPay};
    // Only 1000 and 250.5 exceed 200; rent's 200 itself is left out.
    QTest::newRow("> 200") << Build(amount(C::Greater, "200")) << QStringList{marchPay, cake};
    // "250.50" finds 250.5, so the amount compares as a number, not as text.
    QTest::newRow("= 250.5") << Build(amount(C::Equal, "250.50")) << QStringList{cake};
    QTest::newRow("< 100") << Build(amount(C::Less, "100")) << QStringList{bonus};
    QTest::newRow("<= 100") << Build(amount(C::LessOrEqual, "100")) << QStringList{bonus, lunch};
    QTest::newRow("<> 1000") << Build(amount(C::NotEqual, "1000"))
                             << QStringList{bonus, rent, lunch, cake, groceries};
    QTest::newRow(">= 200") << Build(amount(C::GreaterOrEqual, "200"))
                            << QStringList{marchPay, rent, cake};
    // Of all six, 99.99, 1000 and 250.5 lie outside 100 to 200.
    QTest::newRow("not between 100 and 200")
        << Build(amount(C::NotBetween, "100", "200")) << QStringList{bonus, marchPay, cake};
    // An empty amount reads as 0, and every amount is above 0.
    QTest::newRow("empty amount reads 0")
        << Build(amount(C::Greater, ""))
        << QStringList{bonus, marchPay, rent, lunch, cake, groceries};
    // Lunch 001002001 counts as below Food. Salary, an income category with the same code, and
    // eve's Books are excluded.
    QTest::newRow("payout category 001002 and below")
        << Build(category("001002", "1")) << QStringList{lunch, cake, groceries};
    QTest::newRow("income category 001002")
        << Build(category("001002", "0")) << QStringList{marchPay};
    // Both codes are taken literally and so match no category.
    QTest::newRow("category code with a wildcard") << Build(category("00%", "1")) << QStringList{};
    QTest::newRow("category code with a quote") << Build(category("001'", "1")) << QStringList{};
    QTest::newRow("money type") << Build([](C& c) { c.moneyTypeCode = "{BANK}"; })
                                << QStringList{bonus, rent, lunch};
    QTest::newRow("on") << Build(date(C::On, QDate(2008, 3, 3))) << QStringList{lunch};
    QTest::newRow("on or before") << Build(date(C::OnOrBefore, march1))
                                  << QStringList{bonus, marchPay};
    QTest::newRow("on or after") << Build(date(C::OnOrAfter, QDate(2008, 3, 4)))
                                 << QStringList{cake, groceries};
    // Only March pay falls on March 1.
    QTest::newRow("not on") << Build(date(C::NotOn, march1))
                            << QStringList{bonus, rent, lunch, cake, groceries};
    // Both end dates are included: 03-02, 03-03 and 03-04.
    QTest::newRow("dates between")
        << Build(date(C::DateBetween, QDate(2008, 3, 2), QDate(2008, 3, 4)))
        << QStringList{rent, lunch, cake};
    // NoDate with the box ticked sets no date condition.
    QTest::newRow("date ticked without a comparison")
        << Build(date(C::NoDate, march1))
        << QStringList{bonus, marchPay, rent, lunch, cake, groceries};
    QTest::newRow("date comparison not ticked") << Build([=](C& c) {
        c.dateComparison = C::On;
        c.date = march1;
    }) << QStringList{bonus, marchPay, rent, lunch, cake, groceries};
    // The remark is trimmed to "off at", then found anywhere inside a remark.
    QTest::newRow("remark trimmed, found inside")
        << Build(remark("  off at  ")) << QStringList{lunch};
    QTest::newRow("remark with quote and percent")
        << Build(remark("50% off at O'Brien")) << QStringList{lunch};
    // Only the lunch remark holds a literal percent sign.
    QTest::newRow("percent is no wildcard") << Build(remark("%")) << QStringList{lunch};
    QTest::newRow("underscore is no wildcard") << Build(remark("t_m")) << QStringList{rent};
    // As a wildcard, "_" would match every remark; taken literally, only rent_march holds one.
    QTest::newRow("underscore itself") << Build(remark("_")) << QStringList{rent};
    // No remark holds a backslash, so nothing may match.
    QTest::newRow("backslash") << Build(remark("\\")) << QStringList{};
    QTest::newRow("ASCII letter case aside") << Build(remark("o'BRIEN")) << QStringList{lunch};
    QTest::newRow("blank remark is no condition")
        << Build(remark("   ")) << QStringList{bonus, marchPay, rent, lunch, cake, groceries};
    // Cash payouts above 100 on or after March 4 are cake (250.5) and groceries (150).
    QTest::newRow("combined") << Build([](C& c) {
        c.kind = 1;
        c.moneyTypeCode = "{CASH}";
        c.amountComparison = C::Greater;
        c.amount = "100";
        c.dateChecked = true;
        c.dateComparison = C::OnOrAfter;
        c.date = QDate(2008, 3, 4);
    }) << QStringList{cake, groceries};
    // Replaces admin as the shown user; only eve's own record comes.
    QTest::newRow("eve's tab") << Build([](C& c) { c.shownUser = "eve"; })
                               << QStringList{"eve's book"};
}

void TestCustomQuery::conditionsNarrowTheRecords()
{
    QFETCH(Build, build);
    QFETCH(QStringList, expected);
    // Each row builds fresh books, so no row sees another row's changes.
    QueryBooks books;
    const CustomQuery::Result result = CustomQuery(books.c).Run(conditionsOf(build));
    QCOMPARE(remarksOf(result), expected);
    // A valid query raises no prompt at all.
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

// Beyond what a LIKE pattern may hold, the text still matches literally and
// ignoring ASCII letter case.
void TestCustomQuery::longTextsMatchLiterally()
{
    QueryBooks books;
    const QString chunk = QStringLiteral("a%b_c'D\\");
    const QString stored = chunk.repeated(1500);  // 12,000 characters
    books.addRecord(books.food, "5", "2008-03-09", "{CASH}", stored);
    CustomQuery query(books.c);
    // The slice starts inside a chunk and crosses every percent, underscore, quote and backslash;
    // its upper-case copy checks that ASCII case is ignored.
    for (const QString& text : {stored.mid(3, 10000), stored.mid(3, 10000).toUpper()}) {
        const C conditions = conditionsOf([&](C& c) { c.remark = text; });
        QCOMPARE(remarksOf(query.Run(conditions)), QStringList{stored});
    }
    const C xs = conditionsOf([](C& c) { c.remark = QString(10000, QLatin1Char('x')); });
    QCOMPARE(query.Run(xs).records.size(), 0);
    // The stored text never has two percents in a row, so a run of literal percents finds nothing.
    const C percents = conditionsOf([](C& c) { c.remark = QString(30000, QLatin1Char('%')); });
    QCOMPARE(query.Run(percents).records.size(), 0);
}

void TestCustomQuery::badInputIsRefusedBeforeAnyStatement_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("message");
    const auto amounts = [](int comparison, QString first, QString second) {
        return [=](C& c) {
            c.amountComparison = comparison;
            c.amount = first;
            c.amount2 = second;
        };
    };
    // The message column holds the key looked up under CustomQueryForm for the expected warning.
    QTest::newRow("letters") << Build(amounts(C::Greater, "abc", "")) << "MoneyIsNotNumber";
    QTest::newRow("grouped") << Build(amounts(C::Equal, "1,234.00", "")) << "MoneyIsNotNumber";
    // A lone "-" in the second bound is refused even though the first bound is valid.
    QTest::newRow("half-typed second")
        << Build(amounts(C::Between, "1", "-")) << "MoneyIsNotNumber";
    QTest::newRow("between reversed")
        << Build(amounts(C::Between, "200", "100")) << "MoneyRangeReversed";
    QTest::newRow("not between reversed")
        << Build(amounts(C::NotBetween, "200", "100")) << "MoneyRangeReversed";
    QTest::newRow("dates reversed") << Build([](C& c) {
        c.dateChecked = true;
        c.dateComparison = C::DateBetween;
        c.date = QDate(2008, 3, 4);
        c.date2 = QDate(2008, 3, 2);
    }) << "DateRangeReversed";
}

void TestCustomQuery::badInputIsRefusedBeforeAnyStatement()
{
    QFETCH(Build, build);
    QFETCH(QString, message);
    QueryBooks books;
    // Run warns and then throws SilentAbort instead of returning a result.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, CustomQuery(books.c).Run(conditionsOf(build)));
    const auto& shown = books.ledger.prompter().shown();
    // Exactly one warning is shown, and its text is the key's translation.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(shown.first().text, books.c.Text("CustomQueryForm", message));
    // Keeps the comparison above from passing on two empty strings.
    QVERIFY(!shown.first().text.isEmpty());
}

void TestCustomQuery::allDataIsTheAdministratorsAlone()
{
    QueryBooks books;
    // With admin logged in, all data brings all seven records, eve's included.
    const C everyone = conditionsOf([](C& c) { c.allUsers = true; });
    QCOMPARE(remarksOf(CustomQuery(books.c).Run(everyone)),
             QStringList({bonus, marchPay, rent, lunch, cake, groceries, "eve's book"}));

    // Logged in as eve, asking for all data still yields only her own record.
    books.ledger.logIn("eve");
    C asked = everyone;
    asked.shownUser = "eve";
    QCOMPARE(remarksOf(CustomQuery(books.c).Run(asked)), QStringList{"eve's book"});
}

// On the all-data tab each line is named from its owner's own books: a line on
// another user's category or money type is no line, and an owner who is gone
// takes his lines along.
void TestCustomQuery::allDataNamesEveryLineAfterItsOwnersBooks()
{
    QueryBooks books;
    // This admin record sits on eve's category Books; strayed becomes eve's record on admin's
    // Food. Both mix owners.
    books.addRecord(books.books, "30", "2008-03-07", "{BANK}", "admin's money type");
    const QString strayed = books.addRecord(books.food, "40", "2008-03-08", "{PURSE}", "strayed");
    books.ledger.exec("update EXPENSE set cUserName='eve' where Id=?", {strayed});
    const C everyone = conditionsOf([](C& c) { c.allUsers = true; });

    QHash<QString, QString> namesOf;
    for (const TExpenseInfo& record : CustomQuery(books.c).Run(everyone).records) {
        namesOf.insert(record.cRemark, record.ExpenseTypeName + "/" + record.MoneyTypeName);
    }
    // Seven means admin's six plus eve's book; both mixed lines drop out.
    QCOMPARE(namesOf.size(), 7);
    QCOMPARE(namesOf.value("eve's book"), QStringLiteral("Books/Purse"));
    QCOMPARE(namesOf.value("cake"), QStringLiteral("Food/Cash"));

    // Once eve is deleted, her record drops out as well.
    books.ledger.exec("delete from USERS where cUserName='eve'");
    QCOMPARE(remarksOf(CustomQuery(books.c).Run(everyone)),
             QStringList({bonus, marchPay, rent, lunch, cake, groceries}));
}

void TestCustomQuery::totalsSplitByKindUnlessOnlyOneKindCanMatch()
{
    QueryBooks books;
    CustomQuery query(books.c);
    // Income 99.99 + 1000 = 1099.99 and payout 200 + 100 + 250.5 + 150 = 700.5, so the balance is
    // 399.49.
    const CustomQuery::Totals all = query.Run(conditionsOf([](C&) {})).totals;
    QCOMPARE(all.count, 6);
    QCOMPARE(all.income, *Money::parse("1099.99"));
    QCOMPARE(all.payout, *Money::parse("700.5"));
    QCOMPARE(query.StatusTexts(all),
             QStringList({"Records: 6", "Income: 1099.99   Payout: 700.5   Balance: 399.49"}));

    // With only payouts possible, the status bar shows one total instead of the split.
    const auto payouts = query.Run(conditionsOf([](C& c) { c.kind = 1; })).totals;
    QCOMPARE(query.StatusTexts(payouts), QStringList({"Records: 4", "Total: 700.5"}));
    // An income category code allows only income, so the single line reads Total: 1000.
    const auto category = query.Run(conditionsOf([](C& c) {
        c.categoryCode = "001002";
        c.categoryKind = "0";
    }));
    QCOMPARE(query.StatusTexts(category.totals), QStringList({"Records: 1", "Total: 1000"}));
    // With no kind fixed, an empty result still shows the split line with zeros.
    const auto nothing = query.Run(conditionsOf([](C& c) { c.remark = "no such"; }));
    QCOMPARE(query.StatusTexts(nothing.totals),
             QStringList({"Records: 0", "Income: 0   Payout: 0   Balance: 0"}));
}

// The list stands ordered on the kind name as the user's language collates it,
// by date within a kind.
void TestCustomQuery::kindNamesFollowTheUsersLanguage()
{
    QueryBooks books;
    // The language option is changed before admin logs in; the check relies on the query following
    // the logged-in user's language.
    books.ledger.exec("update OPTIONS set cLanuage='Chinese' where cUserName='admin'");
    books.ledger.logIn("admin");
    const QList<TExpenseInfo> records = CustomQuery(books.c).Run(conditionsOf([](C&) {})).records;
    QCOMPARE(records.size(), 6);
    const RecordSort sort(QStringLiteral("Chinese"));
    // Each neighbouring pair must be ordered by type name under Chinese collation, with ties in
    // ascending date order.
    for (qsizetype i = 1; i < records.size(); ++i) {
        const int order = sort.Compare(records[i - 1], records[i], RecordSort::TypeName);
        QVERIFY(order < 0 || (order == 0 && records[i - 1].dDate <= records[i].dDate));
    }
    // Collation decides whether income sorts first or last, so the income record is taken from
    // whichever end holds it.
    QCOMPARE(records.first().cType == "0" ? records.first().cTypeName : records.last().cTypeName,
             QStringLiteral("收入"));
}

QTEST_MAIN(TestCustomQuery)
#include "test_customquery.moc"
