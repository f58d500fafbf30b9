#pragma once

#include <QString>

struct soap;

// TLS for the gSOAP contexts of the synchronisation client: the peer certificate
// and host name are always verified, against the system's CA store and, when
// given, one more CA file.
class SynTlsContext {
public:
    // Prepares `soap` for an https endpoint; false (with soap->error set) when the
    // CA file cannot be read. Plain http needs no call. An empty `caFile` means
    // the run's default one.
    static bool Prepare(struct soap* soap, const QString& caFile);
    // The extra CA file trusted for the whole run (set at start-up from config.ini).
    static void SetDefaultCaFile(const QString& caFile);
    static QString DefaultCaFile();
    // The CA file named in config.ini [Network] CAFile of the data folder; empty
    // when none is named. A relative name is taken from the data folder.
    static QString ConfiguredCaFile(const QString& dataDir);
};
