#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stdsoap2.h"

struct HealthCounters;

// Holds one connection to a whole-message deadline and counts its bytes.
// gSOAP's own time-outs count per read, so a client that sends one byte a
// second would be served forever; here a request must have arrived within
// `graceSeconds` plus one second for every `minRate` bytes it carried so far,
// and the reply must leave at the same pace. A connection past its deadline
// reads as closed and is dropped without an answer.
class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Installs itself as `soap`'s reader and writer (through soap->user) for
    // as long as it lives; `idleSeconds` still bounds every single wait.
    ConnectionWatch(struct soap* soap, int graceSeconds, std::int64_t minRate, int idleSeconds,
                    HealthCounters& health);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    bool Expired() const { return m_expired; }
    std::int64_t BytesIn() const { return m_in.bytes; }
    // The request's X-Forwarded-For header, as it came (empty when there was none).
    const std::string& ForwardedFor() const { return m_forwardedFor; }

private:
    struct Direction {
        Clock::time_point start;
        bool started = false;
        std::int64_t bytes = 0;
    };
    // Seconds left before `direction`'s deadline (starting its clock); <= 0 when passed.
    double secondsLeft(Direction& direction);
    int waitLimit(double left) const;
    static std::size_t receive(struct soap* soap, char* buffer, std::size_t length);
    static int send(struct soap* soap, const char* data, std::size_t length);
    static int parseHeader(struct soap* soap, const char* key, const char* value);

    struct soap* m_soap;
    const double m_grace;
    const double m_minRate;
    const int m_idle;
    HealthCounters& m_health;
    std::size_t (*m_receive)(struct soap*, char*, std::size_t);
    int (*m_send)(struct soap*, const char*, std::size_t);
    int (*m_parseHeader)(struct soap*, const char*, const char*);
    void* m_previousUser;
    Direction m_in;
    Direction m_out;
    bool m_expired = false;
    std::string m_forwardedFor;
};
