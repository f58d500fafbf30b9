#include "sync/synhandback.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

SynHandBack SynHandBacks::To(QObject* owner)
{
    QPointer<QObject> target(owner);
    // Taken now: a worker may not look at the window, which its thread may be
    // destroying at that very moment.
    QThread* ownerThread = owner ? owner->thread() : nullptr;
    return [target, ownerThread](const std::function<void()>& step) {
        if (!ownerThread) {
            return false;
        }
        bool ran = false;
        const auto runIfThere = [&] {
            if (target) {
                step();
                ran = true;
            }
        };
        if (QThread::currentThread() == ownerThread) {
            runIfThere();
            return ran;
        }
        // The application object carries the call: it outlives every window, so the
        // hand-back never goes to a destroyed receiver, and whether the window still
        // exists is decided on its own thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), runIfThere,
                                  Qt::BlockingQueuedConnection);
        return ran;
    };
}
