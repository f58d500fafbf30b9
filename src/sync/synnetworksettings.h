#pragma once

#include <QString>

class TSystemController;

// The installation's network settings for synchronisation, from config.ini in
// the data folder, section [Network]:
//   ServiceURL  the built-in default service address (empty in a fresh
//               installation: the program then contacts no service until the
//               user enters an address in the options);
//   CAFile      a PEM file of certificates trusted for HTTPS besides the system's
//               store, for a server the household hosts with its own certificate
//               (a relative name is taken from the data folder).
class SynNetworkSettings {
public:
    // Sets the controller's ServiceURL to the default address when one is given,
    // and makes the CA file the run's extra trust. Call before the options load.
    static void Apply(TSystemController& controller, const QString& dataDir);
    static QString DefaultServiceUrl(const QString& dataDir);
};
