#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

// A data file of an earlier version or of another program, seen as tables of
// rows: whatever the file's own format, the import reads it through this. Table
// and column names are found without regard to letter case, as the old files'
// engine found them.
class ImportSource {
public:
    virtual ~ImportSource();

    // The names of the file's own tables, as the file spells them.
    virtual QStringList Tables() const = 0;
    // The columns of `table`, as the file spells them; empty when there is no such table.
    virtual QStringList Columns(const QString& table) const = 0;
    // Hands every row of `table` to `row`, with the values of `columns` in this
    // order: a text, a number or an invalid variant for an empty cell. A file that
    // cannot be read to its end throws QueryError.
    virtual void ReadRows(const QString& table, const QStringList& columns,
                          const std::function<void(const QVariantList&)>& row) const = 0;

    // The table's name as the file spells it, or empty when the file has none of that name.
    QString FindTable(const QString& table) const;

    struct OpenOptions {
        QString password;               // the database password of a Jet file
        QString mdbHelper;              // the program that reads Jet files in a process of its own
        std::function<void()> waiting;  // called now and then while a helper reads
    };
    // Opens `path` by what its first bytes say it is: an SQLite database or a Jet
    // database. Null with `error` set when it is neither, or cannot be read.
    static std::unique_ptr<ImportSource> Open(const QString& path, const OpenOptions& options,
                                              QString* error);
};
