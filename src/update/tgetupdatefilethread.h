#pragma once

#include "update/updatetask.h"

// The update download: shows its progress in the processing notice, downloads
// UpdateURL into memory, and stages it beside the program only when it is exactly
// the announced size and SHA-256. Then the swap script is started, the new
// version is stored, the user is told, and the program ends so that the script
// can swap the program. Any failure says UpdateOnLine_UpdateError, leaves nothing
// staged, and the program keeps running.
class TGetUpdateFileThread : public UpdateTask {
    Q_OBJECT
public:
    using UpdateTask::UpdateTask;

    void Run() override;

private:
    void Download();
    void Install(const QByteArray& content);
    void ShowProgress(qint64 received);
    void Fail();
};
