// The import wizard driven headless: its choice page, the refusals of an
// incomplete choice, and an import run from the keyboard and mouse into a fresh
// ledger, which the menu command then refuses to repeat.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "backup/ui/tfrmimport.h"
#include "legacysource.h"
#include "support/fixedclock.h"
#include "support/shownform.h"
#include "support/testledger.h"

namespace {

// A ledger with admin logged in and a clock fixed at 2008-03-15, plus a lookup of system messages.
struct FreshInstallation {
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    TSystemController& c = ledger.controller();
    FreshInstallation() { ledger.logIn("admin"); }
    QString message(const char* key) { return c.SystemMessage(QString::fromLatin1(key)); }
};

// Creates the import form and sets the Access-reading helper's path from MDB_HELPER.
std::unique_ptr<TfrmImport> importForm(FreshInstallation& home)
{
    auto form = TfrmBaseForm::Create<TfrmImport>(home.c, home.ledger.dataDir());
    form->Import().MdbHelper = QStringLiteral(MDB_HELPER);
    return form;
}

class Wizard : public ShownForm<TfrmImport> {
public:
    // ShownForm holds the form and clicks its children by name.
    explicit Wizard(FreshInstallation& home) : ShownForm(importForm(home)), m_home(home) {}

    void chooseFile(const QString& path) const
    {
        // The next file dialog returns this path, then the select button opens it.
        m_home.ledger.prompter().setNextFileName(path);
        click("btnSelectFile");
    }

private:
    FreshInstallation& m_home;
};

}  // namespace

class TestImportForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheChoiceWithNoSourceChosen();
    void nextAsksForTheSourceThenForTheFile();
    void importFillsTheLedgerAndTheCommandRefusesASecondOne();
};

void TestImportForm::opensOnTheChoiceWithNoSourceChosen()
{
    FreshInstallation home;
    Wizard wizard(home);
    QCOMPARE(wizard.form->windowTitle(), home.c.Text("ImportForm", "Caption"));
    // The wizard starts on its first page.
    QCOMPARE(wizard.get<QTabWidget>("pcMain")->currentIndex(), 0);
    // No source is chosen at the start.
    for (const char* name : {"rbFrom20", "rbFrom10", "rbFromDailyExpense"}) {
        QVERIFY2(!wizard.get<QRadioButton>(name)->isChecked(), name);
    }
    // Listed top to bottom: 2.0, 1.0, the daily-expense program.
    QVERIFY(wizard.get<QRadioButton>("rbFrom20")->y() < wizard.get<QRadioButton>("rbFrom10")->y());
    QVERIFY(wizard.get<QRadioButton>("rbFrom10")->y() <
            wizard.get<QRadioButton>("rbFromDailyExpense")->y());
    // The file button stays disabled until a source is chosen, and the path field is read-only.
    QVERIFY(!wizard.get<QPushButton>("btnSelectFile")->isEnabled());
    QVERIFY(wizard.get<QLineEdit>("edtDataFile")->isReadOnly());
    // The first page shows no Previous button, and Next is labelled as the start of the import.
    QVERIFY(!wizard.get<QPushButton>("btnPrev")->isVisible());
    QCOMPARE(wizard.get<QPushButton>("btnNext")->text(),
             home.c.Text("ImportForm", "BeginImportCaption"));
}

void TestImportForm::nextAsksForTheSourceThenForTheFile()
{
    FreshInstallation home;
    Wizard wizard(home);
    // Next with no source chosen shows the first refusal.
    wizard.click("btnNext");
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.message("Import_NotSelectSourceType")});

    home.ledger.prompter().clear();
    // Choosing a source enables the file button.
    wizard.click("rbFromDailyExpense");
    QVERIFY(wizard.get<QPushButton>("btnSelectFile")->isEnabled());
    // A cancelled file dialog chooses nothing.
    wizard.click("btnSelectFile");
    QVERIFY(wizard.get<QLineEdit>("edtDataFile")->text().isEmpty());
    // Next without a file shows the second refusal, leaves the wizard on its first page and keeps
    // Next enabled.
    wizard.click("btnNext");
    QCOMPARE(home.ledger.prompter().texts(), QStringList{home.message("Import_NotSelectDataFile")});
    QCOMPARE(wizard.get<QTabWidget>("pcMain")->currentIndex(), 0);
    QVERIFY(wizard.get<QPushButton>("btnNext")->isEnabled());
}

void TestImportForm::importFillsTheLedgerAndTheCommandRefusesASecondOne()
{
    FreshInstallation home;
    QTemporaryDir folder;
    // A version 2.0 source file with user bob, his options, a money type, one category and 30
    // records.
    LegacySource source(folder.filePath("old.dat"), LegacySource::Kind::Version20);
    source.addUser("bob");
    source.addOptions("bob", "English", "", "M1");
    source.addMoneyType("M1", "Cash", "bob");
    source.addCategory("{C1}", "001", "1", "Food", "bob");
    for (int i = 1; i <= 30; ++i) {
        source.addRecord(QStringLiteral("{R%1}").arg(i), "1", "001", "bob", i, "2007-03-04");
    }
    // Counts the reload requests the import sends to the main window.
    QSignalSpy reloads(&home.c, &TSystemController::mainReloadRequested);
    {
        Wizard wizard(home);
        wizard.click("rbFrom20");
        wizard.chooseFile(source.path());
        QCOMPARE(wizard.get<QLineEdit>("edtDataFile")->text(), source.path());
        // Presses Space on Next to run the import from the keyboard.
        QTest::keyClick(wizard.get<QPushButton>("btnNext"), Qt::Key_Space);
        QCOMPARE(home.ledger.prompter().texts(), QStringList{home.message("Import_Succ")});
        // After success the form hides, and its progress bar with it.
        QVERIFY(!wizard.form->isVisible());
        QVERIFY(!wizard.get<QProgressBar>("pbTotal")->isVisible());
    }
    // One reload was requested, and all 30 records arrived under category {C1}.
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where cExpenseTypeId='{C1}'"), 30);

    home.ledger.prompter().clear();
    // With data now in the ledger, the menu command refuses a second import and shows
    // Import_HasDataInDB.
    TfrmImport::ShowImport(home.c, home.ledger.dataDir());
    QCOMPARE(home.ledger.prompter().texts(), QStringList{home.message("Import_HasDataInDB")});
}

QTEST_MAIN(TestImportForm)
#include "test_importform.moc"
