// The record modification dialog, driven headless over a real ledger: what it
// shows, saving through the budget check, the refusals that keep it open, the
// category choice after a change of type, another user's record and a money type
// that no longer exists.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "ledger/limitmessage.h"
#include "ledger/texpensetypeinfo.h"
#include "ledger/ui/tfrmmodifyexpense.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

namespace {

// The user that Books logs in and the default owner of every money type, category and record made
// here.
const QString admin = QStringLiteral("admin");

// Looks up a system message by its key through the controller. Expectations then compare against
// the text the dialog itself would show, not a hard-coded literal.
QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

// Admin's books: the money types Cash and Bank, the payout categories Food (with
// an optional quota) and Rent, the income category Salary.
struct Books {
    // Admin is logged in before any rows are inserted. Food and Salary share the code "001" but
    // differ in type ("1" payout, "0" income). Only their ids are kept; Rent is later found by
    // name in the chooser.
    explicit Books(TestLedger& ledger) : ledger(ledger)
    {
        ledger.logIn(admin);
        addMoneyType("{CASH}", "Cash");
        addMoneyType("{BANK}", "Bank");
        food = addCategory("001", "1", "Food");
        addCategory("002", "1", "Rent");
        salary = addCategory("001", "0", "Salary");
    }

    // Inserts the MONEYTYPE row with the code exactly as given. Records then carry that code in
    // cMoneyType, and the dialog's money type list is built from these rows for the record's
    // owner.
    void addMoneyType(const QString& code, const QString& name, const QString& user = admin)
    {
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values(?,?,?)",
                    {code, name, user});
    }

    // Makes a top-level category (cParentCode '0') with a fresh id, the name also used as PY, and
    // no quota (empty cFundType, fMoney '0'). The id is returned because records and tooltips
    // refer to the category by id.
    QString addCategory(const QString& code, const QString& type, const QString& name,
                        const QString& user = admin)
    {
        const QString id = TSystemController::NewId();
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cFundType,"
            "fMoney,cUserName) values(?,?,'0',?,?,?,'','','0',?)",
            {id, code, type, name, name, user});
        return id;
    }

    void setQuota(const QString& categoryId, const QString& amount)
    {
        // Sets cFundType to '0' and fMoney to the amount. payoutOverItsQuotaIsRefusedEvenUnchanged
        // relies on this to put Food under a monthly quota.
        ledger.exec("update EXPENSETYPE set cFundType='0',fMoney=? where Id=?",
                    {amount, categoryId});
    }

    // A stored record as the record list hands it to the dialog.
    TExpenseInfo addRecord(const QString& categoryId, const QString& categoryName,
                           const QString& amount, const QString& date,
                           const QString& moneyType = "{BANK}",
                           const QString& moneyTypeName = "Bank", const QString& user = admin)
    {
        // The struct is filled by hand as the record list would pass it, while the row itself is
        // written by the insert below.
        TExpenseInfo record;
        record.Id = TSystemController::NewId();
        record.cExpenseTypeId = categoryId;
        record.ExpenseTypeName = categoryName;
        record.cMoneyType = moneyType;
        record.MoneyTypeName = moneyTypeName;
        record.fMoney = *Money::parse(amount);
        record.dDate = date;
        record.cRemark = "noon";
        record.cUserName = user;
        // A fixed past input time, so a test can tell whether a save rewrote InputDate or left it
        // alone.
        record.InputDate = "2008-01-01 08:00:00";
        // cType and cExpenseTypeCode are copied from the category row by the select. The stored
        // record's type therefore follows its category; an unknown categoryId inserts no row at
        // all.
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
            "dDate,cRemark,cUserName,InputDate) select ?,cType,Id,cCode,?,?,?,?,?,?"
            " from EXPENSETYPE where Id=?",
            {record.Id, moneyType, record.fMoney.toStoreValue(), date, record.cRemark, user,
             record.InputDate, categoryId});
        // cType is read back from the stored row because only the insert knows it.
        record.cType =
            ledger.controller().GetTextValue("select cType from EXPENSE where Id=?", {record.Id});
        return record;
    }

    // One stored column of a record.
    QString stored(const TExpenseInfo& record, const QString& column)
    {
        // The column name is spliced into the SQL text while the Id is bound. Callers pass literal
        // column names.
        return ledger.controller().GetTextValue(
            QStringLiteral("select %1 from EXPENSE where Id=?").arg(column), {record.Id});
    }

    Money storedMoney(const TExpenseInfo& record)
    {
        // Read as Money so that tests compare exactly against Money::fromCents values.
        return ledger.controller().GetMoneyValue("select fMoney from EXPENSE where Id=?",
                                                 {record.Id});
    }

    // Held by reference, so Books must not outlive the TestLedger it was built on.
    TestLedger& ledger;
    // Ids of the Food payout category and the Salary income category, used for tooltips and stored
    // cExpenseTypeId checks.
    QString food, salary;
};

