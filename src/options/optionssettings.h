#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

class LanguageDocument;
class TSystemController;
class TUserOption;

// The rules of the options dialog apart from its window: what each control offers
// and shows, which selectors the tree type locks, and how Save and Apply store.
//
// The logged-in user's options (the controller's UserOption) are the ones edited.
// The synchronisation password is held only as its digest: a typed password is
// digested when it is stored; an untouched one keeps the stored digest.
class OptionsSettings {
public:
    // An entry of the language or skin list: its caption and what it stands for
    // (the language name, or the skin file relative to the data folder).
    struct Entry {
        QString text;
        QString value;
    };

    // What the dialog's controls hold. Positions are places in their lists.
    struct Values {
        // tabNormal
        int defaultExpenseType = 0;
        QString defaultMoneyType;  // cCode; empty or "0" for none
        int treeType = 0;
        int showInSameTree = 0;
        int firstShow = 1;
        int defaultShow = 0;
        bool showLeftTree = true;
        bool showChart = true;
        bool showGridLine = false;
        bool autoExpend = false;
        bool showChildRecords = false;
        // tabAdv
        QString language;
        QString skinFile;
        bool formMax = false;
        bool showSplashForm = false;
        bool checkNewVersion = false;
        bool synWhenStart = false;
        bool synWhenExit = false;
        bool quitConfirm = false;
        bool autoLogin = false;
        int inputMode = 0;
        Money highLightValue;
        int treeLevel = 0;
        int popHintShowTime = 5;
        // tabSyn
        QString synURL;
        QString synUserName;
        bool synPasswordTyped = false;  // false: the stored digest stays
        QString synPassword;            // as typed, when synPasswordTyped
        // bottom
        bool enableAccessNetwork = true;
    };

    enum class StoreResult {
        Stored,
        SaveFailed,     // Options_btnSaveClick_SaveError was shown; nothing half stored
        LanguageFailed  // the language file could not be loaded; the error box was shown
    };

    // What the tree type leaves of the two selectors that depend on it.
    struct TreeLock {
        bool locked = false;
        int showInSameTree = 0;
        int firstShow = 0;
    };

    static constexpr int TreeLevelMaximum = 9999;
    static constexpr int HighLightCharacters = 13;

    OptionsSettings(TSystemController& controller, const QString& dataDir, const QString& shareDir);

    // The controls' values from the stored options.
    Values Load() const;
    // The option pages at their defaults; language, skin, the synchronisation
    // account and the network setting are kept from `current`.
    static Values Defaults(const Values& current);

    // Tree type 0 leaves both selectors free; any other type shows one tree of that
    // kind: the selectors are locked on their first item and on type - 1.
    static TreeLock TreeRule(int treeType);

    // The language and skin entries of the main menu in the loaded language file.
    // Separators ("-") are no skins.
    static QList<Entry> LanguageEntries(const LanguageDocument& document);
    static QList<Entry> SkinEntries(const LanguageDocument& document);
    // The entry to select: the language by its name, the skin by its file without
    // regard to case (the first skin when none is set). -1 when none fits.
    static int LanguagePosition(const QList<Entry>& entries, const QString& language);
    static int SkinPosition(const QList<Entry>& entries, const QString& skinFile);

    // A tree level as typed: text that is no number stores 0; kept within 0 ... 9999.
    static int TreeLevelOf(const QString& text);

    // The language the dialog compares with to tell whether Save or Apply changed it.
    QString OpenedLanguage() const { return m_openedLanguage; }

    // Save and Apply: the automatic login (cAutoLogin at once, config.ini when it
    // exists), every option, the network setting, the language (its file loaded
    // first: a language that cannot be loaded stores nothing), then the main window
    // is told to reload. After a changed language the controller holds the new
    // language document and the dialog compares with the new language from now on.
    StoreResult Store(const Values& values);

    // The account the account commands start with: the address (ServiceURL when the
    // typed one is blank), the name trimmed and the password as typed (or the stored
    // digest), stored at once. Gives back the address used.
    //
    // An address stored here or by Store becomes the controller's ServiceURL: the
    // address the user entered is the one the service calls reach.
    QString StoreSynAccount(const QString& typedURL, const QString& userName, bool passwordTyped,
                            const QString& typedPassword);

private:
    TUserOption& options() const;
    void copyInto(const Values& values);
    void rememberLogin(bool on);
    QString languageFileFor(const QString& language) const;
    void followAddress(const QString& address);

    TSystemController& m_controller;
    QString m_dataDir;
    QString m_shareDir;
    QString m_openedLanguage;
};
