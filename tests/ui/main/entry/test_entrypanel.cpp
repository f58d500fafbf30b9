// The entry panel shown headless over a real ledger: the three category inputs,
// the money types, the keys, the refusals and a booked record.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/languagefile.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "ledger/limitmessage.h"
#include "ledger/list/listbooks.h"
#include "ledger/texpensetypeinfo.h"
#include "support/fixedclock.h"
#include "ui/main/entry/entrypanel.h"
#include "users/tuseroption.h"

namespace {

// The texts the read-only category edit shows in selection-dialog mode before any choice, one for
// each type.
const QString payoutPrompt = QStringLiteral("Double-click to choose a payout category");
const QString incomePrompt = QStringLiteral("Double-click to choose an income category");

// Payout: Food 001 with Lunch 001001, Rent 002; income: Salary 001.
struct Household {
    // addCategory returns each new category's id, kept to compare with ChosenCategoryId. Lunch's
    // code 001001 places it under Food's 001, which the drop-down list shows indented.
    explicit Household(ListBooks& books)
    {
        food = books.addCategory("001", "1", "Food");
        lunch = books.addCategory("001001", "1", "Lunch");
        rent = books.addCategory("002", "1", "Rent");
        salary = books.addCategory("001", "0", "Salary");
    }
    QString food, lunch, rent, salary;
};

// Options of a user who books payouts in the given input mode.
TSystemController& payoutsIn(ListBooks& books, int inputMode)
{
    // The data rows name the modes: 0 is the selection dialog, 1 the drop-down list and 2 the
    // quick search. Default type "1" makes the panel start on Payout.
    books.c.UserOption->SetOptionInt("InputMode", inputMode);
    books.c.UserOption->cDefaultExpenseType = "1";
    return books.c;
}

// The entry panel of such a user, shown and active.
struct Panel {
    // payoutsIn runs in the initialiser, so the options are already set when the panel is built.
    Panel(ListBooks& books, int inputMode) : panel(payoutsIn(books, inputMode))
    {
        panel.resize(760, 90);
        panel.show();
        panel.activateWindow();
        // Kept instead of verified, because a constructor cannot use QVERIFY; tests that rely on
        // focus check it themselves.
        active = QTest::qWaitForWindowActive(&panel);
        // Controls are looked up by object name; a missing one stays null.
        type = control<QComboBox>("cbInOrPayOut");
        moneyType = control<QComboBox>("cbMoneyType");
        money = control<QLineEdit>("edtMoney");
        date = control<QDateEdit>("dtpInputDate");
        expenseType = control<QLineEdit>("edtExpenseType");
        list = control<QComboBox>("cbInputMode");
        search = control<QLineEdit>("edtInputMode");
        remark = control<QLineEdit>("edtRemark");
        ok = control<QPushButton>("btnOK");
    }

    template <typename Control>
    Control* control(const char* name) const
    {
        return panel.findChild<Control*>(QLatin1String(name));
    }
    // The search grid lives on the window, which here is the panel itself.
    QTableWidget* grid() const { return control<QTableWidget>("dbgExpenseType"); }

    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) {
            texts.append(box->itemText(i));
        }
        return texts;
    }
    QStringList gridRows() const
    {
        QStringList rows;
        for (int row = 0; row < grid()->rowCount(); ++row) {
            rows.append(grid()->item(row, 0)->text());
        }
        return rows;
    }
    // What the current category input offers.
    QStringList categoryTexts() const
    {
        // In quick search the grid is read after focusing away and back, which reopens it with the
        // current type's rows.
        switch (panel.InputMode()) {
            case 0:
                return {expenseType->text()};
            case 1:
                return items(list);
            default:
                remark->setFocus();
                search->setFocus();
                return gridRows();
        }
    }
    // The control that has the focus when the window is active.
    QWidget* focused() const { return panel.focusWidget(); }

    EntryPanel panel;
    bool active = false;
    QComboBox* type = nullptr;
    QComboBox* moneyType = nullptr;
    QLineEdit* money = nullptr;
    QDateEdit* date = nullptr;
    QLineEdit* expenseType = nullptr;
    QComboBox* list = nullptr;
    QLineEdit* search = nullptr;
    QLineEdit* remark = nullptr;
    QPushButton* ok = nullptr;
};

