/*
 * Fetches the site's configuration file and stores its checked values in the controller and in
 * OnlineUpdate. Run first sets the defaults, then a HEAD request checks the address and a GET
 * request reads at most MaxConfigBytes. ReadConfig parses the text and applies it, and when a logo
 * address is announced it starts the logo fetch. Any failure along the way simply finishes the
 * task.
 */
#include "update/tgetlatestconfigthread.h"

#include <QRegularExpression>

#include "core/systemcontroller.h"
#include "update/configinfo.h"
#include "update/onlineupdate.h"
#include "update/updatesite.h"

namespace {

// Stands both for the start value and for an announced version that fails isVersionText.
const QString defaultVersion = QStringLiteral("2.2");
constexpr int maxHintLength = 200;

// The hint is shown over the logo: one short line of plain text.
QString plainHint(const QString& text)
{
    QString hint;
    // Drops control characters such as line breaks and tabs, format characters such as direction
    // marks, and noncharacters, so that the hint stays on one line.
    for (const QChar c : text) {
        if (!c.isNonCharacter() && c.category() != QChar::Other_Control &&
            c.category() != QChar::Other_Format) {
            hint += c;
        }
    }
    // Cut after trimming, to at most 200 UTF-16 units.
    return hint.trimmed().left(maxHintLength);
}

qint64 announcedSize(const QString& text)
{
    bool ok = false;
    const qint64 size = text.toLongLong(&ok);
    // "0", "-5", "abc" and anything over MaxUpdateBytes all give 0, which the update download
    // treats as not announced.
    return ok && size > 0 && size <= OnlineUpdate::MaxUpdateBytes ? size : 0;
}

QString announcedDigest(const QString& text)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    // Lower-cased so that the digest is always held in lower-case hexadecimal.
    return sha256.match(text).hasMatch() ? text.toLower() : QString();
}

bool isVersionText(const QString& text)
{
    // Accepts 1 to 32 characters that start with a letter or digit, for example "2.3.1-beta".
    static const QRegularExpression version(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z._+-]{0,31}$"));
    return version.match(text).hasMatch();
}

}  // namespace

void TGetLatestConfigThread::SetDefaults()
{
    const UpdateSite& site = m_owner.Site();
    m_controller.LatestVersion = defaultVersion;
    m_controller.ServiceURL = site.DefaultServiceURL();
    m_controller.UpdateURL = site.DefaultUpdateURL();
    m_owner.UpdateSize = 0;
    m_owner.UpdateSHA256.clear();
}

void TGetLatestConfigThread::Apply(const ConfigInfo& config)
{
    const QString version =
        config.Value(QStringLiteral("CurrentVersion"), QStringLiteral("Version"));
    // An unusable version falls back to the default, not to the previous value.
    m_controller.LatestVersion = isVersionText(version) ? version : defaultVersion;

    const QString update = UpdateSite::WebAddress(
        config.Value(QStringLiteral("ClientUpdateAddress"), QStringLiteral("Address")));
    // A missing or non-web address keeps the default set by SetDefaults.
    if (!update.isEmpty()) {
        m_controller.UpdateURL = update;
    }
    // Set on every read, so a file without these keys clears the size and digest.
    m_owner.UpdateSize =
        announcedSize(config.Value(QStringLiteral("ClientUpdateAddress"), QStringLiteral("Size")));
    m_owner.UpdateSHA256 = announcedDigest(
        config.Value(QStringLiteral("ClientUpdateAddress"), QStringLiteral("SHA256")));

    const QString service =
        UpdateSite::WebAddress(config.Value(QStringLiteral("WSDL"), QStringLiteral("URL")));
    if (!service.isEmpty()) {
        m_controller.ServiceURL = service;
    }
    // The logo values are overwritten even when empty, so a logo no longer announced is not
    // fetched.
    m_controller.LogoURL = UpdateSite::WebAddress(
        config.Value(QStringLiteral("ClientLogo"), QStringLiteral("GifImage")));
    m_controller.LogoLink = UpdateSite::WebAddress(
        config.Value(QStringLiteral("ClientLogo"), QStringLiteral("GifImageClickLink")));
    m_controller.LogoHint =
        plainHint(config.Value(QStringLiteral("ClientLogo"), QStringLiteral("GifImageHint")));
}

void TGetLatestConfigThread::Run()
{
    SetDefaults();
    const QString address = m_owner.Site().ConfigFileURL();
    // An unreachable or non-200 address finishes with the defaults and skips the download.
    m_owner.Client().Head(
        address, m_owner.TimeLimits.config, this, [this, address](const HttpResult& head) {
            if (!head.ok()) {
                Finish();
                return;
            }
            m_owner.Client().Get(address, m_owner.TimeLimits.config, OnlineUpdate::MaxConfigBytes,
                                 this, nullptr, [this](const HttpResult& get) {
                                     if (get.ok()) {
                                         ReadConfig(get.body);
                                     }
                                     Finish();
                                 });
        });
}

void TGetLatestConfigThread::ReadConfig(const QByteArray& content)
{
    const std::optional<ConfigInfo> config = ConfigInfo::Parse(content);
    // An unparsable file leaves every default from SetDefaults in place.
    if (!config) {
        return;
    }
    Apply(*config);
    if (!m_controller.LogoURL.isEmpty()) {
        // StartLogoFetch makes its own checks and may start nothing.
        m_owner.StartLogoFetch();
    }
}
