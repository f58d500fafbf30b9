// The fund warning dialog driven headless: what the user sees in the list and the
// editor, the refusals with their messages, and what lands in FUNDWARNING.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "budget/ui/tfrmwarningmoney.h"
#include "core/ui/ttreelist.h"
#include "support/fixedclock.h"
#include "support/shownlistform.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// Drives the fund warning dialog headless through ShownListForm: rows are seeded straight into
// FUNDWARNING with addLimit, then the list and editors are clicked, typed into and read by control
// name. Each test builds its own TestLedger logged in as admin. Most tests fix the clock with
// FixedClock, so the year and month the editor proposes are known. Refusals are checked through
// the ledger's prompter, which records each message, against the controller's SystemMessage text
// for the expected key. What was stored is read back with SQL counts and values.
const QString admin = QStringLiteral("admin");

// A limit of `user` for a month of 2006, stored as `setBy` would have set it.
void addLimit(TestLedger& ledger, const QString& type, const QString& operation, int month,
              const QString& amount, const QString& remark = {}, const QString& setBy = admin)
{
    // The owner is always admin and the year always 2006; only the setter varies, so a limit set
    // by bob is still an admin row. The month is padded to two digits (4 becomes "04"), as the
    // list shows it in column 3. The amount goes through Money::parse and is dereferenced, so it
    // must be a text Money accepts.
    ledger.exec(
        "insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,cRemark,"
        "cSetUserName) values(?,'admin',?,?,'2006',?,?,?,?)",
        {TSystemController::NewId(), type, operation,
         QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')),
         Money::parse(amount)->toStoreValue(), remark, setBy});
}

// Counts every row, whoever owns or set it.
int limitCount(TestLedger& ledger)
{
    return ledger.controller().GetIntValue("select count(*) from FUNDWARNING");
}

// Looks the message up by its key in the loaded language, so expectations follow the language file
// instead of fixed English.
QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

// The dialog as the user sees it: found by the controls' names.
class Dialog : public ShownListForm<TfrmWarningMoney> {
public:
    // showAll is handed to the form unchanged; with false the row set by bob is left out of the
    // list, as opensOnTheFirstOfItsLimits shows.
    Dialog(TestLedger& ledger, bool showAll) : ShownListForm(ledger, admin, showAll) {}

    // Each accessor finds its control by object name on every call, so renaming a control in the
    // form breaks these lookups.
    QComboBox* type() const { return get<QComboBox>("cbType"); }
    QComboBox* operation() const { return get<QComboBox>("cbOperation"); }
    QLineEdit* year() const { return get<QLineEdit>("edtYear"); }
    QLineEdit* month() const { return get<QLineEdit>("edtMonth"); }
    QLineEdit* amount() const { return get<QLineEdit>("edtMoney"); }
    QLineEdit* remark() const { return get<QLineEdit>("edtRemark"); }
};

}  // namespace

class TestWarningMoneyForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFirstOfItsLimits_data();
    void opensOnTheFirstOfItsLimits();
    void quotaForcesForbidAndWarningLineFreesIt();
    void enterMovesToTheNextControl();
    void entryIsCheckedInOrder_data();
    void entryIsCheckedInOrder();
    void clearedEditorIsEmpty_data();
    void clearedEditorIsEmpty();
    void monthKeepsOneOperation();
    void duplicateIsRefusedAndRemarkAloneSaved();
    void sortsByTheListRules();
    void deletesEverySelectedLine();
    void keepsItsSizeAndRunsModally();
};

void TestWarningMoneyForm::opensOnTheFirstOfItsLimits_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("amounts");
    // The list is sorted on the kind, quota ("0") before warning line ("1"), then by month. Own
    // limits give quota March 300 then warning line April 80; showAll adds bob's quota for May
    // between them: 300, 500, 80.
    QTest::newRow("from the main window: own limits only") << false << QStringList{"300.00", "80.00"};
    QTest::newRow("from the user administration: all")
        << true << QStringList{"300.00", "500.00", "80.00"};
}

