// Users, password digests and visibility grants on a real ledger.
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "support/testledger.h"
#include "users/passworddigest.h"
#include "users/rememberedlogin.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

using GrantKind = TUserManager::GrantKind;
Q_DECLARE_METATYPE(TUserManager::GrantKind)

namespace {

TUser userNamed(TSystemController& controller, const QString& login, const QString& display)
{
    TUser user(controller, login);
    user.cName = display;
    return user;
}

bool addUser(TestLedger& ledger, const QString& login, const QString& display)
{
    TUserManager manager(ledger.controller());
    return manager.Add(userNamed(ledger.controller(), login, display));
}

// Logs the user in the way the login window does: a checked TUser and his options.
bool logIn(TestLedger& ledger, const QString& login, const QString& typedPassword = QString())
{
    // The controller and its options are untouched until the check passes, so a failed call leaves
    // whoever was logged in before still logged in.
    auto& controller = ledger.controller();
    auto user = std::make_unique<TUser>(controller, login);
    // The typed text is hashed before the check, so CheckPassword compares digests; with the
    // default empty text this is the same digest a newly added user is stored with.
    user->cPassword = PasswordDigest::of(typedPassword);
    if (!user->CheckPassword()) {
        return false;
    }
    // The options row must be built before the move on the next line empties `user`; it uses
    // cUserName after CheckPassword, which holds the stored spelling of the name rather than the
    // typed one.
    controller.UserOption = std::make_unique<TUserOption>(controller, user->cUserName);
    controller.CurrentUser = std::move(user);
    return true;
}

// Reads the digest from USERS directly, not through TUser, so a test sees what the ledger holds
// rather than what an object has cached.
QString storedDigest(TestLedger& ledger, const QString& login)
{
    return ledger.controller().GetTextValue("select cPassword from USERS where cUserName=?",
                                            {login});
}

// `table` is pasted into the SQL text while `login` is bound as a value, so only table names
// written in the test itself belong here.
int rowsOf(TestLedger& ledger, const QString& table, const QString& login)
{
    return ledger.controller().GetIntValue(
        QStringLiteral("select count(*) from %1 where cUserName=?").arg(table), {login});
}

}  // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    // Data-driven: QTest runs the test once for each row added by the matching `_data` slot.
    void digestIsLowerCaseMd5OfUtf8_data();
    void digestIsLowerCaseMd5OfUtf8();
    void newUserLogsInWithAnEmptyPassword();
    void settingTrimsThePasswordButTheLoginDoesNot();
    void wrongPasswordLoadsNothing();
    void loginNameMatchesWithoutRegardToCaseButNeverAnotherUser();
    void changePasswordNeedsTheRightOldPassword();
    void cloneCopiesEveryField();
    void takenLoginNameIsRefusedWithAWarning();
    void addStoresTheUserAndHisOptionsRow();
    void addStoresBothRowsOrNeither();
    void renameInLetterCaseOnlySkipsTheNameCheck();
    void renameToATakenNameChangesNothing();
    void failedUpdateWarnsAndAborts();
    void renamedUserTakesHisDataAlong_data();
    void renamedUserTakesHisDataAlong();
    void failedRenameChangesNothing();
    void deleteRemovesOnlyTheUsersRow();
    void otherUsersDataNeedsAYes();
    void grantsShowInOneDirectionOnly_data();
    void grantsShowInOneDirectionOnly();
};

// Each row pairs a password with its expected lower-case hex digest; the blanks row shows that
// nothing is trimmed at this level, and the last row shows that non-ASCII text is hashed from its
// UTF-8 bytes.
void TestUsers::digestIsLowerCaseMd5OfUtf8_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("rfc 1321 abc") << "abc"
                                  << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("rfc 1321 message digest") << "message digest"
                                             << "f96b697d7cb7938d525a2f31aaf161d0";
    QTest::newRow("blanks count") << " secret "
                                  << "320bb1d43ec042096a83dbac6dc9294a";
    QTest::newRow("chinese, utf-8 bytes") << "密码"
                                          << "a8105204604a0b11e916f3879aae3b0b";
}

void TestUsers::digestIsLowerCaseMd5OfUtf8()
{
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(PasswordDigest::of(password), digest);
    // Each expected value must also be recognised by isDigest.
    QVERIFY(PasswordDigest::isDigest(digest));
}

