/*
 * Compresses whole buffers into zlib streams at level 1 in one call, and inflates them piece by
 * piece. Every zlib failure becomes a ZlibError. Compression allocates the worst-case size and
 * trims the buffer afterwards. Decompression hands inflate all input from the offset at once and
 * collects output in 4096-byte pieces until the stream reports its end.
 */
#include "core/zlibcodec.h"

#include <zlib.h>

namespace {
constexpr int pieceSize = 4096;
constexpr int fastest = 1;
}  // namespace

QByteArray ZlibCodec::compress(const QByteArray& content)
{
    // compressBound gives the largest possible output, so compress2 cannot run short of room.
    // Afterwards size holds the actual length, which the resize applies.
    uLongf size = compressBound(uLong(content.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(content.constData()),
                             uLong(content.size()), fastest);
    if (rc != Z_OK) {
        throw ZlibError(std::string("compression failed: ") + zError(rc));
    }
    out.resize(qsizetype(size));
    return out;
}

QByteArray ZlibCodec::compress(QIODevice& device)
{
    // Seeks to the start so the whole content is compressed, whatever the device's current
    // position.
    device.seek(0);
    return compress(device.readAll());
}

QByteArray ZlibCodec::decompress(const QByteArray& data, qsizetype offset)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        throw ZlibError("inflater could not start");
    }
    // An offset before the start or past the end is clamped to the data's bounds instead of
    // reading outside them.
    const qsizetype start = qBound<qsizetype>(0, offset, data.size());
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + start));
    stream.avail_in = uInt(data.size() - start);

    QByteArray out;
    char piece[pieceSize];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = pieceSize;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            const std::string message = stream.msg ? stream.msg : zError(rc);
            inflateEnd(&stream);
            throw ZlibError("damaged compressed data: " + message);
        }
        const int produced = pieceSize - int(stream.avail_out);
        out.append(piece, produced);
        // Z_OK with no output produced and no input left means the data stops before the stream
        // ends, so this is reported as truncation.
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw ZlibError("compressed data ends before its stream does");
        }
    }
    inflateEnd(&stream);
    return out;
}
