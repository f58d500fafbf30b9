/*
 * Turns a NOTES row into a NoteLine, trimming every text but the owner's.
 */
#include "notes/noteline.h"

#include <QSqlRecord>
#include <QVariant>

namespace {
const QString alarmMark = QStringLiteral("提醒");

QString trimmedText(const QSqlRecord& row, const QString& column)
{
    return row.value(column).toString().trimmed();
}
}  // namespace

NoteLine NoteLine::FromRecord(const QSqlRecord& row)
{
    NoteLine line;
    line.Id = row.value(QStringLiteral("Id")).toInt();
    line.Notes = trimmedText(row, QStringLiteral("Notes"));
    line.dDate = trimmedText(row, QStringLiteral("dDate"));
    line.cType = trimmedText(row, QStringLiteral("cType"));
    line.IsAlarm = trimmedText(row, QStringLiteral("IsAlarm"));
    // This must stay after IsAlarm is read, because HasAlarm tests it. The mark is set only when
    // IsAlarm is exactly "1".
    line.AlarmMark = line.HasAlarm() ? alarmMark : QString();
    line.AlarmStart = trimmedText(row, QStringLiteral("AlarmStart"));
    line.AlarmEnd = trimmedText(row, QStringLiteral("AlarmEnd"));
    line.cUserName = row.value(QStringLiteral("cUserName")).toString();
    return line;
}
