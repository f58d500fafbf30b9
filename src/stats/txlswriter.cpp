/*
 * Writes BIFF2 worksheet records in little-endian byte order into a memory buffer. The buffer goes
 * to a QSaveFile in chunks of about 64 KiB, so the file takes its name only on Commit. Each record
 * is a type word and a length word followed by its body; cell records add row, column and three
 * attribute bytes. Record order is left to the caller, and nothing here checks it. Any open, write
 * or commit failure cancels the save and throws ExportError.
 */
#include "stats/txlswriter.h"

#include <cstring>

#include "ledger/gbkcodec.h"
#include "stats/exporterror.h"

namespace {

constexpr quint16 recordBof = 0x0809;
constexpr quint16 recordDimensions = 0x0000;
constexpr quint16 recordInteger = 0x0002;
constexpr quint16 recordNumber = 0x0003;
constexpr quint16 recordLabel = 0x0004;
constexpr quint16 recordEof = 0x000A;
constexpr quint16 recordCodePage = 0x0042;
constexpr quint16 codePageGbk = 936;

// Cells go out in chunks of this size rather than one small write each.
constexpr int bufferSize = 64 * 1024;

// The lead byte of a GBK double-byte character.
bool isLeadByte(unsigned char byte)
{
    // Bytes 0x81 to 0xFE open a two-byte GBK character; the truncation below keeps such pairs
    // whole.
    return byte >= 0x81 && byte <= 0xFE;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        // One character at or above 0x80 sends the whole text through the GBK codec.
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

TXLSWriter::TXLSWriter(const QString& fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        Fail();
    }
    // The largest cell record is 4 header bytes plus 8 plus 255 label bytes, 267 in all. A flush
    // follows once 64 KiB is reached, so the buffer stays within what is reserved.
    m_buffer.reserve(bufferSize + 512);
}

TXLSWriter::~TXLSWriter() = default;

void TXLSWriter::WriteBOF()
{
    BeginRecord(recordBof, 6);
    PutWord(0x0000);
    PutWord(0x0010);
    PutWord(0x0000);
}

void TXLSWriter::WriteCodePage()
{
    BeginRecord(recordCodePage, 2);
    PutWord(codePageGbk);
}

void TXLSWriter::WriteDimensions()
{
    BeginRecord(recordDimensions, 8);
    PutWord(0);
    PutWord(RowLimit);
    PutWord(0);
    PutWord(m_columnLimit);
}

void TXLSWriter::WriteText(quint16 row, quint16 column, const QString& text)
{
    const QByteArray bytes = LabelBytes(text);
    // The length counts row and column (4 bytes), three attribute bytes and the length byte, hence
    // 8 plus the text's bytes, at most 263.
    BeginCell(recordLabel, quint16(8 + bytes.size()), row, column);
    m_buffer.append(char(bytes.size()));
    m_buffer.append(bytes);
    FlushIfFull();
}

void TXLSWriter::WriteInteger(quint16 row, quint16 column, quint16 value)
{
    BeginCell(recordInteger, 9, row, column);
    PutWord(value);
    FlushIfFull();
}

void TXLSWriter::WriteNumber(quint16 row, quint16 column, double value)
{
    BeginCell(recordNumber, 15, row, column);
    static_assert(sizeof(double) == 8, "NUMBER cells hold an 8-byte IEEE double");
    quint64 bits = 0;
    // The bits are copied and written lowest byte first, so the double goes out little-endian
    // whatever the host's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8) {
        m_buffer.append(char((bits >> shift) & 0xFF));
    }
    FlushIfFull();
}

void TXLSWriter::WriteEOF()
{
    BeginRecord(recordEof, 0);
}

void TXLSWriter::Commit()
{
    // Buffered records reach the file before commit; a failed write throws from Flush, and commit
    // is then never reached.
    Flush();
    if (!m_file.commit()) {
        Fail();
    }
}

QByteArray TXLSWriter::LabelBytes(const QString& text)
{
    // ASCII text has the same bytes in Latin-1 and GBK, so the codec is skipped for it.
    QByteArray bytes = isAscii(text) ? text.toLatin1() : GbkCodec::encode(text);
    if (bytes.size() <= MostLabelBytes) {
        return bytes;
    }
    int kept = 0;
    // The walk goes by whole characters: with 254 bytes kept and a lead byte next, 254 + 2 exceeds
    // 255, so the cut falls at 254.
    while (kept < bytes.size()) {
        const int length = isLeadByte(uchar(bytes.at(kept))) ? 2 : 1;
        if (kept + length > MostLabelBytes) {
            break;
        }
        kept += length;
    }
    bytes.truncate(kept);
    return bytes;
}

void TXLSWriter::BeginRecord(quint16 type, quint16 length)
{
    PutWord(type);
    PutWord(length);
}

// Every cell starts with its row, its column and three attribute bytes, all 0:
// no formatting, the default font and number format.
void TXLSWriter::BeginCell(quint16 type, quint16 length, quint16 row, quint16 column)
{
    BeginRecord(type, length);
    PutWord(row);
    PutWord(column);
    m_buffer.append(3, '\0');
}

void TXLSWriter::PutWord(quint16 value)
{
    // The low byte goes first, so code page 936 (0x03A8) is written as A8 03.
    m_buffer.append(char(value & 0xFF));
    m_buffer.append(char(value >> 8));
}

void TXLSWriter::FlushIfFull()
{
    if (m_buffer.size() >= bufferSize) {
        Flush();
    }
}

void TXLSWriter::Flush()
{
    if (m_buffer.isEmpty()) {
        return;
    }
    // A short write counts as failure, and the buffer is cleared only after a full write.
    if (m_file.write(m_buffer) != m_buffer.size()) {
        Fail();
    }
    m_buffer.clear();
}

void TXLSWriter::Fail()
{
    const QString reason = m_file.errorString();
    // The save is cancelled before throwing, so a partial file can never be put in place under the
    // chosen name.
    m_file.cancelWriting();
    throw ExportError(reason);
}
