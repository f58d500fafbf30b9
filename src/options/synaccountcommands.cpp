/*
 * Runs the synchronisation account's four service calls (test, change password, register and
 * remove) on worker threads and applies their outcome on the user-interface thread. Each public
 * method reads the account values and computes digests on the calling thread, then gives copies to
 * runInBackground. The worker builds a small result struct, and a hand-back lambda receives it on
 * the application object's thread. A QPointer to this object lets each hand-back see whether the
 * object was destroyed meanwhile; only the test's hand-back still shows its message then. A
 * file-wide counter tracks worker threads from start until their finish has been handled.
 */
#include "options/synaccountcommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

#include "core/systemcontroller.h"
#include "sync/synreplyreading.h"
#include "sync/synservicecalls.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

namespace {

// Rises when a worker is created and falls after its finished signal has been handled; Running()
// reads it for all instances together.
std::atomic_int running{0};

// Runs `call` on a thread of its own; its result is handed to `handBack` on the
// user-interface thread, and the thread waits until that was done.
template <typename Result>
void runInBackground(std::function<Result()> call, std::function<void(const Result&)> handBack)
{
    ++running;
    // The thread's lambda owns call and handBack by move. The inner lambda captures handBack and
    // result by reference, which holds because the blocking connection keeps this frame alive
    // until handBack has returned.
    QThread* worker = QThread::create([call = std::move(call), handBack = std::move(handBack)] {
        const Result result = call();
        // BlockingQueuedConnection queues handBack on the application object's thread and suspends
        // the worker until it has run. When the user-interface thread is the caller, the hand-back
        // cannot run before the starting method has returned to the event loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&handBack, &result] { handBack(result); },
            Qt::BlockingQueuedConnection);
    });
    // The context object is the QThread itself, which lives in the starting thread, so this
    // cleanup runs there after the thread's work has returned; deleteLater defers the deletion to
    // that thread's event loop.
    QObject::connect(worker, &QThread::finished, worker, [worker] {
        worker->deleteLater();
        --running;
    });
    worker->start();
}

// The raw reply text, which SynReplyReading interprets, plus the error text that the service call
// writes through its out parameter.
struct Answer {
    QString text;
    QString error;
};

}  // namespace

SynAccountCommands::SynAccountCommands(TSystemController& controller, QObject* parent)
    : QObject(parent), m_controller(controller)
{
}

SynAccountCommands::~SynAccountCommands() = default;

int SynAccountCommands::Running()
{
    return running;
}

void SynAccountCommands::Test(std::function<void()> done)
{
    // The controller is captured by pointer, and the account values are read now, so the worker
    // uses what was stored when the test started even if the options change meanwhile.
    TSystemController* controller = &m_controller;
    const QString userName = controller->UserOption->cSynUserName;
    const QString digest = controller->UserOption->SynPasswordDigest();
    // Becomes null once the owning window destroys this object; it is checked only in the
    // hand-back, on the user-interface thread.
    QPointer<SynAccountCommands> self(this);
    struct Check {
        bool accepted = false;
        QString message;
    };
    runInBackground<Check>(
        [controller, userName, digest] {
            Check check;
            // CheckSynUser returns acceptance and fills message, which is shown as the warning
            // exactly as it comes.
            check.accepted =
                SynServiceCalls(*controller).CheckSynUser(userName, digest, check.message);
            return check;
        },
        [controller, self, done](const Check& check) {
            // The message is the answer to the user's question: shown even when the
            // dialog has gone meanwhile.
            if (check.accepted) {
                controller->ShowOk(controller->SystemMessage(
                    QStringLiteral("SynWithNetwork_Status_CheckSynOptionOK")));
            } else {
                controller->ShowWarn(check.message);
            }
            if (self && done) {
                done();
            }
        });
}

