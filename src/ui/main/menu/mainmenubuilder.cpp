/*
 * Builds the main menu, the period pop-up and the list pop-up from the controller's language
 * document. Each item is bound either to a command looked up by OnClick name or to an item command
 * that receives the item. Items are QActions found by object name through recursive lookups, so a
 * second build finds existing items and only re-captions them instead of adding duplicates. Tags
 * run in blocks from FirstSkinTag, FirstLanguageTag and FirstPeriodTag. CheckOnly, Tag and Hint
 * are what callers use afterwards to read and mark the items.
 */
#include "ui/main/menu/mainmenubuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/systemcontroller.h"
#include "options/viewsettings.h"
#include "ui/main/programpictures.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// Dynamic property holding a tag-bound item's tag; Tag reads it back.
const char* const tagProperty = "tag";
// A caption of exactly this text marks a separator.
const QString separatorCaption = QStringLiteral("-");

// Top-level places of the menus that hold the items the window looks up.
const int viewMenuPlace = 1;
// Zero-based places: 2 is the third top-level menu and 4 the fifth; TopItem gives null when the
// bar has fewer.
const int synchronisationMenuPlace = 2;
const int updateMenuPlace = 4;

int percentOf(int done, int count)
{
    // Whole percent, rounded down: 3 of 7 gives 42. A count of zero gives 0 instead of dividing by
    // zero.
    return count > 0 ? done * 100 / count : 0;
}

// A separator item is a line; a text on it would be drawn as a heading.
void setCaption(QAction* item, const QString& caption)
{
    const bool separator = caption == separatorCaption;
    // The flag is set both ways, so on a rebuild an item that was a separator becomes a normal
    // item again.
    item->setSeparator(separator);
    item->setText(separator ? QString() : caption);
}

// Closes the processing notice on every way out of a build.
class ProcessingNotice {
public:
    // The constructor shows nothing; the guard is created before the caller shows the notice, so
    // it is already in place when the notice goes up.
    explicit ProcessingNotice(TSystemController& controller) : m_controller(controller) {}
    ~ProcessingNotice() { m_controller.HideProcessing(); }
    ProcessingNotice(const ProcessingNotice&) = delete;
    ProcessingNotice& operator=(const ProcessingNotice&) = delete;

private:
    TSystemController& m_controller;
};

// Tag-bound items leave their check mark to their command: the click's own
// toggle is taken back before the command sees the item.
void bindToItemCommand(QAction* item, const MainMenuBuilder::ItemCommand& command)
{
    QObject::connect(item, &QAction::triggered, item, [item, command](bool checked) {
        // The triggered signal has already flipped a checkable item; flipping it back gives the
        // command the pre-click mark. For example, a clicked unchecked language item reaches its
        // command still unchecked. The item is the connection's context, so the connection ends
        // with the item.
        item->setChecked(!checked);
        if (command) {
            command(item);
        }
    });
}

void bindToCommand(QAction* item, const MainMenuBuilder::Command& command)
{
    // commands.value gives an empty function for an unknown OnClick name, and then nothing is
    // connected.
    if (command) {
        QObject::connect(item, &QAction::triggered, item, [command] { command(); });
    }
}

