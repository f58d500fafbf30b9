// ledgerwick-syncd: the synchronisation service a household hosts for its
// Ledgerwick installations.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "syncdaemon.h"
#include "syncdoptions.h"
#include "syncstore.h"
#include "syncstoreaddress.h"

namespace {

// Installed below for SIGTERM and SIGINT, so either signal calls SyncDaemon::Stop.
void onSignal(int)
{
    SyncDaemon::Stop();
}

}  // namespace

// Exit codes: 2 for bad options, a bad store address or an unreadable password file, 1 when the
// store cannot be opened or the daemon cannot start, 0 for help or after Run returns.
int main(int argc, char** argv)
{
    SyncdOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::cerr << "ledgerwick-syncd: " << error << "\n\n" << SyncdOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << SyncdOptions::Usage();
        return 0;
    }
    // With SIGPIPE ignored, a write to a socket the peer has closed fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);

    SyncStoreAddress address;
    std::string password;
    // The password file is read only when one was named; otherwise the password stays empty.
    if (!address.Parse(options.store, error) ||
        (!options.storePasswordFile.empty() &&
         !SyncStoreAddress::ReadPassword(options.storePasswordFile, password, error))) {
        std::cerr << "ledgerwick-syncd: " << error << "\n";
        return 2;
    }
    // Qt Sql finds its database drivers through the application object.
    QCoreApplication application(argc, argv);
    SyncStore::Limits limits;
    limits.keepUploads = options.keepUploads;
    limits.maxUploadBytes = options.maxUploadBytes;
    limits.hashIterations = options.hashIterations;
    limits.connections = options.storeConnections;
    const std::unique_ptr<SyncStore> store = SyncStore::Open(address, password, limits, error);
    if (!store) {
        std::cerr << "ledgerwick-syncd: cannot open the store " << address.Display() << ": "
                  << error << "\n";
        return 1;
    }
    // The store is declared before the daemon, so it is destroyed after it and outlives everything
    // the daemon runs.
    SyncDaemon daemon(options, *store);
    if (!daemon.Start(error)) {
        std::cerr << "ledgerwick-syncd: " << error << "\n";
        return 1;
    }
    std::cout << "ledgerwick-syncd: serving " << (options.certFile.empty() ? "http" : "https")
              << " on " << options.host << ":" << daemon.Port() << std::endl;
    daemon.Run();
    std::cout << "ledgerwick-syncd: stopped" << std::endl;
    return 0;
}
