#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The text forms of dates in the store: "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss".
class DateText {
public:
    static QString fromDate(const QDate& date);
    static QString fromDateTime(const QDateTime& moment);
    // Strict "yyyy-mm-dd" of a real calendar day; anything else gives nothing.
    static std::optional<QDate> parseDate(const QString& text);
    // Strict "yyyy-mm-dd hh:nn:ss"; anything else gives nothing.
    static std::optional<QDateTime> parseDateTime(const QString& text);
    // The first day of the date's month and of the month after it, as texts.
    static QString monthStart(const QDate& date);
    static QString nextMonthStart(const QDate& date);
};
