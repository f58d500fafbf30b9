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
    int timeoutSeconds = 60;           // longest wait for any single read or write
    int maxConnections = 64;           // served at once; more are refused with 503 at once
    int workers = 0;                   // requests worked on at once, the rest wait in
                                       // order (0: as many as maxConnections)
    int hashIterations = 100000;       // PBKDF2 rounds for new password hashes
    std::int64_t maxRequestBytes = 0;  // 0: what the largest upload needs
    int requestSeconds = 30;           // a request's (and a reply's) time before ...
    std::int64_t minRate = 16 * 1024;  // ... one more second per this many bytes
    int addressRate = 600;             // requests a minute per client address (0: no limit)
    int addressBurst = 120;
    int accountRate = 120;  // requests a minute per account (0: no limit)
    int accountBurst = 30;
    std::string trustedProxy;  // whose X-Forwarded-For names the client
    int healthSeconds = 60;    // health line interval on standard error (0: none)
    bool help = false;

    // False with `error` for an unknown option or a bad value.
    bool Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
    // The largest request read: maxRequestBytes, or room for the largest upload
    // (base64 grows by a third) and its envelope.
    std::int64_t RequestLimit() const;
};
