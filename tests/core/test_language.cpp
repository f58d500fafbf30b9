// The language files: how they are read, what a damaged one gives, and that both
// shipped files are complete, alike, and hold every text the code reads.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/constclass.h"
#include "core/languagefile.h"
#include "core/zlibcodec.h"
#include "support/testledger.h"

namespace {

using Document = std::shared_ptr<const LanguageDocument>;

Document load(const QString& name)
{
    return LanguageFile::load(TestLedger::shareFile("Language/" + name));
}

// Reads the uncompressed language XML from the source tree, not the share folder. qFatal stops the
// whole test run if the file is absent, because the data rows built from these bytes would be
// meaningless.
QByteArray sourceXml(const QString& name)
{
    QFile file(QStringLiteral(LEDGERWICK_SOURCE_DIR "/data/Language/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(name));
    }
    return file.readAll();
}

// The element tree with every attribute, texts left out: what both files share.
QString shape(const QDomElement& element, int depth = 0)
{
    // Each level indents by two spaces, and the attribute pairs are sorted, so their order in the
    // file does not matter. For example, `<Item b="2" a="1">` at depth 1 gives "  Item [a=1,b=2]".
    // Only child elements are visited, so translated texts never enter the result.
    QString out = QString(depth * 2, ' ') + element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList pairs;
    for (int i = 0; i < attributes.count(); ++i) {
        pairs << attributes.item(i).nodeName() + "=" + attributes.item(i).nodeValue();
    }
    pairs.sort();
    out += " [" + pairs.join(',') + "]\n";
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        out += shape(child, depth + 1);
    }
    return out;
}

// Direct child elements only, in document order; text and comment nodes are skipped.
QStringList childNames(const QDomElement& element)
{
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        names << child.tagName();
    }
    return names;
}

// (section, element) pairs that the program's sources read with literal names.
QList<QPair<QString, QString>> textsReadByTheCode()
{
    // Matches calls such as Text("MainForm", "Caption"), with or without QStringLiteral around
    // each name, and captures the section and element. Calls whose names are variables or built at
    // run time do not match, so the texts they read are not checked here.
    static const QRegularExpression text(
        R"re(\bText\(\s*(?:QStringLiteral\()?"(\w+)"\)?\s*,\s*(?:QStringLiteral\()?"(\w+)\")re");
    // A SystemMessage call names only the message; the section is implied as SystemMessages when
    // the pair is stored below.
    static const QRegularExpression message(R"re(\bSystemMessage\(\s*(?:QStringLiteral\()?"(\w+)\")re");
    QList<QPair<QString, QString>> pairs;
    // Scans every .cpp and .h below src, recursively. The same pair found in several places is
    // kept each time it occurs.
    QDirIterator it(QStringLiteral(LEDGERWICK_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        const QString source = QString::fromUtf8(file.readAll());
        for (auto m = text.globalMatch(source); m.hasNext();) {
            const auto match = m.next();
            pairs.append({match.captured(1), match.captured(2)});
        }
        for (auto m = message.globalMatch(source); m.hasNext();) {
            pairs.append({"SystemMessages", m.next().captured(1)});
        }
    }
    return pairs;
}

// Depth-first and parent first: an item A whose child B has a child C flattens to A, B, C.
QList<LanguageMenuItem> flatten(const QList<LanguageMenuItem>& items)
{
    QList<LanguageMenuItem> all;
    for (const LanguageMenuItem& item : items) {
        all << item << flatten(item.subItems);
    }
    return all;
}

// The top item itself is excluded, because flattening starts from its sub-items.
QStringList menuNames(const LanguageMenuItem& top)
{
    QStringList names;
    for (const LanguageMenuItem& item : flatten(top.subItems)) {
        names << item.menuName;
    }
    return names;
}

// Escaped "%%" pairs are removed first, so literal percent signs do not count as placeholders. For
// example, "%.2f of 100%%" becomes "%.2f of 100", which gives 1 for both "%" and "%.2f".
int placeholders(const QString& text, const QString& kind)
{
    QString withoutPercents = text;
    withoutPercents.remove("%%");
    return withoutPercents.count(kind);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void shippedFilesHaveTheSameShape();
    void shippedFilesFollowTheDocumentLayout_data();
    void shippedFilesFollowTheDocumentLayout();
    void everyTextTheCodeReadsExists();
    void composedTextsCarryTheirPlaceholders();
    void mainMenuServesEveryCommand();
    void popupMenusAndChoiceLists();
    void unreadableFilesAreErrors_data();
    void unreadableFilesAreErrors();
    void missingElementReadsEmpty();
    void constantTextsFollowTheirLanguage();
};

void TestLanguage::shippedFilesHaveTheSameShape()
{
    // Both translations must have an identical element tree and identical attributes; only the
    // texts may differ.
    const Document english = load("English.lan");
    const Document chinese = load("Chinese.lan");
    QCOMPARE(shape(chinese->root()), shape(english->root()));
    // English.xml, read on a non-Chinese system at start, is the same compressed document.
    QCOMPARE(shape(load("English.xml")->root()), shape(english->root()));
    QCOMPARE(load("English.xml")->message("NoteIsNull"), english->message("NoteIsNull"));
    // The texts really are translated: the same message differs between the two files.
    QVERIFY(english->message("NoteIsNull") != chinese->message("NoteIsNull"));
}

void TestLanguage::shippedFilesFollowTheDocumentLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English.lan";
    QTest::newRow("Chinese") << "Chinese.lan";
}

