#include "ui/main/applicationflow.h"

#include <QCoreApplication>

#include <exception>

#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/startup.h"
#include "core/systemcontroller.h"
#include "sync/synnetworksettings.h"
#include "ui/main/tfrmmain.h"
#include "update/onlineupdate.h"
#include "users/loginsession.h"
#include "users/tuseroption.h"
#include "users/ui/tfrmlogin.h"

ApplicationFlow::ApplicationFlow(TSystemController& controller, Prompter& prompter,
                                 const QString& dataDir, const QString& shareDir,
                                 const QLocale& locale)
    : m_controller(controller),
      m_prompter(prompter),
      m_dataDir(dataDir),
      m_shareDir(shareDir),
      m_locale(locale)
{
}

ApplicationFlow::~ApplicationFlow()
{
    m_main.reset();
    m_login.reset();
}

ApplicationFlow::Outcome ApplicationFlow::Start()
{
    // Nothing of the start may end the program uncontrolled: an error of any step
    // (a failing statement at the login or while the main window is built) shows
    // the error box, and the program then ends cleanly.
    try {
        return RunStartSteps();
    } catch (const SilentAbort&) {
        // Its message was shown where the step was refused.
    } catch (const QueryError& error) {
        m_controller.ShowError(error.message());
    } catch (const std::exception& error) {
        m_controller.ShowError(QString::fromLocal8Bit(error.what()));
    }
    m_main.reset();
    m_login.reset();
    return Outcome::Failed;
}

ApplicationFlow::Outcome ApplicationFlow::RunStartSteps()
{
    m_startup = std::make_unique<Startup>(m_controller, m_prompter);
    if (!m_startup->run(m_dataDir, m_shareDir, m_locale)) {
        return Outcome::Failed;
    }
    SynNetworkSettings::Apply(m_controller, m_dataDir);
    // The site's configuration, and with it the login window's logo, is fetched
    // while the user logs in.
    m_update = std::make_unique<OnlineUpdate>(m_controller, m_dataDir);
    m_update->StartConfigFetch();
    m_session = std::make_unique<LoginSession>(m_controller, m_prompter, m_dataDir, m_shareDir);
    m_login = std::make_unique<TfrmLogin>(m_controller, *m_session, m_dataDir);
    bool loggedIn = m_login->TryAutomaticLogin();
    if (!loggedIn && !m_login->FatalFailure()) {
        loggedIn = m_login->exec() == QDialog::Accepted;
    }
    if (m_login->FatalFailure()) {
        return Outcome::Failed;
    }
    if (!loggedIn) {
        return Outcome::Cancel;
    }
    m_main = std::make_unique<TfrmMain>(m_controller, m_dataDir, m_shareDir);
    m_main->SetOnlineUpdate(m_update.get());
    connect(m_main.get(), &TfrmMain::switchUserRequested, this, &ApplicationFlow::SwitchUser);
    m_main->show();
    return Outcome::Run;
}

void ApplicationFlow::SwitchUser()
{
    // A fresh login window; cancelling it leaves the current user logged in.
    TfrmLogin login(m_controller, *m_session, m_dataDir, m_main.get());
    if (login.exec() != QDialog::Accepted) {
        if (login.FatalFailure()) {
            QCoreApplication::exit(1);
        }
        return;
    }
    m_main->Relogged();
}

void ApplicationFlow::RaiseRequested()
{
    if (m_main) {
        m_main->ShowAndRaise();
    } else if (m_login) {
        m_login->ShowAndRaise();
    }
}
