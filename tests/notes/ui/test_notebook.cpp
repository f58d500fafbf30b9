// The notebook windows driven headless: the list and its actions, the note window
// in its three modes and the search window, on the administrator's notes.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "notes/tnotemanage.h"
#include "notes/ui/tfrmfindnote.h"
#include "notes/ui/tfrmnotebook.h"
#include "notes/ui/tfrmnoteinfo.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// Looks the name up among all descendants, not only direct children, and ends the whole run with
// qFatal when it is missing, so callers can use the pointer without a null check.
template <typename T>
T* child(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) {
        qFatal("no control %s", name);
    }
    return found;
}

// The alarm flag follows from whether an alarm start is given, so "Pay rent" with "2008-05-03" is
// stored as an alarm and "Buy milk" without one is not. The owner defaults to admin, and passing
// "bob" adds a note the admin's list must not show. The value AddNote returns is the id the tests
// later pass to storedNote.
int addNote(TestLedger& ledger, const QString& text, const QString& date,
            const QString& alarmStart = {}, const QString& alarmEnd = {},
            const QString& user = QStringLiteral("admin"))
{
    TNoteInfo note;
    note.cUserName = user;
    note.Notes = text;
    note.dDate = date;
    note.IsAlarm = !alarmStart.isEmpty();
    note.AlarmStart = alarmStart;
    note.AlarmEnd = alarmEnd;
    return TNoteManage(ledger.controller()).AddNote(note);
}

// Id, text, date and alarm flag of a stored note, or "" when there is none.
QString storedNote(TestLedger& ledger, int id)
{
    // The fields are joined with '|' and a null AlarmStart reads as '-', so a plain note comes
    // back as "Buy milk|2008-05-01 09:00:00|0|-". The tests compare against QString() to show that
    // an id has gone.
    return ledger.controller().GetTextValue(
        "select Notes||'|'||dDate||'|'||IsAlarm||'|'||ifnull(AlarmStart,'-') from NOTES "
        "where Id=?",
        {id});
}

int idOfNote(TestLedger& ledger, const QString& text)
{
    // Finds a note by its exact stored text, including any spaces; the tests read a result of 0 as
    // no such note.
    return ledger.controller().GetIntValue("select Id from NOTES where Notes=?", {text});
}

std::unique_ptr<TfrmNoteBook> openNoteBook(TestLedger& ledger)
{
    // The window is owned by the returned pointer and is destroyed where that pointer leaves
    // scope, which is when sizeAndColumnWidthsAreKept expects sizes and widths to be written.
    auto book = TfrmBaseForm::Create<TfrmNoteBook>(ledger.controller());
    book->show();
    return book;
}

QStringList columnTexts(const TTreeList* list, int column)
{
    // Rows are read in their displayed order, so comparing the result also checks the sort order.
    QStringList texts;
    for (int row = 0; row < list->RowCount(); ++row) {
        texts << list->Text(list->Row(row), column);
    }
    return texts;
}

void focusNote(TTreeList* list, const QString& text)
{
    // Matches the displayed first-column text exactly and focuses the first row that matches; if
    // no row matches, the run ends.
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->Text(list->Row(row), 0) == text) {
            list->FocusRow(list->Row(row));
            return;
        }
    }
    qFatal("no line %s", qPrintable(text));
}

// The dialog of the notebook that is open now; closed ones may linger until
// their deferred deletion.
template <typename Form>
Form* openDialog(const TfrmNoteBook& book)
{
    // findChildren also returns dialogs that are hidden but not yet deleted, so only a visible one
    // counts.
    for (Form* form : book.findChildren<Form*>()) {
        if (form->isVisible()) {
            return form;
        }
    }
    qFatal("no open dialog");
}

QAction* action(const TfrmNoteBook& book, const char* name)
{
    return child<QAction>(&book, name);
}

bool enabled(const TfrmNoteBook& book, const char* name)
{
    return action(book, name)->isEnabled();
}

