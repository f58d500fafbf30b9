#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// GBK files are read as GB18030, which holds every GBK character unchanged.
enum class CsvEncoding { Utf8, Gb18030 };

// A CSV file as text cells, before any mapping. `rows`, `sourceLines` and
// `rowProblems` run in parallel: row i began on line sourceLines[i] of the file and
// rowProblems[i] is empty or says what is wrong with it (a row with more or fewer
// cells than the others, a quotation mark never closed). `error` non-empty: the file
// as a whole cannot be read as CSV.
struct CsvTable {
    QList<QStringList> rows;
    QList<int> sourceLines;
    QString error;
    QStringList rowProblems;
};

// Reads CSV through libcsv: quoted cells may hold the delimiter, quotes and line
// breaks; blank lines are skipped; cells keep their text as written (spaces around
// unquoted cells are dropped).
class CsvReader {
public:
    // A byte order mark or bytes that are valid UTF-8 say UTF-8; anything else is GB18030.
    static CsvEncoding DetectEncoding(const QByteArray& bytes);
    // ',', ';' or '\t': the one that splits the first lines most evenly.
    static char DetectDelimiter(const QByteArray& bytes, CsvEncoding encoding);
    // Empty cells beyond the usual width are dropped (many banks end every line with
    // a delimiter). A quotation mark never closed swallows the rest of the file: the
    // rows before it stand, and all from its line on is one last row whose problem
    // names that line.
    static CsvTable Read(const QByteArray& bytes, CsvEncoding encoding, char delimiter);
    // The text of `bytes` in `encoding`, without a byte order mark.
    static QString Decode(const QByteArray& bytes, CsvEncoding encoding);
};
