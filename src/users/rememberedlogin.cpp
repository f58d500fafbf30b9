#include "users/rememberedlogin.h"

#include <QFileInfo>
#include <QSettings>

#include "core/systemcontroller.h"

namespace {
const QString lastLoginKey = QStringLiteral("AutoLogin/LastLoginUserName");
}

QString RememberedLogin::ConfigPath(const TSystemController& controller)
{
    const QFileInfo ledger(controller.Connection().databaseName());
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
    if (!config.isFile() || !config.isWritable()) {
        return false;
    }
    QSettings settings(configPath, QSettings::IniFormat);
    settings.setValue(lastLoginKey, userName);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void RememberedLogin::Rename(const TSystemController& controller, const QString& oldUserName,
                             const QString& newUserName)
{
    const QString path = ConfigPath(controller);
    const QString remembered = Read(path).trimmed();
    if (!remembered.isEmpty() && remembered.compare(oldUserName, Qt::CaseInsensitive) == 0) {
        Store(path, newUserName);
    }
}
