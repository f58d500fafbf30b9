#pragma once

#include "update/updatetask.h"

class ConfigInfo;

// The configuration fetch: sets the built-in defaults, then reads the newest
// version, the update address (with the update's size and SHA-256), the service
// address and the logo from the site's configuration file. An unreachable site
// or an unreadable file ends it silently; the defaults stay.
class TGetLatestConfigThread : public UpdateTask {
    Q_OBJECT
public:
    using UpdateTask::UpdateTask;

    void Run() override;

private:
    // The built-in values every fetch starts from.
    void SetDefaults();
    // The announced values, each checked: a version other than a plain version
    // text counts as missing, as does an address that is not an http(s) one.
    void Apply(const ConfigInfo& config);
    void ReadConfig(const QByteArray& content);
};
