#pragma once

#include <QString>

// Skins are Qt style sheets (.qss) applied to the whole application. A skin file
// is named relative to the data folder; the data folder's copy wins over the
// installation's, so that a user may change a skin without touching the install.
//
// The manager remembers the sheet last applied, so that a skin switched off for a
// while (during a change of language, at closing) comes back as it was.
class SkinManager {
public:
    // Applies the skin file; an empty name means the system's own look and clears
    // the style sheet. A file that does not exist or cannot be read changes
    // nothing and gives false.
    static bool Apply(const QString& relativeSkinPath, const QString& dataDir,
                      const QString& shareDir);
    // True while a skin's style sheet is in force.
    static bool IsActive();
    // Takes the skin off without forgetting it; true when one was on.
    static bool SwitchOff();
    // Puts the remembered skin back on; without one the system's look stays.
    static void SwitchOn();

private:
    static QString s_sheet;
};
