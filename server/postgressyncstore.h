#pragma once

#include "syncstore.h"
#include "syncstoreaddress.h"

// The store in a PostgreSQL database that several server processes, on several
// machines, share. Transactions run at READ COMMITTED; an upload holds its
// account's row (SELECT ... FOR UPDATE) while it dates, stores and prunes, so
// two uploads of one account at the same moment are dated one after the other,
// and starting servers create or migrate the tables one at a time (an
// advisory lock).
class PostgresSyncStore : public SyncStore {
public:
    PostgresSyncStore(const SyncStoreAddress& address, std::string password, Limits limits);

protected:
    bool connect(const QString& name, std::string& error) override;
    const char* beginWrite() const override { return "BEGIN"; }
    std::vector<std::string> schemaLock() const override;
    std::vector<std::string> createTables() const override;
    const char* lockAccount() const override
    {
        return "SELECT id FROM accounts WHERE id = ? FOR UPDATE";
    }

private:
    const SyncStoreAddress m_address;
    const std::string m_password;
};