// Acts on the modal dialog that the next exec() opens, once it runs. Should the
// action leave it open, it is hidden after a while so that the test goes on.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // A zero timeout fires only once the event loop runs, which is inside the exec() the caller
    // starts next. By then the dialog it opened is the active modal widget. If no modal is active
    // at that moment, the action is skipped.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        }
    });
    // Fallback: whatever modal is still active after ten seconds is hidden, which ends its exec().
    // A test whose action failed to close the dialog then fails at its checks instead of blocking.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->hide();
        }
    });
}

// Chooses a category by name in the category selection dialog.
void chooseCategory(QWidget* modal, const QString& name)
{
    // The chooser's tree is looked up by object name. QVERIFY returns only from this helper, while
    // the failure is still recorded for the test.
    auto* tree = modal->findChild<TTreeList*>("vtMain");
    QVERIFY(tree);
    // Focuses the first row whose node holds a TExpenseTypeInfo with the given name; Return then
    // confirms that row as the choice.
    tree->FocusRow(tree->FindRow(
        [&](const QVariant& node) { return node.value<TExpenseTypeInfo>().cName == name; }));
    QTest::keyClick(tree, Qt::Key_Return);
}

// Replaces what an editor shows as the user does: click, select all, type; an
// empty text clears it.
void retype(QWidget* editor, const QString& text)
{
    // The click gives the editor focus and Ctrl+A selects its whole text, so the typed text
    // replaces it.
    QTest::mouseClick(editor, Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no keys and would leave the old text selected. Backspace is
    // what deletes it.
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Backspace);
    }
    QTest::keyClicks(editor, text);
}

// The dialog as the user sees it, shown (not executed) for a record.
struct Dialog {
    // SetRecord runs before show so the widgets are filled when first shown. activateWindow lets
    // the focus checks work with no real display.
    Dialog(TestLedger& ledger, const TExpenseInfo& record)
        : form(TfrmBaseForm::Create<TfrmModifyExpense>(ledger.controller()))
    {
        form->SetRecord(record);
        form->show();
        form->activateWindow();
        // Widgets are found by object name; any renamed widget comes back as null and the checks
        // on it fail.
        type = form->findChild<QComboBox*>("cbInOrPayOut");
        moneyType = form->findChild<QComboBox*>("cbMoneyType");
        money = form->findChild<QLineEdit*>("edtMoney");
        date = form->findChild<QDateEdit*>("dtpInputDate");
        category = form->findChild<QLineEdit*>("edtExpenseType");
        remark = form->findChild<QLineEdit*>("edtRemark");
        save = form->findChild<QPushButton*>("btnSave");
    }

    // Owns the form, which is deleted together with the Dialog at the end of each test.
    std::unique_ptr<TfrmModifyExpense> form;
    QComboBox* type = nullptr;
    QComboBox* moneyType = nullptr;
    QLineEdit* money = nullptr;
    QDateEdit* date = nullptr;
    QLineEdit* category = nullptr;
    QLineEdit* remark = nullptr;
    QPushButton* save = nullptr;
};

}  // namespace

class TestModifyExpense : public QObject {
    Q_OBJECT
private slots:
    void showsTheRecordAndSavesItAgainWithANewInputTime();
    void cancelStoresNothing();
    void clearedAmountIsRefused();
    void amountWiderThanTheEditorStaysEditable();
    void keysWalkTheInputs();
    void payoutOverItsQuotaIsRefusedEvenUnchanged();
    void changeOfTypeAsksForACategoryOfTheNewType();
    void anotherUsersRecordAsksFirst();
    void missingMoneyTypeKeepsItsCode_data();
    void missingMoneyTypeKeepsItsCode();
};

