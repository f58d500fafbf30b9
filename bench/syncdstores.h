#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PostgresProcess;

// A fresh, empty store for the ledgerwick-syncd processes of the load
// benchmark: an SQLite file in a temporary folder, or a database on a
// PostgreSQL server started for the benchmark alone (stopped when this goes).
class SyncdStores {
public:
    enum Kind { Sqlite, Postgres };

    explicit SyncdStores(Kind kind);
    ~SyncdStores();

    bool Ready() const { return !m_address.isEmpty(); }
    // Why the store is not there (for example: PostgreSQL is not installed).
    QString Why() const { return m_why; }
    QString Label() const;
    // The --store address for every server process, and what goes with it.
    QString Address() const { return m_address; }
    QStringList Arguments() const { return m_arguments; }

private:
    Kind m_kind;
    QTemporaryDir m_folder;
    std::unique_ptr<PostgresProcess> m_postgres;
    QString m_address;
    QStringList m_arguments;
    QString m_why;
};
