// The main window's menus built from the shipped language files, headless over a
// real ledger: who sees user administration, the binding of every command, the
// generated skin and language items, rebuilding in another language, lookups, the
// period and list menus, the view settings and the processing notice.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <stdexcept>

#include "core/languagefile.h"
#include "core/systemcontroller.h"
#include "ledger/list/recordperiod.h"
#include "options/viewsettings.h"
#include "support/testledger.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "users/tuseroption.h"

namespace {

const QString admin = QStringLiteral("admin");
const QString bob = QStringLiteral("bob");

// Adds a user whose display name is the login name, with IsAdmin stored as "1" or "0", plus that
// user's OPTIONS row.
void addUser(TestLedger& ledger, const QString& name, bool administrator)
{
    ledger.exec("insert into USERS(cUserName,cName,IsAdmin) values(?,?,?)",
                {name, name, administrator ? "1" : "0"});
    ledger.exec("insert into OPTIONS(cUserName) values(?)", {name});
}

// Every item of the bar, at any depth.
QList<QAction*> allItems(const QList<QAction*>& items)
{
    // Walks the items depth first, each item just before the items of its submenu, so the count
    // covers every level of the bar.
    QList<QAction*> all;
    for (QAction* item : items) {
        all.append(item);
        if (item->menu()) {
            all.append(allItems(item->menu()->actions()));
        }
    }
    return all;
}

// The window's commands, each leaving its name in `ran` when it runs.
struct Commands {
    // Registers a recorder for the onClick of every submenu item of the main menu and every item
    // of the list popup; items nested deeper, such as the skin and language ones, go through the
    // three item commands, which also record the action handed to them and whether it was checked
    // when it ran.
    explicit Commands(const LanguageDocument& language)
    {
        for (const LanguageMenuItem& top : language.mainMenu().mainItems) {
            for (const LanguageMenuItem& item : top.subItems) {
                add(item.onClick);
            }
        }
        for (const LanguageMenuItem& item :
             language.popupMenu("MainForm", "MainVirtualTreeviewPopMenu")) {
            add(item.onClick);
        }
        for (const char* name : {"mmChangeSkin", "mmChangeLanguage", "mmStatusBarPopMenuClick"}) {
            const QString handler = QString::fromLatin1(name);
            // The lambdas capture this, so a Commands must stay where it was built for as long as
            // the builder's actions can call it.
            itemCommands.insert(handler, [this, handler](QAction* item) {
                ran.append(handler);
                items.append(item);
                checkedWhenRun.append(item->isChecked());
            });
        }
    }

    void add(const QString& name)
    {
        // An item without an onClick gets no command, so triggering it records nothing.
        if (!name.isEmpty()) {
            commands.insert(name, [this, name] { ran.append(name); });
        }
    }

    MainMenuBuilder::Commands commands;
    MainMenuBuilder::ItemCommands itemCommands;
    QStringList ran;
    QList<QAction*> items;
    QList<bool> checkedWhenRun;
};

// A logged-in user's menu bar and its builder.
struct Menus {
    // admin is the one user the ledger is expected to have already; any other user is added before
    // logging in.
    explicit Menus(const QString& user = admin, bool administrator = true)
    {
        if (user != admin) {
            addUser(ledger, user, administrator);
        }
        ledger.logIn(user);
    }

    void build() { builder.BuildMainMenu(&bar, commands.commands, commands.itemCommands); }
    QAction* item(const QString& name) const { return MainMenuBuilder::FindItem(&bar, name); }
    TSystemController& controller() { return ledger.controller(); }

