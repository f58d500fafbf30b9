#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "syncdoptions.h"

class SyncService;
class SyncStore;

// Listens on the configured address and serves every connection on a thread of
// its own, at most maxConnections at a time, each with receive and send limits.
// A malformed request is answered with a SOAP fault and ends only its own
// connection.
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
    void serveConnection(SyncService* connection);

    const SyncdOptions& m_options;
    SyncStore& m_store;
    SyncService* m_listener = nullptr;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_active = 0;
    static std::atomic_bool s_stop;
};
