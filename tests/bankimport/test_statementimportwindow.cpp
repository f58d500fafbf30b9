// The statement import wizard driven as a user drives it: a small CSV from the
// file dialog through its columns, the mapping and the lines to the summary, the
// same file again with every line a duplicate, refusals of unusable files, and the
// texts in Chinese.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>

#include "bankimport/ui/tfrmimportstatement.h"
#include "support/fixedclock.h"
#include "support/shownform.h"
#include "support/testledger.h"

namespace {

const QByteArray bankCsv =
    "Date,Amount,Category,Account,Remark\n"
    "2024-03-01,-12.50,Food:Groceries,Visa,Bakery\n"
    "2024-03-02,2000,Salary,Visa,March pay\n"
    "2024-03-03,12x,Food,Visa,Broken\n";

// Everything one test needs: a fixed clock, a test ledger prepared for the user admin, and a
// temporary directory for statement files, which is removed with the Household.
struct Household {
    FixedClock clock{2024, 4, 1};
    TestLedger ledger;
    // Members are built in declaration order, so this reference must stay declared after ledger;
    // declared before it, it would bind to a ledger not yet constructed.
    TSystemController& c = ledger.controller();
    QTemporaryDir files;

    // The language file is passed to the ledger; the Chinese test passes "Chinese.lan" so that
    // every form text and message comes from that file.
    explicit Household(const QString& language = "English.lan") : ledger(language)
    {
        // Cash becomes admin's default money type, which is what the mapping page is expected to
        // offer first ("Cash" in cbMoneyType0).
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        ledger.exec("update OPTIONS set cDefaultMoneyType='{CASH}' where cUserName='admin'");
        // A top-level category Salary with code 001, so that the statement's "Salary" finds an
        // existing category by name and needs no choice.
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{SALARY}','001','0','0','Salary','admin')");
        // Logging in comes after the inserts, so the session starts with the money type, option
        // and category already in place.
        ledger.logIn("admin");
    }

    // Writes the bytes under the Household's temporary directory and returns the full path that
    // chooseFile hands to the wizard.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return path;
    }

    // Counts all bookings in EXPENSE, of any user; the tests compare this count before and after
    // importing.
    int records() { return c.GetIntValue("select count(*) from EXPENSE"); }
    // Expected texts are looked up in the same language file the form reads, so the comparisons
    // hold in any language.
    QString text(const char* name) { return c.Text("ImportStatementForm", name); }
    QString message(const char* key) { return c.SystemMessage(QString::fromLatin1(key)); }
};

// Drives the import form through its widgets by object name, the way a user would, on the
// Household's controller and data directory, as admin.
class Wizard : public ShownForm<TfrmImportStatement> {
public:
    explicit Wizard(Household& home)
        : ShownForm(TfrmBaseForm::Create<TfrmImportStatement>(home.c, home.ledger.dataDir(),
                                                              QStringLiteral("admin"))),
          m_home(home)
    {
    }

    // The path is queued as the prompter's next file name before the button is clicked, so the
    // form's file question gets this path without a real dialog.
    void chooseFile(const QString& path) const
    {
        m_home.ledger.prompter().setNextFileName(path);
        click("btnSelectFile");
    }
    int page() const { return get<QTabWidget>("pcMain")->currentIndex(); }
    void next() const { click("btnNext"); }

    // A preview cell with no item reads as an empty string, so a check on a missing cell fails by
    // comparison rather than through a null pointer.
    QString previewCell(int row, int column) const
    {
        QTableWidgetItem* item = get<QTableWidget>("vtCsvPreview")->item(row, column);
        return item ? item->text() : QString();
    }
    // The lines page is a model-based view, unlike the preview table, so cells are read through
    // the model's display data.
    QString lineCell(int row, int column) const
    {
        QAbstractItemModel* model = get<QTableView>("vtLines")->model();
        return model->data(model->index(row, column)).toString();
    }

private:
    // Only a reference is held, so the Household must outlive every Wizard built on it; the first
    // test declares `home` before both wizards for this reason.
    Household& m_home;
};

}  // namespace

// QTest runs each private slot as one test; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestStatementImportWindow : public QObject {
    Q_OBJECT
