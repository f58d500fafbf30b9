/*
 * Runs the start in a fixed order: prepare the data folder, open the store in data.dat, then load
 * the language, stopping at the first failure.
 */
#include "core/startup.h"

#include <QDir>

#include "core/datafolder.h"
#include "core/frmdm.h"
#include "core/prompter.h"

Startup::Startup(TSystemController& controller, Prompter& prompter)
    : m_controller(controller), m_prompter(prompter)
{
}

Startup::~Startup() = default;

bool Startup::run(const QString& dataDir, const QString& shareDir, const QLocale& locale)
{
    QString error;
    if (!DataFolder::prepare(dataDir, shareDir, &error)) {
        // The caption is empty because no language file has been read yet; only the system box is
        // used.
        m_prompter.showSystemMessage(Prompter::SystemIcon::Error, QString(), error);
        return false;
    }
    // The data module stays owned here even when Open fails, so dataModule() still returns it.
    m_dataModule = std::make_unique<TfrmDM>(m_controller, m_prompter);
    if (!m_dataModule->Open(QDir(dataDir).filePath(QStringLiteral("data.dat")))) {
        return false;
    }
    return m_dataModule->LoadStartLanguage(locale, dataDir, shareDir);
}
