#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (a client address, an account name): each key may make
// `burst` requests at once and then `perMinute` a minute on average. The
// buckets live in this process only; keys that are full again are forgotten
// so that the table stays small however many keys pass by. Thread-safe.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0: every request is allowed.
    RateLimiter(int perMinute, int burst, std::size_t maxKeys = 100000);

    // Takes one token of `key`'s bucket; false when there is none left.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    std::size_t Keys() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetFull(Clock::time_point now);

    const double m_perSecond;
    const double m_burst;
    const std::size_t m_maxKeys;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};
