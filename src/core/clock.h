#pragma once

#include <QDate>
#include <QDateTime>

// "Today" and "now" for every rule (periods, budgets, alarms, default dates).
// The application runs on the system clock; tests install a fixed one.
class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The clock in force. Never null: falls back to the system clock.
    static const Clock& current();
    // Installs a clock that the caller keeps alive; nullptr returns to the system clock.
    static void install(const Clock* clock);
};
