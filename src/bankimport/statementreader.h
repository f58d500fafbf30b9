#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "bankimport/csvmapping.h"
#include "bankimport/csvtable.h"
#include "bankimport/statementfile.h"

// How a CSV file is to be read; what is left unset is detected or guessed.
struct CsvReadOptions {
    std::optional<CsvEncoding> encoding;
    std::optional<char> delimiter;
    std::optional<CsvMapping> mapping;
};

// The one entry for reading a statement file from disk: refuses files beyond a size
// limit before reading them whole, finds the format and hands the file to its reader.
class StatementReader {
public:
    // A household's statements of many years are a few MB (100,000 CSV lines take
    // some 5 MB). A file beyond this is refused unread: reading one of 50 MB would
    // take more than a GB of memory for lines nobody can check by eye.
    static constexpr qint64 SizeLimit = qint64(16) * 1024 * 1024;

    // The whole file, or nothing with `error` set: missing, unreadable, empty or
    // larger than `limit`. A UTF-16 file (a spreadsheet's "Unicode text") comes back
    // as UTF-8 with a byte order mark.
    static std::optional<QByteArray> Load(const QString& path, QString* error,
                                          qint64 limit = SizeLimit);
    // The format of the file at `path` from its first bytes and its name; Unknown with
    // `error` set when it cannot be read or is of no format known here.
    static StatementFormat Detect(const QString& path, QString* error);
    // The file read by its format's reader.
    static StatementFile Read(const QString& path, const CsvReadOptions& csv = {},
                              qint64 limit = SizeLimit);
    // The CSV file as a table, in the given or detected encoding and delimiter: what the
    // mapping page shows before the user has chosen the columns.
    static CsvTable ReadCsvTable(const QString& path, const CsvReadOptions& csv = {},
                                 qint64 limit = SizeLimit);
};
