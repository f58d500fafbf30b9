// The category dialog, driven headless over a real ledger: what it shows of the
// focused category, where new categories go, what a save stores, the refusals,
// the record rules of a removal, other users' tabs and the notices on closing.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/ttreelist.h"
#include "ledger/ui/expensetypetree.h"
#include "ledger/ui/tfrmexpensetypemanage.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// These are the values stored in cType of EXPENSETYPE and EXPENSE; the tree lists payout before
// income.
const QString income = QStringLiteral("0");
const QString payout = QStringLiteral("1");
// admin owns the household; bob is the second user that anotherUsersTabAsksFirst sets up.
const QString admin = QStringLiteral("admin");
const QString bob = QStringLiteral("bob");

// Inserts one category for the user and returns its new Id. Codes take three digits per level, so
// the parent is the code less its last three digits, or '0' at the top: '001002' gets '001', and
// '002' gets '0'. PY is set to the name itself.
QString addCategory(TestLedger& ledger, const QString& type, const QString& code,
                    const QString& name, const QString& user = admin)
{
    const QString id = TSystemController::NewId();
    const QString parent = code.length() > 3 ? code.left(code.length() - 3) : QStringLiteral("0");
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cFundType,"
        "fMoney,cUserName,cRemark) values(?,?,?,?,?,?,'','',0,?,'')",
        {id, code, parent, type, name, name, user});
    return id;
}

// Adds a money type with a fresh id as its code and returns that code, which categories store in
// cMoneyType.
QString addMoneyType(TestLedger& ledger, const QString& name, const QString& user = admin)
{
    const QString code = TSystemController::NewId();
    ledger.exec("insert into MONEYTYPE(cCode,cName,cRemark,cUserName) values(?,?,'',?)",
                {code, name, user});
    return code;
}

// Adds one admin record of 10 on a fixed day, linked to its category by both Id and code, for the
// removal tests to count.
void addRecord(TestLedger& ledger, const QString& type, const QString& categoryId,
               const QString& categoryCode)
{
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cUserName) values(?,?,?,?,'',10,'2008-03-05',?)",
        {TSystemController::NewId(), type, categoryId, categoryCode, admin});
}

// The administrator's household:
//   Payout: Food 001 (Meals 001001 - Cash, warning line 20 -, Snacks 001002), Rent 002
//   Income: Salary 001
struct Household {
    explicit Household(TestLedger& ledger)
    {
        // admin is logged in first; every row below is stored under admin.
        ledger.logIn(admin);
        cash = addMoneyType(ledger, "Cash");
        // Card is added after Cash but comes first in the money type list, so Cash is item 2.
        addMoneyType(ledger, "Card");
        food = addCategory(ledger, payout, "001", "Food");
        meals = addCategory(ledger, payout, "001001", "Meals");
        snacks = addCategory(ledger, payout, "001002", "Snacks");
        rent = addCategory(ledger, payout, "002", "Rent");
        salary = addCategory(ledger, income, "001", "Salary");
        // Only Meals gets a money type, fund type '1' and amount 20; the dialog shows fund type
        // '1' as the Warning line item.
        ledger.exec("update EXPENSETYPE set cMoneyType=?,cFundType='1',fMoney=20 where Id=?",
                    {cash, meals});
    }

    // These are the Ids of the added rows, for tests that link records or compare stored Ids.
    QString cash, food, meals, snacks, rent, salary;
};

// Reads one column of the category with this type, code and user. The column text is spliced into
// the SQL, so callers can also pass an expression such as a concatenation.
QString stored(TestLedger& ledger, const QString& column, const QString& type, const QString& code,
               const QString& user = admin)
{
    return ledger.controller().GetTextValue(
        QStringLiteral("select %1 from EXPENSETYPE where cType=? and cCode=? and cUserName=?")
            .arg(column),
        {type, code, user});
}

// Returns one user's category codes of a type, sorted, to show what an add or a removal left in
// the table.
QStringList codesOf(TestLedger& ledger, const QString& type, const QString& user = admin)
{
    QStringList codes;
    const auto query = ledger.controller().GetQuery(
        "select cCode from EXPENSETYPE where cType=? and cUserName=? order by cCode", {type, user});
    while (query->next()) {
        codes.append(query->value(0).toString());
    }
    return codes;
}

// Counts the records of a type across all users.
int recordCount(TestLedger& ledger, const QString& type)
{
    return ledger.controller().GetIntValue("select count(*) from EXPENSE where cType=?", {type});
}

