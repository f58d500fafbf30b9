// The options dialog driven headless: the administrators' page, the tree and
// network rules, Apply and Save with their storing rules, the language switched at
// Apply, and the account commands against a real ledgerwick-syncd on loopback.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "core/systemcontroller.h"
#include "options/synaccountcommands.h"
#include "options/ui/tfrmoptions.h"
#include "support/shownform.h"
#include "support/syncserverprocess.h"
#include "support/testledger.h"
#include "users/passworddigest.h"
#include "users/rememberedlogin.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

// In milliseconds: how long handedBack waits for the account commands to finish.
constexpr int handBackWait = 20000;

class Dialog : public ShownForm<TfrmOptions> {
public:
    explicit Dialog(TestLedger& ledger)
        : ShownForm(TfrmBaseForm::Create<TfrmOptions>(ledger.controller(), ledger.dataDir(),
                                                      TestLedger::shareDir()))
    {
    }
    // Picks the item at `position` of a selector with the keys, from its first.
    void choose(const char* selector, int position) const
    {
        // The keys change the choice as a user would, so the box's change handlers run. For
        // example, position 2 gives Home, Down, Down.
        QComboBox* box = get<QComboBox>(selector);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < position; ++i) {
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    bool synPageShown() const
    {
        auto* pages = get<QTabWidget>("pcMain");
        // The tab remains in the tab widget; only whether it is shown differs between users.
        return pages->isTabVisible(pages->indexOf(get<QWidget>("tabSyn")));
    }
};

QString stored(TestLedger& ledger, const QString& column)
{
    // Reads the admin's per-user row; SYSOPTION, read by setting below, is not filtered by user.
    return ledger.controller().GetTextValue(
        QStringLiteral("select %1 from OPTIONS where cUserName='admin'").arg(column));
}

QString setting(TestLedger& ledger, const QString& column)
{
    return ledger.controller().GetTextValue(QStringLiteral("select %1 from SYSOPTION").arg(column));
}

QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

bool handedBack()
{
    // Returns false if commands are still running after the wait, which makes the QVERIFY around
    // it fail.
    return QTest::qWaitFor([] { return SynAccountCommands::Running() == 0; }, handBackWait);
}

}  // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void synPageIsForAdministratorsOnly();
    void treeTypeLocksItsDependents();
    void networkBoxRulesItsDependantsAndIsStored_data();
    void networkBoxRulesItsDependantsAndIsStored();
    void applyFollowsTheChangesAndStores();
    void automaticLoginWritesTheStartupFile();
    void applyInEnglishReloadsTheTexts();
    void unloadableLanguageStoresNothing();
    void failedSaveKeepsTheDialogOpen();
    void testFillsTheAddressAndStoresTheAccountFirst();
    void accountCommandsAgainstTheServer();
    void closedDialogTakesNoHandBack();
};

void TestOptionsDialog::synPageIsForAdministratorsOnly()
{
    TestLedger ledger;
    TUser anna(ledger.controller(), "anna");
    anna.cName = "Anna";
    TUserManager(ledger.controller()).Add(anna);
    ledger.logIn("anna");
    // Each check builds a new dialog, so it reflects the user who is logged in at that moment.
    QVERIFY(!Dialog(ledger).synPageShown());
    ledger.logIn("admin");
    QVERIFY(Dialog(ledger).synPageShown());
}

void TestOptionsDialog::treeTypeLocksItsDependents()
{
    TestLedger ledger;
    ledger.logIn("admin");
    Dialog dialog(ledger);
    auto* sameTree = dialog.get<QComboBox>("ckbShowInSameTree");
    auto* firstShow = dialog.get<QComboBox>("ckbFirstShow");
    QVERIFY(sameTree->isEnabled() && firstShow->isEnabled());
    // Tree type 2 forces the two dependent boxes to items 0 and 1 and locks them; type 0 unlocks
    // them again.
    dialog.choose("ckbTreeType", 2);
    QCOMPARE(sameTree->currentIndex(), 0);
    QCOMPARE(firstShow->currentIndex(), 1);
    QVERIFY(!sameTree->isEnabled() && !firstShow->isEnabled());
    dialog.choose("ckbTreeType", 0);
    QVERIFY(sameTree->isEnabled() && firstShow->isEnabled());
}

void TestOptionsDialog::networkBoxRulesItsDependantsAndIsStored_data()
{
    QTest::addColumn<QString>("storeButton");
    QTest::newRow("Save") << "btnSave";
    QTest::newRow("Apply") << "btnApply";
}

