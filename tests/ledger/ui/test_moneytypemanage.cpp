// The money type dialog, driven headless over a real ledger: the edit cycle, its
// refusals, the record rule of a deletion, other users' tabs and the main window's
// reload.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/ttreelist.h"
#include "ledger/ui/tfrmmoneytypemanage.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// The logged-in user and default owner of the rows made here.
const QString admin = QStringLiteral("admin");
// The second user whose tab addVisibleUserBob makes visible to admin.
const QString bob = QStringLiteral("bob");

QString addMoneyType(TestLedger& ledger, const QString& name, const QString& user = admin)
{
    // Each money type gets a fresh NewId code, so equal names still get distinct codes; the code
    // is returned for records to refer to.
    const QString code = TSystemController::NewId();
    ledger.exec("insert into MONEYTYPE(cCode,cName,cRemark,cUserName) values(?,?,'',?)",
                {code, name, user});
    return code;
}

void addRecord(TestLedger& ledger, const QString& moneyTypeCode)
{
    // A payout of 10 owned by admin, tied to the given money type code. The category id and code
    // are fixed and have no category row. An empty code gives a record with no money type.
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cUserName) values(?,'1','{C}','001',?,10,'2008-03-05',?)",
        {TSystemController::NewId(), moneyTypeCode, admin});
}

// Bob's ledger is visible to the administrator: his tab follows admin's.
void addVisibleUserBob(TestLedger& ledger)
{
    // Bob needs a USERS row and an OPTIONS row. The CANSEEOTHERINFO row pairing admin with bob is
    // what gives admin a second tab; the one test using this runs it before logIn.
    ledger.exec("insert into USERS(cUserName,cName) values(?,'Bob')", {bob});
    ledger.exec("insert into OPTIONS(cUserName) values(?)", {bob});
    ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values(?,?,?)",
                {TSystemController::NewId(), admin, bob});
}

QStringList storedNames(TestLedger& ledger, const QString& user = admin)
{
    // Names come sorted by the database's order by cName, so this checks what is stored apart from
    // the order the dialog shows.
    QStringList names;
    const auto query = ledger.controller().GetQuery(
        "select cName from MONEYTYPE where cUserName=? order by cName", {user});
    while (query->next()) {
        names.append(query->value(0).toString());
    }
    return names;
}

int recordCount(TestLedger& ledger)
{
    // Counts records of every user and every money type.
    return ledger.controller().GetIntValue("select count(*) from EXPENSE");
}

QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

// The dialog as the user sees it.
struct Dialog {
    explicit Dialog(TestLedger& ledger)
        : form(TfrmBaseForm::Create<TfrmMoneyTypeManage>(ledger.controller()))
    {
        // Shown without exec(), so the test drives it directly and it stays open across saves.
        form->show();
        list = form->findChild<TTreeList*>("vtLeft");
        name = form->findChild<QLineEdit*>("edtMoneyType");
        remark = form->findChild<QLineEdit*>("edtRemark");
        deleteDetail = form->findChild<QCheckBox*>("ckbDeleteDetail");
        tabs = form->findChild<QTabBar*>("tcMain");
    }

    void click(const char* button)
    {
        // Looks the button up by object name and clicks it, as the user would.
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    QStringList rows() const
    {
        // Column 0 of each row, in the order the list displays them.
        QStringList names;
        for (int row = 0; row < list->RowCount(); ++row) {
            names.append(list->Text(list->Row(row), 0));
        }
        return names;
    }

    // Which of Add, Modify, Delete, Save are enabled, as "AMDS" with "-" for disabled.
    QString enabledButtons() const
    {
        // For example "A---" on an empty list, "AMD-" while browsing rows, "---S" while adding or
        // modifying.
        QString flags;
        const char* names[] = {"btnAdd", "btnModify", "btnDelete", "btnSave"};
        for (int i = 0; i < 4; ++i) {
            flags += form->findChild<QPushButton*>(names[i])->isEnabled() ? QChar("AMDS"[i])
                                                                          : QChar('-');
        }
        return flags;
    }

    std::unique_ptr<TfrmMoneyTypeManage> form;
    TTreeList* list = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* remark = nullptr;
    QCheckBox* deleteDetail = nullptr;
    QTabBar* tabs = nullptr;
};

}  // namespace

class TestMoneyTypeManage : public QObject {
    Q_OBJECT
private slots:
    void addModifyAndCancelKeepTheListByName();
    void listIsInReadingOrder();
    void refusedSaveKeepsTheTypedValues_data();
    void refusedSaveKeepsTheTypedValues();
    void recordsProtectTheirMoneyTypeOnlyWhileChecked();
    void anotherUsersTabAsksFirst();
    void closingReloadsTheMainWindowOnlyAfterAChange_data();
    void closingReloadsTheMainWindowOnlyAfterAChange();
};

