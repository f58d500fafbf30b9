#pragma once

#include <string>

#include "ratelimiter.h"

// The per-address and per-account request rates, checked before a request
// reaches the store. Limits hold per process: several processes behind one
// proxy each keep their own buckets.
class RequestGate {
public:
    // A rate of 0 a minute leaves that key unlimited.
    RequestGate(int addressPerMinute, int addressBurst, int accountPerMinute, int accountBurst);

    // False when `address` or the (trimmed) `account` has used up its rate.
    bool Admit(const std::string& address, const std::string& account);

private:
    RateLimiter m_addresses;
    RateLimiter m_accounts;
};