QString message(ListBooks& books, const char* name)
{
    return books.c.SystemMessage(QString::fromLatin1(name));
}

int recordCount(ListBooks& books)
{
    return books.c.GetIntValue("select count(*) from EXPENSE");
}

// Types as the user does: letters by key, Chinese through the input method.
void type(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        // ASCII characters are sent as key presses; anything else is committed through an input
        // method event, which key clicks cannot produce.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// Acts on the modal dialog that the next exec() opens, once it runs.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // The zero-delay timer fires inside the modal dialog's event loop once exec() has started;
    // with no active modal widget it does nothing. Call this before the action that opens the
    // dialog.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        }
    });
}

// Chooses a category by name in the selection dialog.
void chooseInDialog(QWidget* dialog, const QString& name)
{
    auto* tree = dialog->findChild<TTreeList*>("vtMain");
    // Focuses the row whose category name matches and presses Return to accept it.
    tree->FocusRow(tree->FindRow(
        [&](const QVariant& record) { return record.value<TExpenseTypeInfo>().cName == name; }));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
}

}  // namespace

class TestEntryPanel : public QObject {
    Q_OBJECT
private slots:
    void controlsCarryTheirTexts();
    void dropDownListIndentsSubcategories();
    void nextTypeRebuildsTheCategoryInput_data();
    void nextTypeRebuildsTheCategoryInput();
    void quickSearchFindsByNameOrShortKey_data();
    void quickSearchFindsByNameOrShortKey();
    void searchGridHidesWhenLeftOrResized();
    void moneyTypesArePreselectedAndCycle();
    void clearedAmountIsNoAmount_data();
    void clearedAmountIsNoAmount();
    void languageSwitchKeepsTheAmount_data();
    void languageSwitchKeepsTheAmount();
    void promptLooksUnlikeAChosenCategory_data();
    void promptLooksUnlikeAChosenCategory();
    void entryIsRefusedKeepingTheValues_data();
    void entryIsRefusedKeepingTheValues();
    void payoutOverTheMonthQuotaKeepsEveryValue();
    void bookedRecordResetsTheEntry();
    void recordsGoIntoTheShownUsersLedger();
};

void TestEntryPanel::controlsCarryTheirTexts()
{
    // The fixed date is what the date edit must show at start.
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    Household household(books);
    Panel view(books, 0);

    QCOMPARE(Panel::items(view.type), (QStringList{"Income", "Payout"}));
    // Index 1 is Payout because the default type was set to "1".
    QCOMPARE(view.type->currentIndex(), 1);
    QCOMPARE(view.control<QLabel>("lbMoney")->text(), QStringLiteral("Amount:"));
    QCOMPARE(view.control<QLabel>("lbExpenseType")->text(), QStringLiteral("Category:"));
    QCOMPARE(view.ok->text(), QStringLiteral("&OK"));
    QCOMPARE(view.expenseType->text(), payoutPrompt);
    QVERIFY(view.expenseType->isReadOnly());
    QCOMPARE(view.date->date(), QDate(2008, 3, 15));
    QVERIFY(view.money->text().isEmpty());
    QVERIFY(view.expenseType->isVisible());
    // In mode 0 only the read-only edit is visible; the list and the search edit are hidden.
    QVERIFY(!view.list->isVisible());
    QVERIFY(!view.search->isVisible());
}