void TestLanguage::shippedFilesFollowTheDocumentLayout()
{
    QFETCH(QString, file);
    const Document doc = load(file);
    // The sections must appear in exactly this order, because the lists are compared whole and not
    // as sets.
    const QStringList sections{
        "AppTitle", "DateFormat", "YesNoMsgBoxForm", "OkMsgBoxForm", "WarnMsgBoxForm", "ErrorMsgBox",
        "AboutForm", "LoginForm", "MainForm", "BackupForm", "CommandLine", "RestoreForm", "ImportForm", "ImportStatementForm",
        "SelectExpenseTypeForm", "BaseManageForm", "ConverToBigForm", "UserManageForm",
        "UserManageExForm", "SetPasswordForm", "ModifyPersonalInfoForm", "WarningMoneyForm",
        "FixedMoneyForm", "MoneyTypeManageForm", "ExpenseTypeManageForm", "SysOptionsForm",
        "CustomQueryForm", "CustomStatForm", "ContrastForm", "ForecastForm", "SynWithNetworkForm",
        "ReportPrintForm", "StatByMonthForm", "PopHintForm", "NoteBookForm", "NoteInfoForm",
        "FindNoteForm", "SystemMessages"};
    QCOMPARE(childNames(doc->root()), sections);
    // DateFormat must be a QDate format string that gives year-month-day with zero padding, as
    // traced on this date.
    QCOMPARE(QDate(2008, 3, 5).toString(doc->rootText("DateFormat")), QStringLiteral("2008-03-05"));
    const QStringList messages = childNames(doc->root().firstChildElement("SystemMessages"));
    // The 120 messages of the first release, and the ones added since, each once.
    QVERIFY(messages.size() >= 120);
    // The first and last names are fixed, so new messages must be appended at the end.
    QCOMPARE(messages.first(), QStringLiteral("Login_btnOKClick_UserNameOrPasswordError"));
    QCOMPARE(messages.last(), QStringLiteral("DeleteAllPayout"));
    // The set being as large as the list means no message name occurs twice.
    QCOMPARE(QSet<QString>(messages.begin(), messages.end()).size(), messages.size());
    for (const QString& name : messages) {
        // A message that is only whitespace counts as missing.
        QVERIFY2(!doc->message(name).trimmed().isEmpty(), qPrintable(name));
    }
}

void TestLanguage::everyTextTheCodeReadsExists()
{
    const auto pairs = textsReadByTheCode();
    // These two known calls must be found. If the scan were broken, an empty list would let the
    // loop below pass without checking anything.
    QVERIFY(pairs.contains({"YesNoMsgBoxForm", "btnNoCaption"}));
    QVERIFY(pairs.contains({"SystemMessages", "SystemControllerClass_GetQuery_Error"}));
    for (const QString& file : QStringList{"English.lan", "Chinese.lan"}) {
        const Document doc = load(file);
        for (const auto& [section, element] : pairs) {
            // firstChildElement on a null element returns a null element, so a missing section
            // fails here just like a missing element.
            const QDomElement e = doc->root().firstChildElement(section).firstChildElement(element);
            QVERIFY2(!e.isNull(), qPrintable(file + ": " + section + "/" + element));
        }
    }
}

