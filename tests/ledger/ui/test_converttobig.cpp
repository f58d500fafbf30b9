// The capitals window, driven headless: the capitals follow the typing, the
// editor's digit limit, and the copy to the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/systemcontroller.h"
#include "ledger/ui/tfrmconverttobig.h"
#include "support/testledger.h"

namespace {

struct Window {
    explicit Window(TestLedger& ledger)
        : form(TfrmBaseForm::Create<TfrmConvertToBig>(ledger.controller()))
    {
        form->show();
        form->activateWindow();
        money = form->findChild<QLineEdit*>("edtMoney");
        result = form->findChild<QLineEdit*>("edtResult");
        money->setFocus();
    }

    std::unique_ptr<TfrmConvertToBig> form;
    QLineEdit* money = nullptr;
    QLineEdit* result = nullptr;
};

}  // namespace

class TestConvertToBig : public QObject {
    Q_OBJECT
private slots:
    void capitalsFollowTheTyping();
    void digitsStopAtTheEditorsLimit();
    void largestAmountIsShownWhole();
    void copyPutsTheCapitalsOnTheClipboard();
};

void TestConvertToBig::capitalsFollowTheTyping()
{
    TestLedger ledger;
    Window window(ledger);
    QCOMPARE(window.form->windowTitle(), QStringLiteral("Amount in Chinese capitals"));
    QCOMPARE(window.form->findChild<QGroupBox*>("gbConvert")->title(),
             QStringLiteral("Convert an amount"));
    QCOMPARE(window.form->findChild<QPushButton*>("btnClose")->text(), QStringLiteral("&Close"));
    QVERIFY(window.result->isReadOnly());
    QVERIFY(window.result->font().bold());
    QCOMPARE(window.result->font().pointSize(), 16);

    QTest::keyClicks(window.money, "1005.5");
    QCOMPARE(window.result->text(), QStringLiteral("壹仟零伍元伍角整"));
    QTest::keyClick(window.money, Qt::Key_Backspace);
    QCOMPARE(window.result->text(), QStringLiteral("壹仟零伍元整"));
    QTest::keyClicks(window.money, "05");
    QCOMPARE(window.result->text(), QStringLiteral("壹仟零伍元零伍分"));
    // Letters and a third decimal never reach the value.
    QTest::keyClicks(window.money, "7x");
    QCOMPARE(window.money->text(), QStringLiteral("1005.05"));

    // An emptied editor holds no amount, so there are no capitals to show.
    QTest::keyClick(window.money, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.money, Qt::Key_Backspace);
    QCOMPARE(window.result->text(), QString());
    QTest::keyClicks(window.money, "0");
    QCOMPARE(window.result->text(), QStringLiteral("零元整"));
    QTest::keyClick(window.money, Qt::Key_Backspace);
    QTest::keyClicks(window.money, "-5");
    QCOMPARE(window.result->text(), QStringLiteral("负伍元整"));

    QTest::mouseClick(window.form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QVERIFY(!window.form->isVisible());
}

void TestConvertToBig::digitsStopAtTheEditorsLimit()
{
    TestLedger ledger;
    Window window(ledger);
    // Twelve characters shown: no more digits, but the point still goes in.
    QTest::keyClicks(window.money, "1234567890123.4");
    QCOMPARE(window.money->text(), QStringLiteral("123456789012."));
    QCOMPARE(window.result->text(),
             QStringLiteral("壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰元整"));

    // Other keys pass: after a deletion digits go in again.
    QTest::keyClick(window.money, Qt::Key_Backspace);
    QTest::keyClick(window.money, Qt::Key_Backspace);
    QTest::keyClicks(window.money, "99");
    QCOMPARE(window.money->text(), QStringLiteral("123456789019"));

    // A selected amount at the limit is replaced by typing; with decimals the
    // value's text reaches the limit sooner.
    QTest::keyClick(window.money, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window.money, "12345678901.5");
    QCOMPARE(window.money->text(), QStringLiteral("12345678901.5"));
    QTest::keyClick(window.money, Qt::Key_5);
    QCOMPARE(window.money->text(), QStringLiteral("12345678901.5"));
}

// The longest capitals come from the widest amount the editor takes; pasted in,
// both the amount and its capitals must be readable from their first character.
void TestConvertToBig::largestAmountIsShownWhole()
{
    TestLedger ledger;
    Window window(ledger);
    QGuiApplication::clipboard()->setText("-999999999999.99");
    QTest::keyClick(window.money, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.money->text(), QStringLiteral("-999999999999.99"));
    QCOMPARE(window.result->text(),
             QStringLiteral("负玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));

    // A text that does not fit scrolls: its end then sits left of where the
    // unscrolled text would end. The scroll is settled when the edit paints.
    for (QLineEdit* edit : {window.money, window.result}) {
        edit->end(false);
        edit->grab();
        const int unscrolledEnd =
            edit->fontMetrics().horizontalAdvance(edit->text()) + edit->textMargins().left();
        QVERIFY2(
            edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >= unscrolledEnd,
            qPrintable(edit->objectName() + " hides the start of " + edit->text()));
    }
    // The wide fields leave their labels whole.
    for (const char* name : {"lbMoney", "lbResult"}) {
        const auto* label = window.form->findChild<QLabel*>(name);
        QVERIFY2(label->width() >= label->sizeHint().width(), name);
    }
}

void TestConvertToBig::copyPutsTheCapitalsOnTheClipboard()
{
    TestLedger ledger;
    Window window(ledger);
    QGuiApplication::clipboard()->clear();
    QTest::keyClicks(window.money, "12.34");
    QTest::mouseClick(window.form->findChild<QPushButton*>("btnCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("壹拾贰元叁角肆分"));
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Ok);
    QCOMPARE(ledger.prompter().shown().first().text,
             ledger.controller().SystemMessage("ConvertDigitToBig_CopyToClipboard"));
    QVERIFY(window.form->isVisible());
}

QTEST_MAIN(TestConvertToBig)
#include "test_converttobig.moc"
