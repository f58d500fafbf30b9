#pragma once

#include "update/updatetask.h"

// The update command: when the update address answers and a newer version is
// announced, a portable installation downloads it (no question asked); an
// installation from a package only says that its package manager updates it.
class TUpdateOnlineThread : public UpdateTask {
    Q_OBJECT
public:
    using UpdateTask::UpdateTask;

    void Run() override;

private:
    void Decide();
};
