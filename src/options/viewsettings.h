#pragma once

#include <QList>
#include <QString>
#include <functional>

class TSystemController;
class TUserOption;

// The main window's view settings of the logged-in user: the switches of the view
// menu, the period shown at start, the skin and language chosen from the menu,
// and what is kept when the window closes. Each setter stores its option the way
// that option is kept: cShowLeftTree and cShowChildRecords ("1" for on) and the
// language at once, the held switches, the period and the skin through a save of
// the options.
//
// A user must be logged in (the controller holds his options). A failing statement
// throws QueryError, except where a method says otherwise.
class ViewSettings {
public:
    // A menu item whose check mark or visibility follows a setting.
    struct ItemState {
        QString itemName;
        bool on;
    };

    explicit ViewSettings(TSystemController& controller);

    // --- the switches ----------------------------------------------------------
    bool ShowLeftTree();
    void SetShowLeftTree(bool shown);
    bool ShowChart() const;
    void SetShowChart(bool on);
    bool ShowGridLine() const;
    void SetShowGridLine(bool on);
    bool AutoExpand() const;
    void SetAutoExpand(bool on);
    // Payout first; the main window is told to reload, so that trees and tabs
    // follow the new order.
    bool PayoutFirst() const;
    void SetPayoutFirst(bool on);
    bool ShowChildRecords();
    void SetShowChildRecords(bool on);

    // The check marks of the view menu's switches, by item name.
    QList<ItemState> CheckMarks();
    // The synchronisation and update items show only while network access is allowed.
    bool NetworkItemsVisible() const;

    // --- the period --------------------------------------------------------------
    // The period the list starts with (cDefaultShow).
    int InitialPeriod() const;
    // The period of a status-bar menu item, stored as the one to start with. A name
    // that belongs to no period keeps the current one. Returns the period now shown.
    int ChoosePeriod(const QString& itemName, int currentPeriod);

    // --- skin and language -----------------------------------------------------
    // Remembers the skin file (relative to the data folder; empty for the system's
    // own look) as the one to start with.
    void ChooseSkin(const QString& skinFile);
    // The language file of a language menu item: "Language/Chinese.lan" for
    // mmLanguageCN, "Language/English.lan" for any other item.
    static QString LanguageFileOf(const QString& itemName);
    // Switches to the language of a menu item: the controller takes the item's hint
    // as its language name, the user's language is stored at once, and the file
    // (the data folder's copy, else the installation's) replaces the loaded
    // language document. When the file cannot be loaded, the processing notice is
    // closed, the system's error box says so with the file's path and false comes
    // back: the program cannot go on without texts, and the caller ends it.
    bool SwitchLanguage(const QString& itemName, const QString& itemHint, const QString& dataDir,
                        const QString& shareDir);

    // --- closing ---------------------------------------------------------------
    // Keeps the left panel's width and the active chart page (a failure to store
    // them does not keep the window open), runs `beforeConfirm` (the check for newer
    // data on the synchronisation service), then asks Main_FormCloseQuery when the
    // user wants to confirm quitting. True when the window may close.
    bool CloseQuery(int leftTreeWidth, int activeChartPage,
                    const std::function<void()>& beforeConfirm = {});

private:
    TUserOption& options() const;
    void save();

    TSystemController& m_controller;
};
