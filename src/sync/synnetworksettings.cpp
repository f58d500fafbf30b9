/*
 * Reads the installation's config.ini in the data folder and passes its [Network] values on. Apply
 * sets the controller's default service address through DefaultServiceUrl and the run's extra CA
 * file through SynTlsContext.
 */
#include "sync/synnetworksettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "core/systemcontroller.h"
#include "sync/syntlscontext.h"

void SynNetworkSettings::Apply(TSystemController& controller, const QString& dataDir)
{
    const QString address = DefaultServiceUrl(dataDir);
    // An absent file or an empty or blank ServiceURL leaves the controller's address as it was.
    if (!address.isEmpty())
        controller.ServiceURL = address;
    SynTlsContext::SetDefaultCaFile(SynTlsContext::ConfiguredCaFile(dataDir));
}

QString SynNetworkSettings::DefaultServiceUrl(const QString& dataDir)
{
    const QString configPath = QDir(dataDir).filePath(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(configPath))
        return {};
    QSettings config(configPath, QSettings::IniFormat);
    return config.value(QStringLiteral("Network/ServiceURL")).toString().trimmed();
}
