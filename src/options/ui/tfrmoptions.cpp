/*
 * Builds the modal options dialog with its normal, advanced and synchronisation pages. It shows
 * the values loaded by OptionsSettings and hands what the user entered to OptionsSettings::Store
 * on Save or Apply. The constructor creates and connects every control. DoLoadLanguage then sets
 * the captions, refills the selector lists and, on its first call only, shows the loaded values,
 * which needs the lists to exist already. The m_filling flag keeps programmatic fills from
 * enabling Apply, and m_synPasswordTyped tells a typed password from the placeholder shown for a
 * stored digest. The account buttons delegate to SynAccountCommands and disable their own controls
 * until its done callback runs.
 */
#include "options/ui/tfrmoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPair>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "budget/moneydisplayformat.h"
#include "core/constclass.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/moneyedit.h"
#include "core/ui/windowhelpers.h"
#include "options/synaccountcommands.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

// The section under which the controller looks up this dialog's texts and language choice lists.
const QString section = QStringLiteral("SysOptionsForm");
// Decimals of the highlight amount; together with OptionsSettings::HighLightCharacters it decides
// how many integer digits the field allows.
constexpr int highLightDecimals = 2;
constexpr int treeLevelCharacters = 5;

// An account's name above its password, the group's command beside the password.
void layOutAccount(QGroupBox* box, QPair<QLabel*, QLineEdit*> name,
                   QPair<QLabel*, QLineEdit*> password, QPushButton* command)
{
    // Column 1 holds the edit fields and takes all extra width through its stretch; the command
    // button sits in column 2 of the password row only.
    auto* grid = new QGridLayout(box);
    grid->addWidget(name.first, 0, 0);
    grid->addWidget(name.second, 0, 1);
    grid->addWidget(password.first, 1, 0);
    grid->addWidget(password.second, 1, 1);
    grid->addWidget(command, 1, 2);
    grid->setColumnStretch(1, 1);
}

void fillTexts(QComboBox* selector, const QStringList& texts)
{
    // The blocker stops clear and addItems from emitting currentIndexChanged, which would run
    // ChangeMade and ApplyTreeRule against a half-filled list. The caller chooses the position
    // afterwards.
    const QSignalBlocker quiet(selector);
    selector->clear();
    selector->addItems(texts);
}

void fillEntries(QComboBox* selector, const QList<OptionsSettings::Entry>& entries)
{
    const QSignalBlocker quiet(selector);
    selector->clear();
    for (const OptionsSettings::Entry& entry : entries) {
        // Each item carries its value as data, so a choice can be found again by value after the
        // texts change language.
        selector->addItem(entry.text, entry.value);
    }
}

// A stored position outside the list shows nothing chosen.
void choose(QComboBox* selector, int position)
{
    // For example, position 4 in a three-item list, or a position of -1, both give index -1.
    selector->setCurrentIndex(position >= 0 && position < selector->count() ? position : -1);
}

}  // namespace

TfrmOptions::TfrmOptions(TSystemController& controller, const QString& dataDir,
                         const QString& shareDir, QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_settings(controller, dataDir, shareDir),
      m_dataDir(dataDir),
      m_shareDir(shareDir),
      m_commands(new SynAccountCommands(controller, this))
{
    setObjectName(QStringLiteral("frmOptions"));
    BuildControls();
    // ConnectApplyEnabling finds controls through findChildren, so it must run after
    // BuildControls.
    ConnectApplyEnabling();
    // Without a current user, the synchronisation tab is hidden just as it is for a
    // non-administrator.
    const bool administrator = controller.CurrentUser && controller.CurrentUser->IsAdministrator();
    pcMain->setTabVisible(pcMain->indexOf(tabSyn), administrator);
    pcMain->setCurrentIndex(0);
    // Nothing has been changed yet.
    btnApply->setEnabled(false);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::ShowOptions(TSystemController& controller, const QString& dataDir,
                              const QString& shareDir, QWidget* parent)
{
    auto form = Create<TfrmOptions>(controller, dataDir, shareDir, parent);
    form->exec();
}

// --- layout ----------------------------------------------------------------------

void TfrmOptions::BuildControls()
{
    // The tabs get empty titles here; DoLoadLanguage gives every caption its text.
    pcMain = named(new QTabWidget(this), "pcMain");
    tabNormal = BuildNormalPage();
    tabAdv = BuildAdvancedPage();
    tabSyn = BuildSynPage();
    pcMain->addTab(tabNormal, QString());
    pcMain->addTab(tabAdv, QString());
    pcMain->addTab(tabSyn, QString());

    ckbEnableAccessNetwork = named(new QCheckBox(this), "ckbEnableAccessNetwork");
    btnLoadDefault = named(new QPushButton(this), "btnLoadDefault");
    btnSave = named(new QPushButton(this), "btnSave");
    btnCancel = named(new QPushButton(this), "btnCancel");
    btnApply = named(new QPushButton(this), "btnApply");
    btnSave->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ckbEnableAccessNetwork);
    buttons->addStretch(1);
    buttons->addWidget(btnLoadDefault);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);

    // Only index changes outside fillTexts' blocker reach ApplyTreeRule, and these include the
    // positions that choose restores.
    connect(ckbTreeType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ApplyTreeRule(); });
    // The clicked signal fires only on user clicks and not on setChecked, so ShowValues applies
    // the network rule itself.
    connect(ckbEnableAccessNetwork, &QCheckBox::clicked, this, [this] { ApplyNetworkRule(); });
    // Save stores the values and closes the dialog; Apply stores them and keeps the dialog open.
    connect(btnSave, &QPushButton::clicked, this, [this] { StoreOptions(true); });
    connect(btnApply, &QPushButton::clicked, this, [this] { StoreOptions(false); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::reject);
    connect(btnLoadDefault, &QPushButton::clicked, this, [this] { LoadDefaults(); });
    // textEdited ignores setText, so the placeholder that ShowValues writes never counts as a
    // typed password.
    connect(edtSynPwd, &QLineEdit::textEdited, this, [this] { m_synPasswordTyped = true; });
    connect(btnTest, &QPushButton::clicked, this, &TfrmOptions::btnTestClick);
    connect(btnChangeSynInfo, &QPushButton::clicked, this, &TfrmOptions::btnChangeSynInfoClick);
    connect(btnRequestSynUser, &QPushButton::clicked, this, &TfrmOptions::btnRequestSynUserClick);
    connect(btnUnReg, &QPushButton::clicked, this, &TfrmOptions::btnUnRegClick);
    connect(btnDefaultSynUrl, &QPushButton::clicked, this, &TfrmOptions::btnDefaultSynUrlClick);
}

