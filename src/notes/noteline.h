#pragma once

#include <QMetaType>
#include <QString>

class QSqlRecord;

// One line of the notebook list, read from a row of NOTES: every text trimmed but
// the owner's, and the alarm mark. The mark is the same word in every language, as
// the list has always shown it.
struct NoteLine {
    int Id = 0;
    QString Notes;
    QString dDate;
    QString cType;
    QString IsAlarm;
    QString AlarmMark;
    QString AlarmStart;
    QString AlarmEnd;
    QString cUserName;

    static NoteLine FromRecord(const QSqlRecord& row);
    bool HasAlarm() const { return IsAlarm == QLatin1String("1"); }
};

Q_DECLARE_METATYPE(NoteLine)
