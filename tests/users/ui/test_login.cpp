// Logging in, through the real start-up flow and the login window driven headless.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QRegularExpression>
#include <functional>

#include "core/datafolder.h"
#include "core/startup.h"
#include "users/loginsession.h"
#include "core/systemcontroller.h"
#include "ui/main/applicationflow.h"
#include "ui/main/tfrmmain.h"
#include "users/passworddigest.h"
#include "users/tuser.h"
#include "users/tuseroption.h"
#include "users/ui/tfrmlogin.h"
#include "support/fixedclock.h"
#include "support/recordingprompter.h"
#include "support/testledger.h"

namespace {

// A fresh installation in a temporary data folder, started as the program starts.
struct Installation {
    // The temporary folder is deleted with the Installation, so each test starts from a fresh data
    // folder.
    QTemporaryDir root;
    // Declared after `root`, so the folder already exists when this initialiser calls filePath.
    QString dataDir = root.filePath("Ledgerwick");
    RecordingPrompter prompter;
    TSystemController controller;
    // Declared after the controller and prompter it is given, so it is destroyed before them.
    std::unique_ptr<ApplicationFlow> flow;

    // Fills the data folder before any seeding, so data.dat and config.ini are present for seed,
    // remember and configPath.
    Installation() { DataFolder::prepare(dataDir, TestLedger::shareDir(), nullptr); }

    QString configPath() const { return QDir(dataDir).filePath("config.ini"); }

    // Runs a statement on the installation's ledger before the program starts.
    void seed(const QString& sql, const QVariantList& values = {})
    {
        // Writes straight to the ledger file without the controller, so it belongs before start,
        // while the program holds no connection.
        TestLedger::execOn(QDir(dataDir).filePath("data.dat"), sql, values);
    }

    // The display name is the upper-cased login, which is what the main window's status panel
    // shows. In these tests cAutoLogin "0" goes with an automatic login and "1" with none.
    void addUser(const QString& name, const QString& password, const QString& autoLogin = "1")
    {
        seed("insert into USERS(cUserName,cName,cPassword,IsAdmin) values(?,?,?,'0')",
             {name, name.toUpper(), PasswordDigest::of(password)});
        seed("insert into OPTIONS(cUserName,cLanuage,cAutoLogin) values(?,'',?)", {name, autoLogin});
    }

    // With one record in the ledger, start brings up the login window instead of logging the
    // administrator in without asking.
    void addRecord() { seed("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values('{X}','1',1,'2008-03-05','admin')"); }

    // Writes the same ini key that remembered reads and the program uses for the last login.
    void remember(const QString& name)
    {
        QSettings config(configPath(), QSettings::IniFormat);
        config.setValue("AutoLogin/LastLoginUserName", name);
    }

    QString remembered() const
    {
        // Gives an empty string when the file or the key is missing.
        return QSettings(configPath(), QSettings::IniFormat).value("AutoLogin/LastLoginUserName").toString();
    }

    // Starts the program; `atLogin` acts on the login window if it is shown.
    ApplicationFlow::Outcome start(std::function<void(TfrmLogin*)> atLogin = {})
    {
        controller.SetPrompter(&prompter);
        // A fixed English locale keeps the start-up language the same on every machine.
        flow = std::make_unique<ApplicationFlow>(controller, prompter, dataDir, TestLedger::shareDir(),
                                                 QLocale(QLocale::English, QLocale::UnitedStates));
        bool shown = false;
        QTimer atWindow;  // gone with this call, so it never fires into a later test
        atWindow.setSingleShot(true);
        // Captures by reference are valid because the timer dies before this call returns; the
        // zero-delay timeout fires inside the event loop that Start runs, which is when a modal
        // login window can be up.
        QObject::connect(&atWindow, &QTimer::timeout, [&] {
            auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!login) {
                return;
            }
            shown = true;
            if (atLogin) {
                atLogin(login);
            }
            // Rejecting a window the action left open keeps Start from waiting forever.
            if (login->isVisible()) {
                login->reject();
            }
        });
        atWindow.start(0);
        const auto outcome = flow->Start();
        // The lambda can only set a local variable, so the result is copied to the member after
        // Start returns.
        loginShown = shown;
        return outcome;
    }
    bool loginShown = false;