void TestEntryPanel::dropDownListIndentsSubcategories()
{
    ListBooks books;
    Household household(books);
    Panel view(books, 1);

    QVERIFY(view.list->isVisible());
    QVERIFY(!view.expenseType->isVisible());
    // Two leading spaces indent Lunch under Food, and nothing is chosen until the user picks an
    // entry.
    QCOMPARE(Panel::items(view.list), (QStringList{"Food", "  Lunch", "Rent"}));
    QCOMPARE(view.list->currentIndex(), -1);
    QVERIFY(view.panel.ChosenCategoryId().isEmpty());
    // Index 1 is Lunch, so its id becomes the chosen category; ResetEntry then clears both the
    // index and the id.
    view.list->setCurrentIndex(1);
    QCOMPARE(view.panel.ChosenCategoryId(), household.lunch);
    view.panel.ResetEntry();
    QCOMPARE(view.list->currentIndex(), -1);
    QVERIFY(view.panel.ChosenCategoryId().isEmpty());
}

void TestEntryPanel::nextTypeRebuildsTheCategoryInput_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("payout");
    QTest::addColumn<QStringList>("income");
    QTest::newRow("selection dialog")
        << 0 << QStringList{payoutPrompt} << QStringList{incomePrompt};
    // The drop-down list indents subcategories, while the quick search grid lists plain names.
    QTest::newRow("drop-down list")
        << 1 << QStringList{"Food", "  Lunch", "Rent"} << QStringList{"Salary"};
    QTest::newRow("quick search") << 2 << QStringList{"Food", "Lunch", "Rent"}
                                  << QStringList{"Salary"};
}

void TestEntryPanel::nextTypeRebuildsTheCategoryInput()
{
    QFETCH(int, mode);
    QFETCH(QStringList, payout);
    QFETCH(QStringList, income);
    ListBooks books;
    Household household(books);
    Panel view(books, mode);
    // The quick search grid opens on focus, which needs an active window.
    QVERIFY(view.active);
    QCOMPARE(view.categoryTexts(), payout);

    // NextType switches Payout to Income and back, and each switch leaves no category chosen.
    view.panel.NextType();
    QCOMPARE(view.type->currentText(), QStringLiteral("Income"));
    QCOMPARE(view.categoryTexts(), income);
    QVERIFY(view.panel.ChosenCategoryId().isEmpty());
    view.panel.NextType();
    QCOMPARE(view.panel.Type(), 1);
    QCOMPARE(view.categoryTexts(), payout);
}

void TestEntryPanel::quickSearchFindsByNameOrShortKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // The short key matches in upper or lower case, a single character of a Chinese name matches,
    // part of a latin name matches, and zz matches nothing.
    QTest::newRow("short key") << "CY" << QStringList{"餐饮"};
    QTest::newRow("short key, small letters") << "cy" << QStringList{"餐饮"};
    QTest::newRow("part of the name") << "饮" << QStringList{"餐饮"};
    QTest::newRow("latin name") << "en" << QStringList{"Rent"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestEntryPanel::quickSearchFindsByNameOrShortKey()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    ListBooks books;
    const QString meals = books.addCategory("001", "1", "餐饮");
    const QString rent = books.addCategory("002", "1", "Rent");
    Panel view(books, 2);
    QVERIFY(view.active);
    // The amount gets the focus first, so the Tab below starts from it.
    view.panel.FocusAmount();

    // Tab passes the date by and opens the grid right above the search edit.
    QTest::keyClick(view.money, Qt::Key_Tab);
    QCOMPARE(view.focused(), view.search);
    QVERIFY(view.panel.IsSearchGridShown());
    const QPoint edit = view.search->mapTo(&view.panel, QPoint(0, 0));
    // The grid sits right above the edit: it has the same x and width, its bottom touches the
    // edit's top, and its height is SearchGridHeight.
    QCOMPARE(view.grid()->geometry(), QRect(edit.x(), edit.y() - EntryPanel::SearchGridHeight,
                                            view.search->width(), EntryPanel::SearchGridHeight));
    // Before anything is typed, the grid lists every category of the current type.
    QCOMPARE(view.gridRows(), (QStringList{"餐饮", "Rent"}));

    type(view.search, typed);
    QCOMPARE(view.gridRows(), found);
    // With no match, Down and Return choose nothing, and the test ends there.
    if (found.isEmpty()) {
        QTest::keyClick(view.search, Qt::Key_Down);
        QTest::keyClick(view.focused(), Qt::Key_Return);
        QVERIFY(view.panel.ChosenCategoryId().isEmpty());
        return;
    }
    QTest::keyClick(view.search, Qt::Key_Down);
    QCOMPARE(view.focused(), view.grid());
    // Return in the grid takes the row: its name fills the edit, the grid hides and the focus
    // moves on to the remark.
    QTest::keyClick(view.grid(), Qt::Key_Return);
    QCOMPARE(view.search->text(), found.first());
    QCOMPARE(view.panel.ChosenCategoryId(), found.first() == "Rent" ? rent : meals);
    QVERIFY(!view.panel.IsSearchGridShown());
    QCOMPARE(view.focused(), view.remark);

    // Typing again forgets the category taken.
    QTest::keyClick(view.search, Qt::Key_Backspace);
    QVERIFY(view.panel.ChosenCategoryId().isEmpty());
}

