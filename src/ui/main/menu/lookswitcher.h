#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class TSystemController;

// The commands of the skin and language items of the main menu: switching the
// look or the language at run time, with the menu's check marks kept in step.
class LookSwitcher {
public:
    enum class LanguageChange {
        Unchanged,  // the item was the language in use already
        Changed,
        Failed,  // the file could not be loaded; the error box was shown
    };

    LookSwitcher(TSystemController& controller, const QString& dataDir, const QString& shareDir);

    // mmChangeSkin. A checked item changes nothing; so does a skin whose file is
    // gone (the system's look needs no file). Otherwise the skin becomes the
    // user's, is applied, and its item is the only checked one under mmSkin.
    // True when the skin changed.
    bool ChangeSkin(QMenuBar* menuBar, QAction* item);

    // mmChangeLanguage. A checked item changes nothing. Otherwise the skin is
    // taken off meanwhile, the item becomes the only checked one under mmLanguage,
    // the language is switched (ViewSettings::SwitchLanguage) and the window
    // re-initialised through `reinitialise`; then the skin comes back. On Failed
    // the caller ends the program.
    LanguageChange ChangeLanguage(QMenuBar* menuBar, QAction* item,
                                  const std::function<void()>& reinitialise);

private:
    TSystemController& m_controller;
    QString m_dataDir;
    QString m_shareDir;
};
