// The user administration windows driven headless: the user list and its delete
// rule, adding with the empty password, the pop-up commands, the grant lists, the
// password window's two modes and the personal information window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/silentabort.h"
#include "core/ui/ttreelist.h"
#include "support/shownform.h"
#include "support/testledger.h"
#include "users/passworddigest.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"
#include "users/ui/tfrmmodifypersonalinfo.h"
#include "users/ui/tfrmsetpassword.h"
#include "users/ui/tfrmusermanage.h"
#include "users/ui/tfrmusermanageex.h"

using GrantKind = TUserManager::GrantKind;

namespace {

// Stores one user per login through TUserManager::Add, giving each a full name made by
// upper-casing the first letter: "anna" becomes "A" + "nna" = "Anna". The tests later find list
// rows by these full names. An empty login would make at(0) read out of range.
void addUsers(TestLedger& ledger, const QStringList& logins)
{
    for (const QString& login : logins) {
        TUser user(ledger.controller(), login);
        user.cName = login.at(0).toUpper() + login.mid(1);
        TUserManager(ledger.controller()).Add(user);
    }
}

// Wraps ShownForm so a test builds the form through TfrmBaseForm::Create with the ledger's
// controller and any forwarded constructor arguments. It adds helpers to click a list entry by
// name and to read which widget has focus.
template <typename Form>
struct Shown : ShownForm<Form> {
    using ShownForm<Form>::form;

    template <typename... Args>
    explicit Shown(TestLedger& ledger, Args&&... args)
        : ShownForm<Form>(
              TfrmBaseForm::Create<Form>(ledger.controller(), std::forward<Args>(args)...))
    {
    }
    // Focuses the list entry with that display name, as a click does.
    void focus(const QString& displayName) const
    {
        // Takes the first TTreeList that findChild returns and searches only column 0 of its rows
        // for the exact display name.
        auto* list = form->template findChild<TTreeList*>();
        for (const QModelIndex& row : list->AllRows()) {
            if (list->Text(row, 0) == displayName) {
                // The click lands on the centre of the row's visual rectangle in the viewport. The
                // form therefore sees the same mouse event a user's click would give.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(row).center());
                return;
            }
        }
        // An unknown name stops the whole test program, not just the current case.
        qFatal("no entry %s", qPrintable(displayName));
    }
    QString focusedName() const
    {
        // Gives an empty string when no widget has focus, so a comparison fails instead of
        // dereferencing null.
        QWidget* focused = form->focusWidget();
        return focused ? focused->objectName() : QString();
    }
};

// Looks up the text the program shows for a message key, so the expected prompt texts follow the
// loaded language.
QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

// Reads the stored password digest straight from the USERS row, binding the login to the
// placeholder. This shows what was written to the database, not what a TUser object holds.
QString digestOf(TestLedger& ledger, const QString& login)
{
    return ledger.controller().GetTextValue("select cPassword from USERS where cUserName=?",
                                            {login});
}

// What a modal window that opened showed before it was closed.
struct Opened {
    // Filled in by a timer callback while the modal window is up. oldPasswordEnabled stays false
    // when the window has no edtOldPassword field.
    QString className;
    QString title;
    bool oldPasswordEnabled = false;
};

}  // namespace

// Each slot builds its own TestLedger, so no users, grants or prompts carry over between cases. Qt
// Test calls each _data slot first and runs the matching slot once per row.
class TestUserDialogs : public QObject {
    Q_OBJECT
private slots:
    void listMarksTheAdministratorAndGuardsDelete();
    void addedUserHasTheEmptyPassword();
    void popupCommandsOpenForTheFocusedUser_data();
    void popupCommandsOpenForTheFocusedUser();
    void closingReloadsTheMainWindowAlways();
    void grantChooserOffersOnlyOthersNotListed();
    void severalGrantsGoWithOneQuestion();
    void grantListReloadsOnlyWhenChanged();
    void passwordWindowResetsOrChanges_data();
    void passwordWindowResetsOrChanges();
    void personalInfoRenamesAndKeepsTheLedger();
    void pictureThatIsNoneShowsAnEmptyBox();
};

