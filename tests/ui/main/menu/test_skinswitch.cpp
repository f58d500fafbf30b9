// Skins and languages switched from the main menu, headless over a real ledger:
// where a skin file is taken from, a skin whose file is gone, the system look, and
// the language switch with its check marks, the window's re-initialisation and the
// skin that comes back afterwards.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/systemcontroller.h"
#include "support/testledger.h"
#include "ui/main/menu/lookswitcher.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/menu/skinmanager.h"
#include "users/tuseroption.h"

namespace {

// The one user every test logs in as; stored() reads this user's OPTIONS row.
const QString admin = QStringLiteral("admin");
// The data folder's Light skin. The share copy written in the first test differs from it, so
// comparing the application's style sheet with this text shows which copy was applied.
const QByteArray lightSheet = "QWidget { color: #101010; }";

// Creates the file and any missing folders, and replaces earlier content. A failed open returns
// from this helper through QVERIFY and marks the test failed.
void writeFile(const QString& path, const QByteArray& content)
{
    // A fresh temporary or data folder has no skins or Language subfolder, and QFile does not
    // create folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Reads one OPTIONS column of admin as text, so a test can check what a switch wrote to the store.
// The column name is put into the query text; the user name is bound as a parameter.
QString stored(TestLedger& ledger, const QString& column)
{
    return ledger.controller().GetTextValue(
        QStringLiteral("select %1 from OPTIONS where cUserName=?").arg(column), {admin});
}

// The main menu of a logged-in user whose skin and language items run the
// switcher, as the main window binds them.
struct Window {
    // The switcher is built from ledger.controller() in the initialiser list. This works only
    // because ledger is declared before switcher below.
    explicit Window(const QString& shareDir)
        : switcher(ledger.controller(), ledger.dataDir(), shareDir)
    {
        // Logging in and setting English before the first build makes mmLanguageEN the checked
        // language item the tests start from.
        ledger.logIn(admin);
        ledger.controller().UserOption->SetLanguage("English");
        // Each skin trigger overwrites skinChanged with ChangeSkin's result, so a test reads it
        // right after the trigger it means.
        itemCommands.insert("mmChangeSkin", [this](QAction* item) {
            skinChanged = switcher.ChangeSkin(&bar, item);
        });
        // The callback stands for the window's re-initialisation: it counts a call and rebuilds
        // the menu in the new language. The tests expect it to run only when the result is
        // Changed.
        itemCommands.insert("mmChangeLanguage", [this](QAction* item) {
            languageChange = switcher.ChangeLanguage(&bar, item, [this] {
                ++reinitialised;
                build();
            });
        });
        // The first build creates the items that item() and checked() look up.
        build();
    }

    // Rebuilds into the same menu bar, so item() finds the new actions after a language switch.
    void build() { builder.BuildMainMenu(&bar, {}, itemCommands); }
    QAction* item(const QString& name) const { return MainMenuBuilder::FindItem(&bar, name); }
    // Returns the object names of the checked entries of a parent item's submenu, in menu order.
    // The parent must exist and have a submenu, because both are dereferenced.
    QStringList checked(const QString& parent) const
    {
        QStringList names;
        for (QAction* child : item(parent)->menu()->actions()) {
            if (child->isChecked()) {
                names.append(child->objectName());
            }
        }
        return names;
    }

    // Declared first, so it is constructed before builder and switcher use its controller and
    // destroyed after them.
    TestLedger ledger;
    QMenuBar bar;
    MainMenuBuilder builder{ledger.controller()};
    LookSwitcher switcher;
    MainMenuBuilder::ItemCommands itemCommands;
    // Result of the latest skin trigger; false until one runs.
    bool skinChanged = false;
    // Result of the latest language trigger; Unchanged until one runs.
    LookSwitcher::LanguageChange languageChange = LookSwitcher::LanguageChange::Unchanged;
    // Counts how often the language callback rebuilt the menu.
    int reinitialised = 0;
};

}  // namespace

class TestSkinSwitch : public QObject {
    Q_OBJECT
private slots:
    // The application's style sheet is shared by every test. Applying no skin file after each test
    // keeps a skin from carrying over into the next one.
    void cleanup() { SkinManager::Apply(QString(), QString(), QString()); }

