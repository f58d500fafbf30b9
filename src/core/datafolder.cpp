#include "core/datafolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString dataDirOption = QStringLiteral("--data-dir");
const QString dataDirVariable = QStringLiteral("LEDGERWICK_DATA_DIR");
const QString databaseFile = QStringLiteral("data.dat");

constexpr QFile::Permissions ownerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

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

bool makeOwnerFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, ownerFolder);
}

}  // namespace

QString DataFolder::resolve(const QStringList& arguments, const QProcessEnvironment& environment,
                            const QString& applicationDir)
{
    const QString fromOption = optionValue(arguments);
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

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
    if (QFileInfo::exists(dataDir)) {
        return true;
    }
    if (!makeOwnerFolder(dataDir)) {
        if (error) {
            *error = QStringLiteral("Cannot create the data folder %1").arg(dataDir);
        }
        return false;
    }
    for (const QString& relative : initialFiles(shareDir)) {
        const QString target = QDir(dataDir).filePath(relative);
        const QString folder = QFileInfo(target).absolutePath();
        if (!makeOwnerFolder(folder) ||
            !QFile::copy(QDir(shareDir).filePath(relative), target) ||
            !QFile::setPermissions(target, ownerFile)) {
            if (error) {
                *error = QStringLiteral("Cannot copy %1 into the data folder %2")
                             .arg(relative, dataDir);
            }
            return false;
        }
    }
    return true;
}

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
