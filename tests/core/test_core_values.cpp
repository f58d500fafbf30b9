// Money, dates, formats, keys and compression: the values every subsystem shares.
#include <QRegularExpression>
#include <QTest>

#include "core/datetext.h"
#include "core/money.h"
#include "core/networkidentity.h"
#include "core/systemcontroller.h"
#include "core/systemlanguage.h"
#include "core/textformat.h"
#include "core/zlibcodec.h"
#include "support/fixedclock.h"

// Pins down the values the subsystems share: Money with four stored decimals shown with two,
// strict DateText formats, printf-like TextFormat placeholders, the NewId form, zlib compression
// through TSystemController and ZlibCodec, MAC address joining, the language chosen from the
// locale, and FixedClock. Data-driven tests put each input beside its expected result in their
// _data rows.
class TestCoreValues : public QObject {
    Q_OBJECT
private slots:
    void moneyParsesAndStoresWithTwoDecimals_data();
    void moneyParsesAndStoresWithTwoDecimals();
    void moneyRejectsWhatIsNoAmount();
    void moneyReadsStoredValuesExactly();
    void dateTextsAreStrict();
    void textFormatFillsLanguagePlaceholders_data();
    void textFormatFillsLanguagePlaceholders();
    void newIdIsABracedUpperCaseGuid();
    void compressionIsZlibAtLevelOneAndRoundTrips();
    void damagedCompressedDataThrows_data();
    void damagedCompressedDataThrows();
    void macAddressesAreJoinedAsTheServiceExpects();
    void systemLanguageFollowsTheLocale_data();
    void systemLanguageFollowsTheLocale();
    void fixedClockDrivesToday();
};

void TestCoreValues::moneyParsesAndStoresWithTwoDecimals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("stored");
    // Money keeps four decimals (12.345 is raw 123450) and its stored text rounds to two, halves
    // away from zero: 12.345 gives 12.35, -12.345 gives -12.35.
    QTest::newRow("half cent rounds up") << "12.345" << qint64(123450) << "12.35";
    QTest::newRow("below half rounds down") << "12.344" << qint64(123440) << "12.34";
    QTest::newRow("negative half away from zero") << "-12.345" << qint64(-123450) << "-12.35";
    QTest::newRow("whole number") << "7" << qint64(70000) << "7.00";
    QTest::newRow("leading point") << ".5" << qint64(5000) << "0.50";
    // 0.00005 rounds at the fourth decimal to raw 1, which still stores as 0.00.
    QTest::newRow("fifth decimal rounds the fourth") << "0.00005" << qint64(1) << "0.00";
    QTest::newRow("blanks around") << "  100.1 " << qint64(1001000) << "100.10";
    QTest::newRow("large amount") << "1234567890.99" << qint64(12345678909900) << "1234567890.99";
}

void TestCoreValues::moneyParsesAndStoresWithTwoDecimals()
{
    QFETCH(QString, typed);
    QFETCH(qint64, raw);
    QFETCH(QString, stored);
    const std::optional<Money> money = Money::parse(typed);
    QVERIFY(money.has_value());
    QCOMPARE(money->raw(), raw);
    QCOMPARE(money->toStoreText(), stored);
    // Converting the stored value back must give the same two-decimal text.
    QCOMPARE(Money::fromVariant(money->toStoreValue()).toStoreText(), stored);
}

void TestCoreValues::moneyRejectsWhatIsNoAmount()
{
    // Blank text, letters, a decimal comma, a second point, an exponent, a doubled sign and this
    // fourteen-digit number are all refused.
    for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "12e3", "--1", "99999999999999"}) {
        QVERIFY2(!Money::parse(QString::fromLatin1(text)).has_value(), text);
    }
}