    // The login window on its own, prepared but not run, for what the automatic
    // login would otherwise skip.
    std::unique_ptr<TfrmLogin> openLoginWindow()
    {
        // Runs start-up and builds the window by hand, without the flow, so the automatic login
        // never replaces the window and show returns at once for the test to drive it.
        controller.SetPrompter(&prompter);
        startup = std::make_unique<Startup>(controller, prompter);
        if (!startup->run(dataDir, TestLedger::shareDir(), QLocale(QLocale::English))) {
            // qFatal ends the whole test run, since nothing after this could work.
            qFatal("start-up failed");
        }
        session = std::make_unique<LoginSession>(controller, prompter, dataDir, TestLedger::shareDir());
        auto login = std::make_unique<TfrmLogin>(controller, *session, dataDir);
        login->show();
        return login;
    }
    // Kept as members so the start-up and the session outlive the returned window for as long as
    // the Installation does.
    std::unique_ptr<Startup> startup;
    std::unique_ptr<LoginSession> session;
};

// Looks a control up by object name and ends the run at once if it is missing, rather than failing
// later on a null pointer.
template <typename T>
T* child(QWidget* window, const char* name)
{
    auto* widget = window->findChild<T*>(name);
    if (!widget) {
        qFatal("no control %s", name);
    }
    return widget;
}

void typeAndPressOk(TfrmLogin* login, const QString& name, const QString& password)
{
    // Sets the texts directly, with no key events, and then clicks OK.
    child<QComboBox>(login, "ckbUserName")->setEditText(name);
    child<QLineEdit>(login, "edtPassword")->setText(password);
    QTest::mouseClick(child<QPushButton>(login, "btnOK"), Qt::LeftButton);
}

// Logs in through the window as a user does: name, Enter, password, Enter.
void logInThroughWindow(TfrmLogin* login, const QString& name, const QString& password)
{
    // Selecting everything first makes the typed name replace any name already filled in.
    auto* nameField = child<QComboBox>(login, "ckbUserName")->lineEdit();
    nameField->setFocus();
    nameField->selectAll();
    QTest::keyClicks(nameField, name);
    // Return in the name field moves focus to the password, and Return there submits the window
    // (see enterMovesThroughTheWindow).
    QTest::keyClick(nameField, Qt::Key_Return);
    QTest::keyClicks(child<QLineEdit>(login, "edtPassword"), password);
    QTest::keyClick(child<QLineEdit>(login, "edtPassword"), Qt::Key_Return);
}

// The change of user from the main window, logging in as `name`.
void switchUser(TfrmMain* main, const QString& name, const QString& password)
{
    // Queued before the handler runs, so it fires inside the modal loop of the login window the
    // handler opens; if no login window is modal, it does nothing.
    QTimer::singleShot(0, [=] {
        if (auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget())) {
            logInThroughWindow(login, name, password);
        }
    });
    QVERIFY(main->RunHandler("mmSwitchUserClick"));
}

bool hasChinese(const QString& text)
{
    // Matches any character in the CJK Unified Ideographs block.
    return text.contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]"));
}

// The message key shown after a failed login.
const QString wrongLogin = "Login_btnOKClick_UserNameOrPasswordError";

}  // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    void newInstallationLogsInTheAdministrator();
    void recordsBringUpTheLoginWindow();
    void wrongPasswordKeepsTheWindow();
    void enterMovesThroughTheWindow();
    void rememberedUserIsLoggedInAutomatically();
    void clickingTheLabelMakesTheTypedPasswordCount();
    void trailingBlankIsPartOfTheTypedPassword();
    void savingRemembersTheUser();
    void missingConfigFileRemembersNothing();
    void versionLabelWithoutSystemRow();
    void unreadableUserLanguageEndsTheProgram();
    void mainWindowRemindsTodaysNotes();
    void cancelledChangeOfUserKeepsTheUser();
    void rememberedNameInAnotherLetterCaseLogsIn();
    void everyLoginShowsThatUsersLanguage();
    void languageThatIsNoInstalledFileIsNotUsed_data();
    void languageThatIsNoInstalledFileIsNotUsed();
    void logoTimerRunsOnlyWhileTheWindowIsUp();
    void standardBannerFillsTheTopOfTheWindow();
};

void TestLogin::rememberedNameInAnotherLetterCaseLogsIn()
{
    // The record makes the login window the default, so getting past it here shows that the
    // remembered name matched "bob" without regard to case.
    Installation app;
    app.addRecord();
    app.addUser("bob", "secret", "0");
    app.remember("BOB");
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    QVERIFY(!app.loginShown);
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    // Remembered from now on as the users table spells him.
    QCOMPARE(app.remembered(), QStringLiteral("bob"));
}