void TestLanguage::composedTextsCarryTheirPlaceholders()
{
    for (const QString& file : QStringList{"English.lan", "Chinese.lan"}) {
        const Document doc = load(file);
        for (const char* name : {"Main_btnOKClick_ExpenseQuotaMoney", "Main_btnOKClick_ExpenseWarningMoney",
                                 "Main_btnOKClick_QuotaMoney", "Main_btnOKClick_WarningMoney"}) {
            // A composed message has four parts split by "@CF@". The first is plain text with no
            // placeholder, and each of the other three holds exactly one "%", and that one is
            // "%.2f".
            const QStringList parts = doc->message(name).split("@CF@");
            QVERIFY2(parts.size() == 4, name);
            QVERIFY2(!parts[0].trimmed().isEmpty() && placeholders(parts[0], "%") == 0, name);
            for (int i = 1; i < 4; ++i) {
                QVERIFY2(placeholders(parts[i], "%.2f") == 1 && placeholders(parts[i], "%") == 1, name);
            }
        }
        // Column 1 of the summary takes an integer; columns 2 to 5 each take one money value.
        QCOMPARE(placeholders(doc->text("MainForm", "plSummaryCol1Text"), "%d"), 1);
        for (int i = 2; i <= 5; ++i) {
            QCOMPARE(placeholders(doc->text("MainForm", QStringLiteral("plSummaryCol%1Text").arg(i)), "%.2f"), 1);
        }
        QCOMPARE(placeholders(doc->message("NotesPrompt"), "%d"), 1);
        QCOMPARE(placeholders(doc->text("SelectExpenseTypeForm", "ckbLimitTreeLevelCaption"), "%d"), 1);
        QCOMPARE(placeholders(doc->text("ForecastForm", "Predicting"), "%s"), 1);
    }
}

void TestLanguage::mainMenuServesEveryCommand()
{
    // Each handler must be bound exactly once. The sorted lists are compared whole, so a missing,
    // extra or duplicated binding fails.
    const QStringList handlers{
        "mmSwitchUserClick", "mmRefreshClick", "mmModifyClick", "mmDeleteClick", "mmPrintClick",
        "mmBackupClick", "mmRestoreClick", "mmImportClick", "mmImportStatementClick", "mmExportClick", "mmExitClick",
        "mmShowExpenseTypeTreeClick", "mmShowScaleOrCurveClick", "mmShowGridLineClick",
        "mmAutoExpendClick", "mmFirstShowClick", "mmShowChildRecordsClick", "mmQueryClick",
        "mmStatClick", "mmStatByMonthClick", "mmContrastClick", "mmForecastClick",
        "mmSynWithNetworkClick", "mmMoneyTypeClick", "mmExpenseTypeClick", "mmUserManageClick",
        "mmSetWarningMoneyClick", "mmSetFixedMoneyClick", "mmCanBeSeenByOtherClick",
        "mmModifyPasswordClick", "mmModifyPersonalInfoClick", "mmOptionsClick", "mmConvertToBigClick",
        "mmCalcClick", "mmNoteBookClick", "mmUpdateClick", "mmInvokeHelpClick", "mmAboutClick"};
    for (const QString& file : QStringList{"English.lan", "Chinese.lan"}) {
        const LanguageMainMenu menu = load(file)->mainMenu();
        // At least five top menus are needed, because the checks below index mainItems 1, 2 and 4.
        QVERIFY(menu.mainItems.size() >= 5);
        QStringList bound;
        for (const LanguageMenuItem& item : flatten(menu.mainItems)) {
            if (!item.onClick.isEmpty()) {
                bound << item.onClick;
            }
        }
        QStringList sortedBound = bound;
        QStringList sortedHandlers = handlers;
        sortedBound.sort();
        sortedHandlers.sort();
        QCOMPARE(sortedBound, sortedHandlers);

        // The View, network and update entries are found by position in the menu bar, while the
        // Tools menu is looked up by its name.
        const QStringList view = menuNames(menu.mainItems[1]);
        for (const char* name : {"mmShowExpenseTypeTree", "mmShowScaleOrCurve", "mmShowGridLine",
                                 "mmAutoExpend", "mmFirstShow", "mmShowChildRecords"}) {
            QVERIFY2(view.contains(name), name);
        }
        QVERIFY(menuNames(menu.mainItems[2]).contains("mmSynWithNetwork"));
        QVERIFY(menuNames(menu.mainItems[4]).contains("mmUpdate"));
        const auto tools = std::find_if(menu.mainItems.begin(), menu.mainItems.end(),
                                        [](const LanguageMenuItem& i) { return i.menuName == "mmTools"; });
        QVERIFY(tools != menu.mainItems.end());
        QVERIFY(menuNames(*tools).contains("mmUserManage"));

        // There must be exactly two sub-menus, the language menu and the skin menu. Any other
        // parent name fails in the else branch.
        QCOMPARE(menu.subMenus.size(), 2);
        for (const LanguageSubMenu& sub : menu.subMenus) {
            if (sub.parentMenuName == "mmLanguage") {
                QCOMPARE(sub.items.size(), 2);
                QCOMPARE(sub.items[0].menuName, QStringLiteral("mmLanguageCN"));
                // itemInfo carries the language name that each entry selects.
                QCOMPARE(sub.items[0].itemInfo, QStringLiteral("Chinese"));
                QCOMPARE(sub.items[1].itemInfo, QStringLiteral("English"));
            } else {
                QCOMPARE(sub.parentMenuName, QStringLiteral("mmSkin"));
                // The first skin entry is the system look and names no file. Every later entry
                // names a skin file that must exist in the share folder.
                QCOMPARE(sub.items.first().menuName, QStringLiteral("mmSkin_System"));
                QVERIFY(sub.items.size() >= 3);
                for (const LanguageMenuItem& skin : sub.items.mid(1)) {
                    QVERIFY2(QFile::exists(TestLedger::shareFile(skin.itemInfo)), qPrintable(skin.itemInfo));
                }
            }
        }
    }
}

