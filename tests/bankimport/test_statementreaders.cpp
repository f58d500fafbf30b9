// The statement readers: CSV through libcsv with encodings, delimiters and the column
// mapping, OFX/QFX through libofx, and our own QIF reader; each on small files
// written here, including the broken ones a user may pick.
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "bankimport/csvmapping.h"
#include "bankimport/csvtable.h"
#include "bankimport/datepattern.h"
#include "bankimport/ofxreader.h"
#include "bankimport/qifreader.h"
#include "bankimport/statementamount.h"
#include "bankimport/statementformat.h"
#include "bankimport/statementreader.h"
#include "support/testledger.h"

// Declared so that std::optional<Money> can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::optional<Money>)

namespace {

// Encodes text as GB18030 through QStringEncoder, giving a file without a byte order mark whose
// encoding must be detected from its bytes.
QByteArray gb18030(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Expected amounts are written as point-decimal literals and read with Money::parse; every literal
// used here parses.
Money money(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Reads a CSV text the way the import does: detected encoding and delimiter, guessed mapping.
StatementFile readCsv(const QByteArray& bytes, CsvMapping* guessed = nullptr)
{
    // The encoding is detected first because delimiter detection takes it as an argument.
    const CsvEncoding encoding = CsvReader::DetectEncoding(bytes);
    const CsvTable table =
        CsvReader::Read(bytes, encoding, CsvReader::DetectDelimiter(bytes, encoding));
    const CsvMapping mapping = CsvMapping::Guess(table);
    // The guessed mapping is handed back only when the caller asks, so tests can check both the
    // mapping and the lines it produced.
    if (guessed) {
        *guessed = mapping;
    }
    return MapCsv(table, mapping);
}

}  // namespace

class TestStatementReaders : public QObject {
    Q_OBJECT

private:
    // The language file, so that messages read as the user reads them.
    TestLedger m_ledger;
    // Test files live in this directory and are removed when the test object is destroyed.
    QTemporaryDir m_dir;

    // Any failure to write the whole file ends the run, so a later failure can never come from a
    // short or missing test file.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    // --- amounts and dates ------------------------------------------------
    void amounts_data();
    void amounts();
    void dates_data();
    void dates();

    // --- CSV --------------------------------------------------------------
    void csvCommaUtf8();
    void csvSemicolonWithBomAndDecimalComma();
    void csvGbkWithIncomeAndPayoutColumns();
    void csvUtf16FromASpreadsheet();
    void csvDelimiters_data();
    void csvDelimiters();
    void csvWithoutHeaderIsGuessedByShape();
    void csvHeaderGuesses_data();
    void csvHeaderGuesses();
    void csvPaymentAppWithSummaryAndKindColumn();
    void csvRaggedRows();
    void csvQuoteLeftOpen();
    void csvBadCellsNameLineAndColumn();
    void csvMappingWithoutDateOrAmount();
    void csvSurvivesDamagedFiles();

    // --- files and formats ----------------------------------------------
    void formats_data();
    void formats();
    void refusedFiles();

    // --- OFX --------------------------------------------------------------
    void ofxSgml();
    void ofxXml();
    void ofxHeaderOnOneLine();
    void ofxBrokenHeader_data();
    void ofxBrokenHeader();
    void ofxDamagedBodies();

    // --- QIF --------------------------------------------------------------
    void qifBankWithAccountAndSplits();
    void qifDateOrders_data();
    void qifDateOrders();
    void qifUnknownSectionIsSkipped();
    void qifFaults();
    void qifSurvivesDamagedFiles();
};

// The separator is the decimal mark the amount is read with; "none" marks text that must be
// refused. For example, "1.234,56" with a comma reads as 1234.56, with the point taken as
// grouping.
void TestStatementReaders::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<std::optional<Money>>("expected");
    const QChar point('.');
    const QChar comma(',');
    const std::optional<Money> none;
    QTest::newRow("grouped, point") << "1,234.56" << point << std::optional(money("1234.56"));
    QTest::newRow("grouped, comma") << "1.234,56" << comma << std::optional(money("1234.56"));
    QTest::newRow("millions") << "-1.234.567,8" << comma << std::optional(money("-1234567.8"));
    QTest::newRow("minus") << "-12.50" << point << std::optional(money("-12.5"));
    // Brackets and a trailing minus both mean money out, as a sign in front does.
    QTest::newRow("brackets") << "(12.50)" << point << std::optional(money("-12.5"));
    QTest::newRow("trailing minus") << "12,50-" << comma << std::optional(money("-12.5"));
    QTest::newRow("currency signs") << "¥ 1,200" << point << std::optional(money("1200"));
    QTest::newRow("euro after") << "-3,5 €" << comma << std::optional(money("-3.5"));
    QTest::newRow("space groups") << "12 345,00" << comma << std::optional(money("12345"));
    QTest::newRow("plus") << "+7" << point << std::optional(money("7"));
    // A fifth decimal of 5 rounds away from zero, so -0.00005 becomes -0.0001.
    QTest::newRow("rounded to four decimals")
        << "-0.00005" << point << std::optional(money("-0.0001"));
    QTest::newRow("letters") << "12a" << point << none;
    // Fourteen digits are refused as beyond the ledger's range, not cut short.
    QTest::newRow("beyond the ledger") << "12345678901234" << point << none;
    // A currency sign is dropped, but letters such as a currency code make the text unreadable.
    QTest::newRow("currency code") << "CNY 12.00" << point << none;
    // With the point as decimal mark, "12,50" is refused, since a group after a comma must have
    // three digits, as "bad grouping" also shows.
    QTest::newRow("wrong separator") << "12,50" << point << none;
    QTest::newRow("two decimal marks") << "1.2.3" << point << none;
    QTest::newRow("bad grouping") << "1,23,456.00" << point << none;
    QTest::newRow("sign only") << "-" << point << none;
    QTest::newRow("empty") << "" << point << none;
}

// Presence is compared first; the raw stored value is compared only when an amount is expected, so
// rounding shows up exactly.
void TestStatementReaders::amounts()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(std::optional<Money>, expected);
    const std::optional<Money> read = StatementAmount::Parse(text, separator);
    QCOMPARE(read.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(read->raw(), expected->raw());
    }
}