// The expected status-bar text is the language's "sbMainTotalRecord" text with the row count
// appended, e.g. three rows give that text followed by "3".
QString statusText(TestLedger& ledger, int count)
{
    return ledger.controller().Text("MainForm", "sbMainTotalRecord") + QString::number(count);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the slot of the same name.
class TestNoteBook : public QObject {
    Q_OBJECT
private slots:
    void listShowsNewestFirstWithAlarmsMarked_data();
    void listShowsNewestFirstWithAlarmsMarked();
    void noteWindowAddsANoteAndRefusesAnEmptyOne();
    void noteWindowShowsAStoredNote();
    void removingTheAlarmGivesTheNoteANewId();
    void savingAnUntouchedNoteWritesNothing();
    void searchReplacesTheListUntilRefresh();
    void deletingSeveralNotesAsksOnce();
    void sizeAndColumnWidthsAreKept();
    void columnTitlesAreNotCut_data();
    void columnTitlesAreNotCut();
};

void TestNoteBook::listShowsNewestFirstWithAlarmsMarked_data()
{
    QTest::addColumn<QString>("languageFile");
    // The same checks run once per language file, so the expected values below do not depend on
    // the language.
    QTest::newRow("English") << "English.lan";
    QTest::newRow("Chinese") << "Chinese.lan";
}

void TestNoteBook::listShowsNewestFirstWithAlarmsMarked()
{
    QFETCH(QString, languageFile);
    TestLedger ledger(languageFile);
    ledger.logIn("admin");
    // The notes are added out of date order, one has spaces around its text and one belongs to
    // bob, so the checks below test sorting, trimming and the owner filter together.
    addNote(ledger, "Buy milk", "2008-05-01 09:00:00");
    addNote(ledger, "Pay rent", "2008-05-03 10:00:00", "2008-05-03", "2008-05-05");
    addNote(ledger, "  Call mum ", "2008-05-02 08:00:00");
    addNote(ledger, "Bob's note", "2008-05-04 08:00:00", {}, {}, "bob");
    auto book = openNoteBook(ledger);
    auto* list = child<TTreeList>(book.get(), "vtMain");

    // Newest first, bob's note left out, and "  Call mum " shown with its spaces trimmed.
    QCOMPARE(columnTexts(list, 0), (QStringList{"Pay rent", "Call mum", "Buy milk"}));
    QCOMPARE(columnTexts(list, 1),
             (QStringList{"2008-05-03 10:00:00", "2008-05-02 08:00:00", "2008-05-01 09:00:00"}));
    // This literal is expected with both language files, so the alarm mark does not come from the
    // loaded language.
    QCOMPARE(columnTexts(list, 2), (QStringList{"提醒", "", ""}));
    QCOMPARE(columnTexts(list, 3), (QStringList{"2008-05-03", "", ""}));
    // Only the alarmed row is red; the other rows have no colour set, which QColor() represents as
    // an invalid colour.
    QCOMPARE(list->RowTextColor(list->Row(0)), QColor(Qt::red));
    QCOMPARE(list->RowTextColor(list->Row(1)), QColor());
    // The count is 3, not 4, because bob's note is not loaded.
    QCOMPARE(child<QStatusBar>(book.get(), "StatusBar1")->currentMessage(), statusText(ledger, 3));
    QCOMPARE(list->ColumnTitle(0),
             ledger.controller().LanguageRoot()->columns("NoteBookForm")[0].title);

    // A click on a column head sorts by it, a second click the other way round.
    QHeaderView* header = list->header();
    // A point 5 pixels inside the first section and halfway down the header, so the click lands on
    // the note column.
    const QPoint noteHead(header->sectionViewportPosition(0) + 5, header->height() / 2);
    // The first click sorts ascending by text: "Buy milk", "Call mum", "Pay rent".
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, noteHead);
    QCOMPARE(columnTexts(list, 0), (QStringList{"Buy milk", "Call mum", "Pay rent"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, noteHead);
    QCOMPARE(columnTexts(list, 0), (QStringList{"Pay rent", "Call mum", "Buy milk"}));
}

void TestNoteBook::noteWindowAddsANoteAndRefusesAnEmptyOne()
{
    // Pins the current time, so a new note's date field defaults to 2008-05-10 14:30:15.
    FixedClock clock(2008, 5, 10, 14, 30, 15);
    TestLedger ledger;
    ledger.logIn("admin");
    auto book = openNoteBook(ledger);
    // With no notes, every action that needs a row is disabled, and so is the Modify button.
    for (const char* name : {"actModify", "actDelete", "actFind", "actDeleteAlarms"}) {
        QVERIFY2(!enabled(*book, name), name);
    }
    QVERIFY(!child<QPushButton>(book.get(), "btnModify")->isEnabled());

    action(*book, "actAdd")->trigger();
    auto* form = openDialog<TfrmNoteInfo>(*book);
    auto* memo = child<QPlainTextEdit>(form, "memoNotes");
    auto* alarm = child<QCheckBox>(form, "ckbIsAlarm");
    auto* start = child<QDateEdit>(form, "dtpStartDate");
    auto* end = child<QDateEdit>(form, "dtpEndDate");
    QCOMPARE(form->windowTitle(), ledger.controller().Text("NoteInfoForm", "AddCaption"));
    QCOMPARE(child<QDateTimeEdit>(form, "dtpDate")->dateTime(),
             QDateTime(QDate(2008, 5, 10), QTime(14, 30, 15)));
    QCOMPARE(start->date(), QDate(2008, 5, 10));
    QCOMPARE(end->date(), QDate(2008, 5, 10));
    // The alarm pickers start at today's date and stay disabled until the alarm box is ticked.
    QVERIFY(!start->isEnabled() && !end->isEnabled());
    QCOMPARE(form->focusWidget(), memo);

    // Two spaces alone count as an empty note: Save shows NoteIsNull, keeps the window open, puts
    // focus back on the memo and stores nothing.
    QTest::keyClicks(memo, "  ");
    // Focus is moved away first, so the check that follows proves that the form itself returned it
    // to the memo.
    form->setFocus();
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("NoteIsNull")});
    QVERIFY(form->isVisible());
    QCOMPARE(form->focusWidget(), memo);
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from NOTES"), 0);

    // Typed after the two spaces, so "  Dentist" is stored untrimmed, while the list shows
    // "Dentist".
    QTest::keyClicks(memo, "Dentist");
    alarm->click();
    QVERIFY(start->isEnabled() && end->isEnabled());
    end->setDate(QDate(2008, 5, 12));
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    // The stored note carries the fixed clock's time and an alarm range from today to the 12th.
    QCOMPARE(ledger.controller().GetTextValue(
                 "select Notes||'|'||dDate||'|'||AlarmStart||'|'||AlarmEnd from NOTES"),
             QStringLiteral("  Dentist|2008-05-10 14:30:15|2008-05-10|2008-05-12"));
    auto* list = child<TTreeList>(book.get(), "vtMain");
    QCOMPARE(columnTexts(list, 0), QStringList{"Dentist"});
    // A single note is enough to enable every action that was disabled before.
    for (const char* name : {"actModify", "actDelete", "actFind", "actDeleteAlarms"}) {
        QVERIFY2(enabled(*book, name), name);
    }
}