void TestEntryPanel::searchGridHidesWhenLeftOrResized()
{
    ListBooks books;
    Household household(books);
    Panel view(books, 2);
    QVERIFY(view.active);
    // Leaving the search edit and entering it again reopens the grid; the result tells whether it
    // showed.
    const auto reopen = [&] {
        view.remark->setFocus();
        view.search->setFocus();
        return view.panel.IsSearchGridShown();
    };

    QVERIFY(reopen());
    // Moving the focus elsewhere hides the grid.
    view.remark->setFocus();
    QVERIFY(!view.panel.IsSearchGridShown());

    QVERIFY(reopen());
    // Esc hides the grid but keeps the focus in the search edit.
    QTest::keyClick(view.search, Qt::Key_Escape);
    QVERIFY(!view.panel.IsSearchGridShown());
    QCOMPARE(view.focused(), view.search);

    // Esc in the grid goes back to the search text, the grid stays hidden.
    QTest::keyClick(view.search, Qt::Key_Return);
    QCOMPARE(view.focused(), view.grid());
    QTest::keyClick(view.grid(), Qt::Key_Escape);
    QVERIFY(!view.panel.IsSearchGridShown());
    QCOMPARE(view.focused(), view.search);

    QVERIFY(reopen());
    // A 40 px change in width hides the grid.
    view.panel.resize(view.panel.width() + 40, view.panel.height());
    QVERIFY(!view.panel.IsSearchGridShown());

    // A double click takes the row too.
    QVERIFY(reopen());
    QTableWidget* grid = view.grid();
    // Row 2 is Rent, since the untouched grid lists Food, Lunch and Rent.
    const QRect rent = grid->visualItemRect(grid->item(2, 0));
    // The single click selects the row first; the double click then takes it like Return.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rent.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rent.center());
    QCOMPARE(view.search->text(), QStringLiteral("Rent"));
    QCOMPARE(view.panel.ChosenCategoryId(), household.rent);
}

