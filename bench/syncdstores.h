#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh, empty store for ledgerwick-syncd processes of the load benchmark:
// an SQLite file in a temporary folder, or a database on a PostgreSQL server
// started for the benchmark alone (and stopped when this goes).
class SyncdStores {
public:
    enum Kind { Sqlite, Postgres };

    explicit SyncdStores(Kind kind);
    ~SyncdStores();

    bool Ready() const { return !m_spec.isEmpty(); }
    // Why the store is not there (for example: PostgreSQL is not installed).
    QString Why() const { return m_why; }
    QString Label() const;
    // The value of the servers' --store option.
    QString Spec() const { return m_spec; }

private:
    Kind m_kind;
    QTemporaryDir m_folder;
    QString m_spec;
    QString m_why;
};
