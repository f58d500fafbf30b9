#pragma once

#include <QString>

#include "core/money.h"

class TSystemController;

// The options of one user (his OPTIONS row) together with the installation's
// settings (the single SYSOPTION row), as the logged-in user works with them.
//
// Kinds of options and how they reach the store:
// - Held options, loaded by LoadOptions and stored together by SaveOptions: the
//   public fields below and the switches. An empty stored text reads as the
//   option's default; texts are trimmed, numbers read empty as 0.
// - Switches are stored as "0" for on and "1" for off; any other stored text,
//   the empty one included, reads as off unless the switch's default is on.
// - Options with a rule of their own (cAutoLogin, cLanuage, LeftTreeWidth,
//   PopHintShowTime, ScaleOrCurveActive, cCurrentVersion, LastSynTime,
//   EnableAccessNetwork) are held too, but their setters store at once.
// - Window sizes, list column widths, forecast settings, InputMode,
//   LimitTreeLevelWhenInput, cShowChildRecords and cShowLeftTree are not held:
//   GetOption*/SetOption* read and write them one statement at a time.
//
// A user without an OPTIONS row reads every default; saving then stores nothing for
// him. Every failing statement throws QueryError.
//
// The synchronisation password (cSynPwd) is never held or stored in the clear: the
// store keeps the 32-digit digest that the service calls send (PasswordDigest). A
// typed password is digested once, when it is entered; a digest is kept as it is. A
// stored value that is not a digest (from an older installation) is digested when
// it is loaded, and the digest replaces it in the store at once.
class TUserOption {
public:
    // Holds the user's name and loads his options.
    TUserOption(TSystemController& controller, const QString& userName);

    QString UserName() const { return m_userName; }
    // After the user was renamed: only the object follows, his row keeps its name.
    void SetUserName(const QString& userName) { m_userName = userName; }

    // Reads OPTIONS and SYSOPTION. The controller's ServiceURL, when set, replaces
    // the stored service address; otherwise it takes the stored one. The
    // controller's NetworkEnabled follows EnableAccessNetwork ("1"; no SYSOPTION
    // row turns it off).
    void LoadOptions();
    // Stores the held options (the language is the controller's LanguageName) and
    // the SYSOPTION row, created with the version stamp of a new installation when
    // there is none. Options with a setter of their own are left out.
    bool SaveOptions();

    // --- held options, stored by SaveOptions -------------------------------------
    QString cSkinFile;
    QString cTreeType;            // which categories the shared tree shows
    QString cShowInSameTree;      // a choice position that reads as a switch
    QString cFirstShow;           // "0" income first, otherwise payout
    QString cDefaultShow;         // the period shown at start
    QString cDefaultExpenseType;  // "0" income, "1" payout
    QString cDefaultMoneyType;    // cCode of a money type; "0" or empty for none
    Money HighLightValue;         // larger amounts are painted red; 0 for none
    int TreeLevel = 0;            // depth limit of category trees; 0 for none
    QString cSynURL;              // the service address
    QString cSynUserName;         // the service account
    int SynTimeOut = 1;

    bool ShowInSameTree() const;
    bool FormMax() const { return m_formMax; }
    void SetFormMax(bool on) { m_formMax = on; }
    bool ShowSplashForm() const { return m_showSplashForm; }
    void SetShowSplashForm(bool on) { m_showSplashForm = on; }
    bool CheckNewVersion() const { return m_checkNewVersion; }
    void SetCheckNewVersion(bool on) { m_checkNewVersion = on; }
    bool SynWhenStart() const { return m_synWhenStart; }
    void SetSynWhenStart(bool on) { m_synWhenStart = on; }
    bool SynWhenExit() const { return m_synWhenExit; }
    void SetSynWhenExit(bool on) { m_synWhenExit = on; }
    bool QuitConfirm() const { return m_quitConfirm; }
    void SetQuitConfirm(bool on) { m_quitConfirm = on; }
    bool DeleteConfirm() const { return m_deleteConfirm; }
    void SetDeleteConfirm(bool on) { m_deleteConfirm = on; }
    // On (refuse deleting what records still use) unless the user switched it off.
    bool DeleteDetail() const { return m_deleteDetail; }
    void SetDeleteDetail(bool on) { m_deleteDetail = on; }
    // The category dialog remembers its protect box at once, not at the next save.
    void StoreDeleteDetail(bool on);
    bool AutoExpend() const { return m_autoExpend; }
    void SetAutoExpend(bool on) { m_autoExpend = on; }
    bool ShowGridLine() const { return m_showGridLine; }
    void SetShowGridLine(bool on) { m_showGridLine = on; }
    bool ShowChart() const { return m_showChart; }
    void SetShowChart(bool on) { m_showChart = on; }

