/*
 * Decides where the ledger's data folder lives and fills a new one from the installation's share
 * folder. resolve takes the folder from --data-dir, else LEDGERWICK_DATA_DIR, else the
 * executable's folder when it holds data.dat, else the platform's application data location.
 * prepare then fills a folder only where nothing exists yet, and installFile prefers the data
 * folder's own copy of a file over the shared one.
 */
#include "core/datafolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString dataDirOption = QStringLiteral("--data-dir");
const QString dataDirVariable = QStringLiteral("LEDGERWICK_DATA_DIR");
const QString databaseFile = QStringLiteral("data.dat");

// Files are readable and writable by their owner only; folders also get the execute bit so the
// owner can enter them.
constexpr QFile::Permissions ownerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Accepts "--data-dir PATH" and "--data-dir=PATH", first match winning; a trailing "--data-dir"
// with no value is skipped, and "--data-dir=" gives an empty text, which counts as unset. Example:
// {"app", "--data-dir=x"} gives "x".
QString optionValue(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == dataDirOption && i + 1 < arguments.size()) {
            return arguments.at(i + 1);
        }
        if (argument.startsWith(dataDirOption + QLatin1Char('='))) {
            return argument.mid(dataDirOption.size() + 1);
        }
    }
    return QString();
}

// mkpath also succeeds on an existing folder; the permissions are set on the last folder only, not
// on parents mkpath created.
bool makeOwnerFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, ownerFolder);
}

// Copies the installation's initial files into `target`, each readable by its
// owner only. Returns the file that could not be copied, or an empty text.
QString copyInstallation(const QString& shareDir, const QString& target)
{
    for (const QString& relative : DataFolder::initialFiles(shareDir)) {
        const QString copy = QDir(target).filePath(relative);
        // Stops at the first failure; QFile::copy does not overwrite, so a target that already
        // exists fails too.
        if (!makeOwnerFolder(QFileInfo(copy).absolutePath()) ||
            !QFile::copy(QDir(shareDir).filePath(relative), copy) ||
            !QFile::setPermissions(copy, ownerFile)) {
            return relative;
        }
    }
    return QString();
}

}  // namespace

QString DataFolder::resolve(const QStringList& arguments, const QProcessEnvironment& environment,
                            const QString& applicationDir)
{
    return resolveOption(optionValue(arguments), environment, applicationDir);
}

QString DataFolder::resolveOption(const QString& fromOption, const QProcessEnvironment& environment,
                                  const QString& applicationDir)
{
    // A relative option or variable is made absolute against the current working directory: "data"
    // started from /home/u gives /home/u/data.
    if (!fromOption.isEmpty()) {
        return QDir::cleanPath(QDir::current().absoluteFilePath(fromOption));
    }
    const QString fromEnvironment = environment.value(dataDirVariable);
    if (!fromEnvironment.isEmpty()) {
        return QDir::cleanPath(QDir::current().absoluteFilePath(fromEnvironment));
    }
    if (QFileInfo(QDir(applicationDir).filePath(databaseFile)).isFile()) {
        return QDir::cleanPath(applicationDir);
    }
    // Returned as given, without checking that it exists; prepare creates it.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Lists the paths relative to shareDir, files in subfolders included, sorted so copying runs in a
// fixed order.
QStringList DataFolder::initialFiles(const QString& shareDir)
{
    QStringList files;
    QDirIterator it(shareDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(shareDir).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

bool DataFolder::prepare(const QString& dataDir, const QString& shareDir, QString* error)
{
    // Any existing entry at dataDir, a file or a partly filled folder alike, counts as ready and
    // receives nothing.
    if (QFileInfo::exists(dataDir)) {
        return true;
    }
    // Filled beside its place and renamed into it only when complete: a start that
    // fails half-way (disk full, an unreadable installation file) leaves no
    // half-filled folder that later starts would take for a ledger.
    const QString parent = QFileInfo(dataDir).absolutePath();
    QDir().mkpath(parent);
    // QTemporaryDir replaces the XXXXXX with random characters, so a folder "Ledgerwick" stages as
    // "Ledgerwick.new-" plus six characters beside it.
    QTemporaryDir staging(
        QDir(parent).filePath(QFileInfo(dataDir).fileName() + QStringLiteral(".new-XXXXXX")));
    QString failure;
    if (!staging.isValid() || !QFile::setPermissions(staging.path(), ownerFolder)) {
        failure = QStringLiteral("Cannot create the data folder %1").arg(dataDir);
    } else {
        const QString notCopied = copyInstallation(shareDir, staging.path());
        if (!notCopied.isEmpty()) {
            failure =
                QStringLiteral("Cannot copy %1 into the data folder %2").arg(notCopied, dataDir);
        }
    }
    // The rename runs only after every file was copied.
    if (failure.isEmpty() && !QDir().rename(staging.path(), dataDir)) {
        failure = QStringLiteral("Cannot create the data folder %1").arg(dataDir);
    }
    if (!failure.isEmpty()) {
        if (error) {
            *error = failure;
        }
        return false;  // the staging folder goes with `staging`
    }
    // Auto-removal is turned off so that the destructor leaves the renamed folder alone.
    staging.setAutoRemove(false);
    return true;
}

// Returns the data folder's own path when that file exists or no share folder is given; otherwise
// the shared file when it exists, else the own path, which then does not exist.
QString DataFolder::installFile(const QString& dataDir, const QString& shareDir,
                                const QString& relativePath)
{
    const QString own = QDir(dataDir).filePath(relativePath);
    if (QFileInfo::exists(own) || shareDir.isEmpty()) {
        return own;
    }
    const QString shared = QDir(shareDir).filePath(relativePath);
    return QFileInfo::exists(shared) ? shared : own;
}
