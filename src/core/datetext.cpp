/*
 * Converts dates to and from the store's fixed text forms. Parsing needs two checks to pass: a
 * regex for the exact digit shape, then QDate or QDateTime for a real calendar value. The month
 * helpers give the first day of a date's month and of the following month, as text.
 */
#include "core/datetext.h"

#include <QRegularExpression>

namespace {
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

QString DateText::fromDate(const QDate& date)
{
    return date.toString(dateFormat);
}

QString DateText::fromDateTime(const QDateTime& moment)
{
    return moment.toString(dateTimeFormat);
}

std::optional<QDate> DateText::parseDate(const QString& text)
{
    // Demands exactly two-digit month and day with nothing around them. A 30th of February still
    // passes this shape, but fromString then gives an invalid date, so nothing is returned.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(text, dateFormat);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDateTime> DateText::parseDateTime(const QString& text)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime moment = QDateTime::fromString(text, dateTimeFormat);
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

QString DateText::monthStart(const QDate& date)
{
    return fromDate(QDate(date.year(), date.month(), 1));
}

QString DateText::nextMonthStart(const QDate& date)
{
    // addMonths rolls the year over, so any December date gives the first of January of the next
    // year.
    return fromDate(QDate(date.year(), date.month(), 1).addMonths(1));
}