void TestModifyExpense::showsTheRecordAndSavesItAgainWithANewInputTime()
{
    // Pins the current time to 2008-03-15 09:30:00; a save must write exactly this as InputDate.
    FixedClock clock(2008, 3, 15, 9, 30, 0);
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "12.5", "2008-03-10");
    Dialog dialog(ledger, record);

    QVERIFY(dialog.form->windowTitle().isEmpty());
    QCOMPARE(dialog.save->text(), QStringLiteral("&Save"));
    QCOMPARE(dialog.form->findChild<QLabel*>("lbMoney")->text(), QStringLiteral("Amount:"));
    // Index 1 is payout, matching Food's cType "1"; index 0 is income, as the type-change test
    // shows.
    QCOMPARE(dialog.type->currentIndex(), 1);
    QCOMPARE(dialog.moneyType->count(), 2);
    QCOMPARE(dialog.moneyType->currentText(), QStringLiteral("Bank"));
    // The stored 12.5 is shown with two decimals.
    QCOMPARE(dialog.money->text(), QStringLiteral("12.50"));
    QCOMPARE(dialog.date->date(), QDate(2008, 3, 10));
    QCOMPARE(dialog.category->text(), QStringLiteral("Food"));
    // The category editor keeps the category's id in its tooltip, and only its name in the text.
    QCOMPARE(dialog.category->toolTip(), books.food);
    QVERIFY(dialog.category->isReadOnly());
    QCOMPARE(dialog.remark->text(), QStringLiteral("noon"));
    // Focus starts in the amount.
    QCOMPARE(dialog.form->focusWidget(), dialog.money);

    // Enter in the remark saves.
    QSignalSpy refreshed(&ledger.controller(), &TSystemController::mainRefreshRequested);
    dialog.remark->setFocus();
    QTest::keyClick(dialog.remark, Qt::Key_Return);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(ledger.prompter().shown().isEmpty());
    // Only InputDate changes, to the clock's time. The amount, money type, category, date and
    // owner are stored as they were.
    QCOMPARE(books.stored(record, "InputDate"), QStringLiteral("2008-03-15 09:30:00"));
    QCOMPARE(books.storedMoney(record), Money::fromCents(1250));
    QCOMPARE(books.stored(record, "cMoneyType"), QStringLiteral("{BANK}"));
    QCOMPARE(books.stored(record, "cExpenseTypeId"), books.food);
    QCOMPARE(books.stored(record, "dDate"), QStringLiteral("2008-03-10"));
    QCOMPARE(books.stored(record, "cUserName"), admin);
}

void TestModifyExpense::cancelStoresNothing()
{
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "12.5", "2008-03-10");
    // The action is queued before ShowModifyExpense because that call blocks in exec() until the
    // dialog closes.
    whenModal([](QWidget* modal) {
        retype(modal->findChild<QWidget*>("edtMoney"), "99");
        QTest::mouseClick(modal->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    // A cancelled dialog returns false, and the 99 typed before cancelling reaches nothing stored.
    QVERIFY(!TfrmModifyExpense::ShowModifyExpense(ledger.controller(), record, nullptr));
    QCOMPARE(books.storedMoney(record), Money::fromCents(1250));
    QCOMPARE(books.stored(record, "InputDate"), record.InputDate);
}

// The amount the user clears is gone: the save is refused, not made with the
// amount the record had.
void TestModifyExpense::clearedAmountIsRefused()
{
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "12.5", "2008-03-10");
    Dialog dialog(ledger, record);
    QLineEdit* money = dialog.money;

    // Clearing the editor leaves an empty amount; the save below must not fall back to the
    // record's 12.50.
    retype(money, "");
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "WarningMoney_MoneyMustGreatThanZero")});
    // The refusal keeps the dialog open, puts focus back in the amount and leaves it empty, not
    // restored.
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(dialog.form->focusWidget(), money);
    QCOMPARE(money->text(), QString());
    QCOMPARE(books.storedMoney(record), Money::fromCents(1250));
    QCOMPARE(books.stored(record, "InputDate"), record.InputDate);

    // Typing into the still-empty editor gives "40", stored as 4000 cents.
    QTest::keyClicks(money, "40");
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(books.storedMoney(record), Money::fromCents(4000));
}

// An amount wider than one typed into the entry panel (an imported record, say)
// is shown whole and can be corrected key by key.
void TestModifyExpense::amountWiderThanTheEditorStaysEditable()
{
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "123456789.5", "2008-03-10");
    Dialog dialog(ledger, record);
    // Nine integer digits plus the decimals are shown in full.
    QCOMPARE(dialog.money->text(), QStringLiteral("123456789.50"));

    // End then four Backspaces remove "9.50" from "123456789.50", leaving "12345678", which is
    // stored as 1234567800 cents.
    QTest::keyClick(dialog.money, Qt::Key_End);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(dialog.money, Qt::Key_Backspace);
    }
    QCOMPARE(dialog.money->text(), QStringLiteral("12345678"));
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(books.storedMoney(record), Money::fromCents(1234567800));
}

