#include "syncdstores.h"

#include <QDir>

#include "support/postgresprocess.h"

SyncdStores::SyncdStores(Kind kind) : m_kind(kind)
{
    if (kind == Sqlite) {
        m_arguments = {
            QStringLiteral("--store"),
            QStringLiteral("sqlite:") + QDir(m_folder.path()).filePath(QStringLiteral("store.db"))};
        return;
    }
    m_postgres = std::make_unique<PostgresProcess>();
    if (m_postgres->available())
        m_arguments = m_postgres->serverArguments();
    else
        m_why = m_postgres->reason();
}

SyncdStores::~SyncdStores() = default;

QString SyncdStores::Label() const
{
    return m_kind == Sqlite ? QStringLiteral("SQLite store") : QStringLiteral("PostgreSQL store");
}
