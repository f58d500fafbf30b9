#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "stdsoap2.h"

class SyncService;

// The threads that serve accepted connections, kept for the next connection
// when one is served: starting a thread and copying the listener's gSOAP
// context for every connection cost a fifth of a busy server's time (the
// thread's stack, the context's buffers mapped and unmapped each time). A
// connection handed over goes to an idle worker, or to a new one when all are
// busy, up to `maxWorkers`; beyond that it waits for the next worker free, in
// the order connections came. (Few workers keep few threads competing for the
// processors, so a busy server answers each request sooner; a slow client
// holds its worker, though, until it is dropped.) A worker idle for a minute
// ends.
class ConnectionWorkers {
public:
    // `makeService` runs on the handing thread (it copies the listener's
    // context, which only that thread touches); `serve` runs on a worker with
    // the worker's own service and the accepted socket, and closes it.
    using MakeService = std::function<SyncService*()>;
    using Serve = std::function<void(SyncService& service, SOAP_SOCKET socket)>;

    ConnectionWorkers(MakeService makeService, Serve serve, int maxWorkers,
                      std::chrono::seconds idleLife = std::chrono::seconds(60));
    // Serves what was handed over, then ends every worker.
    ~ConnectionWorkers();
    ConnectionWorkers(const ConnectionWorkers&) = delete;
    ConnectionWorkers& operator=(const ConnectionWorkers&) = delete;

    void Hand(SOAP_SOCKET socket);

private:
    void work(std::unique_ptr<SyncService> service);

    const MakeService m_makeService;
    const Serve m_serve;
    const int m_maxWorkers;
    const std::chrono::seconds m_idleLife;
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::condition_variable m_ended;
    std::deque<SOAP_SOCKET> m_waiting;
    int m_idle = 0;
    int m_workers = 0;
    bool m_stopping = false;
};
