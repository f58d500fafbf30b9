#pragma once

#include "core/clock.h"

// The machine's local time.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
};
