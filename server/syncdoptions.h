#pragma once

#include <cstdint>
#include <string>

// The command line of ledgerwick-syncd.
struct SyncdOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (written to portFile)
    std::string store = "ledgerwick-syncd.db";
    // (store: sqlite:PATH, PATH or postgresql://...) The file holding the
    // PostgreSQL password, and how many store connections one process opens.
    std::string storePasswordFile;
    int storeConnections = 16;
    std::string certFile;  // with keyFile: HTTPS
    std::string keyFile;
    std::string portFile;  // the bound port is written here once serving
    int keepUploads = 10;  // per account; older uploads are dropped
    std::int64_t maxUploadBytes = 256LL * 1024 * 1024;
    int timeoutSeconds = 60;      // receive and send limit per connection
    int maxConnections = 32;      // served at once
    int hashIterations = 100000;  // PBKDF2 rounds for new password hashes
    bool help = false;

    // False with `error` for an unknown option or a bad value.
    bool Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
};