void TestMoneyTypeManage::addModifyAndCancelKeepTheListByName()
{
    TestLedger ledger;
    ledger.logIn(admin);
    Dialog dialog(ledger);
    QCOMPARE(dialog.form->windowTitle(),
             ledger.controller().Text("MoneyTypeManageForm", "Caption"));
    QVERIFY(dialog.list->IsEmpty());
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("A---"));

    // Each name is typed with spaces around it and entered in non-alphabetical order.
    for (const char* name : {"Wallet", "Bank", "Card"}) {
        dialog.click("btnAdd");
        QCOMPARE(dialog.form->focusWidget(), dialog.name);
        QTest::keyClicks(dialog.name, QStringLiteral("  %1 ").arg(name));
        QTest::keyClick(dialog.name, Qt::Key_Return);  // on to the remark
        QCOMPARE(dialog.form->focusWidget(), dialog.remark);
        QTest::keyClicks(dialog.remark, " note ");
        dialog.click("btnSave");
    }
    // The names and the remark "note" are stored trimmed, and the list is sorted by name whatever
    // the entry order.
    QCOMPARE(dialog.rows(), (QStringList{"Bank", "Card", "Wallet"}));
    QCOMPARE(storedNames(ledger), (QStringList{"Bank", "Card", "Wallet"}));
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from MONEYTYPE where cRemark='note'"),
             3);
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("AMD-"));
    // After the saves the first line, Bank, is focused and shown in the editor.
    QCOMPARE(dialog.name->text(), QStringLiteral("Bank"));  // the first line is focused

    // Modify works on the focused Bank row; as Account it still sorts first.
    dialog.click("btnModify");
    dialog.name->setText("Account");
    dialog.remark->setText("current");
    dialog.click("btnSave");
    QCOMPARE(dialog.rows(), (QStringList{"Account", "Card", "Wallet"}));
    QCOMPARE(
        ledger.controller().GetTextValue("select cRemark from MONEYTYPE where cName='Account'"),
        QStringLiteral("current"));

    dialog.list->FocusRow(dialog.list->Row(1));
    dialog.click("btnModify");
    dialog.name->setText("Purse");
    // Close while modifying only cancels the edit. The dialog stays open in browsing, the name
    // reverts to Card, nothing is stored and nothing is asked.
    dialog.click("btnClose");  // cancels
    QVERIFY(dialog.form->isVisible());
    QVERIFY(dialog.form->IsBrowsing());
    QCOMPARE(dialog.name->text(), QStringLiteral("Card"));
    QCOMPARE(storedNames(ledger), (QStringList{"Account", "Card", "Wallet"}));
    QVERIFY(ledger.prompter().shown().isEmpty());
}

// Letter case does not split the list, and Chinese names come in pinyin order
// (and, as Chinese collation has it, before Latin ones).
void TestMoneyTypeManage::listIsInReadingOrder()
{
    TestLedger ledger;
    // Chinese is set in admin's options before logging in.
    ledger.exec("update OPTIONS set cLanuage='Chinese' where cUserName=?", {admin});
    ledger.logIn(admin);
    for (const char* name : {"支付宝", "Wallet", "银行卡", "bank", "现金"}) {
        addMoneyType(ledger, QString::fromUtf8(name));
    }
    Dialog dialog(ledger);
    QCOMPARE(dialog.rows(), (QStringList{"现金", "银行卡", "支付宝", "bank", "Wallet"}));
}

void TestMoneyTypeManage::refusedSaveKeepsTheTypedValues_data()
{
    QTest::addColumn<bool>("modifying");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Empty and blank names fail the same check, whether adding or modifying. Renaming the focused
    // Bank to the existing Cash fails like adding a second Cash.
    QTest::newRow("empty name") << false << ""
                                << "MoneyTypeManage_NameIsNull";
    QTest::newRow("blank name") << true << "   "
                                << "MoneyTypeManage_NameIsNull";
    QTest::newRow("name taken on adding") << false << "Cash"
                                          << "UserManagerClass_SameRecordHasExist";
    QTest::newRow("name taken on renaming") << true << "Cash"
                                            << "UserManagerClass_SameRecordHasExist";
}

void TestMoneyTypeManage::refusedSaveKeepsTheTypedValues()
{
    QFETCH(bool, modifying);
    QFETCH(QString, name);
    QFETCH(QString, message);
    TestLedger ledger;
    ledger.logIn(admin);
    addMoneyType(ledger, "Bank");
    addMoneyType(ledger, "Cash");
    Dialog dialog(ledger);

    dialog.click(modifying ? "btnModify" : "btnAdd");
    dialog.name->setText(name);
    dialog.remark->setText("typed");
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(message)});
    // After any refusal the form stays in the state it was in, with the typed name and remark
    // kept. Only Save is enabled, and the store still holds Bank and Cash alone.
    QCOMPARE(dialog.form->State(), quint8(modifying ? TfrmBaseButtonForm::StateModifying
                                                    : TfrmBaseButtonForm::StateAdding));
    QCOMPARE(dialog.name->text(), name);
    QCOMPARE(dialog.remark->text(), QStringLiteral("typed"));
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("---S"));
    QCOMPARE(storedNames(ledger), (QStringList{"Bank", "Cash"}));
}