QString message(TestLedger& ledger, const QString& name)
{
    return ledger.controller().SystemMessage(name);
}

// Builds the question an unprotected removal asks, formatted with the number of records it would
// take along.
QString recordsQuestion(TestLedger& ledger, int records)
{
    return TextFormat::format(message(ledger, "ExpenseTypeManage_DoDelete_RecordsGoToo"),
                              {records});
}

// Picks an item the way the keyboard does, so the dialog sees the user's choice.
void choose(QComboBox* combo, int index)
{
    // Steps toward the index at most ten times. The cap ends the loop when the index cannot be
    // reached, as with -1, which no key press selects.
    for (int step = 0; step < 10 && combo->currentIndex() != index; ++step) {
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
}

// The dialog as the user sees it.
struct Dialog {
    // The tag is passed to Create; closingNotifiesAfterAChange uses 0 for a dialog opened from the
    // main window and 1 for one opened from the selection.
    explicit Dialog(TestLedger& ledger, int tag = 0)
        : form(TfrmBaseForm::Create<TfrmExpenseTypeManage>(ledger.controller(), tag))
    {
        // Controls are found by object name, so a renamed control leaves its pointer null here.
        tree = form->findChild<TTreeList*>("vtLeft");
        type = form->findChild<QLabel*>("stExpenseType");
        name = form->findChild<QLineEdit*>("edtName");
        moneyType = form->findChild<QComboBox*>("chkMoneyType");
        fundType = form->findChild<QComboBox*>("cbType");
        amount = form->findChild<QLineEdit*>("edtMoney");
        remark = form->findChild<QLineEdit*>("edtRemark");
        nodeLevel = form->findChild<QComboBox*>("cbNodeType");
        deleteDetail = form->findChild<QCheckBox*>("ckbDeleteDetail");
        tabs = form->findChild<QTabBar*>("tcMain");
        form->show();
    }

    void click(const char* button)
    {
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // Finds the tree row whose record matches both type and code; codes repeat between payout and
    // income, so the code alone is not enough.
    QModelIndex rowOf(const QString& categoryType, const QString& code) const
    {
        return tree->FindRow([&](const QVariant& record) {
            const auto info = record.value<TExpenseTypeInfo>();
            return info.cType == categoryType && info.cCode == code;
        });
    }

    void focus(const QString& categoryType, const QString& code)
    {
        const QModelIndex row = rowOf(categoryType, code);
        // QVERIFY2 returns only from this helper, so the caller goes on after a failed lookup.
        QVERIFY2(row.isValid(), qPrintable(code));
        tree->FocusRow(row);
    }

    // The tree as indented names, one blank per level.
    QStringList outline() const
    {
        QStringList lines;
        for (const QModelIndex& row : tree->AllRows()) {
            // Each line is indented by the row's level, so the top nodes Payout and Income have no
            // leading blank.
            lines.append(QString(tree->Level(row), QLatin1Char(' ')) + tree->Text(row, 0));
        }
        return lines;
    }

    // Which of Add, Modify, Delete, Save are enabled, as "AMDS" with "-" for disabled.
    QString enabledButtons() const
    {
        QString flags;
        const char* names[] = {"btnAdd", "btnModify", "btnDelete", "btnSave"};
        for (int i = 0; i < 4; ++i) {
            flags += form->findChild<QPushButton*>(names[i])->isEnabled() ? QChar("AMDS"[i])
                                                                          : QChar('-');
        }
        return flags;
    }

    // isVisibleTo the form tells whether the control would show inside the form, whether or not
    // the form itself is on screen.
    bool shown(QWidget* control) const { return control->isVisibleTo(form.get()); }

    void clickProtectBox()
    {
        // Clicks at x=5 and mid-height, so the box toggles through a mouse click, as a user's
        // would.
        QTest::mouseClick(deleteDetail, Qt::LeftButton, {}, QPoint(5, deleteDetail->height() / 2));
    }

    std::unique_ptr<TfrmExpenseTypeManage> form;
    TTreeList* tree = nullptr;
    QLabel* type = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* moneyType = nullptr;
    QComboBox* fundType = nullptr;
    QLineEdit* amount = nullptr;
    QLineEdit* remark = nullptr;
    QComboBox* nodeLevel = nullptr;
    QCheckBox* deleteDetail = nullptr;
    QTabBar* tabs = nullptr;
};

// The household as outline() shows it: the top nodes Payout and Income, with one blank per level
// below them.
const QStringList householdOutline{"Payout", " Food",  "  Meals", "  Snacks",
                                   " Rent",  "Income", " Salary"};

}  // namespace

class TestExpenseTypeManage : public QObject {
    Q_OBJECT
private slots:
    void showsTheFocusedCategory();
    void addPlacesTheCategory_data();
    void addPlacesTheCategory();
    void topNodeTakesOnlyTopLevelCategories();
    void modifyStoresAFundTypeOnlyWithAnAmount_data();
    void modifyStoresAFundTypeOnlyWithAnAmount();
    void refusedSaveKeepsTheTypedValues_data();
    void refusedSaveKeepsTheTypedValues();
    void refusedEntryStaysInBrowseMode_data();
    void refusedEntryStaysInBrowseMode();
    void protectedRecordsKeepTheirWholeBranch();
    void unprotectedRemovalTakesTheSubtreesRecords();
    void removingThePayoutTopNodeAsksFirst();
    void anotherUsersTabAsksFirst();
    void closingNotifiesAfterAChange_data();
    void closingNotifiesAfterAChange();
    void treeWidthIsKept();
};

void TestExpenseTypeManage::showsTheFocusedCategory()
{
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger);
    QCOMPARE(dialog.form->windowTitle(),
             ledger.controller().Text("ExpenseTypeManageForm", "Caption"));
    // All seven rows show, and every branch is expanded when the dialog opens.
    QCOMPARE(dialog.outline(), householdOutline);
    QVERIFY(dialog.tree->IsFullyExpanded());
    QCOMPARE(dialog.name->text(), QStringLiteral("Payout"));  // the first node is focused
    // In browse mode Add, Modify and Delete are enabled and Save is not.
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("AMD-"));
    // Three items: a leading '(none)', then Card and Cash in that order.
    QCOMPARE(dialog.moneyType->count(), 3);
    QCOMPARE(dialog.moneyType->itemText(0), QStringLiteral("(none)"));
    QCOMPARE(dialog.moneyType->itemText(1), QStringLiteral("Card"));
    QCOMPARE(dialog.fundType->itemText(2), QStringLiteral("Warning line"));

    dialog.focus(payout, "001001");
    QCOMPARE(dialog.type->text(), QStringLiteral("Payout"));
    QCOMPARE(dialog.name->text(), QStringLiteral("Meals"));
    QCOMPARE(dialog.moneyType->currentText(), QStringLiteral("Cash"));
    QCOMPARE(dialog.fundType->currentText(), QStringLiteral("Warning line"));
    // The stored 20 shows with two decimals in the editor, while the hidden money column holds the
    // plain '20'.
    QCOMPARE(dialog.amount->text(), QStringLiteral("20.00"));
    QVERIFY(dialog.shown(dialog.fundType) && dialog.shown(dialog.amount));
    // The node level combo is shown only while adding.
    QVERIFY(!dialog.shown(dialog.nodeLevel));
    QVERIFY(dialog.name->isReadOnly());
    // Each row carries the category's other fields in hidden columns.
    const QModelIndex meals = dialog.tree->FocusedRow();
    QCOMPARE(dialog.tree->Text(meals, ExpenseTypeTree::ColCode), QStringLiteral("001001"));
    QCOMPARE(dialog.tree->Text(meals, ExpenseTypeTree::ColMoney), QStringLiteral("20"));
    QVERIFY(!dialog.tree->IsColumnVisible(ExpenseTypeTree::ColCode));

    dialog.focus(income, "001");
    QCOMPARE(dialog.type->text(), QStringLiteral("Income"));
    // Salary has no money type, so no item is current, not even '(none)'.
    QCOMPARE(dialog.moneyType->currentIndex(), -1);
    // Fund type and amount are shown only for payout categories.
    QVERIFY(!dialog.shown(dialog.fundType) && !dialog.shown(dialog.amount));

    // Cancelling a change brings the stored values back.
    dialog.focus(payout, "001001");
    dialog.click("btnModify");
    dialog.name->setText("Lunch");
    // Close during Modify cancels the edit instead of closing: the form stays visible, the name
    // returns to Meals, and nothing is stored.
    dialog.click("btnClose");
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(dialog.name->text(), QStringLiteral("Meals"));
    QCOMPARE(stored(ledger, "cName", payout, "001001"), QStringLiteral("Meals"));

    // The help picture and the right mouse button answer in browse mode.
    QTest::mouseClick(dialog.form->findChild<QToolButton*>("Image1"), Qt::LeftButton);
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().constFirst().text,
             message(ledger, "ExpenseTypeManage_HelpImageClick"));
    QCOMPARE(ledger.prompter().shown().constFirst().caption, QStringLiteral("Tip"));
    // In browse mode each right click toggles expansion. The first collapses Food while outline()
    // still lists every row; the second expands all again.
    QTest::mouseClick(dialog.tree->viewport(), Qt::RightButton);
    QCOMPARE(dialog.outline(), householdOutline);
    QVERIFY(!dialog.tree->isExpanded(dialog.rowOf(payout, "001")));
    QTest::mouseClick(dialog.tree->viewport(), Qt::RightButton);
    QVERIFY(dialog.tree->IsFullyExpanded());
}