void TestCoreValues::moneyReadsStoredValuesExactly()
{
    QCOMPARE(Money::fromVariant(QVariant()).raw(), 0);
    QCOMPARE(Money::fromVariant(QVariant(QString())).raw(), 0);
    // A double is read to four decimals, so 0.1 + 0.2, not exactly 0.3 as a double, still gives
    // 3000. An integer 42 becomes 420000, and a text keeps all four decimals: 3.1416 gives 31416.
    QCOMPARE(Money::fromVariant(QVariant(12.35)).raw(), 123500);
    QCOMPARE(Money::fromVariant(QVariant(0.1 + 0.2)).raw(), 3000);
    QCOMPARE(Money::fromVariant(QVariant(qlonglong(42))).raw(), 420000);
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("3.1416"))).raw(), 31416);
    // fromCents(1050) is 10.50; minus 20.00 gives -9.50.
    QCOMPARE((Money::fromCents(1050) - Money::fromCents(2000)).toStoreText(), QStringLiteral("-9.50"));
}

void TestCoreValues::dateTextsAreStrict()
{
    QCOMPARE(DateText::fromDate(QDate(2008, 3, 5)), QStringLiteral("2008-03-05"));
    QCOMPARE(DateText::fromDateTime(QDateTime(QDate(2008, 3, 5), QTime(7, 8, 9))),
             QStringLiteral("2008-03-05 07:08:09"));
    QCOMPARE(DateText::parseDate(QStringLiteral("2008-02-29")), std::optional<QDate>(QDate(2008, 2, 29)));
    // Parsing refuses 29 February of 2007, unpadded fields, other field orders, trailing text and
    // empty text.
    for (const char* bad : {"2007-02-29", "2008-3-5", "05.03.2008", "2008-03-05x", "", "yesterday"}) {
        QVERIFY2(!DateText::parseDate(QString::fromLatin1(bad)).has_value(), bad);
    }
    QVERIFY(DateText::parseDateTime(QStringLiteral("2008-03-05 23:59:59")).has_value());
    // 23:59:59 is the last valid time; 24:00:00 is refused.
    QVERIFY(!DateText::parseDateTime(QStringLiteral("2008-03-05 24:00:00")).has_value());
    // monthStart and nextMonthStart cross the year end: 31 December 2008 gives 2008-12-01 and
    // 2009-01-01.
    QCOMPARE(DateText::monthStart(QDate(2008, 12, 31)), QStringLiteral("2008-12-01"));
    QCOMPARE(DateText::nextMonthStart(QDate(2008, 12, 31)), QStringLiteral("2009-01-01"));
}

void TestCoreValues::textFormatFillsLanguagePlaceholders_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << "%d days" << QVariantList{12} << "12 days";
    // A Money value printed with %.2f is formatted from its raw amount, 123450 giving 12.35.
    QTest::newRow("money exact") << "Total: %.2f" << QVariantList{QVariant::fromValue(Money::fromRaw(123450))}
                                 << "Total: 12.35";
    QTest::newRow("double") << "%.3f" << QVariantList{2.0 / 3.0} << "0.667";
    QTest::newRow("text") << "Predicting %s ..." << QVariantList{QStringLiteral("收入")}
                          << "Predicting 收入 ...";
    QTest::newRow("two-digit month") << "%0.2d" << QVariantList{3} << "03";
    QTest::newRow("width") << "[%5d][%-4s]" << QVariantList{42, QStringLiteral("ab")} << "[   42][ab  ]";
    QTest::newRow("percent sign") << "100%% of %d" << QVariantList{7} << "100% of 7";
    // A placeholder without a value prints nothing, and a % that starts no placeholder stays as
    // written.
    QTest::newRow("missing value left out") << "a %d b %d" << QVariantList{1} << "a 1 b ";
    QTest::newRow("lone percent kept") << "50% off" << QVariantList{} << "50% off";
}

void TestCoreValues::textFormatFillsLanguagePlaceholders()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(TextFormat::format(pattern, values), expected);
}

void TestCoreValues::newIdIsABracedUpperCaseGuid()
{
    static const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString first = TSystemController::NewId();
    // 38 characters: 32 hex digits, four dashes and two braces.
    QCOMPARE(first.size(), 38);
    QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    QVERIFY(TSystemController::NewId() != first);
}