    // Both folders hold Light, but only the share holds Dark. Light must therefore come from the
    // data folder (lightSheet, not the share's text), and Dark falls back to the share.
    void skinFileIsTakenFromTheDataFolderFirst()
    {
        QTemporaryDir data;
        QTemporaryDir share;
        writeFile(share.filePath("skins/Light.qss"), "QWidget { color: #202020; }");
        writeFile(share.filePath("skins/Dark.qss"), "QWidget { color: #303030; }");
        writeFile(data.filePath("skins/Light.qss"), lightSheet);

        QVERIFY(SkinManager::Apply("skins/Light.qss", data.path(), share.path()));
        QCOMPARE(qApp->styleSheet(), QString(lightSheet));
        QVERIFY(SkinManager::Apply("skins/Dark.qss", data.path(), share.path()));
        QCOMPARE(qApp->styleSheet(), QString("QWidget { color: #303030; }"));

        // A file that is gone changes nothing.
        QVERIFY(!SkinManager::Apply("skins/Gone.qss", data.path(), share.path()));
        QCOMPARE(qApp->styleSheet(), QString("QWidget { color: #303030; }"));

        // Switched off for a while, the skin comes back as it was.
        QVERIFY(SkinManager::SwitchOff());
        // SwitchOff returned true because a skin was active. Afterwards none is active, yet
        // SwitchOn restores the remembered Dark sheet.
        QVERIFY(!SkinManager::IsActive());
        SkinManager::SwitchOn();
        QCOMPARE(qApp->styleSheet(), QString("QWidget { color: #303030; }"));

        // No skin file: the system's look, and nothing to bring back.
        QVERIFY(SkinManager::Apply("", data.path(), share.path()));
        // Apply with an empty name returns true. SwitchOff then returns false, which is how a
        // caller learns that no skin was on.
        QVERIFY(!SkinManager::IsActive());
        QVERIFY(!SkinManager::SwitchOff());
        SkinManager::SwitchOn();
        QVERIFY(!SkinManager::IsActive());
    }

    // The empty data folder makes each skin come from the share folder that ships with the
    // application.
    void shippedSkinsApply()
    {
        QTemporaryDir data;
        for (const char* skin : {"skins/Light.qss", "skins/Dark.qss"}) {
            // The skin's name is the failure message, so a failing row says which file would not
            // apply.
            QVERIFY2(SkinManager::Apply(skin, data.path(), TestLedger::shareDir()), skin);
            QVERIFY(SkinManager::IsActive());
        }
    }

    void skinItemsSwitchTheSkin()
    {
        // Only the light skin is installed: the dark one's file is gone.
        QTemporaryDir share;
        // The window gets an empty share folder, so the data folder is the only place a skin can
        // come from.
        Window window(share.path());
        // Written after the window exists, because the ledger's data folder is only known through
        // it.
        writeFile(QDir(window.ledger.dataDir()).filePath("skins/Light.qss"), lightSheet);
        // No skin has been chosen yet, so only the system look is checked.
        QCOMPARE(window.checked("mmSkin"), QStringList({"mmSkin_System"}));

        window.item("mmSkin_Light")->trigger();
        QVERIFY(window.skinChanged);
        QCOMPARE(qApp->styleSheet(), QString(lightSheet));
        QCOMPARE(window.checked("mmSkin"), QStringList({"mmSkin_Light"}));
        QCOMPARE(stored(window.ledger, "cSkinFile"), QString("skins/Light.qss"));
        // The count of processing notices taken here lets the failed Dark switch prove that it
        // showed none.
        const RecordingPrompter& prompter = window.ledger.prompter();
        const int noticesSoFar = int(prompter.processingShown().size());
        QVERIFY(!prompter.processingVisible());

        window.item("mmSkin_Dark")->trigger();
        // Dark's file is in neither folder. The trigger reports no change, and the look, the check
        // mark and the stored choice all stay on Light.
        QVERIFY(!window.skinChanged);
        QCOMPARE(qApp->styleSheet(), QString(lightSheet));
        QCOMPARE(window.checked("mmSkin"), QStringList({"mmSkin_Light"}));
        QCOMPARE(stored(window.ledger, "cSkinFile"), QString("skins/Light.qss"));
        QCOMPARE(prompter.processingShown().size(), noticesSoFar);

        // The checked skin is the one in use already.
        window.item("mmSkin_Light")->trigger();
        // This returns false just as a missing file does.
        QVERIFY(!window.skinChanged);

        window.item("mmSkin_System")->trigger();
        // Switching to the system look reports a change, switches the skin off and stores an empty
        // skin file.
        QVERIFY(window.skinChanged);
        QVERIFY(!SkinManager::IsActive());
        QCOMPARE(window.checked("mmSkin"), QStringList({"mmSkin_System"}));
        QCOMPARE(stored(window.ledger, "cSkinFile"), QString());
    }

