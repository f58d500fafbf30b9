// The spreadsheet export over a real ledger: the BIFF2 cells of the .xls file
// read back record by record, the .xlsx and .csv files read back row by row, the
// row limits, overwriting, failures that must leave the chosen name alone, and
// the export command as the record lists run it.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "biffsheet.h"
#include "core/systemcontroller.h"
#include "csvsheet.h"
#include "ledger/gbkcodec.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordlistquery.h"
#include "stats/exportcommand.h"
#include "stats/exporterror.h"
#include "stats/exportformat.h"
#include "stats/txlswriter.h"
#include "support/testledger.h"
#include "xlsxsheet.h"

namespace {

// Ten characters that GbkCodec turns into twenty bytes, as the label size check in the xls test
// and the label rows below rely on.
const QString chineseRemark = QStringLiteral("一二三四五六七八九十");
// Tab, comma, double quotes, CR LF, semicolon and a control character: each must come back
// unchanged from the xls, xlsx and csv files.
const QString awkwardRemark = QStringLiteral("tab\there, \"quoted\"\r\nnext line; a,b \a");

// admin's ledger with a payout category Food, an income category Salary and the
// money type Cash, in the language of `languageFile`.
struct Books {
    // Members are built in declaration order, so isChinese is set before the body reads it, and
    // ledger exists before c is bound to its controller.
    explicit Books(const QString& languageFile = QStringLiteral("English.lan"))
        : isChinese(languageFile.startsWith("Chinese")),
          ledger(languageFile),
          c(ledger.controller())
    {
        // The stored language is written before logIn, and every name inserted below follows
        // chinese(), so the exported names match the chosen language file.
        ledger.exec("update OPTIONS set cLanuage=? where cUserName='admin'",
                    {isChinese ? "Chinese" : "English"});
        ledger.logIn("admin");
        // '{CASH}' is the cMoneyType that book() puts on every record.
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}',?,'admin')",
                    {chinese() ? "现金" : "Cash"});
        // cType '1' marks the payout category that payout() books against; the Salary row below
        // uses '0' for income() and shares the code '001'.
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{FOOD}','001','0','1',?,'admin')",
            {chinese() ? "餐饮" : "Food"});
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{PAY}','001','0','0',?,'admin')",
            {chinese() ? "工资" : "Salary"});
    }

    bool chinese() const { return isChinese; }

    void payout(const QVariant& amount, const QString& date, const QString& remark = QString())
    {
        book("1", "{FOOD}", amount, date, remark);
    }
    void income(const QVariant& amount, const QString& date, const QString& remark = QString())
    {
        book("0", "{PAY}", amount, date, remark);
    }
    // Every record gets a fresh Id, the code '001', the money type '{CASH}' and the same fixed
    // InputDate, so only type, category, amount, date and remark vary.
    void book(const QString& type, const QString& category, const QVariant& amount,
              const QString& date, const QString& remark)
    {
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
            "fMoney,dDate,cRemark,cUserName,InputDate) values(?,?,?,'001','{CASH}',?,?,?,"
            "'admin','2008-03-15 10:00:00')",
            {TSystemController::NewId(), type, category, amount, date, remark});
    }
    // `count` payouts of 1.25, all on one day, in one statement.
    void manyPayouts(int count)
    {
        // The recursive CTE counts i from 1 up to count and inserts ids 'R1'..'Rcount' with
        // remarks 'row 1'..; count 3 gives R1, R2, R3. The seed row is always produced, so count 0
        // still inserts one payout.
        ledger.exec(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
            "fMoney,dDate,cRemark,cUserName,InputDate) select 'R'||i,'1','{FOOD}','001',"
            "'{CASH}',1.25,'2008-03-01','row '||i,'admin','2008-03-15 10:00:00' from n",
            {count});
    }

    // The main window's list query over all of admin's records, newest first.
    std::unique_ptr<QSqlQuery> list()
    {
        // Only the user is filtered, so every record of admin is listed; Descending puts the
        // latest date first.
        RecordFilter filter;
        filter.userName = "admin";
        return RecordListQuery(c).Open(filter, Qt::DescendingOrder);
    }

    // Writes the list to `name` (its extension picks the format).
    void write(const QString& name, QList<ExportColumn> columns = {})
    {
        auto query = list();
        // The query is moved onto its first record before Write gets it. On an empty list QVERIFY
        // fails and returns from this helper only, so nothing is written.
        QVERIFY(query->next());
        // An empty column list falls back to the command's own record columns.
        ExportCommand::Write(*query, name, -1,
                             columns.isEmpty() ? ExportCommand(c).RecordColumns() : columns);
    }

    // The first six MainForm column titles of the current language, the header row every exported
    // sheet is compared with.
    QStringList titles() const
    {
        QStringList texts;
        for (const LanguageColumn& column : c.LanguageRoot()->columns("MainForm")) {
            texts.append(column.title);
        }
        return texts.mid(0, 6);
    }

    const bool isChinese;
    TestLedger ledger;
    TSystemController& c;
};

