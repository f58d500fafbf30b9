/*
 * Turns the command line into SyncdOptions fields, and derives the request size limit and the help
 * text from them. Parse builds a table from each option name to a setter closure that checks and
 * stores that option's value. Each argument is looked up in that table, written either as
 * "--name=value" or as "--name value". The first unknown name or bad value stops parsing with a
 * message, and a last cross-check requires --cert and --key together. RequestLimit reads the
 * parsed fields, so it reflects the command line only after Parse has run.
 */
#include "syncdoptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Accepts only a whole string of decimal digits within [low, high]. "12x" fails on *end, and an
// overflow fails on errno (ERANGE). The empty string is rejected first because strtoll would
// return 0 for it with *end already '\0'. On failure `value` is left untouched.
bool toInteger(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno only on error, so a stale value left by an earlier call would reject good
    // input.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool SyncdOptions::Parse(int argc, char** argv, std::string& error)
{
    using Setter = std::function<bool(const std::string&)>;
    // Each setter holds a reference to a member of this object, so the table is only usable while
    // Parse runs. The cast narrows the int64 result to the field's own type; every range given to
    // an int field in the table lies within int.
    auto integer = [](auto& field, std::int64_t low, std::int64_t high) {
        return Setter([&field, low, high](const std::string& text) {
            std::int64_t value = 0;
            if (!toInteger(text, low, high, value))
                return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            return true;
        });
    };
    // The value is stored even when it is empty and only then reported as bad, so "--host=" leaves
    // host empty and makes Parse fail.
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& value) {
            field = value;
            return !value.empty();
        });
    };
    // Ranges are inclusive. For example, --port accepts 0 (any free port), while --address-rate
    // and --account-rate accept 0 to turn the rate off.
    const std::map<std::string, Setter> setters = {
        {"--host", text(host)},
        {"--port", integer(port, 0, 65535)},
        {"--store", text(store)},
        {"--store-password-file", text(storePasswordFile)},
        {"--store-connections", integer(storeConnections, 1, 1000)},
        {"--cert", text(certFile)},
        {"--key", text(keyFile)},
        {"--port-file", text(portFile)},
        {"--keep", integer(keepUploads, 1, 1000)},
        {"--max-upload", integer(maxUploadBytes, 1024, 1024LL * 1024 * 1024)},
        {"--timeout", integer(timeoutSeconds, 1, 3600)},
        {"--connections", integer(maxConnections, 1, 4096)},
        {"--workers", integer(workers, 1, 4096)},
        {"--hash-iterations", integer(hashIterations, 1000, 10000000)},
        {"--max-request", integer(maxRequestBytes, 4096, 2LL * 1024 * 1024 * 1024)},
        {"--request-time", integer(requestSeconds, 1, 3600)},
        {"--min-rate", integer(minRate, 1, 1024LL * 1024 * 1024)},
        {"--address-rate", integer(addressRate, 0, 1000000)},
        {"--address-burst", integer(addressBurst, 1, 1000000)},
        {"--account-rate", integer(accountRate, 0, 1000000)},
        {"--account-burst", integer(accountBurst, 1, 1000000)},
        {"--trusted-proxy", text(trustedProxy)},
        {"--health-interval", integer(healthSeconds, 0, 86400)},
    };
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Help only sets the flag; parsing goes on and can still fail on a later option.
        if (name == "--help" || name == "-h") {
            help = true;
            continue;
        }
        std::string value;
        const auto equals = name.find('=');
        // "--port=8080" splits into "--port" and "8080". Without '=' the next argument is taken as
        // the value whatever it looks like: "--host --port 80" sets host to "--port" and then
        // fails on the unknown option "80". A last option with no value gets the empty string,
        // which both setter kinds reject.
        if (equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        }
        const auto setter = setters.find(name);
        if (setter == setters.end()) {
            error = "unknown option " + name;
            return false;
        }
        if (!setter->second(value)) {
            error = "bad value for " + name + ": '" + value + "'";
            return false;
        }
    }
    // Either both files are given or neither is; one alone would leave TLS half set up.
    if (certFile.empty() != keyFile.empty()) {
        error = "--cert and --key go together";
        return false;
    }
    return true;
}