QWidget* TfrmOptions::BuildNormalPage()
{
    // Pages are created without a parent; addTab in BuildControls reparents them into pcMain, and
    // after that findChildren reaches their controls.
    auto* page = named(new QWidget, "tabNormal");
    gbDefault = named(new QGroupBox(page), "gbDefault");
    ckbDefaultExpenseType = named(new QComboBox(gbDefault), "ckbDefaultExpenseType");
    ckbDefaultMoneyType = named(new QComboBox(gbDefault), "ckbDefaultMoneyType");
    ckbTreeType = named(new QComboBox(gbDefault), "ckbTreeType");
    ckbShowInSameTree = named(new QComboBox(gbDefault), "ckbShowInSameTree");
    ckbFirstShow = named(new QComboBox(gbDefault), "ckbFirstShow");
    ckbDefaultShow = named(new QComboBox(gbDefault), "ckbDefaultShow");
    lbDefaultExpenseType = makeLabel(gbDefault, "lbDefaultExpenseType", ckbDefaultExpenseType);
    lbDefaultMoneyType = makeLabel(gbDefault, "lbDefaultMoneyType", ckbDefaultMoneyType);
    lbTreeType = makeLabel(gbDefault, "lbTreeType", ckbTreeType);
    lbShowInSameTree = makeLabel(gbDefault, "lbShowInSameTree", ckbShowInSameTree);
    lbFirstShow = makeLabel(gbDefault, "lbFirstShow", ckbFirstShow);
    lbDefaultShow = makeLabel(gbDefault, "lbDefaultShow", ckbDefaultShow);
    auto* form = new QFormLayout(gbDefault);
    form->addRow(lbDefaultExpenseType, ckbDefaultExpenseType);
    form->addRow(lbDefaultMoneyType, ckbDefaultMoneyType);
    form->addRow(lbTreeType, ckbTreeType);
    form->addRow(lbShowInSameTree, ckbShowInSameTree);
    form->addRow(lbFirstShow, ckbFirstShow);
    form->addRow(lbDefaultShow, ckbDefaultShow);

    gbNormalOther = named(new QGroupBox(page), "gbNormalOther");
    ckShowLeftTree = named(new QCheckBox(gbNormalOther), "ckShowLeftTree");
    ckShowChart = named(new QCheckBox(gbNormalOther), "ckShowChart");
    ckbShowGridLine = named(new QCheckBox(gbNormalOther), "ckbShowGridLine");
    ckbAutoExpend = named(new QCheckBox(gbNormalOther), "ckbAutoExpend");
    ckShowChildRecords = named(new QCheckBox(gbNormalOther), "ckShowChildRecords");
    auto* boxes = new QVBoxLayout(gbNormalOther);
    for (QCheckBox* box :
         {ckShowLeftTree, ckShowChart, ckbShowGridLine, ckbAutoExpend, ckShowChildRecords}) {
        boxes->addWidget(box);
    }

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbDefault);
    layout->addWidget(gbNormalOther);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmOptions::BuildAdvancedPage()
{
    auto* page = named(new QWidget, "tabAdv");
    gbFace = named(new QGroupBox(page), "gbFace");
    ckbLanguage = named(new QComboBox(gbFace), "ckbLanguage");
    ckbSkinFile = named(new QComboBox(gbFace), "ckbSkinFile");
    cbklbInputMode = named(new QComboBox(gbFace), "cbklbInputMode");
    edtHighLightValue = named(new MoneyEdit(gbFace), "edtHighLightValue");
    // One character of HighLightCharacters is set aside and two go to the decimals; a length of
    // 12, for example, would allow 9 integer digits.
    edtHighLightValue->SetLimits(OptionsSettings::HighLightCharacters - 1 - highLightDecimals,
                                 highLightDecimals);
    edtHighLightValue->setMaxLength(OptionsSettings::HighLightCharacters);
    edtTreeLevel = named(new QLineEdit(gbFace), "edtTreeLevel");
    edtTreeLevel->setMaxLength(treeLevelCharacters);
    edtPopHintShowTime = named(new QSpinBox(gbFace), "edtPopHintShowTime");
    // QSpinBox clamps any value set outside this range, so a stored 0 would appear as 1.
    edtPopHintShowTime->setRange(1, 60);
    lbLanguage = makeLabel(gbFace, "lbLanguage", ckbLanguage);
    lbSkinFile = makeLabel(gbFace, "lbSkinFile", ckbSkinFile);
    lbInputMode = makeLabel(gbFace, "lbInputMode", cbklbInputMode);
    lbHighLightValue = makeLabel(gbFace, "lbHighLightValue", edtHighLightValue);
    lbTreeLevel = makeLabel(gbFace, "lbTreeLevel", edtTreeLevel);
    lbPopHintShowTime = makeLabel(gbFace, "lbPopHintShowTime", edtPopHintShowTime);
    auto* form = new QFormLayout(gbFace);
    form->addRow(lbLanguage, ckbLanguage);
    form->addRow(lbSkinFile, ckbSkinFile);
    form->addRow(lbInputMode, cbklbInputMode);
    form->addRow(lbHighLightValue, edtHighLightValue);
    form->addRow(lbTreeLevel, edtTreeLevel);
    form->addRow(lbPopHintShowTime, edtPopHintShowTime);

    gbStart = named(new QGroupBox(page), "gbStart");
    ckbFormMax = named(new QCheckBox(gbStart), "ckbFormMax");
    ckbShowSplashForm = named(new QCheckBox(gbStart), "ckbShowSplashForm");
    // The box is hidden, yet it is still filled, read and stored with the other values.
    ckbShowSplashForm->setVisible(false);
    ckbCheckNewVersion = named(new QCheckBox(gbStart), "ckbCheckNewVersion");
    ckbSynWhenStart = named(new QCheckBox(gbStart), "ckbSynWhenStart");
    ckbSaveUserNameAndPassword = named(new QCheckBox(gbStart), "ckbSaveUserNameAndPassword");
    auto* start = new QVBoxLayout(gbStart);
    for (QCheckBox* box : {ckbFormMax, ckbShowSplashForm, ckbCheckNewVersion, ckbSynWhenStart,
                           ckbSaveUserNameAndPassword}) {
        start->addWidget(box);
    }

    gbAdvOther = named(new QGroupBox(page), "gbAdvOther");
    ckbSynWhenExit = named(new QCheckBox(gbAdvOther), "ckbSynWhenExit");
    ckbQuitConfirm = named(new QCheckBox(gbAdvOther), "ckbQuitConfirm");
    auto* exit = new QVBoxLayout(gbAdvOther);
    exit->addWidget(ckbSynWhenExit);
    exit->addWidget(ckbQuitConfirm);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(gbFace);
    layout->addWidget(gbStart);
    layout->addWidget(gbAdvOther);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmOptions::BuildSynPage()
{
    auto* page = named(new QWidget, "tabSyn");
    edtSynURL = named(new QLineEdit(page), "edtSynURL");
    lbSynUrl = makeLabel(page, "lbSynUrl", edtSynURL);
    btnDefaultSynUrl = named(new QPushButton(page), "btnDefaultSynUrl");
    auto* address = new QHBoxLayout;
    address->addWidget(lbSynUrl);
    address->addWidget(edtSynURL, 1);
    address->addWidget(btnDefaultSynUrl);

    gbSyn = named(new QGroupBox(page), "gbSyn");
    edtSynUserName = named(new QLineEdit(gbSyn), "edtSynUserName");
    edtSynPwd = named(new QLineEdit(gbSyn), "edtSynPwd");
    edtSynPwd->setEchoMode(QLineEdit::Password);
    lbSynUserName = makeLabel(gbSyn, "lbSynUserName", edtSynUserName);
    lbSynPwd = makeLabel(gbSyn, "lbSynPwd", edtSynPwd);
    btnTest = named(new QPushButton(gbSyn), "btnTest");
    layOutAccount(gbSyn, {lbSynUserName, edtSynUserName}, {lbSynPwd, edtSynPwd}, btnTest);

    gbChangeSynInfo = named(new QGroupBox(page), "gbChangeSynInfo");
    edtNewPwd = named(new QLineEdit(gbChangeSynInfo), "edtNewPwd");
    edtNewPwd->setEchoMode(QLineEdit::Password);
    lbNewPwd = makeLabel(gbChangeSynInfo, "lbNewPwd", edtNewPwd);
    btnChangeSynInfo = named(new QPushButton(gbChangeSynInfo), "btnChangeSynInfo");
    auto* change = new QHBoxLayout(gbChangeSynInfo);
    change->addWidget(lbNewPwd);
    change->addWidget(edtNewPwd, 1);
    change->addWidget(btnChangeSynInfo);

    gbRequestSynUser = named(new QGroupBox(page), "gbRequestSynUser");
    edtSynUserName2 = named(new QLineEdit(gbRequestSynUser), "edtSynUserName2");
    edtSynPwd2 = named(new QLineEdit(gbRequestSynUser), "edtSynPwd2");
    edtSynPwd2->setEchoMode(QLineEdit::Password);
    lbSynUserName2 = makeLabel(gbRequestSynUser, "lbSynUserName2", edtSynUserName2);
    lbSynPwd2 = makeLabel(gbRequestSynUser, "lbSynPwd2", edtSynPwd2);
    btnRequestSynUser = named(new QPushButton(gbRequestSynUser), "btnRequestSynUser");
    layOutAccount(gbRequestSynUser, {lbSynUserName2, edtSynUserName2}, {lbSynPwd2, edtSynPwd2},
                  btnRequestSynUser);

    gbUnReg = named(new QGroupBox(page), "gbUnReg");
    lbUnRegSynUser = named(new QLabel(gbUnReg), "lbUnRegSynUser");
    lbUnRegSynUser->setWordWrap(true);
    btnUnReg = named(new QPushButton(gbUnReg), "btnUnReg");
    auto* unregister = new QHBoxLayout(gbUnReg);
    unregister->addWidget(lbUnRegSynUser, 1);
    unregister->addWidget(btnUnReg);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(address);
    layout->addWidget(gbSyn);
    layout->addWidget(gbChangeSynInfo);
    layout->addWidget(gbRequestSynUser);
    layout->addWidget(gbUnReg);
    layout->addStretch(1);
    return page;
}

// A change of a check box (the network box aside), a selector or the highlight
// amount enables Apply; the synchronisation fields and the tree level do not.
void TfrmOptions::ConnectApplyEnabling()
{
    // The search is recursive, so it reaches the check boxes on every page. The network box is
    // left out, so clicking it never enables Apply by itself.
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        if (box != ckbEnableAccessNetwork) {
            connect(box, &QCheckBox::toggled, this, &TfrmOptions::ChangeMade);
        }
    }
    // This also covers the language and skin selectors. Index changes made while m_filling is set
    // are ignored by ChangeMade.
    for (QComboBox* selector : findChildren<QComboBox*>()) {
        connect(selector, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &TfrmOptions::ChangeMade);
    }
    connect(edtPopHintShowTime, qOverload<int>(&QSpinBox::valueChanged), this,
            &TfrmOptions::ChangeMade);
    // textEdited, not textChanged, so SetValue called from ShowValues does not count as a change.
    connect(edtHighLightValue, &QLineEdit::textEdited, this, &TfrmOptions::ChangeMade);
}