void TestUsers::newUserLogsInWithAnEmptyPassword()
{
    TestLedger ledger;
    QVERIFY(addUser(ledger, "anna", "Anna Li"));
    // A user added without a password gets the empty-password digest, so his first login is with
    // an empty field.
    QCOMPARE(storedDigest(ledger, "anna"), PasswordDigest::ofEmptyPassword());

    // A login checks the hashed empty text, and a passing check also loads the display name and
    // the non-admin flag.
    TUser login(ledger.controller(), "anna");
    login.cPassword = PasswordDigest::of("");
    QVERIFY(login.CheckPassword());
    QCOMPARE(login.cName, QString("Anna Li"));
    QCOMPARE(login.IsAdministrator(), false);
}

void TestUsers::settingTrimsThePasswordButTheLoginDoesNot()
{
    TestLedger ledger;
    QVERIFY(addUser(ledger, "anna", "Anna"));
    TUser anna(ledger.controller(), "anna");
    // ResetPassword trims before hashing, but CheckPassword compares the typed digest as it is, so
    // after setting "  secret " the entry "secret " fails and "secret" passes.
    QVERIFY(anna.ResetPassword("  secret "));
    QCOMPARE(storedDigest(ledger, "anna"), PasswordDigest::of("secret"));

    TUser typedWithBlank(ledger.controller(), "anna");
    typedWithBlank.cPassword = PasswordDigest::of("secret ");
    QVERIFY(!typedWithBlank.CheckPassword());
    TUser typedExactly(ledger.controller(), "anna");
    typedExactly.cPassword = PasswordDigest::of("secret");
    QVERIFY(typedExactly.CheckPassword());

    // A password of blanks only is the empty password.
    QVERIFY(anna.ResetPassword("   "));
    QCOMPARE(storedDigest(ledger, "anna"), PasswordDigest::ofEmptyPassword());
}

void TestUsers::wrongPasswordLoadsNothing()
{
    TestLedger ledger;
    TUser admin(ledger.controller(), "admin");
    admin.cPassword = PasswordDigest::of("guess");
    // A failed check loads nothing, so the display name and admin flag stay empty.
    QVERIFY(!admin.CheckPassword());
    QVERIFY(admin.cName.isEmpty());
    QVERIFY(admin.IsAdmin.isEmpty());

    TUser nobody(ledger.controller(), "nobody");
    nobody.cName = "kept";
    // Load on an unknown login returns false and leaves fields that were already set as they were.
    QVERIFY(!nobody.Load());
    QCOMPARE(nobody.cName, QString("kept"));
}

void TestUsers::loginNameMatchesWithoutRegardToCaseButNeverAnotherUser()
{
    TestLedger ledger;
    TUser admin(ledger.controller(), "ADMIN");
    admin.cPassword = PasswordDigest::ofEmptyPassword();
    // The lookup ignores letter case: "ADMIN" finds the stored "admin", and cUserName is rewritten
    // to the stored spelling.
    QVERIFY(admin.CheckPassword());
    QCOMPARE(admin.cUserName, QString("admin"));
    QVERIFY(admin.IsAdministrator());

    // Two stored names that differ only in case (as a merge of two ledgers can leave):
    // each keeps his own password.
    ledger.exec("insert into USERS(cUserName,cName,cPassword) values(?,?,?)",
                {"bob", "small bob", PasswordDigest::of("lower")});
    ledger.exec("insert into USERS(cUserName,cName,cPassword) values(?,?,?)",
                {"Bob", "big Bob", PasswordDigest::of("upper")});
    // With two stored names differing only in case, the row with the exact spelling wins: "Bob"
    // fails with the other row's password, passes with its own, and its ResetPassword leaves the
    // lower-case row's digest unchanged.
    TUser withOthersPassword(ledger.controller(), "Bob");
    withOthersPassword.cPassword = PasswordDigest::of("lower");
    QVERIFY(!withOthersPassword.CheckPassword());
    TUser withOwnPassword(ledger.controller(), "Bob");
    withOwnPassword.cPassword = PasswordDigest::of("upper");
    QVERIFY(withOwnPassword.CheckPassword());
    QCOMPARE(withOwnPassword.cName, QString("big Bob"));
    QVERIFY(withOwnPassword.ResetPassword("new"));
    QCOMPARE(storedDigest(ledger, "bob"), PasswordDigest::of("lower"));
}

