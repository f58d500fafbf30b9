#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "healthcounters.h"
#include "syncdoptions.h"

class ConnectionWorkers;
class RequestGate;
class SyncService;
class SyncStore;

// Listens on the configured address and serves the connections on threads kept
// from one connection to the next (ConnectionWorkers), at most maxConnections at
// a time: one more is answered "503 Service Unavailable" at once and closed, so
// a client never waits in a queue it cannot see. With --workers fewer threads
// work at once and the accepted connections wait their turn in order. Each
// connection is held to its deadline (ConnectionWatch) and each
// request to the rates (RequestGate). A malformed request is answered with a
// SOAP fault and ends only its own connection. A health line goes to standard
// error every healthSeconds.
class SyncDaemon {
public:
    SyncDaemon(const SyncdOptions& options, SyncStore& store);
    ~SyncDaemon();

    // Binds and, for HTTPS, loads the certificate and key; false with `error`.
    bool Start(std::string& error);
    // The port actually bound (useful with --port 0).
    int Port() const { return m_port; }
    // Accepts and serves until Stop() is called (from a signal handler too).
    void Run();
    static void Stop();

private:
    void serveConnection(SyncService& connection, int socket);
    void serveRequest(SyncService& connection, const class ConnectionWatch& watch);
    std::string clientAddress(struct soap* soap, const class ConnectionWatch& watch) const;
    void refuseBusy(struct soap* soap);
    // The health line when its interval has passed, or at once.
    void reportHealth(bool atOnce = false);

    const SyncdOptions& m_options;
    SyncStore& m_store;
    std::unique_ptr<RequestGate> m_gate;
    SyncService* m_listener = nullptr;
    std::unique_ptr<ConnectionWorkers> m_workers;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_active = 0;
    HealthCounters m_health;
    std::chrono::steady_clock::time_point m_lastHealth;
    static std::atomic_bool s_stop;
};