// With the default 268435456-byte upload: 268435456 / 3 = 89478485 (truncated), times 4 =
// 357913940, plus 1048576 gives 358962516 bytes. The truncation and base64 padding fall a few
// bytes short of the exact encoded size, and the 1 MiB more than covers that.
std::int64_t SyncdOptions::RequestLimit() const
{
    if (maxRequestBytes > 0)
        return maxRequestBytes;
    return maxUploadBytes / 3 * 4 + 1024 * 1024;
}

// The defaults this text states are written here, not read from the fields, so a changed default
// has to be changed in both places.
std::string SyncdOptions::Usage()
{
    return "Usage: ledgerwick-syncd [options]\n"
           "\n"
           "The synchronisation service for Ledgerwick installations: it keeps the\n"
           "compressed ledgers that installations upload under their synchronisation\n"
           "accounts and hands them back on request (SOAP, service ILedgerwick).\n"
           "\n"
           "Options:\n"
           "  --host ADDRESS         address to listen on (default 127.0.0.1)\n"
           "  --port N               port to listen on (default 8080; 0 picks a free one)\n"
           "  --port-file FILE       write the port in use to FILE once serving\n"
           "  --store STORE          where accounts and uploads are kept: sqlite:FILE (or\n"
           "                         just FILE) for an SQLite file, created when missing\n"
           "                         (default ledgerwick-syncd.db), or\n"
           "                         postgresql://USER@HOST:PORT/DBNAME[?sslmode=MODE]\n"
           "                         for a PostgreSQL database that several servers share\n"
           "  --store-password-file FILE\n"
           "                         PostgreSQL password (first line; the file must not\n"
           "                         be readable by others); without it PGPASSWORD or\n"
           "                         ~/.pgpass is used. Never put it in the address.\n"
           "  --store-connections N  store connections open at once (default 16)\n"
           "  --cert FILE            PEM certificate (chain) for HTTPS\n"
           "  --key FILE             PEM private key of the certificate; with --cert the\n"
           "                         service speaks HTTPS only\n"
           "  --keep N               uploads kept per account, oldest dropped (default 10)\n"
           "  --max-upload BYTES     largest compressed upload accepted (default 268435456)\n"
           "  --hash-iterations N    PBKDF2 rounds for new password hashes (default 100000)\n"
           "\n"
           "Limits (each process keeps its own; 0 turns a rate off):\n"
           "  --connections N        connections served at once; one more is answered\n"
           "                         503 at once and closed (default 64)\n"
           "  --workers N            requests worked on at once; further connections wait\n"
           "                         their turn in the order they came (default: as many\n"
           "                         as --connections). Only behind a proxy that reads\n"
           "                         whole requests first: a slow client holds a worker\n"
           "                         until it is dropped\n"
           "  --max-request BYTES    largest request read (default: room for --max-upload\n"
           "                         as base64 plus 1 MiB)\n"
           "  --request-time SECONDS a request must arrive within SECONDS plus one second\n"
           "  --min-rate BYTES       per BYTES it carries, or the client is dropped; the\n"
           "                         reply leaves at the same pace (defaults 30 and 16384)\n"
           "  --timeout SECONDS      longest wait for any single read or write (default 60)\n"
           "  --address-rate N       requests a minute per client address (default 600)\n"
           "  --address-burst N      of which at once (default 120)\n"
           "  --account-rate N       requests a minute per account (default 120)\n"
           "  --account-burst N      of which at once (default 30); a request beyond a\n"
           "                         rate gets a SOAP fault before the store is touched\n"
           "  --trusted-proxy ADDR   the reverse proxy (for example 127.0.0.1) whose\n"
           "                         X-Forwarded-For header names the client address\n"
           "  --health-interval SECONDS\n"
           "                         a health line on standard error this often: requests,\n"
           "                         errors, refused, dropped, bytes in and out, open\n"
           "                         connections, counted since start (default 60; 0: none)\n"
           "\n"
           "  -h, --help             show this text\n"
           "\n"
           "Installations use the address http(s)://HOST:PORT/LWWebService21.dll/soap/ILedgerwick\n"
           "(any path is served). Passwords arrive as MD5 digests; the store keeps only a\n"
           "salted PBKDF2-HMAC-SHA256 hash of them. Stop the service with SIGTERM or SIGINT.\n";
}
