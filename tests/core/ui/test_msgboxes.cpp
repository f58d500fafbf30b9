// The four message boxes as real windows, driven headless, and the controller's
// window services.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QtMath>
#include <functional>

#include "core/ui/tfrmerrormsgbox.h"
#include "core/ui/tfrmokmsgbox.h"
#include "core/ui/tfrmwarnmsgbox.h"
#include "core/ui/tfrmyesnomsgbox.h"
#include "core/ui/windowhelpers.h"
#include "notes/ui/tfrmpophintform.h"
#include "support/testledger.h"
#include "ui/main/widgetprompter.h"

namespace {

// Acts on the modal box once it is up, while the prompter waits in exec().
struct BoxSeen {
    // Every field is filled in by the whenBoxShows callback before its action runs, so a test can
    // check it after the prompter's call has returned.
    QString title;
    // Object name of the widget holding focus when the box appeared, or empty when nothing had
    // focus; the tests expect the No or OK button here.
    QString focus;
    QString message;
    // Size of the whole dialog, compared with the message area to check that the box is wider than
    // its text.
    QSize size;
    // Size of the mmMessage viewport, which is the room the text really gets once the frame and
    // any stylesheet border or padding are taken off.
    QSize messageSize;
    // Height the laid-out document needs, rounded up so it compares as an int with the viewport
    // height.
    int messageHeightNeeded = 0;
    // One "objectName=text" entry per push button, so a test checks names and captions together.
    QStringList buttons;
};

// The room the message's text may take, beside the picture.
constexpr int minMessageWidth = 200;
// Bounds that boxFitsItsText requires of the message viewport width, for one word and for a
// 300-character word alike.
constexpr int maxMessageWidth = 480;

// Call this before the call that shows the box: the zero-time timer only fires once an event loop
// turns, and that loop is the one inside the modal box's exec(). seen is captured by reference, so
// it must outlive the showing call.
void whenBoxShows(BoxSeen& seen, std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [&seen, act] {
        // The box is taken from the application's active modal widget, not from the prompter, so
        // the test looks at the window a user would see.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // QTRY_VERIFY processes events until the box is shown or the default timeout runs out.
        QTRY_VERIFY(box->isVisible());
        seen.title = box->windowTitle();
        seen.focus = box->focusWidget() ? box->focusWidget()->objectName() : QString();
        auto* message = box->findChild<QTextEdit*>("mmMessage");
        QVERIFY(message);
        seen.message = message->toPlainText();
        seen.size = box->size();
        seen.messageSize = message->viewport()->size();
        // The document height is fractional; rounding up keeps a partly cut last line from
        // counting as enough room.
        seen.messageHeightNeeded = qCeil(message->document()->size().height());
        for (auto* button : box->findChildren<QPushButton*>()) {
            seen.buttons << button->objectName() + "=" + button->text();
        }
        // The action runs after all readings, because a click or close ends exec() and the box may
        // be gone afterwards.
        act(box);
    });
}

}  // namespace

class TestMsgBoxes : public QObject {
    Q_OBJECT
private slots:
    void questionBoxAnswers_data();
    void questionBoxAnswers();
    void messageBoxesShowTheirTexts_data();
    void messageBoxesShowTheirTexts();
    void boxFitsItsText_data();
    void boxFitsItsText();
    void errorBoxWorksWithoutALanguageFile();
    void boxOutlivesANoticeThatCloses();
    void baseButtonCaptionsComeFromTheLanguageFile();
    void enableControlsRespectsTags();
    void toolTipsShowTextAsItStands_data();
    void toolTipsShowTextAsItStands();
    void editStateMakesFieldsReadOnlyAndClears();
    void treeStyleGivesListAndTreeLooks();
    void visibleUsersBecomeTabs();
};

// Four ways of leaving the yes/no box, and only clicking Yes gives true; the "enter" row sends
// Return to whatever has focus, which the test expects to be No.
void TestMsgBoxes::questionBoxAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << "btnYes" << true;
    QTest::newRow("No") << "btnNo" << false;
    QTest::newRow("close button") << "close" << false;
    QTest::newRow("Enter on the focused No") << "enter" << false;
}