// An invalid QDate as expected value means the text must be refused.
void TestStatementReaders::dates_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("iso") << "yyyy-MM-dd"
                         << "2024-01-31" << QDate(2024, 1, 31);
    QTest::newRow("iso without zeros") << "yyyy-MM-dd"
                                       << "2024-1-5" << QDate(2024, 1, 5);
    // A time after an ISO date is accepted and dropped, while any other text after the date is
    // refused.
    QTest::newRow("iso with time") << "yyyy-MM-dd"
                                   << "2024-01-31 09:15:00" << QDate(2024, 1, 31);
    QTest::newRow("no day") << "yyyy-MM-dd"
                            << "2024-02-30" << QDate();
    QTest::newRow("text after") << "yyyy-MM-dd"
                                << "2024-01-31x" << QDate();
    QTest::newRow("other format") << "yyyy-MM-dd"
                                  << "31.01.2024" << QDate();
    // The single-letter pattern d.M.yyyy also reads zero-padded days and months.
    QTest::newRow("german") << "d.M.yyyy"
                            << "31.01.2024" << QDate(2024, 1, 31);
    QTest::newRow("packed") << "yyyyMMdd"
                            << "20240131" << QDate(2024, 1, 31);
    QTest::newRow("packed, too short") << "yyyyMMdd"
                                       << "2024131" << QDate();
    QTest::newRow("chinese") << "yyyy年M月d日"
                             << "2024年1月31日" << QDate(2024, 1, 31);
    // The two-digit year 24 is read as 2024.
    QTest::newRow("two-digit year") << "M/d/yy"
                                    << "1/31/24" << QDate(2024, 1, 31);
    QTest::newRow("month names") << "d MMM yyyy"
                                 << "31 Jan 2024" << QDate(2024, 1, 31);
}

void TestStatementReaders::dates()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // value_or turns a refused parse into an invalid date, so a single comparison covers both
    // outcomes.
    QCOMPARE(DatePattern(format).Parse(text).value_or(QDate()), expected);
}