private slots:
    void csvFromFileToSummaryThenAgainAsDuplicates();
    void columnsChosenByKeyShowInThePreview();
    void unusableFilesAreRefusedOnTheFirstPage_data();
    void unusableFilesAreRefusedOnTheFirstPage();
    void aTickedDuplicateIsBooked();
    void textsComeFromTheChineseFile();
};

void TestStatementImportWindow::csvFromFileToSummaryThenAgainAsDuplicates()
{
    Household home;
    const QString path = home.file("bank.csv", bankCsv);
    {
        Wizard wizard(home);
        // Next with no file chosen must show the NoFile message and nothing else; clearing
        // afterwards lets later checks see only new texts.
        wizard.next();
        QCOMPARE(home.ledger.prompter().texts(),
                 QStringList{home.message("StatementImport_NoFile")});
        home.ledger.prompter().clear();

        wizard.chooseFile(path);
        QCOMPARE(wizard.get<QLineEdit>("edtFile")->text(), path);
        // Enter, right after the file is chosen, goes on to the columns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(wizard.page(), int(TfrmImportStatement::CsvPage));
        // The columns are guessed from the header; the preview shows the rows as booked.
        QCOMPARE(wizard.get<QTableWidget>("vtCsvPreview")->rowCount(), 3);
        QCOMPARE(wizard.previewCell(0, 0), home.text("KindPayout"));
        // The preview shows the amount without its sign; the sign is carried by the kind column,
        // Payout for the -12.50 row.
        QCOMPARE(wizard.previewCell(0, 2), QString("12.50"));
        QCOMPARE(wizard.previewCell(1, 0), home.text("KindIncome"));
        QVERIFY(wizard.previewCell(2, 6).contains("4"));  // the bad row names its line

        wizard.next();
        QCOMPARE(wizard.page(), int(TfrmImportStatement::MappingPage));
        auto* categories = wizard.get<QTableWidget>("vtCategories");
        // Two rows, one for each readable row's category; the broken row adds none.
        QCOMPARE(categories->rowCount(), 2);
        // Salary exists; Food:Groceries waits for a choice.
        QCOMPARE(wizard.get<QComboBox>("cbCategory1")->currentText(), QString("Salary"));
        QCOMPARE(wizard.get<QComboBox>("cbCategory0")->currentText(), home.text("NotMapped"));
        QCOMPARE(wizard.get<QComboBox>("cbMoneyType0")->currentText(), QString("Cash"));
        // Create all sets every unmapped category to the "create" choice, whose text is
        // CreateCategory with its %s replaced by the category's name.
        wizard.click("btnCreateAll");
        QCOMPARE(wizard.get<QComboBox>("cbCategory0")->currentText(),
                 home.text("CreateCategory").replace("%s", "Food:Groceries"));

        wizard.next();
        QCOMPARE(wizard.page(), int(TfrmImportStatement::LinesPage));
        QCOMPARE(wizard.get<QTableView>("vtLines")->model()->rowCount(), 3);
        // section("%s", 0, 0) keeps the part of StatusError before its placeholder, so only the
        // fixed start is compared and the fault's wording may vary.
        QVERIFY(wizard.lineCell(2, 8).startsWith(home.text("StatusError").section("%s", 0, 0)));
        QCOMPARE(wizard.get<QLabel>("lbCounts")->text(),
                 "2 to book, 0 duplicates, 0 not mapped, 1 with errors, 0 over a budget limit");
        // Nothing is booked until the question on the lines page is answered yes.
        QCOMPARE(home.records(), 0);

        // Declining the question books nothing and stays.
        wizard.next();
        QCOMPARE(wizard.page(), int(TfrmImportStatement::LinesPage));
        QCOMPARE(home.records(), 0);
        // The queued yes answers the next question, so this Next books and moves to the summary.
        home.ledger.prompter().answerNext(true);
        wizard.next();
        QCOMPARE(wizard.page(), int(TfrmImportStatement::SummaryPage));
        const QString summary = wizard.get<QLabel>("lbSummary")->text();
        // Only the beginning of the summary is fixed; QVERIFY2 prints the whole text when it does
        // not match.
        QVERIFY2(summary.startsWith("Lines booked: 2\nLines skipped: 1\nDuplicates found: 0\n"
                                    "Categories created: 2\n"),
                 qPrintable(summary));
        QVERIFY(!wizard.get<QPushButton>("btnNext")->isVisible());
        QCOMPARE(home.records(), 2);
        QCOMPARE(home.c.GetTextValue("select b.cCode from EXPENSE a join EXPENSETYPE b on "
                                     "a.cExpenseTypeId=b.Id where a.cRemark='Bakery'"),
                 QString("001001"));
    }
    // Cleared so that the check after the second import sees only its own message.
    home.ledger.prompter().clear();
    // A fresh form on the same ledger, so the two bookings and the remembered mapping from the
    // first import are both in place.
    Wizard again(home);
    again.chooseFile(path);
    // Two steps: from the file page to the columns, then to the mapping.
    again.next();
    again.next();
    // The mapping of the first import is remembered.
    QCOMPARE(again.get<QComboBox>("cbCategory0")->currentText(), QString("Food:Groceries"));
    again.next();
    // The two lines booked before are now found as duplicates, and the bad row is still an error,
    // which leaves nothing to book.
    QCOMPARE(again.get<QLabel>("lbCounts")->text(),
             "0 to book, 2 duplicates, 0 not mapped, 1 with errors, 0 over a budget limit");
    // With nothing to book, Next shows the NothingToBook message and asks no question, and the
    // count of records stays at 2.
    again.next();
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.message("StatementImport_NothingToBook")});
    QCOMPARE(home.records(), 2);
}

