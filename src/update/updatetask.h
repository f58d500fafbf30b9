#pragma once

#include <QObject>

class OnlineUpdate;
class TSystemController;

// One task of the online update. It is created for one run, asks the network
// through its owner's client and frees itself when it has finished.
class UpdateTask : public QObject {
    Q_OBJECT
public:
    explicit UpdateTask(OnlineUpdate& owner);

    virtual void Run() = 0;

signals:
    void finished();

protected:
    // Ends the task: tells whoever waits and deletes it once control is back.
    void Finish();
    QString Message(const char* name) const;

    OnlineUpdate& m_owner;
    TSystemController& m_controller;
};