    void languageItemsSwitchTheLanguage()
    {
        // The real share folder holds the language files the switch loads.
        Window window(TestLedger::shareDir());
        // Dark is applied directly, not through the menu, so the later darkSheet check shows that
        // the skin in use survives the language switch.
        QVERIFY(
            SkinManager::Apply("skins/Dark.qss", window.ledger.dataDir(), TestLedger::shareDir()));
        const QString darkSheet = qApp->styleSheet();
        QCOMPARE(window.checked("mmLanguage"), QStringList({"mmLanguageEN"}));

        // English is already current, so the result is Unchanged and the re-initialisation
        // callback never runs.
        window.item("mmLanguageEN")->trigger();
        QCOMPARE(window.languageChange, LookSwitcher::LanguageChange::Unchanged);
        QCOMPARE(window.reinitialised, 0);

        // Chinese is loaded, stored in cLanuage and leads to exactly one rebuild.
        window.item("mmLanguageCN")->trigger();
        QCOMPARE(window.languageChange, LookSwitcher::LanguageChange::Changed);
        QCOMPARE(window.reinitialised, 1);
        QCOMPARE(window.ledger.controller().LanguageName(), QString("Chinese"));
        QCOMPARE(stored(window.ledger, "cLanuage"), QString("Chinese"));
        // The rebuilt File item takes its caption from the first main item of the newly loaded
        // language, so it no longer reads as the English caption.
        QCOMPARE(window.item("mmFile")->text(),
                 window.ledger.controller().LanguageRoot()->mainMenu().mainItems.first().caption);
        QVERIFY(window.item("mmFile")->text() != QString("&File"));
        QCOMPARE(window.checked("mmLanguage"), QStringList({"mmLanguageCN"}));
        QCOMPARE(qApp->styleSheet(), darkSheet);
        // No processing notice is left showing after the switch.
        QVERIFY(!window.ledger.prompter().processingVisible());
    }

    void languageThatCannotBeLoadedStopsBeforeReinitialising()
    {
        Window window(TestLedger::shareDir());
        // A damaged Chinese.lan in the data folder is taken ahead of the share's good copy, so
        // loading fails.
        writeFile(QDir(window.ledger.dataDir()).filePath("Language/Chinese.lan"), "damaged");

        window.item("mmLanguageCN")->trigger();

        // Failed stops before the callback: there is no rebuild, one prompt with the expected
        // caption, and no processing notice left visible.
        QCOMPARE(window.languageChange, LookSwitcher::LanguageChange::Failed);
        QCOMPARE(window.reinitialised, 0);
        QCOMPARE(window.ledger.prompter().shown().size(), 1);
        QCOMPARE(window.ledger.prompter().shown().first().caption, QString("错误"));
        QVERIFY(!window.ledger.prompter().processingVisible());
    }
};

QTEST_MAIN(TestSkinSwitch)
#include "test_skinswitch.moc"