void TestStatementImportWindow::columnsChosenByKeyShowInThePreview()
{
    Household home;
    Wizard wizard(home);
    // Semicolons, decimal commas and day-first dates, as many European banks write.
    wizard.chooseFile(home.file("bank.csv",
                                "Datum;Betrag;Text\n"
                                "01.03.2024;-1.234,50;Miete\n"
                                "02.03.2024;99,00;Zins\n"));
    wizard.next();
    // Detection picks the semicolon, the combo's second entry.
    QCOMPARE(wizard.get<QComboBox>("cbDelimiter")->currentIndex(), 1);
    QComboBox* remark = wizard.get<QComboBox>("cbRemarkColumn");
    remark->setFocus();
    // Choose "Column 3: Text" by typing, as a user picks from a focused combo box.
    QTest::keyClick(remark, Qt::Key_End);
    // The item data is the zero-based column, so "Column 3" holds 2.
    QCOMPARE(remark->currentData().toInt(), 2);
    QCOMPARE(wizard.previewCell(0, 5), QString("Miete"));
    QComboBox* decimal = wizard.get<QComboBox>("cbDecimal");
    decimal->setFocus();
    // End selects the decimal combo's last entry; the later check that -1.234,50 reads as 1234.50
    // requires that entry to be the comma.
    QTest::keyClick(decimal, Qt::Key_End);
    QComboBox* format = wizard.get<QComboBox>("cbDateFormat");
    format->setFocus();
    // Ctrl+A selects the editable combo's guessed format, so the typed pattern replaces it instead
    // of being appended to it.
    QTest::keyClick(format->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(format->lineEdit(), "dd.MM.yyyy");
    QComboBox* amount = wizard.get<QComboBox>("cbAmountColumn");
    // The amount column is set only if the guess missed it. Home and two Downs land on index 2,
    // which must carry column data 1, so the list starts with one entry that is not a column.
    if (amount->currentData().toInt() != 1) {
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Home);
        QTest::keyClick(amount, Qt::Key_Down);
        QTest::keyClick(amount, Qt::Key_Down);
    }
    QComboBox* date = wizard.get<QComboBox>("cbDateColumn");
    // Home and one Down land on index 1, which carries data 0, the first column.
    if (date->currentData().toInt() != 0) {
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClick(date, Qt::Key_Down);
    }
    // The day-first date is shown in ISO order, and -1.234,50 as 1234.50, with its sign moved into
    // the kind column.
    QCOMPARE(wizard.previewCell(0, 1), QString("2024-03-01"));
    QCOMPARE(wizard.previewCell(0, 2), QString("1234.50"));
    QCOMPARE(wizard.previewCell(0, 0), home.text("KindPayout"));
    QCOMPARE(wizard.previewCell(1, 2), QString("99.00"));
    QCOMPARE(wizard.previewCell(1, 6), home.text("StatusReady"));
}