bool SynAccountCommands::ChangePassword(const QString& newPassword, std::function<void(bool)> done)
{
    // Blanks are trimmed before both the check and the digest, so " ab " becomes "ab", and a
    // password made only of spaces counts as blank.
    const QString password = newPassword.trimmed();
    if (password.isEmpty()) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("Syn_ChangePwd_InfoIsNull")));
        return false;
    }
    TSystemController* controller = &m_controller;
    const QString userName = controller->UserOption->cSynUserName;
    const QString oldDigest = controller->UserOption->SynPasswordDigest();
    // The new digest is computed now but is stored only after the reply confirms the change.
    const QString newDigest = PasswordDigest::of(password);
    QPointer<SynAccountCommands> self(this);
    runInBackground<Answer>(
        [controller, userName, oldDigest, newDigest] {
            Answer answer;
            answer.text = SynServiceCalls(*controller)
                              .ChangeSynPassword(userName, oldDigest, newDigest, answer.error);
            return answer;
        },
        [controller, self, done, newDigest](const Answer& answer) {
            // If the object is gone, nothing is stored, shown or reported, even when the server
            // did change the password.
            if (!self) {
                return;
            }
            const bool changed = SynReplyReading::PasswordChanged(answer.text);
            if (changed) {
                // The digest is set in memory first, and then SaveOptions writes the options
                // through the controller's RunCommand.
                controller->UserOption->SetSynPasswordDigest(newDigest);
                controller->RunCommand([controller] { controller->UserOption->SaveOptions(); });
                controller->ShowOk(controller->SystemMessage(QStringLiteral("Syn_ChangePwd_Succ")));
            } else {
                // An empty key from the reply shows no warning at all.
                const QString key = SynReplyReading::ChangePasswordMessage(answer.text);
                if (!key.isEmpty()) {
                    controller->ShowWarn(controller->SystemMessage(key));
                }
            }
            if (done) {
                done(changed);
            }
        });
    // True only means that the call was started; the outcome arrives later through done.
    return true;
}

bool SynAccountCommands::Register(const QString& userName, const QString& password,
                                  std::function<void(bool)> done)
{
    const QString name = userName.trimmed();
    const QString typed = password.trimmed();
    if (name.isEmpty() || typed.isEmpty()) {
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("Syn_ApplyUser_InfoIsNull")));
        return false;
    }
    TSystemController* controller = &m_controller;
    const QString digest = PasswordDigest::of(typed);
    QPointer<SynAccountCommands> self(this);
    runInBackground<Answer>(
        [controller, name, digest] {
            Answer answer;
            answer.text = SynServiceCalls(*controller).RegisterSynUser(name, digest, answer.error);
            return answer;
        },
        [controller, self, done, name, digest](const Answer& answer) {
            if (!self) {
                return;
            }
            const bool registered = SynReplyReading::Registered(answer.text);
            if (registered) {
                controller->ShowOk(controller->SystemMessage(QStringLiteral("Syn_ApplyUser_Succ")));
                // On success the new name and digest replace the account in use and are saved.
                // Otherwise the key from RegisterMessage is shown as it comes.
                controller->UserOption->cSynUserName = name;
                controller->UserOption->SetSynPasswordDigest(digest);
                controller->RunCommand([controller] { controller->UserOption->SaveOptions(); });
            } else {
                controller->ShowWarn(
                    controller->SystemMessage(SynReplyReading::RegisterMessage(answer.text)));
            }
            if (done) {
                done(registered);
            }
        });
    return true;
}

bool SynAccountCommands::Remove(std::function<void(bool)> done)
{
    const QString userName = m_controller.UserOption->cSynUserName.trimmed();
    // A blank stored name returns false with no message, and the confirmation question is asked
    // only when an account exists.
    if (userName.isEmpty()) {
        return false;
    }
    // A No answer returns false before any thread starts.
    if (!m_controller.ShowYesNo(m_controller.SystemMessage(QStringLiteral("UnRegSynUser")))) {
        return false;
    }
    TSystemController* controller = &m_controller;
    const QString digest = controller->UserOption->SynPasswordDigest();
    QPointer<SynAccountCommands> self(this);
    runInBackground<Answer>(
        [controller, userName, digest] {
            Answer answer;
            answer.text =
                SynServiceCalls(*controller).RemoveSynUser(userName, digest, answer.error);
            return answer;
        },
        [controller, self, done](const Answer& answer) {
            if (!self) {
                return;
            }
            const bool removed = SynReplyReading::Unregistered(answer.text);
            if (removed) {
                controller->ShowOk(controller->SystemMessage(QStringLiteral("UnRegSynUserOK")));
                // Both the name and the digest are cleared and saved, which leaves no account in
                // use.
                controller->UserOption->cSynUserName.clear();
                controller->UserOption->SetSynPasswordDigest(QString());
                controller->RunCommand([controller] { controller->UserOption->SaveOptions(); });
            } else {
                controller->ShowWarn(
                    controller->SystemMessage(SynReplyReading::UnRegisterMessage(answer.text)));
            }
            if (done) {
                done(removed);
            }
        });
    return true;
}