void TfrmOptions::ChangeMade()
{
    // Fills set m_filling, so the signals they cause leave Apply as it is.
    if (!m_filling) {
        btnApply->setEnabled(true);
    }
}

// --- texts -------------------------------------------------------------------------

void TfrmOptions::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    const auto text = [&controller](const char* name) {
        return controller.Text(section, QString::fromLatin1(name));
    };
    setWindowTitle(text("Caption"));
    pcMain->setTabText(pcMain->indexOf(tabNormal), text("tabNormalCaption"));
    pcMain->setTabText(pcMain->indexOf(tabAdv), text("tabAdvCaption"));
    pcMain->setTabText(pcMain->indexOf(tabSyn), text("tabSynCaption"));

    gbDefault->setTitle(text("lbDefaultCaption"));
    gbNormalOther->setTitle(text("lbNormalOtherCaption"));
    gbFace->setTitle(text("lbFaceCaption"));
    gbStart->setTitle(text("lbStartCaption"));
    gbAdvOther->setTitle(text("lbExitCaption"));
    gbSyn->setTitle(text("lbSynCaption"));
    gbChangeSynInfo->setTitle(text("lbChangeSynInfoCaption"));
    gbRequestSynUser->setTitle(text("lbRequestSynUserCaption"));
    // The group title reuses the button caption with its '&' mnemonic markers removed; "&Remove",
    // for example, would become "Remove".
    gbUnReg->setTitle(text("btnUnRegCaption").remove(QLatin1Char('&')));

    const QList<QPair<QWidget*, const char*>> captions = {
        {lbDefaultExpenseType, "lbDefaultExpenseTypeCaption"},
        {lbDefaultMoneyType, "lbDefaultMoneyTypeCaption"},
        {lbTreeType, "lbTreeTypeCaption"},
        {lbShowInSameTree, "lbShowInSameTreeCaption"},
        {lbFirstShow, "lbFirstShowCaption"},
        {lbDefaultShow, "lbDefaultShowCaption"},
        {ckShowLeftTree, "ckShowLeftTreeCaption"},
        {ckShowChart, "ckShowChartCaption"},
        {ckbShowGridLine, "ckbShowGridLineCaption"},
        {ckbAutoExpend, "ckbAutoExpendCaption"},
        {ckShowChildRecords, "ckbShowChildRecordsCaption"},
        {lbLanguage, "lbLanguageCaption"},
        {lbSkinFile, "lbSkinFileCaption"},
        {lbInputMode, "lbInputModeCaption"},
        {lbHighLightValue, "lbHighLightValueCaption"},
        {lbTreeLevel, "lbTreeLevelCaption"},
        {lbPopHintShowTime, "lbPopHintShowTimeCaption"},
        {ckbFormMax, "ckbFormMaxCaption"},
        {ckbShowSplashForm, "ckbShowSplashFormCaption"},
        {ckbCheckNewVersion, "ckbCheckNewVersionCaption"},
        {ckbSynWhenStart, "ckbSynWhenStartCaption"},
        {ckbSynWhenExit, "ckbSynWhenExitCaption"},
        {ckbQuitConfirm, "ckbQuitConfirmCaption"},
        {lbSynUrl, "lbSynUrlCaption"},
        {btnDefaultSynUrl, "btnDefaultSynUrlCaption"},
        {lbSynUserName, "edtSynUserNameCaption"},
        {lbSynPwd, "edtSynPwdCaption"},
        {btnTest, "btnTestCaption"},
        {lbNewPwd, "lbNewPwdCaption"},
        {btnChangeSynInfo, "btnChangeSynInfoCaption"},
        {lbSynUserName2, "lbNewSynUser"},
        {lbSynPwd2, "lbNewSynPwd"},
        {btnRequestSynUser, "btnRequestSynUserCaption"},
        {lbUnRegSynUser, "lbUnRegSynUserCaption"},
        {btnUnReg, "btnUnRegCaption"},
        {ckbEnableAccessNetwork, "ckbEnableAccessNetworkCaption"},
        {btnLoadDefault, "btnLoadDefaultCaption"},
        {btnApply, "btnApplyCaption"},
    };
    for (const auto& caption : captions) {
        const QString value = text(caption.second);
        // Labels and buttons are told apart at run time. Check boxes and push buttons are both
        // QAbstractButton, and anything else in the list is left untouched.
        if (auto* label = qobject_cast<QLabel*>(caption.first)) {
            label->setText(value);
        } else if (auto* button = qobject_cast<QAbstractButton*>(caption.first)) {
            button->setText(value);
        }
    }
    // These three captions come from other sections, so they are set outside the list.
    ckbSaveUserNameAndPassword->setText(controller.Text(
        QStringLiteral("LoginForm"), QStringLiteral("CkbSaveUserNameAndPasswordCaption")));
    btnSave->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnSaveCaption")));
    btnCancel->setText(
        controller.Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCancelCaption")));
    // Every caption is the user's: never markup.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Plain text keeps a caption that contains '<' from being read as rich text.
        label->setTextFormat(Qt::PlainText);
    }

    const MoneyDisplayFormat format(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    // The amount field follows the main window's money format for its decimals and grouping.
    edtHighLightValue->SetDisplayFormat(format.Decimals(), format.Grouped());
    FillSelectors();
    // The first texts come before the first values: the lists must be there.
    if (!m_valuesShown) {
        // The flag is set before ShowValues, so a later language reload refills the lists without
        // overwriting what the user entered. StoreOptions shows the values again itself when the
        // language changed.
        m_valuesShown = true;
        ShowValues(m_settings.Load());
        // Showing the loaded values is not a change.
        btnApply->setEnabled(false);
    }
}

