#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

#include "ledger/tbasemaintainclass.h"
#include "notes/tnoteinfo.h"

// The note operations. A note without an alarm keeps its alarm columns empty;
// taking the alarm away from a note therefore stores it anew, under a new Id.
class TNoteManage : public TBaseMaintainClass {
public:
    explicit TNoteManage(TSystemController& controller);

    // A note as the user enters it: the date and the alarm period written in the
    // store's forms, no alarm period without an alarm, no kind.
    static TNoteInfo MakeNote(const QString& owner, const QString& text, const QDateTime& date,
                              bool alarm, const QDate& alarmStart, const QDate& alarmEnd);

    // Stores a new note (Id 0) or changes the note Id; returns the Id it is kept
    // under. A note without text is refused with NoteIsNull and the command is
    // abandoned (SilentAbort). A change that leaves the note as it is stored
    // writes nothing.
    int SaveNote(const TNoteInfo& note);

    // Stores the note; returns its new Id.
    int AddNote(const TNoteInfo& note);
    bool DeleteNote(int id);
    // The stored note (its kind left empty and its Id not set); Id 0 and empty
    // fields when there is none.
    TNoteInfo GetNote(int id);
    // With an alarm the row is updated in place; without one it is stored anew
    // (the returned Id is then a new one).
    int ModifyNote(const TNoteInfo& note);
    // Keeps the note's text and date without its alarm, under a new Id.
    int ClearAlarm(int id);

private:
    std::optional<TNoteInfo> FindNote(int id);
    // The note `note.Id` holds exactly this text, date and alarm.
    bool IsStoredAsItStands(const TNoteInfo& note);
    // Stores the note anew in place of the note `id`.
    int Replace(int id, const TNoteInfo& note);
};
