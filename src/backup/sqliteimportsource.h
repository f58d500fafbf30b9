#pragma once

#include <memory>

#include "backup/importsource.h"
#include "backup/readonlyledger.h"

// An SQLite file holding the tables of an earlier version or of the daily-expense
// program (a converted old file, or one a test builds), opened for reading only.
class SqliteImportSource : public ImportSource {
public:
    // Null with `error` set when the file does not open or its pages are damaged.
    static std::unique_ptr<SqliteImportSource> Open(const QString& path, QString* error);

    QStringList Tables() const override;
    QStringList Columns(const QString& table) const override;
    void ReadRows(const QString& table, const QStringList& columns,
                  const std::function<void(const QVariantList&)>& row) const override;

private:
    explicit SqliteImportSource(const QString& path);

    ReadOnlyLedger m_file;
    QStringList m_tables;
};
