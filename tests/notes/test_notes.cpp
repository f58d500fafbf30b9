// Notes, the notebook's searches and the reminder of today's alarms.
#include <QSqlRecord>
#include <QTest>

#include "core/silentabort.h"
#include "core/textformat.h"
#include "notes/noteline.h"
#include "notes/notereminder.h"
#include "notes/notesearch.h"
#include "notes/tnotemanage.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

namespace {

TNoteInfo note(const QString& text, const QString& date, const QString& alarmStart = QString(),
               const QString& alarmEnd = QString(), const QString& user = "admin")
{
    TNoteInfo info;
    info.Notes = text;
    info.dDate = date;
    // IsAlarm is set only when an alarm start is given; the user defaults to admin.
    info.IsAlarm = !alarmStart.isEmpty();
    info.AlarmStart = alarmStart;
    info.AlarmEnd = alarmEnd;
    info.cUserName = user;
    return info;
}

QStringList found(TSystemController& c, const NoteSearch& search)
{
    QStringList texts;
    // The search's SQL runs with its bound values, and the Notes column is collected in the order
    // the query returns rows.
    auto query = c.GetQuery(search.sql, search.values);
    while (query->next()) {
        texts << query->value("Notes").toString();
    }
    return texts;
}

}  // namespace

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void notesWithoutAlarmKeepTheAlarmColumnsEmpty();
    void losingTheAlarmStoresTheNoteAnew();
    void savingRefusesANoteWithoutText();
    void listLinesAreTrimmedAndMarked();
    void searchesCoverWholeDaysAndKeywords();
    void alarmSearchMeetsTheRange();
    void reminderShowsTodaysAlarms();
    void reminderCutsLinesByLanguage();
};

void TestNotes::notesWithoutAlarmKeepTheAlarmColumnsEmpty()
{
    TestLedger ledger;
    TNoteManage notes(ledger.controller());
    // AddNote returns the new id; two adds in a row give consecutive ids.
    const int plain = notes.AddNote(note("Buy milk", "2008-05-01 09:00:00"));
    const int alarmed = notes.AddNote(note("Pay rent", "2008-05-01 10:00:00", "2008-05-03", "2008-05-05"));
    QVERIFY(plain > 0 && alarmed == plain + 1);
    auto& c = ledger.controller();
    // A note without an alarm is stored with both alarm columns null and IsAlarm '0'.
    QCOMPARE(c.GetIntValue("select count(*) from NOTES where AlarmStart is null and AlarmEnd is null and IsAlarm='0'"), 1);
    const TNoteInfo stored = notes.GetNote(alarmed);
    QCOMPARE(stored.Notes, QStringLiteral("Pay rent"));
    QVERIFY(stored.IsAlarm);
    QCOMPARE(stored.AlarmStart, QStringLiteral("2008-05-03"));
    QCOMPARE(stored.Id, 0);  // GetNote leaves the number to the caller
    // An unknown id yields a note with empty text.
    QCOMPARE(notes.GetNote(999).Notes, QString());
}

void TestNotes::losingTheAlarmStoresTheNoteAnew()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    TNoteManage notes(c);
    TNoteInfo info = note("Dentist", "2008-05-01 09:00:00", "2008-05-03", "2008-05-05");
    info.Id = notes.AddNote(info);
    info.Notes = "Dentist at 10";
    // Modifying a note that keeps its alarm returns the same id.
    QCOMPARE(notes.ModifyNote(info), info.Id);  // with its alarm: changed in place

    // Clearing the alarm returns a new id, yet the table still holds one row, so the old row is
    // replaced; an unknown id returns 0 and adds nothing.
    const int cleared = notes.ClearAlarm(info.Id);
    QVERIFY(cleared != info.Id);
    const TNoteInfo after = notes.GetNote(cleared);
    QCOMPARE(after.Notes, QStringLiteral("Dentist at 10"));
    QCOMPARE(after.dDate, QStringLiteral("2008-05-01 09:00:00"));
    QVERIFY(!after.IsAlarm);
    QCOMPARE(c.GetIntValue("select count(*) from NOTES"), 1);
    QCOMPARE(notes.ClearAlarm(4711), 0);  // no such note: nothing appears
    QCOMPARE(c.GetIntValue("select count(*) from NOTES"), 1);

    TNoteInfo withoutAlarm = notes.GetNote(cleared);
    withoutAlarm.Id = cleared;
    withoutAlarm.Notes = "Dentist moved";
    // Modifying a note without an alarm also stores it under a new id while leaving a single row.
    QVERIFY(notes.ModifyNote(withoutAlarm) != cleared);
    QCOMPARE(c.GetTextValue("select Notes from NOTES"), QStringLiteral("Dentist moved"));
}

