/*
 * Reads the site and service addresses from the data folder's config.ini and derives the update
 * URLs from them. Both addresses pass through WebAddress, so anything other than an http(s)
 * address with a host becomes empty. An empty site makes every site-based URL empty too.
 */
#include "update/updatesite.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace {

// config.ini is an INI file of QSettings: an unquoted value with a comma reads
// as a list, which is joined again here.
QString configText(const QSettings& config, const QString& key)
{
    const QVariant value = config.value(key);
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(','));
    }
    return value.toString();
}

}  // namespace

UpdateSite::UpdateSite(const QString& siteUrl, const QString& serviceUrl)
    : m_site(WebAddress(siteUrl)), m_service(WebAddress(serviceUrl))
{
    while (m_site.endsWith(QLatin1Char('/'))) {
        m_site.chop(1);
    }
}

UpdateSite UpdateSite::FromConfig(const QString& dataDir)
{
    const QSettings config(QDir(dataDir).filePath(QStringLiteral("config.ini")),
                           QSettings::IniFormat);
    return UpdateSite(configText(config, QStringLiteral("Network/SiteURL")),
                      configText(config, QStringLiteral("Network/ServiceURL")));
}

QString UpdateSite::WebAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    // StrictMode rejects malformed text instead of repairing it. The trimmed text itself is
    // returned, not a re-encoded form of the parsed URL.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return QString();
    }
    return trimmed;
}

QString UpdateSite::onSite(const QString& path) const
{
    // Without a site every derived URL is empty, so callers need only test for emptiness.
    return IsSet() ? m_site + path : QString();
}

QString UpdateSite::ConfigFileURL() const
{
    return onSite(QStringLiteral("/ConfigInfo.html"));
}

QString UpdateSite::DefaultUpdateURL() const
{
    return onSite(QStringLiteral("/Update/Ledgerwick.html"));
}

QString UpdateSite::DefaultServiceURL() const
{
    // A configured ServiceURL takes precedence. Only without one does the site's service path
    // apply, and then only when the site is set.
    return m_service.isEmpty() ? onSite(QStringLiteral("/LWWebService21.dll/soap/ILedgerwick"))
                               : m_service;
}
