// The fixed money dialog driven headless: the kind rule and the spreading box, the
// refusals in their order with typed input, the series over twelve months, the
// sorting, and what lands in FIXEDMONEY.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "budget/ui/tfrmfixedmoney.h"
#include "core/ui/ttreelist.h"
#include "support/fixedclock.h"
#include "support/shownlistform.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

const QString admin = QStringLiteral("admin");

// Inserts straight into FIXEDMONEY for admin, past the dialog's checks. The cYear column holds the
// number field: a month for type "0" (monthly) or a year for type "1" (yearly). Kind "0" is shown
// as Income and "1" as Payout.
void addFixed(TestLedger& ledger, const QString& type, const QString& kind, int number,
              const QString& amount, const QString& remark = {}, const QString& setBy = admin)
{
    ledger.exec(
        "insert into FIXEDMONEY(Id,cUserName,cType,cExpenseType,cYear,fMoney,cRemark,"
        "cSetUserName) values(?,'admin',?,?,?,?,?,?)",
        {TSystemController::NewId(), type, kind, QString::number(number),
         Money::parse(amount)->toStoreValue(), remark, setBy});
}

int rowCount(TestLedger& ledger)
{
    return ledger.controller().GetIntValue("select count(*) from FIXEDMONEY");
}

QString message(TestLedger& ledger, const QString& name)
{
    return ledger.controller().SystemMessage(name);
}

// Gives the slots named access to the dialog's editors, found by object name, plus its state for
// comparison with TfrmBaseButtonForm's states.
class Dialog : public ShownListForm<TfrmFixedMoney> {
public:
    Dialog(TestLedger& ledger, bool showAll) : ShownListForm(ledger, admin, showAll) {}

    QComboBox* type() const { return get<QComboBox>("cbType"); }
    QComboBox* kind() const { return get<QComboBox>("cbExpenseType"); }
    QLineEdit* number() const { return get<QLineEdit>("edtYear"); }
    QLineEdit* amount() const { return get<QLineEdit>("edtMoney"); }
    QLineEdit* remark() const { return get<QLineEdit>("edtRemark"); }
    QCheckBox* spread() const { return get<QCheckBox>("ckbSetToEveryMonth"); }
    QString numberCaption() const { return get<QLabel>("lbYear")->text(); }
    quint8 state() const { return form->State(); }

    // Picks an item of a selector as the user does, with the arrow keys.
    static void choose(QComboBox* selector, int steps)
    {
        for (int i = 0; i < qAbs(steps); ++i) {
            QTest::keyClick(selector, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }
};

}  // namespace

class TestFixedMoneyForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheFirstOfItsAmounts_data();
    void opensOnTheFirstOfItsAmounts();
    void kindDecidesTheNumberAndTheSpreading();
    void enterMovesToTheNextControl();
    void entryIsCheckedInOrder_data();
    void entryIsCheckedInOrder();
    void unknownKindIsRefusedFirstAndTypedValuesSaved();
    void yearlyAmountIsSpreadOverTheMonths();
    void duplicateMonthStopsTheSeries();
    void sortsByTheListRules();
    void keepsItsSizeAndRunsModally();
};

void TestFixedMoneyForm::opensOnTheFirstOfItsAmounts_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("amounts");
    QTest::newRow("from the main window: own amounts only")
        << false << QStringList{"850.00", "1200.00"};
    QTest::newRow("from the user administration: all")
        << true << QStringList{"850.00", "1200.00", "40.00"};
}

void TestFixedMoneyForm::opensOnTheFirstOfItsAmounts()
{
    QFETCH(bool, showAll);
    QFETCH(QStringList, amounts);
    TestLedger ledger;
    ledger.logIn(admin);
    // Today is fixed at 15 June 2008, so the defaults are month 6 and year 2008.
    FixedClock clock(2008, 6, 15);
    addFixed(ledger, "1", "0", 2008, "1200", "bonus");
    addFixed(ledger, "1", "1", 2008, "40", "from bob", "bob");
    addFixed(ledger, "0", "1", 3, "850", "rent");
    Dialog dialog(ledger, showAll);

    QCOMPARE(dialog.column(3), amounts);  // monthly before yearly
    QCOMPARE(dialog.column(0).first(), QStringLiteral("Monthly"));
    QCOMPARE(dialog.column(1).first(), QStringLiteral("Payout"));
    QCOMPARE(dialog.column(2).first(), QStringLiteral("3"));
    // Opening focuses the first row and fills the editors from it. The editors stay read-only
    // while browsing, and the spreading box stays hidden for a monthly row.
    QCOMPARE(dialog.list()->FocusedRow(), dialog.list()->Row(0));
    QCOMPARE(dialog.type()->currentText(), QStringLiteral("Monthly"));
    QCOMPARE(dialog.kind()->currentText(), QStringLiteral("Payout"));
    QCOMPARE(dialog.numberCaption(), QStringLiteral("Month:"));
    QCOMPARE(dialog.number()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.amount()->text(), QStringLiteral("850.00"));
    QCOMPARE(dialog.remark()->text(), QStringLiteral("rent"));
    QVERIFY(dialog.remark()->isReadOnly());
    QVERIFY(!dialog.spread()->isVisible());
    QCOMPARE(dialog.form->windowTitle(), QStringLiteral("Fixed income and payout"));
}