void TestEntryPanel::moneyTypesArePreselectedAndCycle()
{
    ListBooks books;
    Panel view(books, 0);
    // The only money type is taken without any option.
    QCOMPARE(Panel::items(view.moneyType), QStringList{"Cash"});
    QCOMPARE(view.moneyType->currentIndex(), 0);
    // A ledger with a single money type preselects it.
    QCOMPARE(view.panel.SelectedMoneyType().cCode, QStringLiteral("{CASH}"));

    books.addMoneyType("{BANK}", "Bank");
    books.addMoneyType("{WALLET}", "Wallet");
    // Reloaded after the two additions, the list reads Bank, Cash, Wallet.
    view.panel.LoadMoneyTypes();
    QCOMPARE(Panel::items(view.moneyType), (QStringList{"Bank", "Cash", "Wallet"}));
    // None of them is the default: the first one is taken.
    QCOMPARE(view.moneyType->currentIndex(), 0);
    QCOMPARE(view.panel.SelectedMoneyType().cCode, QStringLiteral("{BANK}"));

    QStringList cycled;
    // NextMoneyType moves on one entry and wraps: starting from Bank, three presses give Cash,
    // Wallet and then Bank again.
    for (int press = 0; press < 3; ++press) {
        view.panel.NextMoneyType();
        cycled.append(view.panel.SelectedMoneyType().cName);
    }
    QCOMPARE(cycled, (QStringList{"Cash", "Wallet", "Bank"}));

    // A default money type in the options is selected on reload, ahead of the first entry.
    books.c.UserOption->cDefaultMoneyType = "{WALLET}";
    view.panel.LoadMoneyTypes();
    QCOMPARE(view.moneyType->currentText(), QStringLiteral("Wallet"));
}

void TestEntryPanel::clearedAmountIsNoAmount_data()
{
    QTest::addColumn<bool>("leaveFirst");
    QTest::newRow("cleared, then left with Tab") << true;
    QTest::newRow("cleared, then OK at once") << false;
}

// An amount typed and then cleared is no amount, whatever the editor held before.
void TestEntryPanel::clearedAmountIsNoAmount()
{
    QFETCH(bool, leaveFirst);
    ListBooks books;
    Household household(books);
    Panel view(books, 1);
    QVERIFY(view.active);
    QWidget* money = view.control<QWidget>("edtMoney");

    // Typing 7 and Return moves on to the category list, where Down picks the first entry, Food.
    QTest::mouseClick(money, Qt::LeftButton);
    QTest::keyClicks(money, "7");
    QTest::keyClick(money, Qt::Key_Return);  // on to the category list
    QCOMPARE(view.focused(), view.list);
    QTest::keyClick(view.list, Qt::Key_Down);
    QCOMPARE(view.panel.ChosenCategoryId(), household.food);

    QTest::mouseClick(money, Qt::LeftButton);
    // Ctrl+A selects the amount and Backspace clears it; then the focus leaves the edit in one row
    // and stays in the other.
    QTest::keyClick(money, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(money, Qt::Key_Backspace);
    if (leaveFirst) {
        QTest::keyClick(money, Qt::Key_Tab);
        QVERIFY(view.focused() != money);
    }
    // Both rows must refuse with MoneyMustGreatThanZero, put the focus back on the empty amount
    // and book nothing.
    QTest::mouseClick(view.ok, Qt::LeftButton);

    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{message(books, "WarningMoney_MoneyMustGreatThanZero")});
    QCOMPARE(recordCount(books), 0);
    QCOMPARE(view.focused(), money);
    // Read through the text property because the editor is handled only as a QWidget here.
    QCOMPARE(money->property("text").toString(), QString());

    // Typed again, the amount is booked as shown.
    QTest::keyClicks(money, "7.5");
    QTest::mouseClick(view.ok, Qt::LeftButton);
    // parse returns a wrapped value; it is dereferenced to compare with the stored amount.
    QCOMPARE(books.c.GetMoneyValue("select fMoney from EXPENSE"), *Money::parse("7.5"));
}

void TestEntryPanel::languageSwitchKeepsTheAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing typed") << ""
                                   << "";
    QTest::newRow("an amount typed") << "1234.5"
                                     << "1,234.50";
}

