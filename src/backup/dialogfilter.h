#pragma once

#include <QString>

// The language files write a file dialog's filter as pairs of description and
// pattern separated by "|" ("Backup (*.dat)|*.dat|All files|*.*"); the file
// dialogs want "Backup (*.dat);;All files (*.*)".
class DialogFilter {
public:
    // A description that does not show its patterns gets them in brackets; an
    // empty text gives an empty filter (every file).
    static QString FromLanguageText(const QString& text);
};