// The lists change with the language; the positions chosen stay.
void TfrmOptions::FillSelectors()
{
    // The flag is saved and restored rather than cleared, so a call made inside a larger fill
    // leaves that fill's flag set.
    const bool wasFilling = m_filling;
    m_filling = true;
    const TSystemController& controller = Controller();
    // These selectors store a position, so each chosen position is captured before the refill and
    // chosen again after it. The money type selector is refilled only in ShowValues.
    const QList<QComboBox*> positional = {ckbDefaultExpenseType, ckbTreeType,    ckbShowInSameTree,
                                          ckbFirstShow,          ckbDefaultShow, cbklbInputMode};
    QList<int> chosen;
    for (QComboBox* selector : positional) {
        chosen.append(selector->currentIndex());
    }
    const QString language =
        controller.HasUserOption() ? controller.CurrentUserLanguage() : controller.LanguageName();
    fillTexts(ckbDefaultExpenseType,
              {TConstClass::incomeName(language), TConstClass::payoutName(language)});
    const auto choiceTexts = [&controller](const char* list) {
        QStringList texts;
        // Without a language root every choice list is empty, and choose then shows nothing
        // chosen.
        for (const LanguageChoice& choice :
             controller.LanguageRoot()
                 ? controller.LanguageRoot()->choices(section, QString::fromLatin1(list))
                 : QList<LanguageChoice>()) {
            texts.append(choice.text);
        }
        return texts;
    };
    fillTexts(ckbTreeType, choiceTexts("TreeType"));
    fillTexts(ckbShowInSameTree, choiceTexts("ShowInSameTree"));
    fillTexts(ckbFirstShow, choiceTexts("FirstShow"));
    QStringList periods;
    if (controller.LanguageRoot()) {
        for (const LanguageMenuItem& item : controller.LanguageRoot()->popupMenu(
                 QStringLiteral("MainForm"), QStringLiteral("StatusBarPopMenu"))) {
            periods.append(item.caption);
        }
    }
    fillTexts(ckbDefaultShow, periods);
    fillTexts(cbklbInputMode, {controller.Text(section, QStringLiteral("cbklbInputModeItem1")),
                               controller.Text(section, QStringLiteral("cbklbInputModeItem2")),
                               controller.Text(section, QStringLiteral("cbklbInputModeItem3"))});
    // This runs outside any blocker, so restoring ckbTreeType runs ApplyTreeRule, while m_filling
    // keeps ChangeMade quiet.
    for (int i = 0; i < positional.size(); ++i) {
        choose(positional.at(i), chosen.at(i));
    }

    // Language and skin are found again by their data, not their position, because the entry lists
    // themselves may change.
    const QString languageChosen = ckbLanguage->currentData().toString();
    const QString skinChosen = ckbSkinFile->currentData().toString();
    // Without a language root, the previous entry lists are kept and refilled as they were.
    if (controller.LanguageRoot()) {
        m_languages = OptionsSettings::LanguageEntries(*controller.LanguageRoot());
        m_skins = OptionsSettings::SkinEntries(*controller.LanguageRoot());
    }
    fillEntries(ckbLanguage, m_languages);
    fillEntries(ckbSkinFile, m_skins);
    ckbLanguage->setCurrentIndex(OptionsSettings::LanguagePosition(m_languages, languageChosen));
    // findData gives -1 when the skin is no longer listed, which shows nothing chosen.
    ckbSkinFile->setCurrentIndex(ckbSkinFile->findData(skinChosen));
    m_filling = wasFilling;
}

