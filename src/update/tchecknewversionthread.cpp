/*
 * Runs the new-version check after the login, shows a notice only when the update address answers
 * with Ok and HasNewVersion finds a version, and finishes in every case.
 */
#include "update/tchecknewversionthread.h"

#include "core/systemcontroller.h"
#include "update/onlineupdate.h"

void TCheckNewVersionThread::Run()
{
    // The task is the request's context, so deleting it drops the answer unseen.
    m_owner.Client().Head(m_controller.UpdateURL, m_owner.TimeLimits.reachable, this,
                          [this](const HttpResult& head) {
                              QString version;
                              if (head.ok() && m_owner.HasNewVersion(version)) {
                                  m_controller.ShowNotice(Message("UpdateOnLine_FindNewVerison"),
                                                          Prompter::NoticeColour::Green, QString());
                              }
                              Finish();
                          });
}
