#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

#include "backup/legacylayout.h"

class ImportSource;

// A source file's rows in a database of our own (in memory), checked and in one
// form whatever the file was: amounts as numbers, dates as yyyy-MM-dd, date-times
// as yyyy-MM-dd HH:mm:ss. Nothing reaches the live ledger before the whole file
// has been read and checked here. The merge reads its rows like a backup's.
class ImportStaging {
public:
    // Why a source cannot be imported.
    class Problem : public std::runtime_error {
    public:
        enum class Kind {
            Layout,  // a table or column is missing: the file is of another kind
            Value    // a cell holds what its column cannot hold
        };
        Problem(Kind kind, const QString& detail);
        Kind kind() const { return m_kind; }
        QString detail() const { return m_detail; }

    private:
        Kind m_kind;
        QString m_detail;
    };

    ImportStaging();
    ~ImportStaging();
    ImportStaging(const ImportStaging&) = delete;
    ImportStaging& operator=(const ImportStaging&) = delete;

    // Copies `tables` from the source, each staged under the layout's name with
    // the layout's columns and empty derived columns. Throws Problem. `rowRead`
    // is told the table and the rows read so far, now and then.
    void Stage(const ImportSource& source, const std::vector<LegacyLayout::Table>& tables,
               const std::function<void(const QString& table, int rows)>& rowRead = {});

    // Sets `target` of every row of `table` to what `value` makes of the row's `columns`.
    void Fill(const QString& table, const QString& target, const QStringList& columns,
              const std::function<QString(const QStringList&)>& value);

    // Sets `target` of every row of `table` to the first value of `lookup` (value,
    // then one key a column of `keys`) whose keys equal the row's `keys` without
    // regard to letter case; to the empty text when none does.
    void Lookup(const QString& table, const QString& target, const QStringList& keys,
                const std::vector<QStringList>& lookup);

    // The staged rows of `table`, in the source's order, the `columns` as texts.
    std::vector<QStringList> Rows(const QString& table, const QStringList& columns) const;
    int RowCount(const QString& table) const;

    QSqlDatabase Connection() const { return m_connection; }

private:
    void StageTable(const ImportSource& source, const LegacyLayout::Table& table,
                    const std::function<void(const QString&, int)>& rowRead);

    QString m_name;
    QSqlDatabase m_connection;
};
