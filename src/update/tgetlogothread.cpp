/*
 * Fetches the logo named by LogoURL into LogoPath. A HEAD request checks the address, and only
 * then is the old file removed and the picture downloaded with the size limit. A picture that
 * passes LogoPicture's check is saved, and LogoReady is set only when the save completes.
 */
#include "update/tgetlogothread.h"

#include <QFile>
#include <QSaveFile>

#include "core/systemcontroller.h"
#include "update/logopicture.h"
#include "update/onlineupdate.h"

void TGetLogoThread::Run()
{
    // Cleared first, so that a fetch in progress or a failed one never marks a logo as ready.
    m_controller.LogoReady = false;
    const QString address = m_controller.LogoURL.trimmed();
    m_owner.Client().Head(
        address, m_owner.TimeLimits.reachable, this, [this, address](const HttpResult& head) {
            if (!head.ok()) {
                Finish();
                return;
            }
            QFile::remove(m_owner.LogoPath());
            m_owner.Client().Get(address, m_owner.TimeLimits.reachable, LogoPicture::MaxBytes, this,
                                 nullptr, [this](const HttpResult& get) {
                                     if (get.ok() && LogoPicture::IsAcceptable(get.body)) {
                                         Save(get.body);
                                     }
                                     Finish();
                                 });
        });
}

void TGetLogoThread::Save(const QByteArray& content)
{
    // QSaveFile writes to a temporary file and replaces LogoPath only on commit, so no partial
    // picture is ever found there.
    QSaveFile file(m_owner.LogoPath());
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // LogoReady is set only when every byte was written and the commit succeeded.
    if (file.write(content) == content.size() && file.commit()) {
        m_controller.LogoReady = true;
    }
}
