#pragma once

#include <QMetaType>
#include <QString>

// One note of a user's notebook. Dates are "yyyy-mm-dd hh:nn:ss" for the note
// and "yyyy-mm-dd" for the alarm period, which only a note with an alarm has.
struct TNoteInfo {
    QString cUserName;
    QString AlarmStart;
    QString Notes;
    QString dDate;
    int Id = 0;
    bool IsAlarm = false;
    QString AlarmEnd;
    QString cType;
};

Q_DECLARE_METATYPE(TNoteInfo)
