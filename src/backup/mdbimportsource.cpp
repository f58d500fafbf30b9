/*
 * Reads Jet database files by running an external helper process and parsing the stream it writes
 * to standard output. Open checks that the helper is executable, starts it under memory and CPU
 * limits, and collects its output while polling, calling the caller's waiting callback between
 * polls. FromDump checks the stream against the layout in mdbdump.h, accepting it only when it is
 * complete, and keeps each table's names and rows in memory. Find, Columns and ReadRows then serve
 * those tables, matching table and column names without regard to letter case.
 */
#include "backup/mdbimportsource.h"

#include <sys/resource.h>

#include <QDataStream>
#include <QFileInfo>
#include <QProcess>

#include "backup/mdbdump.h"

namespace {

// A household's file of many years is a few megabytes; a helper beyond these
// limits is reading something that is no household's file.
constexpr rlim_t helperMemoryBytes = rlim_t(2) * 1024 * 1024 * 1024;
// The soft and hard limits are set to the same value. A helper killed by its CPU limit ends as a
// crash, which helperFailure reports as a damaged file.
constexpr rlim_t helperCpuSeconds = 300;
constexpr int pollMs = 100;

QString helperFailure(QProcess& helper)
{
    const QString said = QString::fromUtf8(helper.readAllStandardError()).trimmed();
    // A crash gets a fixed message and ignores whatever the helper wrote to standard error. A
    // normal exit with a failing code shows the helper's own message, or a generic one when it
    // said nothing.
    if (helper.exitStatus() == QProcess::CrashExit) {
        return QStringLiteral("The data file is damaged: reading it failed.");
    }
    return said.isEmpty() ? QStringLiteral("The data file cannot be read.") : said;
}

}  // namespace

std::unique_ptr<MdbImportSource> MdbImportSource::Open(const QString& path,
                                                       const ImportSource::OpenOptions& options,
                                                       QString* error)
{
    // libmdb reads Jet files whatever their database password; the password
    // guards the old program's own window, not the file's pages.
    if (options.mdbHelper.isEmpty() || !QFileInfo(options.mdbHelper).isExecutable()) {
        *error =
            QStringLiteral("The reader of Jet databases is missing: %1").arg(options.mdbHelper);
        return nullptr;
    }
    QProcess helper;
    // The modifier runs in the child process before the helper starts, so the limits apply to the
    // helper alone and not to this program.
    helper.setChildProcessModifier([] {
        const rlimit memory{helperMemoryBytes, helperMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
        const rlimit cpu{helperCpuSeconds, helperCpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
    });
    QByteArray dump;
    // Passing an absolute path makes the helper's working directory irrelevant.
    helper.start(options.mdbHelper, {QFileInfo(path).absoluteFilePath()}, QIODevice::ReadOnly);
    if (!helper.waitForStarted()) {
        *error = helper.errorString();
        return nullptr;
    }
    // waitForFinished also returns false when the process is not running, so the state check stops
    // the loop instead of polling forever.
    while (!helper.waitForFinished(pollMs)) {
        if (helper.state() == QProcess::NotRunning) {
            break;
        }
        dump += helper.readAllStandardOutput();
        if (options.waiting) {
            options.waiting();
        }
    }
    // Collects whatever output arrived after the last poll.
    dump += helper.readAllStandardOutput();
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        *error = helperFailure(helper);
        return nullptr;
    }
    return FromDump(dump, error);
}

std::unique_ptr<MdbImportSource> MdbImportSource::FromDump(const QByteArray& dump, QString* error)
{
    const QByteArray magic = MdbDump::Magic();
    // The stream starts right after the magic bytes. A dump without the magic fails before
    // anything is read.
    std::unique_ptr<MdbImportSource> source(new MdbImportSource);
    QDataStream in(dump.mid(magic.size()));
    in.setVersion(QDataStream::Qt_6_0);
    bool complete = dump.startsWith(magic);
    quint8 more = 0;
    // The comma expression reads the table marker first and then tests it; any marker other than 1
    // ends the table loop.
    while (complete && (in >> more, more == 1) && in.status() == QDataStream::Ok) {
        Table table;
        in >> table.name >> table.columns;
        quint8 rowMore = 0;
        while ((in >> rowMore, rowMore == 1) && in.status() == QDataStream::Ok) {
            QVariantList values;
            in >> values;
            // Every row holds one value a column: anything else is no stream of ours.
            if (values.size() != table.columns.size()) {
                complete = false;
                break;
            }
            table.rows.push_back(std::move(values));
        }
        // A row loop that ended on anything but the 0 marker, such as a read past the end, marks
        // the stream incomplete.
        complete = complete && rowMore == 0;
        source->m_tables.push_back(std::move(table));
    }
    // Accepted only when the last table marker was 0, the stream is sound and every byte was
    // consumed. For example, a dump cut off inside a row fails the status check, and trailing
    // bytes fail the atEnd check.
    if (!complete || more != 0 || in.status() != QDataStream::Ok || !in.atEnd()) {
        *error = QStringLiteral("The data file could not be read to its end.");
        return nullptr;
    }
    return source;
}

const MdbImportSource::Table* MdbImportSource::Find(const QString& table) const
{
    for (const Table& candidate : m_tables) {
        // Returns the first table whose name matches, ignoring letter case.
        if (candidate.name.compare(table, Qt::CaseInsensitive) == 0) {
            return &candidate;
        }
    }
    return nullptr;
}

QStringList MdbImportSource::Tables() const
{
    QStringList names;
    for (const Table& table : m_tables) {
        names << table.name;
    }
    return names;
}

QStringList MdbImportSource::Columns(const QString& table) const
{
    const Table* found = Find(table);
    return found ? found->columns : QStringList();
}

void MdbImportSource::ReadRows(const QString& table, const QStringList& columns,
                               const std::function<void(const QVariantList&)>& row) const
{
    const Table* found = Find(table);
    if (!found) {
        return;
    }
    // Each requested column is located once, not once per row. A column the table lacks gets
    // position -1 and then yields an invalid value in every row.
    std::vector<int> positions;
    for (const QString& column : columns) {
        int position = -1;
        for (int i = 0; i < found->columns.size(); ++i) {
            if (found->columns[i].compare(column, Qt::CaseInsensitive) == 0) {
                position = i;
                break;
            }
        }
        positions.push_back(position);
    }
    QVariantList values;
    // Rows are passed in stored order, with values in the order of `columns`. The callback is
    // never called for a missing table.
    for (const QVariantList& stored : found->rows) {
        values.clear();
        for (int position : positions) {
            values << (position < 0 ? QVariant() : stored[position]);
        }
        row(values);
    }
}