void TestNotes::savingRefusesANoteWithoutText()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    TNoteManage notes(c);
    const QDateTime at(QDate(2008, 5, 1), QTime(9, 30, 5));
    const QDate from(2008, 5, 2);
    const QDate to(2008, 5, 3);
    QVERIFY_THROWS_EXCEPTION(
        SilentAbort, notes.SaveNote(TNoteManage::MakeNote("admin", " \r\n\t", at, true, from, to)));
    QCOMPARE(ledger.prompter().texts(), QStringList{c.SystemMessage("NoteIsNull")});
    QCOMPARE(c.GetIntValue("select count(*) from NOTES"), 0);

    // Stored as typed; without the alarm the period is left out even when entered.
    const int id =
        notes.SaveNote(TNoteManage::MakeNote("admin", " Call mum\n", at, false, from, to));
    QVERIFY(id > 0);
    // The concatenation shows the text untrimmed, the date with seconds, IsAlarm '0', an empty
    // cType and a null AlarmStart even though a period was given.
    QCOMPARE(c.GetTextValue("select Notes||'|'||dDate||'|'||IsAlarm||'|'||cType||'|'||"
                            "ifnull(AlarmStart,'null') from NOTES where Id=?",
                            {id}),
             QStringLiteral(" Call mum\n|2008-05-01 09:30:05|0||null"));

    TNoteInfo alarmed = TNoteManage::MakeNote("admin", "Call mum", at, true, from, to);
    alarmed.Id = id;
    // Once the note gains an alarm, SaveNote keeps its id and stores the period as given.
    QCOMPARE(notes.SaveNote(alarmed), id);  // gaining an alarm changes the note in place
    QCOMPARE(c.GetTextValue("select AlarmStart||'/'||AlarmEnd from NOTES where Id=?", {id}),
             QStringLiteral("2008-05-02/2008-05-03"));
}

void TestNotes::listLinesAreTrimmedAndMarked()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // Padded values test FromRecord: Notes, dDate, AlarmStart and IsAlarm (" 1" counts as an
    // alarm) come back trimmed, cUserName does not.
    ledger.exec(
        "insert into NOTES(Notes,dDate,cType,IsAlarm,AlarmStart,AlarmEnd,cUserName) "
        "values(' Pay rent ','2008-05-01 10:00:00 ','',' 1','2008-05-03 ','2008-05-05',"
        "'admin ')");
    ledger.exec(
        "insert into NOTES(Notes,dDate,cType,IsAlarm,cUserName) "
        "values('Milk','2008-05-02 10:00:00','','0','admin')");
    auto rows = c.GetQuery("select * from NOTES order by Id");
    QVERIFY(rows->next());
    const NoteLine alarmed = NoteLine::FromRecord(rows->record());
    QVERIFY(alarmed.Id > 0);
    QCOMPARE(alarmed.Notes, QStringLiteral("Pay rent"));
    QCOMPARE(alarmed.dDate, QStringLiteral("2008-05-01 10:00:00"));
    QVERIFY(alarmed.HasAlarm());
    // An alarmed line carries a fixed alarm mark text, while a plain line leaves both the mark and
    // AlarmStart empty.
    QCOMPARE(alarmed.AlarmMark, QStringLiteral("提醒"));
    QCOMPARE(alarmed.AlarmStart, QStringLiteral("2008-05-03"));
    QCOMPARE(alarmed.cUserName, QStringLiteral("admin "));
    QVERIFY(rows->next());
    const NoteLine plain = NoteLine::FromRecord(rows->record());
    QVERIFY(!plain.HasAlarm());
    QCOMPARE(plain.AlarmMark, QString());
    QCOMPARE(plain.AlarmStart, QString());
}

void TestNotes::searchesCoverWholeDaysAndKeywords()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    TNoteManage notes(c);
    notes.AddNote(note("April fool", "2008-04-30 23:59:59"));
    notes.AddNote(note("First of May", "2008-05-01 00:00:00"));
    notes.AddNote(note("Late night, 100% done", "2008-05-31 23:59:59"));
    notes.AddNote(note("June", "2008-06-01 00:00:00"));
    notes.AddNote(note("Bob's note", "2008-05-10 12:00:00", {}, {}, "bob"));
    const QDate from(2008, 5, 1);
    const QDate to(2008, 5, 31);
    // Whole days: 04-30 23:59:59 and 06-01 00:00:00 fall outside, 05-31 23:59:59 inside; newest
    // first, and Bob's note is excluded.
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, "", false, from, to)),
             (QStringList{"Late night, 100% done", "First of May"}));
    // The keyword is trimmed before matching.
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, " night ", false, from, to)),
             QStringList{"Late night, 100% done"});
    // "0%" matches only the literal text and "_" matches nothing, so % and _ are not treated as
    // wildcards.
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, "0%", false, from, to)),
             QStringList{"Late night, 100% done"});
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, "_", false, from, to)), QStringList{});
    // All returns every note of admin across all dates: four, without Bob's.
    QCOMPARE(found(c, NoteSearch::All("admin")).size(), 4);
}