// --- values ------------------------------------------------------------------------

void TfrmOptions::ShowValues(const OptionsSettings::Values& v)
{
    // The flag is set for the whole fill and cleared at the end, not restored to its earlier
    // value.
    m_filling = true;
    choose(ckbDefaultExpenseType, v.defaultExpenseType);
    {
        // Signals are blocked while the list is rebuilt; the current money type is chosen by its
        // code only after the block ends.
        const QSignalBlocker quiet(ckbDefaultMoneyType);
        ckbDefaultMoneyType->clear();
        // With no current user, the money type list stays empty.
        if (Controller().CurrentUser) {
            for (const TMoneyTypeInfo& moneyType :
                 TUserManager(Controller()).GetMoneyTypes(Controller().CurrentUser->cUserName)) {
                ckbDefaultMoneyType->addItem(moneyType.cName, moneyType.cCode);
            }
        }
    }
    // A code that is not in the list gives -1, and EnteredValues then reads an empty string from
    // currentData.
    ckbDefaultMoneyType->setCurrentIndex(ckbDefaultMoneyType->findData(v.defaultMoneyType));
    choose(ckbTreeType, v.treeType);
    choose(ckbShowInSameTree, v.showInSameTree);
    choose(ckbFirstShow, v.firstShow);
    choose(ckbDefaultShow, v.defaultShow);
    ckShowLeftTree->setChecked(v.showLeftTree);
    ckShowChart->setChecked(v.showChart);
    ckbShowGridLine->setChecked(v.showGridLine);
    ckbAutoExpend->setChecked(v.autoExpend);
    ckShowChildRecords->setChecked(v.showChildRecords);

    ckbLanguage->setCurrentIndex(OptionsSettings::LanguagePosition(m_languages, v.language));
    ckbSkinFile->setCurrentIndex(OptionsSettings::SkinPosition(m_skins, v.skinFile));
    ckbFormMax->setChecked(v.formMax);
    ckbShowSplashForm->setChecked(v.showSplashForm);
    ckbCheckNewVersion->setChecked(v.checkNewVersion);
    ckbSynWhenStart->setChecked(v.synWhenStart);
    ckbSynWhenExit->setChecked(v.synWhenExit);
    ckbQuitConfirm->setChecked(v.quitConfirm);
    ckbSaveUserNameAndPassword->setChecked(v.autoLogin);
    choose(cbklbInputMode, v.inputMode);
    edtHighLightValue->SetValue(v.highLightValue);
    edtTreeLevel->setText(QString::number(v.treeLevel));
    edtPopHintShowTime->setValue(v.popHintShowTime);

    edtSynURL->setText(v.synURL);
    edtSynUserName->setText(v.synUserName);
    // The stored password is only a digest: the field shows that one is set.
    const bool hasPassword = Controller().UserOption && Controller().UserOption->HasSynPassword();
    // Eight asterisks stand for a stored digest. Resetting m_synPasswordTyped keeps them from
    // being taken as a password.
    edtSynPwd->setText(hasPassword ? QString(8, QLatin1Char('*')) : QString());
    m_synPasswordTyped = false;
    ckbEnableAccessNetwork->setChecked(v.enableAccessNetwork);
    // This runs after the values are shown, so a locked tree type overrides the showInSameTree and
    // firstShow positions just set.
    ApplyTreeRule();
    // This is needed here because setChecked does not emit clicked.
    ApplyNetworkRule();
    m_filling = false;
}

