/*
 * Unpacks an .xlsx zip into a map of part name to bytes, then turns sheet1.xml into cells keyed by
 * zero-based row and column. ReadZip must fill m_parts first, because ReadSheet takes its shared
 * strings from that map and ReadFile passes it the sheet part. A part that is absent reads as
 * empty bytes. The helpers cover little-endian fields, raw deflate, cell references and _xHHHH_
 * escapes.
 */
#include "xlsxsheet.h"

#include <zlib.h>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// Reads size bytes little-endian from at. The loop starts at the highest byte so that it ends in
// the top bits: bytes 0x0A 0x01 with size 2 give 0x010A.
quint32 le(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | uchar(bytes.at(at + i));
    }
    return value;
}

// The negative window bits tell zlib that the data has no zlib header. A single Z_FINISH call is
// enough because out already has the full expected size. Success needs the stream's end and an
// output count equal to expected.
bool inflateRaw(const QByteArray& in, qsizetype expected, QByteArray& out)
{
    out.resize(expected);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = uInt(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == uLong(expected);
}

// "B12" -> row 11, column 1.
QPair<int, int> position(const QString& reference)
{
    int column = 0;
    int at = 0;
    while (at < reference.size() && reference.at(at).isLetter()) {
        // Letters are read in base 26 with A as 1, so "AA3" gives column 27 - 1 = 26 and row 2.
        // Only upper-case letters map this way.
        column = column * 26 + (reference.at(at).unicode() - 'A' + 1);
        ++at;
    }
    return {reference.mid(at).toInt() - 1, column - 1};
}

// Office Open XML writes characters that XML cannot carry as _xHHHH_.
QString unescaped(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString plain;
    qsizetype from = 0;
    for (auto match = escape.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        plain += text.mid(from, found.capturedStart() - from);
        // The four hex digits become one UTF-16 unit, so "a_x0009_b" becomes a, tab, b.
        plain += QChar(char16_t(found.captured(1).toUShort(nullptr, 16)));
        from = found.capturedEnd();
    }
    return plain + text.mid(from);
}

// A shared string's index is its order. Every t inside one si, as in rich-text runs, is joined
// into that string.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            current.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t")) {
            current += unescaped(reader.readElementText());
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            strings.append(current);
        }
    }
    return strings;
}

}  // namespace

bool XlsxSheet::ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && ReadZip(file.readAll()) &&
           ReadSheet(m_parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
}

bool XlsxSheet::ReadZip(const QByteArray& zip)
{
    // The end-of-central-directory record is searched from the back and needs 22 bytes. Its entry
    // count sits at offset 10 and the directory's start at offset 16.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size()) {
        return false;
    }
    const int entries = int(le(zip, end + 10, 2));
    qsizetype at = le(zip, end + 16, 4);
    for (int entry = 0; entry < entries; ++entry) {
        // Each central directory entry has a 46-byte fixed part followed by name, extra field and
        // comment, which the step at the loop's end skips.
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) {
            return false;
        }
        const quint32 method = le(zip, at + 10, 2);
        const quint32 packed = le(zip, at + 20, 4);
        const quint32 size = le(zip, at + 24, 4);
        const quint32 nameLength = le(zip, at + 28, 2);
        const quint32 extraLength = le(zip, at + 30, 2);
        const quint32 commentLength = le(zip, at + 32, 2);
        const quint32 local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // Data starts after the 30-byte local header plus the local name and extra lengths, which
        // may differ from the central entry's.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        const QByteArray stored = zip.mid(data, packed);
        QByteArray content;
        // Method 0 is stored and 8 is deflate. Any other method fails the whole read.
        if (method == 0) {
            content = stored;
        } else if (method != 8 || !inflateRaw(stored, size, content)) {
            return false;
        }
        m_parts.insert(name, content);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

bool XlsxSheet::ReadSheet(const QByteArray& xml)
{
    const QStringList strings =
        sharedStrings(m_parts.value(QStringLiteral("xl/sharedStrings.xml")));
    QXmlStreamReader reader(xml);
    QPair<int, int> at;
    Cell cell;
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() && !reader.isEndElement()) {
            continue;
        }
        const auto name = reader.name();
        if (reader.isStartElement() && name == QLatin1String("c")) {
            at = position(reader.attributes().value("r").toString());
            type = reader.attributes().value("t").toString();
            cell = Cell();
            cell.style = reader.attributes().value("s").toInt();
        } else if (reader.isStartElement() && name == QLatin1String("v")) {
            const QString value = reader.readElementText();
            // Type s holds an index into the shared strings and str holds a formula's string
            // result. Any other type is read as a number.
            if (type == QLatin1String("s")) {
                cell.text = strings.value(value.toInt());
            } else if (type == QLatin1String("str")) {
                cell.text = unescaped(value);
            } else {
                cell.number = value.toDouble();
                cell.isNumber = true;
            }
        } else if (reader.isStartElement() && name == QLatin1String("t")) {
            // Inline strings carry their text in t elements rather than in v.
            cell.text += unescaped(reader.readElementText());
        } else if (reader.isEndElement() && name == QLatin1String("c")) {
            // A cell is stored on its closing tag, so a cell with no v is kept with empty text and
            // its style.
            cells.insert(at, cell);
        }
    }
    return !reader.hasError();
}
