#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The machine's identity as the synchronisation service records it.
class NetworkIdentity {
public:
    // First IPv4 address of the host's own name, dotted; "(N/A)" when the name
    // does not resolve to one.
    static QString GetLocalIP();
    // For every hardware adapter in the system's order: "00" and the six address
    // bytes, as upper-case hex groups joined by "-"; the adapters' texts are joined
    // without a separator. No adapter gives an empty text.
    static QString GetMACAddress();
    // The same text for the given hardware addresses (six bytes each).
    static QString formatMacAddresses(const QList<QByteArray>& addresses);
};
