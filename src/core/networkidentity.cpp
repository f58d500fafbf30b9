/*
 * Reports the machine's network identity as text. One part is the first IPv4 address found for the
 * local host name. The other is the formatted hardware addresses of its non-loopback interfaces.
 */
#include "core/networkidentity.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QStringList>

QString NetworkIdentity::GetLocalIP()
{
    // The name lookup blocks until it completes. Non-IPv4 addresses are skipped, and "(N/A)" is
    // returned when none is IPv4.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            return address.toString();
        }
    }
    return QStringLiteral("(N/A)");
}

QString NetworkIdentity::GetMACAddress()
{
    QList<QByteArray> addresses;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        // The loopback device is no adapter of the machine.
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        const QByteArray bytes =
            QByteArray::fromHex(adapter.hardwareAddress().remove(QLatin1Char(':')).toLatin1());
        if (bytes.size() == 6) {
            addresses.append(bytes);
        }
    }
    return formatMacAddresses(addresses);
}

QString NetworkIdentity::formatMacAddresses(const QList<QByteArray>& addresses)
{
    QString text;
    for (const QByteArray& address : addresses) {
        // Each address gets a leading "00" group before its six bytes in uppercase hex, joined
        // with dashes. Bytes 0A 1B 2C 3D 4E 5F give "00-0A-1B-2C-3D-4E-5F". Several addresses are
        // appended with no separator, and no addresses give an empty string.
        QStringList groups{QStringLiteral("00")};
        for (const char byte : address) {
            groups.append(QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper());
        }
        text += groups.join(QLatin1Char('-'));
    }
    return text;
}
