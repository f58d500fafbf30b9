/*
 * Picks a reader for an import file by its first bytes and gives every reader the same
 * case-insensitive table lookup. Open sniffs the kind, hands the path to the SQLite or Jet reader,
 * and copies the reason it gathered into the caller's `error` only when no source comes back.
 */
#include "backup/importsource.h"

#include <QFile>

#include "backup/mdbimportsource.h"
#include "backup/sqliteimportsource.h"

namespace {

enum class FileKind { Unknown, Sqlite, Jet };

FileKind kindOf(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return FileKind::Unknown;
    }
    // 32 bytes cover both signatures: the SQLite header, whose 16 bytes end in a NUL, and the Jet
    // name at bytes 4 to 18.
    const QByteArray head = file.read(32);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return FileKind::Sqlite;
    }
    // Jet 3 and Jet 4 files name their engine right after the first page's four bytes.
    if (head.size() >= 19 && head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB")) {
        return FileKind::Jet;
    }
    *error = head.isEmpty() ? QStringLiteral("The file is empty.")
                            : QStringLiteral("The file is not a database.");
    return FileKind::Unknown;
}

}  // namespace

ImportSource::~ImportSource() = default;

QString ImportSource::FindTable(const QString& table) const
{
    // The first name that matches without regard to case wins, so asking for "accounts" gives
    // "Accounts" when the file spells it that way.
    for (const QString& name : Tables()) {
        if (name.compare(table, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return QString();
}

std::unique_ptr<ImportSource> ImportSource::Open(const QString& path, const OpenOptions& options,
                                                 QString* error)
{
    QString reason;
    std::unique_ptr<ImportSource> source;
    switch (kindOf(path, &reason)) {
        case FileKind::Sqlite:
            source = SqliteImportSource::Open(path, &reason);
            break;
        case FileKind::Jet:
            source = MdbImportSource::Open(path, options, &reason);
            break;
        case FileKind::Unknown:
            break;
    }
    // When Open fails, `error` gets the reason found while sniffing or the one set by the reader's
    // own Open.
    if (!source && error) {
        *error = reason;
    }
    return source;
}
