/*
 * Reads, writes and renames the login name that config.ini remembers for the automatic login.
 * ConfigPath finds the file beside the open database. Read and Store touch the file only when it
 * already exists. Rename uses both, so a renamed user keeps his automatic login.
 */
#include "users/rememberedlogin.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include "core/systemcontroller.h"

namespace {
const QString lastLoginKey = QStringLiteral("AutoLogin/LastLoginUserName");
}

QString RememberedLogin::ConfigPath(const TSystemController& controller)
{
    // The ledger is opened by a "file:" URI; its folder is the data folder.
    const QString name = controller.Connection().databaseName();
    const QUrl uri(name);
    // A file: URI becomes a local path; any other name is used as a path as it is. For example,
    // /home/u/data.dat gives /home/u/config.ini.
    const QFileInfo ledger(uri.isLocalFile() ? uri.toLocalFile() : name);
    return ledger.dir().filePath(QStringLiteral("config.ini"));
}

QString RememberedLogin::Read(const QString& configPath)
{
    if (!QFileInfo(configPath).isFile()) {
        return QString();
    }
    return QSettings(configPath, QSettings::IniFormat).value(lastLoginKey).toString();
}

bool RememberedLogin::Store(const QString& configPath, const QString& userName)
{
    const QFileInfo config(configPath);
    // QSettings would create a missing file; checking first keeps config.ini optional.
    if (!config.isFile() || !config.isWritable()) {
        return false;
    }
    QSettings settings(configPath, QSettings::IniFormat);
    settings.setValue(lastLoginKey, userName);
    // sync writes immediately, so status reports a failed write to the caller.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void RememberedLogin::Rename(const TSystemController& controller, const QString& oldUserName,
                             const QString& newUserName)
{
    const QString path = ConfigPath(controller);
    const QString remembered = Read(path).trimmed();
    // Compared without regard to case, as login names are matched everywhere. An empty entry is
    // left alone.
    if (!remembered.isEmpty() && remembered.compare(oldUserName, Qt::CaseInsensitive) == 0) {
        Store(path, newUserName);
    }
}