void TestStatementReaders::csvCommaUtf8()
{
    CsvMapping mapping;
    const StatementFile file = readCsv(
        "Date,Description,Amount,Category,Account\n"
        "2024-01-03,\"Market, \"\"fresh\"\" food\",-23.40,Food : Groceries,Cash\n"
        "\n"
        "2024-01-05,\"Salary\nJanuary\",\"2,500.00\",Salary,Bank\n"
        "2024-01-09,Café,-4.5,,\n",
        &mapping);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // Both the date format and the decimal mark are guessed from the cells.
    QCOMPARE(mapping.dateFormat, QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(mapping.decimalSeparator, QChar('.'));
    QCOMPARE(file.lines.size(), 3);
    const StatementLine& market = file.lines[0];
    QCOMPARE(market.sourceLine, 2);
    QCOMPARE(market.date, QDate(2024, 1, 3));
    QCOMPARE(market.amount, money("-23.40"));
    QCOMPARE(market.remark, QStringLiteral("Market, \"fresh\" food"));
    // The spaces around the category separator are removed.
    QCOMPARE(market.category, QStringLiteral("Food:Groceries"));
    QCOMPARE(market.account, QStringLiteral("Cash"));
    // The quoted line break keeps the next row's line number right.
    QCOMPARE(file.lines[1].sourceLine, 4);
    QCOMPARE(file.lines[1].amount, money("2500"));
    QCOMPARE(file.lines[1].remark, QStringLiteral("Salary\nJanuary"));
    QCOMPARE(file.lines[2].sourceLine, 6);
    QCOMPARE(file.lines[2].remark, QStringLiteral("Café"));
    for (const StatementLine& line : file.lines) {
        QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    }
}

void TestStatementReaders::csvSemicolonWithBomAndDecimalComma()
{
    const QByteArray bytes =
        "\xEF\xBB\xBF"
        "Buchungstag;Verwendungszweck;Betrag\r\n"
        "31.01.2024;Miete;-1.250,00\r\n"
        "01.02.2024;Gehalt;3.100,50";  // no line break at the end
    QCOMPARE(CsvReader::DetectEncoding(bytes), CsvEncoding::Utf8);
    QCOMPARE(CsvReader::DetectDelimiter(bytes, CsvEncoding::Utf8), ';');
    CsvMapping mapping;
    const StatementFile file = readCsv(bytes, &mapping);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    // The day-first dotted dates and the decimal commas are both recognised.
    QCOMPARE(mapping.dateFormat, QStringLiteral("d.M.yyyy"));
    QCOMPARE(mapping.decimalSeparator, QChar(','));
    QCOMPARE(file.lines.size(), 2);
    QCOMPARE(file.lines[0].date, QDate(2024, 1, 31));
    // "-1.250,00" reads as -1250, with the point taken as grouping.
    QCOMPARE(file.lines[0].amount, money("-1250"));
    QCOMPARE(file.lines[0].remark, QStringLiteral("Miete"));
    QCOMPARE(file.lines[1].amount, money("3100.5"));
    QVERIFY2(file.lines[1].error.isEmpty(), qPrintable(file.lines[1].error));
}

// Without a byte order mark, GB18030 is recognised from the bytes alone. The mapping has separate
// income and payout columns and no amount column.
void TestStatementReaders::csvGbkWithIncomeAndPayoutColumns()
{
    const QByteArray bytes =
        gb18030(QStringLiteral("交易日期,摘要,收入,支出,账户\n"
                               "2024/1/3,工资,8000.00,,工商银行\n"
                               "2024/1/4,超市购物,,256.80,工商银行\n"
                               "2024/1/5,退款,,-12.00,现金\n"));
    QCOMPARE(CsvReader::DetectEncoding(bytes), CsvEncoding::Gb18030);
    CsvMapping mapping;
    const StatementFile file = readCsv(bytes, &mapping);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(mapping.amountColumn, -1);
    QCOMPARE(mapping.incomeColumn, 2);
    QCOMPARE(mapping.payoutColumn, 3);
    QCOMPARE(file.lines.size(), 3);
    QCOMPARE(file.lines[0].amount, money("8000"));
    QCOMPARE(file.lines[0].remark, QStringLiteral("工资"));
    QCOMPARE(file.lines[0].account, QStringLiteral("工商银行"));
    QCOMPARE(file.lines[1].date, QDate(2024, 1, 4));
    // An amount in the payout column becomes negative: 256.80 is booked as -256.80.
    QCOMPARE(file.lines[1].amount, money("-256.80"));
    // A payout column counts as money out, whichever sign the bank writes.
    QCOMPARE(file.lines[2].amount, money("-12"));
}

// Tab-delimited UTF-16LE with its byte order mark, as a spreadsheet writes it. Read through
// StatementReader::Read from a file, so format, encoding and delimiter detection all run, even
// under a .txt name.
void TestStatementReaders::csvUtf16FromASpreadsheet()
{
    const QString text = QStringLiteral("日期\t备注\t金额\r\n2024-01-03\t午饭\t-25.00\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE);
    const StatementFile file =
        StatementReader::Read(write("unicode.txt", "\xFF\xFE" + encoder.encode(text)));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 1);
    QCOMPARE(file.lines[0].remark, QStringLiteral("午饭"));
    QCOMPARE(file.lines[0].amount, money("-25"));
}

void TestStatementReaders::csvDelimiters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("expected");
    QTest::newRow("comma") << QByteArray("a,b,c\n1,2,3\n") << ',';
    // The decimal commas outnumber the semicolons, yet the semicolon is chosen as the delimiter.
    QTest::newRow("semicolon, decimal commas")
        << QByteArray("Date;Text;Amount\n2024-01-01;x;1,50\n2024-01-02;y;2,75\n") << ';';
    QTest::newRow("tab") << QByteArray("Date\tText\tAmount\n2024-01-01\tA, B\t3\n") << '\t';
    // Commas inside quotes do not count towards the delimiter.
    QTest::newRow("quoted commas") << QByteArray("a;b\n\"1,2,3\";x\n\"4,5\";y\n") << ';';
}

void TestStatementReaders::csvDelimiters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(char, expected);
    QCOMPARE(CsvReader::DetectDelimiter(bytes, CsvEncoding::Utf8), expected);
}

void TestStatementReaders::csvWithoutHeaderIsGuessedByShape()
{
    CsvMapping mapping;
    const StatementFile file =
        readCsv("03/01/2024,Bakery on the corner,-3.20\n15/01/2024,Refund,10.00\n", &mapping);
    QVERIFY(!mapping.firstRowIsHeader);
    QCOMPARE(mapping.dateColumn, 0);
    QCOMPARE(mapping.amountColumn, 2);
    QCOMPARE(mapping.remarkColumn, 1);
    QCOMPARE(mapping.dateFormat, QStringLiteral("d/M/yyyy"));
    QCOMPARE(file.lines.size(), 2);
    QCOMPARE(file.lines[1].date, QDate(2024, 1, 15));
    QCOMPARE(file.lines[1].sourceLine, 2);
}

// -1 marks a column left unmapped.
void TestStatementReaders::csvHeaderGuesses_data()
{
    // Columns as date, amount, income, payout, kind, category, account, remark.
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("debit and credit amounts")
        << "Date,Description,Debit Amount,Credit Amount,Balance"
        << "2024-01-01,x,3.00,,10.00" << QList<int>{0, -1, 3, 2, -1, -1, -1, 1};
    QTest::newRow("a money type is no kind")
        << "Date,Type,Money type,Category,Amount,Remark"
        << "2024-01-01,Payout,Cash,Food,3.00,x" << QList<int>{0, 4, -1, -1, 1, 3, 2, 5};
    QTest::newRow("bank codes are no kind")
        << "Transaction Date,Transaction Type,Transaction Description,Value"
        << "2024-01-01,DD,Gym,-30.00" << QList<int>{0, 3, -1, -1, -1, -1, -1, 2};
    QTest::newRow("our own export, chinese")
        << "收支,类别,账户,金额,日期,备注"
        << "支出,餐饮,现金,12.00,2024-01-01,午饭" << QList<int>{4, 3, -1, -1, 0, 1, 2, 5};
    QTest::newRow("chinese bank") << "记账日期,交易金额,余额,对方户名,摘要"
                                  << "2024-01-01,-3.00,10.00,张三,转账"
                                  << QList<int>{0, 1, -1, -1, -1, -1, -1, 4};
}

