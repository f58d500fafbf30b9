#pragma once

#include <QString>
#include <QStringList>

// Everything the program asks or tells the user in a box goes through this seam:
// the four message boxes, the plain system boxes used before a language file is
// loaded, and the file dialogs. The application installs the window version;
// tests install one that records and answers from a script.
class Prompter {
public:
    enum class SystemIcon { Exclamation, Error };
    // Colours of the pop-up notice: red for reminders and budget warnings, green
    // for news.
    enum class NoticeColour { Black, Red, Green };

    virtual ~Prompter();

    // The question box; true when the user chose Yes.
    virtual bool showYesNo(const QString& text) = 0;
    // The information box, with the language file's caption or the given one.
    virtual void showOk(const QString& text) = 0;
    virtual void showOkTitled(const QString& text, const QString& title) = 0;
    virtual void showWarn(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    // A box of the system's own look, for failures before any language file is read.
    virtual void showSystemMessage(SystemIcon icon, const QString& caption,
                                   const QString& text) = 0;

    // The pop-up notice in the lower right corner; it does not wait.
    virtual void showNotice(const QString& text, NoticeColour colour, const QString& title) = 0;

    // The processing notice: a small window above the others that says what a long
    // task is doing, with a progress bar for a percent of 0 to 100 and none for a
    // negative one. Repeated calls update the same notice; hideProcessing closes it.
    virtual void showProcessing(const QString& text, int percent) = 0;
    virtual void hideProcessing() = 0;

    // File dialogs; an empty result means the user cancelled.
    virtual QString getOpenFileName(const QString& caption, const QString& directory,
                                    const QString& filter) = 0;
    virtual QString getSaveFileName(const QString& caption, const QString& directory,
                                    const QString& filter) = 0;
    // The save dialog that also tells which entry of the filter list the user chose
    // (its position; -1 when the dialog cannot say).
    virtual QString getSaveFileNameAndFilter(const QString& caption, const QString& directory,
                                             const QString& filter, int& chosenFilter);
};