void TestCoreValues::compressionIsZlibAtLevelOneAndRoundTrips()
{
    QByteArray content;
    // Repetitive text, so the packed form must come out smaller.
    for (int i = 0; i < 5000; ++i) {
        content += QByteArray::number(i) + " 账目 ";
    }
    const QByteArray packed = TSystemController::CompressStream(content);
    // RFC 1950 header of the fastest level: CMF 0x78, FLG 0x01.
    QCOMPARE(quint8(packed.at(0)), quint8(0x78));
    QCOMPARE(quint8(packed.at(1)), quint8(0x01));
    QVERIFY(packed.size() < content.size());
    QCOMPARE(TSystemController::DecompressStream(packed), content);
    // The second argument skips that many leading bytes, here "xyz".
    QCOMPARE(TSystemController::DecompressStream("xyz" + packed, 3), content);
    // An empty input packs and unpacks back to empty.
    QCOMPARE(TSystemController::DecompressStream(TSystemController::CompressStream({})), QByteArray());
}

void TestCoreValues::damagedCompressedDataThrows_data()
{
    const QByteArray packed = ZlibCodec::compress(QByteArray(20000, 'a') + "end");
    QByteArray flipped = packed;
    // The second-to-last byte lies in the trailing Adler-32 checksum, so only the check can catch
    // the damage.
    flipped[packed.size() - 2] = char(flipped[packed.size() - 2] ^ 0xFF);
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain text") << QByteArray("<?xml version=\"1.0\"?><ROOT/>");
    QTest::newRow("truncated") << packed.left(packed.size() / 2);
    QTest::newRow("checksum damaged") << flipped;
    // Unlike packed empty input, no bytes at all are refused.
    QTest::newRow("empty") << QByteArray();
}

void TestCoreValues::damagedCompressedDataThrows()
{
    QFETCH(QByteArray, data);
    QVERIFY_THROWS_EXCEPTION(ZlibError, ZlibCodec::decompress(data));
}

void TestCoreValues::macAddressesAreJoinedAsTheServiceExpects()
{
    const QByteArray adapter = QByteArray::fromHex("001A2B3C4D5E");
    // Each adapter gives "00-" and then its six bytes as upper-case hex joined by dashes; several
    // adapters are joined with nothing between, and none gives empty text.
    QCOMPARE(NetworkIdentity::formatMacAddresses({adapter}), QStringLiteral("00-00-1A-2B-3C-4D-5E"));
    QCOMPARE(NetworkIdentity::formatMacAddresses({adapter, QByteArray::fromHex("0a0b0c0d0e0f")}),
             QStringLiteral("00-00-1A-2B-3C-4D-5E00-0A-0B-0C-0D-0E-0F"));
    QCOMPARE(NetworkIdentity::formatMacAddresses({}), QString());
    static const QRegularExpression ipv4(QStringLiteral("^(\\d{1,3}\\.){3}\\d{1,3}$|^\\(N/A\\)$"));
    // The local address is dotted IPv4 or "(N/A)".
    QVERIFY(ipv4.match(NetworkIdentity::GetLocalIP()).hasMatch());
}

void TestCoreValues::systemLanguageFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("PRC") << QLocale(QLocale::Chinese, QLocale::China) << "Chinese" << "Language/Chinese.lan";
    // Taiwan gets its own name "tw" but the same start file as the mainland; Hong Kong, like any
    // other locale here, falls back to English with English.xml.
    QTest::newRow("Taiwan") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "tw" << "Language/Chinese.lan";
    QTest::newRow("Hong Kong") << QLocale(QLocale::Chinese, QLocale::HongKong) << "English" << "Language/English.xml";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "English" << "Language/English.xml";
}

void TestCoreValues::systemLanguageFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QFETCH(QString, file);
    QCOMPARE(SystemLanguage::fromLocale(locale), language);
    QCOMPARE(SystemLanguage::startFile(language), file);
}

void TestCoreValues::fixedClockDrivesToday()
{
    {
        // The fixed date holds only while the clock object lives; afterwards today is the real
        // date again.
        FixedClock clock(2008, 3, 5);
        QCOMPARE(Clock::current().today(), QDate(2008, 3, 5));
    }
    QVERIFY(Clock::current().today() != QDate(2008, 3, 5));
}

QTEST_GUILESS_MAIN(TestCoreValues)
#include "test_core_values.moc"
