#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>

class LoginSession;
class OnlineUpdate;
class Prompter;
class Startup;
class TSystemController;
class TfrmLogin;
class TfrmMain;

// The program's way from start to the main window: the store and the language
// file, the login (automatic or through the login window), then the main window.
class ApplicationFlow : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Run,     // the main window is up: run the event loop
        Cancel,  // the user cancelled the login: end normally
        Failed   // start-up failed and said why: end with an error status
    };

    ApplicationFlow(TSystemController& controller, Prompter& prompter, const QString& dataDir,
                    const QString& shareDir, const QLocale& locale);
    ~ApplicationFlow() override;

    // Every error of the start is shown in the error box and gives Failed.
    Outcome Start();

    TfrmLogin* LoginWindow() const { return m_login.get(); }
    TfrmMain* MainWindow() const { return m_main.get(); }

    // Another start asked for this copy: the main window, or the login window while
    // nobody is logged in, comes to the front.
    void RaiseRequested();
    // The main window's change of user: the login window again.
    void SwitchUser();

private:
    Outcome RunStartSteps();

    TSystemController& m_controller;
    Prompter& m_prompter;
    QString m_dataDir;
    QString m_shareDir;
    QLocale m_locale;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<LoginSession> m_session;
    std::unique_ptr<OnlineUpdate> m_update;
    std::unique_ptr<TfrmLogin> m_login;
    std::unique_ptr<TfrmMain> m_main;
};