void TestOptionsDialog::networkBoxRulesItsDependantsAndIsStored()
{
    QFETCH(QString, storeButton);
    TestLedger ledger;
    ledger.logIn("admin");
    // Network access is switched on first, so the click below switches it off.
    ledger.controller().UserOption->SetEnableAccessNetwork(true);
    Dialog dialog(ledger);
    dialog.click("ckbEnableAccessNetwork");
    for (const char* dependant : {"ckbSynWhenStart", "ckbCheckNewVersion", "ckbSynWhenExit",
                                  "edtSynUserName", "btnTest", "btnRequestSynUser", "btnUnReg"}) {
        QVERIFY2(!dialog.get<QWidget>(dependant)->isEnabled(), dependant);
    }
    // The network box alone does not make Apply available.
    QVERIFY(!dialog.get<QPushButton>("btnApply")->isEnabled());
    // A counted change, so that the store button has something to store.
    dialog.click("ckbQuitConfirm");
    dialog.click(qPrintable(storeButton));
    // The 0 reaches SYSOPTION and the controller. Save closes the dialog, while Apply keeps it
    // open.
    QCOMPARE(setting(ledger, "EnableAccessNetwork"), QString("0"));
    QVERIFY(!ledger.controller().NetworkEnabled());
    QCOMPARE(dialog.form->isVisible(), storeButton == "btnApply");

    if (storeButton == "btnApply") {
        // Ticking the box again enables its dependants again.
        dialog.click("ckbEnableAccessNetwork");
        QVERIFY(dialog.get<QWidget>("edtSynUserName")->isEnabled());
    }
}

void TestOptionsDialog::applyFollowsTheChangesAndStores()
{
    TestLedger ledger;
    ledger.logIn("admin");
    QSignalSpy reloads(&ledger.controller(), &TSystemController::mainReloadRequested);
    Dialog dialog(ledger);
    auto* apply = dialog.get<QPushButton>("btnApply");
    QVERIFY(!apply->isEnabled());
    // Neither the tree level nor the synchronisation fields count as a change.
    dialog.type("edtTreeLevel", "12");
    dialog.type("edtSynUserName", "someone");
    QVERIFY(!apply->isEnabled());
    // The highlight value does count as a change, and Apply then stores the uncounted tree level
    // and user name as well.
    dialog.type("edtHighLightValue", "250.5");
    QVERIFY(apply->isEnabled());
    dialog.choose("cbklbInputMode", 2);
    dialog.choose("ckbDefaultShow", 3);
    dialog.click("ckbShowGridLine");
    // Apply keeps the dialog open, disables itself again and asks the main window to reload
    // exactly once.
    dialog.click("btnApply");

    QVERIFY(!apply->isEnabled());
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(stored(ledger, "InputMode"), QString("2"));
    QCOMPARE(stored(ledger, "cDefaultShow"), QString("3"));
    QCOMPARE(stored(ledger, "cShowGridLine"), QString("0"));
    QCOMPARE(stored(ledger, "TreeLevel"), QString("12"));
    // The typed "250.5" is stored as the same amount as "250.50".
    QCOMPARE(ledger.controller().UserOption->HighLightValue, *Money::parse("250.50"));
    QCOMPARE(setting(ledger, "cSynUserName"), QString("someone"));

    // Text that is no number stores level 0.
    dialog.type("edtTreeLevel", "x");
    dialog.click("btnSave");
    QCOMPARE(stored(ledger, "TreeLevel"), QString("0"));
    QVERIFY(!dialog.form->isVisible());
}

void TestOptionsDialog::automaticLoginWritesTheStartupFile()
{
    TestLedger ledger;
    ledger.logIn("admin");
    const QString config = QDir(ledger.dataDir()).filePath("config.ini");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An empty startup file exists before the dialog writes to it.
    file.close();
    // The first pass ticks the box and the second unticks it. The file names admin only after the
    // pass that ticks it, and is read as empty after the other.
    for (const bool ticked : {true, false}) {
        Dialog dialog(ledger);
        QCOMPARE(dialog.get<QCheckBox>("ckbSaveUserNameAndPassword")->isChecked(), !ticked);
        dialog.click("ckbSaveUserNameAndPassword");
        dialog.click("btnSave");
        QCOMPARE(stored(ledger, "cAutoLogin"), ticked ? QString("0") : QString("1"));
        QCOMPARE(RememberedLogin::Read(config), ticked ? QString("admin") : QString());
    }
}

void TestOptionsDialog::applyInEnglishReloadsTheTexts()
{
    TestLedger ledger("Chinese.lan");
    ledger.logIn("admin");
    ledger.controller().UserOption->SetLanguage("Chinese");
    Dialog dialog(ledger);
    QCOMPARE(dialog.form->windowTitle(), ledger.controller().Text("SysOptionsForm", "Caption"));
    auto* languages = dialog.get<QComboBox>("ckbLanguage");
    // The English item is chosen by its data, so its position in the list does not matter.
    dialog.choose("ckbLanguage", languages->findData("English"));
    dialog.click("btnApply");

    // Apply reloads the texts of the open dialog in English, stores the language and makes it the
    // controller's current language.
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(dialog.form->windowTitle(), QString("Options"));
    QCOMPARE(dialog.get<QPushButton>("btnApply")->text(), QString("&Apply"));
    QCOMPARE(languages->currentData().toString(), QString("English"));
    QCOMPARE(stored(ledger, "cLanuage"), QString("English"));
    QCOMPARE(ledger.controller().LanguageName(), QString("English"));
}

