/*
 * Stores, reads, changes and deletes rows of the NOTES table through the controller's statements.
 * SaveNote chooses between AddNote and ModifyNote. ModifyNote updates in place only for a note
 * with an alarm; otherwise it goes through Replace, which deletes and re-adds the note inside one
 * transaction, and ClearAlarm takes the same path. FindNote is the single reader, shared by
 * GetNote, ClearAlarm and the unchanged-note check.
 */
#include "notes/tnotemanage.h"

#include "core/datetext.h"
#include "core/silentabort.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"

namespace {
// IsAlarm is stored as the text 1 or 0; FindNote reads it back trimmed and compares it with 1.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

TNoteManage::TNoteManage(TSystemController& controller) : TBaseMaintainClass(controller) {}

TNoteInfo TNoteManage::MakeNote(const QString& owner, const QString& text, const QDateTime& date,
                                bool alarm, const QDate& alarmStart, const QDate& alarmEnd)
{
    TNoteInfo note;
    note.cUserName = owner;
    note.Notes = text;
    note.dDate = DateText::fromDateTime(date);
    note.IsAlarm = alarm;
    if (alarm) {
        note.AlarmStart = DateText::fromDate(alarmStart);
        note.AlarmEnd = DateText::fromDate(alarmEnd);
    }
    return note;
}

int TNoteManage::SaveNote(const TNoteInfo& note)
{
    // Text made only of spaces or line breaks counts as empty. After the warning, the thrown
    // SilentAbort ends the caller's command.
    if (note.Notes.trimmed().isEmpty()) {
        m_controller.ShowWarn(m_controller.SystemMessage(QStringLiteral("NoteIsNull")));
        throw SilentAbort();
    }
    if (note.Id == 0) {
        return AddNote(note);
    }
    // Saving a note as it stands changes nothing: without an alarm a change would
    // otherwise store it anew under a new number.
    return IsStoredAsItStands(note) ? note.Id : ModifyNote(note);
}

bool TNoteManage::IsStoredAsItStands(const TNoteInfo& note)
{
    const std::optional<TNoteInfo> stored = FindNote(note.Id);
    // A note that no longer exists compares unequal and goes on to ModifyNote. The alarm dates
    // count only when the note has an alarm; kind and owner are not compared.
    return stored && stored->Notes == note.Notes && stored->dDate == note.dDate &&
           stored->IsAlarm == note.IsAlarm &&
           (!note.IsAlarm ||
            (stored->AlarmStart == note.AlarmStart && stored->AlarmEnd == note.AlarmEnd));
}

int TNoteManage::AddNote(const TNoteInfo& note)
{
    if (note.IsAlarm) {
        m_controller.ExecuteSQL(
            QStringLiteral("insert into NOTES(Notes,dDate,cType,IsAlarm,AlarmStart,AlarmEnd,"
                           "cUserName) values(?,?,?,?,?,?,?)"),
            {note.Notes, note.dDate, note.cType, flag(true), note.AlarmStart, note.AlarmEnd,
             note.cUserName});
    } else {
        // The alarm columns are left out, so any alarm period still carried in the note is not
        // written.
        m_controller.ExecuteSQL(
            QStringLiteral("insert into NOTES(Notes,dDate,cType,IsAlarm,cUserName) "
                           "values(?,?,?,?,?)"),
            {note.Notes, note.dDate, note.cType, flag(false), note.cUserName});
    }
    // last_insert_rowid gives the row id of the latest insert made over this connection, read
    // right after the insert above.
    return m_controller.GetIntValue(QStringLiteral("select last_insert_rowid()"));
}

bool TNoteManage::DeleteNote(int id)
{
    return m_controller.ExecuteSQL(QStringLiteral("delete from NOTES where Id=?"), {id});
}

TNoteInfo TNoteManage::GetNote(int id)
{
    return FindNote(id).value_or(TNoteInfo());
}

std::optional<TNoteInfo> TNoteManage::FindNote(int id)
{
    TNoteInfo note;
    auto query = m_controller.GetQuery(
        QStringLiteral("select dDate,Notes,IsAlarm,AlarmStart,AlarmEnd,cUserName from NOTES "
                       "where Id=?"),
        {id});
    // Only the first matching row is read, and the values are taken by the column order of the
    // select above; Id and cType stay unset.
    if (query->next()) {
        note.dDate = query->value(0).toString();
        note.Notes = query->value(1).toString();
        note.IsAlarm = query->value(2).toString().trimmed() == QLatin1String("1");
        note.AlarmStart = query->value(3).toString();
        note.AlarmEnd = query->value(4).toString();
        note.cUserName = query->value(5).toString();
        return note;
    }
    return std::nullopt;
}

int TNoteManage::ModifyNote(const TNoteInfo& note)
{
    if (!note.IsAlarm) {
        return Replace(note.Id, note);
    }
    m_controller.ExecuteSQL(
        QStringLiteral("update NOTES set Notes=?,dDate=?,cType=?,IsAlarm=?,AlarmStart=?,"
                       "AlarmEnd=? where Id=?"),
        {note.Notes, note.dDate, note.cType, flag(true), note.AlarmStart, note.AlarmEnd, note.Id});
    return note.Id;
}

int TNoteManage::ClearAlarm(int id)
{
    std::optional<TNoteInfo> note = FindNote(id);
    if (!note) {
        return 0;
    }
    // AlarmStart and AlarmEnd still hold the old period here; AddNote's branch without an alarm
    // drops them.
    note->IsAlarm = false;
    return Replace(id, *note);
}

int TNoteManage::Replace(int id, const TNoteInfo& note)
{
    // Delete and insert together, so that a failure never loses the note.
    StoreTransaction transaction(m_controller.Connection());
    DeleteNote(id);
    const int newId = AddNote(note);
    // Commit is reached only after both steps return; a throw from either step leaves the
    // transaction uncommitted.
    transaction.Commit();
    return newId;
}