void TestUsers::changePasswordNeedsTheRightOldPassword()
{
    TestLedger ledger;
    TUser admin(ledger.controller(), "admin");
    QVERIFY(admin.ResetPassword("old"));

    // A wrong old password stores nothing; the earlier digest is still in place.
    QVERIFY(!admin.ChangePassword("wrong", "new"));
    QCOMPARE(storedDigest(ledger, "admin"), PasswordDigest::of("old"));

    // Both passwords are trimmed: " old " matches, and " new " stores the digest of "new", which
    // the object's cPassword then also holds.
    QVERIFY(admin.ChangePassword(" old ", " new "));
    QCOMPARE(storedDigest(ledger, "admin"), PasswordDigest::of("new"));
    QCOMPARE(admin.cPassword, PasswordDigest::of("new"));
}

void TestUsers::cloneCopiesEveryField()
{
    TestLedger ledger;
    // Every optional column is filled so that a copy skipping a field cannot pass by comparing two
    // empty values; the loop checks each field is non-empty before it compares.
    ledger.exec("update USERS set Email=?, MSN=?, PhotoFile=?, cRemark=? where cUserName=?",
                {"a@home", "a-msn", "/pics/a.jpg", "head of house", "admin"});
    TUser admin(ledger.controller(), "admin");
    QVERIFY(admin.Load());
    // Changing the copy leaves the original's name alone, so Clone returns a separate object.
    auto copy = admin.Clone();
    copy->cName = "changed";
    QCOMPARE(admin.cName, QString("Administrator"));
    // Pointers to members let one loop compare each listed QString field of the original and the
    // copy.
    for (auto field : {&TUser::cUserName, &TUser::PhotoFile, &TUser::MSN, &TUser::Email,
                       &TUser::cRemark, &TUser::cPassword, &TUser::IsAdmin}) {
        QVERIFY(!(admin.*field).isEmpty());
        QCOMPARE((*copy).*field, admin.*field);
    }
}

void TestUsers::takenLoginNameIsRefusedWithAWarning()
{
    TestLedger ledger;
    TUserManager manager(ledger.controller());
    // A free name passes with no prompt at all.
    QVERIFY(manager.CheckUserName("anna"));
    QVERIFY(ledger.prompter().shown().isEmpty());

    // A taken name, matched without regard to case, shows one warning with the name-taken message
    // and then throws SilentAbort instead of returning false.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, manager.CheckUserName("Admin"));
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(ledger.prompter().shown().first().text,
             ledger.controller().SystemMessage("UserManagerClass_UserNameHasExists"));

    // Add runs the same name check first, so it throws before any USERS row is written.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             manager.Add(userNamed(ledger.controller(), "ADMIN", "x")));
    QCOMPARE(rowsOf(ledger, "USERS", "ADMIN"), 0);
}

void TestUsers::addStoresTheUserAndHisOptionsRow()
{
    TestLedger ledger;
    // The new options row takes the controller's language at the time of Add.
    ledger.controller().SetLanguageName("Chinese");
    // Quotes and apostrophes in the login and in every field must come back unchanged through Add
    // and Load.
    TUser user(ledger.controller(), "o'brien");
    user.cName = "Pat \"Paddy\" O'Brien";
    user.Email = "pat@home";
    user.MSN = "pat-msn";
    user.PhotoFile = "/pics/pat's.jpg";
    user.cRemark = "it's me";
    TUserManager manager(ledger.controller());
    QVERIFY(manager.Add(user));

    TUser stored(ledger.controller(), "o'brien");
    QVERIFY(stored.Load());
    for (auto field :
         {&TUser::cName, &TUser::Email, &TUser::MSN, &TUser::PhotoFile, &TUser::cRemark}) {
        QCOMPARE(stored.*field, user.*field);
    }
    // Add stores a non-admin flag of "0", since `user` never had IsAdmin set.
    QCOMPARE(stored.IsAdmin, QString("0"));
    TUserOption options(ledger.controller(), "o'brien");
    QCOMPARE(options.Language(), QString("Chinese"));
    QVERIFY(options.ShowChart());
}

