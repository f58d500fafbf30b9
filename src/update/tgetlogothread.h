#pragma once

#include "update/updatetask.h"

// The logo fetch: downloads LogoURL into logo.gif in the data folder for the
// login window. LogoReady is set only when a picture that passes LogoPicture's
// check was saved; an old logo.gif is removed just before the download, so that
// a logo the site no longer offers is not shown again.
class TGetLogoThread : public UpdateTask {
    Q_OBJECT
public:
    using UpdateTask::UpdateTask;

    void Run() override;

private:
    void Save(const QByteArray& content);
};