QByteArray contentsOf(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden files are listed too, so a dot-named leftover temporary file would show up in the
    // checks.
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
}

QDate fromSerial(double serial)
{
    // Spreadsheet day serials count from 1899-12-30 and the fraction is dropped: serial 1 gives
    // 1899-12-31, and 2.9 gives 1900-01-01.
    return QDate(1899, 12, 30).addDays(qint64(serial));
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void xlsHoldsTheListAsBiffCells();
    void labelsAreCutWithoutSplittingACharacter_data();
    void labelsAreCutWithoutSplittingACharacter();
    void onlyTheXlsFormatStopsAt65535Records();
    void xlsxAndCsvHoldTheSameRowsInChinese();
    void overwritingALongerFileLeavesOnlyTheNewRows_data();
    void overwritingALongerFileLeavesOnlyTheNewRows();
    void aFailedExportLeavesTheChosenNameAlone_data();
    void aFailedExportLeavesTheChosenNameAlone();
    void theNameOrTheChosenFilterPicksTheFormat_data();
    void theNameOrTheChosenFilterPicksTheFormat();
    void theCommandAsksForANameOnlyWhenThereAreRecords();
};

void TestExport::xlsHoldsTheListAsBiffCells()
{
    Books books;
    // Dates fall from 03-05 down to 03-02, so the newest-first list keeps this insertion order as
    // rows 1 to 4.
    books.payout(1234.5, "2008-03-05", chineseRemark);
    // 300 bytes, longer than a label may hold; row 2 must keep only 255.
    books.payout(100, "2008-03-04", QString(300, QLatin1Char('x')));
    books.income(2000, "2008-03-03", awkwardRemark);
    // A remark of blanks only must be kept as it is, not trimmed away.
    books.payout(0.1, "2008-03-02", "   ");
    QTemporaryDir dir;
    const QString name = dir.filePath("list.xls");
    books.write(name);

    BiffSheet sheet;
    QVERIFY(sheet.ReadFile(name));
    QCOMPARE(sheet.records.first().type, quint16(0x0809));
    // The first record is pinned byte for byte, as are the next two; any change to the sheet's
    // leading records fails here.
    QCOMPARE(sheet.records.first().data, QByteArray("\x00\x00\x10\x00\x00\x00", 6));
    // Calc and other programs read LABEL bytes in the announced code page.
    QCOMPARE(sheet.records.at(1).type, quint16(0x0042));
    QCOMPARE(sheet.records.at(1).data, QByteArray("\xA8\x03", 2));
    QCOMPARE(sheet.records.at(2).type, quint16(0x0000));
    QCOMPARE(sheet.records.at(2).data, QByteArray("\x00\x00\xFF\xFF\x00\x00\x64\x00", 8));
    QCOMPARE(sheet.records.last().type, quint16(0x000A));
    // The last record must have this type and an empty body, which the overwrite test checks
    // again.
    QVERIFY(sheet.records.last().data.isEmpty());

    // Row 0 holds the titles and rows 1 to 4 the four records.
    QCOMPARE(sheet.LastRow(), 4);
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(sheet.Text(0, column), books.titles().at(column));
    }
    // Newest first, as the list statement orders them.
    QCOMPARE(sheet.Text(1, 0), QStringLiteral("Payout"));
    QCOMPARE(sheet.Text(1, 1), QStringLiteral("Food"));
    QCOMPARE(sheet.Text(1, 2), QStringLiteral("Cash"));
    // The amount is a numeric cell read through number, not a label.
    QCOMPARE(sheet.At(1, 3)->type, quint16(0x0003));
    QCOMPARE(sheet.At(1, 3)->number, 1234.5);
    QCOMPARE(sheet.Text(1, 4), QStringLiteral("2008-03-05"));
    // Twenty label bytes for ten characters, which Text decodes back to the full remark.
    QCOMPARE(sheet.At(1, 5)->label.size(), 20);
    QCOMPARE(sheet.Text(1, 5), chineseRemark);
    // A whole amount is stored by SQLite as an integer; it is still an amount.
    QCOMPARE(sheet.At(2, 3)->type, quint16(0x0003));
    QCOMPARE(sheet.At(2, 3)->number, 100.0);
    QCOMPARE(sheet.At(2, 5)->label, QByteArray(255, 'x'));
    QCOMPARE(sheet.Text(3, 0), QStringLiteral("Income"));
    // Tab, quotes, CR LF and the control character all survive as label text.
    QCOMPARE(sheet.Text(3, 5), awkwardRemark);
    QCOMPARE(sheet.At(4, 3)->number, 0.1);
    QCOMPARE(sheet.At(4, 5)->label, QByteArray("   "));
    // No temporary file stays behind.
    QCOMPARE(entriesOf(dir.path()), QStringList{"list.xls"});
}

