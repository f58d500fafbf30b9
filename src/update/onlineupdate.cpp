/*
 * Owns the HTTP client and starts the update tasks, which report back through Controller, Client
 * and the public fields. A task that needs the site's configuration is held back by WhenConfigured
 * until configFetched, and that starts the one configuration fetch if it is not running already.
 * QPointer fields follow the running configuration task and update task, and they become null when
 * those tasks delete themselves. HasNewVersion compares the announced version with the stored
 * installed one.
 */
#include "update/onlineupdate.h"

#include <QCoreApplication>
#include <QDir>

#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "update/tchecknewversionthread.h"
#include "update/tgetlatestconfigthread.h"
#include "update/tgetlogothread.h"
#include "update/tgetupdatefilethread.h"
#include "update/tupdateonlinethread.h"
#include "users/tuseroption.h"

// By default the quit action ends the event loop with exit code 0; it can be replaced.
OnlineUpdate::OnlineUpdate(TSystemController& controller, const QString& dataDir,
                           const UpdateSite& site, const UpdateInstallation& installation,
                           QObject* parent)
    : QObject(parent),
      QuitApplication([] { QCoreApplication::exit(0); }),
      m_controller(controller),
      m_dataDir(dataDir),
      m_site(site),
      m_installation(installation)
{
}

OnlineUpdate::OnlineUpdate(TSystemController& controller, const QString& dataDir, QObject* parent)
    : OnlineUpdate(controller, dataDir, UpdateSite::FromConfig(dataDir),
                   UpdateInstallation::OfThisProgram(dataDir), parent)
{
}

// Deleting the tasks here, before m_client is destroyed, fires each task's destroyed signal, so
// HttpClient aborts their replies while the manager still exists.
OnlineUpdate::~OnlineUpdate()
{
    // The tasks go first: they hold requests of the client.
    qDeleteAll(findChildren<UpdateTask*>(QString(), Qt::FindDirectChildrenOnly));
}

bool OnlineUpdate::CanRun() const
{
    return m_controller.NetworkEnabled() && m_site.IsSet();
}

QObject* OnlineUpdate::StartConfigFetch()
{
    // Once a fetch has finished, m_configured makes every later call return null.
    if (!CanRun() || m_configured) {
        return nullptr;
    }
    // A fetch that is still running is returned rather than started twice.
    if (m_configTask) {
        return m_configTask;
    }
    auto* task = new TGetLatestConfigThread(*this);
    m_configTask = task;
    // Set on any finish, a failed one included, because the defaults then stand as this run's
    // configuration.
    connect(task, &UpdateTask::finished, this, [this] {
        m_configured = true;
        emit configFetched();
    });
    task->Run();
    return task;
}

void OnlineUpdate::WhenConfigured(QObject* task, const std::function<void()>& start)
{
    // When the configuration is already known, start runs at once, inside the caller.
    if (m_configured) {
        start();
        return;
    }
    // The check may come before the fetch at start has finished (an automatic
    // login is quick), or after a start without network access.
    connect(this, &OnlineUpdate::configFetched, task, start, Qt::SingleShotConnection);
    StartConfigFetch();
}

QObject* OnlineUpdate::StartVersionCheck()
{
    if (!CanRun()) {
        return nullptr;
    }
    auto* task = new TCheckNewVersionThread(*this);
    WhenConfigured(task, [task] { task->Run(); });
    return task;
}

QObject* OnlineUpdate::StartUpdateCommand()
{
    // Warns only when the network is on; with network access off, the command does nothing and
    // says nothing.
    if (m_controller.NetworkEnabled() && !m_site.IsSet()) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("UpdateOnLine_UpdateURLIsNull")));
        return nullptr;
    }
    if (!CanRun() || UpdateRunning()) {
        return nullptr;
    }
    auto* task = new TUpdateOnlineThread(*this);
    m_updateTask = task;
    WhenConfigured(task, [task] { task->Run(); });
    return task;
}

// Skips WhenConfigured and UpdateRunning because it is reached from TUpdateOnlineThread after the
// configuration is known. Replacing m_updateTask keeps UpdateRunning true through the hand-over.
QObject* OnlineUpdate::StartUpdateDownload()
{
    if (!CanRun()) {
        return nullptr;
    }
    auto* task = new TGetUpdateFileThread(*this);
    m_updateTask = task;
    task->Run();
    return task;
}

QObject* OnlineUpdate::StartLogoFetch()
{
    if (!CanRun() || m_controller.LogoURL.trimmed().isEmpty()) {
        return nullptr;
    }
    auto* task = new TGetLogoThread(*this);
    task->Run();
    return task;
}

// Example: with an installed "2.2", an announced "2.3" or "2.1" returns true, while "2.2" or an
// empty text returns false. version is changed only when the result is true.
bool OnlineUpdate::HasNewVersion(QString& version) const
{
    const QString latest = m_controller.LatestVersion;
    QString installed;
    try {
        installed = TUserOption::InstalledVersion(m_controller);
    } catch (const QueryError&) {
        return false;  // an unreadable store offers no update
    }
    if (latest.isEmpty() || latest == installed) {
        return false;
    }
    version = latest;
    return true;
}

QString OnlineUpdate::LogoPath() const
{
    // The name stays logo.gif whether the picture is a GIF or a PNG.
    return QDir(m_dataDir).filePath(QStringLiteral("logo.gif"));
}

bool OnlineUpdate::UpdateRunning() const
{
    return !m_updateTask.isNull();
}