void TestUserDialogs::listMarksTheAdministratorAndGuardsDelete()
{
    TestLedger ledger;
    addUsers(ledger, {"anna", "bob"});
    ledger.logIn("anna");
    Shown<TfrmUserManage> dialog(ledger);
    auto* list = dialog.get<TTreeList>("vtLeft");
    // Three rows: Anna and Bob plus the administrator account, which is shown as "Administrator".
    QCOMPARE(list->RowCount(), 3);
    for (const QModelIndex& row : list->AllRows()) {
        // Compares two booleans, so the check fails both when the Administrator row is not red and
        // when any other row is red.
        QCOMPARE(list->RowTextColor(row) == QColor(Qt::red), list->Text(row, 0) == "Administrator");
    }
    auto* btnDelete = dialog.get<QPushButton>("btnDelete");
    const QList<QPair<QString, bool>> deletable = {
        {"Administrator", false}, {"Anna", false}, {"Bob", true}};
    // Neither the administrator nor the logged-in user anna may be deleted; only Bob may.
    for (const auto& [name, expected] : deletable) {
        dialog.focus(name);
        QVERIFY2(btnDelete->isEnabled() == expected, qPrintable(name));
    }
    // The rule holds after a cancel too.
    dialog.focus("Anna");
    // Modify, then Close, which cancels the edit. The Delete rule for Anna must still be in force
    // afterwards.
    dialog.click("btnModify");
    dialog.click("btnClose");
    QVERIFY(!btnDelete->isEnabled());
}

void TestUserDialogs::addedUserHasTheEmptyPassword()
{
    TestLedger ledger;
    ledger.logIn("admin");
    Shown<TfrmUserManage> dialog(ledger);
    dialog.click("btnAdd");
    dialog.type("edtName", "Pat O'Brien");
    dialog.click("btnSave");
    // Saving with only the full name typed gives exactly one prompt, UserNameIsNull. Focus moves
    // to the login field and the form stays in the adding state.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "UserManagerClass_UserNameIsNull")});
    QCOMPARE(dialog.focusedName(), QString("edtUserName"));
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));

    // A name taken in another letter case is refused too; the typed values stay.
    dialog.type("edtUserName", "ADMIN");
    // "ADMIN" collides with the existing "admin" even though the letter case differs.
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts().last(),
             message(ledger, "UserManagerClass_UserNameHasExists"));
    QCOMPARE(dialog.get<QLineEdit>("edtName")->text(), QString("Pat O'Brien"));

    // The surrounding spaces are trimmed on save; the TUser loaded as "pat" below finds the row
    // only because of that.
    dialog.type("edtUserName", "  pat  ");
    dialog.click("btnSave");
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateBrowsing));
    TUser pat(ledger.controller(), "pat");
    // With cPassword set to the digest of the empty string, CheckPassword succeeds. That shows the
    // new user was stored with the empty password.
    pat.cPassword = PasswordDigest::of(QString());
    QVERIFY(pat.CheckPassword());
    QCOMPARE(pat.cName, QString("Pat O'Brien"));
}

void TestUserDialogs::popupCommandsOpenForTheFocusedUser_data()
{
    // Each row gives the objectName of a pop-up action, the class name of the window it should
    // open and, for TfrmUserManageEx, the caption key of its title. An empty title leaves the
    // title unchecked.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("reset password") << "mmSetPassword"
                                    << "TfrmSetPassword"
                                    << "";
    QTest::newRow("fund warnings") << "mmFundWarning"
                                   << "TfrmWarningMoney"
                                   << "";
    QTest::newRow("fixed money") << "mmFixedMoney"
                                 << "TfrmFixedMoney"
                                 << "";
    QTest::newRow("who may see him") << "mmCanBeSeenByOther"
                                     << "TfrmUserManageEx"
                                     << "Caption_0";
    QTest::newRow("whom he may see") << "mmCanSeeOtherInfo"
                                     << "TfrmUserManageEx"
                                     << "Caption_1";
}

