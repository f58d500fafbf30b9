/*
 * Translates between the logged-in user's stored options and the plain Values that the options
 * dialog edits. Load turns stored text, flags and numbers into list positions and booleans with
 * fallbacks, and Defaults resets the pages while keeping the account, language and skin choices.
 * Store first loads any new language file, then writes everything inside one store transaction.
 * Only after a commit does it update config.ini, the service address, the language document and
 * the language it compares with. The static entry and position helpers fill and select the
 * language and skin lists from a loaded language document.
 */
#include "options/optionssettings.h"

#include <QtGlobal>

#include "core/constclass.h"
#include "core/datafolder.h"
#include "core/languagedocument.h"
#include "core/languagefile.h"
#include "core/prompter.h"
#include "core/storetransaction.h"
#include "core/systemcontroller.h"
#include "users/rememberedlogin.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// Menu groups whose parentMenuName equals this hold the skins; every other group is taken as
// languages.
const QString skinParent = QStringLiteral("mmSkin");
const QString chineseLanguage = QStringLiteral("Chinese");
const QString showLeftTreeColumn = QStringLiteral("cShowLeftTree");
const QString showChildRecordsColumn = QStringLiteral("cShowChildRecords");
const QString inputModeColumn = QStringLiteral("InputMode");
// Shown when the stored show time is 0 or below.
constexpr int popHintDefault = 5;

// Stored positions are text: " 3 " gives 3, while "-1" or "abc" give the fallback.
int positionOf(const QString& stored, int fallback)
{
    bool isNumber = false;
    const int position = stored.trimmed().toInt(&isNumber);
    return isNumber && position >= 0 ? position : fallback;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

OptionsSettings::OptionsSettings(TSystemController& controller, const QString& dataDir,
                                 const QString& shareDir)
    : m_controller(controller),
      m_dataDir(dataDir),
      m_shareDir(shareDir),
      m_openedLanguage(controller.LanguageName())
{
}

TUserOption& OptionsSettings::options() const
{
    // Needs a logged-in user whose options are loaded: the pointer is dereferenced without a
    // check.
    return *m_controller.UserOption;
}

OptionsSettings::Values OptionsSettings::Load() const
{
    TUserOption& o = options();
    Values v;
    v.defaultExpenseType = positionOf(o.cDefaultExpenseType, 0);
    v.defaultMoneyType = o.cDefaultMoneyType;
    v.treeType = positionOf(o.cTreeType, 0);
    v.showInSameTree = positionOf(o.cShowInSameTree, 0);
    // firstShow falls back to 1 and the other positions to 0, the same as the Values defaults.
    v.firstShow = positionOf(o.cFirstShow, 1);
    v.defaultShow = positionOf(o.cDefaultShow, 0);
    v.showLeftTree = o.GetOptionText(showLeftTreeColumn) == QLatin1String("1");
    v.showChart = o.ShowChart();
    v.showGridLine = o.ShowGridLine();
    v.autoExpend = o.AutoExpend();
    v.showChildRecords = o.GetOptionText(showChildRecordsColumn) == QLatin1String("1");

    v.language = m_controller.LanguageName();
    v.skinFile = o.cSkinFile;
    v.formMax = o.FormMax();
    v.showSplashForm = o.ShowSplashForm();
    v.checkNewVersion = o.CheckNewVersion();
    v.synWhenStart = o.SynWhenStart();
    v.synWhenExit = o.SynWhenExit();
    v.quitConfirm = o.QuitConfirm();
    // An inverted flag: a stored "0" means automatic login is on, and Store writes it back the
    // same way.
    v.autoLogin = o.AutoLogin() == QLatin1String("0");
    v.inputMode = o.GetOptionInt(inputModeColumn);
    v.highLightValue = o.HighLightValue;
    // Example: a stored 12000 loads as 9999, -3 as 0.
    v.treeLevel = qBound(0, o.TreeLevel, TreeLevelMaximum);
    // A stored 0 or less shows 5, 75 shows 60 and 12 stays 12.
    v.popHintShowTime =
        o.PopHintShowTime() > 0 ? qBound(1, o.PopHintShowTime(), 60) : popHintDefault;

    v.synURL = o.cSynURL;
    v.synUserName = o.cSynUserName;
    v.enableAccessNetwork = o.IsNetworkAllowed();
    return v;
}

OptionsSettings::Values OptionsSettings::Defaults(const Values& current)
{
    // Every field not copied takes its member default from Values, for example firstShow 1 and
    // popHintShowTime 5.
    Values v;
    v.language = current.language;
    v.skinFile = current.skinFile;
    v.defaultMoneyType = current.defaultMoneyType;
    v.autoLogin = current.autoLogin;
    v.synURL = current.synURL;
    v.synUserName = current.synUserName;
    v.synPasswordTyped = current.synPasswordTyped;
    v.synPassword = current.synPassword;
    v.enableAccessNetwork = current.enableAccessNetwork;
    return v;
}

OptionsSettings::TreeLock OptionsSettings::TreeRule(int treeType)
{
    // Type 0 or a negative type gives an unlocked result with both positions 0; type 3 gives
    // locked, showInSameTree 0, firstShow 2.
    if (treeType <= 0) {
        return {};
    }
    return {true, 0, treeType - 1};
}

QList<OptionsSettings::Entry> OptionsSettings::LanguageEntries(const LanguageDocument& document)
{
    QList<Entry> entries;
    // Items of all non-skin groups are listed in menu order, separators included.
    for (const LanguageSubMenu& group : document.mainMenu().subMenus) {
        if (group.parentMenuName == skinParent) {
            continue;
        }
        for (const LanguageMenuItem& item : group.items) {
            entries.append({item.caption, item.itemInfo});
        }
    }
    return entries;
}

QList<OptionsSettings::Entry> OptionsSettings::SkinEntries(const LanguageDocument& document)
{
    QList<Entry> entries;
    for (const LanguageSubMenu& group : document.mainMenu().subMenus) {
        if (group.parentMenuName != skinParent) {
            continue;
        }
        for (const LanguageMenuItem& item : group.items) {
            if (item.caption.trimmed() != QLatin1String("-")) {
                entries.append({item.caption, item.itemInfo});
            }
        }
    }
    return entries;
}

// An exact, case-sensitive match on the value; the first equal entry wins.
int OptionsSettings::LanguagePosition(const QList<Entry>& entries, const QString& language)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).value == language) {
            return i;
        }
    }
    return -1;
}