OptionsSettings::Values TfrmOptions::EnteredValues() const
{
    OptionsSettings::Values v;
    // qMax turns "nothing chosen" (-1) into the first entry, 0.
    v.defaultExpenseType = qMax(0, ckbDefaultExpenseType->currentIndex());
    v.defaultMoneyType = ckbDefaultMoneyType->currentData().toString();
    v.treeType = qMax(0, ckbTreeType->currentIndex());
    v.showInSameTree = qMax(0, ckbShowInSameTree->currentIndex());
    v.firstShow = qMax(0, ckbFirstShow->currentIndex());
    v.defaultShow = qMax(0, ckbDefaultShow->currentIndex());
    v.showLeftTree = ckShowLeftTree->isChecked();
    v.showChart = ckShowChart->isChecked();
    v.showGridLine = ckbShowGridLine->isChecked();
    v.autoExpend = ckbAutoExpend->isChecked();
    v.showChildRecords = ckShowChildRecords->isChecked();
    // Nothing chosen keeps what is in force.
    v.language = ckbLanguage->currentIndex() >= 0 ? ckbLanguage->currentData().toString()
                                                  : m_settings.OpenedLanguage();
    v.skinFile = ckbSkinFile->currentIndex() >= 0 ? ckbSkinFile->currentData().toString()
                                                  : Controller().UserOption->cSkinFile;
    v.formMax = ckbFormMax->isChecked();
    v.showSplashForm = ckbShowSplashForm->isChecked();
    v.checkNewVersion = ckbCheckNewVersion->isChecked();
    v.synWhenStart = ckbSynWhenStart->isChecked();
    v.synWhenExit = ckbSynWhenExit->isChecked();
    v.quitConfirm = ckbQuitConfirm->isChecked();
    v.autoLogin = ckbSaveUserNameAndPassword->isChecked();
    v.inputMode = qMax(0, cbklbInputMode->currentIndex());
    v.highLightValue = edtHighLightValue->Amount();
    // The text goes to TreeLevelOf as it stands, because the field accepts any text of up to five
    // characters.
    v.treeLevel = OptionsSettings::TreeLevelOf(edtTreeLevel->text());
    v.popHintShowTime = edtPopHintShowTime->value();
    v.synURL = edtSynURL->text();
    v.synUserName = edtSynUserName->text();
    // The flag travels with the text because the field may hold only the placeholder set by
    // ShowValues.
    v.synPasswordTyped = m_synPasswordTyped;
    v.synPassword = edtSynPwd->text();
    v.enableAccessNetwork = ckbEnableAccessNetwork->isChecked();
    return v;
}

