/*
 * Runs the skin and language commands of the main menu. Each command first checks the clicked
 * item, then shows the processing notice through a scoped guard for as long as it works. The
 * user's choice is stored through ViewSettings and the check marks are set through
 * MainMenuBuilder::CheckOnly. SkinManager applies the style sheet, or suspends it while the
 * language changes.
 */
#include "ui/main/menu/lookswitcher.h"

#include <QAction>
#include <QFileInfo>

#include "core/datafolder.h"
#include "core/systemcontroller.h"
#include "options/viewsettings.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/menu/skinmanager.h"

namespace {

// Object name of the item for the system's own look. That item has no file, so no readability
// check is made for it and an empty sheet is applied.
const QString systemSkinItem = QStringLiteral("mmSkin_System");

// Shows the processing notice for the lifetime of the object.
class ProcessingShown {
public:
    explicit ProcessingShown(TSystemController& controller) : m_controller(controller)
    {
        m_controller.ShowProcessing(
            m_controller.SystemMessage(QStringLiteral("SystemControllerClass_ShowProcessing")));
    }
    // Hides the notice on every way out of the scope, including an early return or an exception
    // from the work done while the guard lives.
    ~ProcessingShown() { m_controller.HideProcessing(); }
    ProcessingShown(const ProcessingShown&) = delete;
    ProcessingShown& operator=(const ProcessingShown&) = delete;

private:
    TSystemController& m_controller;
};

}  // namespace

LookSwitcher::LookSwitcher(TSystemController& controller, const QString& dataDir,
                           const QString& shareDir)
    : m_controller(controller), m_dataDir(dataDir), m_shareDir(shareDir)
{
}

bool LookSwitcher::ChangeSkin(QMenuBar* menuBar, QAction* item)
{
    // Items bound by MainMenuBuilder still show their pre-click mark here, so a checked item is
    // the skin already in use.
    if (!item || item->isChecked()) {
        return false;
    }
    const QString skinFile = MainMenuBuilder::Hint(item);
    const bool systemLook = item->objectName() == systemSkinItem;
    // A missing file is caught before anything is stored or unchecked, so the menu and the
    // settings stay as they were.
    if (!systemLook &&
        !QFileInfo(DataFolder::installFile(m_dataDir, m_shareDir, skinFile)).isReadable()) {
        return false;
    }

    ProcessingShown notice(m_controller);
    ViewSettings(m_controller).ChooseSkin(skinFile);
    // A null chosen item unchecks every item under every mmSkin parent and checks none; the
    // clicked item is checked only after the sheet has been applied.
    MainMenuBuilder::CheckOnly(menuBar, QStringLiteral("mmSkin"), nullptr);
    // The system's look goes in as an empty path, which SkinManager takes as clearing the style
    // sheet.
    SkinManager::Apply(systemLook ? QString() : skinFile, m_dataDir, m_shareDir);
    item->setChecked(true);
    return true;
}

LookSwitcher::LanguageChange LookSwitcher::ChangeLanguage(QMenuBar* menuBar, QAction* item,
                                                          const std::function<void()>& reinitialise)
{
    if (!item || item->isChecked()) {
        return LanguageChange::Unchanged;
    }
    // The sheet is taken off before anything else, and whether one was on is kept so it can be put
    // back after re-initialisation.
    const bool skinWasOn = SkinManager::SwitchOff();
    ProcessingShown notice(m_controller);
    MainMenuBuilder::CheckOnly(menuBar, QStringLiteral("mmLanguage"), item);
    if (!ViewSettings(m_controller)
             .SwitchLanguage(item->objectName(), MainMenuBuilder::Hint(item), m_dataDir,
                             m_shareDir)) {
        return LanguageChange::Failed;
    }
    // If reinitialise throws, the skin is put back before the exception goes on to the caller.
    try {
        if (reinitialise) {
            reinitialise();
        }
    } catch (...) {
        if (skinWasOn) {
            SkinManager::SwitchOn();
        }
        throw;
    }
    if (skinWasOn) {
        SkinManager::SwitchOn();
    }
    return LanguageChange::Changed;
}