void TestEntryPanel::languageSwitchKeepsTheAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ListBooks books;
    Household household(books);
    Panel view(books, 1);
    QVERIFY(view.active);
    QWidget* money = view.control<QWidget>("edtMoney");
    QTest::mouseClick(money, Qt::LeftButton);
    QTest::keyClicks(money, typed);
    // Tab leaves the amount edit before the language switch below.
    QTest::keyClick(money, Qt::Key_Tab);

    // The main window's language switch: new texts, the type and the input mode again.
    books.c.SetLanguageName("Chinese");
    books.c.SetLanguageRoot(LanguageFile::load(TestLedger::shareFile("Language/Chinese.lan")));
    view.panel.ReloadTexts();
    view.panel.SetType(1);
    view.panel.SetInputMode(1);

    // The label now comes from the loaded language file.
    QCOMPARE(view.control<QLabel>("lbMoney")->text(), books.c.Text("MainForm", "lbMoneyCaption"));
    // The amount survives the switch in formatted form, so 1234.5 becomes 1,234.50; an empty
    // amount stays empty.
    QCOMPARE(money->property("text").toString(), shown);
}

void TestEntryPanel::promptLooksUnlikeAChosenCategory_data()
{
    QTest::addColumn<QString>("skin");
    QTest::newRow("no skin") << "";
    QTest::newRow("light skin") << "skins/Light.qss";
    QTest::newRow("dark skin") << "skins/Dark.qss";
}

// The prompt is grey against the chosen category's plain text, nearer the
// background, in every skin.
void TestEntryPanel::promptLooksUnlikeAChosenCategory()
{
    QFETCH(QString, skin);
    QString sheet;
    if (!skin.isEmpty()) {
        QFile file(TestLedger::shareFile(skin));
        QVERIFY(file.open(QIODevice::ReadOnly));
        sheet = QString::fromUtf8(file.readAll());
    }
    // Applied to the whole application before the panel is built; the scope guard clears it even
    // when a check fails and returns early.
    qApp->setStyleSheet(sheet);
    const auto noSkin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    ListBooks books;
    Household household(books);
    Panel view(books, 0);
    QVERIFY(view.active);
    // Reads the edit's text and background colours from its palette.
    const auto look = [&] {
        const QPalette palette = view.expenseType->palette();
        return std::make_pair(palette.color(QPalette::Text), palette.color(QPalette::Base));
    };
    // The sum of RGB differences, from 0 to 765: grey 128 on white is 3 × 127 = 381, and black on
    // white is 765.
    const auto distance = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };

    QCOMPARE(view.expenseType->text(), payoutPrompt);
    const auto [promptColour, promptBase] = look();
    const bool promptItalic = view.expenseType->font().italic();

    whenModal([](QWidget* dialog) { chooseInDialog(dialog, "Rent"); });
    QTest::mouseDClick(view.expenseType, Qt::LeftButton);
    QCOMPARE(view.expenseType->text(), QStringLiteral("Rent"));
    const auto [valueColour, valueBase] = look();

    // Choosing a category must not change the background.
    QCOMPARE(promptBase, valueBase);
    // The prompt's text must sit at least 60 closer to the background than the chosen name's does;
    // grey 128 (381) against black (765) on white passes.
    QVERIFY2(distance(promptColour, promptBase) + 60 < distance(valueColour, valueBase),
             qPrintable(promptColour.name() + " against " + valueColour.name() + " on " +
                        promptBase.name()));
    QVERIFY(promptItalic);
    QVERIFY(!view.expenseType->font().italic());
}

void TestEntryPanel::entryIsRefusedKeepingTheValues_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("chooseCategory");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focus");
    // An empty amount or 0 warns about the amount and focuses the amount edit; amount 5 without a
    // category warns about the category and focuses the remark.
    QTest::newRow("no amount") << "" << true << "WarningMoney_MoneyMustGreatThanZero"
                               << "edtMoney";
    QTest::newRow("amount 0") << "0" << true << "WarningMoney_MoneyMustGreatThanZero"
                              << "edtMoney";
    QTest::newRow("no category") << "5" << false << "Main_DoCheckInputOK_ExpenseIsNull"
                                 << "edtRemark";
}