void TestUserDialogs::popupCommandsOpenForTheFocusedUser()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, title);
    TestLedger ledger;
    addUsers(ledger, {"bob"});
    ledger.logIn("admin");
    Shown<TfrmUserManage> dialog(ledger);
    dialog.focus("Bob");
    auto* action = dialog.form->PopupMenu()->findChild<QAction*>(item);
    QVERIFY(action);

    Opened opened;
    // Queued before the trigger, the timer fires once the window's modal event loop is running. It
    // records what the window showed and then closes it, so trigger() can return.
    QTimer::singleShot(0, [&opened] {
        QWidget* shown = QApplication::activeModalWidget();
        opened.className = QString::fromLatin1(shown->metaObject()->className());
        opened.title = shown->windowTitle();
        if (auto* old = shown->findChild<QLineEdit*>("edtOldPassword")) {
            opened.oldPasswordEnabled = old->isEnabled();
        }
        shown->close();
    });
    action->trigger();
    QCOMPARE(opened.className, window);
    if (!title.isEmpty()) {
        // Both grant rows open the same class; only the title from Caption_0 or Caption_1 tells
        // the two directions apart.
        QCOMPARE(opened.title, ledger.controller().Text("UserManageExForm", title));
    }
    // Windows without edtOldPassword leave the flag false, so only the password reset row tests
    // something here.
    QVERIFY(!opened.oldPasswordEnabled);  // the reset asks for no old password
}

void TestUserDialogs::closingReloadsTheMainWindowAlways()
{
    TestLedger ledger;
    ledger.logIn("admin");
    QSignalSpy reloads(&ledger.controller(), &TSystemController::mainReloadRequested);
    {
        Shown<TfrmUserManage> dialog(ledger);
        // One Close with nothing changed still emits one reload request. The block destroys the
        // dialog before the count is read.
        dialog.click("btnClose");
    }
    QCOMPARE(reloads.count(), 1);
}

void TestUserDialogs::grantChooserOffersOnlyOthersNotListed()
{
    TestLedger ledger;
    addUsers(ledger, {"anna", "bob", "carl"});
    ledger.logIn("admin");
    TUserManager(ledger.controller()).AddGrant(GrantKind::CanBeSeenByOther, "anna", "bob");
    Shown<TfrmUserManageEx> dialog(ledger, GrantKind::CanBeSeenByOther, QString("anna"));
    auto* list = dialog.get<TTreeList>("vtMain");
    // The existing grant lists bob's login in column 1 of the first row.
    QCOMPARE(list->Text(list->Row(0), 1), QString("bob"));

    auto* chooser = dialog.get<QComboBox>("cbChooseUser");
    // Collects the logins stored as item data, not the shown text, and sorts them so the combo
    // box's order does not matter.
    auto offered = [chooser] {
        QStringList names;
        for (int i = 0; i < chooser->count(); ++i) {
            names << chooser->itemData(i).toString();
        }
        names.sort();
        return names;
    };
    dialog.click("btnAdd");
    // From admin, anna, bob and carl, anna herself and bob, who is already listed, are left out.
    QCOMPARE(offered(), QStringList({"admin", "carl"}));
    // Nothing is preselected, so a save without an explicit choice has no user.
    QCOMPARE(chooser->currentIndex(), -1);
    QCOMPARE(dialog.focusedName(), QString("cbChooseUser"));
    const int carl = chooser->findData("carl");
    // Presses Down carl + 1 times, counting the first press as moving from -1 onto index 0. With
    // carl at index 1 that is two presses.
    for (int i = 0; i <= carl; ++i) {
        QTest::keyClick(chooser, Qt::Key_Down);
    }
    dialog.click("btnSave");
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from CANBESEENBYOTHER where "
                                             "cUserName='anna' and cUser='carl'"),
             1);
    // Made from anna's side only: carl's own list of whom he may see stays empty.
    QVERIFY(TUserManager(ledger.controller())
                .GetGrantedUsers(GrantKind::CanSeeOtherInfo, "carl")
                .isEmpty());

    // After carl is granted, only admin remains to offer; he is chosen and saved.
    dialog.click("btnAdd");
    QCOMPARE(offered(), QStringList({"admin"}));
    QTest::keyClick(chooser, Qt::Key_Down);
    dialog.click("btnSave");
    dialog.click("btnAdd");
    // With every other user now listed, the chooser is empty. Saving gives the only prompt of the
    // whole test, UserIsNull, and the form stays in the adding state.
    QCOMPARE(chooser->count(), 0);
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(), QStringList{message(ledger, "UserManageEx_UserIsNull")});
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
}

