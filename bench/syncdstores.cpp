/*
 * Prepares one benchmark store when constructed: an SQLite file in the temporary folder, or a
 * started PostgreSQL server, keeping its reason when none starts.
 */
#include "syncdstores.h"

#include <QDir>

#include "support/postgresprocess.h"

SyncdStores::SyncdStores(Kind kind) : m_kind(kind)
{
    if (kind == Sqlite) {
        m_address =
            QStringLiteral("sqlite:") + QDir(m_folder.path()).filePath(QStringLiteral("store.db"));
        return;
    }
    m_postgres = std::make_unique<PostgresProcess>();
    if (m_postgres->available()) {
        m_address = m_postgres->storeAddress();
        m_arguments = m_postgres->passwordArguments();
    } else {
        m_why = m_postgres->reason();
    }
}

// Defined here, where PostgresProcess is complete, so unique_ptr can delete it.
SyncdStores::~SyncdStores() = default;

QString SyncdStores::Label() const
{
    return m_kind == Sqlite ? QStringLiteral("SQLite store") : QStringLiteral("PostgreSQL store");
}
