#pragma once

#include <QString>
#include <QStringList>

class TSystemController;

// The two small desktop commands of the main window: the help file and a
// calculator. Neither needs the ledger; their messages go through the controller.
class DesktopTools {
public:
    // Opens the help in the desktop's viewer: Help_CN.html when the shown language is
    // Chinese, otherwise Help_EN.html, the data folder's copy before the
    // installation's. A missing file is told with Main_HelpFileIsNotExist; when
    // no program can open it, Main_HelpViewerIsMissing tells where it lies.
    // True when the file was handed to the viewer.
    static bool OpenHelp(TSystemController& controller, const QString& dataDir,
                         const QString& shareDir);
    // The language of the help: the logged-in user's, else the program's.
    static QString ShownLanguage(const TSystemController& controller);
    // The help file OpenHelp opens for a language, found or not.
    static QString HelpFile(const QString& languageName, const QString& dataDir,
                            const QString& shareDir);

    // Starts the first desktop calculator found on PATH, in the order of
    // Calculators(). Each of them brings its own running window to the front
    // where it allows only one. When none is installed or it cannot be started,
    // Main_CalculatorIsMissing names the programs to install. True when one was
    // started.
    static bool StartCalculator(TSystemController& controller);
    // The calculator StartCalculator would start; empty when none is installed.
    static QString FindCalculator();
    static QStringList Calculators();
};