void TestStatementReaders::csvHeaderGuesses()
{
    QFETCH(QString, header);
    QFETCH(QString, row);
    QFETCH(QList<int>, columns);
    const CsvTable table =
        CsvReader::Read((header + "\n" + row + "\n").toUtf8(), CsvEncoding::Utf8, ',');
    const CsvMapping m = CsvMapping::Guess(table);
    QVERIFY(m.firstRowIsHeader);
    // The eight columns are gathered in the order given by the data's comment, so one comparison
    // checks them all.
    QCOMPARE((QList<int>{m.dateColumn, m.amountColumn, m.incomeColumn, m.payoutColumn, m.kindColumn,
                         m.categoryColumn, m.accountColumn, m.remarkColumn}),
             columns);
}

void TestStatementReaders::csvPaymentAppWithSummaryAndKindColumn()
{
    // A payment app's export: a summary above the table (longer than the table), unsigned
    // amounts with a
    // currency sign and a column saying income or payout.
    const StatementFile file = StatementReader::Read(
        write("app.csv",
              QStringLiteral("微信支付账单明细\n"
                             "起始时间：[2024-01-01 00:00:00] 终止时间：[2024-01-31 23:59:59]\n"
                             "共3笔记录\n"
                             "收入：1笔 200.00元\n"
                             "支出：1笔 12.50元\n"
                             "----------------------微信支付账单明细列表--------------------\n"
                             "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态\n"
                             "2024-01-03 12:01:22,商户消费,面包店,早餐,支出,¥12.50,零钱,支付成功\n"
                             "2024-01-05 09:00:00,转账,李四,/,收入,¥200.00,零钱,已收钱\n"
                             "2024-01-06 10:00:00,零钱提现,银行,/,/,¥50.00,零钱,提现已到账\n")
                  .toUtf8()));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 3);
    QCOMPARE(file.lines[0].sourceLine, 8);
    QCOMPARE(file.lines[0].date, QDate(2024, 1, 3));
    QCOMPARE(file.lines[0].amount, money("-12.5"));
    QCOMPARE(file.lines[0].remark, QStringLiteral("面包店"));
    QCOMPARE(file.lines[1].amount, money("200"));
    QVERIFY(file.lines[1].error.isEmpty());
    QCOMPARE(file.lines[2].error,
             QStringLiteral("Line 10: Column 5 (收/支): \"/\" says neither income nor payout."));
}

void TestStatementReaders::csvRaggedRows()
{
    const StatementFile file = readCsv(
        "Date,Text,Amount\n"
        "2024-01-01,short\n"
        "2024-01-02,Shop,1,234.00\n"
        "2024-01-03,Trailing delimiter,=\"5.00\",\n"
        "2024-01-04,Fine,6.00\n");
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 4);
    // Fewer cells, or an amount cut in two by an unquoted comma: never booked shifted.
    QVERIFY(file.lines[0].error.startsWith(QStringLiteral("Line 2:")));
    QVERIFY(file.lines[0].error.contains(QStringLiteral("2 cells")));
    QVERIFY(file.lines[1].error.startsWith(QStringLiteral("Line 3:")));
    QVERIFY(file.lines[1].error.contains(QStringLiteral("4 cells")));
    // An empty cell after the last column is what many banks write, as is ="5.00".
    QVERIFY2(file.lines[2].error.isEmpty(), qPrintable(file.lines[2].error));
    // The trailing delimiter gives an empty fourth cell, which is accepted, and the ="5.00" form
    // reads as 5.
    QCOMPARE(file.lines[2].amount, money("5"));
    QCOMPARE(file.lines[3].amount, money("6"));
}

void TestStatementReaders::csvQuoteLeftOpen()
{
    const CsvTable table = CsvReader::Read(
        "Date,Text,Amount\n"
        "2024-01-01,Fine,1.00\n"
        "2024-01-02,\"Never closed,2.00\n"
        "2024-01-03,Swallowed,3.00\n",
        CsvEncoding::Utf8, ',');
    QCOMPARE(table.rows.size(), 3);
    QCOMPARE(table.rowProblems[1], QString());
    QCOMPARE(table.sourceLines[2], 3);
    QVERIFY(table.rowProblems[2].startsWith(QStringLiteral("Line 3:")));
    QVERIFY2(table.rowProblems[2].contains(QStringLiteral("never closed")),
             qPrintable(table.rowProblems[2]));
    const StatementFile file = MapCsv(table, CsvMapping::Guess(table));
    QCOMPARE(file.lines.size(), 2);
    QVERIFY(file.lines[0].error.isEmpty());
    QCOMPARE(file.lines[1].error, table.rowProblems[2]);
}

void TestStatementReaders::csvBadCellsNameLineAndColumn()
{
    const StatementFile file = readCsv(
        "Date,Text,Amount\n"
        "2024-01-01,Fine,1.00\n"
        "2024-13-01,Bad date,2.00\n"
        "2024-01-03,Letters,12a\n"
        "2024-01-04,Nothing,0.00\n");
    QCOMPARE(file.lines.size(), 4);
    QVERIFY(file.lines[0].error.isEmpty());
    // Errors name the line, the column counted from 1 with its header, and the cell's text; month
    // 13 makes the cell no date.
    QCOMPARE(file.lines[1].error,
             QStringLiteral("Line 3: Column 1 (Date): \"2024-13-01\" is no date in the format "
                            "yyyy-MM-dd."));
    QCOMPARE(file.lines[2].error,
             QStringLiteral("Line 4: Column 3 (Amount): \"12a\" is not an amount."));
    // A zero amount is refused as well, with a message of its own.
    QVERIFY(file.lines[3].error.startsWith(QStringLiteral("Line 5: The amount is 0")));
}