void TestMoneyTypeManage::recordsProtectTheirMoneyTypeOnlyWhileChecked()
{
    TestLedger ledger;
    ledger.logIn(admin);
    const QString bank = addMoneyType(ledger, "Bank");
    addMoneyType(ledger, "Cash");
    // Bank gets two records, and one further record has no money type.
    addRecord(ledger, bank);
    addRecord(ledger, bank);
    addRecord(ledger, QString());
    Dialog dialog(ledger);
    QVERIFY(dialog.deleteDetail->isChecked());

    // With the box checked by default, deleting the focused Bank is refused because records use
    // it, and nothing is removed.
    dialog.click("btnDelete");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "MoneyTypeManage_DoDelete_IsExists")});
    QCOMPARE(storedNames(ledger), (QStringList{"Bank", "Cash"}));
    QCOMPARE(recordCount(ledger), 3);
    QCOMPARE(dialog.rows(), (QStringList{"Bank", "Cash"}));

    // The click lands 5 pixels in from the left edge at mid height, on the box itself, and
    // unchecks it.
    QTest::mouseClick(dialog.deleteDetail, Qt::LeftButton, {},
                      QPoint(5, dialog.deleteDetail->height() / 2));
    QVERIFY(!dialog.deleteDetail->isChecked());
    ledger.prompter().clear();
    ledger.prompter().answerNext(true);
    dialog.click("btnDelete");
    // The question counts only Bank's two records. Answering Yes removes Bank with both, while the
    // record with no money type stays.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{TextFormat::format(
                 message(ledger, "MoneyTypeManage_DoDelete_RecordsGoToo"), {2})});
    QCOMPARE(storedNames(ledger), QStringList{"Cash"});
    QCOMPARE(recordCount(ledger), 1);
    QCOMPARE(dialog.rows(), QStringList{"Cash"});
    // The check box served this showing only.
    QVERIFY(ledger.controller().UserOption->DeleteDetail());
}

void TestMoneyTypeManage::anotherUsersTabAsksFirst()
{
    TestLedger ledger;
    addVisibleUserBob(ledger);
    ledger.logIn(admin);
    addMoneyType(ledger, "Cash");
    addMoneyType(ledger, "Savings", bob);
    Dialog dialog(ledger);
    // Bob's tab follows admin's, labelled with his name.
    QCOMPARE(dialog.tabs->count(), 2);
    QCOMPARE(dialog.tabs->tabText(1), QStringLiteral("Bob"));
    QCOMPARE(dialog.rows(), QStringList{"Cash"});

    dialog.tabs->setCurrentIndex(1);
    // The selected tab decides whose money types are listed and edited.
    QCOMPARE(dialog.form->UserName(), bob);
    QCOMPARE(dialog.rows(), QStringList{"Savings"});
    const QString question = message(ledger, "Main_btnOKClick_NotIsCurrentUser");

    dialog.click("btnAdd");
    // Tabs are locked while an edit is open, so the owner cannot change mid-edit.
    QVERIFY(!dialog.tabs->isEnabled());
    QTest::keyClicks(dialog.name, "Purse");
    // No to the question about another user's data keeps the edit open with Purse typed and stores
    // nothing.
    ledger.prompter().answerNext(false);
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(dialog.name->text(), QStringLiteral("Purse"));
    QCOMPARE(storedNames(ledger, bob), QStringList{"Savings"});

    ledger.prompter().answerNext(true);
    dialog.click("btnSave");
    // Yes stores Purse under bob only, and the tabs unlock again.
    QCOMPARE(storedNames(ledger, bob), (QStringList{"Purse", "Savings"}));
    QCOMPARE(storedNames(ledger), QStringList{"Cash"});
    QCOMPARE(dialog.rows(), (QStringList{"Purse", "Savings"}));
    QVERIFY(dialog.tabs->isEnabled());

    // The question comes before the delete, and No keeps the money type.
    ledger.prompter().clear();
    dialog.click("btnDelete");
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(storedNames(ledger, bob), (QStringList{"Purse", "Savings"}));
}

void TestMoneyTypeManage::closingReloadsTheMainWindowOnlyAfterAChange_data()
{
    // change says whether the added name is saved or cancelled before the dialog is closed.
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("reloads");
    QTest::newRow("after an addition") << true << 1;
    QTest::newRow("without a change") << false << 0;
}

void TestMoneyTypeManage::closingReloadsTheMainWindowOnlyAfterAChange()
{
    QFETCH(bool, change);
    QFETCH(int, reloads);
    TestLedger ledger;
    ledger.logIn(admin);
    addMoneyType(ledger, "Cash");
    QSignalSpy reload(&ledger.controller(), &TSystemController::mainReloadRequested);
    Dialog dialog(ledger);

    dialog.click("btnAdd");
    QTest::keyClicks(dialog.name, "Bank");
    // A save alone reloads nothing, and Close in adding only cancels the edit.
    dialog.click(change ? "btnSave" : "btnClose");
    QCOMPARE(reload.count(), 0);
    // This second Close shuts the dialog. The main window's reload is requested only then, and
    // only if something was saved.
    dialog.click("btnClose");
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(reload.count(), reloads);
}

QTEST_MAIN(TestMoneyTypeManage)
#include "test_moneytypemanage.moc"