void TestLogin::everyLoginShowsThatUsersLanguage()
{
    Installation app;
    app.addUser("bob", "secret");
    app.seed("update OPTIONS set cLanuage='Chinese' where cUserName='bob'");
    // Admin has no stored language and starts in English.
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);  // admin, who never chose one
    TfrmMain* main = app.flow->MainWindow();
    QCOMPARE(app.controller.LanguageName(), QStringLiteral("English"));
    QVERIFY(main->findChild<QAction*>("mmLanguageEN")->isChecked());
    QVERIFY(!main->findChild<QAction*>("mmLanguageCN")->isChecked());

    // Switching to a user with a stored language loads it, changes the window texts and moves the
    // menu's check mark.
    switchUser(main, "bob", "secret");
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    QCOMPARE(app.controller.LanguageName(), QStringLiteral("Chinese"));
    QVERIFY(hasChinese(app.controller.Text("LoginForm", "Caption")));
    QVERIFY(main->findChild<QAction*>("mmLanguageCN")->isChecked());
    // A view switch saves the options: his language stays his.
    QVERIFY(main->RunHandler("mmShowGridLineClick"));
    QCOMPARE(app.controller.GetTextValue("select cLanuage from OPTIONS where cUserName='bob'"),
             QStringLiteral("Chinese"));

    // Switching back to admin returns everything to English.
    switchUser(main, "admin", "");
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("admin"));
    QCOMPARE(app.controller.LanguageName(), QStringLiteral("English"));
    QVERIFY(!hasChinese(app.controller.Text("LoginForm", "Caption")));
    QVERIFY(main->findChild<QAction*>("mmLanguageEN")->isChecked());
}

void TestLogin::languageThatIsNoInstalledFileIsNotUsed_data()
{
    // Three stored values that could lead outside the language folder: a name with no file, a
    // relative path that climbs out of the folder, and an absolute path.
    QTest::addColumn<QString>("language");
    QTest::newRow("no such file") << "Klingon";
    QTest::newRow("a path out of the language folder") << "../elsewhere";
    QTest::newRow("an absolute path") << "/tmp/elsewhere";
}

void TestLogin::languageThatIsNoInstalledFileIsNotUsed()
{
    QFETCH(QString, language);
    Installation app;
    // A good language file outside the language folder, where a path would lead.
    QVERIFY(QFile::copy(TestLedger::shareFile("Language/Chinese.lan"),
                        QDir(app.dataDir).filePath("elsewhere.lan")));
    // QFile::copy refuses to overwrite an existing file, so a leftover copy from an earlier run is
    // removed first.
    QFile::remove("/tmp/elsewhere.lan");
    QVERIFY(QFile::copy(TestLedger::shareFile("Language/Chinese.lan"), "/tmp/elsewhere.lan"));
    app.seed("update OPTIONS set cLanuage=? where cUserName='admin'", {language});
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    // Removed at once, since /tmp is shared beyond this installation's temporary folder.
    QFile::remove("/tmp/elsewhere.lan");
    for (const auto& shown : app.prompter.shown()) {
        // No language-file error may be shown; the value is ignored and English stays.
        QVERIFY(shown.kind != RecordingPrompter::Kind::System);  // no language file error
    }
    QCOMPARE(app.controller.LanguageName(), QStringLiteral("English"));
    QVERIFY(!hasChinese(app.controller.Text("LoginForm", "Caption")));
}

void TestLogin::logoTimerRunsOnlyWhileTheWindowIsUp()
{
    {
        Installation automatic;
        QCOMPARE(automatic.start(), ApplicationFlow::Outcome::Run);
        QVERIFY(!automatic.loginShown);
        // The automatic login still builds a login window without showing it, and its logo timer
        // is not running.
        QVERIFY(!child<QTimer>(automatic.flow->LoginWindow(), "Timer1")->isActive());
    }
    // One ledger at a time: the program has one connection.
    Installation typed;
    typed.addRecord();
    bool runningWhileUp = false;
    QCOMPARE(typed.start([&](TfrmLogin* login) {
        // Read inside the action, while the window is up, before the login closes it.
        runningWhileUp = child<QTimer>(login, "Timer1")->isActive();
        logInThroughWindow(login, "admin", "");
    }),
             ApplicationFlow::Outcome::Run);
    QVERIFY(runningWhileUp);
    // After a typed login the timer is stopped again.
    QVERIFY(!child<QTimer>(typed.flow->LoginWindow(), "Timer1")->isActive());
}