// Neither header names a date, so no date column is guessed and mapping fails. Once a date column
// is set, the error asks for the missing amount, or for the income and payout columns.
void TestStatementReaders::csvMappingWithoutDateOrAmount()
{
    const CsvTable table = CsvReader::Read("Text,Other\nabc,def\n", CsvEncoding::Utf8, ',');
    CsvMapping mapping = CsvMapping::Guess(table);
    QCOMPARE(mapping.dateColumn, -1);
    QVERIFY(!MapCsv(table, mapping).error.isEmpty());
    mapping.dateColumn = 0;
    QCOMPARE(MapCsv(table, mapping).error,
             QStringLiteral("Please choose the column that holds the amount, or the columns of "
                            "income and payout."));
}

// Each of 1500 rounds applies one to eight random changes: a single delimiter, quote, line-break
// or similar byte inserted, or up to four bytes removed. The seeded generator repeats the same
// rounds on every run.
void TestStatementReaders::csvSurvivesDamagedFiles()
{
    const QByteArray sound =
        "Date,Text,Income,Payout,Type\n2024-01-03,\"A, b\",12.00,,in\n"
        "2024-01-04,C,,3.50,out\n";
    QRandomGenerator random(20240103);
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = sound;
        for (int c = 1 + random.bounded(8); c > 0; --c) {
            const int at = random.bounded(int(bytes.size()) + 1);
            if (random.bounded(2) == 0) {
                bytes.insert(at, ",;\t\"\n\r=-\xe4"[random.bounded(10)]);
            } else {
                bytes.remove(at, random.bounded(5));
            }
        }
        const StatementFile file = readCsv(bytes);
        // Whatever is offered for booking is a real day and a real amount.
        for (const StatementLine& line : file.lines) {
            QVERIFY(!line.error.isEmpty() || (line.date.isValid() && !line.amount.isZero()));
        }
    }
}

void TestStatementReaders::formats_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("name");
    QTest::addColumn<StatementFormat>("expected");
    // Content decides over the file name: an OFX header is recognised even under a .txt name.
    QTest::newRow("ofx 1") << QByteArray("OFXHEADER:100\nDATA:OFXSGML\n") << "a.txt"
                           << StatementFormat::Ofx;
    QTest::newRow("ofx 2") << QByteArray("<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>")
                           << "a.qfx" << StatementFormat::Ofx;
    // The byte order mark before "!Type:" does not hide a QIF file named .csv.
    QTest::newRow("qif") << QByteArray("\xEF\xBB\xBF!Type:Bank\n") << "a.csv"
                         << StatementFormat::Qif;
    QTest::newRow("csv") << QByteArray("Date,Amount\n") << "a.csv" << StatementFormat::Csv;
    // Only when the content is not recognisable does the name decide, and the capitalised
    // extension is still taken as OFX.
    QTest::newRow("damaged ofx by its name")
        << QByteArray("garbage") << "b.OFX" << StatementFormat::Ofx;
    // The last three rows, with content of other kinds, are refused as Unknown even though they
    // are named .csv.
    QTest::newRow("pdf named csv")
        << QByteArray("%PDF-1.7\n") << "a.csv" << StatementFormat::Unknown;
    QTest::newRow("xlsx named csv")
        << QByteArray("PK\x03\x04\x14\0", 6) << "a.csv" << StatementFormat::Unknown;
    QTest::newRow("html") << QByteArray("<html><body>") << "a.csv" << StatementFormat::Unknown;
}

void TestStatementReaders::formats()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, name);
    QFETCH(StatementFormat, expected);
    QCOMPARE(DetectStatementFormat(head, name), expected);
}

// Whitespace alone counts as an empty file; a missing file is refused with some error.
void TestStatementReaders::refusedFiles()
{
    const StatementFile empty = StatementReader::Read(write("empty.csv", "  \n"));
    QCOMPARE(empty.error, QStringLiteral("The file is empty."));
    const StatementFile other = StatementReader::Read(write("photo.csv", "\x89PNG\r\n\x1a\n"));
    QVERIFY(other.error.startsWith(QStringLiteral("The file is not a statement")));
    QVERIFY(!StatementReader::Read(m_dir.filePath("missing.csv")).error.isEmpty());

    // The limit is a parameter, so that a large file need not be written here.
    const QString large = write("large.csv", QByteArray(3000, 'x'));
    QString error;
    QVERIFY(!StatementReader::Load(large, &error, 2048));
    QVERIFY2(error.startsWith(QStringLiteral("The file is 0.0 MB large")), qPrintable(error));
    // Read with the same limit returns Load's error unchanged and no lines.
    const StatementFile refused = StatementReader::Read(large, {}, 2048);
    QCOMPARE(refused.error, error);
    QVERIFY(refused.lines.isEmpty());
}

namespace {

const char* const sgmlStatement =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<DTSERVER>20240201120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>12345678<ACCTTYPE>CHECKING"
    "</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20240101<DTEND>20240131\r\n"
    "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240105\r\n<TRNAMT>-42.17\r\n<FITID>A1\r\n"
    "<NAME>Grocery Store\r\n<MEMO>Card 1234\r\n</STMTTRN>\r\n"
    "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20240131000000[-5:EST]\r\n<TRNAMT>2500.00\r\n"
    "<FITID>A2\r\n<NAME>Payroll\r\n</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>2457.83<DTASOF>20240131</LEDGERBAL>\r\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n"
    "<CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<CCSTMTRS><CURDEF>USD<CCACCTFROM><ACCTID>4000111122223333</CCACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20240101<DTEND>20240131\r\n"
    "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240107\r\n<TRNAMT>-5.00\r\n<FITID>C1\r\n"
    "<NAME>Coffee\r\n</STMTTRN>\r\n"
    "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\r\n";

}  // namespace

