/*
 * Builds the statements the notebook lists notes with. Each is a text with ? placeholders plus the
 * values bound to them in the same order, so every clause is appended together with its values. A
 * keyword becomes a LIKE pattern with its wildcard characters escaped.
 */
#include "notes/notesearch.h"

#include "core/datetext.h"

namespace {

// Backslashes are doubled first; otherwise the backslashes added before % and _ would be doubled
// again. For example, 5%_a becomes %5\%\_a%.
QString likePattern(const QString& keyword)
{
    QString escaped = keyword;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

NoteSearch NoteSearch::All(const QString& userName)
{
    return {QStringLiteral("select * from NOTES where cUserName=? order by dDate desc"),
            {userName}};
}

NoteSearch NoteSearch::Find(const QString& userName, const QDate& from, const QDate& to,
                            const QString& keyword, bool onlyAlarm, const QDate& alarmFrom,
                            const QDate& alarmTo)
{
    // Note dates carry a time of day: everything before the day after `to` counts.
    NoteSearch search;
    search.sql = QStringLiteral("select * from NOTES where cUserName=? and dDate between ? and ?");
    search.values = {userName, DateText::fromDate(from), DateText::fromDate(to.addDays(1))};
    const QString trimmed = keyword.trimmed();
    if (!trimmed.isEmpty()) {
        search.sql += QStringLiteral(" and Notes like ? escape '\\'");
        search.values.append(likePattern(trimmed));
    }
    if (onlyAlarm) {
        const QString start = DateText::fromDate(alarmFrom);
        search.sql += QStringLiteral(
            " and IsAlarm='1' and ((AlarmStart>=? and AlarmStart<=?) "
            "or (? between AlarmStart and AlarmEnd))");
        // The alarm range's first day fills two placeholders, the lower start bound and the
        // running-on test, matching the three placeholders in order.
        search.values << start << DateText::fromDate(alarmTo) << start;
    }
    search.sql += QStringLiteral(" order by dDate desc");
    return search;
}
