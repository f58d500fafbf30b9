// Amounts in Chinese capital numerals, and the amount editor's digit limit.
#include <QTest>

#include "ledger/list/amounttochinese.h"

class TestListCapitals : public QObject {
    Q_OBJECT
private slots:
    void amountInCapitals_data();
    void amountInCapitals();
    void sixteenFenDigitsAreRefused();
    void digitLimit_data();
    void digitLimit();
};

void TestListCapitals::amountInCapitals_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("capitals");
    // The whole-yuan and whole-jiao forms end in 整, but one with fen does not, e.g. "0.05" gives
    // just 伍分.
    QTest::newRow("0") << "0"
                       << "零元整";
    QTest::newRow("0.05") << "0.05"
                          << "伍分";
    QTest::newRow("0.5") << "0.5"
                         << "伍角整";
    QTest::newRow("10") << "10"
                        << "壹拾元整";
    QTest::newRow("10.5") << "10.5"
                          << "壹拾元伍角整";
    QTest::newRow("12.34") << "12.34"
                           << "壹拾贰元叁角肆分";
    QTest::newRow("1005.50") << "1005.50"
                             << "壹仟零伍元伍角整";
    QTest::newRow("100100") << "100100"
                            << "壹拾万零壹佰元整";
    QTest::newRow("1000000.01") << "1000000.01"
                                << "壹佰万元零壹分";
    QTest::newRow("100000000") << "100000000"
                               << "壹亿零元整";
    QTest::newRow("100010000") << "100010000"
                               << "壹亿零壹万元整";
    QTest::newRow("-5") << "-5"
                        << "负伍元整";
    // A zero jiao between yuan and fen is written as 零.
    QTest::newRow("zero jiao keeps its zero") << "1.05"
                                              << "壹元零伍分";
    // Half a fen becomes one whole fen.
    QTest::newRow("half a fen rounds up") << "0.005"
                                          << "壹分";
    // Fifteen digits counted in fen are the most that convert.
    QTest::newRow("fifteen fen digits")
        << "9999999999999.99"
        << "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分";
}

void TestListCapitals::amountInCapitals()
{
    QFETCH(QString, amount);
    QFETCH(QString, capitals);
    QCOMPARE(AmountToChinese::Convert(*Money::parse(amount)), capitals);
}

void TestListCapitals::sixteenFenDigitsAreRefused()
{
    // 10^15 cents has sixteen digits and converts to an empty string, for either sign.
    QCOMPARE(AmountToChinese::Convert(Money::fromCents(1000000000000000)), QString());
    QCOMPARE(AmountToChinese::Convert(Money::fromCents(-1000000000000000)), QString());
}

void TestListCapitals::digitLimit_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // AcceptsDigit allows up to 11 characters: "12345678901" passes and "123456789012" does not.
    QTest::newRow("11 characters") << "12345678901" << true;
    QTest::newRow("12 characters") << "123456789012" << false;
    // "1234567890.00" passes because a zero fraction adds no characters, while "1234567890.5"
    // makes 12 and is refused.
    QTest::newRow("trailing zeros do not count") << "1234567890.00" << true;
    QTest::newRow("decimals count") << "1234567890.5" << false;
}

void TestListCapitals::digitLimit()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QCOMPARE(AmountToChinese::AcceptsDigit(*Money::parse(value)), accepted);
}

QTEST_GUILESS_MAIN(TestListCapitals)
#include "test_list_capitals.moc"
