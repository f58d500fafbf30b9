/*
 * Checks without decoding whether downloaded bytes look like a complete GIF or PNG within the size
 * limits. IsAcceptable rejects content over MaxBytes first, then accepts it when either format
 * check passes. Each format check reads the width and height at fixed offsets and checks the bytes
 * the file must end with.
 */
#include "update/logopicture.h"

namespace {

// The caller must make sure that at + 1 is inside bytes.
quint32 littleEndian16(const QByteArray& bytes, int at)
{
    return quint8(bytes.at(at)) | (quint32(quint8(bytes.at(at + 1))) << 8);
}

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | quint8(bytes.at(at + i));
    }
    return value;
}

// Rejects a side of 0 as well as any side over MaxSide, for example 1001.
bool sideFits(quint32 side)
{
    return side > 0 && side <= quint32(LogoPicture::MaxSide);
}

// Header, logical screen size, and the trailer byte a complete GIF ends with.
bool isGif(const QByteArray& content)
{
    // At least 14 bytes guarantees that the width and height at offsets 6 to 9 can be read.
    if (content.size() < 14 || !(content.startsWith("GIF87a") || content.startsWith("GIF89a"))) {
        return false;
    }
    // The width at offset 6 and the height at offset 8 are little-endian in GIF.
    return sideFits(littleEndian16(content, 6)) && sideFits(littleEndian16(content, 8)) &&
           content.endsWith(';');
}

// Signature, the IHDR chunk first with the size, and the IEND chunk last.
bool isPng(const QByteArray& content)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    // The 45-byte minimum covers the 8-byte signature, a 25-byte IHDR chunk and the 12-byte end
    // chunk. The chunk type sits at offset 12, after the signature and the 4-byte length.
    if (content.size() < 8 + 25 + 12 || !content.startsWith(signature) ||
        content.mid(12, 4) != "IHDR" || !content.endsWith(end)) {
        return false;
    }
    // The width at offset 16 and the height at offset 20 are big-endian 32-bit values.
    return sideFits(bigEndian32(content, 16)) && sideFits(bigEndian32(content, 20));
}

}  // namespace

bool LogoPicture::IsAcceptable(const QByteArray& content)
{
    // Checked before the format scans, so oversized content is turned away without looking at it.
    if (content.size() > MaxBytes) {
        return false;
    }
    return isGif(content) || isPng(content);
}