void TestFixedMoneyForm::kindDecidesTheNumberAndTheSpreading()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 6, 15);
    Dialog dialog(ledger, false);

    dialog.click("btnAdd");
    QCOMPARE(dialog.type()->currentText(), QStringLiteral("Monthly"));
    QCOMPARE(dialog.kind()->currentIndex(), -1);
    // Adding starts on Monthly with no kind chosen and the current month.
    QCOMPARE(dialog.number()->text(), QStringLiteral("6"));
    QCOMPARE(dialog.numberCaption(), QStringLiteral("Month:"));
    QCOMPARE(dialog.focusedName(), QStringLiteral("cbType"));
    QVERIFY(!dialog.spread()->isVisible());
    // The month editor takes two digits at most, so "123" keeps only "12".
    Dialog::retype(dialog.number(), "123");  // a month has two digits at most
    QCOMPARE(dialog.number()->text(), QStringLiteral("12"));

    Dialog::choose(dialog.type(), 1);  // yearly
    QCOMPARE(dialog.numberCaption(), QStringLiteral("Year:"));
    // A yearly entry defaults to the current year and shows the spreading box, unticked.
    QCOMPARE(dialog.number()->text(), QStringLiteral("2008"));
    QVERIFY(dialog.spread()->isVisible());
    QVERIFY(!dialog.spread()->isChecked());
    QTest::mouseClick(dialog.spread(), Qt::LeftButton);
    QVERIFY(dialog.spread()->isChecked());
    // While spreading, the months are filled in by the dialog, so the number editor is locked.
    QVERIFY(dialog.number()->isReadOnly());
    QTest::mouseClick(dialog.spread(), Qt::LeftButton);
    QVERIFY(!dialog.number()->isReadOnly());
    // The third click leaves the box ticked before the switch back, to show that leaving yearly
    // unticks it.
    QTest::mouseClick(dialog.spread(), Qt::LeftButton);

    Dialog::choose(dialog.type(), -1);  // back to monthly: the box goes, unticked
    QVERIFY(!dialog.spread()->isVisible());
    QVERIFY(!dialog.spread()->isChecked());
    QVERIFY(!dialog.number()->isReadOnly());
    // Back on monthly, the number returns to the current month, not to the year that was shown.
    QCOMPARE(dialog.number()->text(), QStringLiteral("6"));
}

void TestFixedMoneyForm::enterMovesToTheNextControl()
{
    TestLedger ledger;
    ledger.logIn(admin);
    Dialog dialog(ledger, false);
    dialog.click("btnAdd");
    Dialog::choose(dialog.type(), 1);  // yearly: the box takes part
    dialog.type()->setFocus();

    QStringList visited{dialog.focusedName()};
    // Five presses of Return walk six controls. The box is visited only because the entry is
    // yearly.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visited << dialog.focusedName();
    }
    QCOMPARE(visited, (QStringList{"cbType", "cbExpenseType", "edtYear", "ckbSetToEveryMonth",
                                   "edtMoney", "edtRemark"}));
    // Return only moves the focus; it never saves, so the form is still adding.
    QCOMPARE(dialog.state(), quint8(TfrmBaseButtonForm::StateAdding));
}

void TestFixedMoneyForm::entryIsCheckedInOrder_data()
{
    QTest::addColumn<int>("typeSteps");  // 0 monthly, 1 yearly
    QTest::addColumn<int>("kindSteps");  // 0: none chosen
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // The kind is checked before the number and the amount, so an empty amount is not reported
    // here.
    QTest::newRow("no income or payout") << 0 << 0 << "6"
                                         << ""
                                         << "FixedMoney_ExpenseIsNull"
                                         << "cbExpenseType";
    QTest::newRow("month cleared") << 0 << 1 << ""
                                   << ""
                                   << "FixedMoney_MonthIsNull"
                                   << "edtYear";
    // A month of 0 counts as no month.
    QTest::newRow("month 0") << 0 << 1 << "0"
                             << "5"
                             << "FixedMoney_MonthIsNull"
                             << "edtYear";
    QTest::newRow("year cleared") << 1 << 2 << ""
                                  << "5"
                                  << "FixedMoney_YearIsNull"
                                  << "edtYear";
    // A two-digit year is refused as missing, not accepted as a short year.
    QTest::newRow("year unfinished") << 1 << 2 << "20"
                                     << "5"
                                     << "FixedMoney_YearIsNull"
                                     << "edtYear";
    // An empty amount is reported as not above zero, like 0.
    QTest::newRow("no amount") << 1 << 1 << "2008"
                               << ""
                               << "FixedMoney_MoneyMustGreatThanZero"
                               << "edtMoney";
    QTest::newRow("amount 0") << 0 << 1 << "6"
                              << "0"
                              << "FixedMoney_MoneyMustGreatThanZero"
                              << "edtMoney";
}

