/*
 * Keeps one token bucket per key in a map guarded by one mutex. Allow refills the key's bucket
 * from the time elapsed, capped at burst, then takes a token. New keys start full; when the map
 * has reached maxKeys, buckets that are full again are dropped first.
 */
#include "ratelimiter.h"

#include <algorithm>

// perMinute 120 gives 2 tokens a second; a burst below 1 counts as 1.
RateLimiter::RateLimiter(int perMinute, int burst, std::size_t maxKeys)
    : m_perSecond(perMinute / 60.0),
      m_burst(std::max(burst, 1)),
      m_maxKeys(std::max<std::size_t>(maxKeys, 1))
{
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now)
{
    if (m_perSecond <= 0)
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_buckets.find(key);
    if (found == m_buckets.end()) {
        if (m_buckets.size() >= m_maxKeys)
            forgetFull(now);
        // Still full of busy keys (a flood of invented names): start afresh
        // rather than refuse everybody.
        if (m_buckets.size() >= m_maxKeys)
            m_buckets.clear();
        found = m_buckets.emplace(key, Bucket{m_burst, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket, now);
    bucket.last = now;
    // With 0.5 tokens per second and half a token left, a call one second later refills to 1.0 and
    // is allowed.
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::Keys() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buckets.size();
}

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const
{
    // A clock that went back gives negative seconds, clamped to no refill at all.
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    return std::min(m_burst, bucket.tokens + std::max(seconds, 0.0) * m_perSecond);
}

void RateLimiter::forgetFull(Clock::time_point now)
{
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if (refilled(it->second, now) >= m_burst)
            it = m_buckets.erase(it);
        else
            ++it;
    }
}