// --- rules ---------------------------------------------------------------------------

void TfrmOptions::ApplyTreeRule()
{
    // TreeRule decides, from the tree type position, whether the other two selectors are fixed and
    // at which positions.
    const OptionsSettings::TreeLock lock = OptionsSettings::TreeRule(ckbTreeType->currentIndex());
    if (lock.locked) {
        // Forced positions are shown before the selectors are disabled; when nothing is locked,
        // the positions already chosen stay.
        choose(ckbShowInSameTree, lock.showInSameTree);
        choose(ckbFirstShow, lock.firstShow);
    }
    ckbShowInSameTree->setEnabled(!lock.locked);
    ckbFirstShow->setEnabled(!lock.locked);
}

void TfrmOptions::ApplyNetworkRule()
{
    const bool allowed = ckbEnableAccessNetwork->isChecked();
    ckbSynWhenStart->setEnabled(allowed);
    ckbCheckNewVersion->setEnabled(allowed);
    ckbSynWhenExit->setEnabled(allowed);
    // The page as a whole: a command's own controls keep their state beneath it.
    tabSyn->setEnabled(allowed);
}

void TfrmOptions::LoadDefaults()
{
    // Defaults is computed from the values entered now, and ShowValues then shows the result.
    ShowValues(OptionsSettings::Defaults(EnteredValues()));
    // Apply is enabled after ShowValues, which leaves it alone, because the defaults are shown but
    // not yet stored.
    btnApply->setEnabled(true);
}

bool TfrmOptions::FormKeyDown(QKeyEvent* event)
{
    // Enter in a selector moves focus to the next control; returning true marks the key as
    // handled.
    if (WindowHelpers::IsEnter(event) && qobject_cast<QComboBox*>(focusWidget())) {
        focusNextChild();
        return true;
    }
    return false;
}

// --- Save and Apply -----------------------------------------------------------------

