#include "backup/databasebackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "backup/sqlitehandle.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"

namespace {

constexpr int SafetyCopiesKept = 10;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool pathExists(const QByteArray& path)
{
    struct stat status;
    // lstat: a dangling symlink is a name that is taken too.
    return ::lstat(path.constData(), &status) == 0;
}

// Copies every page of `source` into the empty database file `path` through the
// online backup: pages changed meanwhile are copied again, so the result is one
// consistent state of the ledger.
bool backUpInto(sqlite3* source, const QByteArray& path, QString* error)
{
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(path.constData(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(target ? sqlite3_errmsg(target) : "out of memory");
        sqlite3_close(target);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        *error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        return false;
    }
    int result = SQLITE_OK;
    for (int attempt = 0; attempt < 100; ++attempt) {
        result = sqlite3_backup_step(backup, -1);
        if (result != SQLITE_BUSY && result != SQLITE_LOCKED) {
            break;
        }
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    const bool done = result == SQLITE_DONE && sqlite3_errcode(target) == SQLITE_OK;
    if (!done) {
        *error = QString::fromUtf8(
            sqlite3_errstr(result == SQLITE_DONE ? sqlite3_errcode(target) : result));
    }
    if (sqlite3_close(target) != SQLITE_OK && done) {
        *error = QString::fromUtf8(sqlite3_errmsg(target));
        return false;
    }
    return done;
}

// Gives the finished copy its name, unless that name was taken meanwhile.
DatabaseBackup::Result renameWithoutReplacing(const QByteArray& from, const QByteArray& to,
                                              QString* error)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return DatabaseBackup::Result::Done;
    }
    int failure = errno;
    if (failure == EINVAL || failure == ENOSYS || failure == ENOTSUP) {
        // File systems without an atomic no-replace rename: a hard link refuses an
        // existing name just as well.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return DatabaseBackup::Result::Done;
        }
        failure = errno;
    }
    if (failure == EEXIST) {
        return DatabaseBackup::Result::TargetExists;
    }
    *error = systemError(failure);
    return DatabaseBackup::Result::Failed;
}

void syncFolder(const QByteArray& folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void removeTemporary(const QByteArray& path)
{
    ::unlink(path.constData());
    ::unlink((path + "-journal").constData());
}

QString safetyCopyName(const QDateTime& now, int attempt)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return attempt < 2 ? QStringLiteral("ledger-%1.dat").arg(stamp)
                       : QStringLiteral("ledger-%1-%2.dat").arg(stamp).arg(attempt);
}

struct SafetyCopyName {
    QString name, stamp;
    int number;  // 1 without a suffix
};

std::vector<SafetyCopyName> safetyCopiesIn(const QDir& folder)
{
    static const QRegularExpression pattern(
        QStringLiteral("^ledger-(\\d{8}-\\d{6})(?:-(\\d+))?\\.dat$"));
    std::vector<SafetyCopyName> copies;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch()) {
            copies.push_back({name, match.captured(1),
                              match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
        }
    }
    return copies;
}

// The number the next copy of this second gets: past every copy of the same second,
// also when older ones were removed meanwhile, so that the newest is always last.
int nextSafetyCopyNumber(const QDir& folder, const QDateTime& now)
{
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    int highest = 0;
    for (const SafetyCopyName& copy : safetyCopiesIn(folder)) {
        if (copy.stamp == stamp) {
            highest = std::max(highest, copy.number);
        }
    }
    return highest + 1;
}

// The safety copies of the folder, oldest first: by the time in the name, then by
// the suffix that tells copies of the same second apart.
QStringList safetyCopiesOldestFirst(const QDir& folder)
{
    std::vector<SafetyCopyName> copies = safetyCopiesIn(folder);
    std::sort(copies.begin(), copies.end(), [](const SafetyCopyName& a, const SafetyCopyName& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    QStringList names;
    for (const SafetyCopyName& copy : copies) {
        names << copy.name;
    }
    return names;
}

// The copy just written always stays, also when the clock was set back and its
// name looks older than the rest.
void keepNewestSafetyCopies(const QDir& folder, const QString& justWritten)
{
    QStringList older = safetyCopiesOldestFirst(folder);
    older.removeAll(justWritten);
    for (int i = 0; i + SafetyCopiesKept - 1 < older.size(); ++i) {
        QFile::remove(folder.filePath(older[i]));
    }
}

QString safetyCopyFailed(const QString& reason)
{
    const TSystemController* controller = TSystemController::instance();
    const QString pattern =
        controller ? controller->SystemMessage(QStringLiteral("RestoreDB_SafetyCopyError"))
                   : QString();
    return pattern.isEmpty() ? reason : TextFormat::format(pattern, {reason});
}

}  // namespace

DatabaseBackup::Result DatabaseBackup::Copy(const QSqlDatabase& live, const QString& target,
                                            QString* error)
{
    QString reason;
    const Result result = [&] {
        const QFileInfo targetInfo(target);
        const QByteArray targetPath = QFile::encodeName(targetInfo.absoluteFilePath());
        if (target.isEmpty() || pathExists(targetPath)) {
            return Result::TargetExists;
        }
        sqlite3* source = SqliteHandle::Of(live);
        if (!source) {
            reason = QStringLiteral("The ledger is not open.");
            return Result::Failed;
        }
        const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
        QByteArray temporary = folder + "/." + QFile::encodeName(targetInfo.fileName()) + ".XXXXXX";
        // mkstemp creates the file for its owner only; SQLite keeps those permissions.
        const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (descriptor < 0) {
            reason = targetInfo.absolutePath() + QStringLiteral(": ") + systemError(errno);
            return Result::Failed;
        }
        ::fchmod(descriptor, S_IRUSR | S_IWUSR);
        ::close(descriptor);
        if (!backUpInto(source, temporary, &reason)) {
            removeTemporary(temporary);
            return Result::Failed;
        }
        const Result renamed = renameWithoutReplacing(temporary, targetPath, &reason);
        if (renamed != Result::Done) {
            removeTemporary(temporary);
            return renamed;
        }
        syncFolder(folder);
        return Result::Done;
    }();
    if (error) {
        *error = result == Result::TargetExists
                     ? QStringLiteral("%1: %2").arg(target, systemError(EEXIST))
                     : reason;
    }
    return result;
}

QString DatabaseBackup::SafetyCopy(const QSqlDatabase& live, const QString& dataDir,
                                   const QDateTime& now)
{
    QDir folder(QDir(dataDir).filePath(QStringLiteral("backups")));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        throw QueryError(
            safetyCopyFailed(folder.path() + QStringLiteral(": ") + systemError(errno)));
    }
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int attempt = nextSafetyCopyNumber(folder, now);; ++attempt) {
        const QString path = folder.filePath(safetyCopyName(now, attempt));
        QString error;
        const Result result = Copy(live, path, &error);
        if (result == Result::Done) {
            keepNewestSafetyCopies(folder, QFileInfo(path).fileName());
            return path;
        }
        if (result == Result::Failed) {
            throw QueryError(safetyCopyFailed(error));
        }
    }
}