QAction* findUnder(const QMenu* menu, const QString& name)
{
    if (!menu) {
        return nullptr;
    }
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        if (item->objectName() == name) {
            return item;
        }
        // The search is depth-first in menu order. Skipping a submenu that is the menu itself
        // keeps an item pointing back at its own menu from recursing forever.
        if (item->menu() && item->menu() != menu) {
            if (QAction* found = findUnder(item->menu(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Every item of the name at any depth.
void collectUnder(const QList<QAction*>& items, const QString& name, QList<QAction*>* found)
{
    // Unlike findUnder, this does not stop at a match, so every item of that name at any depth is
    // gathered for CheckOnly.
    for (QAction* item : items) {
        if (item->objectName() == name) {
            found->append(item);
        }
        if (item->menu()) {
            collectUnder(item->menu()->actions(), name, found);
        }
    }
}

void uncheckAllUnder(const QMenu* menu)
{
    if (!menu) {
        return;
    }
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        // Every item at every depth loses its mark, submenu items included.
        item->setChecked(false);
        if (item->menu() && item->menu() != menu) {
            uncheckAllUnder(item->menu());
        }
    }
}

}  // namespace

// Pictures default to the program's own menu pictures; SetPictures may replace them, and an empty
// function gives no icons at all.
MainMenuBuilder::MainMenuBuilder(TSystemController& controller, QObject* parent)
    : QObject(parent), m_controller(controller), m_pictures(&ProgramPictures::MenuPicture)
{
}

std::shared_ptr<const LanguageDocument> MainMenuBuilder::document() const
{
    return m_controller.LanguageRoot();
}

QString MainMenuBuilder::message(const char* name) const
{
    return m_controller.SystemMessage(QString::fromLatin1(name));
}

void MainMenuBuilder::setPicture(QAction* item, int imageIndex) const
{
    // A negative index means no picture.
    if (m_pictures && imageIndex >= 0) {
        item->setIcon(m_pictures(imageIndex));
    }
}

void MainMenuBuilder::BuildMainMenu(QMenuBar* menuBar, const Commands& commands,
                                    const ItemCommands& itemCommands)
{
    // The guard is created before the notice is shown, so the early return on a missing language
    // document, and any exception, still close the notice.
    ProcessingNotice notice(m_controller);
    m_controller.ShowProcessing(message("SystemControllerClass_ShowProcessing"));
    const auto language = document();
    if (!language) {
        return;
    }
    const LanguageMainMenu mainMenu = language->mainMenu();
    // Without a current user, the user counts as no administrator.
    const bool administrator =
        m_controller.CurrentUser && m_controller.CurrentUser->IsAdministrator();
    const QString loading = message("SystemControllerClass_LoadMenu");

    const int mainCount = int(mainMenu.mainItems.size());
    for (int i = 0; i < mainCount; ++i) {
        m_controller.ShowProcessing(loading + QStringLiteral(" (1/2)"), percentOf(i, mainCount));
        const LanguageMenuItem& entry = mainMenu.mainItems.at(i);
        // Reuses an existing top menu of that name, so a rebuild after a language change only
        // re-captions it.
        QAction* top = takeOrCreateTopItem(menuBar, entry);
        top->setText(entry.caption);
        for (const LanguageMenuItem& subEntry : entry.subItems) {
            // mmUserManage under mmTools is skipped unless the user is an administrator.
            if (entry.menuName == QLatin1String("mmTools") &&
                subEntry.menuName == QLatin1String("mmUserManage") && !administrator) {
                continue;
            }
            bool created = false;
            // The search starts at the top item and goes to any depth, so an item already under
            // this menu is taken rather than duplicated. Only a newly created item gets its
            // picture and command, so a rebuild never connects the same command twice.
            QAction* item = takeOrCreateItem(top->menu(), top, subEntry, &created);
            if (created) {
                setPicture(item, subEntry.imageIndex);
                bindToCommand(item, commands.value(subEntry.onClick));
            }
            setCaption(item, subEntry.caption);
        }
    }

    // The counters run across all sub-menus of one build and restart at 100 and 200 on each build.
    // A second skin sub-menu continues numbering where the first stopped.
    int nextSkinTag = FirstSkinTag;
    int nextLanguageTag = FirstLanguageTag;
    const int subCount = int(mainMenu.subMenus.size());
    for (int i = 0; i < subCount; ++i) {
        m_controller.ShowProcessing(loading + QStringLiteral(" (2/2)"), percentOf(i, subCount));
        const LanguageSubMenu& subMenu = mainMenu.subMenus.at(i);
        const QList<QAction*> tops = menuBar->actions();
        for (QAction* top : tops) {
            // Every top-level menu is searched, so a parent name found under more than one menu is
            // filled under each.
            if (QAction* parent = FindItem(top, subMenu.parentMenuName)) {
                fillSubMenu(parent, subMenu, itemCommands, &nextSkinTag, &nextLanguageTag);
            }
        }
    }
}

QAction* MainMenuBuilder::takeOrCreateTopItem(QMenuBar* menuBar, const LanguageMenuItem& entry)
{
    const QList<QAction*> tops = menuBar->actions();
    for (QAction* top : tops) {
        // Only an item that has a menu counts, so a plain item sharing the name is not taken as a
        // top menu.
        if (top->objectName() == entry.menuName && top->menu()) {
            return top;
        }
    }
    auto* menu = new QMenu(menuBar);
    menu->setObjectName(entry.menuName);
    // Both the QMenu and its menu action carry the name, so the menu is found by name either way.
    menu->menuAction()->setObjectName(entry.menuName);
    menuBar->addMenu(menu);
    return menu->menuAction();
}

QAction* MainMenuBuilder::takeOrCreateItem(QMenu* owner, QAction* searchRoot,
                                           const LanguageMenuItem& entry, bool* created)
{
    // created is written on both paths; the caller binds commands only when it is true.
    if (QAction* existing = FindItem(searchRoot, entry.menuName)) {
        *created = false;
        return existing;
    }
    auto* item = new QAction(owner);
    item->setObjectName(entry.menuName);
    owner->addAction(item);
    *created = true;
    return item;
}

void MainMenuBuilder::fillSubMenu(QAction* parent, const LanguageSubMenu& subMenu,
                                  const ItemCommands& itemCommands, int* nextSkinTag,
                                  int* nextLanguageTag)
{
    QMenu* menu = parent->menu();
    if (!menu) {
        // A parent without a submenu gets a new one, parented to the parent's parent when that is
        // a widget, and named like the parent.
        menu = new QMenu(qobject_cast<QWidget*>(parent->parent()));
        menu->setObjectName(parent->objectName());
        parent->setMenu(menu);
    }
    const bool skins = parent->objectName() == QLatin1String("mmSkin");
    QString chosen;
    // Without user options nothing is chosen, and every item ends unchecked.
    if (m_controller.UserOption) {
        // The language ticked is the one shown, also for a user who never chose one.
        chosen = skins ? m_controller.UserOption->cSkinFile : m_controller.LanguageName();
    }
    const ItemCommand command = itemCommands.value(skins ? QStringLiteral("mmChangeSkin")
                                                         : QStringLiteral("mmChangeLanguage"));

    for (const LanguageMenuItem& entry : subMenu.items) {
        bool created = false;
        QAction* item = takeOrCreateItem(menu, parent, entry, &created);
        if (created) {
            item->setCheckable(true);
            bindToItemCommand(item, command);
        }
        // Tags are reassigned on every build, existing items included, so they follow the order of
        // the current build.
        item->setProperty(tagProperty, skins ? (*nextSkinTag)++ : (*nextLanguageTag)++);
        item->setText(entry.caption);
        item->setStatusTip(entry.itemInfo);
        // ItemInfo becomes the data that Hint returns, and it is what the check below compares,
        // exactly, with the user's skin file or the shown language name.
        item->setData(entry.itemInfo);
        item->setChecked(m_controller.UserOption && entry.itemInfo == chosen);
    }
}

void MainMenuBuilder::EmptyMainMenu(QMenuBar* menuBar)
{
    // The top menus are the bar's direct child QMenus created by takeOrCreateTopItem. Deleting
    // them takes their items along, so the next build creates every item anew.
    menuBar->clear();
    qDeleteAll(menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
}

void MainMenuBuilder::BuildStatusBarPopMenu(QMenu* menu, const ItemCommands& itemCommands)
{
    // Earlier items are dropped even when no language document is loaded, which leaves an empty
    // menu.
    menu->clear();
    const auto language = document();
    if (!language) {
        return;
    }
    const ItemCommand command = itemCommands.value(QStringLiteral("mmStatusBarPopMenuClick"));
    const QList<LanguageMenuItem> entries =
        language->popupMenu(QStringLiteral("MainForm"), QStringLiteral("StatusBarPopMenu"));
    for (int place = 0; place < entries.size(); ++place) {
        auto* item = new QAction(entries.at(place).caption, menu);
        item->setObjectName(entries.at(place).menuName);
        // The tag follows the entry's place: the third entry gets 302.
        item->setProperty(tagProperty, FirstPeriodTag + place);
        item->setCheckable(true);
        bindToItemCommand(item, command);
        menu->addAction(item);
    }
}

void MainMenuBuilder::CheckPeriodItem(QMenu* menu, const QString& periodText)
{
    const QString shown = periodText.trimmed();
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        // Every item is set either way, so a period text matching no caption leaves all items
        // unchecked. For example, " Month " matches a caption "month".
        item->setChecked(item->text().trimmed().compare(shown, Qt::CaseInsensitive) == 0);
    }
}

void MainMenuBuilder::BuildListPopMenu(QMenu* menu, const Commands& commands)
{
    menu->clear();
    const auto language = document();
    if (!language) {
        return;
    }
    const QList<LanguageMenuItem> entries = language->popupMenu(
        QStringLiteral("MainForm"), QStringLiteral("MainVirtualTreeviewPopMenu"));
    // Items are created anew on each build and bound by OnClick; an entry without a command is
    // shown but does nothing.
    for (const LanguageMenuItem& entry : entries) {
        auto* item = new QAction(menu);
        item->setObjectName(entry.menuName);
        setCaption(item, entry.caption);
        setPicture(item, entry.imageIndex);
        bindToCommand(item, commands.value(entry.onClick));
        menu->addAction(item);
    }
}

void MainMenuBuilder::ApplyViewSettings(QMenuBar* menuBar, ViewSettings& settings)
{
    // Marks are applied only to items of those names under the second top-level menu. Names that
    // are not found are skipped, and each item found is made checkable.
    if (QAction* view = TopItem(menuBar, viewMenuPlace)) {
        const QList<ViewSettings::ItemState> marks = settings.CheckMarks();
        for (const ViewSettings::ItemState& mark : marks) {
            if (QAction* item = FindItem(view, mark.itemName)) {
                item->setCheckable(true);
                item->setChecked(mark.on);
            }
        }
    }
    // The synchronisation and update items are shown or hidden together by the same setting.
    const bool network = settings.NetworkItemsVisible();
    if (QAction* top = TopItem(menuBar, synchronisationMenuPlace)) {
        if (QAction* item = FindItem(top, QStringLiteral("mmSynWithNetwork"))) {
            item->setVisible(network);
        }
    }
    if (QAction* top = TopItem(menuBar, updateMenuPlace)) {
        if (QAction* item = FindItem(top, QStringLiteral("mmUpdate"))) {
            item->setVisible(network);
        }
    }
}

QAction* MainMenuBuilder::FindItem(const QMenuBar* menuBar, const QString& name)
{
    const QList<QAction*> tops = menuBar->actions();
    // Each top item is compared itself before its menu is searched, in bar order.
    for (QAction* top : tops) {
        if (top->objectName() == name) {
            return top;
        }
        if (QAction* found = FindItem(top, name)) {
            return found;
        }
    }
    return nullptr;
}

QAction* MainMenuBuilder::FindItem(const QAction* parent, const QString& name)
{
    return parent ? findUnder(parent->menu(), name) : nullptr;
}

QAction* MainMenuBuilder::TopItem(const QMenuBar* menuBar, int index)
{
    // QList::value gives null for an index out of range.
    return menuBar->actions().value(index);
}

void MainMenuBuilder::CheckOnly(QMenuBar* menuBar, const QString& parentName, QAction* chosen)
{
    QList<QAction*> parents;
    // Every parent of that name is cleared, at any depth. A null chosen item leaves all of them
    // unchecked.
    collectUnder(menuBar->actions(), parentName, &parents);
    for (QAction* parent : parents) {
        uncheckAllUnder(parent->menu());
    }
    if (chosen) {
        chosen->setChecked(true);
    }
}

int MainMenuBuilder::Tag(const QAction* item)
{
    // A null item, or one without the property, gives 0.
    return item ? item->property(tagProperty).toInt() : 0;
}

QString MainMenuBuilder::Hint(const QAction* item)
{
    return item ? item->data().toString() : QString();
}