void TestNoteBook::noteWindowShowsAStoredNote()
{
    // Fixes today at 2008-06-01, which is where the disabled pickers of a note without an alarm
    // stand.
    FixedClock clock(2008, 6, 1);
    TestLedger ledger;
    ledger.logIn("admin");
    const int alarmed =
        addNote(ledger, "Pay rent\nby transfer", "2008-05-03 10:00:00", "2008-05-03", "2008-05-05");
    const int plain = addNote(ledger, "Buy milk", "2008-05-01 09:00:00");

    // View mode hides Save and gives focus to Close. The multi-line text and the alarm range are
    // shown as stored, with the end picker enabled because the note has an alarm.
    auto view =
        TfrmBaseForm::Create<TfrmNoteInfo>(ledger.controller(), TfrmNoteInfo::Mode::View, alarmed);
    view->show();
    QCOMPARE(view->windowTitle(), ledger.controller().Text("NoteInfoForm", "ViewCaption"));
    QVERIFY(child<QPushButton>(view.get(), "btnSave")->isHidden());
    QCOMPARE(view->focusWidget(), child<QPushButton>(view.get(), "btnClose"));
    QCOMPARE(child<QPlainTextEdit>(view.get(), "memoNotes")->toPlainText(),
             QStringLiteral("Pay rent\nby transfer"));
    QCOMPARE(child<QDateTimeEdit>(view.get(), "dtpDate")->dateTime(),
             QDateTime(QDate(2008, 5, 3), QTime(10, 0)));
    QVERIFY(child<QCheckBox>(view.get(), "ckbIsAlarm")->isChecked());
    QCOMPARE(child<QDateEdit>(view.get(), "dtpEndDate")->date(), QDate(2008, 5, 5));
    QVERIFY(child<QDateEdit>(view.get(), "dtpEndDate")->isEnabled());

    // Without an alarm the pickers stand at today, switched off.
    auto change =
        TfrmBaseForm::Create<TfrmNoteInfo>(ledger.controller(), TfrmNoteInfo::Mode::Change, plain);
    change->show();
    QCOMPARE(change->windowTitle(), ledger.controller().Text("NoteInfoForm", "ModifyCaption"));
    QVERIFY(!child<QPushButton>(change.get(), "btnSave")->isHidden());
    QCOMPARE(change->focusWidget(), child<QPlainTextEdit>(change.get(), "memoNotes"));
    QVERIFY(!child<QCheckBox>(change.get(), "ckbIsAlarm")->isChecked());
    auto* start = child<QDateEdit>(change.get(), "dtpStartDate");
    QCOMPARE(start->date(), QDate(2008, 6, 1));
    QVERIFY(!start->isEnabled());
}