void TestUserDialogs::severalGrantsGoWithOneQuestion()
{
    TestLedger ledger;
    addUsers(ledger, {"anna", "bob", "carl", "dora"});
    ledger.logIn("admin");
    // With delete confirmation on, every delete asks a question; the test checks that a multi-row
    // delete asks it only once.
    ledger.controller().UserOption->SetDeleteConfirm(true);
    TUserManager users(ledger.controller());
    for (const char* other : {"bob", "carl", "dora"}) {
        users.AddGrant(GrantKind::CanSeeOtherInfo, "anna", other);
    }
    Shown<TfrmUserManageEx> dialog(ledger, GrantKind::CanSeeOtherInfo, QString("anna"));
    auto* list = dialog.get<TTreeList>("vtMain");
    list->setFocus();
    // Ctrl+A selects all three grant rows before Delete.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    // The answer is queued before the click, because the question is asked during the click.
    ledger.prompter().answerNext(true);
    dialog.click("btnDelete");
    // One question for three rows, and after it both the table and the list are empty.
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from CANSEEOTHERINFO"), 0);
    QVERIFY(list->IsEmpty());
}

void TestUserDialogs::grantListReloadsOnlyWhenChanged()
{
    TestLedger ledger;
    addUsers(ledger, {"anna"});
    ledger.logIn("admin");
    QSignalSpy reloads(&ledger.controller(), &TSystemController::mainReloadRequested);
    {
        // An add that is cancelled and a close change nothing, so no reload is requested. This
        // differs from TfrmUserManage, which always asks for one.
        Shown<TfrmUserManageEx> dialog(ledger, GrantKind::CanBeSeenByOther, QString("admin"));
        dialog.click("btnAdd");
        // The first Close cancels the add; the second closes the window.
        dialog.click("btnClose");  // cancels the add
        dialog.click("btnClose");
    }
    QCOMPARE(reloads.count(), 0);
    {
        Shown<TfrmUserManageEx> dialog(ledger, GrantKind::CanBeSeenByOther, QString("admin"));
        dialog.click("btnAdd");
        // One Down press picks the first user offered, whichever it is. Saving that grant is a
        // change, so closing then asks for exactly one reload.
        QTest::keyClick(dialog.get<QComboBox>("cbChooseUser"), Qt::Key_Down);
        dialog.click("btnSave");
        dialog.click("btnClose");
    }
    QCOMPARE(reloads.count(), 1);
}

void TestUserDialogs::passwordWindowResetsOrChanges_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("refusal");  // empty: stored and closed
    // "  secret " matches "secret", so both values are trimmed before they are compared and
    // stored. In reset mode the old password is neither typed nor checked.
    QTest::newRow("reset, spaces trimmed") << true << ""
                                           << "  secret "
                                           << "secret"
                                           << "";
    // " old " is accepted for the stored "old", so the old password is trimmed too.
    QTest::newRow("change with the right old one") << false << " old "
                                                   << "secret"
                                                   << "secret"
                                                   << "";
    QTest::newRow("change with a wrong old one") << false << "wrong"
                                                 << "secret"
                                                 << "secret"
                                                 << "SetPassword_OldPasswordError";
    // "Secret" against "secret" is refused, so the confirmation compare is case-sensitive.
    QTest::newRow("confirmation differs") << false << "old"
                                          << "secret"
                                          << "Secret"
                                          << "SetPassword_DoCheckInputError";
}