bool TfrmOptions::StoreOptions(bool closing)
{
    // Apply's state is kept so that a failed store can give it back.
    const bool applyWasEnabled = btnApply->isEnabled();
    btnSave->setEnabled(false);
    btnApply->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The result stays SaveFailed unless the command assigns one.
    OptionsSettings::StoreResult result = OptionsSettings::StoreResult::SaveFailed;
    const QString languageBefore = m_settings.OpenedLanguage();
    RunCommand([this, &result] { result = m_settings.Store(EnteredValues()); });
    unsetCursor();
    btnSave->setEnabled(true);
    const bool stored = result == OptionsSettings::StoreResult::Stored;
    // After a successful store Apply is off; after a failure it returns to its earlier state, so
    // enabled stays enabled.
    btnApply->setEnabled(!stored && applyWasEnabled);
    if (!stored) {
        return false;
    }
    if (closing) {
        accept();
    } else if (m_settings.OpenedLanguage() != languageBefore) {
        DoLoadLanguage();
        ShowValues(m_settings.Load());
    }
    return true;
}

// --- the account commands -------------------------------------------------------------

void TfrmOptions::btnDefaultSynUrlClick()
{
    edtSynURL->setText(Controller().ServiceURL);
}

void TfrmOptions::btnTestClick()
{
    // A blank address takes the controller's service address before anything is stored.
    if (edtSynURL->text().trimmed().isEmpty()) {
        edtSynURL->setText(Controller().ServiceURL);
    }
    // The test reads the account from the options, so the fields are stored first; a failed store
    // starts no test.
    const bool stored = RunCommand([this] {
        m_settings.StoreSynAccount(edtSynURL->text(), edtSynUserName->text(), m_synPasswordTyped,
                                   edtSynPwd->text());
    });
    if (!stored) {
        return;
    }
    // The options now match the field, so its text no longer counts as a freshly typed password.
    m_synPasswordTyped = false;
    setCursor(Qt::WaitCursor);
    edtSynUserName->setReadOnly(true);
    edtSynPwd->setReadOnly(true);
    // The button states are kept so that done can restore them; the account fields are made
    // read-only rather than disabled.
    const QList<QPushButton*> buttons = {btnTest, btnLoadDefault, btnSave, btnApply};
    QList<bool> wereEnabled;
    for (QPushButton* button : buttons) {
        wereEnabled.append(button->isEnabled());
        button->setEnabled(false);
    }
    // done runs on the user-interface thread, and only while the commands object, a child of this
    // form, still exists.
    m_commands->Test([this, buttons, wereEnabled] {
        edtSynUserName->setReadOnly(false);
        edtSynPwd->setReadOnly(false);
        for (int i = 0; i < buttons.size(); ++i) {
            // Apply comes back as it was: the test stored the account itself.
            buttons.at(i)->setEnabled(buttons.at(i) != btnApply || wereEnabled.at(i));
        }
        unsetCursor();
    });
}

void TfrmOptions::btnChangeSynInfoClick()
{
    // The callback is built before the call so it can be handed over; it runs later through the
    // queued hand-back.
    const auto done = [this](bool changed) {
        if (changed) {
            // The command has stored the new digest, so the field shows the placeholder again.
            edtSynPwd->setText(QString(8, QLatin1Char('*')));
            m_synPasswordTyped = false;
            edtNewPwd->clear();
        }
        edtNewPwd->setEnabled(true);
        btnChangeSynInfo->setEnabled(true);
        unsetCursor();
    };
    // A blank password returns false after its warning and leaves the controls as they were.
    // Otherwise the controls are disabled below, which happens before done can run, because the
    // hand-back waits for the event loop.
    if (!m_commands->ChangePassword(edtNewPwd->text(), done)) {
        return;
    }
    edtNewPwd->setEnabled(false);
    btnChangeSynInfo->setEnabled(false);
    setCursor(Qt::WaitCursor);
}

void TfrmOptions::btnRequestSynUserClick()
{
    // The name is trimmed here as well, so the name shown after success matches the one that was
    // registered.
    const QString name = edtSynUserName2->text().trimmed();
    const auto done = [this, name](bool registered) {
        if (registered) {
            edtSynUserName->setText(name);
            edtSynPwd->setText(QString(8, QLatin1Char('*')));
            m_synPasswordTyped = false;
            edtSynUserName2->clear();
            edtSynPwd2->clear();
        }
        for (QWidget* control :
             {static_cast<QWidget*>(btnRequestSynUser), static_cast<QWidget*>(edtSynUserName2),
              static_cast<QWidget*>(edtSynPwd2)}) {
            control->setEnabled(true);
        }
        unsetCursor();
    };
    // False means a blank field was warned about and nothing was started.
    if (!m_commands->Register(name, edtSynPwd2->text(), done)) {
        return;
    }
    btnRequestSynUser->setEnabled(false);
    edtSynUserName2->setEnabled(false);
    edtSynPwd2->setEnabled(false);
    setCursor(Qt::WaitCursor);
}

void TfrmOptions::btnUnRegClick()
{
    const auto done = [this](bool removed) {
        if (removed) {
            // Both fields are emptied because the options no longer hold an account.
            edtSynUserName->clear();
            edtSynPwd->clear();
            m_synPasswordTyped = false;
        }
        btnUnReg->setEnabled(true);
        unsetCursor();
    };
    // False comes back when there is no stored account or after a No, so the button stays enabled.
    if (!m_commands->Remove(done)) {
        return;
    }
    btnUnReg->setEnabled(false);
    setCursor(Qt::WaitCursor);
}