void TestModifyExpense::keysWalkTheInputs()
{
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "12.5", "2008-03-10");
    Dialog dialog(ledger, record);

    // The Tab key passes the date by; Enter in the date moves on.
    QTest::keyClick(dialog.money, Qt::Key_Tab);
    QCOMPARE(dialog.form->focusWidget(), dialog.category);
    dialog.date->setFocus();
    QTest::keyClick(dialog.date, Qt::Key_Return);
    QCOMPARE(dialog.form->focusWidget(), dialog.category);

    // "+" in the category opens the choice; a chosen one moves on to the remark.
    whenModal([](QWidget* modal) { chooseCategory(modal, "Rent"); });
    QTest::keyClick(dialog.category, Qt::Key_Plus);
    QCOMPARE(dialog.category->text(), QStringLiteral("Rent"));
    QCOMPARE(dialog.form->focusWidget(), dialog.remark);

    // A cancelled choice keeps the previous one; Enter then moves to the remark.
    dialog.category->setFocus();
    // Escape closes the chooser opened by the double-click, and the category stays Rent with focus
    // still in it.
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QTest::mouseDClick(dialog.category, Qt::LeftButton);
    QCOMPARE(dialog.category->text(), QStringLiteral("Rent"));
    QCOMPARE(dialog.form->focusWidget(), dialog.category);
    QTest::keyClick(dialog.category, Qt::Key_Return);
    QCOMPARE(dialog.form->focusWidget(), dialog.remark);
    QVERIFY(dialog.form->isVisible());
    // Moving around and choosing a category stores nothing; the dialog is never saved here.
    QCOMPARE(books.stored(record, "InputDate"), record.InputDate);
}

void TestModifyExpense::payoutOverItsQuotaIsRefusedEvenUnchanged()
{
    TestLedger ledger;
    Books books(ledger);
    // Food gets a quota of 100.00. Of its records, 60 and 50 fall in March, and 500 falls in
    // April, outside the month being checked.
    books.setQuota(books.food, "100");
    const TExpenseInfo record = books.addRecord(books.food, "Food", "60", "2008-03-10");
    books.addRecord(books.food, "Food", "50", "2008-03-20");
    books.addRecord(books.food, "Food", "500", "2008-04-01");  // another month
    Dialog dialog(ledger, record);

    // 50 + 60: the record's own stored amount is not counted a second time.
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    // Over by 10: March's 50 plus the record's 60 make 110.00 against the 100.00 quota. The
    // record's own 60 already stored is not added again, which would give 170.00. Saving unchanged
    // is still checked.
    QCOMPARE(ledger.prompter().texts(),
             QStringList{LimitMessage::ForBox(message(ledger, "Main_btnOKClick_ExpenseQuotaMoney"),
                                              Money::fromCents(10000), Money::fromCents(11000),
                                              Money::fromCents(1000))});
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(books.stored(record, "InputDate"), record.InputDate);
    QCOMPARE(dialog.money->text(), QStringLiteral("60.00"));

    // Down to the quota it goes through.
    ledger.prompter().clear();
    // With 50, March totals 50 + 50 = 100.00, equal to the quota, and the save goes through with
    // no message.
    retype(dialog.money, "50");
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(books.storedMoney(record), Money::fromCents(5000));
}