// Unticking the alarm through the Change window, or using actDeleteAlarms, stores the note again
// under a new id with the alarm flag set to 0 and no start date.
void TestNoteBook::removingTheAlarmGivesTheNoteANewId()
{
    TestLedger ledger;
    ledger.logIn("admin");
    const int rent = addNote(ledger, "Pay rent", "2008-05-03 10:00:00", "2008-05-03", "2008-05-05");
    const int gas =
        addNote(ledger, "Read the gas meter", "2008-05-04 10:00:00", "2008-05-04", "2008-05-04");
    auto book = openNoteBook(ledger);
    auto* list = child<TTreeList>(book.get(), "vtMain");

    focusNote(list, "Pay rent");
    action(*book, "actModify")->trigger();
    auto* form = openDialog<TfrmNoteInfo>(*book);
    QCOMPARE(form->WindowMode(), TfrmNoteInfo::Mode::Change);
    auto* alarm = child<QCheckBox>(form, "ckbIsAlarm");
    QVERIFY(alarm->isChecked());
    QCOMPARE(child<QDateEdit>(form, "dtpStartDate")->date(), QDate(2008, 5, 3));
    alarm->click();
    QVERIFY(!child<QDateEdit>(form, "dtpStartDate")->isEnabled());
    QTest::mouseClick(child<QPushButton>(form, "btnSave"), Qt::LeftButton);
    // The old id is gone, and a row with the same text and date now has another id.
    QCOMPARE(storedNote(ledger, rent), QString());
    const int newRent = idOfNote(ledger, "Pay rent");
    QVERIFY(newRent != 0);
    QCOMPARE(storedNote(ledger, newRent), QStringLiteral("Pay rent|2008-05-03 10:00:00|0|-"));
    // The row is found again by its text because the note behind it is now stored under another
    // id.
    focusNote(list, "Pay rent");
    QCOMPARE(list->Text(list->FocusedRow(), 2), QString());
    QCOMPARE(list->RowTextColor(list->FocusedRow()), QColor());

    focusNote(list, "Read the gas meter");
    // The action works on the focused note only and asks no question.
    action(*book, "actDeleteAlarms")->trigger();
    QCOMPARE(storedNote(ledger, gas), QString());
    const int newGas = idOfNote(ledger, "Read the gas meter");
    QVERIFY(newGas != 0 && newGas != gas);
    QCOMPARE(storedNote(ledger, newGas),
             QStringLiteral("Read the gas meter|2008-05-04 10:00:00|0|-"));
    // Neither row shows the alarm mark any longer.
    QCOMPARE(columnTexts(list, 2), (QStringList{"", ""}));
    QVERIFY(ledger.prompter().shown().isEmpty());  // no question before
}

