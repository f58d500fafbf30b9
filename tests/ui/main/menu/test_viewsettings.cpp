// The main window's view settings over a real ledger: how each switch reaches the
// store and comes back at the next login, the period to start with, the language
// switch and its failure, and what closing keeps and asks.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/languagefile.h"
#include "core/systemcontroller.h"
#include "options/viewsettings.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// The one user every test logs in as.
const QString admin = QStringLiteral("admin");

// Reads one OPTIONS column of admin as text. The column name is put into the query text; the user
// name is bound as a parameter.
QString stored(TestLedger& ledger, const QString& column)
{
    return ledger.controller().GetTextValue(
        QStringLiteral("select %1 from OPTIONS where cUserName=?").arg(column), {admin});
}

// Maps a menu item's object name to the matching ViewSettings setter, as the menu would. Any other
// name fails the test through QFAIL, which returns only from this helper.
void setSwitch(ViewSettings& settings, const QString& item, bool on)
{
    if (item == "mmShowExpenseTypeTree") {
        settings.SetShowLeftTree(on);
    } else if (item == "mmShowScaleOrCurve") {
        settings.SetShowChart(on);
    } else if (item == "mmShowGridLine") {
        settings.SetShowGridLine(on);
    } else if (item == "mmAutoExpend") {
        settings.SetAutoExpand(on);
    } else if (item == "mmFirstShow") {
        settings.SetPayoutFirst(on);
    } else if (item == "mmShowChildRecords") {
        settings.SetShowChildRecords(on);
    } else {
        QFAIL("unknown switch");
    }
}

// Returns the check mark ViewSettings reports for one item. An item missing from CheckMarks reads
// as off.
bool checkMark(ViewSettings& settings, const QString& item)
{
    for (const ViewSettings::ItemState& mark : settings.CheckMarks()) {
        if (mark.itemName == item) {
            return mark.on;
        }
    }
    return false;
}

// Creates the file and its folders and replaces earlier content. A failed open returns from this
// helper through QVERIFY and marks the test failed.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

class TestViewSettings : public QObject {
    Q_OBJECT
private slots:
    // Columns: the item switched, its new state, the OPTIONS column and the text expected there,
    // whether the whole set of held options is saved, and whether a main reload is requested.
    void switchesReachTheStoreAndComeBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<bool>("savesOptions");
        QTest::addColumn<bool>("reloads");

