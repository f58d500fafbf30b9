// The category selection dialog, driven headless over a real ledger: choosing,
// the refusals, the level limit switch, the right mouse button, the modal entry
// and the category dialog opened from it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "support/testledger.h"
#include "ledger/ui/tfrmexpensetypemanage.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "users/tuseroption.h"

namespace {

const QString income = QStringLiteral("0");
const QString payout = QStringLiteral("1");
const QString admin = QStringLiteral("admin");

QString addCategory(TestLedger& ledger, const QString& type, const QString& code,
                    const QString& name)
{
    const QString id = TSystemController::NewId();
    // The parent code drops the last three characters, so "001002" hangs under "001", while a code
    // of three characters or fewer, such as "001" or "002", hangs under "0" as a top category.
    const QString parent = code.length() > 3 ? code.left(code.length() - 3) : QStringLiteral("0");
    // The PY column takes the name as well, and every row is owned by admin.
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cFundType,"
        "fMoney,cUserName,cRemark) values(?,?,?,?,?,?,'','','0',?,'')",
        {id, code, parent, type, name, name, admin});
    // The new id is returned so that tests can compare it with the id the dialog reports as
    // chosen.
    return id;
}

// Payout: Food 001 (Meals 001001, Snacks 001002), Rent 002; Income: Salary 001.
struct Household {
    explicit Household(TestLedger& ledger)
    {
        // Logging in comes first so that the categories are added as admin; only the ids of Food
        // and Meals are kept, since only they are compared later.
        ledger.logIn(admin);
        food = addCategory(ledger, payout, "001", "Food");
        meals = addCategory(ledger, payout, "001001", "Meals");
        addCategory(ledger, payout, "001002", "Snacks");
        addCategory(ledger, payout, "002", "Rent");
        addCategory(ledger, income, "001", "Salary");
    }

    QString food, meals;
};

QString message(TestLedger& ledger, const char* name)
{
    // Tests compare against whatever text the loaded language file holds for that message name,
    // not against fixed wording.
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

// Acts on the modal dialog that the next exec() opens, once it runs. Should the
// action leave it open, it is hidden after a while so that the test goes on.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // A zero timer fires only once an event loop runs, which is the modal loop inside exec(); if
    // no modal widget is active by then, the action is skipped.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        }
    });
    // This guard is not tied to the first dialog: ten seconds on, it hides whichever modal widget
    // is active at that moment.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->hide();
        }
    });
}

// The dialog as the user sees it, shown (not executed) for a type context.
struct Dialog {
    // The default current type "-1" with an empty id leaves no category to focus; the form is
    // shown rather than executed so the test keeps control, and the unique_ptr owns it.
    Dialog(TestLedger& ledger, const QString& typeContext, const QString& currentType = "-1",
           const QString& currentId = {})
        : form(TfrmBaseForm::Create<TfrmSelectExpenseType>(ledger.controller()))
    {
        form->SetContext(typeContext, admin, currentType, currentId);
        // Widgets are found by object name; if one is renamed, the pointer becomes null and the
        // test crashes instead of failing.
        tree = form->findChild<TTreeList*>("vtMain");
        limit = form->findChild<QCheckBox*>("ckbLimitTreeLevel");
        form->show();
    }

    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }

    QModelIndex rowNamed(const QString& name) const
    {
        // Rows are matched on cName alone, read from the record each row holds.
        return tree->FindRow(
            [&](const QVariant& record) { return record.value<TExpenseTypeInfo>().cName == name; });
    }

    QStringList outline() const
    {
        QStringList lines;
        // AllRows also covers collapsed rows: a fully collapsed tree for both types still gives
        // seven lines.
        for (const QModelIndex& row : tree->AllRows()) {
            // Each row is indented by one space per level, so Meals at level 2 becomes "  Meals".
            lines.append(QString(tree->Level(row), QLatin1Char(' ')) + tree->Text(row, 0));
        }
        return lines;
    }

    std::unique_ptr<TfrmSelectExpenseType> form;
    TTreeList* tree = nullptr;
    QCheckBox* limit = nullptr;
};

}  // namespace

class TestSelectExpenseType : public QObject {
    Q_OBJECT
private slots:
    void enterChoosesTheCurrentCategory();
    void topNodesAndNothingAreRefused();
    void doubleClickChoosesWithoutToggling();
    void limitCheckBoxSwitchesTheStoredOption();
    void chooseReturnsTheCategoryOnlyOnOk_data();
    void chooseReturnsTheCategoryOnlyOnOk();
    void changesInTheCategoryDialogReloadTheTree();
    void opensAtAUsefulSizeKeptInTheOptions();
    void everyControlHasItsOwnAccelerator_data();
    void everyControlHasItsOwnAccelerator();
};