    // ledger is declared first because builder and commands read ledger.controller() in their
    // initializers, and members are built in declaration order.
    TestLedger ledger;
    QMenuBar bar;
    MainMenuBuilder builder{ledger.controller()};
    Commands commands{*ledger.controller().LanguageRoot()};
};

}  // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void userAdministrationOnlyForAdministrators_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("administrator") << true;
        QTest::newRow("ordinary user") << false;
    }

    void userAdministrationOnlyForAdministrators()
    {
        QFETCH(bool, administrator);
        Menus menus(bob, administrator);
        menus.build();

        // mmUserManage is built only for administrators.
        QCOMPARE(menus.item("mmUserManage") != nullptr, administrator);
        // The rest of the tools menu is everybody's.
        QAction* tools = menus.item("mmTools");
        QVERIFY(MainMenuBuilder::FindItem(tools, "mmSetWarningMoney"));
        QVERIFY(MainMenuBuilder::FindItem(tools, "mmOptions"));
    }

    void changeOfUserStartsTheMenuAfresh()
    {
        Menus menus;
        addUser(menus.ledger, bob, false);
        menus.build();
        QVERIFY(menus.item("mmUserManage"));

        // Emptying removes the bar's actions and its directly owned submenus, so the build for bob
        // starts from nothing and drops the administrator-only item.
        MainMenuBuilder::EmptyMainMenu(&menus.bar);
        QVERIFY(menus.bar.actions().isEmpty());
        QVERIFY(menus.bar.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
        menus.ledger.logIn(bob);
        menus.build();

        QVERIFY(!menus.item("mmUserManage"));
        QVERIFY(menus.item("mmTools"));
    }

    void everyShippedCommandIsBoundByItsName()
    {
        Menus menus;
        // A command the window does not offer leaves its item without an action.
        menus.commands.commands.remove("mmAboutClick");
        menus.build();

        const LanguageMainMenu shipped = menus.controller().LanguageRoot()->mainMenu();
        QStringList expected;
        for (const LanguageMenuItem& top : shipped.mainItems) {
            QAction* topItem = menus.item(top.menuName);
            QVERIFY2(topItem, qPrintable(top.menuName));
            QCOMPARE(topItem->text(), top.caption);
            for (const LanguageMenuItem& entry : top.subItems) {
                QAction* item = MainMenuBuilder::FindItem(topItem, entry.menuName);
                QVERIFY2(item, qPrintable(entry.menuName));
                // A caption of "-" is a separator in the language file.
                QCOMPARE(item->isSeparator(), entry.caption == "-");
                item->trigger();
                if (!entry.onClick.isEmpty() && entry.onClick != "mmAboutClick") {
                    expected.append(entry.onClick);
                }
            }
        }
        // expected is filled in shipped menu order and every item is triggered, so ran must match
        // it in both content and order.
        QCOMPARE(menus.commands.ran, expected);
        QVERIFY(expected.contains("mmSwitchUserClick"));
        QVERIFY(expected.contains("mmUserManageClick"));
        QVERIFY(expected.contains("mmNoteBookClick"));
    }

    // Items with a picture show it; separators are lines, never a "-" heading.
    void picturesAndSeparatorsAreShown_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "English.lan";
        QTest::newRow("Chinese") << "Chinese.lan";
    }

    void picturesAndSeparatorsAreShown()
    {
        QFETCH(QString, file);
        TestLedger ledger(file);
        ledger.logIn(admin);
        QMenuBar bar;
        QMenu listMenu;
        MainMenuBuilder builder(ledger.controller());
        // With empty command maps the items are still built, so this test checks only names,
        // pictures and separators.
        builder.BuildMainMenu(&bar, {}, {});
        builder.BuildListPopMenu(&listMenu, {});

        const auto language = ledger.controller().LanguageRoot();
        QList<LanguageMenuItem> entries;
        for (const LanguageMenuItem& top : language->mainMenu().mainItems) {
            entries += top.subItems;
        }
        entries += language->popupMenu("MainForm", "MainVirtualTreeviewPopMenu");
        int pictures = 0;
        int separators = 0;
        for (const LanguageMenuItem& entry : entries) {
            QAction* item = MainMenuBuilder::FindItem(&bar, entry.menuName);
            if (!item) {
                item = listMenu.findChild<QAction*>(entry.menuName);
            }
            QVERIFY2(item, qPrintable(entry.menuName));
            // Separators must be real separators with empty text; entries with a non-negative
            // imageIndex must give a 16 x 16 pixmap at 16 x 16.
            if (entry.caption == "-") {
                ++separators;
                QVERIFY(item->isSeparator());
                QVERIFY2(item->text().isEmpty(), qPrintable(entry.menuName));
            } else if (entry.imageIndex >= 0) {
                ++pictures;
                const QPixmap picture = item->icon().pixmap(16, 16);
                QVERIFY2(!picture.isNull(), qPrintable(entry.menuName));
                QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(16, 16));
            }
        }
        // Lower bounds over the main menu and the list popup together, checked for both language
        // files.
        QVERIFY(pictures >= 25);
        QVERIFY(separators >= 9);
        // Different commands look different.
        QVERIFY(MainMenuBuilder::FindItem(&bar, "mmBackup")->icon().pixmap(16).toImage() !=
                MainMenuBuilder::FindItem(&bar, "mmRestore")->icon().pixmap(16).toImage());
    }

    void skinAndLanguageItemsAreTaggedHintedAndChecked()
    {
        Menus menus;
        menus.controller().UserOption->cSkinFile = "skins/Dark.qss";
        menus.controller().UserOption->SetLanguage("English");
        menus.build();

        struct Expected {
            const char* name;
            int tag;
            QString hint;
            bool checked;
        };
        // Skin items are numbered from 100 and language items from 200; the hint, which is also
        // the status tip, is the skin path or the language name, empty for the system skin, and
        // only the current choice is checked.
        const Expected expected[] = {
            {"mmSkin_System", 100, "", false},
            {"mmSkin_Light", 101, "skins/Light.qss", false},
            {"mmSkin_Dark", 102, "skins/Dark.qss", true},
            {"mmLanguageCN", 200, "Chinese", false},
            {"mmLanguageEN", 201, "English", true},
        };
        QAction* skinMenu = menus.item("mmSkin");
        QAction* languageMenu = menus.item("mmLanguage");
        QVERIFY(skinMenu->menu());
        QVERIFY(languageMenu->menu());
        for (const Expected& e : expected) {
            QAction* item = menus.item(e.name);
            QVERIFY2(item, e.name);
            QAction* parent = QString(e.name).startsWith("mmSkin") ? skinMenu : languageMenu;
            QVERIFY(parent->menu()->actions().contains(item));
            QCOMPARE(MainMenuBuilder::Tag(item), e.tag);
            QCOMPARE(MainMenuBuilder::Hint(item), e.hint);
            QCOMPARE(item->statusTip(), e.hint);
            QCOMPARE(item->isChecked(), e.checked);
        }

        // A click hands the item to its command with the mark as it was before.
        menus.item("mmSkin_Light")->trigger();
        menus.item("mmLanguageEN")->trigger();
        QCOMPARE(menus.commands.ran, QStringList({"mmChangeSkin", "mmChangeLanguage"}));
        QCOMPARE(menus.commands.items,
                 QList<QAction*>({menus.item("mmSkin_Light"), menus.item("mmLanguageEN")}));
        QCOMPARE(menus.commands.checkedWhenRun, QList<bool>({false, true}));
        QVERIFY(!menus.item("mmSkin_Light")->isChecked());
        QVERIFY(menus.item("mmLanguageEN")->isChecked());
    }

    void rebuildingInAnotherLanguageTakesTheExistingItems()
    {
        Menus menus;
        menus.build();
        // Counts every item at every depth before switching language, so the rebuild can be
        // checked to reuse the items instead of adding a second set.
        const int itemCount = int(allItems(menus.bar.actions()).size());

        menus.controller().SetLanguageRoot(
            LanguageFile::load(TestLedger::shareFile("Language/Chinese.lan")));
        menus.build();

        QCOMPARE(allItems(menus.bar.actions()).size(), itemCount);
        const LanguageMainMenu chinese = menus.controller().LanguageRoot()->mainMenu();
        QCOMPARE(menus.item("mmFile")->text(), chinese.mainItems.first().caption);
        // The caption of mmSkin_System is the first item of the last submenu in the Chinese file.
        QCOMPARE(menus.item("mmSkin_System")->text(),
                 chinese.subMenus.last().items.first().caption);
        // Tags start again from the beginning of their series.
        QCOMPARE(MainMenuBuilder::Tag(menus.item("mmSkin_System")), 100);
        QCOMPARE(MainMenuBuilder::Tag(menus.item("mmLanguageCN")), 200);

        // Each item still runs its command once.
        menus.item("mmRefresh")->trigger();
        menus.item("mmSkin_Dark")->trigger();
        QCOMPARE(menus.commands.ran, QStringList({"mmRefreshClick", "mmChangeSkin"}));
    }

    void itemsAreFoundAtAnyDepth()
    {
        Menus menus;
        menus.build();
        // TopItem counts from 0, so index 1 is the View menu; an index past the end, such as 5,
        // gives null.
        QAction* view = MainMenuBuilder::TopItem(&menus.bar, 1);
        QCOMPARE(view, menus.item("mmView"));

        QAction* dark = MainMenuBuilder::FindItem(view, "mmSkin_Dark");
        QVERIFY(dark);
        QCOMPARE(dark, menus.item("mmSkin_Dark"));
        QVERIFY(menus.item("mmSkin")->menu()->actions().contains(dark));
        QVERIFY(!MainMenuBuilder::FindItem(MainMenuBuilder::TopItem(&menus.bar, 0), "mmSkin_Dark"));
        QVERIFY(!menus.item("mmNoSuchItem"));
        QVERIFY(!MainMenuBuilder::TopItem(&menus.bar, 5));

        // The first match in menu order wins, a deeper one before a later menu's.
        auto* deeper = new QAction(menus.item("mmSkin")->menu());
        deeper->setObjectName("mmAbout");
        menus.item("mmSkin")->menu()->addAction(deeper);
        QCOMPARE(menus.item("mmAbout"), deeper);
    }

    void periodMenuFollowsThePeriods()
    {
        Menus menus;
        QMenu periods;
        menus.builder.BuildStatusBarPopMenu(&periods, menus.commands.itemCommands);
        // Building twice still gives Count items, so a second build replaces the items instead of
        // appending more.
        menus.builder.BuildStatusBarPopMenu(&periods, menus.commands.itemCommands);

        const QList<QAction*> items = periods.actions();
        QCOMPARE(items.size(), RecordPeriod::Count);
        for (int period = 0; period < RecordPeriod::Count; ++period) {
            QCOMPARE(items.at(period)->objectName(), RecordPeriod::ItemName(period));
            QCOMPARE(MainMenuBuilder::Tag(items.at(period)), 300 + period);
        }

        // The text is padded with spaces and upper-cased, yet item 3 is matched, so the match
        // ignores case and surrounding spaces; text that matches no item unchecks every item.
        MainMenuBuilder::CheckPeriodItem(&periods, "  " + items.at(3)->text().toUpper() + " ");
        for (int period = 0; period < RecordPeriod::Count; ++period) {
            QCOMPARE(items.at(period)->isChecked(), period == 3);
        }
        MainMenuBuilder::CheckPeriodItem(&periods, "no such period");
        QVERIFY(!items.at(3)->isChecked());

        // A period item runs the shared handler mmStatusBarPopMenuClick and hands it the triggered
        // item.
        items.at(7)->trigger();
        QCOMPARE(menus.commands.ran, QStringList({"mmStatusBarPopMenuClick"}));
        QCOMPARE(menus.commands.items, QList<QAction*>({items.at(7)}));
    }

    void listMenuIsBoundByItsNames()
    {
        Menus menus;
        QMenu listMenu;
        menus.builder.BuildListPopMenu(&listMenu, menus.commands.commands);

        const QList<LanguageMenuItem> shipped =
            menus.controller().LanguageRoot()->popupMenu("MainForm", "MainVirtualTreeviewPopMenu");
        // One action per shipped entry, in the same order, and each trigger records exactly that
        // entry's onClick.
        QCOMPARE(listMenu.actions().size(), shipped.size());
        for (int i = 0; i < shipped.size(); ++i) {
            QAction* item = listMenu.actions().at(i);
            QCOMPARE(item->objectName(), shipped.at(i).menuName);
            QCOMPARE(item->text(), shipped.at(i).caption);
            menus.commands.ran.clear();
            item->trigger();
            QCOMPARE(menus.commands.ran, QStringList({shipped.at(i).onClick}));
        }
    }

    void viewSettingsMarkTheSwitchesAndHideNetworkItems_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("network allowed") << true;
        QTest::newRow("network switched off") << false;
    }

    void viewSettingsMarkTheSwitchesAndHideNetworkItems()
    {
        QFETCH(bool, network);
        Menus menus;
        menus.build();
        // The settings set here (tree, grid line and first show on; chart, auto-expand and child
        // records off) should check exactly the three names listed in checked.
        menus.ledger.exec("update OPTIONS set cShowLeftTree='1', cShowChildRecords='0'");
        menus.controller().UserOption->SetShowGridLine(true);
        menus.controller().UserOption->SetShowChart(false);
        menus.controller().UserOption->SetAutoExpend(false);
        menus.controller().UserOption->cFirstShow = "1";
        menus.controller().SetNetworkEnabled(network);

        ViewSettings settings(menus.controller());
        MainMenuBuilder::ApplyViewSettings(&menus.bar, settings);

        const QStringList checked = {"mmShowExpenseTypeTree", "mmShowGridLine", "mmFirstShow"};
        for (const char* name : {"mmShowExpenseTypeTree", "mmShowScaleOrCurve", "mmShowGridLine",
                                 "mmAutoExpend", "mmFirstShow", "mmShowChildRecords"}) {
            QAction* item = menus.item(name);
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), checked.contains(name));
        }
        // The network items are hidden as actions whenever the network is switched off.
        QCOMPARE(menus.item("mmSynWithNetwork")->isVisible(), network);
        QCOMPARE(menus.item("mmUpdate")->isVisible(), network);

        // A switch's click toggles its mark before its command runs.
        menus.item("mmShowGridLine")->trigger();
        QVERIFY(!menus.item("mmShowGridLine")->isChecked());
        QCOMPARE(menus.commands.ran, QStringList({"mmShowGridLineClick"}));
    }

    void processingNoticeShowsTheProgressAndCloses()
    {
        Menus menus;
        menus.build();

        const RecordingPrompter& prompter = menus.ledger.prompter();
        const auto& shown = prompter.processingShown();
        const QString loading = menus.controller().SystemMessage("SystemControllerClass_LoadMenu");
        // The notice opens with the general processing text, then shows the menu loading step
        // "(1/2)" and ends on "(2/2)"; percentages stay between 0 and 100 and rise strictly while
        // the text stays the same.
        QVERIFY(shown.size() > 2);
        QCOMPARE(shown.first().text,
                 menus.controller().SystemMessage("SystemControllerClass_ShowProcessing"));
        QCOMPARE(shown.at(1).text, loading + " (1/2)");
        QCOMPARE(shown.last().text, loading + " (2/2)");
        for (int i = 2; i < shown.size(); ++i) {
            QVERIFY(shown.at(i).percent >= 0 && shown.at(i).percent <= 100);
            if (shown.at(i).text == shown.at(i - 1).text) {
                QVERIFY(shown.at(i).percent > shown.at(i - 1).percent);
            }
        }
        // The notice is hidden exactly once at the end, and no other prompt is shown.
        QVERIFY(!prompter.processingVisible());
        QCOMPARE(prompter.processingHidden(), 1);
        QVERIFY(prompter.shown().isEmpty());
    }

    void processingNoticeClosesWhenBuildingFails()
    {
        Menus menus;
        // The picture source fails on image index 5, so the build throws partway through; the
        // notice was shown and must be hidden again despite the exception.
        menus.builder.SetPictures([](int imageIndex) -> QIcon {
            if (imageIndex == 5) {
                throw std::runtime_error("picture missing");
            }
            return QIcon();
        });

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, menus.build());
        QVERIFY(!menus.ledger.prompter().processingShown().isEmpty());
        QVERIFY(!menus.ledger.prompter().processingVisible());
    }
};

QTEST_MAIN(TestMainMenu)
#include "test_mainmenu.moc"