void TestStatementImportWindow::unusableFilesAreRefusedOnTheFirstPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // The picture's length is given explicitly because the bytes contain nul characters, at which
    // QByteArray's constructor from a plain char pointer would stop.
    QTest::newRow("empty") << "empty.csv" << QByteArray();
    QTest::newRow("a picture") << "photo.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("an OFX with a broken header")
        << "bank.ofx" << QByteArray("OFXHEADER:100\nDATA:OFXSGML\n<OFX><BANKMSGSRSV1><STMTTRN>");
}

void TestStatementImportWindow::unusableFilesAreRefusedOnTheFirstPage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    Household home;
    Wizard wizard(home);
    wizard.chooseFile(home.file(name, content));
    wizard.next();
    // A refused file keeps the wizard on the file page, with exactly one warning whose fixed start
    // is the Unreadable message before its %s.
    QCOMPARE(wizard.page(), int(TfrmImportStatement::FilePage));
    QCOMPARE(home.ledger.prompter().shown().size(), 1);
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QVERIFY(home.ledger.prompter().texts().first().startsWith(
        home.message("StatementImport_Unreadable").section("%s", 0, 0)));
    QCOMPARE(home.records(), 0);
}

void TestStatementImportWindow::aTickedDuplicateIsBooked()
{
    Household home;
    // A booking with the same date, amount, money type and remark as the statement's salary row,
    // so that row is found as a duplicate.
    home.ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
        "fMoney,dDate,cRemark,cUserName) values('{R}','0','{SALARY}','001','{CASH}',"
        "2000,'2024-03-02','March pay','admin')");
    Wizard wizard(home);
    wizard.chooseFile(home.file("bank.csv", bankCsv));
    // Three steps, from the file page to the lines page.
    wizard.next();
    wizard.next();
    wizard.next();
    auto* lines = wizard.get<QTableView>("vtLines");
    QCOMPARE(wizard.lineCell(1, 8), home.text("StatusDuplicate"));
    // Select the duplicate's row, go to its box and tick it with the space bar.
    const QRect cell = lines->visualRect(lines->model()->index(1, 1));
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // After the click selects row 1, Home moves the current cell to column 0, where the check box
    // is, and Space toggles it.
    QTest::keyClick(lines, Qt::Key_Home);
    QTest::keyClick(lines, Qt::Key_Space);
    QCOMPARE(lines->model()->data(lines->model()->index(1, 0), Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    // A ticked duplicate counts as ready to book.
    QCOMPARE(wizard.lineCell(1, 8), home.text("StatusReady"));
    home.ledger.prompter().answerNext(true);
    wizard.next();
    // Food:Groceries is still unmapped: only the ticked salary is booked.
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where cRemark='March pay'"), 2);
    // The only new record is the ticked salary line, added to the booking inserted before the
    // import.
    QCOMPARE(home.records(), 2);
}

void TestStatementImportWindow::textsComeFromTheChineseFile()
{
    Household home("Chinese.lan");
    Wizard wizard(home);
    // The window title comes from the Chinese language file as well.
    QCOMPARE(wizard.form->windowTitle(), QString("导入对账单"));
    wizard.chooseFile(home.file("bank.csv", bankCsv));
    wizard.next();
    QCOMPARE(wizard.previewCell(0, 0), QString("支出"));
    wizard.next();
    // Creating all categories leaves nothing unmapped, as in the English flow, so the counts line
    // matches it.
    wizard.click("btnCreateAll");
    wizard.next();
    QCOMPARE(wizard.get<QLabel>("lbCounts")->text(),
             QString("可入账 2 条，重复 0 条，未对应 0 条，有错误 1 条，超出预算 0 条"));
    // The "(&I)" keeps the button's keyboard mnemonic inside the translated text.
    QCOMPARE(wizard.get<QPushButton>("btnNext")->text(), QString("导入(&I)"));
}

QTEST_MAIN(TestStatementImportWindow)
#include "test_statementimportwindow.moc"
