#include "connectionworkers.h"

#include <algorithm>
#include <thread>

#include "syncservice.h"

ConnectionWorkers::ConnectionWorkers(MakeService makeService, Serve serve, int maxWorkers,
                                     std::chrono::seconds idleLife)
    : m_makeService(std::move(makeService)),
      m_serve(std::move(serve)),
      m_maxWorkers(std::max(1, maxWorkers)),
      m_idleLife(idleLife)
{
}

ConnectionWorkers::~ConnectionWorkers()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_handed.notify_all();
    m_ended.wait(lock, [this] { return m_workers == 0; });
}

void ConnectionWorkers::Hand(SOAP_SOCKET socket)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting.push_back(socket);
        if (m_idle >= int(m_waiting.size()) || m_workers >= m_maxWorkers) {
            // An idle worker takes it, or the next one to finish.
            lock.unlock();
            m_handed.notify_one();
            return;
        }
        ++m_workers;
        ++m_idle;  // counted from now, so the next socket does not start another
    }
    std::unique_ptr<SyncService> service(m_makeService());
    std::thread([this, service = std::move(service)]() mutable {
        work(std::move(service));
    }).detach();
}

void ConnectionWorkers::work(std::unique_ptr<SyncService> service)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Counted as idle here: by Hand() for a new worker, below after serving.
        m_handed.wait_for(lock, m_idleLife, [this] { return m_stopping || !m_waiting.empty(); });
        --m_idle;
        if (m_waiting.empty())
            break;  // idle too long, or the service stops
        const SOAP_SOCKET socket = m_waiting.front();
        m_waiting.pop_front();
        lock.unlock();
        m_serve(*service, socket);
        lock.lock();
        ++m_idle;
    }
    lock.unlock();
    service.reset();
    lock.lock();
    --m_workers;
    m_ended.notify_all();
}