void TestLogin::standardBannerFillsTheTopOfTheWindow()
{
    Installation app;
    auto login = app.openLoginWindow();
    const QPixmap banner = child<QLabel>(login.get(), "RxGIFAnimator1")->pixmap();
    QVERIFY(!banner.isNull());
    // The banner label holds a 64-pixel-high image at the top of the window.
    QCOMPARE(banner.height(), 64);
}

void TestLogin::newInstallationLogsInTheAdministrator()
{
    Installation app;
    // A new ledger with no records logs the administrator in without showing the window.
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    QVERIFY(!app.loginShown);
    QVERIFY(app.controller.CurrentUser);
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("admin"));
    QVERIFY(app.controller.UserOption);
    TfrmMain* main = app.flow->MainWindow();
    QVERIFY(main && main->isVisible());
    QCOMPARE(main->windowTitle(), app.controller.Text("MainForm", "Caption"));
    // The status panel shows the display name, not the login.
    QCOMPARE(main->StatusPanelText(1), QStringLiteral("Administrator"));
    // A new user without money types and categories is asked once to set them up.
    QCOMPARE(app.prompter.texts(), QStringList{app.controller.SystemMessage("Main_ExpenseTypeIsNull")});
}

void TestLogin::recordsBringUpTheLoginWindow()
{
    Installation app;
    app.addRecord();
    QStringList names;
    QString version;
    QString caption;
    // Reads the window's state while it is up: the names offered, the version label and the
    // caption, with focus starting on the name box.
    const auto outcome = app.start([&](TfrmLogin* login) {
        auto* combo = child<QComboBox>(login, "ckbUserName");
        for (int i = 0; i < combo->count(); ++i) {
            names << combo->itemText(i);
        }
        version = child<QLabel>(login, "lbVersion")->text();
        caption = login->windowTitle();
        QCOMPARE(login->focusWidget(), combo);
        typeAndPressOk(login, "admin", "");
    });
    QVERIFY(app.loginShown);
    QCOMPARE(outcome, ApplicationFlow::Outcome::Run);
    QCOMPARE(names, QStringList{"admin"});
    // The version text comes from the SYSOPTION row; without it the label is "v " (see
    // versionLabelWithoutSystemRow).
    QCOMPARE(version, QStringLiteral("v 2.2"));
    QCOMPARE(caption, app.controller.Text("LoginForm", "Caption"));
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("admin"));
}