void TestMsgBoxes::questionBoxAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, answer);
    TestLedger ledger;
    WidgetPrompter prompter(ledger.controller());
    BoxSeen seen;
    // action is captured by value because the lambda runs later, inside showYesNo.
    whenBoxShows(seen, [action](QDialog* box) {
        if (action == "close") {
            box->close();
        } else if (action == "enter") {
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        } else {
            QTest::mouseClick(box->findChild<QPushButton*>(action), Qt::LeftButton);
        }
    });
    // showYesNo blocks in the box's exec() until the scheduled action ends it, and then its result
    // is compared.
    QCOMPARE(prompter.showYesNo("Delete the record?"), answer);
    const auto& c = ledger.controller();
    QCOMPARE(seen.title, c.Text("YesNoMsgBoxForm", "Caption"));
    // Focus starts on No, so the "enter" row answering false follows from this default.
    QCOMPARE(seen.focus, QStringLiteral("btnNo"));
    // The expected captions come from the YesNoMsgBoxForm section of the loaded language text, so
    // the check holds whatever file the ledger loads.
    QCOMPARE(seen.buttons, (QStringList{"btnYes=" + c.Text("YesNoMsgBoxForm", "btnYesCaption"),
                                        "btnNo=" + c.Text("YesNoMsgBoxForm", "btnNoCaption")}));
}

// Each row pairs a prompter call with the language section its caption and OK button come from;
// the error box's section has no Form suffix.
void TestMsgBoxes::messageBoxesShowTheirTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("section");
    QTest::newRow("information") << "ok"
                                 << "OkMsgBoxForm";
    QTest::newRow("warning") << "warn"
                             << "WarnMsgBoxForm";
    QTest::newRow("error") << "error"
                           << "ErrorMsgBox";
}

void TestMsgBoxes::messageBoxesShowTheirTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, section);
    // The same checks run under two language files, so captions are shown to follow whichever file
    // the ledger loads.
    for (const QString& language : QStringList{"English.lan", "Chinese.lan"}) {
        TestLedger ledger(language);
        WidgetPrompter prompter(ledger.controller());
        BoxSeen seen;
        whenBoxShows(seen, [](QDialog* box) {
            QTest::mouseClick(box->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        });
        // The text mixes CRLF and lone CR line ends, and the box is expected to show each of them
        // as a single newline.
        const QString text = "First line\r\nsecond line\rthird";
        if (kind == "ok") {
            prompter.showOk(text);
        } else if (kind == "warn") {
            prompter.showWarn(text);
        } else {
            prompter.showError(text);
        }
        const auto& c = ledger.controller();
        QCOMPARE(seen.title, c.Text(section, "Caption"));
        // The caption must not be empty, or the comparison above would pass with both sides empty.
        QVERIFY(!seen.title.isEmpty());
        QCOMPARE(seen.buttons, QStringList{"btnOK=" + c.Text(section, "btnOkCaption")});
        QCOMPARE(seen.focus, QStringLiteral("btnOK"));
        QCOMPARE(seen.message, QStringLiteral("First line\nsecond line\nthird"));
    }
    // A given title replaces the information box's caption; its button stays.
    TestLedger ledger;
    WidgetPrompter prompter(ledger.controller());
    BoxSeen seen;
    // close() ends exec() the same way the title-bar close button does; showOkTitled has no answer
    // to check.
    whenBoxShows(seen, [](QDialog* box) { box->close(); });
    prompter.showOkTitled("Saved.", "Backup");
    QCOMPARE(seen.title, QStringLiteral("Backup"));
    QCOMPARE(seen.buttons,
             QStringList{"btnOK=" + ledger.controller().Text("OkMsgBoxForm", "btnOkCaption")});
}

