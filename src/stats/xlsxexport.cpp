/*
 * Writes a query's rows into an .xlsx workbook through libxlsxwriter. The Workbook wrapper owns
 * the library's workbook, sheet and two number formats, and turns each failing library call into
 * an ExportError. Its destructor closes the workbook unless Close already did. Write reserves a
 * temporary file beside the target, writes the header row and then the data rows in ascending
 * order, as the constant-memory mode requires, and renames the finished file over the target. Any
 * exception removes the temporary file first.
 */
#include "stats/xlsxexport.h"

#include <xlsxwriter.h>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "stats/exporterror.h"
#include "stats/exportrowreader.h"

namespace {

// Rows 4096, 8192 and so on let pending paint events through; user input stays excluded.
constexpr int rowsBetweenEvents = 4096;

// The workbook of one export; frees what libxlsxwriter holds also when the
// export stops half-way.
class Workbook {
public:
    explicit Workbook(const QString& path)
    {
        lxw_workbook_options options{};
        // Rows go to the file as they come instead of being kept in memory.
        options.constant_memory = LXW_TRUE;
        // QFile::encodeName gives the local 8-bit form of the path that the C library opens.
        m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (m_workbook) {
            m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        }
        // A failing workbook and a failing worksheet both end here, with the out-of-memory text as
        // the message.
        if (!m_sheet) {
            throw ExportError(QString::fromLocal8Bit(std::strerror(ENOMEM)));
        }
        // Amounts show two decimals and dates the ISO form; the workbook owns these formats.
        m_money = workbook_add_format(m_workbook);
        format_set_num_format(m_money, "0.00");
        m_date = workbook_add_format(m_workbook);
        format_set_num_format(m_date, "yyyy-mm-dd");
    }

    ~Workbook()
    {
        if (m_workbook) {
            // Runs only when Close was not called, so an export that stops midway still releases
            // the library's file and memory.
            workbook_close(m_workbook);
        }
    }

    // Wide enough for yyyy-mm-dd, which the default width shows as "###".
    void WidenForDates(int column)
    {
        Check(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), 11, nullptr));
    }

    void Text(int row, int column, const QString& text)
    {
        // The library takes UTF-8; the converted buffer lives until the call returns.
        Check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                     text.toUtf8().constData(), nullptr));
    }

    void Number(int row, int column, double value, bool money)
    {
        Check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value,
                                     money ? m_money : nullptr));
    }

    // A text that is no valid yyyy-mm-dd date stays a text.
    void Date(int row, int column, const QString& text)
    {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            Text(row, column, text);
            return;
        }
        // Value-initialised, so hour, minute and second stay zero and the cell holds a pure date.
        lxw_datetime value{};
        value.year = date.year();
        value.month = date.month();
        value.day = date.day();
        Check(worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &value, m_date));
    }

    void Close()
    {
        // The pointer is cleared before the check, so a failing close is not repeated by the
        // destructor.
        const lxw_error error = workbook_close(m_workbook);
        m_workbook = nullptr;
        Check(error);
    }

private:
    static void Check(lxw_error error)
    {
        if (error != LXW_NO_ERROR) {
            // The library says what failed; errno, when set, says why.
            const QString cause = errno ? QString::fromLocal8Bit(std::strerror(errno)) : QString();
            const QString what = QString::fromUtf8(lxw_strerror(error));
            throw ExportError(cause.isEmpty() ? what : what + QStringLiteral(": ") + cause);
        }
    }

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_money = nullptr;
    lxw_format* m_date = nullptr;
};

void writeCell(Workbook& book, const ExportRowReader& reader, const QSqlQuery& row, int rowNumber,
               int column)
{
    switch (reader.KindOf(column)) {
        case ExportRowReader::Kind::Number:
            // Amounts get the two-decimal format. Integers go out as plain numbers, so, unlike
            // XlsExport, values above 65535 keep their value.
            book.Number(rowNumber, column, reader.Number(row, column), true);
            return;
        case ExportRowReader::Kind::Integer:
            book.Number(rowNumber, column, double(reader.Integer(row, column)), false);
            return;
        case ExportRowReader::Kind::Text:
            break;
    }
    // Only Text cells reach here; those of a date column become date cells when they parse as ISO
    // dates.
    if (reader.IsDate(column)) {
        book.Date(rowNumber, column, reader.Text(row, column));
    } else {
        book.Text(rowNumber, column, reader.Text(row, column));
    }
}

// Reserves a fresh name in the target folder for the workbook under way.
QString temporaryNameBeside(const QString& fileName)
{
    QTemporaryFile reserved(fileName + QStringLiteral(".XXXXXX"));
    // The reserved file has to outlive this object, so its name stays taken until the workbook
    // overwrites it.
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        throw ExportError(reserved.errorString());
    }
    return reserved.fileName();
}

void replaceWith(const QString& temporary, const QString& fileName)
{
    // rename() puts the new file in place in one step, over an existing one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(fileName).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        // errno is read before the removal, which could change it.
        QFile::remove(temporary);
        throw ExportError(reason);
    }
}

}  // namespace

void XlsxExport::Write(QSqlQuery& query, const QString& fileName,
                       const QList<ExportColumn>& columns)
{
    const ExportRowReader reader(query, columns);
    // Beside the target, so the final rename stays within one folder and one file system.
    const QString temporary = temporaryNameBeside(fileName);
    try {
        Workbook book(temporary);
        for (int column = 0; column < columns.size(); ++column) {
            if (columns.at(column).isDate) {
                book.WidenForDates(column);
            }
        }
        for (int column = 0; column < columns.size(); ++column) {
            book.Text(0, column, columns.at(column).title);
        }
        // The query starts on its first row; after the last one, next() leaves it invalid and ends
        // the loop, so 3 records fill rows 1 to 3.
        for (int row = 1; row <= MostDataRows && query.isValid(); ++row) {
            for (int column = 0; column < reader.ColumnCount(); ++column) {
                writeCell(book, reader, query, row, column);
            }
            if (row % rowsBetweenEvents == 0) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            query.next();
        }
        // Cleared so that Check names a cause only when the close itself set errno.
        errno = 0;
        book.Close();
    } catch (...) {
        // The book was already destroyed by unwinding, which closes the library's file, before the
        // removal runs.
        QFile::remove(temporary);
        throw;
    }
    // Outside the try, because replaceWith removes the temporary file itself when it fails.
    replaceWith(temporary, fileName);
}
