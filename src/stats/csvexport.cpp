/*
 * Streams a query's rows into a CSV file through CsvFile, a buffered writer around QSaveFile.
 * Write reads each cell through ExportRowReader and formats it by kind, and CsvFile collects the
 * fields, writes the buffer out once it reaches bufferSize and commits at the end. Any failure to
 * open, write or commit cancels the save and throws ExportError carrying the file's error string.
 */
#include "stats/csvexport.h"

#include <QCoreApplication>
#include <QSaveFile>

#include "stats/exporterror.h"
#include "stats/exportrowreader.h"

namespace {

constexpr int bufferSize = 64 * 1024;
// Events are processed every 4096 rows, excluding user input, so the window keeps repainting
// during a long export.
constexpr int rowsBetweenEvents = 4096;

QByteArray cellText(const ExportRowReader& reader, const QSqlQuery& row, int column)
{
    switch (reader.KindOf(column)) {
        case ExportRowReader::Kind::Number:
            // Two fixed decimals: 12.5 is written as 12.50. Numbers are never quoted.
            return QByteArray::number(reader.Number(row, column), 'f', 2);
        case ExportRowReader::Kind::Integer:
            return QByteArray::number(reader.Integer(row, column));
        case ExportRowReader::Kind::Text:
            break;
    }
    return CsvExport::Field(reader.Text(row, column));
}

class CsvFile {
public:
    explicit CsvFile(const QString& fileName) : m_file(fileName)
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            Fail();
        }
        m_buffer = QByteArrayLiteral("\xEF\xBB\xBF");
    }

    void AddField(int column, const QByteArray& field)
    {
        // A comma goes before every field except column 0, so three fields come out as a,b,c.
        if (column > 0) {
            m_buffer.append(',');
        }
        m_buffer.append(field);
    }

    void EndLine()
    {
        m_buffer.append("\r\n", 2);
        // The size is checked only at a line's end, so the buffer can pass bufferSize by up to one
        // line before it is written.
        if (m_buffer.size() >= bufferSize) {
            Flush();
        }
    }

    void Commit()
    {
        Flush();
        if (!m_file.commit()) {
            Fail();
        }
    }

private:
    void Flush()
    {
        if (m_file.write(m_buffer) != m_buffer.size()) {
            Fail();
        }
        m_buffer.clear();
    }

    [[noreturn]] void Fail()
    {
        const QString reason = m_file.errorString();
        m_file.cancelWriting();
        throw ExportError(reason);
    }

    QSaveFile m_file;
    QByteArray m_buffer;
};

}  // namespace

void CsvExport::Write(QSqlQuery& query, const QString& fileName, const QList<ExportColumn>& columns)
{
    const ExportRowReader reader(query, columns);
    CsvFile file(fileName);
    for (int column = 0; column < columns.size(); ++column) {
        file.AddField(column, Field(columns.at(column).title));
    }
    file.EndLine();
    // row starts at 1, so the first event pass follows 4096 written rows. The loop ends once
    // next() steps past the last row; a query that stands on no row gives only the header.
    for (int row = 1; query.isValid(); ++row) {
        for (int column = 0; column < reader.ColumnCount(); ++column) {
            file.AddField(column, cellText(reader, query, column));
        }
        file.EndLine();
        if (row % rowsBetweenEvents == 0) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        query.next();
    }
    file.Commit();
}

QByteArray CsvExport::Field(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Testing the UTF-8 bytes is exact, because bytes in the ASCII range never occur inside a
    // multi-byte UTF-8 sequence.
    const bool needsQuotes =
        bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r');
    if (!needsQuotes) {
        return bytes;
    }
    // For example, a field reading say "hi" is written as "say ""hi""" including the outer quotes.
    bytes.replace('"', QByteArrayLiteral("\"\""));
    return '"' + bytes + '"';
}
