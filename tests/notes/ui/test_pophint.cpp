// The pop-up notice as the running program opens it through its prompter: where
// it comes to rest, how long it stays, the seconds the user sets in it.
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "core/systemcontroller.h"
#include "ui/main/widgetprompter.h"
#include "notes/ui/tfrmpophintform.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

QList<TfrmPopHintForm*> openNotices()
{
    // Collects only the visible top-level notice windows; hidden ones that are still waiting for
    // deletion are skipped.
    QList<TfrmPopHintForm*> notices;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* notice = qobject_cast<TfrmPopHintForm*>(window); notice && notice->isVisible()) {
            notices.append(notice);
        }
    }
    return notices;
}

// Notices free themselves late; those still there go before the ledger they use.
struct NoticeSweeper {
    // Each test declares the sweeper after its ledger, so it is destroyed first and deletes every
    // notice window, shown or not, while the ledger still exists.
    ~NoticeSweeper()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TfrmPopHintForm*>(window)) {
                delete window;
            }
        }
    }
};

TfrmPopHintForm* showNotice(TestLedger& ledger, const QString& text, const QString& title)
{
    // A snapshot of the open notices is taken before the call, so the new window can be told
    // apart; nullptr means that none appeared.
    const QList<TfrmPopHintForm*> before = openNotices();
    WidgetPrompter(ledger.controller()).showNotice(text, Prompter::NoticeColour::Red, title);
    for (TfrmPopHintForm* notice : openNotices()) {
        if (!before.contains(notice)) {
            return notice;
        }
    }
    return nullptr;
}

int storedSeconds(TestLedger& ledger)
{
    // Reads the column itself rather than the option object, so the tests see what was really
    // written.
    return ledger.controller().GetIntValue(
        "select PopHintShowTime from OPTIONS where cUserName='admin'");
}

}  // namespace

class TestPopHint : public QObject {
    Q_OBJECT
private slots:
    void noticeComesToRestInTheLowerRightCorner();
    void noticeStaysForTheSetSecondsAndWhileTheMouseIsOver();
    void changedSecondsAreStoredOnClose_data();
    void changedSecondsAreStoredOnClose();
    void untouchedNoticeStoresNothing();
    void severalNoticesAreOpenAtOnce();
};

void TestPopHint::noticeComesToRestInTheLowerRightCorner()
{
    TestLedger ledger;
    ledger.logIn("admin");
    NoticeSweeper sweeper;
    // The text has "\r\n" line ends, but the edit holds it with plain "\n".
    TfrmPopHintForm* notice = showNotice(ledger, "1.Pay rent...\r\n2.Dentist...\r\n", "Today");
    QVERIFY(notice);
    QCOMPARE(notice->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(notice->windowTitle(), QStringLiteral("Today"));
    QCOMPARE(notice->size(), QSize(TfrmPopHintForm::ClientWidth, TfrmPopHintForm::ClientHeight));

    auto* text = notice->findChild<QTextEdit*>("RichEdit1");
    QCOMPARE(text->toPlainText(), QStringLiteral("1.Pay rent...\n2.Dentist...\n"));
    QVERIFY(text->isReadOnly());
    QTextCursor cursor(text->document());
    // Moving the cursor one step reads the format of the first character, which shows the red of
    // NoticeColour::Red.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    QCOMPARE(notice->findChild<QLabel*>("lbShowTime")->text(),
             ledger.controller().Text("PopHintForm", "lbShowTimeCaption"));
    QCOMPARE(notice->findChild<QSpinBox*>("edtShowTime")->value(),
             ledger.controller().UserOption->PopHintShowTime());
    QVERIFY(notice->findChild<QTimer*>("Timer1")->isActive());
    QCOMPARE(notice->focusWidget(), notice->findChild<QPushButton*>("btnClose"));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QTRY waits while the window moves until its frame's lower-right corner rests on that corner
    // of the screen's available area.
    QTRY_COMPARE(notice->frameGeometry().bottomRight(), area.bottomRight());
    QCOMPARE(notice->pos(), notice->RestPosition());
}

