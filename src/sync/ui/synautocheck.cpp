/*
 * Runs SynNewDataCheck when the main window is shown and when it closes, and opens the
 * synchronisation window when the check calls its open callback. At show, the check runs on a
 * self-deleting worker thread that shares ownership of the check and watches the main window
 * through a QPointer. At exit, it runs on the calling thread and blocks it.
 */
#include "sync/ui/synautocheck.h"

#include <QPointer>
#include <QThread>
#include <QWidget>
#include <memory>

#include "sync/synnewdatacheck.h"
#include "sync/ui/tfrmsynwithnetwork.h"

bool SynAutoCheck::StartAtShow(TSystemController& controller, const QString& dataDir,
                               QWidget* mainWindow)
{
    if (!SynNewDataCheck::WantedAtStart(controller)) {
        return false;
    }
    auto check = std::make_shared<SynNewDataCheck>(controller);
    const SynHandBack handBack = SynHandBacks::To(mainWindow);
    QPointer<QWidget> window(mainWindow);
    // `controller` is captured by reference, so it must outlive this worker thread.
    QThread* worker = QThread::create([check, handBack, window, &controller, dataDir] {
        // openWindow runs inside a hand-back, on the user-interface thread, only
        // while the main window exists.
        check->Run(handBack, [window, &controller, dataDir] {
            TfrmSynWithNetwork::ShowSynWithNetwork(controller, dataDir, window);
        });
    });
    // deleteLater on finished frees the QThread after the run, since nothing else keeps it.
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return true;
}

void SynAutoCheck::RunAtExit(TSystemController& controller, const QString& dataDir,
                             QWidget* mainWindow)
{
    if (!SynNewDataCheck::WantedAtExit(controller)) {
        return;
    }
    // ShowSynWithNetwork runs the window modally, so this returns only after that window has
    // closed.
    SynNewDataCheck(controller).Run(SynHandBacks::To(mainWindow), [&] {
        TfrmSynWithNetwork::ShowSynWithNetwork(controller, dataDir, mainWindow);
    });
}
