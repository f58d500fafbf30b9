#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// A statement that lists notes of the notebook, with its values: all of a user's
// notes, or those a search found. Newest first.
struct NoteSearch {
    QString sql;
    QVariantList values;

    // Every note of the user.
    static NoteSearch All(const QString& userName);
    // The user's notes dated from `from` through the whole of `to`, containing the
    // keyword when one is given (letter case aside, % and _ taken literally). With
    // `onlyAlarm`, only notes whose alarm period meets [alarmFrom, alarmTo]: it
    // starts inside that range or is running on its first day.
    static NoteSearch Find(const QString& userName, const QDate& from, const QDate& to,
                           const QString& keyword, bool onlyAlarm, const QDate& alarmFrom,
                           const QDate& alarmTo);
};