void TestUsers::addStoresBothRowsOrNeither()
{
    TestLedger ledger;
    TUserManager manager(ledger.controller());
    // A deleted user's name can be used again; his options row is taken up.
    QVERIFY(addUser(ledger, "anna", "Anna"));
    // Delete leaves the user's OPTIONS row in place (see deleteRemovesOnlyTheUsersRow), and adding
    // the same name again reuses it, so the count is one and not two.
    QVERIFY(manager.Delete("anna"));
    QVERIFY(manager.Add(userNamed(ledger.controller(), "anna", "Anna again")));
    QCOMPARE(rowsOf(ledger, "OPTIONS", "anna"), 1);

    // The trigger makes every OPTIONS insert fail; Add must then return false with the add-error
    // warning and leave no USERS row, so the two inserts succeed or fail together.
    ledger.exec("create trigger refuse before insert on OPTIONS begin "
                "select raise(abort, 'refused'); end");
    QCOMPARE(manager.Add(userNamed(ledger.controller(), "bob", "Bob")), false);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("UserManagerClass_Add_AddError")});
    QCOMPARE(rowsOf(ledger, "USERS", "bob"), 0);
}

void TestUsers::renameInLetterCaseOnlySkipsTheNameCheck()
{
    TestLedger ledger;
    QVERIFY(addUser(ledger, "anna", "Anna"));
    TUserManager manager(ledger.controller());
    // A rename that changes only letter case skips the taken-name check, which would otherwise
    // find the user himself; no prompt is shown and the row now has the new spelling.
    QVERIFY(manager.Modify("anna", userNamed(ledger.controller(), "Anna", "Anna Li")));
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(ledger.controller().GetTextValue("select cName from USERS where cUserName='Anna'"),
             QString("Anna Li"));
    QCOMPARE(rowsOf(ledger, "USERS", "anna"), 0);
}

void TestUsers::renameToATakenNameChangesNothing()
{
    TestLedger ledger;
    QVERIFY(addUser(ledger, "anna", "Anna"));
    TUserManager manager(ledger.controller());
    // Renaming onto another user's name, in any letter case, throws after the name-taken warning,
    // and the row keeps its old login and display name.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             manager.Modify("anna", userNamed(ledger.controller(), "Admin", "A")));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("UserManagerClass_UserNameHasExists")});
    QCOMPARE(rowsOf(ledger, "USERS", "anna"), 1);
    QCOMPARE(ledger.controller().GetTextValue("select cName from USERS where cUserName='anna'"),
             QString("Anna"));
}

void TestUsers::failedUpdateWarnsAndAborts()
{
    // Two names that differ only in case: the case-only rename passes the name check
    // and then meets the key of the other row.
    TestLedger ledger;
    ledger.exec("insert into USERS(cUserName,cName) values('bob','small bob')");
    ledger.exec("insert into USERS(cUserName,cName) values('Bob','big Bob')");
    TUserManager manager(ledger.controller());
    // The case-only rename passes the name check, then the update meets the other row's key, so
    // Modify shows the modify-error warning and throws while the row keeps its old display name.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             manager.Modify("bob", userNamed(ledger.controller(), "Bob", "x")));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("UserManagerClass_Modify_ModifyError")});
    QCOMPARE(ledger.controller().GetTextValue("select cName from USERS where cUserName='bob'"),
             QString("small bob"));
}

// Every row that carries a login name, with the column that carries it.
const QList<QPair<QString, QString>> nameColumns = {
    {"OPTIONS", "cUserName"},     {"EXPENSE", "cUserName"},         {"EXPENSETYPE", "cUserName"},
    {"MONEYTYPE", "cUserName"},   {"FUNDWARNING", "cUserName"},     {"FUNDWARNING", "cSetUserName"},
    {"FIXEDMONEY", "cUserName"},  {"FIXEDMONEY", "cSetUserName"},   {"NOTES", "cUserName"},
    {"CANSEEOTHERINFO", "cUser"}, {"CANBESEENBYOTHER", "cUserName"}, {"CANSEEOTHERINFO", "cUserName"},
    {"CANBESEENBYOTHER", "cUser"},
};

