#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "syncconnection.h"

// The store's Qt Sql connections, shared by the serving threads. A Qt Sql
// connection belongs to one thread: a lease pulls an idle connection into the
// calling thread and its end pushes it back to no thread, so a connection is
// only ever used by the thread that holds it. At most `maxOpen` connections are
// open at once (a shared database server has a connection budget); a caller
// waits for a free one, and the waiters are served in the order they came. A
// connection that failed is closed, never handed out again, so a database that
// went away and came back is reached afresh.
class SyncConnectionPool {
public:
    // Adds and opens the connection `name` in the calling thread; false with `error`.
    using Opener = std::function<bool(const QString& name, std::string& error)>;

    SyncConnectionPool(std::string prefix, Opener opener, int maxOpen, bool checkIdle);
    ~SyncConnectionPool();
    SyncConnectionPool(const SyncConnectionPool&) = delete;
    SyncConnectionPool& operator=(const SyncConnectionPool&) = delete;

    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SyncConnection& connection() { return *m_connection; }
        // The connection failed: close it instead of keeping it.
        void discard() { m_broken = true; }

    private:
        friend class SyncConnectionPool;
        Lease(SyncConnectionPool* pool, std::unique_ptr<SyncConnection> connection);
        SyncConnectionPool* m_pool;
        std::unique_ptr<SyncConnection> m_connection;
        bool m_broken = false;
    };

    // Throws std::runtime_error when no connection can be opened in time.
    Lease Acquire();
    // Callers waiting for a connection now.
    int Waiting();

private:
    struct Idle {
        std::unique_ptr<SyncConnection> connection;
        std::chrono::steady_clock::time_point since;
    };
    // A caller waiting for a connection: handed one, or let open one.
    struct Waiter {
        std::condition_variable woken;
        std::unique_ptr<SyncConnection> connection;
        bool mayOpen = false;
    };
    // Opens a new connection in a place already counted in m_open (`lock`
    // held on entry, let go on return).
    Lease open(std::unique_lock<std::mutex>& lock);
    // After a connection closed: the longest waiter may open one (lock held).
    void letNextOpen();
    void release(std::unique_ptr<SyncConnection> connection, bool broken);

    const std::string m_prefix;
    const Opener m_opener;
    const int m_maxOpen;
    const bool m_checkIdle;
    std::mutex m_mutex;
    std::deque<Waiter*> m_waiters;  // first come, first served
    std::vector<Idle> m_idle;
    int m_open = 0;
};
