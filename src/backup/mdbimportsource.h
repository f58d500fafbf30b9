#pragma once

#include <QHash>
#include <memory>
#include <vector>

#include "backup/importsource.h"

// A Jet database (.mdb) of an earlier version or of the daily-expense program.
// libmdb is not safe on a damaged or hostile file, so the file is read by a helper
// program in a child process (with limits on its memory and time); this side only
// checks and keeps what the helper sends. A helper that crashes, hangs or sends a
// broken stream makes the file unreadable, never this program fall.
class MdbImportSource : public ImportSource {
public:
    // Null with `error` set when the helper cannot read the file.
    static std::unique_ptr<MdbImportSource> Open(const QString& path,
                                                 const ImportSource::OpenOptions& options,
                                                 QString* error);
    // Reads the helper's stream; null with `error` set when it is broken.
    static std::unique_ptr<MdbImportSource> FromDump(const QByteArray& dump, QString* error);

    QStringList Tables() const override;
    QStringList Columns(const QString& table) const override;
    void ReadRows(const QString& table, const QStringList& columns,
                  const std::function<void(const QVariantList&)>& row) const override;

private:
    struct Table {
        QString name;
        QStringList columns;
        std::vector<QVariantList> rows;
    };
    const Table* Find(const QString& table) const;

    std::vector<Table> m_tables;
};