void TestSelectExpenseType::enterChoosesTheCurrentCategory()
{
    TestLedger ledger;
    Household household(ledger);
    // Width and height come from two separate options, and the dialog size is built as (W, H),
    // hence the comparison with QSize(330, 420).
    ledger.controller().UserOption->SetOptionInt("frmSelectExpenseTypeH", 420);
    ledger.controller().UserOption->SetOptionInt("frmSelectExpenseTypeW", 330);
    Dialog dialog(ledger, payout, payout, household.meals);
    QCOMPARE(dialog.form->size(), QSize(330, 420));
    QCOMPARE(dialog.form->windowTitle(), QStringLiteral("Choose a category"));
    QCOMPARE(dialog.button("btnSave")->text(), QStringLiteral("&Select"));
    // The payout context shows only the payout root and its descendants; Salary does not appear.
    QCOMPARE(dialog.outline(), (QStringList{"Payout", " Food", "  Meals", "  Snacks", " Rent"}));
    // Meals is focused because its id was passed as the current category.
    QCOMPARE(dialog.tree->FocusedRow(), dialog.rowNamed("Meals"));
    QCOMPARE(dialog.form->focusWidget(), dialog.tree);

    // Return on the tree accepts the focused category without any prompt being shown.
    QTest::keyClick(dialog.tree, Qt::Key_Return);
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    const TfrmSelectExpenseType::Choice chosen = dialog.form->Chosen();
    QCOMPARE(chosen.Id, household.meals);
    QCOMPARE(chosen.cName, QStringLiteral("Meals"));
    QCOMPARE(chosen.cCode, QStringLiteral("001001"));
    QCOMPARE(chosen.cType, payout);
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestSelectExpenseType::topNodesAndNothingAreRefused()
{
    TestLedger ledger;
    Household household(ledger);
    Dialog dialog(ledger, "-1");
    // Context "-1" shows both roots: Payout, Food, Meals, Snacks, Rent, Income, Salary gives seven
    // rows.
    QCOMPARE(dialog.outline().size(), 7);
    // Collapsed as loaded (cAutoExpend off); the right mouse button toggles.
    QVERIFY(!dialog.tree->isExpanded(dialog.rowNamed("Payout")));
    // A right click at the viewport's default point expands the whole tree, and a second right
    // click collapses it again.
    QTest::mouseClick(dialog.tree->viewport(), Qt::RightButton);
    QVERIFY(dialog.tree->IsFullyExpanded());
    QTest::mouseClick(dialog.tree->viewport(), Qt::RightButton);
    QVERIFY(!dialog.tree->isExpanded(dialog.rowNamed("Payout")));

    // Income is a top node, so choosing it is refused with a message, the dialog stays open and
    // focus moves to the select button.
    dialog.tree->FocusRow(dialog.rowNamed("Income"));
    dialog.tree->setFocus();
    QTest::keyClick(dialog.tree, Qt::Key_Return);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "ExpenseTypeManage_DoSetFocusControl_IsTopLevel")});
    QVERIFY(dialog.form->isVisible());
    QCOMPARE(dialog.form->focusWidget(), dialog.button("btnSave"));

    ledger.prompter().clear();
    // With no focused row, the select button reports that nothing was chosen.
    dialog.tree->FocusRow(QModelIndex());
    QTest::mouseClick(dialog.button("btnSave"), Qt::LeftButton);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "SelectExpenseType_btnSaveClick_ExpenseIsNull")});
    QVERIFY(dialog.form->isVisible());

    // Escape closes the dialog with Rejected.
    QTest::keyClick(dialog.tree, Qt::Key_Escape);
    QVERIFY(!dialog.form->isVisible());
    QCOMPARE(dialog.form->result(), int(QDialog::Rejected));
}