void TestExport::labelsAreCutWithoutSplittingACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    const QString han = QStringLiteral("汉");
    const QByteArray hanBytes = GbkCodec::encode(han);
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("blanks are kept") << QStringLiteral("  ") << QByteArray("  ");
    QTest::newRow("ten Chinese characters, twenty bytes")
        << chineseRemark << GbkCodec::encode(chineseRemark);
    QTest::newRow("255 bytes stay whole") << QString(255, 'a') << QByteArray(255, 'a');
    QTest::newRow("300 bytes are cut to 255") << QString(300, 'a') << QByteArray(255, 'a');
    // If each character is two bytes, 127 of them make 254 bytes and the 128th would take bytes
    // 255 and 256, past the 255 limit, so it is dropped.
    QTest::newRow("a character that would end at byte 256 is left out")
        << han.repeated(150) << hanBytes.repeated(127);
    QTest::newRow("one byte in front: the last character fits")
        << QStringLiteral("a") + han.repeated(150) << QByteArray("a") + hanBytes.repeated(127);
}

void TestExport::labelsAreCutWithoutSplittingACharacter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(TXLSWriter::LabelBytes(text), bytes);
}

void TestExport::onlyTheXlsFormatStopsAt65535Records()
{
    Books books;
    // 70000 is more than 65535, so the xls file is cut while the xlsx and csv files are not.
    books.manyPayouts(70000);
    QTemporaryDir dir;
    books.write(dir.filePath("all.xls"));
    books.write(dir.filePath("all.xlsx"));
    books.write(dir.filePath("all.csv"));

    BiffSheet xls;
    QVERIFY(xls.ReadFile(dir.filePath("all.xls")));
    // 65535 records plus the title row make 65536 rows, each of six cells.
    QCOMPARE(xls.LastRow(), 65535);
    QCOMPARE(xls.RowCount(), 65536);
    QCOMPARE(xls.cells.size(), 65536 * 6);
    XlsxSheet xlsx;
    QVERIFY(xlsx.ReadFile(dir.filePath("all.xlsx")));
    // Row 70000 is the last record, since row 0 holds the titles.
    QCOMPARE(xlsx.LastRow(), 70000);
    QCOMPARE(xlsx.cells.value({70000, 3}).number, 1.25);
    CsvSheet csv;
    QVERIFY(csv.ReadFile(dir.filePath("all.csv")));
    // 70000 record lines plus one header line.
    QCOMPARE(csv.rows.size(), 70001);
    QCOMPARE(csv.rows.last().at(3), QStringLiteral("1.25"));
}