void TestStatementReaders::ofxSgml()
{
    const StatementFile file = StatementReader::Read(write("bank.ofx", sgmlStatement));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 3);
    const StatementLine& grocery = file.lines[0];
    QVERIFY2(grocery.error.isEmpty(), qPrintable(grocery.error));
    // sourceLine is the line of the transaction's opening tag.
    QCOMPARE(grocery.sourceLine, 17);
    QCOMPARE(grocery.date, QDate(2024, 1, 5));
    QCOMPARE(grocery.amount, money("-42.17"));
    // NAME and MEMO are joined with " - "; the second transaction has no MEMO and keeps NAME
    // alone.
    QCOMPARE(grocery.remark, QStringLiteral("Grocery Store - Card 1234"));
    // The account's number alone: no words of any language.
    QCOMPARE(grocery.account, QStringLiteral("12345678"));
    QCOMPARE(file.lines[1].sourceLine, 25);
    // The day the bank wrote, whatever time zone it names.
    QCOMPARE(file.lines[1].date, QDate(2024, 1, 31));
    QCOMPARE(file.lines[1].amount, money("2500"));
    QCOMPARE(file.lines[1].remark, QStringLiteral("Payroll"));
    // Each statement of the file names its own account.
    QCOMPARE(file.lines[2].sourceLine, 37);
    QCOMPARE(file.lines[2].amount, money("-5"));
    QCOMPARE(file.lines[2].account, QStringLiteral("4000111122223333"));
}

void TestStatementReaders::ofxXml()
{
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
        "NEWFILEUID=\"NONE\"?>\n"
        "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><TRNUID>1</TRNUID>"
        "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n"
        "<CCSTMTRS><CURDEF>EUR</CURDEF><CCACCTFROM><ACCTID>4000111122223333</ACCTID></CCACCTFROM>\n"
        "<BANKTRANLIST><DTSTART>20240301</DTSTART><DTEND>20240331</DTEND>\n"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240302</DTPOSTED><TRNAMT>-9.99</TRNAMT>"
        "<FITID>X9</FITID><NAME>Streaming</NAME></STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20240303</DTPOSTED><TRNAMT>-1E300</TRNAMT>"
        "<FITID>X10</FITID><NAME>Huge</NAME></STMTTRN>\n"
        "<STMTTRN><TRNTYPE>DEBIT</TRNTYPE><DTPOSTED>20241301</DTPOSTED><TRNAMT>-1.00</TRNAMT>"
        "<FITID>X11</FITID><NAME>No day</NAME></STMTTRN>\n"
        "</BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n";
    const StatementFile file = StatementReader::Read(write("card.qfx", xml));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 3);
    QVERIFY2(file.lines[0].error.isEmpty(), qPrintable(file.lines[0].error));
    QCOMPARE(file.lines[0].sourceLine, 6);
    QCOMPARE(file.lines[0].date, QDate(2024, 3, 2));
    QCOMPARE(file.lines[0].amount, money("-9.99"));
    QCOMPARE(file.lines[0].remark, QStringLiteral("Streaming"));
    QCOMPARE(file.lines[1].error, QStringLiteral("Line 7: The transaction has no amount."));
    QCOMPARE(file.lines[2].error, QStringLiteral("Line 8: The transaction has no posting date."));
}

void TestStatementReaders::ofxBrokenHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Each bad header is followed by the sound body from its <OFX> tag onwards, so only the header
    // can cause the error.
    const QByteArray body =
        QByteArray(sgmlStatement).mid(QByteArray(sgmlStatement).indexOf("<OFX>"));
    // The error names the first line that breaks the header and quotes that line.
    QTest::newRow("header line without colon")
        << QByteArray("OFXHEADER:100\nDATA:OFXSGML\nVERSION 102\n\n") + body
        << "Line 3: The OFX header is damaged at \"VERSION 102\".";
    QTest::newRow("damage in a header on one line")
        << QByteArray("OFXHEADER:100 DATA:OFXSGML VERSION102\n") + body
        << "Line 1: The OFX header is damaged at \"OFXHEADER:100 DATA:OFXSGML VERSION102\".";
    QTest::newRow("not sgml") << QByteArray("OFXHEADER:100\nDATA:XLS\nVERSION:102\n\n") + body
                              << "Line 2: The OFX header is damaged at \"DATA:XLS\".";
    QTest::newRow("garbage named ofx")
        << QByteArray("hello\nworld\n") << "Line 1: The OFX header is damaged at \"hello\".";
    QTest::newRow("xml without ofx declaration")
        << QByteArray("<?xml version=\"1.0\"?>\n<OFX></OFX>\n")
        << "Line 1: The OFX header is damaged at \"<?xml version=\"1.0\"?>\".";
    QTest::newRow("no body") << QByteArray("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n")
                             << "Line 5: The OFX header is damaged at \"<OFX>\".";
}

void TestStatementReaders::ofxHeaderOnOneLine()
{
    // As some banks write it, after a byte order mark.
    QByteArray bytes(sgmlStatement);
    // The header fields are joined by spaces onto one line, and the space before the body replaces
    // the blank line.
    bytes.replace("\r\nDATA:", " DATA:").replace("\r\nVERSION:", " VERSION:");
    bytes.replace("NEWFILEUID:NONE\r\n\r\n", "NEWFILEUID:NONE ");
    const StatementFile file = ReadOfx(write("oneline.ofx", "\xEF\xBB\xBF" + bytes));
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 3);
    QVERIFY2(file.lines[0].error.isEmpty(), qPrintable(file.lines[0].error));
}

