#pragma once

#include <QObject>
#include <functional>

// How a worker thread of the synchronisation hands a step to the user-interface
// thread: the step runs there while the worker waits for it to finish. Returns
// false when the step was skipped because the window it belongs to is gone.
using SynHandBack = std::function<bool(const std::function<void()>& step)>;

// Hand-backs to a window (any QObject living on the user-interface thread).
class SynHandBacks {
public:
    // Runs each step on the thread of `owner` while `owner` still exists, and skips
    // it once `owner` is destroyed. Called on that thread itself, the step runs at
    // once. The step never runs on the worker: a window is only touched by its thread.
    static SynHandBack To(QObject* owner);
};