int OptionsSettings::SkinPosition(const QList<Entry>& entries, const QString& skinFile)
{
    if (skinFile.trimmed().isEmpty()) {
        return entries.isEmpty() ? -1 : 0;
    }
    for (int i = 0; i < entries.size(); ++i) {
        // The stored name is trimmed and the entry value is not; case is ignored.
        if (entries.at(i).value.compare(skinFile.trimmed(), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int OptionsSettings::TreeLevelOf(const QString& text)
{
    bool isNumber = false;
    const int level = text.trimmed().toInt(&isNumber);
    // Example: "12000" gives 9999, "-5" gives 0, and "abc" or an empty text gives 0.
    return isNumber ? qBound(0, level, TreeLevelMaximum) : 0;
}

QString OptionsSettings::languageFileFor(const QString& language) const
{
    // Any language other than Chinese uses the English file.
    const QString file = language == chineseLanguage ? QStringLiteral("Language/Chinese.lan")
                                                     : QStringLiteral("Language/English.lan");
    return DataFolder::installFile(m_dataDir, m_shareDir, file);
}

// The address the user entered is the one the account commands and the
// synchronisation reach from now on; a blank one leaves the address in force.
void OptionsSettings::followAddress(const QString& address)
{
    if (!address.isEmpty()) {
        m_controller.ServiceURL = address;
    }
}

void OptionsSettings::rememberLogin(bool on)
{
    // Off passes an empty name; on passes the current user's name, so a current user must exist.
    RememberedLogin::Store(RememberedLogin::ConfigPath(m_controller),
                           on ? m_controller.CurrentUser->cUserName : QString());
}

void OptionsSettings::copyInto(const Values& v)
{
    TUserOption& o = options();
    o.cDefaultExpenseType = QString::number(v.defaultExpenseType);
    // An empty currency code is stored as "0", the value for none.
    o.cDefaultMoneyType = v.defaultMoneyType.isEmpty() ? QStringLiteral("0") : v.defaultMoneyType;
    o.cTreeType = QString::number(v.treeType);
    o.cShowInSameTree = QString::number(v.showInSameTree);
    o.cFirstShow = QString::number(v.firstShow);
    o.cDefaultShow = QString::number(v.defaultShow);
    o.SetShowChart(v.showChart);
    o.SetShowGridLine(v.showGridLine);
    o.SetAutoExpend(v.autoExpend);
    o.cSkinFile = v.skinFile;
    o.SetFormMax(v.formMax);
    o.SetShowSplashForm(v.showSplashForm);
    o.SetCheckNewVersion(v.checkNewVersion);
    o.SetSynWhenStart(v.synWhenStart);
    o.SetSynWhenExit(v.synWhenExit);
    o.SetQuitConfirm(v.quitConfirm);
    o.HighLightValue = v.highLightValue;
    o.TreeLevel = qBound(0, v.treeLevel, TreeLevelMaximum);
    o.cSynURL = v.synURL.trimmed();
    o.cSynUserName = v.synUserName.trimmed();
    // An untouched password leaves the stored digest as it is.
    if (v.synPasswordTyped) {
        o.SetSynPassword(v.synPassword);
    }
}

OptionsSettings::StoreResult OptionsSettings::Store(const Values& values)
{
    // An empty language keeps the opened one, so it counts as unchanged.
    const QString newLanguage = values.language.isEmpty() ? m_openedLanguage : values.language;
    const bool languageChanged = newLanguage != m_openedLanguage;
    std::shared_ptr<const LanguageDocument> newDocument;
    if (languageChanged) {
        // The file is loaded before any option is touched: when it fails, the transaction never
        // starts and nothing is stored.
        const QString path = languageFileFor(newLanguage);
        try {
            newDocument = LanguageFile::load(path);
        } catch (const LanguageFileError&) {
            if (Prompter* prompter = m_controller.GetPrompter()) {
                prompter->showSystemMessage(Prompter::SystemIcon::Error, QStringLiteral("错误"),
                                            TConstClass::languageFileWrongFormat(newLanguage) +
                                                QStringLiteral("\r\n") +
                                                QStringLiteral("文件名：") + path);
            }
            return StoreResult::LanguageFailed;
        }
    }

    // Kept so that the controller's language can be restored when the transaction fails, since it
    // is changed inside it.
    const QString heldLanguage = m_controller.LanguageName();
    try {
        StoreTransaction transaction(m_controller.Connection());
        options().SetAutoLogin(values.autoLogin ? QStringLiteral("0") : QStringLiteral("1"));
        copyInto(values);
        m_controller.SetLanguageName(newLanguage);
        options().SetEnableAccessNetwork(values.enableAccessNetwork);
        options().SaveOptions();
        // These columns are written after SaveOptions through their own setters; copyInto does not
        // carry them.
        options().SetOptionText(showLeftTreeColumn, flagText(values.showLeftTree));
        options().SetOptionText(showChildRecordsColumn, flagText(values.showChildRecords));
        options().SetOptionInt(inputModeColumn, values.inputMode);
        options().SetPopHintShowTime(values.popHintShowTime);
        if (languageChanged) {
            options().SetLanguage(newLanguage);
        }
        // A QueryError from the commit itself lands in the same handler.
        m_controller.Commit(transaction);
    } catch (const QueryError&) {
        // Undoes the in-memory changes: the held language comes back, and LoadOptions reloads the
        // options object, dropping what copyInto set.
        m_controller.SetLanguageName(heldLanguage);
        options().LoadOptions();
        m_controller.ShowWarn(
            m_controller.SystemMessage(QStringLiteral("Options_btnSaveClick_SaveError")));
        return StoreResult::SaveFailed;
    }
    // config.ini follows only what reached the store.
    rememberLogin(values.autoLogin);
    // Trimmed like cSynURL in copyInto; a blank address leaves ServiceURL as it is.
    followAddress(values.synURL.trimmed());
    if (languageChanged) {
        // The document loaded before the transaction becomes the controller's language root, and
        // m_openedLanguage moves, so a second Apply with the same language loads no file.
        m_controller.SetLanguageRoot(newDocument);
        m_openedLanguage = newLanguage;
    }
    // Reached only on success; both failure paths return before it.
    m_controller.NotifyMainReload();
    return StoreResult::Stored;
}

QString OptionsSettings::StoreSynAccount(const QString& typedURL, const QString& userName,
                                         bool passwordTyped, const QString& typedPassword)
{
    TUserOption& o = options();
    // Example: a blank typed address with ServiceURL " s " stores and returns "s".
    const QString url =
        typedURL.trimmed().isEmpty() ? m_controller.ServiceURL.trimmed() : typedURL.trimmed();
    o.cSynURL = url;
    o.cSynUserName = userName.trimmed();
    if (passwordTyped) {
        o.SetSynPassword(typedPassword);
    }
    // Saved at once, without a store transaction; a failing save is not caught here.
    o.SaveOptions();
    followAddress(url);
    return url;
}