    // The digest sent for the account: the stored one, or the empty password's.
    QString SynPasswordDigest() const;
    bool HasSynPassword() const { return !m_synPasswordDigest.isEmpty(); }
    // A password as the user typed it; it is digested here, once.
    void SetSynPassword(const QString& typedPassword);
    // A digest as the service knows it, kept as it is; empty forgets the password.
    void SetSynPasswordDigest(const QString& digest) { m_synPasswordDigest = digest; }

    // --- options whose setters store at once -------------------------------------
    QString AutoLogin() const { return m_autoLogin; }  // "0": logged in automatically
    // A trimmed value other than "0" and "1" is stored as "1".
    void SetAutoLogin(const QString& value);
    QString Language() const { return m_language; }
    // Also becomes the controller's LanguageName. An empty name is ignored.
    void SetLanguage(const QString& languageName);
    int LeftTreeWidth() const { return m_leftTreeWidth; }
    void SetLeftTreeWidth(int width);  // kept within 80 ... 500
    int PopHintShowTime() const { return m_popHintShowTime; }
    void SetPopHintShowTime(int seconds);  // kept within 1 ... 60
    int ScaleOrCurveActive() const { return m_scaleOrCurveActive; }
    void SetScaleOrCurveActive(int page);  // 0 or 1; anything else is ignored
    QString CurrentVersion() const { return m_currentVersion; }
    void SetCurrentVersion(const QString& version);  // empty is ignored
    QString LastSynTime() const { return m_lastSynTime; }
    void SetLastSynTime(const QString& time);  // empty is ignored
    bool EnableAccessNetwork() const { return m_enableAccessNetwork; }
    // Stores "1" or "0" and sets the controller's NetworkEnabled to match.
    void SetEnableAccessNetwork(bool on);

    // Reads the network setting afresh: allowed when SYSOPTION is empty or holds "1".
    bool IsNetworkAllowed();
    // The installation's version stamp, trimmed: the logged-in user's loaded one,
    // or, before anybody logged in, read afresh from SYSOPTION ("" without its row).
    static QString InstalledVersion(TSystemController& controller);

    // --- options read and written one statement at a time ------------------------
    // Only the columns listed above as not held are served. Any other name, a held
    // option's included (its rules would be bypassed), throws QueryError before a
    // statement is run; a column name never reaches a statement unchecked.
    int GetOptionInt(const QString& column);
    Money GetOptionMoney(const QString& column);
    QString GetOptionText(const QString& column);  // trimmed
    bool SetOptionInt(const QString& column, int value);
    bool SetOptionMoney(const QString& column, Money value);
    bool SetOptionText(const QString& column, const QString& value);

private:
    void setDefaults();
    void loadUserRow();
    void loadSystemRow();
    void takeStoredSynPassword(const QString& stored);
    void saveUserRow();
    void saveSystemRow();
    QString checkedColumn(const QString& column) const;
    QString selectOneColumn(const QString& column) const;
    QString updateOneColumn(const QString& column) const;

    TSystemController& m_controller;
    QString m_userName;

    bool m_formMax = false;
    bool m_showSplashForm = false;
    bool m_checkNewVersion = false;
    bool m_synWhenStart = false;
    bool m_synWhenExit = false;
    bool m_quitConfirm = false;
    bool m_deleteConfirm = false;
    bool m_deleteDetail = true;
    bool m_autoExpend = false;
    bool m_showGridLine = false;
    bool m_showChart = true;

    QString m_autoLogin;
    QString m_language;
    int m_leftTreeWidth = 0;
    int m_popHintShowTime = 0;
    int m_scaleOrCurveActive = 0;

    QString m_currentVersion;
    QString m_lastSynTime;
    QString m_synPasswordDigest;
    bool m_enableAccessNetwork = false;
};