void TestStatementReaders::ofxBrokenHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // ReadOfx is called directly, so the OFX reader alone produces the error and returns no lines.
    const StatementFile file = ReadOfx(write("broken.ofx", bytes));
    QCOMPARE(file.error, expected);
    QVERIFY(file.lines.isEmpty());
}

void TestStatementReaders::ofxDamagedBodies()
{
    // libofx reads what follows a sound header: damage there may cost lines, never
    // the program, and a transaction it skips is still named.
    const QByteArray sound(sgmlStatement);
    // Changes are made only from the <OFX> tag onwards, so every round keeps a sound header.
    const int bodyStart = int(sound.indexOf("<OFX>"));
    QRandomGenerator random(20240105);
    for (int round = 0; round < 60; ++round) {
        QByteArray bytes = sound;
        for (int c = 1 + random.bounded(10); c > 0; --c) {
            // Each of 60 rounds makes one to ten changes in the body: a single byte inserted, or
            // one to ten bytes removed.
            const int at = bodyStart + random.bounded(int(bytes.size()) - bodyStart);
            if (random.bounded(2) == 0) {
                bytes.insert(at, "<>/\n\x01\xff"[random.bounded(6)]);
            } else {
                bytes.remove(at, 1 + random.bounded(10));
            }
        }
        const StatementFile file = ReadOfx(write("damaged.ofx", bytes));
        // Every result reports either a file error or at least one line, never neither.
        QVERIFY(!file.error.isEmpty() || !file.lines.isEmpty());
        for (const StatementLine& line : file.lines) {
            QVERIFY(!line.error.isEmpty() || (line.date.isValid() && !line.amount.isZero()));
        }
    }
}

void TestStatementReaders::qifBankWithAccountAndSplits()
{
    const StatementFile file = ReadQif(
        "!Option:AutoSwitch\n"
        "!Account\nNEveryday\nTBank\n^\n"
        "!Clear:AutoSwitch\n"
        "!Type:Bank \n"
        "D1/31/2024\nT-1,234.50\nPLandlord\nMJanuary rent\n"
        "LHousing:Rent/Flat\n^\n"
        "D2/ 1/2024\nT-100.00\nPSupermarket\nLFood\n"
        "SFood:Groceries\nEFruit\n$-60.00\n"
        "SHousehold\n$-40.00\n^\n"
        "D2/2'24\nU500\nPTo savings\nL[Savings]\n^\n");
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 4);
    const StatementLine& rent = file.lines[0];
    QVERIFY2(rent.error.isEmpty(), qPrintable(rent.error));
    QCOMPARE(rent.sourceLine, 8);
    QCOMPARE(rent.date, QDate(2024, 1, 31));
    QCOMPARE(rent.amount, money("-1234.50"));
    // The class after "/" in the L field is dropped, leaving "Housing:Rent".
    QCOMPARE(rent.category, QStringLiteral("Housing:Rent"));
    QCOMPARE(rent.account, QStringLiteral("Everyday"));
    QCOMPARE(rent.remark, QStringLiteral("Landlord - January rent"));
    // Splits are lines of their own; the entry's total is not booked beside them.
    QCOMPARE(file.lines[1].sourceLine, 18);
    QCOMPARE(file.lines[1].date, QDate(2024, 2, 1));
    QCOMPARE(file.lines[1].category, QStringLiteral("Food:Groceries"));
    QCOMPARE(file.lines[1].amount, money("-60"));
    // A split's remark joins the payee with the split's own memo; the second split has no memo and
    // keeps the payee alone.
    QCOMPARE(file.lines[1].remark, QStringLiteral("Supermarket - Fruit"));
    QCOMPARE(file.lines[2].category, QStringLiteral("Household"));
    QCOMPARE(file.lines[2].amount, money("-40"));
    QCOMPARE(file.lines[2].remark, QStringLiteral("Supermarket"));
    // The day in "2/ 1/2024" is padded with a space; "2'24" uses an apostrophe before a two-digit
    // year, read as 2024.
    QCOMPARE(file.lines[3].date, QDate(2024, 2, 2));
    // A bracketed transfer category keeps its brackets, and the U field supplies the amount when
    // there is no T.
    QCOMPARE(file.lines[3].category, QStringLiteral("[Savings]"));
    QCOMPARE(file.lines[3].amount, money("500"));
    for (const StatementLine& line : file.lines) {
        QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    }
}

void TestStatementReaders::qifDateOrders_data()
{
    QTest::addColumn<QByteArray>("dates");
    QTest::addColumn<QDate>("first");
    // The order is chosen for the whole file: 1/31 can only be month-first, so 3/4 reads as March
    // 4.
    QTest::newRow("month first") << QByteArray("D3/4/2024\n^\nD1/31/2024\n^\n")
                                 << QDate(2024, 3, 4);
    // Here 31/01 can only be day-first, so the first entry's 3/4 becomes April 3.
    QTest::newRow("day first over the file")
        << QByteArray("D3/4/2024\n^\nD31/01/2024\n^\n") << QDate(2024, 4, 3);
    QTest::newRow("dotted day first")
        << QByteArray("D03.04.2024\n^\nD31.01.2024\n^\n") << QDate(2024, 4, 3);
    QTest::newRow("iso") << QByteArray("D2024-03-04\n^\nD2024-01-31\n^\n") << QDate(2024, 3, 4);
    // "'05" reads as 2005, and "' 5", with a space, is still a valid year.
    QTest::newRow("apostrophe year")
        << QByteArray("D3/4'05\n^\nD1/31' 5\n^\n") << QDate(2005, 3, 4);
    QTest::newRow("two-digit year") << QByteArray("D3/4/99\n^\nD1/31/99\n^\n") << QDate(1999, 3, 4);
}

