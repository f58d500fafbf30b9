#include "stats/xlsexport.h"

#include <QCoreApplication>
#include <QSqlRecord>

#include "stats/exportrowreader.h"
#include "stats/txlswriter.h"

namespace {

// Between rows the window gets its paint events now and then, so that it does
// not look hung on a long list; user input waits until the file is complete.
constexpr int rowsBetweenEvents = 4096;

void writeCell(TXLSWriter& writer, const ExportRowReader& reader, const QSqlQuery& row,
               quint16 rowNumber, int column)
{
    const auto at = quint16(column);
    switch (reader.KindOf(column)) {
        case ExportRowReader::Kind::Number:
            writer.WriteNumber(rowNumber, at, reader.Number(row, column));
            break;
        case ExportRowReader::Kind::Integer: {
            // INTEGER cells hold 0 to 65535; a value outside would come out as a
            // different number, so it goes out as a NUMBER cell instead.
            const qint64 value = reader.Integer(row, column);
            if (value >= 0 && value <= 0xFFFF) {
                writer.WriteInteger(rowNumber, at, quint16(value));
            } else {
                writer.WriteNumber(rowNumber, at, double(value));
            }
            break;
        }
        case ExportRowReader::Kind::Text:
            writer.WriteText(rowNumber, at, reader.Text(row, column));
            break;
    }
}

}  // namespace

void XlsExport::WriteQueryToXLS(QSqlQuery& query, const QString& fileName,
                                const QList<ExportColumn>& columns)
{
    const ExportRowReader reader(query, columns);
    TXLSWriter writer(fileName);
    const int fieldCount = query.record().count();
    if (fieldCount > writer.ColumnLimit()) {
        writer.SetColumnLimit(quint16(fieldCount + 1));
    }
    writer.WriteBOF();
    writer.WriteCodePage();
    writer.WriteDimensions();
    for (int column = 0; column < columns.size(); ++column) {
        writer.WriteText(0, quint16(column), columns.at(column).title);
    }
    for (int row = 1; row <= TXLSWriter::RowLimit && query.isValid(); ++row) {
        for (int column = 0; column < reader.ColumnCount(); ++column) {
            writeCell(writer, reader, query, quint16(row), column);
        }
        if (row % rowsBetweenEvents == 0) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        query.next();
    }
    writer.WriteEOF();
    writer.Commit();
}