void TestExpenseTypeManage::addPlacesTheCategory_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("parent");
    // Level 0 adds beside the focused node and 1 adds below it. Beside 001002 and below 001 both
    // give 001003, the next free child after 001001 and 001002. Beside 002 gives the top-level 003
    // with parent '0', and below income 001, which has no children, gives 001001.
    QTest::newRow("beside 001002: the next child of 001") << payout << "001002" << 0 << "001003"
                                                          << "001";
    QTest::newRow("below 001: its next child") << payout << "001" << 1 << "001003"
                                               << "001";
    QTest::newRow("beside a top-level one: top level") << payout << "002" << 0 << "003"
                                                       << "0";
    QTest::newRow("below an income category") << income << "001" << 1 << "001001"
                                              << "001";
}

void TestExpenseTypeManage::addPlacesTheCategory()
{
    QFETCH(QString, type);
    QFETCH(QString, focused);
    QFETCH(int, level);
    QFETCH(QString, newCode);
    QFETCH(QString, parent);
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger);
    dialog.focus(type, focused);

    dialog.click("btnAdd");
    // Add switches to adding: the node level shows with nothing chosen, and the name is empty and
    // holds the focus.
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QVERIFY(dialog.shown(dialog.nodeLevel));
    QCOMPARE(dialog.nodeLevel->currentIndex(), -1);
    QCOMPARE(dialog.name->text(), QString());
    QCOMPARE(dialog.form->focusWidget(), dialog.name);
    choose(dialog.nodeLevel, level);
    // The name is typed with spaces around it; the stored name and PY are both the trimmed 'Tea'.
    QTest::keyClicks(dialog.name, " Tea ");
    dialog.click("btnSave");

    // A valid save shows no message.
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(stored(ledger, "cName", type, newCode), QStringLiteral("Tea"));
    QCOMPARE(stored(ledger, "cParentCode", type, newCode), parent);
    QCOMPARE(stored(ledger, "PY", type, newCode), QStringLiteral("Tea"));
    QVERIFY(dialog.form->IsBrowsing());
    QVERIFY(!dialog.shown(dialog.nodeLevel));
    QVERIFY(dialog.rowOf(type, newCode).isValid());
    // Changed turns true after a successful save.
    QVERIFY(dialog.form->Changed());
}

