#pragma once

#include "update/updatetask.h"

// The new-version check after the login: when the update address answers and a
// newer version is announced, a green notice says so. Anything else is silent.
class TCheckNewVersionThread : public UpdateTask {
    Q_OBJECT
public:
    using UpdateTask::UpdateTask;

    void Run() override;
};
