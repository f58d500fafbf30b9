#pragma once

#include <QString>

class QWidget;
class TSystemController;

// The main window's two checks for newer data on the synchronisation service.
class SynAutoCheck {
public:
    // When the main window is first shown: started on a worker thread of its own
    // (which frees itself) when network access is allowed and the start switch is
    // on. The question and the synchronisation window come to `mainWindow` on the
    // user-interface thread, and are skipped once it is gone. True when started.
    static bool StartAtShow(TSystemController& controller, const QString& dataDir,
                            QWidget* mainWindow);
    // In the close query, on the user-interface thread: when there is an account,
    // network access is allowed and the exit switch is on. It never decides whether
    // the window closes; the synchronisation window it opens is closed again before
    // this returns.
    static void RunAtExit(TSystemController& controller, const QString& dataDir,
                          QWidget* mainWindow);
};
