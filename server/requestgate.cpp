#include "requestgate.h"

RequestGate::RequestGate(int addressPerMinute, int addressBurst, int accountPerMinute,
                         int accountBurst)
    : m_addresses(addressPerMinute, addressBurst), m_accounts(accountPerMinute, accountBurst)
{
}

bool RequestGate::Admit(const std::string& address, const std::string& account)
{
    if (!m_addresses.Allow(address))
        return false;
    // Installations send the name trimmed, but a caller may not: one account, one bucket.
    const auto first = account.find_first_not_of(" \t\r\n");
    const auto last = account.find_last_not_of(" \t\r\n");
    const std::string name =
        first == std::string::npos ? std::string() : account.substr(first, last - first + 1);
    return m_accounts.Allow(name);
}