void TestExport::xlsxAndCsvHoldTheSameRowsInChinese()
{
    Books books(QStringLiteral("Chinese.lan"));
    books.payout(1234.5, "2008-03-05", chineseRemark);
    // A leap day, which the xlsx date serial must turn back into exactly this date.
    books.income(100, "2008-02-29", awkwardRemark);
    books.payout(0.1, "2008-01-31", QString(300, QLatin1Char('y')));
    QTemporaryDir dir;
    books.write(dir.filePath("list.xlsx"));
    books.write(dir.filePath("list.csv"));
    // The csv keeps amounts as text with two decimals; the xlsx keeps amounts and dates as
    // numbers, so only columns 0, 1, 2 and 5 are compared as text.
    const QList<QStringList> expected = {
        books.titles(),
        {"支出", "餐饮", "现金", "1234.50", "2008-03-05", chineseRemark},
        {"收入", "工资", "现金", "100.00", "2008-02-29", awkwardRemark},
        {"支出", "餐饮", "现金", "0.10", "2008-01-31", QString(300, QLatin1Char('y'))},
    };
    // Guards against empty titles, which would let a missing header row still match.
    QVERIFY(!expected.first().first().isEmpty());

    CsvSheet csv;
    QVERIFY(csv.ReadFile(dir.filePath("list.csv")));
    QVERIFY(csv.hadByteOrderMark);
    QCOMPARE(csv.rows, expected);

    XlsxSheet xlsx;
    QVERIFY(xlsx.ReadFile(dir.filePath("list.xlsx")));
    QCOMPARE(xlsx.LastRow(), 3);
    for (int row = 0; row < expected.size(); ++row) {
        for (int column : {0, 1, 2, 5}) {
            QCOMPARE(xlsx.Text(row, column), expected.at(row).at(column));
        }
        // Row 0 is the header and has no numeric cells.
        if (row == 0) {
            continue;
        }
        const XlsxSheet::Cell amount = xlsx.cells.value({row, 3});
        QVERIFY(amount.isNumber);
        // The stored double is formatted to two decimals before comparing, so 0.1 reads as "0.10".
        QCOMPARE(QString::number(amount.number, 'f', 2), expected.at(row).at(3));
        const XlsxSheet::Cell date = xlsx.cells.value({row, 4});
        QVERIFY(date.isNumber);
        QCOMPARE(fromSerial(date.number).toString(Qt::ISODate), expected.at(row).at(4));
        // Amounts and dates each carry a non-zero style of their own, backed by the 0.00 and
        // yyyy-mm-dd number formats in the styles part.
        QVERIFY(amount.style != 0 && date.style != 0 && amount.style != date.style);
    }
    const QByteArray styles = xlsx.Part("xl/styles.xml");
    QVERIFY(styles.contains("formatCode=\"0.00\""));
    QVERIFY(styles.contains("formatCode=\"yyyy-mm-dd\""));
}

void TestExport::overwritingALongerFileLeavesOnlyTheNewRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xls") << "old.xls";
    QTest::newRow("xlsx") << "old.xlsx";
    QTest::newRow("csv") << "old.csv";
}

void TestExport::overwritingALongerFileLeavesOnlyTheNewRows()
{
    QFETCH(QString, name);
    Books books;
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    // 3000 records make the first file much longer than the second, which holds one record.
    books.manyPayouts(3000);
    books.write(fileName);
    const qint64 longer = QFileInfo(fileName).size();
    // Leaves only the first generated record, whose remark is 'row 1'.
    books.ledger.exec("delete from EXPENSE where Id<>'R1'");
    books.write(fileName);

    // A write that reused the old file without truncating it would keep at least the old length.
    QVERIFY(QFileInfo(fileName).size() < longer);
    if (name.endsWith(".xls")) {
        BiffSheet sheet;
        QVERIFY(sheet.ReadFile(fileName));
        QCOMPARE(sheet.LastRow(), 1);
        // The file still ends with the closing record, not with remnants of the older rows.
        QCOMPARE(sheet.records.last().type, quint16(0x000A));
    } else if (name.endsWith(".xlsx")) {
        XlsxSheet sheet;
        QVERIFY(sheet.ReadFile(fileName));
        QCOMPARE(sheet.LastRow(), 1);
    } else {
        CsvSheet sheet;
        QVERIFY(sheet.ReadFile(fileName));
        QCOMPARE(sheet.rows.size(), 2);
        QCOMPARE(sheet.rows.last().last(), QStringLiteral("row 1"));
    }
    // Only the target file remains; no temporary file is left beside it.
    QCOMPARE(entriesOf(dir.path()), QStringList{name});
}

void TestExport::aFailedExportLeavesTheChosenNameAlone_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("xls") << ".xls";
    QTest::newRow("xlsx") << ".xlsx";
    QTest::newRow("csv") << ".csv";
}