void TestMsgBoxes::boxFitsItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("skin");
    // Eight copies of a full sentence, long enough that the text has to wrap within the maximum
    // width.
    const QString paragraph =
        QString("The category cannot be removed while records are booked on it. ").repeated(8);
    QTest::newRow("one word") << "Saved."
                              << "";
    QTest::newRow("markup typed by a user") << "Delete <b>Food</b> & <i>drinks</i>?"
                                            << "";
    QTest::newRow("a long paragraph") << paragraph << "";
    // A single 300-character word offers no break point, yet the viewport must still stay within
    // the width bounds.
    QTest::newRow("one very long word") << QString("x").repeated(300) << "";
    // Twelve lines check that the height grows with the text instead of scrolling.
    QTest::newRow("many lines") << QString("line\n").repeated(12) << "";
    // A border and padding on QTextEdit shrink its viewport, so the box must make room for them to
    // pass the height check.
    QTest::newRow("a skin that frames edit fields")
        << paragraph << "QTextEdit { border: 6px solid red; padding: 5px; }";
}

// No fixed size with empty space: the box is as wide as its text within sensible
// bounds, wraps longer texts and is as high as they need.
void TestMsgBoxes::boxFitsItsText()
{
    QFETCH(QString, text);
    QFETCH(QString, skin);
    // The skin is set for the whole application before the box is built, and cleared right after
    // the box closes so later rows and tests start without it.
    qApp->setStyleSheet(skin);
    TestLedger ledger;
    WidgetPrompter prompter(ledger.controller());
    BoxSeen seen;
    whenBoxShows(seen, [](QDialog* box) { box->close(); });
    prompter.showWarn(text);
    qApp->setStyleSheet(QString());
    // Equality with the input shows the message is set as plain text: no HTML is rendered and "&"
    // is not taken as a shortcut marker.
    QCOMPARE(seen.message, text);  // markup and "&" shown as typed
    QVERIFY2(seen.messageSize.width() >= minMessageWidth,
             qPrintable(QString::number(seen.messageSize.width())));
    QVERIFY2(seen.messageSize.width() <= maxMessageWidth,
             qPrintable(QString::number(seen.messageSize.width())));
    // A viewport at least as tall as the document means the text fits without scrolling.
    QVERIFY2(seen.messageSize.height() >= seen.messageHeightNeeded,
             qPrintable(
                 QString("%1 < %2").arg(seen.messageSize.height()).arg(seen.messageHeightNeeded)));
    // Strictly wider, because the picture and the margins sit beside the message.
    QVERIFY(seen.size.width() > seen.messageSize.width());
    // Only texts under 40 characters must keep the box below 212 pixels high; longer ones may grow
    // with their lines.
    if (text.size() < 40) {
        QVERIFY2(seen.size.height() < 212, qPrintable(QString::number(seen.size.height())));
    }
}

void TestMsgBoxes::errorBoxWorksWithoutALanguageFile()
{
    // A bare controller with no TestLedger and no language file; the error box is expected to fall
    // back on its built-in title and button text.
    TSystemController controller;
    WidgetPrompter prompter(controller);
    BoxSeen seen;
    // Return goes to the dialog itself rather than to a button, so the dialog's own key handling
    // has to close it.
    whenBoxShows(seen, [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
    prompter.showError("Disk full");
    QCOMPARE(seen.title, QStringLiteral("失败"));
    // The expected button text keeps its "&" shortcut marker, as QPushButton text does.
    QCOMPARE(seen.buttons, QStringList{"btnOK=确定 (&O)"});
    QCOMPARE(seen.message, QStringLiteral("Disk full"));
}

// Five buttons carry base action names, and SetBaseButtonCaptions is expected to replace their
// text while a button with any other name keeps its "?".
void TestMsgBoxes::baseButtonCaptionsComeFromTheLanguageFile()
{
    TestLedger ledger;
    QWidget form;
    for (const char* name :
         {"btnAdd", "btnModify", "btnDelete", "btnSave", "btnClose", "btnOther"}) {
        (new QPushButton("?", &form))->setObjectName(name);
    }
    WindowHelpers::SetBaseButtonCaptions(ledger.controller(), &form);
    for (const char* name : {"btnAdd", "btnModify", "btnDelete", "btnSave", "btnClose"}) {
        // The caption key is the button's object name with "Caption" added, read from the
        // BaseManageForm section.
        const QString caption =
            ledger.controller().Text("BaseManageForm", QString(name) + "Caption");
        // A non-empty caption keeps the comparison below from passing on two empty strings.
        QVERIFY(!caption.isEmpty());
        QCOMPARE(form.findChild<QPushButton*>(name)->text(), caption);
    }
    QCOMPARE(form.findChild<QPushButton*>("btnOther")->text(), QStringLiteral("?"));
}

void TestMsgBoxes::toolTipsShowTextAsItStands_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> <img src=\"x.png\"> & more");
    QTest::newRow("plain") << QStringLiteral("Food: groceries & drinks");
    // The newline and the two leading spaces must both survive, although HTML normally folds
    // whitespace.
    QTest::newRow("two lines") << QStringLiteral("first\n  second");
}

