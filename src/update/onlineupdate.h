#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "update/httpclient.h"
#include "update/updateinstallation.h"
#include "update/updatesite.h"

class TSystemController;

// Keeping up with the maker's site: the configuration fetch at start (newest
// version, update and service addresses, logo), the logo for the login window,
// the new-version notice after the login, and the update command.
//
// Every task runs on the network without blocking the windows and hands its
// results to the controller and the message boxes on the user-interface thread;
// each frees itself when done. Nothing runs while network access is switched off
// or while the installation names no site (a fresh installation contacts nobody).
class OnlineUpdate : public QObject {
    Q_OBJECT
public:
    // The update may be at most this large, whatever the site announces.
    static constexpr qint64 MaxUpdateBytes = 512LL * 1024 * 1024;
    static constexpr qint64 MaxConfigBytes = 64 * 1024;

    struct Timeouts {
        HttpTimeouts config{5000, 60000};
        HttpTimeouts reachable{5000, 60000};  // the reachability check and the logo
        HttpTimeouts download{5000, 180000};
    };

    OnlineUpdate(TSystemController& controller, const QString& dataDir, const UpdateSite& site,
                 const UpdateInstallation& installation, QObject* parent = nullptr);
    // This program, with the site of the data folder's config.ini.
    OnlineUpdate(TSystemController& controller, const QString& dataDir, QObject* parent = nullptr);
    ~OnlineUpdate() override;

    // Each returns the task it started (it deletes itself when done), or null when
    // nothing was started.
    // The configuration fetch; runs once, later calls give the running task or null.
    QObject* StartConfigFetch();
    // The new-version notice; waits for the configuration fetch first.
    QObject* StartVersionCheck();
    // The update command of the menu; waits for the configuration fetch first.
    // Null too while an update is already under way. Without a site it says
    // that the update address is not set.
    QObject* StartUpdateCommand();
    QObject* StartUpdateDownload();
    // The logo fetch for LogoURL; null for an empty address.
    QObject* StartLogoFetch();

    // True when LatestVersion differs from the installed version; gives it.
    // Versions are not ordered: any other announced version counts as newer.
    // Nothing announced yet (an empty LatestVersion) is not a newer version.
    bool HasNewVersion(QString& version) const;
    // <data folder>/logo.gif.
    QString LogoPath() const;
    bool UpdateRunning() const;

    TSystemController& Controller() const { return m_controller; }
    HttpClient& Client() { return m_client; }
    const UpdateSite& Site() const { return m_site; }
    const UpdateInstallation& Installation() const { return m_installation; }

    Timeouts TimeLimits;
    // What the configuration file announces for the update, beside the
    // controller's LatestVersion and UpdateURL: its size in bytes (0 when not
    // announced) and its SHA-256 in lower-case hexadecimal.
    qint64 UpdateSize = 0;
    QString UpdateSHA256;
    // Ends the program after a staged update; the swap script waits for that.
    std::function<void()> QuitApplication;

signals:
    void configFetched();

private:
    bool CanRun() const;
    // Runs `start` once the configuration of this run is known.
    void WhenConfigured(QObject* task, const std::function<void()>& start);

    TSystemController& m_controller;
    QString m_dataDir;
    UpdateSite m_site;
    UpdateInstallation m_installation;
    HttpClient m_client;
    QPointer<QObject> m_configTask;
    bool m_configured = false;
    QPointer<QObject> m_updateTask;
};