void TestPopHint::noticeStaysForTheSetSecondsAndWhileTheMouseIsOver()
{
    TestLedger ledger;
    ledger.logIn("admin");
    NoticeSweeper sweeper;
    ledger.controller().UserOption->SetPopHintShowTime(5);
    QPointer<TfrmPopHintForm> notice = showNotice(ledger, "Budget exceeded", QString());
    QVERIFY(notice);
    for (int tick = 0; tick < 5; ++tick) {
        // Ticks are called directly, so five calls count five seconds without waiting. With 5
        // seconds set, the notice is still open after them.
        notice->Timer1Timer();
    }
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->ElapsedSeconds(), 5);

    // While the mouse is over the notice, ticks still count up to 8 but do not close it.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), notice->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(notice, &enter);
    for (int tick = 0; tick < 3; ++tick) {
        notice->Timer1Timer();
    }
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->ElapsedSeconds(), 8);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(notice, &leave);
    // After the mouse leaves, one more tick past the set time is enough to close it.
    notice->Timer1Timer();
    QTRY_VERIFY(notice.isNull());  // slid away and freed

    // The window's own timer counts real seconds.
    ledger.controller().UserOption->SetPopHintShowTime(1);
    notice = showNotice(ledger, "New version", QString());
    QVERIFY(notice);
    // Set to one second, the window's own timer closes it within the five-second wait.
    QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 5000);
}

void TestPopHint::changedSecondsAreStoredOnClose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Zero and an emptied field are both stored as 1, the lowest value kept.
    QTest::newRow("seven") << "7" << 7;
    QTest::newRow("zero counts as one") << "0" << 1;
    QTest::newRow("emptied counts as one") << "" << 1;
}

void TestPopHint::changedSecondsAreStoredOnClose()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    TestLedger ledger;
    ledger.logIn("admin");
    NoticeSweeper sweeper;
    ledger.controller().UserOption->SetPopHintShowTime(5);
    QPointer<TfrmPopHintForm> notice = showNotice(ledger, "Budget exceeded", QString());
    auto* seconds = notice->findChild<QSpinBox*>("edtShowTime");
    seconds->setFocus();
    // Everything in the field is selected and deleted first, so only the typed text remains.
    seconds->selectAll();
    QTest::keyClick(seconds, Qt::Key_Backspace);
    QTest::keyClicks(seconds, typed);
    QTest::mouseClick(notice->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    // Close writes the value both to the OPTIONS row and to the option object.
    QCOMPARE(storedSeconds(ledger), stored);
    QCOMPARE(ledger.controller().UserOption->PopHintShowTime(), stored);
    QTRY_VERIFY(notice.isNull());
}

void TestPopHint::untouchedNoticeStoresNothing()
{
    // A user who never set a time; the field shows the nearest allowed value.
    TestLedger ledger;
    // Set before login, so the option is read as having no value.
    ledger.exec("update OPTIONS set PopHintShowTime=null where cUserName='admin'");
    ledger.logIn("admin");
    NoticeSweeper sweeper;
    const QString storedText = "select ifnull(PopHintShowTime,'none') from OPTIONS where cUserName='admin'";
    QCOMPARE(ledger.controller().GetTextValue(storedText), QStringLiteral("none"));
    // The notice is closed once with the button and once by its timer; in neither case is anything
    // written, and the field starts at 1.
    for (const bool byButton : {true, false}) {
        QPointer<TfrmPopHintForm> notice = showNotice(ledger, "Budget exceeded", QString());
        QCOMPARE(notice->findChild<QSpinBox*>("edtShowTime")->value(), 1);
        if (byButton) {
            QTest::mouseClick(notice->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 5000);
        QCOMPARE(ledger.controller().GetTextValue(storedText), QStringLiteral("none"));
    }
}

void TestPopHint::severalNoticesAreOpenAtOnce()
{
    TestLedger ledger;
    ledger.logIn("admin");
    NoticeSweeper sweeper;
    QPointer<TfrmPopHintForm> first = showNotice(ledger, "one", "Reminder");
    TfrmPopHintForm* second = showNotice(ledger, "two", QString());
    // Three notices may be open together; the second has an empty title and shows only its own
    // text.
    QVERIFY(first && second && showNotice(ledger, "three", QString()));
    QCOMPARE(openNotices().size(), 3);
    QCOMPARE(second->windowTitle(), QString());
    QCOMPARE(second->findChild<QTextEdit*>("RichEdit1")->toPlainText(), QStringLiteral("two"));

    // Closing one notice leaves the other two open.
    QTest::mouseClick(first->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QTRY_VERIFY(first.isNull());
    QCOMPARE(openNotices().size(), 2);
}

QTEST_MAIN(TestPopHint)
#include "test_pophint.moc"