void TestModifyExpense::changeOfTypeAsksForACategoryOfTheNewType()
{
    TestLedger ledger;
    Books books(ledger);
    const TExpenseInfo record = books.addRecord(books.food, "Food", "12.5", "2008-03-10");
    Dialog dialog(ledger, record);

    // A zero amount is refused with the same message as an empty one, and focus returns to the
    // amount.
    retype(dialog.money, "0");
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "WarningMoney_MoneyMustGreatThanZero")});
    QCOMPARE(dialog.form->focusWidget(), dialog.money);
    retype(dialog.money, "40");

    ledger.prompter().clear();
    // Switching to income drops the payout category. The editor then shows the income prompt, with
    // no id in the tooltip.
    dialog.type->setCurrentIndex(0);
    QCOMPARE(dialog.category->text(),
             ledger.controller().Text("MainForm", "DoubleClickToSelectIncomeType"));
    QVERIFY(dialog.category->toolTip().isEmpty());
    // Saving with no category is refused; the record stays a payout ("1") in storage.
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "Main_DoCheckInputOK_ExpenseIsNull")});
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(books.stored(record, "cType"), QStringLiteral("1"));

    // Enter in the amount opens the choice, of income categories only.
    QStringList offered;
    // Collects every row the chooser offers before picking Salary: only the income root and Salary
    // appear, no payout categories.
    whenModal([&offered](QWidget* modal) {
        auto* tree = modal->findChild<TTreeList*>("vtMain");
        for (const QModelIndex& row : tree->AllRows()) {
            offered.append(tree->Text(row, 0));
        }
        chooseCategory(modal, "Salary");
    });
    dialog.money->setFocus();
    QTest::keyClick(dialog.money, Qt::Key_Return);
    QCOMPARE(offered, (QStringList{"Income", "Salary"}));
    QCOMPARE(dialog.category->toolTip(), books.salary);

    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    // The saved record takes the new type "0", Salary's id and Salary's code.
    QCOMPARE(books.stored(record, "cType"), QStringLiteral("0"));
    QCOMPARE(books.stored(record, "cExpenseTypeId"), books.salary);
    QCOMPARE(books.stored(record, "cExpenseTypeCode"), QStringLiteral("001"));
    QCOMPARE(books.storedMoney(record), Money::fromCents(4000));
}

void TestModifyExpense::anotherUsersRecordAsksFirst()
{
    TestLedger ledger;
    Books books(ledger);
    // Eve's user row, her own money type and her own Food category; the record below belongs to
    // her.
    ledger.exec("insert into USERS(cUserName,cName,cPassword) values('eve','Eve','')");
    books.addMoneyType("{PURSE}", "Purse", "eve");
    const QString eveFood = books.addCategory("001", "1", "Food", "eve");
    const TExpenseInfo record =
        books.addRecord(eveFood, "Food", "5", "2008-03-10", "{PURSE}", "Purse", "eve");
    Dialog dialog(ledger, record);
    // The money type list comes from the record owner's types, so only Purse is offered.
    QCOMPARE(dialog.moneyType->count(), 1);  // Eve's money types, not admin's
    QCOMPARE(dialog.moneyType->currentText(), QStringLiteral("Purse"));
    retype(dialog.money, "6");

    // With no answer queued, the question about another user's record is answered No. The dialog
    // stays open and 5.00 stays stored.
    QTest::mouseClick(dialog.save, Qt::LeftButton);  // answered No
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "Main_btnOKClick_NotIsCurrentUser")});
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(books.storedMoney(record), Money::fromCents(500));

    // Yes lets the save through; the amount becomes 6.00 and the owner stays eve, not the
    // logged-in admin.
    ledger.prompter().answerNext(true);
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(books.storedMoney(record), Money::fromCents(600));
    QCOMPARE(books.stored(record, "cUserName"), QStringLiteral("eve"));
}

void TestModifyExpense::missingMoneyTypeKeepsItsCode_data()
{
    // picked is the money type chosen before saving, empty for none; storedCode is the code
    // expected in the record afterwards.
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("storedCode");
    QTest::newRow("left alone") << QString() << "{OLD}";
    QTest::newRow("another picked") << "Cash"
                                    << "{CASH}";
}

void TestModifyExpense::missingMoneyTypeKeepsItsCode()
{
    QFETCH(QString, picked);
    QFETCH(QString, storedCode);
    TestLedger ledger;
    Books books(ledger);
    // Booked with a money type that has been deleted since.
    const TExpenseInfo record =
        books.addRecord(books.food, "Food", "8", "2008-03-10", "{OLD}", "Old purse");
    Dialog dialog(ledger, record);
    // The combo selects nothing, yet the form's MoneyType() still holds {OLD}. Saving without a
    // new pick writes that code back; picking Cash stores {CASH}.
    QCOMPARE(dialog.moneyType->currentIndex(), -1);
    QCOMPARE(dialog.form->MoneyType().cCode, QStringLiteral("{OLD}"));

    if (!picked.isEmpty()) {
        dialog.moneyType->setCurrentIndex(dialog.moneyType->findText(picked));
    }
    QTest::mouseClick(dialog.save, Qt::LeftButton);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(books.stored(record, "cMoneyType"), storedCode);
}

QTEST_MAIN(TestModifyExpense)
#include "test_modifyexpense.moc"
