#pragma once

#include "core/clock.h"

// A clock standing at a set moment; installs itself for its lifetime.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& moment);
    FixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    ~FixedClock() override;

    QDateTime now() const override { return m_moment; }
    void set(const QDateTime& moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};
