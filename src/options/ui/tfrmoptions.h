/*
 * Declares the options dialog as a TfrmBaseForm that owns its OptionsSettings by value, the
 * language and skin entries its selectors offer, three state flags and one pointer per widget on
 * the pages and the button row. The private methods run in pairs of directions: ShowValues puts an
 * OptionsSettings::Values into the widgets, and EnteredValues reads one back out for StoreOptions.
 * The account buttons each have their own handler, and the account commands are reached through
 * m_commands.
 */
#pragma once

#include <QList>
#include <QString>

#include "core/ui/tfrmbaseform.h"
#include "options/optionssettings.h"

// Forward declarations are enough here because the class only holds pointers to these types. Any
// file that dereferences one of them must include its header.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class MoneyEdit;
class SynAccountCommands;
class WholeNumberEdit;

// The options dialog: the logged-in user's options on two pages, the
// installation's synchronisation account on a third (administrators only), and the
// network switch at the bottom. It shows what OptionsSettings loads and hands it
// back to be stored; the account commands run on worker threads (SynAccountCommands).
class TfrmOptions : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmOptions(TSystemController& controller, const QString& dataDir, const QString& shareDir,
                QWidget* parent = nullptr);
    ~TfrmOptions() override;

    // A static entry point taking the same arguments as the constructor, so a caller can open the
    // dialog without keeping an instance.
    static void ShowOptions(TSystemController& controller, const QString& dataDir,
                            const QString& shareDir, QWidget* parent = nullptr);

    // Returns a reference to the dialog's own member, which is valid only while the dialog exists.
    OptionsSettings& Settings() { return m_settings; }

protected:
    // These override the base form's hooks for reloading texts and for handling keys. FormKeyDown
    // reports its outcome as a bool to the base form.
    void DoLoadLanguage() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildNormalPage();
    QWidget* BuildAdvancedPage();
    QWidget* BuildSynPage();
    void ConnectApplyEnabling();
    void FillSelectors();
    // ShowValues and EnteredValues are the two directions between the widgets and the stored
    // values: one fills the controls, the other collects them.
    void ShowValues(const OptionsSettings::Values& values);
    OptionsSettings::Values EnteredValues() const;
    void ApplyTreeRule();
    void ApplyNetworkRule();
    void ChangeMade();
    // Save (closing) and Apply (staying): true when everything was stored.
    bool StoreOptions(bool closing);
    void LoadDefaults();

    // The account commands.
    void btnTestClick();
    void btnChangeSynInfoClick();
    void btnRequestSynUserClick();
    void btnUnRegClick();
    void btnDefaultSynUrlClick();

    // Held by value, so the settings live and die with the dialog.
    OptionsSettings m_settings;
    QString m_dataDir;
    QString m_shareDir;
    // Lists of OptionsSettings::Entry held for the language and skin selectors.
    QList<OptionsSettings::Entry> m_languages;
    QList<OptionsSettings::Entry> m_skins;
    bool m_filling = false;
    bool m_synPasswordTyped = false;
    bool m_valuesShown = false;
    // A raw pointer that starts null; nothing in this declaration sets it.
    SynAccountCommands* m_commands = nullptr;

    // Every widget pointer below starts as nullptr and stays null until it is assigned, so no
    // method may touch a widget before that.
    QTabWidget* pcMain = nullptr;
    QWidget* tabNormal = nullptr;
    QWidget* tabAdv = nullptr;
    QWidget* tabSyn = nullptr;

    QGroupBox* gbDefault = nullptr;
    QGroupBox* gbNormalOther = nullptr;
    QLabel* lbDefaultExpenseType = nullptr;
    QComboBox* ckbDefaultExpenseType = nullptr;
    QLabel* lbDefaultMoneyType = nullptr;
    QComboBox* ckbDefaultMoneyType = nullptr;
    QLabel* lbTreeType = nullptr;
    QComboBox* ckbTreeType = nullptr;
    QLabel* lbShowInSameTree = nullptr;
    QComboBox* ckbShowInSameTree = nullptr;
    QLabel* lbFirstShow = nullptr;
    QComboBox* ckbFirstShow = nullptr;
    QLabel* lbDefaultShow = nullptr;
    QComboBox* ckbDefaultShow = nullptr;
    QCheckBox* ckShowLeftTree = nullptr;
    QCheckBox* ckShowChart = nullptr;
    QCheckBox* ckbShowGridLine = nullptr;
    QCheckBox* ckbAutoExpend = nullptr;
    QCheckBox* ckShowChildRecords = nullptr;

    QGroupBox* gbFace = nullptr;
    QGroupBox* gbStart = nullptr;
    QGroupBox* gbAdvOther = nullptr;
    QLabel* lbLanguage = nullptr;
    QComboBox* ckbLanguage = nullptr;
    QLabel* lbSkinFile = nullptr;
    QComboBox* ckbSkinFile = nullptr;
    QCheckBox* ckbFormMax = nullptr;
    QCheckBox* ckbShowSplashForm = nullptr;
    QCheckBox* ckbCheckNewVersion = nullptr;
    QCheckBox* ckbSynWhenStart = nullptr;
    QCheckBox* ckbSynWhenExit = nullptr;
    QCheckBox* ckbQuitConfirm = nullptr;
    QCheckBox* ckbSaveUserNameAndPassword = nullptr;
    QLabel* lbInputMode = nullptr;
    QComboBox* cbklbInputMode = nullptr;
    QLabel* lbHighLightValue = nullptr;
    MoneyEdit* edtHighLightValue = nullptr;
    QLabel* lbTreeLevel = nullptr;
    QLineEdit* edtTreeLevel = nullptr;
    QLabel* lbPopHintShowTime = nullptr;
    QSpinBox* edtPopHintShowTime = nullptr;

    QLabel* lbSynUrl = nullptr;
    QLineEdit* edtSynURL = nullptr;
    QPushButton* btnDefaultSynUrl = nullptr;
    QGroupBox* gbSyn = nullptr;
    QLabel* lbSynUserName = nullptr;
    QLineEdit* edtSynUserName = nullptr;
    QLabel* lbSynPwd = nullptr;
    QLineEdit* edtSynPwd = nullptr;
    QPushButton* btnTest = nullptr;
    QGroupBox* gbChangeSynInfo = nullptr;
    QLabel* lbNewPwd = nullptr;
    QLineEdit* edtNewPwd = nullptr;
    QPushButton* btnChangeSynInfo = nullptr;
    QGroupBox* gbRequestSynUser = nullptr;
    QLabel* lbSynUserName2 = nullptr;
    QLineEdit* edtSynUserName2 = nullptr;
    QLabel* lbSynPwd2 = nullptr;
    QLineEdit* edtSynPwd2 = nullptr;
    QPushButton* btnRequestSynUser = nullptr;
    QGroupBox* gbUnReg = nullptr;
    QLabel* lbUnRegSynUser = nullptr;
    QPushButton* btnUnReg = nullptr;

    QCheckBox* ckbEnableAccessNetwork = nullptr;
    QPushButton* btnLoadDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;
};
