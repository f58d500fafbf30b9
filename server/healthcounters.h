#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What the health line reports, counted since the server started. Every field
// may be bumped from any connection's thread.
struct HealthCounters {
    std::atomic<std::int64_t> requests{0};  // requests that arrived (HEAD included)
    std::atomic<std::int64_t> errors{0};    // answered with a fault (bad request, store failure)
    std::atomic<std::int64_t> refused{0};   // beyond a rate or the connection limit
    std::atomic<std::int64_t> dropped{0};   // cut off for being too slow
    std::atomic<std::int64_t> bytesIn{0};
    std::atomic<std::int64_t> bytesOut{0};

    // "health: requests=... open=N", one line without its end.
    std::string Line(int openConnections) const;
};