void TestExport::aFailedExportLeavesTheChosenNameAlone()
{
    QFETCH(QString, extension);
    Books books;
    books.manyPayouts(10);
    QTemporaryDir dir;

    const QString inMissingFolder = dir.filePath("missing/list" + extension);
    QVERIFY_THROWS_EXCEPTION(ExportError, books.write(inMissingFolder));
    // The failed write must not create the missing folder.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));

    // A failure half-way keeps the earlier file as it was, and no remnant.
    const QString earlier = dir.filePath("earlier" + extension);
    books.write(earlier);
    const QByteArray before = contentsOf(earlier);
    QList<ExportColumn> columns = ExportCommand(books.c).RecordColumns();
    // A column on a field the list query does not have makes the write fail after it has started.
    columns.append({"Lost", "cNoSuchField", false});
    QVERIFY_THROWS_EXCEPTION(ExportError, books.write(earlier, columns));
    QCOMPARE(contentsOf(earlier), before);
    QCOMPARE(entriesOf(dir.path()), QStringList{"earlier" + extension});

    // A name that is taken by a folder cannot become the file.
    QVERIFY(QDir(dir.path()).mkdir("taken" + extension));
    QVERIFY_THROWS_EXCEPTION(ExportError, books.write(dir.filePath("taken" + extension)));
    // The folder is left in place and no file appears beside it.
    QVERIFY(QFileInfo(dir.filePath("taken" + extension)).isDir());
    QCOMPARE(entriesOf(dir.path()), QStringList{"earlier" + extension});
}

void TestExport::theNameOrTheChosenFilterPicksTheFormat_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("kind");
    const int xls = int(ExportFormat::Kind::Xls);
    const int xlsx = int(ExportFormat::Kind::Xlsx);
    const int csv = int(ExportFormat::Kind::Csv);
    // Filter -1 means no choice and gives .xls, 1 gives .xlsx and 2 gives .csv when the name has
    // no extension.
    QTest::newRow("no extension, no choice") << "/a/list" << -1 << "/a/list.xls" << xls;
    QTest::newRow("no extension, xlsx chosen") << "/a/list" << 1 << "/a/list.xlsx" << xlsx;
    QTest::newRow("no extension, csv chosen") << "/a/list" << 2 << "/a/list.csv" << csv;
    // A known extension is matched without regard to case, kept as typed, and wins over the
    // filter.
    QTest::newRow("upper-case .XLS kept") << "/a/LIST.XLS" << 2 << "/a/LIST.XLS" << xls;
    QTest::newRow("the name beats the filter") << "/a/list.csv" << 0 << "/a/list.csv" << csv;
    QTest::newRow(".Xlsx is xlsx") << "/a/list.Xlsx" << 0 << "/a/list.Xlsx" << xlsx;
    // With filter 0 an unknown extension is kept and .xls is appended after it.
    QTest::newRow("another extension") << "/a/list.txt" << 0 << "/a/list.txt.xls" << xls;
}

void TestExport::theNameOrTheChosenFilterPicksTheFormat()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, fileName);
    QFETCH(int, kind);
    const ExportFormat format(chosen, filter);
    QCOMPARE(format.FileName(), fileName);
    QCOMPARE(int(format.FormatKind()), kind);
}

void TestExport::theCommandAsksForANameOnlyWhenThereAreRecords()
{
    Books books;
    QTemporaryDir dir;
    RecordingPrompter& prompter = books.ledger.prompter();

    // An empty list asks nothing: the name handed here is taken by the next export.
    prompter.setNextFileName(dir.filePath("first"));
    books.c.ExportQuery(*books.list());
    QVERIFY(entriesOf(dir.path()).isEmpty());

    books.payout(12.5, "2008-03-05");
    auto query = books.list();
    // The query is drained to its end, yet the export below still writes the record.
    while (query->next()) {
    }
    books.c.ExportQuery(*query);
    // The bare name "first" gets the default .xls extension.
    QCOMPARE(entriesOf(dir.path()), QStringList{"first.xls"});
    BiffSheet sheet;
    QVERIFY(sheet.ReadFile(dir.filePath("first.xls")));
    QCOMPARE(sheet.At(1, 3)->number, 12.5);

    // Cancelling the dialog writes nothing; a missing folder is reported by name.
    books.c.ExportQuery(*books.list());
    const QString missing = dir.filePath("gone/list.csv");
    prompter.setNextFileName(missing);
    books.c.ExportQuery(*books.list());
    // Only one message was shown in the whole test: the empty export, the first write and the
    // cancelled export showed none.
    QCOMPARE(prompter.shown().size(), 1);
    QCOMPARE(prompter.shown().first().kind, RecordingPrompter::Kind::Error);
    QVERIFY(prompter.shown().first().text.contains(QDir::toNativeSeparators(missing)));
    // The message must begin with the Export_WriteError text up to its %s, where the native file
    // name is put.
    QVERIFY(prompter.shown().first().text.startsWith(
        books.c.SystemMessage("Export_WriteError").section("%s", 0, 0)));
    QCOMPARE(entriesOf(dir.path()), QStringList{"first.xls"});
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
