#include "syncconnectionpool.h"

#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <stdexcept>

namespace {

// A connection that rested longer than this is asked whether its server is
// still there before it serves a request (a restarted server drops them all).
constexpr auto kIdleCheck = std::chrono::seconds(2);
constexpr auto kWaitForConnection = std::chrono::seconds(30);

// Connection names are global to the process, which may hold several stores.
std::atomic<unsigned long> s_serial{0};

}  // namespace

SyncConnectionPool::SyncConnectionPool(std::string prefix, Opener opener, int maxOpen,
                                       bool checkIdle)
    : m_prefix(std::move(prefix)),
      m_opener(std::move(opener)),
      m_maxOpen(maxOpen < 1 ? 1 : maxOpen),
      m_checkIdle(checkIdle)
{
}

SyncConnectionPool::~SyncConnectionPool()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Idle& idle : m_idle)
        idle.connection->database().driver()->moveToThread(QThread::currentThread());
    m_idle.clear();
}

SyncConnectionPool::Lease::Lease(SyncConnectionPool* pool,
                                 std::unique_ptr<SyncConnection> connection)
    : m_pool(pool), m_connection(std::move(connection))
{
}

SyncConnectionPool::Lease::Lease(Lease&& other) noexcept
    : m_pool(other.m_pool), m_connection(std::move(other.m_connection)), m_broken(other.m_broken)
{
    other.m_pool = nullptr;
}

SyncConnectionPool::Lease::~Lease()
{
    if (m_pool)
        m_pool->release(std::move(m_connection), m_broken);
}

SyncConnectionPool::Lease SyncConnectionPool::Acquire()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        const bool free = m_freed.wait_for(
            lock, kWaitForConnection, [this] { return !m_idle.empty() || m_open < m_maxOpen; });
        if (!free)
            throw std::runtime_error("no store connection became free");
        if (!m_idle.empty()) {
            Idle idle = std::move(m_idle.back());
            m_idle.pop_back();
            lock.unlock();
            idle.connection->database().driver()->moveToThread(QThread::currentThread());
            const bool rested = std::chrono::steady_clock::now() - idle.since > kIdleCheck;
            if (!m_checkIdle || !rested || idle.connection->Answers())
                return Lease(this, std::move(idle.connection));
            release(std::move(idle.connection), true);
            lock.lock();
            continue;
        }
        ++m_open;
        const QString name = QString::fromStdString(m_prefix + "-" + std::to_string(++s_serial));
        lock.unlock();
        std::string error;
        if (m_opener(name, error))
            return Lease(this,
                         std::make_unique<SyncConnection>(QSqlDatabase::database(name, false)));
        {
            // Closes and forgets what the opener added.
            SyncConnection failed(QSqlDatabase::database(name, false));
        }
        lock.lock();
        --m_open;
        m_freed.notify_one();
        throw std::runtime_error("cannot connect to the store: " + error);
    }
}

void SyncConnectionPool::release(std::unique_ptr<SyncConnection> connection, bool broken)
{
    if (broken || !connection->database().isOpen()) {
        connection.reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_open;
        m_freed.notify_one();
        return;
    }
    connection->FinishStatements();
    connection->database().driver()->moveToThread(nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle.push_back({std::move(connection), std::chrono::steady_clock::now()});
    m_freed.notify_one();
}
