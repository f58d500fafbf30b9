/*
 * Puts a per-connection deadline on a gSOAP context. The constructor swaps in its own receive,
 * send and header callbacks, saving the old ones and soap->user, and the destructor restores them,
 * so the watch must outlive every transfer on that context. Each direction may take a grace period
 * plus bytes moved divided by the minimum rate, counted from its first call, and every blocking
 * wait is cut to what remains. Byte counts also go to the shared health counters.
 */
#include "connectionwatch.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "healthcounters.h"

namespace {

// Replies are written in pieces of this size so that a reader that drains them
// slowly meets its deadline between pieces, not only after a whole buffer.
const std::size_t SendPiece = 16 * 1024;

}  // namespace

// minRate and idleSeconds are raised to at least 1, keeping the division in secondsLeft and every
// wait positive.
ConnectionWatch::ConnectionWatch(struct soap* soap, int graceSeconds, std::int64_t minRate,
                                 int idleSeconds, HealthCounters& health)
    : m_soap(soap),
      m_grace(graceSeconds),
      m_minRate(double(std::max<std::int64_t>(minRate, 1))),
      m_idle(std::max(idleSeconds, 1)),
      m_health(health),
      m_receive(soap->frecv),
      m_send(soap->fsend),
      m_parseHeader(soap->fparsehdr),
      m_previousUser(soap->user)
{
    // The static callbacks find the watch again through soap->user.
    soap->user = this;
    soap->frecv = receive;
    soap->fsend = send;
    soap->fparsehdr = parseHeader;
    soap->transfer_timeout = 0;  // the deadline here replaces it
}

ConnectionWatch::~ConnectionWatch()
{
    m_soap->frecv = m_receive;
    m_soap->fsend = m_send;
    m_soap->fparsehdr = m_parseHeader;
    m_soap->user = m_previousUser;
    // Once the watch is gone, waits fall back to the plain idle timeout.
    m_soap->recv_timeout = m_idle;
    m_soap->send_timeout = m_idle;
}

double ConnectionWatch::secondsLeft(Direction& direction)
{
    const Clock::time_point now = Clock::now();
    if (!direction.started) {
        direction.started = true;
        direction.start = now;
    }
    // With grace 10, a rate of 1000 bytes a second and 5000 bytes moved, 15 seconds are allowed;
    // after 12, 3 are left.
    const double allowed = m_grace + double(direction.bytes) / m_minRate;
    return allowed - std::chrono::duration<double>(now - direction.start).count();
}

int ConnectionWatch::waitLimit(double left) const
{
    // Rounds up and clamps to 1..idle: 0.2 seconds left waits 1, and 30 left with idle 10 waits
    // 10.
    return std::max(1, std::min(m_idle, int(std::ceil(left))));
}

std::size_t ConnectionWatch::receive(struct soap* soap, char* buffer, std::size_t length)
{
    auto* watch = static_cast<ConnectionWatch*>(soap->user);
    const double left = watch->secondsLeft(watch->m_in);
    if (left <= 0) {
        watch->m_expired = true;
        soap->errnum = ETIMEDOUT;
        return 0;
    }
    soap->recv_timeout = watch->waitLimit(left);
    const std::size_t got = watch->m_receive(soap, buffer, length);
    watch->m_in.bytes += std::int64_t(got);
    watch->m_health.bytesIn += std::int64_t(got);
    // A zero read after the deadline counts as expiry, not as the peer closing.
    if (got == 0 && watch->secondsLeft(watch->m_in) <= 0)
        watch->m_expired = true;
    return got;
}

int ConnectionWatch::send(struct soap* soap, const char* data, std::size_t length)
{
    auto* watch = static_cast<ConnectionWatch*>(soap->user);
    while (length > 0) {
        const double left = watch->secondsLeft(watch->m_out);
        if (left <= 0) {
            watch->m_expired = true;
            soap->errnum = ETIMEDOUT;
            return SOAP_EOF;
        }
        soap->send_timeout = watch->waitLimit(left);
        const std::size_t piece = std::min(length, SendPiece);
        const int error = watch->m_send(soap, data, piece);
        if (error != SOAP_OK)
            return error;
        // Counted only after the piece went out, so the allowance grows as the reader drains.
        watch->m_out.bytes += std::int64_t(piece);
        watch->m_health.bytesOut += std::int64_t(piece);
        data += piece;
        length -= piece;
    }
    return SOAP_OK;
}

int ConnectionWatch::parseHeader(struct soap* soap, const char* key, const char* value)
{
    auto* watch = static_cast<ConnectionWatch*>(soap->user);
    if (key && value && strcasecmp(key, "X-Forwarded-For") == 0)
        watch->m_forwardedFor = value;
    return watch->m_parseHeader(soap, key, value);
}