void TestLogin::wrongPasswordKeepsTheWindow()
{
    Installation app;
    app.addRecord();
    bool stillShown = false;
    const auto outcome = app.start([&](TfrmLogin* login) {
        // A wrong password warns and keeps the window open with no user logged in.
        typeAndPressOk(login, "admin", "guess");
        stillShown = login->isVisible();
        QVERIFY(!app.controller.CurrentUser);
        // A name of blanks gets the same warning and puts the focus back in the name box.
        typeAndPressOk(login, "  ", "");
        QCOMPARE(login->focusWidget(), child<QComboBox>(login, "ckbUserName"));
        QTest::mouseClick(child<QPushButton>(login, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(stillShown);
    // Cancelling ends start-up with Cancel, with nothing logged in and no name remembered.
    QCOMPARE(outcome, ApplicationFlow::Outcome::Cancel);
    QCOMPARE(app.prompter.texts(), QStringList(2, app.controller.SystemMessage(wrongLogin)));
    QCOMPARE(app.prompter.shown().first().kind, RecordingPrompter::Kind::Warn);
    QVERIFY(!app.controller.CurrentUser);
    QCOMPARE(app.remembered(), QString());
}

void TestLogin::enterMovesThroughTheWindow()
{
    Installation app;
    app.addRecord();
    app.addUser("bob", "secret");
    const auto outcome = app.start([&](TfrmLogin* login) {
        auto* combo = child<QComboBox>(login, "ckbUserName");
        combo->setEditText("bob");
        // Return in the name field must move the focus to the password and not submit.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(login->focusWidget(), child<QLineEdit>(login, "edtPassword"));
        QTest::keyClicks(child<QLineEdit>(login, "edtPassword"), "secret");
        QTest::keyClick(child<QLineEdit>(login, "edtPassword"), Qt::Key_Return);
    });
    QCOMPARE(outcome, ApplicationFlow::Outcome::Run);
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    QCOMPARE(app.flow->MainWindow()->StatusPanelText(1), QStringLiteral("BOB"));
}

void TestLogin::rememberedUserIsLoggedInAutomatically()
{
    Installation app;
    app.addRecord();
    // Remembered with cAutoLogin "0", the user is logged in with no window shown.
    app.addUser("bob", "secret", "0");
    app.remember("bob");
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    QVERIFY(!app.loginShown);
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    // The automatic login ticks the box, so the user stays remembered.
    QCOMPARE(app.remembered(), QStringLiteral("bob"));
    QCOMPARE(app.controller.UserOption->AutoLogin(), QStringLiteral("0"));
}

void TestLogin::clickingTheLabelMakesTheTypedPasswordCount()
{
    Installation app;
    app.addRecord();
    app.addUser("bob", "secret", "0");
    app.remember("bob");
    // Opened by hand, since start would log the remembered user in automatically and skip the
    // window.
    auto login = app.openLoginWindow();
    {
        // The prepared window holds the stored digest in the password field, with the save box
        // ticked and the automatic flag set.
        QCOMPARE(child<QLineEdit>(login.get(), "edtPassword")->text(), PasswordDigest::of("secret"));
        QVERIFY(child<QCheckBox>(login.get(), "ckbSaveUserNameAndPassword")->isChecked());
        QVERIFY(login->AutomaticFlag());
        // Clicking the label clears both, so the next OK hashes the typed text instead of passing
        // the stored digest through.
        QTest::mouseClick(child<QLabel>(login.get(), "lbSaveUserNameAndPassword"), Qt::LeftButton);
        QVERIFY(!login->AutomaticFlag());
        QVERIFY(!child<QCheckBox>(login.get(), "ckbSaveUserNameAndPassword")->isChecked());
        // The stored digest would pass; now the typed text is hashed and checked.
        typeAndPressOk(login.get(), "bob", "wrong");
        // After a wrong password the window stays up; the right one accepts it.
        QVERIFY(login->isVisible());
        typeAndPressOk(login.get(), "bob", "secret");
    }
    QCOMPARE(login->result(), int(QDialog::Accepted));
    QCOMPARE(app.prompter.texts(), QStringList{app.controller.SystemMessage(wrongLogin)});
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    // Unticked: bob is forgotten and no longer logged in automatically.
    QCOMPARE(app.remembered(), QString());
    // With the box unticked, the remembered name is cleared and cAutoLogin becomes "1".
    QCOMPARE(app.controller.UserOption->AutoLogin(), QStringLiteral("1"));
}

void TestLogin::trailingBlankIsPartOfTheTypedPassword()
{
    Installation app;
    app.addRecord();
    app.addUser("bob", "secret");
    app.start([&](TfrmLogin* login) {
        // A trailing blank makes the password wrong.
        typeAndPressOk(login, "bob", "secret ");
        QVERIFY(!app.controller.CurrentUser);
        typeAndPressOk(login, " bob ", "secret");  // the name is trimmed, the password not
    });
    QCOMPARE(app.prompter.texts().first(), app.controller.SystemMessage(wrongLogin));
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
}

void TestLogin::savingRemembersTheUser()
{
    Installation app;
    app.addRecord();
    app.addUser("bob", "secret");
    app.start([&](TfrmLogin* login) {
        // Ticking the box before OK saves the name and sets cAutoLogin to "0".
        child<QCheckBox>(login, "ckbSaveUserNameAndPassword")->setChecked(true);
        typeAndPressOk(login, "bob", "secret");
    });
    QCOMPARE(app.remembered(), QStringLiteral("bob"));
    QCOMPARE(app.controller.GetTextValue("select cAutoLogin from OPTIONS where cUserName='bob'"),
             QStringLiteral("0"));
}

void TestLogin::missingConfigFileRemembersNothing()
{
    Installation app;
    // With config.ini gone, a ticked box must not create a new one.
    QVERIFY(QFile::remove(app.configPath()));
    app.addRecord();
    app.start([&](TfrmLogin* login) {
        child<QCheckBox>(login, "ckbSaveUserNameAndPassword")->setChecked(true);
        typeAndPressOk(login, "admin", "");
    });
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("admin"));
    QVERIFY(!QFile::exists(app.configPath()));
}

void TestLogin::versionLabelWithoutSystemRow()
{
    Installation app;
    app.addRecord();
    // Without the SYSOPTION row, the version label has nothing after "v ".
    app.seed("delete from SYSOPTION");
    QString version;
    app.start([&](TfrmLogin* login) { version = child<QLabel>(login, "lbVersion")->text(); });
    QCOMPARE(version, QStringLiteral("v "));
}

void TestLogin::unreadableUserLanguageEndsTheProgram()
{
    Installation app;
    app.seed("update OPTIONS set cLanuage='Klingon' where cUserName='admin'");
    QDir(app.dataDir).mkpath("Language");
    QFile bad(QDir(app.dataDir).filePath("Language/Klingon.lan"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // A file that exists but does not hold a usable language.
    bad.write("<ROOT/>");
    bad.close();
    // The program stops with Failed after one system prompt with a fixed caption and the format
    // message plus the file's path, and with no language loaded and no main window.
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Failed);
    QCOMPARE(app.prompter.shown().size(), 1);
    const auto& shown = app.prompter.shown().first();
    QCOMPARE(shown.kind, RecordingPrompter::Kind::System);
    QCOMPARE(shown.caption, QStringLiteral("错误"));
    QCOMPARE(shown.text, "The language file's format is not right!\r\n文件名：" + bad.fileName());
    QVERIFY(!app.controller.LanguageRoot());
    QVERIFY(!app.flow->MainWindow());
}

void TestLogin::mainWindowRemindsTodaysNotes()
{
    // Declared first so the fixed day holds for the whole installation and falls inside the note's
    // alarm range.
    FixedClock clock(2008, 5, 10);
    Installation app;
    app.seed("insert into NOTES(Notes,dDate,IsAlarm,AlarmStart,AlarmEnd,cUserName) "
             "values('Call the plumber','2008-05-01 09:00:00','1','2008-05-09','2008-05-11','admin')");
    // A money type and a category, so the set-up question is not asked and the reminder is the
    // only prompt.
    app.seed("insert into MONEYTYPE(cCode,cName,cUserName) values('{C}','Cash','admin')");
    app.seed("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
             "values('{F}','001','0','1','Food','admin')");
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    QCOMPARE(app.prompter.shown().size(), 1);
    QCOMPARE(app.prompter.shown().first().kind, RecordingPrompter::Kind::Notice);
    // The reminder numbers each note and ends it with "..." and a CRLF, in red.
    QCOMPARE(app.prompter.shown().first().text, QStringLiteral("1.Call the plumber...\r\n"));
    QCOMPARE(app.prompter.lastNoticeColour(), Prompter::NoticeColour::Red);
    // Shown again later (restored from the panel, say): no second reminder.
    app.flow->MainWindow()->hide();
    app.flow->MainWindow()->show();
    QCOMPARE(app.prompter.shown().size(), 1);
}

void TestLogin::cancelledChangeOfUserKeepsTheUser()
{
    Installation app;
    app.addUser("bob", "secret");
    QCOMPARE(app.start(), ApplicationFlow::Outcome::Run);
    TfrmMain* main = app.flow->MainWindow();
    bool asked = false;
    // One failed try and then a reject: the change of user is cancelled.
    QTimer::singleShot(0, [&] {
        auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        asked = login != nullptr;
        if (login) {
            typeAndPressOk(login, "bob", "wrong");  // a failed try, then cancel
            login->reject();
        }
    });
    QVERIFY(main->RunHandler("mmSwitchUserClick"));
    QVERIFY(asked);
    // The administrator stays logged in, and the status panel still shows him.
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("admin"));
    QCOMPARE(main->StatusPanelText(1), QStringLiteral("Administrator"));

    // A second switch with the right password changes the user and the status panel.
    QTimer::singleShot(0, [&] {
        if (auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget())) {
            typeAndPressOk(login, "bob", "secret");
        }
    });
    QVERIFY(main->RunHandler("mmSwitchUserClick"));
    QCOMPARE(app.controller.CurrentUser->cUserName, QStringLiteral("bob"));
    QCOMPARE(main->StatusPanelText(1), QStringLiteral("BOB"));
}

// The full main creates a QApplication, which the login and main windows need.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