void TestOptionsDialog::unloadableLanguageStoresNothing()
{
    TestLedger ledger("Chinese.lan");
    ledger.logIn("admin");
    ledger.controller().UserOption->SetLanguage("Chinese");
    // The data folder's copy wins over the installation's.
    QVERIFY(QDir(ledger.dataDir()).mkpath("Language"));
    // A file with this content cannot be loaded as a language.
    QFile broken(QDir(ledger.dataDir()).filePath("Language/English.lan"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a language file");
    broken.close();
    const QString quitBefore = stored(ledger, "cQuitConfirm");
    Dialog dialog(ledger);
    dialog.choose("ckbLanguage", dialog.get<QComboBox>("ckbLanguage")->findData("English"));
    dialog.click("ckbQuitConfirm");
    dialog.click("btnSave");

    // One error is shown, naming the broken file. The dialog stays open, nothing is stored, not
    // even the quit-confirm change, and Chinese remains the language.
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().first().caption, QString("错误"));
    QVERIFY(ledger.prompter().texts().first().contains(broken.fileName()));
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(stored(ledger, "cLanuage"), QString("Chinese"));
    QCOMPARE(stored(ledger, "cQuitConfirm"), quitBefore);
    QCOMPARE(ledger.controller().LanguageName(), QString("Chinese"));
}

void TestOptionsDialog::failedSaveKeepsTheDialogOpen()
{
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().UserOption->SetEnableAccessNetwork(true);
    // The trigger makes every update of OPTIONS fail, so the save cannot finish.
    ledger.exec(
        "create trigger refuse before update on OPTIONS begin "
        "select raise(abort, 'read-only'); end");
    Dialog dialog(ledger);
    dialog.click("ckbEnableAccessNetwork");
    dialog.click("ckbQuitConfirm");
    dialog.click("btnSave");
    // The save error is shown, and the dialog stays open with Save still usable.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "Options_btnSaveClick_SaveError")});
    QVERIFY(dialog.form->isVisible());
    QVERIFY(dialog.get<QPushButton>("btnSave")->isEnabled());
    // Nothing half stored: the network setting went back with the rest.
    QCOMPARE(setting(ledger, "EnableAccessNetwork"), QString("1"));
}

void TestOptionsDialog::testFillsTheAddressAndStoresTheAccountFirst()
{
    SyncServerProcess server;
    // If the server did not start, its output is printed with the failure.
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().ServiceURL = server.url();
    Dialog dialog(ledger);
    // Because the address field is left empty, the test fills it from the controller's service
    // address.
    dialog.type("edtSynURL", "");
    // The spaces around the name are trimmed before the name is stored, and the password is stored
    // only as its digest.
    dialog.type("edtSynUserName", " nobody ");
    dialog.type("edtSynPwd", "pw");
    dialog.click("btnTest");
    // Stored before the answer came.
    QCOMPARE(dialog.get<QLineEdit>("edtSynURL")->text(), server.url());
    QCOMPARE(setting(ledger, "cSynUserName"), QString("nobody"));
    QCOMPARE(setting(ledger, "cSynPwd"), PasswordDigest::of("pw"));
    // While the command runs, Test is disabled and the user name cannot be edited.
    QVERIFY(!dialog.get<QPushButton>("btnTest")->isEnabled());
    QVERIFY(dialog.get<QLineEdit>("edtSynUserName")->isReadOnly());

    QVERIFY(handedBack());
    // The server does not know "nobody", and once the answer is in, both controls can be used
    // again.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "SynWithNetwork_ServerError_1")});
    QVERIFY(dialog.get<QPushButton>("btnTest")->isEnabled());
    QVERIFY(!dialog.get<QLineEdit>("edtSynUserName")->isReadOnly());

    // An address where nobody answers.
    ledger.prompter().clear();
    // Nothing listens on port 1 of loopback, which gives a different error from the one a refusing
    // server gives.
    dialog.type("edtSynURL", "http://127.0.0.1:1/");
    dialog.click("btnTest");
    QVERIFY(handedBack());
    QCOMPARE(ledger.prompter().texts(), QStringList{message(ledger, "SynWithNetwork_WSDLError")});
}

void TestOptionsDialog::accountCommandsAgainstTheServer()
{
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    // An account that exists on the server beforehand, so that registering the same name fails.
    QVERIFY(server.registerAccount("taken", "pw"));
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().ServiceURL = server.url();
    auto& prompter = ledger.prompter();
    Dialog dialog(ledger);

    // Remove without an account: not even the question.
    dialog.click("btnUnReg");
    QVERIFY(prompter.shown().isEmpty());

    // Registration: a taken name is refused; a new one becomes the account in use.
    dialog.type("edtSynUserName2", "taken");
    dialog.type("edtSynPwd2", "secret");
    dialog.click("btnRequestSynUser");
    // The button stays disabled until the server has answered.
    QVERIFY(!dialog.get<QPushButton>("btnRequestSynUser")->isEnabled());
    QVERIFY(handedBack());
    QCOMPARE(prompter.texts(), QStringList{message(ledger, "Syn_ApplyUser_UserNameIsExist")});
    QVERIFY(dialog.get<QPushButton>("btnRequestSynUser")->isEnabled());
    prompter.clear();
    // Spaces are trimmed from the name and from the password alike: " secret " is stored as the
    // digest of "secret".
    dialog.type("edtSynUserName2", " household ");
    dialog.type("edtSynPwd2", " secret ");
    dialog.click("btnRequestSynUser");
    QVERIFY(handedBack());
    QCOMPARE(prompter.texts(), QStringList{message(ledger, "Syn_ApplyUser_Succ")});
    // A successful registration copies the name into the account in use, clears the registration
    // field and stores the account.
    QCOMPARE(dialog.get<QLineEdit>("edtSynUserName")->text(), QString("household"));
    QVERIFY(dialog.get<QLineEdit>("edtSynUserName2")->text().isEmpty());
    QCOMPARE(setting(ledger, "cSynUserName"), QString("household"));
    QCOMPARE(setting(ledger, "cSynPwd"), PasswordDigest::of("secret"));

    // The stored account passes the test without retyping the password.
    prompter.clear();
    dialog.click("btnTest");
    QVERIFY(handedBack());
    QCOMPARE(prompter.texts(),
             QStringList{message(ledger, "SynWithNetwork_Status_CheckSynOptionOK")});

    // A blank new password sends nothing.
    prompter.clear();
    dialog.type("edtNewPwd", "   ");
    dialog.click("btnChangeSynInfo");
    // No command was started, and the refusal is shown at once.
    QCOMPARE(SynAccountCommands::Running(), 0);
    QCOMPARE(prompter.texts(), QStringList{message(ledger, "Syn_ChangePwd_InfoIsNull")});
    prompter.clear();
    dialog.type("edtNewPwd", "better");
    dialog.click("btnChangeSynInfo");
    QVERIFY(handedBack());
    QCOMPARE(prompter.texts(), QStringList{message(ledger, "Syn_ChangePwd_Succ")});
    // The new password replaces the stored digest, and its field is cleared.
    QCOMPARE(setting(ledger, "cSynPwd"), PasswordDigest::of("better"));
    QVERIFY(dialog.get<QLineEdit>("edtNewPwd")->text().isEmpty());
    QVERIFY(dialog.get<QPushButton>("btnChangeSynInfo")->isEnabled());

    // Removal after a Yes forgets the account.
    prompter.clear();
    // Answers the removal question with Yes; the question and the success message are then the
    // only two texts shown.
    prompter.answerNext(true);
    dialog.click("btnUnReg");
    QVERIFY(handedBack());
    QCOMPARE(prompter.texts(),
             QStringList({message(ledger, "UnRegSynUser"), message(ledger, "UnRegSynUserOK")}));
    QVERIFY(dialog.get<QLineEdit>("edtSynUserName")->text().isEmpty());
    QCOMPARE(setting(ledger, "cSynUserName"), QString());
    QCOMPARE(setting(ledger, "cSynPwd"), QString());
}

void TestOptionsDialog::closedDialogTakesNoHandBack()
{
    SyncServerProcess server;
    QVERIFY2(server.isRunning(), qPrintable(server.output()));
    TestLedger ledger;
    ledger.logIn("admin");
    ledger.controller().ServiceURL = server.url();
    {
        // The dialog is destroyed at the closing brace while both commands are still running.
        Dialog dialog(ledger);
        dialog.type("edtSynUserName2", "late");
        dialog.type("edtSynPwd2", "pw");
        dialog.click("btnRequestSynUser");
        dialog.type("edtSynUserName", "nobody");
        dialog.click("btnTest");
    }
    QVERIFY(handedBack());
    // The test still answers; the registration shows and stores nothing.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "SynWithNetwork_ServerError_1")});
    // The account the test stored before it was sent remains stored.
    QCOMPARE(setting(ledger, "cSynUserName"), QString("nobody"));
}

// Supplies main() with an application object. The moc file is included because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestOptionsDialog)
#include "test_optionsdialog.moc"
