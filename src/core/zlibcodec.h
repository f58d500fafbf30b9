#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <stdexcept>

// Damaged or incomplete zlib data.
class ZlibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// zlib streams (two-byte header, deflate data, Adler-32), as the language files and
// the synchronisation payload are stored.
class ZlibCodec {
public:
    // The whole content, compressed at level 1 (fastest).
    static QByteArray compress(const QByteArray& content);
    // The whole content of the device from its beginning.
    static QByteArray compress(QIODevice& device);
    // Inflates the stream that starts at `offset`, in pieces of 4096 bytes. Damaged,
    // truncated or non-zlib data throws ZlibError.
    static QByteArray decompress(const QByteArray& data, qsizetype offset = 0);
};