void TestEntryPanel::entryIsRefusedKeepingTheValues()
{
    QFETCH(QString, amount);
    QFETCH(bool, chooseCategory);
    QFETCH(QString, warning);
    QFETCH(QString, focus);
    ListBooks books;
    Household household(books);
    Panel view(books, 1);
    QVERIFY(view.active);
    QSignalSpy added(&view.panel, &EntryPanel::recordAdded);
    QTest::keyClicks(view.money, amount);
    if (chooseCategory) {
        // Index 2 in the drop-down list is Rent.
        view.list->setCurrentIndex(2);
    }
    view.remark->setFocus();
    QTest::keyClicks(view.remark, "rent");

    // Return in the remark tries to book the entry.
    QTest::keyClick(view.remark, Qt::Key_Return);
    QCOMPARE(books.ledger.prompter().texts(), QStringList{message(books, qPrintable(warning))});
    // The refusal is shown as a warning.
    QCOMPARE(books.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(view.focused()->objectName(), focus);
    QCOMPARE(recordCount(books), 0);
    QCOMPARE(added.size(), 0);
    // Amount, remark and category choice are all kept after the refusal.
    QCOMPARE(view.money->text(), amount);
    QCOMPARE(view.remark->text(), QStringLiteral("rent"));
    QCOMPARE(view.list->currentIndex(), chooseCategory ? 2 : -1);
}

void TestEntryPanel::payoutOverTheMonthQuotaKeepsEveryValue()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    Household household(books);
    // Sets admin a payout quota of 1000 for March 2008.
    books.ledger.exec(
        "insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,cSetUserName)"
        " values(?,'admin','0','1','2008','03',1000,'admin')",
        {TSystemController::NewId()});
    // 900 is already spent in March, so 150 more makes 1050, 50 over the quota; these are the
    // numbers passed to ForBox below.
    books.addRecord(household.rent, "900", "2008-03-01");
    Panel view(books, 1);
    QSignalSpy added(&view.panel, &EntryPanel::recordAdded);

    QTest::keyClicks(view.money, "150");
    view.date->setDate(QDate(2008, 3, 12));
    view.list->setCurrentIndex(1);
    QTest::keyClicks(view.remark, "dinner");
    QTest::mouseClick(view.ok, Qt::LeftButton);

    const auto& shown = books.ledger.prompter().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(shown.first().text, LimitMessage::ForBox(message(books, "Main_btnOKClick_QuotaMoney"),
                                                      *Money::parse("1000"), *Money::parse("1050"),
                                                      *Money::parse("50")));
    // The only record is the earlier 900; the new one was not booked, recordAdded was not emitted,
    // and every input keeps its value.
    QCOMPARE(recordCount(books), 1);
    QCOMPARE(added.size(), 0);
    QCOMPARE(view.money->text(), QStringLiteral("150"));
    QCOMPARE(view.date->date(), QDate(2008, 3, 12));
    QCOMPARE(view.panel.ChosenCategoryId(), household.lunch);
    QCOMPARE(view.remark->text(), QStringLiteral("dinner"));
}