void TestWarningMoneyForm::opensOnTheFirstOfItsLimits()
{
    QFETCH(bool, showAll);
    QFETCH(QStringList, amounts);
    TestLedger ledger;
    ledger.logIn(admin);
    // The clock stands in 2007 while every limit is in 2006, so the year 2006 in the editor can
    // only come from the focused row.
    FixedClock clock(2007, 8, 1);
    // The limits are inserted out of their sorted order, so the order checked below comes from the
    // list's sort and not from insertion.
    addLimit(ledger, "1", "0", 4, "80", "food");
    addLimit(ledger, "0", "1", 5, "500", "from bob", "bob");
    addLimit(ledger, "0", "1", 3, "300", "rent");
    Dialog dialog(ledger, showAll);

    TTreeList* list = dialog.list();
    QCOMPARE(list->ColumnTitle(0), QStringLiteral("Limit"));
    QCOMPARE(list->ColumnTitle(5), QStringLiteral("Remark"));
    QCOMPARE(dialog.column(4), amounts);  // sorted on the kind, month by month within it
    // Amounts stand right-aligned with two decimals, their head too.
    const auto alignment = [](const QVariant& value) {
        // The role may also carry vertical flags, so only the horizontal part is compared.
        return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(list->model()->index(0, 4).data(Qt::TextAlignmentRole)), Qt::AlignRight);
    QCOMPARE(alignment(list->model()->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole)),
             Qt::AlignRight);
    // The list pads the month ("04") while the editor shows it unpadded ("3" below).
    QCOMPARE(dialog.column(3).last(), QStringLiteral("04"));
    // The first row is focused and is the only one selected, and the editors show that row: quota,
    // March 2006, 300.00, "rent".
    QCOMPARE(list->FocusedRow(), list->Row(0));
    QCOMPARE(list->SelectedRows(), QList<QModelIndex>{list->Row(0)});

    QCOMPARE(dialog.type()->currentText(), QStringLiteral("Quota"));
    QCOMPARE(dialog.operation()->currentText(), QStringLiteral("Refuse the payout"));
    QCOMPARE(dialog.year()->text(), QStringLiteral("2006"));
    QCOMPARE(dialog.month()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.amount()->text(), QStringLiteral("300.00"));
    QCOMPARE(dialog.remark()->text(), QStringLiteral("rent"));
    // While browsing, the remark is read-only and the kind cannot be changed; editing starts only
    // with Add or Modify.
    QVERIFY(dialog.remark()->isReadOnly());
    QVERIFY(!dialog.type()->isEnabled());
    QCOMPARE(dialog.form->windowTitle(), QStringLiteral("Fund warnings"));
    QCOMPARE(dialog.get<QLabel>("lbRemark")->text(), QStringLiteral("Remark:"));
}

void TestWarningMoneyForm::quotaForcesForbidAndWarningLineFreesIt()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2006, 3, 15);
    addLimit(ledger, "1", "0", 3, "80");
    Dialog dialog(ledger, false);
    QComboBox* operation = dialog.operation();

    // Add leaves kind and operation unchosen (index -1), proposes the clock's year and month
    // (2006, 3) and puts focus on the kind.
    dialog.click("btnAdd");
    QCOMPARE(dialog.type()->currentIndex(), -1);
    QCOMPARE(operation->currentIndex(), -1);
    QCOMPARE(dialog.year()->text(), QStringLiteral("2006"));
    QCOMPARE(dialog.month()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.focusedName(), QStringLiteral("cbType"));

    // Index 0 of the operation box is "Notify only" and index 1 is refusal; a quota forces index 1
    // and locks the box.
    dialog.type()->setCurrentIndex(0);  // quota
    QCOMPARE(operation->currentText(), QStringLiteral("Refuse the payout"));
    QVERIFY(!operation->isEnabled());
    dialog.type()->setCurrentIndex(1);  // back to a warning line: choose again
    QCOMPARE(operation->currentIndex(), -1);
    QVERIFY(operation->isEnabled());
    dialog.click("btnClose");  // cancel

    // The seeded row is a warning line with operation "0", shown as "Notify only". Turning it into
    // a quota forces refusal, and turning it back keeps refusal instead of clearing the choice as
    // Add did.
    dialog.click("btnModify");  // the notifying warning line
    QCOMPARE(operation->currentText(), QStringLiteral("Notify only"));
    QVERIFY(operation->isEnabled());
    dialog.type()->setCurrentIndex(0);
    QCOMPARE(operation->currentIndex(), 1);
    QVERIFY(!operation->isEnabled());
    dialog.type()->setCurrentIndex(1);  // a change keeps the operation
    QCOMPARE(operation->currentIndex(), 1);
    QVERIFY(operation->isEnabled());
}

