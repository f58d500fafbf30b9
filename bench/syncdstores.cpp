#include "syncdstores.h"

#include <QDir>

SyncdStores::SyncdStores(Kind kind) : m_kind(kind)
{
    if (kind == Sqlite) {
        m_spec = QDir(m_folder.path()).filePath(QStringLiteral("store.db"));
        return;
    }
    m_why = QStringLiteral("this server has no PostgreSQL store");
}

SyncdStores::~SyncdStores() = default;

QString SyncdStores::Label() const
{
    return m_kind == Sqlite ? QStringLiteral("SQLite store") : QStringLiteral("PostgreSQL store");
}
