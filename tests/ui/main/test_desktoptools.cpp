// The help file and the calculator: which help file opens for a language, the
// warning when it is missing, and which calculator starts.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "support/testledger.h"
#include "ui/main/desktoptools.h"

namespace {

// Takes the URLs that would go to the desktop's viewer.
class Viewer : public QObject {
    Q_OBJECT
public:
    // Registering a handler for the "file" scheme sends every file URL that QDesktopServices would
    // open to open() instead of a real viewer. The destructor removes the handler, so later tests
    // get the desktop's behaviour again.
    Viewer() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~Viewer() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Every URL received, in the order it arrived.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A program on PATH that writes its own name into `marker` when started.
void addProgram(const QString& folder, const QString& name, const QString& marker)
{
    QFile script(QDir(folder).filePath(name));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its own name into the marker file, so when several candidates are on PATH
    // the test can tell which one was started.
    script.write(QStringLiteral("#!/bin/sh\necho %1 > '%2'\n").arg(name, marker).toUtf8());
    script.close();
    // Without the owner's execute bit the script could not be started from PATH.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// PATH replaced for one test.
struct SearchPath {
    // PATH is saved before it is replaced. The destructor puts it back even when a QVERIFY leaves
    // the test early.
    explicit SearchPath(const QString& path) : saved(qgetenv("PATH"))
    {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~SearchPath() { qputenv("PATH", saved); }
    QByteArray saved;
};

}  // namespace

class TestDesktopTools : public QObject {
    Q_OBJECT
private slots:
    void helpFollowsTheLanguage_data();
    void helpFollowsTheLanguage();
    void helpFollowsTheLoggedInUsersLanguage();
    void missingHelpIsWarned();
    void helpWithoutAViewerIsTold();
    void firstCalculatorOnThePathStarts();
    void noCalculatorIsTold();
};

// Each row pairs a language name with the help file's path relative to the share folder.
void TestDesktopTools::helpFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English"
                             << "help/Help_EN.html";
    QTest::newRow("Chinese") << "Chinese"
                             << "help/Help_CN.html";
}

void TestDesktopTools::helpFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    TestLedger ledger;
    ledger.controller().SetLanguageName(language);
    Viewer viewer;
    // OpenHelp returns true once the URL has been handed on. The Viewer catches it, so no program
    // is launched.
    QVERIFY(DesktopTools::OpenHelp(ledger.controller(), ledger.dataDir(), TestLedger::shareDir()));
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(TestLedger::shareFile(file))});
    // A successful open shows no message at all.
    QVERIFY(ledger.prompter().shown().isEmpty());

    // The installation's help is real HTML in the language asked for.
    QFile help(TestLedger::shareFile(file));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    // This checks the shipped file, not just its path: its html lang attribute must match the
    // language of the row.
    QVERIFY(text.contains(language == "Chinese" ? QStringLiteral("<html lang=\"zh-CN\">")
                                                : QStringLiteral("<html lang=\"en\">")));
}

// The help is in the language the user sees: his own once he is logged in, even
// when the program started in the system's language.
void TestDesktopTools::helpFollowsTheLoggedInUsersLanguage()
{
    TestLedger ledger("Chinese.lan");
    // The user's stored language, Chinese, differs from the starting language, English. The help
    // must still be the Chinese file, so logIn has to switch the controller to the user's own
    // language.
    ledger.exec("update OPTIONS set cLanuage='Chinese' where cUserName='admin'");
    ledger.controller().SetLanguageName("English");
    ledger.logIn("admin");
    Viewer viewer;
    QVERIFY(DesktopTools::OpenHelp(ledger.controller(), ledger.dataDir(), TestLedger::shareDir()));
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(TestLedger::shareFile("help/Help_CN.html"))});
}

void TestDesktopTools::missingHelpIsWarned()
{
    TestLedger ledger;
    QTemporaryDir emptyShare;
    Viewer viewer;
    // The empty share folder has no help folder, so OpenHelp fails before any URL is handed on.
    QVERIFY(!DesktopTools::OpenHelp(ledger.controller(), ledger.dataDir(), emptyShare.path()));
    QVERIFY(viewer.opened.isEmpty());
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("Main_HelpFileIsNotExist")});
    // The prompter holds exactly one text, and it is shown as a warning, not as an error.
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
}

void TestDesktopTools::helpWithoutAViewerIsTold()
{
    // No handler of ours and nothing on PATH that could open a page.
    TestLedger ledger;
    QTemporaryDir bin;
    SearchPath path(bin.path());
    // There is no Viewer in this case, so the URL goes to the desktop, which finds nothing on the
    // empty PATH.
    QVERIFY(!DesktopTools::OpenHelp(ledger.controller(), ledger.dataDir(), TestLedger::shareDir()));
    const QString help = QFileInfo(TestLedger::shareFile("help/Help_EN.html")).absoluteFilePath();
    // The message template is filled with the help file's absolute path, so the user sees which
    // file could not be opened.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{TextFormat::format(
                 ledger.controller().SystemMessage("Main_HelpViewerIsMissing"), {help})});
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
}

void TestDesktopTools::firstCalculatorOnThePathStarts()
{
    TestLedger ledger;
    QTemporaryDir bin;
    const QString marker = QDir(bin.path()).filePath("started");
    addProgram(bin.path(), "xcalc", marker);
    // kcalc is written after xcalc but is the one expected to start. The choice therefore follows
    // DesktopTools' own order of candidates, not the order in which the files were created.
    addProgram(bin.path(), "kcalc", marker);
    SearchPath path(bin.path());
    QVERIFY(DesktopTools::StartCalculator(ledger.controller()));
    // QTRY_VERIFY polls because the program runs in a separate process; the marker appears only
    // once the script has run.
    QTRY_VERIFY(QFile::exists(marker));
    QFile started(marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(started.readAll().trimmed(), QByteArray("kcalc"));
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestDesktopTools::noCalculatorIsTold()
{
    TestLedger ledger;
    QTemporaryDir bin;
    SearchPath path(bin.path());
    // FindCalculator returns an empty string when no candidate is found on PATH.
    QVERIFY(DesktopTools::FindCalculator().isEmpty());
    QVERIFY(!DesktopTools::StartCalculator(ledger.controller()));
    const QString told = ledger.prompter().texts().value(0);
    const QString message = ledger.controller().SystemMessage("Main_CalculatorIsMissing");
    QVERIFY(!message.isEmpty());
    // The message is filled with every candidate name joined by ", ". The next check requires
    // gnome-calculator to be among them.
    QCOMPARE(told, TextFormat::format(message, {DesktopTools::Calculators().join(", ")}));
    QVERIFY(told.contains("gnome-calculator"));
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
}

QTEST_MAIN(TestDesktopTools)
#include "test_desktoptools.moc"