// A tooltip reads as rich text, with the text inside it shown as it stands.
void TestMsgBoxes::toolTipsShowTextAsItStands()
{
    QFETCH(QString, text);
    // PlainToolTip has to give text that Qt takes as rich text and that, once parsed as HTML,
    // reads back exactly as the input; markup and "&" must come out as typed.
    const QString tip = WindowHelpers::PlainToolTip(text);
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument shown;
    shown.setHtml(tip);
    QCOMPARE(shown.toPlainText(), text);
    // An empty text gives an empty tip, not an empty rich-text wrapper.
    QVERIFY(WindowHelpers::PlainToolTip(QString()).isEmpty());
}

void TestMsgBoxes::enableControlsRespectsTags()
{
    QWidget container;
    auto* inner = new QWidget(&container);
    // normal is a grandchild of the container, so the change must reach nested widgets.
    auto* normal = new QLineEdit(inner);
    auto* kept = new QPushButton(&container);
    // A Tag of -1 exempts a widget; the button stays enabled through the disabling call.
    kept->setProperty("Tag", -1);
    WindowHelpers::EnableControls(&container, false);
    QVERIFY(container.isEnabled());  // Tag 0: the container itself keeps its state
    QVERIFY(!normal->isEnabled());
    QVERIFY(kept->isEnabled());
    // With a nonzero Tag the container itself follows the call and is disabled as well.
    container.setProperty("Tag", 1);
    WindowHelpers::EnableControls(&container, false);
    QVERIFY(!container.isEnabled());
    WindowHelpers::EnableControls(&container, true);
    // Enabling turns everything back on, including the container and the exempt button.
    QVERIFY(container.isEnabled() && normal->isEnabled() && kept->isEnabled());
}