void TestFixedMoneyForm::entryIsCheckedInOrder()
{
    QFETCH(int, typeSteps);
    QFETCH(int, kindSteps);
    QFETCH(QString, number);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 6, 15);
    Dialog dialog(ledger, false);

    dialog.click("btnAdd");
    // Typed first, to show that a refusal keeps what was entered.
    Dialog::retype(dialog.remark(), "typed");
    Dialog::choose(dialog.type(), typeSteps);
    if (kindSteps > 0) {
        Dialog::choose(dialog.kind(), kindSteps);
    }
    Dialog::retype(dialog.number(), number);
    Dialog::retype(dialog.amount(), amount);
    dialog.click("btnSave");

    // Qualified because the fetched QString named message hides the helper.
    QCOMPARE(ledger.prompter().texts(), QStringList{::message(ledger, message)});
    QCOMPARE(dialog.focusedName(), focused);
    // A refusal moves the focus to the offending control and leaves the dialog adding, with
    // nothing stored.
    QCOMPARE(dialog.state(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(dialog.remark()->text(), QStringLiteral("typed"));
    QCOMPARE(rowCount(ledger), 0);
}

// A stored kind that no item names (a damaged or foreign row) is no kind: the
// first refusal, before everything else.
void TestFixedMoneyForm::unknownKindIsRefusedFirstAndTypedValuesSaved()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 6, 15);
    // Type "7" matches no item of the type selector.
    addFixed(ledger, "7", "0", 5, "10");
    Dialog dialog(ledger, false);

    dialog.click("btnModify");
    QCOMPARE(dialog.type()->currentIndex(), -1);
    dialog.click("btnSave");
    QCOMPARE(ledger.prompter().texts(), QStringList{message(ledger, "FixedMoney_TypeIsNull")});
    QCOMPARE(dialog.focusedName(), QStringLiteral("cbType"));
    ledger.prompter().clear();

    // One step down from no selection lands on Monthly. While modifying, the number is kept (5)
    // instead of being reset to the current month.
    Dialog::choose(dialog.type(), 1);  // monthly: the number stays 5 while modifying
    QCOMPARE(dialog.number()->text(), QStringLiteral("5"));
    Dialog::retype(dialog.amount(), "12.5");
    // On save the remark is trimmed and the apostrophe is stored as typed.
    Dialog::retype(dialog.remark(), "  it's the paper ");
    dialog.click("btnSave");
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(dialog.state(), quint8(TfrmBaseButtonForm::StateBrowsing));
    // The stored row reads type 0, kind 0, number 5 and amount 12.50, followed by the trimmed
    // remark.
    QCOMPARE(ledger.controller().GetTextValue(
                 "select cType||cExpenseType||':'||cYear||'='||printf('%.2f',fMoney)||' '||cRemark "
                 "from FIXEDMONEY"),
             QStringLiteral("00:5=12.50 it's the paper"));
    QCOMPARE(dialog.column(3), QStringList{"12.50"});
}

void TestFixedMoneyForm::yearlyAmountIsSpreadOverTheMonths()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 6, 15);
    addFixed(ledger, "1", "1", 2008, "500");
    Dialog dialog(ledger, false);

    // Spreading while modifying replaces the yearly row: afterwards only the twelve monthly rows
    // remain.
    dialog.click("btnModify");  // the yearly payout becomes twelve monthly ones
    QVERIFY(dialog.spread()->isVisible());
    Dialog::retype(dialog.amount(), "1002");
    QTest::mouseClick(dialog.spread(), Qt::LeftButton);
    dialog.click("btnSave");

    QVERIFY(ledger.prompter().shown().isEmpty());
    // 1002 over 12 months is 83.5, yet each month holds 84.00. The months are rounded one by one,
    // so their sum, 1008, need not equal the yearly amount.
    QCOMPARE(dialog.column(3), QStringList(12, "84.00"));
    QStringList months = dialog.column(2);
    QCOMPARE(months.size(), 12);
    // cYear now holds months, and twelve distinct values mean each month 1 to 12 got exactly one
    // row.
    QCOMPARE(ledger.controller().GetIntValue(
                 "select count(distinct cYear) from FIXEDMONEY where cType='0' and "
                 "cExpenseType='1' and fMoney=84"),
             12);
    QCOMPARE(rowCount(ledger), 12);
}