void TestNotes::alarmSearchMeetsTheRange()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    TNoteManage notes(c);
    notes.AddNote(note("starts inside", "2008-05-02 08:00:00", "2008-05-20", "2008-06-20"));
    notes.AddNote(note("running on the first day", "2008-05-03 08:00:00", "2008-04-20", "2008-05-10"));
    notes.AddNote(note("over before", "2008-05-04 08:00:00", "2008-04-01", "2008-05-09"));
    notes.AddNote(note("starts after", "2008-05-05 08:00:00", "2008-06-01", "2008-06-02"));
    notes.AddNote(note("no alarm", "2008-05-06 08:00:00"));
    const QDate from(2008, 5, 1);
    const QDate to(2008, 5, 31);
    const QDate alarmFrom(2008, 5, 10);
    const QDate alarmTo(2008, 5, 25);
    // For the range 05-10 to 05-25, alarms that overlap are kept (05-20..06-20 and 04-20..05-10,
    // which ends on the first day); 04-01..05-09, one starting 06-01 and the note without an alarm
    // are not; the later dDate comes first.
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, "", true, alarmFrom, alarmTo)),
             (QStringList{"running on the first day", "starts inside"}));
    QCOMPARE(found(c, NoteSearch::Find("admin", from, to, "inside", true, alarmFrom, alarmTo)),
             QStringList{"starts inside"});
}

void TestNotes::reminderShowsTodaysAlarms()
{
    FixedClock clock(2008, 5, 10);
    TestLedger ledger;
    ledger.logIn("admin");
    auto& c = ledger.controller();
    TNoteManage notes(c);
    notes.AddNote(note("yesterday to tomorrow", "2008-05-02 08:00:00", "2008-05-09", "2008-05-11"));
    notes.AddNote(note("ended yesterday", "2008-05-01 08:00:00", "2008-05-01", "2008-05-09"));
    notes.AddNote(note("starts today", "2008-05-01 07:00:00", "2008-05-10", "2008-05-10"));
    notes.AddNote(note("tomorrow", "2008-05-03 08:00:00", "2008-05-11", "2008-05-12"));
    notes.AddNote(note("someone else's", "2008-05-03 08:00:00", "2008-05-10", "2008-05-12", "bob"));
    notes.AddNote(note("a long note that goes on and on beyond the cut", "2008-05-04 08:00:00", "2008-05-10", "2008-05-20"));
    // On 05-10 the alarms of admin that cover today are "yesterday to tomorrow", "starts today"
    // and the long note, giving 3; Show returns true and raises one notice.
    QVERIFY(NoteReminder(c).Show());
    const auto& shown = ledger.prompter().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, RecordingPrompter::Kind::Notice);
    QCOMPARE(shown[0].caption, TextFormat::format(c.SystemMessage("NotesPrompt"), {3}));
    // Lines follow ascending dDate, are numbered "n." and end in "..." and CRLF; the long note is
    // cut to 28 characters, "a long note that goes on and".
    QCOMPARE(shown[0].text, QStringLiteral("1.starts today...\r\n"
                                           "2.yesterday to tomorrow...\r\n"
                                           "3.a long note that goes on and...\r\n"));
    clock.set(QDateTime(QDate(2008, 6, 1), QTime(9, 0)));
    // By 06-01 no alarm covers the day, so Show returns false and no new notice is added.
    QVERIFY(!NoteReminder(c).Show());
    QCOMPARE(ledger.prompter().shown().size(), 1);
}

void TestNotes::reminderCutsLinesByLanguage()
{
    TestLedger ledger("Chinese.lan");
    ledger.logIn("admin");
    // The second login reads the updated language option, so the reminder uses the Chinese layout.
    ledger.exec("update OPTIONS set cLanuage='Chinese' where cUserName='admin'");
    ledger.logIn("admin");
    TNoteManage(ledger.controller()).AddNote(note("一二三四五六七八九十一二三四五六", "2008-05-02 08:00:00", "2008-05-10", "2008-05-10"));
    // Build returns the notice for a given day without showing it.
    const auto notice = NoteReminder(ledger.controller()).Build(QDate(2008, 5, 10));
    QCOMPARE(notice.count, 1);
    // Chinese lines use "、" after the number, and the sixteen-character note is cut to fourteen
    // characters.
    QCOMPARE(notice.text, QStringLiteral("1、一二三四五六七八九十一二三四...\r\n"));
}

QTEST_GUILESS_MAIN(TestNotes)
#include "test_notes.moc"