void TestExpenseTypeManage::topNodeTakesOnlyTopLevelCategories()
{
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger);
    // Income's top node carries code '0'.
    dialog.focus(income, "0");

    dialog.click("btnAdd");
    // On a top node, Add preselects item 1, 'below', and Up cannot move it to 'same level'.
    QCOMPARE(dialog.nodeLevel->currentIndex(), 1);
    QTest::keyClick(dialog.nodeLevel, Qt::Key_Up);  // "same level" means nothing here
    QCOMPARE(dialog.nodeLevel->currentIndex(), 1);
    QVERIFY(!dialog.shown(dialog.fundType));
    // Index 2 is Cash, after '(none)' and Card.
    choose(dialog.moneyType, 2);
    QCOMPARE(dialog.moneyType->currentText(), QStringLiteral("Cash"));
    QTest::keyClicks(dialog.name, "Bonus");
    QTest::keyClicks(dialog.remark, " yearly ");
    dialog.click("btnSave");

    // The new top-level income category gets 002, the next code after Salary's 001.
    QCOMPARE(codesOf(ledger, income), (QStringList{"001", "002"}));
    QCOMPARE(stored(ledger, "cParentCode", income, "002"), QStringLiteral("0"));
    QCOMPARE(stored(ledger, "cMoneyType", income, "002"), household.cash);
    QCOMPARE(stored(ledger, "cRemark", income, "002"), QStringLiteral("yearly"));
    // An income category stores an empty fund type and 0; the concatenation reads both values in
    // one query.
    QCOMPARE(stored(ledger, "cFundType || '/' || fMoney", income, "002"), QStringLiteral("/0"));
    // The first five outline lines are the payout side, so mid(5) keeps only the income side.
    QCOMPARE(dialog.outline().mid(5), (QStringList{"Income", " Salary", " Bonus"}));
}