void TestFixedMoneyForm::duplicateMonthStopsTheSeries()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 6, 15);
    // May's stored payout of 83 has the same values as the spread month 5 of 1000, hence the
    // refusal at month 5.
    addFixed(ledger, "0", "1", 5, "83");
    Dialog dialog(ledger, false);

    dialog.click("btnAdd");
    Dialog::choose(dialog.type(), 1);
    Dialog::choose(dialog.kind(), 2);  // payout
    QTest::mouseClick(dialog.spread(), Qt::LeftButton);
    Dialog::retype(dialog.amount(), "1000");
    dialog.click("btnSave");

    // First the duplicate message, then a summary naming the months kept and the month where the
    // series stopped.
    QCOMPARE(
        ledger.prompter().texts(),
        (QStringList{message(ledger, "UserManagerClass_SameRecordHasExist"),
                     "Months 1 to 4 were saved. Month 5 and the later months were not saved."}));
    // Months 1 to 4 are new and month 5 was stored before. Nothing is rolled back, and months 6 to
    // 12 are never tried.
    QCOMPARE(ledger.controller().GetTextValue(
                 "select group_concat(cYear, ',') from (select cYear from FIXEDMONEY "
                 "order by cast(cYear as integer))"),
             QStringLiteral("1,2,3,4,5"));
    // What was saved is shown; saving again would only repeat month 1.
    QCOMPARE(dialog.state(), quint8(TfrmBaseButtonForm::StateBrowsing));
    // The list reloads and shows the five stored rows.
    QCOMPARE(dialog.column(3).size(), 5);
}

void TestFixedMoneyForm::sortsByTheListRules()
{
    TestLedger ledger;
    ledger.logIn(admin);
    addFixed(ledger, "1", "0", 2008, "1000");
    addFixed(ledger, "0", "0", 12, "35.5");
    addFixed(ledger, "0", "1", 3, "200");
    Dialog dialog(ledger, false);
    // Opened, the months of one kind come in number order, not as texts.
    QCOMPARE(dialog.column(2), (QStringList{"3", "12", "2008"}));

    // The first click keeps the ascending order of values; a second click on the same head
    // reverses it.
    dialog.clickHead(2);  // numbers by value
    QCOMPARE(dialog.column(2), (QStringList{"3", "12", "2008"}));
    dialog.clickHead(2);
    QCOMPARE(dialog.column(2), (QStringList{"2008", "12", "3"}));
    dialog.clickHead(3);
    // Amounts sort as numbers: 35.50 comes before 200.00, though as texts it would not.
    QCOMPARE(dialog.column(3), (QStringList{"35.50", "200.00", "1000.00"}));
    dialog.clickHead(1);
    QCOMPARE(dialog.column(1), (QStringList{"Income", "Income", "Payout"}));
}

void TestFixedMoneyForm::keepsItsSizeAndRunsModally()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // The dialog's height and width are kept in the user's options under these names.
    TUserOption& options = *ledger.controller().UserOption;
    options.SetOptionInt("frmFixedMoneyH", 450);
    options.SetOptionInt("frmFixedMoneyW", 700);

    QSize openedWith;
    bool modal = false;
    // ShowFixedMoney returns only after the modal dialog closes, so the checks run from a zero
    // timer inside its event loop. Any other modal widget is closed so the run cannot hang.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (auto* form = qobject_cast<TfrmFixedMoney*>(shown)) {
            openedWith = form->size();
            modal = form->isModal();
            // Resized before closing, so the options must afterwards hold 720 by 520 rather than
            // the opening size.
            form->resize(720, 520);
            QTest::mouseClick(form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        } else if (shown) {
            shown->close();
        }
    });
    ShowFixedMoney(ledger.controller(), admin, false);

    QCOMPARE(openedWith, QSize(700, 450));
    QVERIFY(modal);
    QCOMPARE(QSize(options.GetOptionInt("frmFixedMoneyW"), options.GetOptionInt("frmFixedMoneyH")),
             QSize(720, 520));
}

// Real widgets are shown and clicked, so this needs a full QApplication rather than the GUI-less
// main.
QTEST_MAIN(TestFixedMoneyForm)
#include "test_fixedmoneyform.moc"
