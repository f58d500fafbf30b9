/*
 * Parses a BIFF2 byte stream into its records, each a little-endian type and length followed by
 * that many bytes. It also indexes the INTEGER, NUMBER and LABEL records as cells keyed by row and
 * column. Read must run before At, Text, LastRow and RowCount, which only look up the map it
 * fills. A second Read adds to both containers.
 */
#include "biffsheet.h"

#include <QFile>
#include <QSet>
#include <cstring>

#include "ledger/gbkcodec.h"

namespace {

// Little-endian 16-bit value at offset at: bytes 0x34 0x12 give 0x1234.
quint16 word(const QByteArray& bytes, int at)
{
    return quint16(uchar(bytes.at(at)) | (uchar(bytes.at(at + 1)) << 8));
}

}  // namespace

bool BiffSheet::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && Read(file.readAll());
}

bool BiffSheet::Read(const QByteArray& bytes)
{
    int at = 0;
    // A record needs a four-byte header. Trailing bytes shorter than that leave the loop and fail
    // the final size check.
    while (at + 4 <= bytes.size()) {
        const quint16 type = word(bytes, at);
        const quint16 length = word(bytes, at + 2);
        if (at + 4 + length > bytes.size()) {
            return false;
        }
        const QByteArray data = bytes.mid(at + 4, length);
        records.append({type, data});
        at += 4 + length;
        // Records of other types, or too short to reach the value at byte 7, stay only in records.
        if (type < 0x0002 || type > 0x0004 || length < 7) {
            continue;
        }
        Cell cell;
        cell.type = type;
        if (type == 0x0004) {
            cell.label = data.mid(8, uchar(data.at(7)));
            // Byte 7 of a LABEL gives the label's length, so a 3-byte label needs a record length
            // of exactly 11.
            if (uchar(data.at(7)) + 8 != length) {
                return false;
            }
        } else if (type == 0x0003) {
            std::memcpy(&cell.number, data.constData() + 7, 8);
        } else {
            cell.integer = word(data, 7);
        }
        // Row is at byte 0 and column at byte 2. A later cell at the same position replaces an
        // earlier one.
        cells.insert({word(data, 0), word(data, 2)}, cell);
    }
    return at == bytes.size();
}

const BiffSheet::Cell* BiffSheet::At(int row, int column) const
{
    const auto found = cells.constFind({row, column});
    return found == cells.cend() ? nullptr : &found.value();
}

QString BiffSheet::Text(int row, int column) const
{
    const Cell* cell = At(row, column);
    return cell && cell->type == 0x0004 ? GbkCodec::decode(cell->label) : QString();
}

int BiffSheet::LastRow() const
{
    // QMap orders keys by row, then by column, so the last key holds the highest row.
    return cells.isEmpty() ? -1 : cells.lastKey().first;
}

int BiffSheet::RowCount() const
{
    QSet<int> rows;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        rows.insert(it.key().first);
    }
    return rows.size();
}
