#pragma once

#include <QString>

// The maker's web site as the installation names it: config.ini, section
// Network, key SiteURL (an http or https address). It serves the configuration
// file, the update and, by default, the synchronisation service. A fresh
// installation names none and so contacts nobody.
class UpdateSite {
public:
    UpdateSite() = default;
    // `serviceUrl` is the installation's own service address (config.ini, Network,
    // ServiceURL); when set it is the built-in default instead of the site's.
    explicit UpdateSite(const QString& siteUrl, const QString& serviceUrl = QString());
    static UpdateSite FromConfig(const QString& dataDir);

    // False for an empty site and for anything that is not an http(s) address.
    bool IsSet() const { return !m_site.isEmpty(); }
    QString ConfigFileURL() const;
    QString DefaultUpdateURL() const;
    QString DefaultServiceURL() const;

    // An http or https address with a host, trimmed; empty for anything else.
    static QString WebAddress(const QString& text);

private:
    QString onSite(const QString& path) const;

    QString m_site;  // without a trailing "/"
    QString m_service;
};