void TestExpenseTypeManage::modifyStoresAFundTypeOnlyWithAnAmount_data()
{
    QTest::addColumn<int>("fundItem");
    QTest::addColumn<QString>("typedAmount");
    QTest::addColumn<QString>("fundType");
    QTest::addColumn<Money>("amount");
    // Fund items: 0 is none, 1 is stored as '0', and 2 is the Warning line. A fund type is stored
    // only with a nonzero amount; with 0 typed, it is stored as none with amount 0. With no fund
    // type, the typed 50 is still stored.
    QTest::newRow("quota with an amount") << 1 << "30"
                                          << "0" << Money::fromCents(3000);
    QTest::newRow("no fund type keeps the amount") << 0 << "50"
                                                   << "" << Money::fromCents(5000);
    QTest::newRow("a fund type without amount is none") << 2 << "0"
                                                        << "" << Money();
}

void TestExpenseTypeManage::modifyStoresAFundTypeOnlyWithAnAmount()
{
    QFETCH(int, fundItem);
    QFETCH(QString, typedAmount);
    QFETCH(QString, fundType);
    QFETCH(Money, amount);
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger);
    dialog.focus(payout, "001001");

    dialog.click("btnModify");
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateModifying));
    QVERIFY(!dialog.shown(dialog.nodeLevel));
    QCOMPARE(dialog.name->text(), QStringLiteral("Meals"));
    dialog.name->setText("Lunch");
    choose(dialog.fundType, fundItem);
    // Choosing no fund type resets the amount editor to 0.00 before anything is typed.
    if (fundItem == 0) {
        QCOMPARE(dialog.amount->text(), QStringLiteral("0.00"));  // no fund type, no amount
    }
    // The editor is cleared so the typed text replaces the shown amount instead of being added to
    // it.
    dialog.amount->clear();
    QTest::keyClicks(dialog.amount, typedAmount);
    dialog.click("btnSave");

    QCOMPARE(stored(ledger, "cName", payout, "001001"), QStringLiteral("Lunch"));
    QCOMPARE(stored(ledger, "PY", payout, "001001"), QStringLiteral("Lunch"));
    QCOMPARE(stored(ledger, "cFundType", payout, "001001"), fundType);
    QCOMPARE(ledger.controller().GetMoneyValue("select fMoney from EXPENSETYPE where Id=?",
                                               {household.meals}),
             amount);
    // Modify keeps the money type and the Id; only the edited fields change.
    QCOMPARE(stored(ledger, "cMoneyType", payout, "001001"), household.cash);
    QCOMPARE(stored(ledger, "Id", payout, "001001"), household.meals);
}

void TestExpenseTypeManage::refusedSaveKeepsTheTypedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("parentFull");
    QTest::addColumn<QString>("message");
    // Each row names the message key it expects. A blank name counts as empty, level -1 leaves the
    // node level unchosen, and parentFull adds 001999, so no three-digit child code is left below
    // 001.
    QTest::newRow("empty name") << "" << 1 << false << "ExpenseTypeManage_DoCheckInput_NameIsNull";
    QTest::newRow("blank name") << "   " << 1 << false
                                << "ExpenseTypeManage_DoCheckInput_NameIsNull";
    QTest::newRow("no place chosen")
        << "Tea" << -1 << false << "ExpenseTypeManage_DoCheckInput_NodeLevelIsNull";
    QTest::newRow("parent full at 999")
        << "Tea" << 1 << true << "ExpenseTypeClass_GetNewCode_CodeIsTooBig";
}