        QTest::newRow("left panel shown") << "mmShowExpenseTypeTree" << true << "cShowLeftTree"
                                          << "1" << false << false;
        QTest::newRow("left panel hidden") << "mmShowExpenseTypeTree" << false << "cShowLeftTree"
                                           << "0" << false << false;
        // Showing charts stores "0" and hiding them stores "1". Grid lines on and trees expanded
        // also store "0", while the left panel and sub-category records store "1" for on.
        QTest::newRow("charts shown") << "mmShowScaleOrCurve" << true << "cShowChart"
                                      << "0" << true << false;
        QTest::newRow("charts hidden") << "mmShowScaleOrCurve" << false << "cShowChart"
                                       << "1" << true << false;
        QTest::newRow("grid lines on") << "mmShowGridLine" << true << "cShowGridLine"
                                       << "0" << true << false;
        QTest::newRow("trees expanded") << "mmAutoExpend" << true << "cAutoExpend"
                                        << "0" << true << false;
        QTest::newRow("trees collapsed") << "mmAutoExpend" << false << "cAutoExpend"
                                         << "1" << true << false;
        // Only the payout/income order requests a main reload.
        QTest::newRow("payout first") << "mmFirstShow" << true << "cFirstShow"
                                      << "1" << true << true;
        QTest::newRow("income first") << "mmFirstShow" << false << "cFirstShow"
                                      << "0" << true << true;
        QTest::newRow("sub-category records") << "mmShowChildRecords" << true << "cShowChildRecords"
                                              << "1" << false << false;
        QTest::newRow("own records only") << "mmShowChildRecords" << false << "cShowChildRecords"
                                          << "0" << false << false;
    }

    void switchesReachTheStoreAndComeBack()
    {
        QFETCH(QString, item);
        QFETCH(bool, on);
        QFETCH(QString, column);
        QFETCH(QString, storedText);
        QFETCH(bool, savesOptions);
        QFETCH(bool, reloads);

        // Each row gets a fresh ledger, so one row's stored switch cannot leak into the next.
        TestLedger ledger;
        ledger.logIn(admin);
        // An unsaved change shows whether the switch saved all held options.
        ledger.controller().UserOption->cTreeType = "2";
        // The spy is attached before the switch, so any reload request the switch makes is
        // counted.
        QSignalSpy reload(&ledger.controller(), &TSystemController::mainReloadRequested);

        ViewSettings settings(ledger.controller());
        setSwitch(settings, item, on);

        // The switch writes its own column at once, with no separate save.
        QCOMPARE(stored(ledger, column), storedText);
        // cTreeType reads "2" in the store only when the switch saved the whole set of held
        // options, including the unsaved tree type set above.
        QCOMPARE(stored(ledger, "cTreeType") == "2", savesOptions);
        // Exactly one reload request for the order switch and none for the others.
        QCOMPARE(reload.size(), reloads ? 1 : 0);

        // The next login shows the same check mark.
        ledger.logIn(admin);
        // The second login reloaded the options from the store, so this mark comes from what was
        // saved, not from memory.
        ViewSettings next(ledger.controller());
        QCOMPARE(checkMark(next, item), on);
    }

    // Columns: the item chosen, the period in use and the period expected back.
    void choosingAPeriodKeepsItForTheNextLogin_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("past three days") << "popSbMmShowPastThreeDays" << 0 << 3;
        QTest::newRow("this year") << "popSbMmShowThisYear" << 3 << 8;
        // An unknown item returns the current period, and the stored check below expects that
        // value written as well.
        QTest::newRow("unknown item keeps the period") << "popSbMmShowNothing" << 5 << 5;
    }

    void choosingAPeriodKeepsItForTheNextLogin()
    {
        QFETCH(QString, itemName);
        QFETCH(int, current);
        QFETCH(int, expected);
        TestLedger ledger;
        ledger.logIn(admin);

        // ChoosePeriod returns the new period and stores it as number text in cDefaultShow.
        // InitialPeriod after the next login must give the same number.
        QCOMPARE(ViewSettings(ledger.controller()).ChoosePeriod(itemName, current), expected);

        QCOMPARE(stored(ledger, "cDefaultShow"), QString::number(expected));
        ledger.logIn(admin);
        QCOMPARE(ViewSettings(ledger.controller()).InitialPeriod(), expected);
    }

    void skinChoiceIsSaved()
    {
        // Choosing a skin stores its relative file name, and choosing the empty name clears the
        // column.
        TestLedger ledger;
        ledger.logIn(admin);
        ViewSettings(ledger.controller()).ChooseSkin("skins/Dark.qss");
        QCOMPARE(stored(ledger, "cSkinFile"), QString("skins/Dark.qss"));
        ViewSettings(ledger.controller()).ChooseSkin("");
        QCOMPARE(stored(ledger, "cSkinFile"), QString());
    }

    // Columns: the language file the ledger starts with, the item chosen, the hint passed along,
    // and the language and file expected.
    void languageSwitchLoadsTheItemsFile_data()
    {
        QTest::addColumn<QString>("startFile");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("to Chinese") << "English.lan"
                                    << "mmLanguageCN"
                                    << "Chinese"
                                    << "Chinese"
                                    << "Language/Chinese.lan";
        QTest::newRow("to English") << "Chinese.lan"
                                    << "mmLanguageEN"
                                    << "English"
                                    << "English"
                                    << "Language/English.lan";
        // mmLanguageCN gives Chinese whatever hint comes with it.
        QTest::newRow("the Chinese item whatever its hint") << "English.lan"
                                                            << "mmLanguageCN"
                                                            << "zh"
                                                            << "Chinese"
                                                            << "Language/Chinese.lan";
        // Any item other than mmLanguageCN, such as mmLanguageDE, gives English.
        QTest::newRow("any other item is English") << "Chinese.lan"
                                                   << "mmLanguageDE"
                                                   << "Deutsch"
                                                   << "English"
                                                   << "Language/English.lan";
    }

    void languageSwitchLoadsTheItemsFile()
    {
        QFETCH(QString, startFile);
        QFETCH(QString, itemName);
        QFETCH(QString, hint);
        QFETCH(QString, language);
        QFETCH(QString, file);
        // Starting in the other language makes every row a real switch.
        TestLedger ledger(startFile);
        ledger.logIn(admin);
        TSystemController& controller = ledger.controller();

        // SwitchLanguage returns true when the file loaded.
        QVERIFY(ViewSettings(controller)
                    .SwitchLanguage(itemName, hint, ledger.dataDir(), TestLedger::shareDir()));

        // The choice is both stored and held in the user options.
        QCOMPARE(stored(ledger, "cLanuage"), language);
        QCOMPARE(controller.UserOption->Language(), language);
        // LanguageName returns the hint as passed, not the language chosen: the "zh" row expects
        // "zh" here and "Chinese" above.
        QCOMPARE(controller.LanguageName(), hint);
        // The share's copy is loaded directly as a reference, so the controller's texts and
        // messages must match the file named in the row.
        const auto expected = LanguageFile::load(TestLedger::shareFile(file));
        QCOMPARE(controller.Text("MainForm", "Caption"), expected->text("MainForm", "Caption"));
        QCOMPARE(controller.SystemMessage("Main_FormCloseQuery"),
                 expected->message("Main_FormCloseQuery"));
        // A successful switch prompts nothing.
        QVERIFY(ledger.prompter().shown().isEmpty());
    }

    // Rows: a damaged copy in the data folder with a good one in the share, or no copy in the data
    // folder and an empty share.
    void languageFileThatCannotBeLoadedIsReported_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged copy in the data folder") << true;
        QTest::newRow("missing everywhere") << false;
    }

    void languageFileThatCannotBeLoadedIsReported()
    {
        QFETCH(bool, damaged);
        TestLedger ledger;
        ledger.logIn(admin);
        // The empty share is used only by the missing row.
        QTemporaryDir emptyShare;
        // Both rows expect the message to name this data-folder path, even when no file exists
        // there.
        const QString path = QDir(ledger.dataDir()).filePath("Language/Chinese.lan");
        if (damaged) {
            // Plain XML is not a language file: it must be compressed.
            writeFile(path, "<ROOT><AppTitle>x</AppTitle></ROOT>");
        }
        // A processing notice is shown first so the test can check that the failure hides it.
        ledger.controller().ShowProcessing("Please wait...");

        // The switch reports failure by returning false.
        QVERIFY(!ViewSettings(ledger.controller())
                     .SwitchLanguage("mmLanguageCN", "Chinese", ledger.dataDir(),
                                     damaged ? TestLedger::shareDir() : emptyShare.path()));

        const RecordingPrompter& prompter = ledger.prompter();
        // Exactly one prompt is expected: a system message with the error icon, the expected
        // caption, and the fixed message text followed by the path.
        QCOMPARE(prompter.shown().size(), 1);
        QCOMPARE(prompter.shown().first().kind, RecordingPrompter::Kind::System);
        QCOMPARE(prompter.lastSystemIcon(), Prompter::SystemIcon::Error);
        QCOMPARE(prompter.shown().first().caption, QString("错误"));
        QCOMPARE(prompter.shown().first().text,
                 QString("界面配置文件格式不正确！\r\n文件名：") + path);
        QVERIFY(!prompter.processingVisible());
        // Chinese is stored even though its file could not be loaded.
        QCOMPARE(stored(ledger, "cLanuage"), QString("Chinese"));
    }

    // Columns: whether closing asks first, the answer given, and whether the window may close.
    void closingKeepsThePanelAndAsksWhenWanted_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no confirmation") << false << false << true;
        QTest::newRow("confirmed") << true << true << true;
        QTest::newRow("refused") << true << false << false;
    }

    void closingKeepsThePanelAndAsksWhenWanted()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        TestLedger ledger;
        ledger.logIn(admin);
        // The answer is queued before CloseQuery, so the recording prompter hands it to the close
        // question.
        ledger.controller().UserOption->SetQuitConfirm(confirm);
        ledger.prompter().answerNext(answer);

        // 230 is the left panel width and 1 the active chart page; both are passed in as the
        // window closes.
        QCOMPARE(ViewSettings(ledger.controller()).CloseQuery(230, 1), closes);

        // The close question is the only prompt text, and it appears only when confirmation is on.
        const QStringList expected =
            confirm ? QStringList{ledger.controller().SystemMessage("Main_FormCloseQuery")}
                    : QStringList{};
        QCOMPARE(ledger.prompter().texts(), expected);
        // After a new login both values come back from the store in every row, including the one
        // where closing was refused.
        ledger.logIn(admin);
        QCOMPARE(ledger.controller().UserOption->LeftTreeWidth(), 230);
        QCOMPARE(ledger.controller().UserOption->ScaleOrCurveActive(), 1);
    }

    void closingIsNotStoppedByAStoreThatRefusesThePanel()
    {
        TestLedger ledger;
        ledger.logIn(admin);
        // Dropping the column makes storing the left panel width fail.
        ledger.exec("alter table OPTIONS drop column LeftTreeWidth");

        // CloseQuery still lets the window close, and the chart page is still stored.
        QVERIFY(ViewSettings(ledger.controller()).CloseQuery(230, 1));
        QCOMPARE(stored(ledger, "ScaleOrCurveActive"), QString("1"));
    }
};

QTEST_MAIN(TestViewSettings)
#include "test_viewsettings.moc"
