#pragma once

#include <QObject>
#include <QString>
#include <functional>

class TSystemController;

// The four commands of the synchronisation account: test it, change its password,
// register a new one and remove it. Each runs its service call (SynServiceCalls) on
// a worker thread of its own with the values taken at its start, and hands the
// outcome back to the user-interface thread, waiting until it was handled. There
// the message is shown, the options are stored and `done` lets the window enable
// its controls again.
//
// The window owns this object. A hand-back that finds it gone shows nothing and
// stores nothing, except the test's message, which is still shown. The account
// password travels and is stored only as its digest.
class SynAccountCommands : public QObject {
    Q_OBJECT
public:
    explicit SynAccountCommands(TSystemController& controller, QObject* parent = nullptr);
    ~SynAccountCommands() override;

    // Checks the account stored in the options (store it first).
    void Test(std::function<void()> done);
    // A blank new password warns Syn_ChangePwd_InfoIsNull and starts nothing (false).
    // `done(true)` after the password was changed and stored.
    bool ChangePassword(const QString& newPassword, std::function<void(bool changed)> done);
    // A blank name or password warns Syn_ApplyUser_InfoIsNull and starts nothing.
    // On success the new account becomes the one in use: `done(true)`.
    bool Register(const QString& userName, const QString& password,
                  std::function<void(bool registered)> done);
    // Without a stored account nothing happens; after a No to UnRegSynUser neither.
    // On success the account is forgotten: `done(true)`.
    bool Remove(std::function<void(bool removed)> done);

    // Worker threads still running; the window's tests wait for none to be left.
    static int Running();

private:
    TSystemController& m_controller;
};
