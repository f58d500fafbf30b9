#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

#include "core/languagedocument.h"

class QAction;
class QMenu;
class QMenuBar;
class TSystemController;
class ViewSettings;

// Builds the main window's menus from the loaded language file: the main menu,
// the status bar's period menu and the record list's pop-up menu.
//
// Every menu item is a QAction whose object name is the item's MenuName (a
// top-level menu's QMenu carries the name too), so that items are found by name.
// Items of the main menu are bound to the window's commands by their OnClick
// name; a name without a command leaves the item without an action. The items
// generated under an existing item (skins, languages) and the period items are
// bound by their tag instead and hand themselves to their command:
//
//   skin items      tags 100 ...  command "mmChangeSkin"
//   language items  tags 200 ...  command "mmChangeLanguage"
//   period items    300 + place   command "mmStatusBarPopMenuClick"
//
// Those items leave their check mark to the command: when it runs, the mark still
// shows the state before the click. View switches are plain checkable items: the
// click has toggled the mark when their command runs.
class MainMenuBuilder : public QObject {
    Q_OBJECT
public:
    using Command = std::function<void()>;
    using ItemCommand = std::function<void(QAction* item)>;
    using Commands = QHash<QString, Command>;
    using ItemCommands = QHash<QString, ItemCommand>;
    // The picture of an ImageIndex; a null icon for none. The program's own
    // pictures unless the window gives others.
    using Pictures = std::function<QIcon(int imageIndex)>;

    static constexpr int FirstSkinTag = 100;
    static constexpr int FirstLanguageTag = 200;
    static constexpr int FirstPeriodTag = 300;

    explicit MainMenuBuilder(TSystemController& controller, QObject* parent = nullptr);

    void SetPictures(Pictures pictures) { m_pictures = std::move(pictures); }

    // Builds or, for items that exist already, re-captions the main menu from
    // MainForm/MainMenu. User administration is left out for a user who is not an
    // administrator. Skin and language items are checked when their hint is the
    // user's skin file or language. The processing notice shows the progress and
    // is closed at the end, also when building fails.
    void BuildMainMenu(QMenuBar* menuBar, const Commands& commands,
                       const ItemCommands& itemCommands);
    // Removes every item, so that the next build starts afresh (change of user).
    static void EmptyMainMenu(QMenuBar* menuBar);

    // The period menu, one item per StatusBarPopMenu entry in period order; the
    // menu's earlier items are dropped.
    void BuildStatusBarPopMenu(QMenu* menu, const ItemCommands& itemCommands);
    // Checks the period item whose caption is the status bar's period text
    // (trimmed, ignoring case) and unchecks the others; run before it opens.
    static void CheckPeriodItem(QMenu* menu, const QString& periodText);

    // The record list's pop-up menu from MainVirtualTreeviewPopMenu, bound by
    // OnClick; the menu's earlier items are dropped.
    void BuildListPopMenu(QMenu* menu, const Commands& commands);

    // Check marks of the view switches (under the second top-level menu) and the
    // network items (the synchronisation under the third, the update under the
    // fifth), which show only while network access is allowed.
    static void ApplyViewSettings(QMenuBar* menuBar, ViewSettings& settings);

    // --- lookups ------------------------------------------------------------
    // The first item of that name at any depth, in menu order; null when none.
    static QAction* FindItem(const QMenuBar* menuBar, const QString& name);
    static QAction* FindItem(const QAction* parent, const QString& name);
    // A top-level menu's item by place; null when there are fewer.
    static QAction* TopItem(const QMenuBar* menuBar, int index);
    // Unchecks every item under any item of the parent's name, then checks the
    // chosen one.
    static void CheckOnly(QMenuBar* menuBar, const QString& parentName, QAction* chosen);

    static int Tag(const QAction* item);
    // ItemInfo of a generated item: a skin file or a language name.
    static QString Hint(const QAction* item);

private:
    QAction* takeOrCreateTopItem(QMenuBar* menuBar, const LanguageMenuItem& entry);
    QAction* takeOrCreateItem(QMenu* owner, QAction* searchRoot, const LanguageMenuItem& entry,
                              bool* created);
    void fillSubMenu(QAction* parent, const LanguageSubMenu& subMenu,
                     const ItemCommands& itemCommands, int* nextSkinTag, int* nextLanguageTag);
    void setPicture(QAction* item, int imageIndex) const;
    std::shared_ptr<const LanguageDocument> document() const;
    QString message(const char* name) const;

    TSystemController& m_controller;
    Pictures m_pictures;
};