void TestLanguage::popupMenusAndChoiceLists()
{
    for (const QString& file : QStringList{"English.lan", "Chinese.lan"}) {
        const Document doc = load(file);
        const auto periods = doc->popupMenu("MainForm", "StatusBarPopMenu");
        // There are nine period entries. Each typeIndex equals its position, and all of them share
        // one handler, which tells the entries apart by typeIndex.
        QCOMPARE(periods.size(), 9);
        for (int i = 0; i < periods.size(); ++i) {
            QCOMPARE(periods[i].typeIndex, i);
            QCOMPARE(periods[i].onClick, QStringLiteral("mmStatusBarPopMenuClick"));
            QVERIFY(!periods[i].caption.isEmpty());
        }
        QStringList listCommands;
        for (const auto& item : doc->popupMenu("MainForm", "MainVirtualTreeviewPopMenu")) {
            listCommands << item.onClick;
        }
        QCOMPARE(listCommands, (QStringList{"mmRefreshClick", "mmModifyClick", "mmDeleteClick",
                                            "mmPrintClick", "mmExportClick"}));
        QCOMPARE(doc->popupMenu("UserManageForm", "LeftTreePopMenu").size(), 5);
        QStringList flags;
        for (const auto& item : doc->popupMenu("SynWithNetworkForm", "DeleteMenu")) {
            flags << QString::number(item.deleteFlag);
            QVERIFY(!item.caption.isEmpty());
        }
        // The delete choices carry flags 0, 1 and 2 in this order.
        QCOMPARE(flags, (QStringList{"0", "1", "2"}));
        QCOMPARE(doc->comboItems("CustomQueryForm", "cbMoneyCondition").size(), 8);
        QCOMPARE(doc->comboItems("CustomQueryForm", "cbDateCondition").size(), 5);
        QCOMPARE(doc->columns("MainForm").size(), 6);
        for (const char* window : {"UserManageExForm", "WarningMoneyForm", "FixedMoneyForm", "NoteBookForm"}) {
            const auto columns = doc->columns(window);
            QVERIFY2(!columns.isEmpty(), window);
            for (int i = 0; i < columns.size(); ++i) {
                // The column position must equal the list index, so the columns are stored in
                // display order.
                QCOMPARE(columns[i].position, i);
                QVERIFY(columns[i].width > 0 && !columns[i].fieldName.isEmpty() && !columns[i].title.isEmpty());
            }
        }
        const auto types = doc->choices("WarningMoneyForm", "cTypeName");
        QCOMPARE(types.size(), 2);
        QCOMPARE(types[0].value, 0);
        QCOMPARE(types[1].value, 1);
        QVERIFY(!doc->choices("SysOptionsForm", "FirstShow").isEmpty());
    }
}