void TestMsgBoxes::editStateMakesFieldsReadOnlyAndClears()
{
    QWidget container;
    auto* name = new QLineEdit("typed", &container);
    auto* remark = new QPlainTextEdit("remark", &container);
    auto* button = new QPushButton(&container);
    auto* combo = new QComboBox(&container);
    auto* skipped = new QLineEdit("kept", &container);
    skipped->setProperty("Tag", -1);
    // With the flags (true, true, false), text fields become read-only and are emptied, buttons
    // and combo boxes are disabled, and edits take focus on click only.
    WindowHelpers::SetEditState(&container, true, true, false);
    QVERIFY(name->isReadOnly() && remark->isReadOnly());
    QCOMPARE(name->text(), QString());
    QCOMPARE(remark->toPlainText(), QString());
    QVERIFY(!button->isEnabled() && !combo->isEnabled());
    QCOMPARE(name->focusPolicy(), Qt::ClickFocus);
    // The Tag -1 field is left alone: still writable and still holding its text.
    QVERIFY(!skipped->isReadOnly());
    QCOMPARE(skipped->text(), QStringLiteral("kept"));
    // Text typed between the calls shows that the second call does not clear it.
    name->setText("again");
    WindowHelpers::SetEditState(&container, false, false, true);
    QVERIFY(!name->isReadOnly() && button->isEnabled() && combo->isEnabled());
    QCOMPARE(name->text(), QStringLiteral("again"));
    // The second call is expected to give edits a white base colour and restore strong focus.
    QCOMPARE(name->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(name->focusPolicy(), Qt::StrongFocus);
}

void TestMsgBoxes::boxOutlivesANoticeThatCloses()
{
    TestLedger ledger;
    WidgetPrompter prompter(ledger.controller());
    // The QPointer becomes null once the notice is deleted, and that is how its closing on its
    // timer is detected.
    QPointer<TfrmPopHintForm> notice =
        TfrmPopHintForm::ShowNotice(ledger.controller(), "Over budget", Qt::red, QString());
    // The notice is made the active window so that it is what the box would find as its owner when
    // it opens.
    notice->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(notice));

    // The notice is active when the box opens, and closes on its timer while the
    // box is still waiting for an answer.
    QPointer<QDialog> box;
    QWidget* owner = nullptr;
    bool outlived = false;
    // Everything is captured by reference; the callback runs inside showOk's exec(), while the box
    // is modal.
    QTimer::singleShot(0, [&] {
        box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        owner = box->parentWidget();
        // Waits up to five seconds for the notice to close itself while the box stays open, with
        // events still processed.
        QTRY_VERIFY_WITH_TIMEOUT(notice.isNull(), 5000);
        // Read before OK is clicked: the box must still exist and be visible after the notice is
        // gone.
        outlived = !box.isNull() && box->isVisible();
        if (box) {
            QTest::mouseClick(box->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        }
    });
    prompter.showOk("Saved");
    // The box may have no parent or another parent, but not the notice, whose closing would
    // otherwise take the box with it.
    QVERIFY(owner == nullptr || !qobject_cast<TfrmPopHintForm*>(owner));
    QVERIFY(outlived);
}

void TestMsgBoxes::treeStyleGivesListAndTreeLooks()
{
    QTreeView view;
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Type", "Amount", "Date"});
    view.setModel(&model);
    // With the flags (true, false, false, true) the view is expected to look like a list: header
    // shown and movable, extended selection, and a custom context menu on the header.
    WindowHelpers::SetTreeStyle(&view, true, false, false, true);
    QVERIFY(!view.header()->isHidden());
    QVERIFY(view.header()->sectionsMovable());
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view.header()->contextMenuPolicy(), Qt::CustomContextMenu);
    // With the flags (false, true, true, false) it is expected to look like a tree: hidden header,
    // decorated root, single selection and tree lines.
    WindowHelpers::SetTreeStyle(&view, false, true, true, false);
    QVERIFY(view.header()->isHidden());
    QVERIFY(view.rootIsDecorated());
    QCOMPARE(view.selectionMode(), QAbstractItemView::SingleSelection);
    // showTreeLines is a dynamic property, read back through property().
    QCOMPARE(view.property("showTreeLines").toBool(), true);
}

void TestMsgBoxes::visibleUsersBecomeTabs()
{
    TestLedger ledger;
    QTabBar tabs;
    // A stale tab checks that loading starts from an emptied bar.
    tabs.addTab("stale");
    QStringList names;
    QStringList displayNames;
    WindowHelpers::LoadVisibleUsers(ledger.controller(), "admin", "Administrator", names,
                                    displayNames, &tabs);
    // With no CANBESEENBYOTHER row for admin there are no tabs at all, not even one for the user's
    // own name.
    QCOMPARE(tabs.count(), 0);
    // A USERS row for bob and a CANBESEENBYOTHER row pairing bob with admin are the two rows the
    // second load needs to find bob.
    ledger.exec("insert into USERS(cUserName,cName) values('bob','Bob')");
    ledger.exec("insert into CANBESEENBYOTHER(Id,cUserName,cUser) values(?,?,?)",
                {TSystemController::NewId(), "bob", "admin"});
    WindowHelpers::LoadVisibleUsers(ledger.controller(), "admin", "Administrator", names,
                                    displayNames, &tabs);
    // The user's own display name comes first, then the visible users' names, with the first tab
    // current.
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.tabText(0), QStringLiteral("Administrator"));
    QCOMPARE(tabs.tabText(1), QStringLiteral("Bob"));
    QCOMPARE(tabs.currentIndex(), 0);
}

QTEST_MAIN(TestMsgBoxes)
#include "test_msgboxes.moc"