void TestNoteBook::savingAnUntouchedNoteWritesNothing()
{
    TestLedger ledger;
    ledger.logIn("admin");
    // Without an alarm a change stores the note anew; an untouched one must keep
    // its number and row.
    const int milk = addNote(ledger, "Buy milk", "2008-05-01 09:00:00");
    const int rent = addNote(ledger, "Pay rent", "2008-05-03 10:00:00", "2008-05-03", "2008-05-05");
    // For both a plain note and an alarmed note, Save without edits accepts the dialog and leaves
    // the stored row unchanged.
    for (const int id : {milk, rent}) {
        const QString before = storedNote(ledger, id);
        auto form =
            TfrmBaseForm::Create<TfrmNoteInfo>(ledger.controller(), TfrmNoteInfo::Mode::Change, id);
        form->show();
        QTest::mouseClick(child<QPushButton>(form.get(), "btnSave"), Qt::LeftButton);
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(storedNote(ledger, id), before);
    }
    // The highest id is still the one rent got when it was added, so neither save inserted a new
    // row.
    QCOMPARE(ledger.controller().GetIntValue("select max(Id) from NOTES"), rent);

    // A typed change is stored.
    auto form =
        TfrmBaseForm::Create<TfrmNoteInfo>(ledger.controller(), TfrmNoteInfo::Mode::Change, rent);
    form->show();
    // Ctrl+End puts the cursor after the text, so the typed " now" is appended, giving "Pay rent
    // now".
    QTest::keyClick(child<QPlainTextEdit>(form.get(), "memoNotes"), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(child<QPlainTextEdit>(form.get(), "memoNotes"), " now");
    QTest::mouseClick(child<QPushButton>(form.get(), "btnSave"), Qt::LeftButton);
    QVERIFY(storedNote(ledger, rent).startsWith("Pay rent now|"));
}

void TestNoteBook::searchReplacesTheListUntilRefresh()
{
    // With today fixed at 2008-06-15, the search dates default to a range from three years back to
    // today.
    FixedClock clock(2008, 6, 15);
    TestLedger ledger;
    ledger.logIn("admin");
    addNote(ledger, "Pay rent", "2008-05-03 10:00:00", "2008-05-03", "2008-05-05");
    addNote(ledger, "Buy milk", "2008-05-31 23:59:59");
    // Dated one day before the start of the default search range.
    addNote(ledger, "Too old", "2005-06-14 12:00:00");
    auto book = openNoteBook(ledger);
    auto* list = child<TTreeList>(book.get(), "vtMain");
    QCOMPARE(list->RowCount(), 3);

    action(*book, "actFind")->trigger();
    auto* find = openDialog<TfrmFindNote>(*book);
    QCOMPARE(child<QDateEdit>(find, "dtpStart")->date(), QDate(2005, 6, 15));
    QCOMPARE(child<QDateEdit>(find, "dtpEnd")->date(), QDate(2008, 6, 15));
    auto* alarmStart = child<QDateEdit>(find, "dtpStartDate");
    QCOMPARE(alarmStart->date(), QDate(2005, 6, 15));
    QCOMPARE(child<QDateEdit>(find, "dtpEndDate")->date(), QDate(2008, 6, 15));
    QVERIFY(!alarmStart->isEnabled());
    QCOMPARE(find->focusWidget(), child<QLineEdit>(find, "edtKeyWords"));
    // "Only alarms" enables the alarm-date pickers, and the search then lists only the alarmed
    // note in place of the full list.
    child<QCheckBox>(find, "ckbOnlyAlarm")->click();
    QVERIFY(alarmStart->isEnabled());
    QTest::mouseClick(child<QPushButton>(find, "btnFind"), Qt::LeftButton);
    QCOMPARE(columnTexts(list, 0), QStringList{"Pay rent"});

    action(*book, "actFind")->trigger();
    find = openDialog<TfrmFindNote>(*book);
    // A search that matches nothing empties the list. This disables every action that needs a row,
    // including Find itself and its button; Refresh and Add stay available, and the status shows
    // 0.
    QTest::keyClicks(child<QLineEdit>(find, "edtKeyWords"), "nothing like this");
    QTest::mouseClick(child<QPushButton>(find, "btnFind"), Qt::LeftButton);
    QCOMPARE(list->RowCount(), 0);
    for (const char* name : {"actFind", "actModify", "actDelete", "actDeleteAlarms"}) {
        QVERIFY2(!enabled(*book, name), name);
    }
    QVERIFY(enabled(*book, "actRefresh") && enabled(*book, "actAdd"));
    QVERIFY(!child<QPushButton>(book.get(), "btnFind")->isEnabled());
    QCOMPARE(child<QStatusBar>(book.get(), "StatusBar1")->currentMessage(), statusText(ledger, 0));

    // Refresh reloads all three notes and enables the row actions again.
    action(*book, "actRefresh")->trigger();
    QCOMPARE(list->RowCount(), 3);
    for (const char* name : {"actFind", "actModify", "actDelete", "actDeleteAlarms"}) {
        QVERIFY2(enabled(*book, name), name);
    }
}

void TestNoteBook::deletingSeveralNotesAsksOnce()
{
    TestLedger ledger;
    ledger.logIn("admin");
    addNote(ledger, "first", "2008-05-01 09:00:00");
    addNote(ledger, "second", "2008-05-02 09:00:00", "2008-05-02", "2008-05-03");
    addNote(ledger, "third", "2008-05-03 09:00:00");
    auto book = openNoteBook(ledger);
    auto* list = child<TTreeList>(book.get(), "vtMain");
    // With the newest note first, rows 0 and 2 are "third" and "first", leaving "second" between
    // them. The selection is set again before each attempt.
    auto selectFirstAndLast = [list] {
        list->clearSelection();
        for (int row : {0, 2}) {
            list->selectionModel()->select(list->Row(row),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    };
    const QString question = ledger.controller().SystemMessage("DeleteNoteConfirm");

    selectFirstAndLast();
    // Answering No asks a single question for both rows and deletes nothing.
    ledger.prompter().answerNext(false);
    action(*book, "actDelete")->trigger();
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(list->RowCount(), 3);

    selectFirstAndLast();
    // Answering Yes asks only once more and deletes both selected notes from the list and from
    // NOTES.
    ledger.prompter().answerNext(true);
    action(*book, "actDelete")->trigger();
    QCOMPARE(ledger.prompter().texts(), (QStringList{question, question}));
    QCOMPARE(columnTexts(list, 0), QStringList{"second"});
    QCOMPARE(ledger.controller().GetTextValue("select group_concat(Notes) from NOTES"),
             QStringLiteral("second"));
}

void TestNoteBook::sizeAndColumnWidthsAreKept()
{
    TestLedger ledger;
    ledger.logIn("admin");
    TUserOption& options = *ledger.controller().UserOption;
    // The stored keys count columns from 1, so NBGW_Col1 holds the width of column 0 and column 3
    // is stored as NBGW_Col4.
    options.SetOptionInt("frmNoteBookW", 700);
    options.SetOptionInt("frmNoteBookH", 500);
    options.SetOptionInt("NBGW_Col1", 210);
    {
        auto book = openNoteBook(ledger);
        auto* list = child<TTreeList>(book.get(), "vtMain");
        QCOMPARE(book->size(), QSize(700, 500));
        QCOMPARE(list->columnWidth(0), 210);
        // Columns without a stored width take the language file's.
        QCOMPARE(list->columnWidth(1),
                 ledger.controller().LanguageRoot()->columns("NoteBookForm")[1].width);
        list->setColumnWidth(3, 123);
        book->resize(720, 510);
    }
    // Only the changed column gets a new value; column 0 keeps the 210 it was given.
    QCOMPARE(options.GetOptionInt("NBGW_Col4"), 123);
    QCOMPARE(options.GetOptionInt("NBGW_Col1"), 210);
    QCOMPARE(options.GetOptionInt("frmNoteBookW"), 720);
    QCOMPARE(options.GetOptionInt("frmNoteBookH"), 510);
}

void TestNoteBook::columnTitlesAreNotCut_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English.lan";
    QTest::newRow("Chinese") << "Chinese.lan";
}

void TestNoteBook::columnTitlesAreNotCut()
{
    QFETCH(QString, file);
    FixedClock clock{2008, 3, 15};
    TestLedger ledger(file);
    ledger.logIn("admin");
    // Widths a user once stored narrower than a title still show the whole title.
    ledger.controller().UserOption->SetOptionInt("NBGW_Col3", 20);
    auto book = openNoteBook(ledger);
    auto* list = child<TTreeList>(book.get(), "vtMain");
    QCOMPARE(list->ColumnCount(), 5);
    for (int column = 0; column < list->ColumnCount(); ++column) {
        QVERIFY2(list->columnWidth(column) >= list->header()->sectionSizeHint(column),
                 qPrintable(list->ColumnTitle(column)));
    }
}

// Supplies main() with an application object. The moc file is included because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestNoteBook)
#include "test_notebook.moc"