// Anna with one row of everything a user owns, and grants both ways with admin.
void giveAnnaALedger(TestLedger& ledger)
{
    // QVERIFY in a void helper returns only from the helper when it fails; the calling test keeps
    // running and must see the failure through QTest's own state.
    QVERIFY(addUser(ledger, "anna", "Anna"));
    ledger.exec("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,'1',12.5,"
                "'2008-03-05','anna')", {TSystemController::NewId()});
    ledger.exec("insert into EXPENSETYPE(Id,cCode,cName,cType,cUserName) values('t1','001','Food','1',"
                "'anna')");
    ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('m1','Cash','anna')");
    ledger.exec("insert into FUNDWARNING(Id,cUserName,cSetUserName) values('w1','anna','anna')");
    ledger.exec("insert into FIXEDMONEY(Id,cUserName,cSetUserName) values('f1','anna','anna')");
    ledger.exec("insert into NOTES(Notes,cUserName) values('milk','anna')");
    // The four grant rows put the user in both columns of both grant tables, so a rename has to
    // move cUser as well as cUserName.
    ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values('g1','admin','anna')");
    ledger.exec("insert into CANBESEENBYOTHER(Id,cUserName,cUser) values('g2','anna','admin')");
    ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values('g3','anna','admin')");
    ledger.exec("insert into CANBESEENBYOTHER(Id,cUserName,cUser) values('g4','admin','anna')");
}

// Like rowsOf, except that the table and column come from a nameColumns entry; both are pasted
// into the SQL text.
int rowsIn(TestLedger& ledger, const QPair<QString, QString>& column, const QString& login)
{
    return ledger.controller().GetIntValue(
        QStringLiteral("select count(*) from %1 where %2=?").arg(column.first, column.second),
        {login});
}

void TestUsers::renamedUserTakesHisDataAlong_data()
{
    // One row uses a new name and one changes only the letter case, since the case-only path skips
    // the name check but must still move every row.
    QTest::addColumn<QString>("newName");
    QTest::newRow("a new name") << "annie";
    QTest::newRow("letter case only") << "Anna";
}

void TestUsers::renamedUserTakesHisDataAlong()
{
    QFETCH(QString, newName);
    TestLedger ledger;
    auto& controller = ledger.controller();
    giveAnnaALedger(ledger);
    // A remembered-login file naming the user, so the test can see that the rename rewrites it.
    QFile config(QDir(ledger.dataDir()).filePath("config.ini"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[AutoLogin]\nLastLoginUserName=anna\n");
    config.close();
    // Logging in first sets CurrentUser and UserOption, which the rename must also update.
    QVERIFY(logIn(ledger, "anna"));

    // Starting from a clone of the logged-in user carries the stored digest along, which is why
    // the password is still the empty-password digest afterwards.
    auto changed = controller.CurrentUser->Clone();
    changed->cUserName = newName;
    changed->cName = "Annie";
    TUserManager manager(controller);
    QVERIFY(manager.Modify("anna", *changed));

    for (const auto& column : nameColumns) {
        // Each listed column must have no rows left under the old name and at least one under the
        // new name; the message names the column that fails.
        QVERIFY2(rowsIn(ledger, column, "anna") == 0 && rowsIn(ledger, column, newName) >= 1,
                 qPrintable(column.first + "." + column.second));
    }
    // The grant by which admin sees the user moved to the new name in the cUser column.
    QCOMPARE(controller.GetIntValue("select count(*) from CANSEEOTHERINFO where cUserName='admin' "
                                    "and cUser=?", {newName}), 1);
    // Both the logged-in objects and the remembered name follow the rename, not only the ledger
    // rows.
    QCOMPARE(controller.CurrentUser->cUserName, newName);
    QCOMPARE(controller.CurrentUser->cName, QString("Annie"));
    QCOMPARE(controller.CurrentUser->cPassword, PasswordDigest::ofEmptyPassword());
    QCOMPARE(controller.UserOption->UserName(), newName);
    QCOMPARE(RememberedLogin::Read(config.fileName()), newName);
    // His options are still his: they load under the new name.
    QCOMPARE(TUserOption(controller, newName).Language(), controller.LanguageName());
}

void TestUsers::failedRenameChangesNothing()
{
    // Options left behind by a deleted "annie" stand in the way of Anna's own.
    TestLedger ledger;
    giveAnnaALedger(ledger);
    // The leftover OPTIONS row under the target name makes the rename fail partway, and afterwards
    // each old row must still be there, so no part of the rename is kept.
    ledger.exec("insert into OPTIONS(cUserName) values('annie')");
    TUserManager manager(ledger.controller());
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             manager.Modify("anna", userNamed(ledger.controller(), "annie", "A")));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("UserManagerClass_Modify_ModifyError")});
    QCOMPARE(rowsOf(ledger, "USERS", "anna"), 1);
    for (const auto& column : nameColumns) {
        QVERIFY2(rowsIn(ledger, column, "anna") == 1,
                 qPrintable(column.first + "." + column.second));
    }
}

