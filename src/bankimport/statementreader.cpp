/*
 * Reads statement files from disk under a size limit and hands them to the reader of their format.
 * Detect looks at only the first 8 KB. Load reads the whole file up to the limit. Both pass the
 * bytes through the same UTF-16 conversion and emptiness test, so a file judged by its head is
 * judged the same way when read whole. Read calls Detect first and then loads the file. A CSV goes
 * through ReadCsvTable and is mapped with the given or guessed columns; OFX and QIF go to their
 * own readers. Each failure shown leaves a user text in the caller's error string.
 */
#include "bankimport/statementreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "bankimport/ofxreader.h"
#include "bankimport/qifreader.h"
#include "bankimport/statementformat.h"
#include "bankimport/statementtext.h"

namespace {

// Bytes as mebibytes with one decimal, for the messages: 16 * 1024 * 1024 bytes give "16.0", and
// 20,000,000 bytes give "19.1".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// At most maxBytes of the file, or nothing with error set. A path that opens but is not a regular
// file, such as a directory, counts as unreadable too. The message's second value is the system's
// reason only when opening failed; otherwise it is empty.
std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes, QString* error)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened || !QFileInfo(path).isFile()) {
        *error = StatementText::Message(
            "StatementRead_FileUnreadable",
            {QFileInfo(path).fileName(), opened ? QString() : file.errorString()});
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError) {
        *error = StatementText::Message("StatementRead_FileUnreadable",
                                        {QFileInfo(path).fileName(), file.errorString()});
        return std::nullopt;
    }
    return bytes;
}

// Spreadsheets save "Unicode text" as UTF-16 with a byte order mark; the readers
// take it as UTF-8 with a mark, which every format here knows.
QByteArray fromUtf16(const QByteArray& bytes)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF")) {
        return bytes;
    }
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // The bytes after the mark are cut to an even count, so no half code unit is decoded: 7 bytes
    // leave 5 after the mark, of which 4 are decoded into 2 characters.
    const QString text = decoder.decode(bytes.mid(2, (bytes.size() - 2) & ~qsizetype(1)));
    return "\xEF\xBB\xBF" + text.toUtf8();
}

}  // namespace

std::optional<QByteArray> StatementReader::Load(const QString& path, QString* error, qint64 limit)
{
    const QFileInfo info(path);
    // The size is checked before reading and again on what was read, so that a file
    // that grows meanwhile is not read whole either.
    if (info.size() > limit) {
        *error = StatementText::Message("StatementRead_FileTooLarge",
                                        {megabytes(info.size()), megabytes(limit)});
        return std::nullopt;
    }
    // Reading one byte more than the limit is what lets a file that grew past it be caught below:
    // with a limit of 100, a file that grew to 150 bytes after the first check yields 101 bytes
    // and is refused.
    std::optional<QByteArray> bytes = readFile(path, limit + 1, error);
    if (!bytes) {
        return std::nullopt;
    }
    if (bytes->size() > limit) {
        *error = StatementText::Message("StatementRead_FileTooLarge",
                                        {megabytes(bytes->size()), megabytes(limit)});
        return std::nullopt;
    }
    *bytes = fromUtf16(*bytes);
    // A file of only whitespace counts as empty, and so does a file of only the UTF-8 mark that
    // the conversion may have added.
    if (bytes->trimmed().isEmpty() || *bytes == "\xEF\xBB\xBF") {
        *error = StatementText::Message("StatementRead_FileEmpty");
        return std::nullopt;
    }
    return bytes;
}

StatementFormat StatementReader::Detect(const QString& path, QString* error)
{
    // Only the first 8192 bytes are read, so finding the format costs little whatever the file's
    // size; the size limit is applied later, by Load.
    std::optional<QByteArray> head = readFile(path, 8192, error);
    if (!head) {
        return StatementFormat::Unknown;
    }
    *head = fromUtf16(*head);
    if (head->trimmed().isEmpty() || *head == "\xEF\xBB\xBF") {
        *error = StatementText::Message("StatementRead_FileEmpty");
        return StatementFormat::Unknown;
    }
    const StatementFormat format = DetectStatementFormat(*head, path);
    if (format == StatementFormat::Unknown) {
        *error = StatementText::Message("StatementRead_UnknownFormat");
    }
    return format;
}

CsvTable StatementReader::ReadCsvTable(const QString& path, const CsvReadOptions& csv, qint64 limit)
{
    CsvTable table;
    const std::optional<QByteArray> bytes = Load(path, &table.error, limit);
    if (!bytes) {
        return table;
    }
    const CsvEncoding encoding = csv.encoding.value_or(CsvReader::DetectEncoding(*bytes));
    const char delimiter = csv.delimiter.value_or(CsvReader::DetectDelimiter(*bytes, encoding));
    return CsvReader::Read(*bytes, encoding, delimiter);
}

StatementFile StatementReader::Read(const QString& path, const CsvReadOptions& csv, qint64 limit)
{
    StatementFile file;
    const StatementFormat format = Detect(path, &file.error);
    if (format == StatementFormat::Unknown) {
        return file;
    }
    // A CSV file is loaded by ReadCsvTable, whose read errors land in the table's error and not in
    // file.error.
    if (format == StatementFormat::Csv) {
        const CsvTable table = ReadCsvTable(path, csv, limit);
        return MapCsv(table, csv.mapping.value_or(CsvMapping::Guess(table)));
    }
    const std::optional<QByteArray> bytes = Load(path, &file.error, limit);
    if (!bytes) {
        return file;
    }
    // OFX is read again from the path, but only after Load has checked its size and content; QIF
    // is parsed from the loaded bytes.
    return format == StatementFormat::Ofx ? ReadOfx(path) : ReadQif(*bytes);
}