void TestExpenseTypeManage::refusedSaveKeepsTheTypedValues()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    QFETCH(bool, parentFull);
    QFETCH(QString, message);
    TestLedger ledger;
    Household household(ledger);
    if (parentFull) {
        addCategory(ledger, payout, "001999", "Sundries");
    }
    // The codes are read before the dialog opens, so the later comparison shows that the refused
    // save inserted nothing.
    const QStringList codesBefore = codesOf(ledger, payout);
    Dialog dialog(ledger);
    dialog.focus(payout, "001");

    dialog.click("btnAdd");
    choose(dialog.nodeLevel, level);
    QTest::keyClicks(dialog.name, name);
    QTest::keyClicks(dialog.remark, "typed");
    dialog.click("btnSave");

    // Each refusal shows exactly one message.
    QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(message)});
    QCOMPARE(codesOf(ledger, payout), codesBefore);
    // After a refusal the form stays in adding, with every typed value and the chosen level, only
    // Save enabled, and Changed still false.
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(dialog.name->text(), name);
    QCOMPARE(dialog.remark->text(), QStringLiteral("typed"));
    QCOMPARE(dialog.nodeLevel->currentIndex(), level);
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("---S"));
    QVERIFY(!dialog.form->Changed());
}

void TestExpenseTypeManage::refusedEntryStaysInBrowseMode_data()
{
    QTest::addColumn<bool>("nothingFocused");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("modifying a top node") << false << "btnModify"
                                          << "ExpenseTypeManage_DoSetFocusControl_IsTopLevel";
    QTest::newRow("adding with nothing focused")
        << true << "btnAdd"
        << "ExpenseTypeManage_DoSetFocusControl_NodeIsNull";
    QTest::newRow("modifying with nothing focused")
        << true << "btnModify"
        << "ExpenseTypeManage_DoSetFocusControl_NodeIsNull";
}

void TestExpenseTypeManage::refusedEntryStaysInBrowseMode()
{
    QFETCH(bool, nothingFocused);
    QFETCH(QString, button);
    QFETCH(QString, message);
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger);
    if (nothingFocused) {
        // An invalid index clears the focus, so no node is selected.
        dialog.tree->FocusRow(QModelIndex());
    } else {
        // This is the Payout top node, code '0'.
        dialog.focus(payout, "0");
    }

    dialog.click(qPrintable(button));
    QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(message)});
    // A refused Add or Modify never leaves browse mode: the buttons, the read-only name and the
    // tree stay as they were.
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateBrowsing));
    QCOMPARE(dialog.enabledButtons(), QStringLiteral("AMD-"));
    QVERIFY(dialog.name->isReadOnly());
    QVERIFY(dialog.tree->isEnabled());
    QVERIFY(!dialog.shown(dialog.nodeLevel));
}

void TestExpenseTypeManage::protectedRecordsKeepTheirWholeBranch()
{
    TestLedger ledger;
    Household household(ledger);
    addRecord(ledger, payout, household.meals, "001001");
    addRecord(ledger, payout, household.meals, "001001");
    Dialog dialog(ledger);
    // The protect box starts checked. While it is checked, a category with records anywhere in its
    // branch cannot be removed.
    QVERIFY(dialog.deleteDetail->isChecked());

    dialog.focus(payout, "001001");
    dialog.click("btnDelete");
    // Meals has two records, so the removal is refused with the message that money type removal
    // also uses, and nothing changes.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "MoneyTypeManage_DoDelete_IsExists")});
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "001002", "002"}));
    QCOMPARE(dialog.outline(), householdOutline);

    // Food has no records of its own, but Meals below it has: it stays too.
    ledger.prompter().clear();
    dialog.focus(payout, "001");
    dialog.click("btnDelete");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "MoneyTypeManage_DoDelete_IsExists")});
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "001002", "002"}));

    // Snacks has no records anywhere: it goes.
    dialog.focus(payout, "001002");
    dialog.click("btnDelete");
    // Snacks goes without a question, and both Meals records stay.
    QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "002"}));
    QCOMPARE(recordCount(ledger, payout), 2);
    QCOMPARE(dialog.outline(),
             (QStringList{"Payout", " Food", "  Meals", " Rent", "Income", " Salary"}));
}