void TestWarningMoneyForm::enterMovesToTheNextControl()
{
    TestLedger ledger;
    ledger.logIn(admin);
    Dialog dialog(ledger, false);
    dialog.click("btnAdd");

    QStringList visited{dialog.focusedName()};
    // Five presses walk the six editors; the form must still be adding afterwards, so no press
    // along the way saves.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << dialog.focusedName();
    }
    QCOMPARE(visited, (QStringList{"cbType", "edtYear", "edtMonth", "cbOperation", "edtMoney",
                                   "edtRemark"}));
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
}

// Each row fills one more of the values, in checking order; the amount stays empty.
void TestWarningMoneyForm::entryIsCheckedInOrder_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("nothing chosen") << 0 << "WarningMoney_TypeIsNull"
                                    << "cbType";
    QTest::newRow("kind chosen") << 1 << "WarningMoney_OperationIsNull"
                                 << "cbOperation";
    QTest::newRow("operation chosen, year emptied") << 2 << "WarningMoney_YearIsNull"
                                                    << "edtYear";
    QTest::newRow("year kept, month emptied") << 3 << "WarningMoney_MonthIsNull"
                                              << "edtMonth";
    QTest::newRow("no amount") << 4 << "WarningMoney_MoneyMustGreatThanZero"
                               << "edtMoney";
}

void TestWarningMoneyForm::entryIsCheckedInOrder()
{
    QFETCH(int, filled);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TestLedger ledger;
    ledger.logIn(admin);
    Dialog dialog(ledger, false);

    dialog.click("btnAdd");
    // The remark is typed first so that the last checks can show a refusal keeps what the user
    // typed.
    Dialog::retype(dialog.remark(), "typed");
    // Row n fills the first n values: the kind as a warning line, so an operation must be chosen,
    // then the operation. The year and month come filled from the clock, so rows below 3 and 4
    // empty them. The amount is never filled, so even row 4 is refused.
    if (filled >= 1) {
        dialog.type()->setCurrentIndex(1);
    }
    if (filled >= 2) {
        dialog.operation()->setCurrentIndex(0);
    }
    if (filled < 3) {
        Dialog::retype(dialog.year(), "");
    }
    if (filled < 4) {
        Dialog::retype(dialog.month(), "");
    }
    dialog.click("btnSave");

    // Exactly one message: only the first failing check is reported, and focus goes to its editor.
    QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(message)});
    QCOMPARE(dialog.focusedName(), focused);
    // A refusal leaves the form adding with Save still enabled and stores nothing.
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QVERIFY(dialog.get<QPushButton>("btnSave")->isEnabled());
    QCOMPARE(dialog.remark()->text(), QStringLiteral("typed"));
    QCOMPARE(limitCount(ledger), 0);
}

void TestWarningMoneyForm::clearedEditorIsEmpty_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each clearing is tried while adding and while modifying; when modifying, the seeded row's
    // old values would be at hand to fall back on.
    for (const bool adding : {true, false}) {
        const char* mode = adding ? "adding" : "modifying";
        QTest::addRow("%s, year cleared", mode) << adding << "edtYear"
                                                << ""
                                                << "WarningMoney_YearIsNull";
        QTest::addRow("%s, month cleared", mode) << adding << "edtMonth"
                                                 << ""
                                                 << "WarningMoney_MonthIsNull";
        QTest::addRow("%s, amount cleared", mode) << adding << "edtMoney"
                                                  << ""
                                                  << "WarningMoney_MoneyMustGreatThanZero";
    }
    // Half a year and month 0 are no year and no month either.
    QTest::newRow("year left unfinished") << true << "edtYear"
                                          << "20"
                                          << "WarningMoney_YearIsNull";
    // Month 0 is refused with the same message as an empty month.
    QTest::newRow("month 0") << true << "edtMonth"
                             << "0"
                             << "WarningMoney_MonthIsNull";
}