void TestUserDialogs::passwordWindowResetsOrChanges()
{
    QFETCH(bool, reset);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, refusal);
    TestLedger ledger;
    addUsers(ledger, {"anna"});
    // The stored password starts as "old", so that change mode has a known value to check the
    // typed old password against.
    TUser(ledger.controller(), "anna").ResetPassword("old");
    ledger.logIn("anna");
    Shown<TfrmSetPassword> dialog(ledger, QString("anna"), reset);
    QCOMPARE(dialog.get<QLineEdit>("edtOldPassword")->isEnabled(), !reset);
    if (!reset) {
        dialog.type("edtOldPassword", oldPassword);
    }
    dialog.type("edtNewPassword", newPassword);
    // Return in the new password field moves focus to the confirmation field, as checked next.
    QTest::keyClick(dialog.get<QLineEdit>("edtNewPassword"), Qt::Key_Return);
    QCOMPARE(dialog.focusedName(), QString("edtConfirmNewPassword"));
    QTest::keyClicks(dialog.get<QLineEdit>("edtConfirmNewPassword"), confirmation);
    dialog.click("btnSave");

    // On success: no prompt, the window closes, and the new digest is in both the USERS row and
    // the logged-in CurrentUser.
    if (refusal.isEmpty()) {
        QVERIFY(ledger.prompter().shown().isEmpty());
        QVERIFY(!dialog.form->isVisible());
        QCOMPARE(digestOf(ledger, "anna"), PasswordDigest::of("secret"));
        QCOMPARE(ledger.controller().CurrentUser->cPassword, PasswordDigest::of("secret"));
    } else {
        // On refusal: exactly that message, the window stays open with the typed new password
        // kept, and the stored digest is still that of "old".
        QCOMPARE(ledger.prompter().texts(), QStringList{message(ledger, qPrintable(refusal))});
        QVERIFY(dialog.form->isVisible());
        QCOMPARE(dialog.get<QLineEdit>("edtNewPassword")->text(), newPassword);
        QCOMPARE(digestOf(ledger, "anna"), PasswordDigest::of("old"));
    }
}

void TestUserDialogs::personalInfoRenamesAndKeepsTheLedger()
{
    TestLedger ledger;
    addUsers(ledger, {"anna"});
    // An expense row owned by anna, so the test can check that the rename carries her data along.
    ledger.exec(
        "insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,'1',9.5,"
        "'2008-03-05','anna')",
        {TSystemController::NewId()});
    ledger.logIn("anna");
    Shown<TfrmModifyPersonalInfo> dialog(ledger);
    QCOMPARE(dialog.get<QLineEdit>("edtUserName")->text(), QString("anna"));

    // A blank login name would take the ledger to a name nobody can log in with.
    dialog.type("edtUserName", "   ");
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "UserManagerClass_UserNameIsNull")});
    // A refused save keeps the window open.
    QVERIFY(dialog.form->isVisible());

    dialog.type("edtUserName", "Annie");
    dialog.type("edtName", "Annie Li");
    dialog.click("btnSave");
    QVERIFY(!dialog.form->isVisible());
    auto& controller = ledger.controller();
    // The new login reaches the current user, the option object, anna's expense row and exactly
    // one OPTIONS row, all under "Annie".
    QCOMPARE(controller.CurrentUser->cUserName, QString("Annie"));
    QCOMPARE(controller.CurrentUser->cName, QString("Annie Li"));
    QCOMPARE(controller.UserOption->UserName(), QString("Annie"));
    QCOMPARE(controller.GetIntValue("select count(*) from EXPENSE where cUserName='Annie'"), 1);
    QCOMPARE(controller.GetIntValue("select count(*) from OPTIONS where cUserName='Annie'"), 1);
}

void TestUserDialogs::pictureThatIsNoneShowsAnEmptyBox()
{
    TestLedger ledger;
    addUsers(ledger, {"anna"});
    // A photo path that points to no file: the list shows an empty picture box and raises no
    // prompt.
    ledger.exec("update USERS set PhotoFile='/no/such/picture.jpg' where cUserName='anna'");
    ledger.logIn("admin");
    Shown<TfrmUserManage> dialog(ledger);
    dialog.focus("Anna");
    auto* picture = dialog.get<QLabel>("imgPhotoFile");
    QVERIFY(picture->pixmap().isNull());
    QVERIFY(ledger.prompter().shown().isEmpty());

    // A chosen file that is not a picture: its path is taken, the box stays empty.
    dialog.click("btnModify");
    // The database file exists but is not an image. The prompter hands it to the browse command as
    // if it had been chosen in a file dialog.
    ledger.prompter().setNextFileName(ledger.databasePath());
    dialog.click("btnBrowse");
    QCOMPARE(dialog.get<QLineEdit>("edtPhotoFile")->text(), ledger.databasePath());
    QVERIFY(picture->pixmap().isNull());
    // And one that is.
    ledger.prompter().setNextFileName(TestLedger::shareFile("login.png"));
    dialog.click("btnBrowse");
    QVERIFY(!picture->pixmap().isNull());
}

QTEST_MAIN(TestUserDialogs)
#include "test_userdialogs.moc"