void TestExpenseTypeManage::unprotectedRemovalTakesTheSubtreesRecords()
{
    TestLedger ledger;
    Household household(ledger);
    addRecord(ledger, payout, household.meals, "001001");
    addRecord(ledger, payout, household.snacks, "001002");
    addRecord(ledger, payout, household.rent, "002");
    addRecord(ledger, income, household.salary, "001");
    {
        Dialog dialog(ledger);
        QVERIFY(dialog.deleteDetail->isChecked());
        // With the box unchecked, a removal can take records along after a question.
        dialog.clickProtectBox();
        QVERIFY(!dialog.deleteDetail->isChecked());

        dialog.focus(payout, "001");
        // The next question is answered No: Food, its children and their records all stay.
        ledger.prompter().answerNext(false);
        dialog.click("btnDelete");
        // The question counts 2, the records of Meals and Snacks below Food; Rent's record is not
        // counted.
        QCOMPARE(ledger.prompter().texts(), QStringList{recordsQuestion(ledger, 2)});
        QCOMPARE(codesOf(ledger, payout), (QStringList{"001", "001001", "001002", "002"}));
        QCOMPARE(recordCount(ledger, payout), 3);
        QCOMPARE(dialog.outline(), householdOutline);

        dialog.focus(payout, "001");
        ledger.prompter().answerNext(true);
        dialog.click("btnDelete");
        // Yes removes Food, Meals and Snacks with their two records; Rent keeps its record, and
        // income is untouched.
        QCOMPARE(codesOf(ledger, payout), QStringList{"002"});
        QCOMPARE(recordCount(ledger, payout), 1);
        QCOMPARE(codesOf(ledger, income), QStringList{"001"});
        QCOMPARE(recordCount(ledger, income), 1);
    }
    // The box is remembered for the next showing.
    QCOMPARE(ledger.controller().GetTextValue("select cDeleteDetail from OPTIONS where cUserName=?",
                                              {admin}),
             QStringLiteral("1"));
    // OPTIONS.cDeleteDetail holds '1' once the box has been unchecked, and a new dialog reads it
    // back with the box unchecked.
    Dialog again(ledger);
    QVERIFY(!again.deleteDetail->isChecked());
}

void TestExpenseTypeManage::removingThePayoutTopNodeAsksFirst()
{
    TestLedger ledger;
    Household household(ledger);
    addRecord(ledger, payout, household.rent, "002");
    addRecord(ledger, income, household.salary, "001");
    Dialog dialog(ledger);
    dialog.clickProtectBox();
    dialog.focus(payout, "0");
    // Removing the whole payout tree asks this question before the records question.
    const QString question = message(ledger, "DeleteAllPayout");

    // No to the first question stops at once: no records question follows, all four categories and
    // Rent's record stay, and Changed stays false.
    ledger.prompter().answerNext(false);
    dialog.click("btnDelete");
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(codesOf(ledger, payout).size(), 4);
    QCOMPARE(recordCount(ledger, payout), 1);
    QVERIFY(!dialog.form->Changed());

    ledger.prompter().clear();
    ledger.prompter().answerNext(true);
    ledger.prompter().answerNext(true);
    dialog.click("btnDelete");
    // With two Yes answers both questions show, the second counting Rent's one record. Every
    // payout category and record goes, while the Payout top node stays in the tree.
    QCOMPARE(ledger.prompter().texts(), (QStringList{question, recordsQuestion(ledger, 1)}));
    QCOMPARE(codesOf(ledger, payout), QStringList());
    QCOMPARE(recordCount(ledger, payout), 0);
    QCOMPARE(codesOf(ledger, income), QStringList{"001"});
    QCOMPARE(recordCount(ledger, income), 1);
    QCOMPARE(dialog.outline(), (QStringList{"Payout", "Income", " Salary"}));
}