void TestUsers::deleteRemovesOnlyTheUsersRow()
{
    TestLedger ledger;
    QVERIFY(addUser(ledger, "anna", "Anna"));
    ledger.exec("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,?)",
                {TSystemController::NewId(), "1", 12.5, "2008-03-05", "anna"});
    TUserManager manager(ledger.controller());
    // A grant naming the user, to show that Delete keeps it too.
    QVERIFY(manager.AddGrant(GrantKind::CanSeeOtherInfo, "anna", "admin"));

    // Delete removes only the USERS row; expenses, options and grants under the name stay, and
    // other users are untouched.
    QVERIFY(manager.Delete("anna"));
    QCOMPARE(rowsOf(ledger, "USERS", "anna"), 0);
    QCOMPARE(rowsOf(ledger, "EXPENSE", "anna"), 1);
    QCOMPARE(rowsOf(ledger, "OPTIONS", "anna"), 1);
    QCOMPARE(rowsOf(ledger, "CANSEEOTHERINFO", "anna"), 1);
    QCOMPARE(rowsOf(ledger, "USERS", "admin"), 1);
}

void TestUsers::otherUsersDataNeedsAYes()
{
    TestLedger ledger;
    ledger.logIn("admin");
    TUserManager manager(ledger.controller());
    // Naming the logged-in user asks nothing.
    manager.AskForOtherLedger("admin");
    QVERIFY(ledger.prompter().shown().isEmpty());

    // answerNext makes only the next question answer Yes, so the first call for another name goes
    // through and the second gets No and throws.
    ledger.prompter().answerNext(true);
    manager.AskForOtherLedger("bob");
    QVERIFY_THROWS_EXCEPTION(SilentAbort, manager.AskForOtherLedger("bob"));  // answered No
    const QString question = ledger.controller().SystemMessage("Main_btnOKClick_NotIsCurrentUser");
    QCOMPARE(ledger.prompter().texts(), (QStringList{question, question}));
}

// The meaning of the two names in AddGrant depends on the kind: with CanSeeOtherInfo the first
// name views the second, and with CanBeSeenByOther the second views the first.
void TestUsers::grantsShowInOneDirectionOnly_data()
{
    QTest::addColumn<GrantKind>("kind");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("seen");
    // AddGrant(kind, anna, bob)
    QTest::newRow("anna may see bob") << GrantKind::CanSeeOtherInfo << "anna"
                                      << "bob";
    QTest::newRow("bob may see anna") << GrantKind::CanBeSeenByOther << "bob"
                                      << "anna";
}

// With the grant in place, the viewer gets true and a list holding himself and then the user he
// may see; the seen user gets false and an empty list; after DeleteGrant the viewer gets false as
// well.
void TestUsers::grantsShowInOneDirectionOnly()
{
    QFETCH(GrantKind, kind);
    QFETCH(QString, viewer);
    QFETCH(QString, seen);
    TestLedger ledger;
    auto& controller = ledger.controller();
    QVERIFY(addUser(ledger, "anna", "Anna"));
    QVERIFY(addUser(ledger, "bob", "Bob"));
    TUserManager manager(controller);
    QVERIFY(manager.AddGrant(kind, "anna", "bob"));

    QStringList names;
    QStringList displayNames;
    QVERIFY(logIn(ledger, viewer));
    QVERIFY(controller.LoadVisibleUsers(names, displayNames));
    QCOMPARE(names, QStringList({viewer, seen}));
    QCOMPARE(displayNames.last(), seen == "bob" ? QString("Bob") : QString("Anna"));

    QVERIFY(logIn(ledger, seen));
    // LoadVisibleUsers clears the lists it is given, so the names from the call before do not
    // remain.
    QVERIFY(!controller.LoadVisibleUsers(names, displayNames));
    QVERIFY(names.isEmpty());

    QVERIFY(logIn(ledger, viewer));
    QVERIFY(manager.DeleteGrant(kind, "anna", "bob"));
    QVERIFY(!controller.LoadVisibleUsers(names, displayNames));
}

// The GUI-less main runs these slots without creating any widgets.
QTEST_GUILESS_MAIN(TestUsers)
#include "test_users.moc"