void TestSelectExpenseType::doubleClickChoosesWithoutToggling()
{
    TestLedger ledger;
    Household household(ledger);
    // With AutoExpend on, the tree loads fully expanded.
    ledger.controller().UserOption->SetAutoExpend(true);
    Dialog dialog(ledger, payout);
    // Waiting for exposure makes visualRect refer to real on-screen geometry before the clicks.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.form.get()));
    const QModelIndex food = dialog.rowNamed("Food");
    QVERIFY(dialog.tree->IsFullyExpanded());

    const QPoint centre = dialog.tree->visualRect(food).center();
    QTest::mouseClick(dialog.tree->viewport(), Qt::LeftButton, {}, centre);
    // The single click followed by a double click on Food must accept it and leave Food expanded;
    // the double click chooses and does not toggle the node.
    QTest::mouseDClick(dialog.tree->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(dialog.form->result(), int(QDialog::Accepted));
    QCOMPARE(dialog.form->Chosen().Id, household.food);
    QVERIFY(dialog.tree->isExpanded(food));
}

void TestSelectExpenseType::limitCheckBoxSwitchesTheStoredOption()
{
    TestLedger ledger;
    Household household(ledger);
    TUserOption& options = *ledger.controller().UserOption;
    options.TreeLevel = 1;
    Dialog dialog(ledger, payout, payout, household.meals);
    // The caption carries the TreeLevel value; the box starts unchecked because the option has not
    // been stored yet.
    QCOMPARE(dialog.limit->text(), QStringLiteral("Show only the first 1 level(s)"));
    QVERIFY(dialog.limit->isEnabled());
    QVERIFY(!dialog.limit->isChecked());

    // Clicking at x=5 lands on the box itself at the left edge of the check box.
    QTest::mouseClick(dialog.limit, Qt::LeftButton, {}, QPoint(5, dialog.limit->height() / 2));
    QCOMPARE(options.GetOptionText("LimitTreeLevelWhenInput"), QStringLiteral("1"));
    // With the limit set to 1, only level-1 rows stay under the root, so Meals and Snacks drop
    // out.
    QCOMPARE(dialog.outline(), (QStringList{"Payout", " Food", " Rent"}));

    QTest::mouseClick(dialog.limit, Qt::LeftButton, {}, QPoint(5, dialog.limit->height() / 2));
    QCOMPARE(options.GetOptionText("LimitTreeLevelWhenInput"), QStringLiteral("0"));
    QCOMPARE(dialog.outline().size(), 5);
    // Removing the limit brings back all five rows and refocuses the current category.
    QCOMPARE(dialog.tree->FocusedRow(), dialog.rowNamed("Meals"));  // the current one again

    // Stored on, it shows checked; without a level to limit to it cannot be used.
    options.SetOptionText("LimitTreeLevelWhenInput", "1");
    options.TreeLevel = 0;
    Dialog unlimited(ledger, payout);
    // The stored option still decides the checked state, but a TreeLevel of 0 disables the box and
    // leaves the tree unlimited.
    QVERIFY(unlimited.limit->isChecked());
    QVERIFY(!unlimited.limit->isEnabled());
    // ... and says so, instead of offering "the first 0 levels".
    QCOMPARE(unlimited.limit->text(),
             ledger.controller().Text("SelectExpenseTypeForm", "ckbNoTreeLevelCaption"));
    QVERIFY(!unlimited.limit->text().isEmpty());
    QVERIFY(!unlimited.limit->text().contains('0'));
    QCOMPARE(unlimited.outline().size(), 5);
}

void TestSelectExpenseType::chooseReturnsTheCategoryOnlyOnOk_data()
{
    // Columns: the key pressed in the modal dialog, whether the choice is cleared on entry, the
    // expected return value and the expected name afterwards.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("name");
    QTest::newRow("OK") << int(Qt::Key_Return) << false << true << "Meals";
    QTest::newRow("cancel keeps the values") << int(Qt::Key_Escape) << false << false << "Old";
    QTest::newRow("cancel after clearing") << int(Qt::Key_Escape) << true << false << "";
}

void TestSelectExpenseType::chooseReturnsTheCategoryOnlyOnOk()
{
    QFETCH(int, key);
    QFETCH(bool, clear);
    QFETCH(bool, chosen);
    QFETCH(QString, name);
    TestLedger ledger;
    Household household(ledger);
    // The choice starts filled with "Old" values: OK overwrites them with Meals, Escape keeps
    // them, and Escape with clear empties them, id included.
    TfrmSelectExpenseType::Choice choice{"{OLD}", "Old", "009", payout};

    whenModal([key](QWidget* modal) { QTest::keyClick(modal, Qt::Key(key)); });
    const bool result = TfrmSelectExpenseType::ChooseExpenseType(
        ledger.controller(), payout, admin, payout, household.meals, clear, choice);
    QCOMPARE(result, chosen);
    QCOMPARE(choice.cName, name);
    QCOMPARE(choice.Id.isEmpty(), name.isEmpty());
    // No modal widget may remain after ChooseExpenseType returns.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestSelectExpenseType::changesInTheCategoryDialogReloadTheTree()
{
    TestLedger ledger;
    Household household(ledger);
    // The spy counts how often the controller asks the main window to reload.
    QSignalSpy reload(&ledger.controller(), &TSystemController::mainReloadRequested);
    Dialog dialog(ledger, payout, payout, household.meals);

    bool opened = false;
    whenModal([&](QWidget* modal) {
        auto* categories = qobject_cast<TfrmExpenseTypeManage*>(modal);
        // The action only acts on the category dialog, so any other modal widget is left alone.
        if (!categories) {
            return;
        }
        opened = true;
        auto* tree = categories->findChild<TTreeList*>("vtLeft");
        tree->FocusRow(tree->FindRow([](const QVariant& record) {
            const auto info = record.value<TExpenseTypeInfo>();
            return info.cType == payout && info.cCode == QLatin1String("001002");
        }));
        // Focus Snacks, add, move the node type down one entry, name the new category Tea, save,
        // then close.
        QTest::mouseClick(categories->findChild<QPushButton*>("btnAdd"), Qt::LeftButton);
        auto* level = categories->findChild<QComboBox*>("cbNodeType");
        QTest::keyClick(level, Qt::Key_Down);  // beside Snacks
        QTest::keyClicks(categories->findChild<QLineEdit*>("edtName"), "Tea");
        QTest::mouseClick(categories->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
        QTest::mouseClick(categories->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.button("btnShowExpenseTypeManageForm"), Qt::LeftButton);

    QVERIFY(opened);
    // The reloaded tree shows Tea next to Snacks, focus returns to Meals, one reload is requested
    // and the select dialog stays open.
    QCOMPARE(dialog.outline(),
             (QStringList{"Payout", " Food", "  Meals", "  Snacks", "  Tea", " Rent"}));
    QCOMPARE(dialog.tree->FocusedRow(), dialog.rowNamed("Meals"));
    QCOMPARE(reload.count(), 1);
    QVERIFY(dialog.form->isVisible());
}

// A household's tree of sixty categories shows a good part of itself at once, and
// the size the user gives the dialog is the size it opens with next time.
void TestSelectExpenseType::opensAtAUsefulSizeKeptInTheOptions()
{
    TestLedger ledger;
    ledger.logIn(admin);
    for (int i = 1; i <= 60; ++i) {
        // Codes are padded to three digits (7 becomes "007"), so all sixty categories are
        // top-level payout categories.
        addCategory(ledger, payout, QString("%1").arg(i, 3, 10, QChar('0')), QString("Category %1").arg(i));
    }
    // A shown parent window is passed to Create, as the entry panel does.
    QWidget entryPanel;  // opened from a window, as the entry panel does
    entryPanel.show();
    {
        auto form = TfrmBaseForm::Create<TfrmSelectExpenseType>(ledger.controller(), &entryPanel);
        form->SetContext(payout, admin, "-1", {});
        form->show();
        auto* tree = form->findChild<TTreeList*>("vtMain");
        // The first row's size hint stands in for the row height; the viewport must fit at least
        // fifteen rows.
        const int rowHeight = tree->sizeHintForRow(0);
        QVERIFY(rowHeight > 0);
        QVERIFY2(tree->viewport()->height() >= 15 * rowHeight,
                 qPrintable(QString("%1 rows").arg(tree->viewport()->height() / rowHeight)));
        QVERIFY(form->width() >= 300);
        form->resize(420, 610);
        // Even after Cancel, the size set just before is stored; the end of the block destroys the
        // form.
        QTest::mouseClick(form->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    }
    TUserOption& options = *ledger.controller().UserOption;
    QCOMPARE(options.GetOptionInt("frmSelectExpenseTypeW"), 420);
    QCOMPARE(options.GetOptionInt("frmSelectExpenseTypeH"), 610);
    Dialog again(ledger, payout);
    QCOMPARE(again.form->size(), QSize(420, 610));
}

void TestSelectExpenseType::everyControlHasItsOwnAccelerator_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English.lan";
    QTest::newRow("Chinese") << "Chinese.lan";
}

void TestSelectExpenseType::everyControlHasItsOwnAccelerator()
{
    QFETCH(QString, file);
    TestLedger ledger(file);
    Household household(ledger);
    // A TreeLevel of 2 gives the limit box its level caption rather than the no-level one, so that
    // caption's accelerator is checked too.
    ledger.controller().UserOption->TreeLevel = 2;
    Dialog dialog(ledger, payout);
    QStringList keys;
    for (const QAbstractButton* control : dialog.form->findChildren<QAbstractButton*>()) {
        // QKeySequence::mnemonic extracts the &-marked key; controls without one are skipped, and
        // a repeated key fails the test with that control's text.
        const QKeySequence key = QKeySequence::mnemonic(control->text());
        if (!key.isEmpty()) {
            QVERIFY2(!keys.contains(key.toString()), qPrintable(control->text()));
            keys << key.toString();
        }
    }
    // At least three controls must carry an accelerator in each language file.
    QVERIFY(keys.size() >= 3);
}

QTEST_MAIN(TestSelectExpenseType)
#include "test_selectexpensetype.moc"
