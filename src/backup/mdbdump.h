#pragma once

#include <QByteArray>

// The stream in which the Jet reader helper hands a file's tables to the program
// (QDataStream, Qt 6.0 layout): the magic, then for each table a 1, its name
// (QString) and columns (QStringList), its rows each as a 1 and a QVariantList
// (texts, or invalid variants for empty cells), a 0 after the last row; a 0 after
// the last table.
namespace MdbDump {
inline QByteArray Magic()
{
    return QByteArrayLiteral("LWMDB1");
}
}  // namespace MdbDump