void TestEntryPanel::bookedRecordResetsTheEntry()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    Household household(books);
    Panel view(books, 0);
    QVERIFY(view.active);
    QSignalSpy added(&view.panel, &EntryPanel::recordAdded);

    // Typing starts in the amount edit.
    view.panel.FocusAmount();
    QTest::keyClicks(view.money, "23.4");
    view.date->setDate(QDate(2008, 3, 12));
    // Enter in the amount opens the selection; the chosen category sends the focus on.
    whenModal([](QWidget* dialog) { chooseInDialog(dialog, "Lunch"); });
    QTest::keyClick(view.money, Qt::Key_Return);
    QCOMPARE(view.expenseType->text(), QStringLiteral("Lunch"));
    QCOMPARE(view.panel.ChosenCategoryId(), household.lunch);
    QCOMPARE(view.focused(), view.remark);

    // Leading and trailing spaces are stored trimmed, as the remark column checked below shows.
    QTest::keyClicks(view.remark, "  with Bo ");
    QTest::keyClick(view.remark, Qt::Key_Return);
    QCOMPARE(added.size(), 1);
    // The first argument of recordAdded is the type, "1" for payout.
    QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("1"));
    auto row = books.c.GetQuery(
        "select cType,cExpenseTypeId,cMoneyType,fMoney,dDate,cRemark,cUserName from EXPENSE");
    // Exactly one row was written, with every field as entered.
    QVERIFY(row->next());
    QCOMPARE(row->value(0).toString(), QStringLiteral("1"));
    QCOMPARE(row->value(1).toString(), household.lunch);
    QCOMPARE(row->value(2).toString(), QStringLiteral("{CASH}"));
    QCOMPARE(Money::fromVariant(row->value(3)), *Money::parse("23.4"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("2008-03-12"));
    QCOMPARE(row->value(5).toString(), QStringLiteral("with Bo"));
    QCOMPARE(row->value(6).toString(), QStringLiteral("admin"));
    QVERIFY(!row->next());

    // Ready for the next record: today's date, no amount, category or remark,
    // the same type and money type.
    QCOMPARE(view.date->date(), QDate(2008, 3, 15));
    QVERIFY(view.money->text().isEmpty());
    QCOMPARE(view.expenseType->text(), payoutPrompt);
    QVERIFY(view.panel.ChosenCategoryId().isEmpty());
    QVERIFY(view.remark->text().isEmpty());
    // The focus returns to the amount for the next entry.
    QCOMPARE(view.focused(), view.money);
    QCOMPARE(view.panel.Type(), 1);
    QCOMPARE(view.moneyType->currentText(), QStringLiteral("Cash"));

    // A cancelled selection keeps the prompt; "+" opens it as well.
    whenModal([](QWidget* dialog) { dialog->close(); });
    view.expenseType->setFocus();
    // The plus key in the category edit opens the selection dialog too.
    QTest::keyClick(view.expenseType, Qt::Key_Plus);
    QCOMPARE(view.expenseType->text(), payoutPrompt);
    QCOMPARE(view.focused(), view.expenseType);
}

void TestEntryPanel::recordsGoIntoTheShownUsersLedger()
{
    ListBooks books;
    Household household(books);
    // A second user with two money types and a category of their own.
    books.addUser("eve", "Eve");
    books.addMoneyType("{PURSE}", "Purse", "eve");
    books.addMoneyType("{CARD}", "Card", "eve");
    const QString novels = books.addCategory("001", "1", "Novels", "eve");
    Panel view(books, 1);

    // Showing that user reloads both inputs with their money types and categories; Card is first
    // and preselected, and NextMoneyType then moves to Purse.
    view.panel.SetShownUser("eve");
    QCOMPARE(Panel::items(view.moneyType), (QStringList{"Card", "Purse"}));
    QCOMPARE(Panel::items(view.list), QStringList{"Novels"});
    QCOMPARE(view.moneyType->currentText(), QStringLiteral("Card"));
    view.panel.NextMoneyType();
    view.list->setCurrentIndex(0);
    QTest::keyClicks(view.money, "8");

    // Yes answers the not-the-current-user confirmation, so AddRecord goes ahead.
    books.ledger.prompter().answerNext(true);
    QVERIFY(view.panel.AddRecord());
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{message(books, "Main_btnOKClick_NotIsCurrentUser")});
    // The record is stored under the shown user, with Purse and that user's Novels category.
    QCOMPARE(books.c.GetTextValue("select cUserName||' '||cMoneyType||' '||cExpenseTypeId"
                                  " from EXPENSE"),
             "eve {PURSE} " + novels);
}

QTEST_MAIN(TestEntryPanel)
#include "test_entrypanel.moc"