void TestLanguage::unreadableFilesAreErrors_data()
{
    // Only a compressed language document is accepted. Plain XML, a cut stream, compressed non-XML
    // and a compressed XML document with another root are all Damaged; only the missing file is
    // Missing.
    const QByteArray xml = sourceXml("English.xml");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("missing");
    QTest::newRow("uncompressed XML") << xml << false;
    QTest::newRow("truncated stream") << ZlibCodec::compress(xml).left(2000) << false;
    QTest::newRow("compressed, not XML") << ZlibCodec::compress("this is not xml <") << false;
    QTest::newRow("compressed, another document") << ZlibCodec::compress("<?xml version=\"1.0\"?><HTML/>") << false;
    QTest::newRow("missing file") << QByteArray() << true;
}

void TestLanguage::unreadableFilesAreErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, missing);
    QTemporaryDir dir;
    const QString path = dir.filePath("Bad.lan");
    // In the missing row nothing is written, so the path does not exist.
    if (!missing) {
        writeFile(path, bytes);
    }
    try {
        LanguageFile::load(path);
        QFAIL("the file was accepted");
    } catch (const LanguageFileError& error) {
        // The error must name the exact path that was passed to load.
        QCOMPARE(error.kind(), missing ? LanguageFileError::Kind::Missing : LanguageFileError::Kind::Damaged);
        QCOMPARE(error.path(), path);
    }
    // Parsing happens in memory: nothing is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), missing ? QStringList{} : QStringList{"Bad.lan"});
}

void TestLanguage::missingElementReadsEmpty()
{
    // An XML string without compression can be handed to parse directly, bypassing the file checks
    // that load applies.
    const Document doc = LanguageFile::parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><LoginForm><Caption>登录</Caption></LoginForm></ROOT>", "x");
    QCOMPARE(doc->text("LoginForm", "Caption"), QStringLiteral("登录"));
    // An absent element or section gives a null QString rather than an error, and absent lists
    // come back empty.
    QCOMPARE(doc->text("LoginForm", "btnOKCaption"), QString());
    QCOMPARE(doc->text("NoSuchForm", "Caption"), QString());
    QCOMPARE(doc->message("NoteIsNull"), QString());
    QVERIFY(doc->columns("MainForm").isEmpty());
    QVERIFY(doc->mainMenu().mainItems.isEmpty());
}

void TestLanguage::constantTextsFollowTheirLanguage()
{
    // TConstClass keeps the controller and asks it for the language at each call, so changing the
    // language after construction changes the texts it returns.
    TSystemController controller;
    TConstClass texts(controller);
    controller.SetLanguageName("Chinese");
    QCOMPARE(texts.LanguageFileMissing(), QStringLiteral("界面配置文件未找到，请重新安装程序！"));
    QCOMPARE(texts.LanguageFileWrongFormat(), QStringLiteral("界面配置文件格式不正确！"));
    // A language name other than "Chinese", here "tw", gives the English texts.
    controller.SetLanguageName("tw");
    QCOMPARE(texts.LanguageFileMissing(),
             QStringLiteral("The language file is not exists,please reinstall the software!"));
    QCOMPARE(texts.LanguageFileWrongFormat(), QStringLiteral("The language file's format is not right!"));
    // The kind names follow the logged-in user's language, not the start language.
    controller.SetLanguageName("Chinese");
    // The controller's language alone does not choose the kind names: with no user logged in they
    // stay English, while the static form takes its language as an argument.
    QCOMPARE(texts.IncomeName(), QStringLiteral("Income"));
    QCOMPARE(texts.PayoutName(), QStringLiteral("Payout"));
    QCOMPARE(TConstClass::incomeName("Chinese"), QStringLiteral("收入"));
    // A logged-in user who never chose a language works in the start language.
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().SetLanguageName("Chinese");
    QCOMPARE(TConstClass(ledger.controller()).PayoutName(), QStringLiteral("支出"));
    // The user's stored language is changed in OPTIONS. After logging in again, the kind name
    // follows that stored language rather than the controller's Chinese setting.
    ledger.exec("update OPTIONS set cLanuage='English'");
    ledger.logIn("admin");
    QCOMPARE(TConstClass(ledger.controller()).PayoutName(), QStringLiteral("Payout"));
    // The static form depends only on its argument and is unaffected by the login.
    QCOMPARE(TConstClass::payoutName("Chinese"), QStringLiteral("支出"));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