void TestStatementReaders::qifDateOrders()
{
    QFETCH(QByteArray, dates);
    QFETCH(QDate, first);
    QByteArray bytes = "!Type:Cash\n" + dates;
    // An amount is put before every "^", so each entry is complete and only its date is under
    // test.
    bytes.replace("^\n", "T-1.00\n^\n");
    const StatementFile file = ReadQif(bytes);
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 2);
    QCOMPARE(file.lines[0].date, first);
    QVERIFY2(file.lines[1].date.isValid(), qPrintable(file.lines[1].error));
}

void TestStatementReaders::qifUnknownSectionIsSkipped()
{
    const StatementFile file = ReadQif(
        "!Type:Invst\nD1/2/2024\nNBuy\nYACME\nT100\n^\n"
        "D1/3/2024\nNSell\nT50\n^\n"
        "!Type:CCard\nD1/4/2024\nT-20\nPFuel\n^\n");
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.lines.size(), 2);
    QCOMPARE(file.lines[0].sourceLine, 1);
    QCOMPARE(file.lines[0].error,
             QStringLiteral("Line 1: The section !Type:Invst holds no bank, cash or credit card "
                            "entries and is not imported (2 entries skipped)."));
    QVERIFY(file.lines[1].error.isEmpty());
    QCOMPARE(file.lines[1].amount, money("-20"));
}

void TestStatementReaders::qifFaults()
{
    // Without a "!Type:" line first, the whole file is refused and the message quotes the first
    // line.
    const StatementFile noHeader = ReadQif("D1/2/2024\nT5\n^\n");
    QCOMPARE(noHeader.error,
             QStringLiteral("Line 1: A QIF file begins with a line such as \"!Type:Bank\", but "
                            "this line reads \"D1/2/2024\"."));

    const StatementFile file = ReadQif(
        "!Type:Bank\n"
        "T5\nPNo date\n^\n"
        "D1/2/2024\nPNo amount\n^\n"
        "D13/13/2024\nT5\n^\n"
        "D1/3/2024\nT5 dollars\n^\n"
        "D1/4/2024\nT-50\nSFood\n$-30\nSFuel\n$-10\n^\n"
        "D1/5/2024\nT7\n"
        "D1/6/2024\nT8\n");
    QCOMPARE(file.lines.size(), 9);
    QCOMPARE(file.lines[0].error, QStringLiteral("Line 2: The entry has no date."));
    QCOMPARE(file.lines[1].error, QStringLiteral("Line 5: The entry has no amount."));
    QCOMPARE(file.lines[2].error, QStringLiteral("Line 8: \"13/13/2024\" is not a date."));
    QCOMPARE(file.lines[3].error, QStringLiteral("Line 11: \"5 dollars\" is not an amount."));
    QVERIFY(file.lines[4].error.isEmpty() && file.lines[5].error.isEmpty());
    // Money no split books is shown, not dropped.
    QCOMPARE(file.lines[6].amount, money("-10"));
    QCOMPARE(file.lines[6].error,
             QStringLiteral("Line 14: The splits of this entry add up to -40.00, but its total "
                            "is -50.00; the difference is in no split."));
    // A missing "^" between entries or at the end loses none of them.
    QCOMPARE(file.lines[7].amount, money("7"));
    QCOMPARE(file.lines[8].date, QDate(2024, 1, 6));
    QCOMPARE(file.lines[8].amount, money("8"));
    QVERIFY(file.lines[7].error.isEmpty() && file.lines[8].error.isEmpty());
}

// 3000 seeded rounds, each with one to eight changes: any byte inserted, up to five bytes removed,
// or a QIF marker byte inserted. Every third round replaces the file with up to 199 random bytes.
void TestStatementReaders::qifSurvivesDamagedFiles()
{
    const QByteArray sound =
        "!Type:Bank\nD1/31/2024\nT-12.50\nPShop\nLFood:Bread\n^\n"
        "D2/1/2024\nT-30\nSA\n$-10\nEx\nSB\n$-20\n^\n!Account\nNX\n^\n";
    QRandomGenerator random(20240131);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = sound;
        const int changes = 1 + random.bounded(8);
        for (int c = 0; c < changes; ++c) {
            const int at = random.bounded(int(bytes.size()) + 1);
            switch (random.bounded(3)) {
                case 0:
                    bytes.insert(at, char(random.bounded(256)));
                    break;
                case 1:
                    bytes.remove(at, random.bounded(6));
                    break;
                default:
                    bytes.insert(at, "\n^!$S'/-"[random.bounded(8)]);
                    break;
            }
        }
        if (round % 3 == 0) {
            bytes = QByteArray();
            for (int i = random.bounded(200); i > 0; --i) {
                bytes += char(random.bounded(256));
            }
        }
        const StatementFile file = ReadQif(bytes);
        // Whatever is offered for booking is a real day and a real amount.
        for (const StatementLine& line : file.lines) {
            if (line.error.isEmpty()) {
                QVERIFY(line.date.isValid());
                QVERIFY(!line.amount.isZero());
            } else {
                // Every error names the line where it arises.
                QVERIFY(line.error.startsWith(QStringLiteral("Line ")));
            }
        }
        // Each result has either a file error or at least one line.
        QVERIFY(!file.error.isEmpty() || !file.lines.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestStatementReaders)
#include "test_statementreaders.moc"
