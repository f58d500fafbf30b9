// The shared amount editor and the whole-number editor, shown headless and typed
// into: what is refused, what is shown while editing and after leaving, and what
// they read.
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/money.h"
#include "core/ui/moneyedit.h"
#include "core/ui/wholenumberedit.h"

namespace {

// An editor beside a second control to leave it for, in an active window.
template <typename Editor>
struct Window {
    // Forwards the arguments to the editor's constructor, with the window added as the last
    // argument. It then lays out the editor above the second edit, shows the window and activates
    // it. active records whether activation finished within the wait, and tests check it before
    // typing, because key clicks and focus moves need an active window.
    template <typename... Arguments>
    explicit Window(Arguments... arguments) : editor(new Editor(arguments..., &window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        editor->setFocus();
    }
    // Tab moves focus to the other edit. That is the moment the editor applies its leave-time
    // display.
    void leave() { QTest::keyClick(editor, Qt::Key_Tab); }

    QWidget window;
    Editor* editor;
    // Declared after window, so the window already exists when this member and the editor are
    // created with it as their parent.
    QLineEdit* other = new QLineEdit(&window);
    bool active = false;
};

}  // namespace

class TestAmountEditors : public QObject {
    Q_OBJECT
private slots:
    void moneyEditHoldsWhatItShows_data();
    void moneyEditHoldsWhatItShows();
    void moneyEditShowsAmountsInItsFormat();
    void wholeNumberEditReadsOnlyNumbersInRange_data();
    void wholeNumberEditReadsOnlyNumbersInRange();
};

void TestAmountEditors::moneyEditHoldsWhatItShows_data()
{
    // The columns are: whether a minus is allowed, the keys typed, the text while focused, the
    // text after leaving, and the expected amount as text for Money::parse.
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editing");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("value");  // empty: none
    QTest::newRow("nothing") << false << ""
                             << ""
                             << ""
                             << "";
    QTest::newRow("whole amount, grouped on leaving") << false << "1234567"
                                                      << "1234567"
                                                      << "1,234,567.00"
                                                      << "1234567";
    QTest::newRow("decimals") << false << "12.5"
                              << "12.5"
                              << "12.50"
                              << "12.5";
    // Typing "1x2345678.999" works out as follows. The x is refused, 1234567 is accepted as seven
    // digits, the eighth digit 8 is refused, the point is accepted, and 99 is kept while the third
    // 9 is refused.
    QTest::newRow("third decimal, letters, eighth digit refused") << false << "1x2345678.999"
                                                                  << "1234567.99"
                                                                  << "1,234,567.99"
                                                                  << "1234567.99";
    // The second point is dropped, so "3.1.4" becomes "3.14".
    QTest::newRow("second point refused") << false << "3.1.4"
                                          << "3.14"
                                          << "3.14"
                                          << "3.14";
    QTest::newRow("minus refused") << false << "-5"
                                   << "5"
                                   << "5.00"
                                   << "5";
    QTest::newRow("minus where allowed") << true << "-1234"
                                         << "-1234"
                                         << "-1,234.00"
                                         << "-1234";
    // A lone point stays on screen unchanged after leaving, yet reads as no amount.
    QTest::newRow("a lone point is no amount") << false << "."
                                               << "."
                                               << "."
                                               << "";
    QTest::newRow("a lone minus is no amount") << true << "-"
                                               << "-"
                                               << "-"
                                               << "";
}

void TestAmountEditors::moneyEditHoldsWhatItShows()
{
    QFETCH(bool, negative);
    QFETCH(QString, typed);
    QFETCH(QString, editing);
    QFETCH(QString, left);
    QFETCH(QString, value);
    Window<MoneyEdit> view;
    QVERIFY(view.active);
    // The rows show the meaning of the limits: seven whole digits, two decimals, and a minus only
    // when negative is true.
    view.editor->SetLimits(7, 2, negative);
    // Two decimals with grouping: the "left" column shows its effect after leaving.
    view.editor->SetDisplayFormat(2, true);

    QTest::keyClicks(view.editor, typed);
    QCOMPARE(view.editor->text(), editing);
    view.leave();
    QVERIFY(!view.editor->hasFocus());
    QCOMPARE(view.editor->text(), left);
    // Whether Value() has a value, and the amount itself, are checked against parsing the value
    // column. Amount() falls back to a zero Money when there is no amount.
    const std::optional<Money> expected = Money::parse(value);
    QCOMPARE(view.editor->Value().has_value(), expected.has_value());
    QCOMPARE(view.editor->Amount(), expected.value_or(Money()));

    // Back in, the separators go; cleared and left, it stays empty.
    view.editor->setFocus();
    // Focus back in shows the left text without commas: "1,234,567.00" is shown as "1234567.00".
    QCOMPARE(view.editor->text(), QString(left).remove(','));
    // Ctrl+A then Backspace empties the editor, so the leave that follows starts from nothing.
    QTest::keyClick(view.editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.editor, Qt::Key_Backspace);
    view.leave();
    QCOMPARE(view.editor->text(), QString());
    QVERIFY(!view.editor->Value());
}

void TestAmountEditors::moneyEditShowsAmountsInItsFormat()
{
    Window<MoneyEdit> view;
    QVERIFY(view.active);
    MoneyEdit* edit = view.editor;
    // Only two limits are passed, so whether a minus is allowed is left to its default.
    edit->SetLimits(7, 2);
    // Focus leaves first, so the amounts set below are shown in the leave-time format.
    view.leave();

    edit->SetDisplayFormat(2, true);
    // 98765.4 is shown with grouping and two decimals.
    edit->SetValue(*Money::parse("98765.4"));
    QCOMPARE(edit->text(), QStringLiteral("98,765.40"));
    // A new format reshows the amount held and leaves an empty editor empty.
    edit->SetDisplayFormat(1, false);
    QCOMPARE(edit->text(), QStringLiteral("98765.4"));
    edit->clear();
    edit->SetDisplayFormat(2, true);
    QCOMPARE(edit->text(), QString());

    // Without a display format the amount stays as typed.
    Window<MoneyEdit> plain;
    QVERIFY(plain.active);
    QTest::keyClicks(plain.editor, "5.5");
    plain.leave();
    QCOMPARE(plain.editor->text(), QStringLiteral("5.5"));
}

void TestAmountEditors::wholeNumberEditReadsOnlyNumbersInRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // 0 can stand for "none" because it lies outside the 1900–2900 range and so can never be a
    // real value.
    QTest::addColumn<int>("value");  // 0: none
    QTest::newRow("a year") << "2006"
                            << "2006" << 2006;
    // Only four digits are accepted, the width of the range's bounds, so the fifth digit 1 is
    // dropped.
    QTest::newRow("a fifth digit refused") << "20061"
                                           << "2006" << 2006;
    QTest::newRow("letters refused") << "2a0b07"
                                     << "2007" << 2007;
    QTest::newRow("unfinished") << "20"
                                << "20" << 0;
    // 2901 stays on screen as typed, but it lies above 2900 and so reads as no value.
    QTest::newRow("beyond the range") << "2901"
                                      << "2901" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestAmountEditors::wholeNumberEditReadsOnlyNumbersInRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, value);
    // The range 1900 to 2900 is passed through to the editor's constructor.
    Window<WholeNumberEdit> view(1900, 2900);
    QVERIFY(view.active);
    // The editor first holds 1999 and is then cleared, so each row types into an emptied editor
    // that had held a value.
    view.editor->SetValue(1999);
    QTest::keyClick(view.editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.editor, Qt::Key_Backspace);
    QTest::keyClicks(view.editor, typed);
    view.leave();
    QCOMPARE(view.editor->text(), shown);
    QCOMPARE(view.editor->Value().value_or(0), value);
}

QTEST_MAIN(TestAmountEditors)
#include "test_amounteditors.moc"