// An editor the user empties stays empty: the save is refused with its message
// instead of storing the value the editor held before. The same for a value
// that is no year or month.
void TestWarningMoneyForm::clearedEditorIsEmpty()
{
    QFETCH(bool, adding);
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2006, 3, 15);
    addLimit(ledger, "0", "1", 5, "300", "rent");
    Dialog dialog(ledger, false);
    // Joins year, month and amount of every row, so comparing before and after catches any change,
    // including one to the row being modified.
    const auto stored = [&] {
        return ledger.controller().GetTextValue(
            "select group_concat(cYear||'-'||cMonth||' '||fMoney, ', ') from FUNDWARNING");
    };
    const QString before = stored();
    QWidget* amount = dialog.get<QWidget>("edtMoney");

    if (adding) {
        dialog.click("btnAdd");
        QTest::keyClick(dialog.type(), Qt::Key_Down);  // quota: the operation follows
        QCOMPARE(dialog.operation()->currentIndex(), 1);
        // While adding, the amount is filled so that the cleared editor is the only missing value;
        // when modifying, the seeded row fills every editor.
        Dialog::retype(amount, "150");
    } else {
        dialog.click("btnModify");
    }
    QWidget* cleared = dialog.get<QWidget>(qPrintable(editor));
    Dialog::retype(cleared, typed);
    dialog.click("btnSave");

    QCOMPARE(ledger.prompter().texts(), QStringList{ledger.controller().SystemMessage(message)});
    QCOMPARE(dialog.focusedName(), editor);
    // The editor keeps exactly what was typed and is not refilled with its earlier value.
    QCOMPARE(cleared->property("text").toString(), typed);
    QVERIFY(dialog.get<QPushButton>("btnSave")->isEnabled());
    QCOMPARE(stored(), before);
}

void TestWarningMoneyForm::monthKeepsOneOperation()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2006, 3, 15);
    addLimit(ledger, "1", "1", 3, "200");
    Dialog dialog(ledger, false);

    // The clock proposes March 2006, the month of the seeded warning line.
    dialog.click("btnAdd");
    dialog.type()->setCurrentIndex(1);
    dialog.operation()->setCurrentIndex(0);  // notify, while March forbids
    Dialog::retype(dialog.amount(), "150");
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "WarningMoney_DoCheckHasExists_RecordHasExists")});
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    // After the refused save the typed amount 150 is shown with two decimals.
    QCOMPARE(dialog.amount()->text(), QStringLiteral("150.00"));
    QCOMPARE(limitCount(ledger), 1);

    dialog.operation()->setCurrentIndex(1);
    dialog.click("btnSave");
    // Still one message: the second save, now with the same operation as March's line, shows
    // nothing.
    QCOMPARE(ledger.prompter().texts().size(), 1);
    QCOMPARE(dialog.form->State(), quint8(TfrmBaseButtonForm::StateBrowsing));
    // The new row is stored with the padded month "03", the amount compared as the number 150, and
    // admin as setter.
    QCOMPARE(ledger.controller().GetIntValue(
                 "select count(*) from FUNDWARNING where cType='1' and cOperation='1' and "
                 "cYear='2006' and cMonth='03' and fMoney=150 and cSetUserName='admin'"),
             1);
    // Sorted here because only which amounts are listed is checked, not their order.
    QStringList amounts = dialog.column(4);
    amounts.sort();
    QCOMPARE(amounts, (QStringList{"150.00", "200.00"}));
}

void TestWarningMoneyForm::duplicateIsRefusedAndRemarkAloneSaved()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2006, 3, 15);
    addLimit(ledger, "0", "1", 3, "300", "old");
    Dialog dialog(ledger, false);

    dialog.click("btnAdd");
    // Choosing the quota sets the operation by itself, so this entry is a second quota of 300 for
    // March beside the seeded one.
    dialog.type()->setCurrentIndex(0);
    Dialog::retype(dialog.amount(), "300");
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "UserManagerClass_SameRecordHasExist")});
    QCOMPARE(limitCount(ledger), 1);
    dialog.click("btnClose");  // cancel
    // Cleared so that the next check sees only messages from the modification.
    ledger.prompter().clear();

    dialog.click("btnModify");
    // Only the remark changes, with blanks around it; it is stored and listed trimmed.
    Dialog::retype(dialog.remark(), "  rent and heating ");
    dialog.click("btnSave");
    // Saving a row with its own kind, month and amount is not reported as a duplicate of itself,
    // and no row is added.
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(ledger.controller().GetTextValue("select cRemark from FUNDWARNING"),
             QStringLiteral("rent and heating"));
    QCOMPARE(dialog.column(5), QStringList{"rent and heating"});
    QCOMPARE(limitCount(ledger), 1);
}

