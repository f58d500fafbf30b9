#include "syncconnectionpool.h"

#include <QSqlDriver>
#include <QThread>
#include <algorithm>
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
        // Nobody goes before those already waiting: a busy server otherwise
        // lets a few requests wait for ever longer while others slip in.
        if (m_waiters.empty() && !m_idle.empty()) {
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
        if (m_waiters.empty() && m_open < m_maxOpen) {
            ++m_open;
            return open(lock);
        }
        Waiter me;
        m_waiters.push_back(&me);
        if (!me.woken.wait_for(lock, kWaitForConnection,
                               [&me] { return me.connection || me.mayOpen; })) {
            m_waiters.erase(std::find(m_waiters.begin(), m_waiters.end(), &me));
            throw std::runtime_error("no store connection became free");
        }
        if (me.connection) {
            lock.unlock();
            me.connection->database().driver()->moveToThread(QThread::currentThread());
            return Lease(this, std::move(me.connection));
        }
        return open(lock);
    }
}

int SyncConnectionPool::Waiting()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_waiters.size());
}

SyncConnectionPool::Lease SyncConnectionPool::open(std::unique_lock<std::mutex>& lock)
{
    const QString name = QString::fromStdString(m_prefix + "-" + std::to_string(++s_serial));
    lock.unlock();
    std::string error;
    if (m_opener(name, error))
        return Lease(this, std::make_unique<SyncConnection>(QSqlDatabase::database(name, false)));
    {
        // Closes and forgets what the opener added.
        SyncConnection failed(QSqlDatabase::database(name, false));
    }
    lock.lock();
    --m_open;
    letNextOpen();
    throw std::runtime_error("cannot connect to the store: " + error);
}

void SyncConnectionPool::letNextOpen()
{
    if (m_waiters.empty())
        return;
    Waiter* next = m_waiters.front();
    m_waiters.pop_front();
    ++m_open;  // the place is kept for it
    next->mayOpen = true;
    next->woken.notify_one();
}

void SyncConnectionPool::release(std::unique_ptr<SyncConnection> connection, bool broken)
{
    if (broken || !connection->database().isOpen()) {
        connection.reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_open;
        letNextOpen();
        return;
    }
    connection->FinishStatements();
    connection->database().driver()->moveToThread(nullptr);
    // The longest waiter gets the connection from hand to hand. It is woken
    // with the lock held: its slot lives on its own stack, and it may not
    // return before this has let go of it.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_waiters.empty()) {
        m_idle.push_back({std::move(connection), std::chrono::steady_clock::now()});
        return;
    }
    Waiter* next = m_waiters.front();
    m_waiters.pop_front();
    next->connection = std::move(connection);
    next->woken.notify_one();
}
