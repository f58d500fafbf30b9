/*
 * m_open records whether this object began a transaction itself; only then do Commit and the
 * destructor act on the connection.
 */
#include "core/storetransaction.h"

StoreTransaction::StoreTransaction(QSqlDatabase connection)
    : m_connection(connection), m_open(m_connection.transaction())
{
}

StoreTransaction::~StoreTransaction()
{
    if (m_open) {
        m_connection.rollback();
    }
}

bool StoreTransaction::Commit()
{
    if (!m_open) {
        return true;
    }
    // Cleared first, so the destructor never rolls back after a commit attempt.
    m_open = false;
    if (m_connection.commit()) {
        return true;
    }
    m_connection.rollback();
    return false;
}