void TestWarningMoneyForm::sortsByTheListRules()
{
    TestLedger ledger;
    ledger.logIn(admin);
    addLimit(ledger, "1", "0", 11, "1000");
    addLimit(ledger, "1", "0", 3, "35.5");
    addLimit(ledger, "0", "1", 12, "200");
    Dialog dialog(ledger, false);

    dialog.clickHead(4);  // amounts by value, not by their shown texts
    // Compared as texts, "1000.00" would sort before "200.00" and "35.50"; by value the order is
    // 35.50, 200.00, 1000.00, and the second click reverses it.
    QCOMPARE(dialog.column(4), (QStringList{"35.50", "200.00", "1000.00"}));
    dialog.clickHead(4);
    QCOMPARE(dialog.column(4), (QStringList{"1000.00", "200.00", "35.50"}));
    dialog.clickHead(3);
    // The month head sorts the padded texts 03, 11, 12.
    QCOMPARE(dialog.column(3), (QStringList{"03", "11", "12"}));
    dialog.clickHead(0);
    QCOMPARE(dialog.column(0), (QStringList{"Quota", "Warning line", "Warning line"}));
}

void TestWarningMoneyForm::deletesEverySelectedLine()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // Delete confirmation is switched off in the user options, so the click on btnDelete has no
    // question to answer.
    ledger.controller().UserOption->SetDeleteConfirm(false);
    addLimit(ledger, "0", "1", 1, "100");
    addLimit(ledger, "0", "1", 2, "200");
    addLimit(ledger, "0", "1", 3, "300");
    Dialog dialog(ledger, false);
    // Sorting by amount first makes rows 0, 1 and 2 the limits of 100, 200 and 300, so the clicks
    // below pick 100 and 300.
    dialog.clickHead(4);
    TTreeList* list = dialog.list();

    const auto rowCentre = [list](int row) { return list->visualRect(list->Row(row)).center(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // Ctrl adds row 2 to the selection instead of replacing row 0.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QCOMPARE(list->SelectedRows().size(), 2);
    dialog.click("btnDelete");

    QCOMPARE(ledger.controller().GetIntValue("select count(*) from FUNDWARNING where fMoney=200"),
             1);
    QCOMPARE(limitCount(ledger), 1);
    QCOMPARE(dialog.column(4), QStringList{"200.00"});
    // After the delete, the one row left, 200, is the one the editor shows.
    QCOMPARE(dialog.amount()->text(), QStringLiteral("200.00"));
}

void TestWarningMoneyForm::keepsItsSizeAndRunsModally()
{
    TestLedger ledger;
    ledger.logIn(admin);
    TUserOption& options = *ledger.controller().UserOption;
    // Stored sizes the form should open with.
    options.SetOptionInt("frmWarningMoneyH", 450);
    options.SetOptionInt("frmWarningMoneyW", 700);

    QSize openedWith;
    bool modal = false;
    // ShowWarningMoney blocks while its dialog runs modally, so this timer fires inside that
    // dialog's event loop. It records size and modality, resizes and closes through btnClose. Any
    // other modal widget is closed so the test cannot hang.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (auto* form = qobject_cast<TfrmWarningMoney*>(shown)) {
            openedWith = form->size();
            modal = form->isModal();
            form->resize(720, 520);
            QTest::mouseClick(form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        } else if (shown) {
            shown->close();
        }
    });
    ShowWarningMoney(ledger.controller(), admin, false);

    QCOMPARE(openedWith, QSize(700, 450));
    QVERIFY(modal);
    // The size at closing, 720 by 520, is written back to the options.
    QCOMPARE(
        QSize(options.GetOptionInt("frmWarningMoneyW"), options.GetOptionInt("frmWarningMoneyH")),
        QSize(720, 520));
}

QTEST_MAIN(TestWarningMoneyForm)
#include "test_warningmoneyform.moc"