void TestExpenseTypeManage::anotherUsersTabAsksFirst()
{
    TestLedger ledger;
    // Bob gets a user row, options and a CANSEEOTHERINFO row that lets admin see his data, which
    // gives the dialog its second tab.
    ledger.exec("insert into USERS(cUserName,cName) values(?,'Bob')", {bob});
    ledger.exec("insert into OPTIONS(cUserName) values(?)", {bob});
    ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values(?,?,?)",
                {TSystemController::NewId(), admin, bob});
    Household household(ledger);
    addCategory(ledger, payout, "001", "Books", bob);
    addMoneyType(ledger, "Savings", bob);
    Dialog dialog(ledger);
    QCOMPARE(dialog.tabs->count(), 2);

    // Switching to bob's tab reloads the tree and money types for bob, showing only his Books and,
    // after '(none)', his Savings.
    dialog.tabs->setCurrentIndex(1);
    QCOMPARE(dialog.form->UserName(), bob);
    QCOMPARE(dialog.outline(), (QStringList{"Payout", " Books", "Income"}));
    QCOMPARE(dialog.moneyType->count(), 2);
    QCOMPARE(dialog.moneyType->itemText(1), QStringLiteral("Savings"));
    const QString question = message(ledger, "Main_btnOKClick_NotIsCurrentUser");

    dialog.focus(payout, "001");
    dialog.click("btnAdd");
    // The tab bar is disabled while the add is in progress.
    QVERIFY(!dialog.tabs->isEnabled());
    choose(dialog.nodeLevel, 1);
    QTest::keyClicks(dialog.name, "Novels");
    // Saving on another user's tab asks first; No keeps the form adding and stores nothing.
    ledger.prompter().answerNext(false);
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(codesOf(ledger, payout, bob), QStringList{"001"});

    ledger.prompter().answerNext(true);
    dialog.click("btnSave");
    QCOMPARE(codesOf(ledger, payout, bob), (QStringList{"001", "001001"}));
    QCOMPARE(stored(ledger, "cName", payout, "001001", bob), QStringLiteral("Novels"));
    // The new 001001 is stored under bob, and admin's Meals with the same code is unchanged.
    QCOMPARE(stored(ledger, "cName", payout, "001001"), QStringLiteral("Meals"));

    ledger.prompter().clear();
    dialog.focus(payout, "001");
    // No answer is queued, so the question gets No and Books stays with its child.
    dialog.click("btnDelete");  // answered No
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(codesOf(ledger, payout, bob), (QStringList{"001", "001001"}));
}

void TestExpenseTypeManage::closingNotifiesAfterAChange_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("reloads");
    QTest::addColumn<int>("selectionNotices");
    // Tag 0 is the main window and 1 the selection. A change makes closing ask the controller for
    // one main reload, and only a dialog opened from the selection also emits expenseTypesChanged.
    // Without a change nothing is sent.
    QTest::newRow("from the main window, changed") << 0 << true << 1 << 0;
    QTest::newRow("from the selection, changed") << 1 << true << 1 << 1;
    QTest::newRow("from the selection, unchanged") << 1 << false << 0 << 0;
}

void TestExpenseTypeManage::closingNotifiesAfterAChange()
{
    QFETCH(int, tag);
    QFETCH(bool, change);
    QFETCH(int, reloads);
    QFETCH(int, selectionNotices);
    TestLedger ledger;
    Household household(ledger);
    // The spy exists before the dialog opens, so a reload requested during opening would also be
    // counted.
    QSignalSpy reload(&ledger.controller(), &TSystemController::mainReloadRequested);
    Dialog dialog(ledger, tag);
    QSignalSpy notices(dialog.form.get(), &TfrmExpenseTypeManage::expenseTypesChanged);

    if (change) {
        dialog.focus(payout, "002");
        dialog.click("btnDelete");
        // Rent has no records, so the protected removal goes through and counts as a change.
        QCOMPARE(codesOf(ledger, payout).size(), 3);
    }
    // Nothing is sent before closing, even after the removal.
    QCOMPARE(reload.count(), 0);
    dialog.click("btnClose");
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(reload.count(), reloads);
    QCOMPARE(notices.count(), selectionNotices);
}

void TestExpenseTypeManage::treeWidthIsKept()
{
    TestLedger ledger;
    Household household(ledger);
    // The stored options size the dialog and its tree pane when it opens.
    TUserOption& options = *ledger.controller().UserOption;
    options.SetOptionInt("frmExpenseTypeManageTreeW", 150);
    options.SetOptionInt("frmExpenseTypeManageW", 700);
    options.SetOptionInt("frmExpenseTypeManageH", 400);
    {
        Dialog dialog(ledger);
        // The window is waited for until exposed before its size and splitter widths are compared.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.form.get()));
        QCOMPARE(dialog.form->size(), QSize(700, 400));
        auto* splitter = dialog.form->findChild<QSplitter*>("spMain");
        QCOMPARE(splitter->sizes().constFirst(), 150);
        splitter->setSizes({220, 400});
        QCOMPARE(splitter->sizes().constFirst(), 220);
    }
    // After the dialog is destroyed, the option holds the last tree width the splitter had.
    QCOMPARE(options.GetOptionInt("frmExpenseTypeManageTreeW"), 220);
}

QTEST_MAIN(TestExpenseTypeManage)
#include "test_expensetypemanage.moc"
