/*
 * Builds and runs the main window, with the navigation trees and charts on the left and the record
 * list above the entry panel on the right. Menu items and function keys run commands through
 * m_handlers, a map from handler name to lambda. BuildHandlers fills that map before
 * InitMainWindow passes it to the menu builder. ConnectPanels wires the panels together: a focused
 * tree node sets the list's filter and refreshes the list, each list refresh redraws the charts,
 * and an added record refreshes the list or only its summary. InitMainWindow runs again on reload,
 * relogin and language change. On close, ViewSettings decides whether the window may close.
 */
#include "ui/main/tfrmmain.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "backup/backupcommand.h"
#include "backup/ui/tfrmimport.h"
#include "backup/ui/tfrmrestoredb.h"
#include "bankimport/ui/tfrmimportstatement.h"
#include "budget/ui/tfrmfixedmoney.h"
#include "budget/ui/tfrmwarningmoney.h"
#include "core/appinfo.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "ledger/list/entryrules.h"
#include "ledger/list/recordperiod.h"
#include "ledger/texpensetype.h"
#include "notes/notereminder.h"
#include "notes/ui/tfrmnotebook.h"
#include "options/ui/tfrmoptions.h"
#include "options/viewsettings.h"
#include "stats/ui/tfrmcontrast.h"
#include "stats/ui/tfrmcustomquery.h"
#include "stats/ui/tfrmcustomstat.h"
#include "stats/ui/tfrmforecast.h"
#include "stats/ui/tfrmstatbymonth.h"
#include "sync/ui/synautocheck.h"
#include "sync/ui/tfrmsynwithnetwork.h"
#include "ui/main/entry/entrypanel.h"
#include "ui/main/list/recordlistpanel.h"
#include "ui/main/menu/lookswitcher.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/menu/skinmanager.h"
#include "ui/main/nav/navigationpanel.h"
#include "ui/main/desktoptools.h"
#include "ui/main/programpictures.h"
#include "ui/main/tfrmabout.h"
#include "ledger/ui/tfrmconverttobig.h"
#include "ledger/ui/tfrmexpensetypemanage.h"
#include "ledger/ui/tfrmmodifyexpense.h"
#include "ledger/ui/tfrmmoneytypemanage.h"
#include "ui/main/tfrmzoomchart.h"
#include "update/onlineupdate.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"
#include "users/ui/tfrmmodifypersonalinfo.h"
#include "users/ui/tfrmsetpassword.h"
#include "users/ui/tfrmusermanage.h"
#include "users/ui/tfrmusermanageex.h"

namespace {

// Minimum widths by status panel index. Panel 0 shows the period, panel 1 the user's display name,
// and panels from 2 on show the list's status texts.
const int panelWidths[TfrmMain::StatusPanelCount] = {177, 70, 150, 130, 50};
// Added to the entry panel's hinted height to give one lower bound of the chart area's height.
constexpr int chartsAboveEntry = 50;
// Room for a readable pie and its legend of eight slices and the rest.
constexpr int usefulChartHeight = 380;
// The size a window opens at before the user gave it one: everything fits.
constexpr int defaultWidth = 1024;
// Also the height ApplyViewOptions assumes when none is stored.
constexpr int defaultHeight = 700;

// Function keys and the commands they run, by the menu item that carries each.
struct FunctionKey {
    int key;
    const char* item;
    const char* handler;
};
// F2 and F3 are not in this table; they go straight to the entry panel.
const FunctionKey functionKeys[] = {
    {Qt::Key_F1, "mmInvokeHelp", "mmInvokeHelpClick"},
    {Qt::Key_F4, "mmShowExpenseTypeTree", "mmShowExpenseTypeTreeClick"},
    {Qt::Key_F5, "mmRefresh", "mmRefreshClick"},
    {Qt::Key_F6, "mmQuery", "mmQueryClick"},
    {Qt::Key_F7, "mmStat", "mmStatClick"},
    {Qt::Key_F8, "mmContrast", "mmContrastClick"},
    {Qt::Key_F9, "mmSynWithNetwork", "mmSynWithNetworkClick"},
    {Qt::Key_F10, "mmExpenseType", "mmExpenseTypeClick"},
    {Qt::Key_F11, "mmOptions", "mmOptionsClick"},
    {Qt::Key_F12, "mmNoteBook", "mmNoteBookClick"},
};

}  // namespace

TfrmMain::TfrmMain(TSystemController& controller, const QString& dataDir,
                   const QString& shareDir, QWidget* parent)
    : QMainWindow(parent), m_controller(controller), m_dataDir(dataDir), m_shareDir(shareDir)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ProgramPictures::ProgramIcon());
    ShowCaption();
    // Must exist before InitMainWindow, whose BuildMenus uses it.
    m_menuBuilder = new MainMenuBuilder(m_controller, this);
    BuildPanels();
    BuildStatusBar();
    // Filled before InitMainWindow because BuildMenus hands the map to the menu builder.
    BuildHandlers();
    ConnectPanels();
    // Does nothing while no user or user options are set; Relogged runs the same setup later.
    InitMainWindow(true);
    RestoreSize();
}

TfrmMain::~TfrmMain()
{
    // A store that fails while the window goes must not end the program from a destructor.
    if (m_controller.UserOption) {
        m_controller.RunCommand([this] {
            // Both stores write through UserOption, which is why they run only when it exists.
            m_list->StoreColumnWidths();
            StoreSize();
        });
    }
}

// --- layout ----------------------------------------------------------------------

void TfrmMain::BuildPanels()
{
    m_navigation = new NavigationPanel(m_controller, this);
    m_navigation->setObjectName(QStringLiteral("plLeft"));
    m_list = new RecordListPanel(m_controller, this);
    m_entry = new EntryPanel(m_controller, this);
    m_entry->setObjectName(QStringLiteral("plRightBottom"));

    m_rightSplitter = new QSplitter(Qt::Vertical, this);
    m_rightSplitter->addWidget(m_list);
    m_rightSplitter->addWidget(m_entry);
    // The list takes the extra height, and the entry panel keeps its own.
    m_rightSplitter->setStretchFactor(0, 1);
    // Neither the list nor the entry panel can be dragged down to nothing.
    m_rightSplitter->setChildrenCollapsible(false);

    m_mainSplitter = new QSplitter(Qt::Horizontal, this);
    m_mainSplitter->setObjectName(QStringLiteral("spLeft"));
    m_mainSplitter->addWidget(m_navigation);
    m_mainSplitter->addWidget(m_rightSplitter);
    // Growing the window widens the right side while the tree keeps its width.
    m_mainSplitter->setStretchFactor(1, 1);
    m_navigation->setMinimumWidth(80);
    m_navigation->setMaximumWidth(500);
    setCentralWidget(m_mainSplitter);

    // Both menus start empty and are filled by BuildMenus; the period menu opens from status panel
    // 0 and the list menu at the list's request.
    m_periodMenu = new QMenu(this);
    m_periodMenu->setObjectName(QStringLiteral("mmSbPopMenu"));
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("vtPopMenu"));
}

void TfrmMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(i));
        panel->setMinimumWidth(panelWidths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        // The user's display name is his own text, never markup.
        panel->setTextFormat(Qt::PlainText);
        // Only the last panel stretches into the spare width.
        bar->addWidget(panel, i == StatusPanelCount - 1 ? 1 : 0);
        m_panels.append(panel);
    }
    // A click on the period panel opens the period menu.
    m_panels.first()->installEventFilter(this);
}

void TfrmMain::ConnectPanels()
{
    connect(m_navigation, &NavigationPanel::nodeFocused, this, &TfrmMain::NodeFocused);
    connect(m_navigation, &NavigationPanel::pageTypeChanged, this, &TfrmMain::PageTypeChanged);
    connect(m_navigation, &NavigationPanel::chartClicked, m_entry, &EntryPanel::HideSearchGrid);
    // ZoomChart is a callback member that the navigation panel calls, not a signal.
    m_navigation->ZoomChart = [this](int mode, const QChart* chart) {
        TfrmZoomChart::ShowZoomChart(m_controller, mode, chart, this);
    };
    connect(m_list, &RecordListPanel::shownUserChanged, this, &TfrmMain::ShownUserChanged);
    connect(m_list, &RecordListPanel::statusTextsChanged, this, [this](const QStringList& texts) {
        // texts[0] goes to panel 2, texts[1] to panel 3 and so on; a text with no panel left is
        // dropped.
        for (int i = 0; i < texts.size() && i + 2 < StatusPanelCount; ++i) {
            SetStatusPanelText(i + 2, texts.at(i));
        }
    });
    // OK is disabled from the start of a list refresh until its end.
    connect(m_list, &RecordListPanel::refreshStarted, this, [this] { m_entry->SetOkEnabled(false); });
    connect(m_list, &RecordListPanel::refreshFinished, this, [this] { m_entry->SetOkEnabled(true); });
    // The charts show what the list shows, whoever refreshed it (a delete, a tab).
    connect(m_list, &RecordListPanel::listRefreshed, this, &TfrmMain::RedrawCharts);
    connect(m_list, &RecordListPanel::listContextMenuRequested, this,
            [this](const QPoint& position) { m_listMenu->popup(position); });
    connect(m_entry, &EntryPanel::recordAdded, this, &TfrmMain::RecordAdded);
    // Other windows ask for a reload after changing money types, categories,
    // grants or options, and for a refresh after changing a record.
    connect(&m_controller, &TSystemController::mainReloadRequested, this,
            &TfrmMain::ReloadMainWindow);
    connect(&m_controller, &TSystemController::mainRefreshRequested, this, &TfrmMain::RefreshList);

    for (const FunctionKey& fk : functionKeys) {
        auto* shortcut = new QShortcut(QKeySequence(fk.key), this);
        // A key whose item is on the menu triggers that item, so the item's own checked state and
        // handler apply.
        connect(shortcut, &QShortcut::activated, this, [this, fk] {
            if (QAction* item = MainMenuBuilder::FindItem(menuBar(), QString::fromLatin1(fk.item))) {
                // F9 fires only while its item is visible; the other keys trigger their item even
                // when it is hidden.
                if (item->isVisible() || fk.key != Qt::Key_F9) {
                    item->trigger();
                }
            } else {
                // Without the menu item, the handler runs by name.
                RunHandler(QString::fromLatin1(fk.handler));
            }
        });
    }
    // F2 and F3 step the entry panel through types and money types without going through a menu.
    auto* nextType = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(nextType, &QShortcut::activated, m_entry, &EntryPanel::NextType);
    auto* nextMoneyType = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(nextMoneyType, &QShortcut::activated, m_entry, &EntryPanel::NextMoneyType);
}

// --- commands ----------------------------------------------------------------------

void TfrmMain::BuildHandlers()
{
    // The keys are the handler names that menus and function keys refer to. Handlers read
    // CurrentUser when they run, so after a relogin they act for the new user.
    m_handlers = {
        {QStringLiteral("mmSwitchUserClick"), [this] { emit switchUserRequested(); }},
        {QStringLiteral("mmRefreshClick"), [this] { RefreshList(); }},
        {QStringLiteral("mmModifyClick"), [this] { m_list->ModifyFocused(); }},
        {QStringLiteral("mmDeleteClick"), [this] { m_list->DeleteSelected(); }},
        {QStringLiteral("mmPrintClick"), [this] { m_list->PrintList(); }},
        {QStringLiteral("mmBackupClick"), [this] { BackupCommand(m_controller).Run(); }},
        {QStringLiteral("mmRestoreClick"), [this] { TfrmRestoreDB::ShowRestoreDB(m_controller, m_dataDir, this); }},
        {QStringLiteral("mmImportClick"), [this] { TfrmImport::ShowImport(m_controller, m_dataDir, this); }},
        {QStringLiteral("mmImportStatementClick"), [this] { TfrmImportStatement::ShowImportStatement(m_controller, m_dataDir, m_list->ShownUser(), this); }},
        {QStringLiteral("mmExportClick"), [this] { m_list->ExportList(); }},
        {QStringLiteral("mmExitClick"), [this] { close(); }},
        {QStringLiteral("mmShowExpenseTypeTreeClick"), [this] { ToggleView(QStringLiteral("mmShowExpenseTypeTree")); }},
        {QStringLiteral("mmShowScaleOrCurveClick"), [this] { ToggleView(QStringLiteral("mmShowScaleOrCurve")); }},
        {QStringLiteral("mmShowGridLineClick"), [this] { ToggleView(QStringLiteral("mmShowGridLine")); }},
        {QStringLiteral("mmAutoExpendClick"), [this] { ToggleView(QStringLiteral("mmAutoExpend")); }},
        {QStringLiteral("mmFirstShowClick"), [this] { ToggleView(QStringLiteral("mmFirstShow")); }},
        {QStringLiteral("mmShowChildRecordsClick"), [this] { ToggleView(QStringLiteral("mmShowChildRecords")); }},
        {QStringLiteral("mmQueryClick"), [this] {
             // The query window builds its own list menu through this window's menu builder, using
             // the commands it passes in.
             TfrmCustomQuery::ShowCustomQuery(m_controller, [this](QMenu* menu, const MainMenuBuilder::Commands& commands) {
                 m_menuBuilder->BuildListPopMenu(menu, commands);
             }, this);
         }},
        {QStringLiteral("mmStatClick"), [this] { TfrmCustomStat::ShowCustomStat(m_controller, this); }},
        {QStringLiteral("mmStatByMonthClick"), [this] { TfrmStatByMonth::ShowStatByMonth(m_controller, m_controller.CurrentUser->cUserName, this); }},
        {QStringLiteral("mmContrastClick"), [this] { TfrmContrast::ShowContrast(m_controller, this); }},
        {QStringLiteral("mmForecastClick"), [this] { TfrmForecast::ShowForecast(m_controller, this); }},
        {QStringLiteral("mmSynWithNetworkClick"), [this] { if (NetworkAllowed()) TfrmSynWithNetwork::ShowSynWithNetwork(m_controller, m_dataDir, this); }},
        {QStringLiteral("mmMoneyTypeClick"), [this] { TfrmMoneyTypeManage::ShowMoneyTypeManage(m_controller, this); }},
        {QStringLiteral("mmExpenseTypeClick"), [this] { TfrmExpenseTypeManage::ShowExpenseTypeManage(m_controller, 0, this); }},
        {QStringLiteral("mmUserManageClick"), [this] {
             // Non-administrators get nothing, whether the command comes from a menu or by name.
             if (m_controller.CurrentUser->IsAdministrator()) {
                 TfrmUserManage::ShowUserManage(m_controller, this);
             }
         }},
        {QStringLiteral("mmSetWarningMoneyClick"), [this] {
             ShowWarningMoney(m_controller, m_controller.CurrentUser->cUserName, false, this);
         }},
        {QStringLiteral("mmSetFixedMoneyClick"), [this] { ShowFixedMoney(m_controller, m_controller.CurrentUser->cUserName, false, this); }},
        {QStringLiteral("mmCanBeSeenByOtherClick"), [this] {
             TfrmUserManageEx::ShowUserManageEx(m_controller, TUserManager::GrantKind::CanBeSeenByOther,
                                                m_controller.CurrentUser->cUserName, this);
         }},
        {QStringLiteral("mmModifyPasswordClick"), [this] {
             TfrmSetPassword::ShowSetPassword(m_controller, m_controller.CurrentUser->cUserName, false, this);
         }},
        {QStringLiteral("mmModifyPersonalInfoClick"), [this] { ModifyPersonalInfo(); }},
        {QStringLiteral("mmOptionsClick"), [this] { TfrmOptions::ShowOptions(m_controller, m_dataDir, m_shareDir, this); }},
        {QStringLiteral("mmConvertToBigClick"), [this] { TfrmConvertToBig::ShowConvertToBig(m_controller, this); }},
        {QStringLiteral("mmCalcClick"), [this] { DesktopTools::StartCalculator(m_controller); }},
        {QStringLiteral("mmNoteBookClick"), [this] { ShowNoteBook(m_controller, this); }},
        {QStringLiteral("mmUpdateClick"), [this] { if (NetworkAllowed()) Update().StartUpdateCommand(); }},
        {QStringLiteral("mmInvokeHelpClick"), [this] { DesktopTools::OpenHelp(m_controller, m_dataDir, m_shareDir); }},
        {QStringLiteral("mmAboutClick"), [this] { TfrmAbout::ShowAbout(m_controller, this); }},
    };
}

// A new login name takes the user's ledger along: the window shows it under the
// new name, as after a reload; otherwise only his name in the status bar changes.
void TfrmMain::ModifyPersonalInfo()
{
    const QString before = m_controller.CurrentUser->cUserName;
    // If the user cancels, nothing changes.
    if (!TfrmModifyPersonalInfo::ShowModifyPersonalInfo(m_controller, this)) {
        return;
    }
    if (m_controller.CurrentUser->cUserName != before) {
        ReloadMainWindow();
    }
    // The display name may have changed even when the login name has not.
    SetStatusPanelText(1, m_controller.CurrentUser->cName);
}

// Returns false and runs nothing when no handler has that name.
bool TfrmMain::RunHandler(const QString& name)
{
    const auto handler = m_handlers.constFind(name);
    if (handler == m_handlers.constEnd()) {
        return false;
    }
    (*handler)();
    return true;
}

bool TfrmMain::NetworkAllowed() const
{
    return m_controller.NetworkEnabled();
}

OnlineUpdate& TfrmMain::Update()
{
    // Created on first use and kept, so it is only built if a network command or the version check
    // needs it.
    if (!m_update) {
        m_update = new OnlineUpdate(m_controller, m_dataDir, this);
    }
    return *m_update;
}

void TfrmMain::BuildMenus()
{
    // These commands receive the chosen item itself, since skins, languages and periods are told
    // apart by their item.
    const MainMenuBuilder::ItemCommands itemCommands{
        {QStringLiteral("mmChangeSkin"), [this](QAction* item) { ChangeSkin(item); }},
        {QStringLiteral("mmChangeLanguage"), [this](QAction* item) { ChangeLanguage(item); }},
        {QStringLiteral("mmStatusBarPopMenuClick"), [this](QAction* item) { ChoosePeriod(item); }},
    };
    // Runs on each InitMainWindow, so the menus are rebuilt in the current language.
    m_menuBuilder->BuildMainMenu(menuBar(), m_handlers, itemCommands);
    m_menuBuilder->BuildStatusBarPopMenu(m_periodMenu, itemCommands);
    // The list menu gets only the named handlers.
    m_menuBuilder->BuildListPopMenu(m_listMenu, m_handlers);
}

// --- initialisation ---------------------------------------------------------------

void TfrmMain::InitMainWindow(bool fullSetup)
{
    // Before a login, neither a user nor options exist, and there is nothing to show.
    if (!m_controller.CurrentUser || !m_controller.UserOption) {
        return;
    }
    TUserOption& options = *m_controller.UserOption;
    ShowCaption();
    BuildMenus();
    m_list->ReloadTexts();
    m_entry->ReloadTexts();
    m_navigation->ReloadTexts();
    SetStatusPanelText(1, m_controller.CurrentUser->cName);
    // A language change passes false: columns, user tabs and the shown user stay as they are.
    if (fullSetup) {
        m_list->LoadColumns();
        m_list->LoadUserTabs();
        m_entry->SetShownUser(m_list->ShownUser());
    }
    // The entry type starts at the user's default expense type.
    m_entry->SetType(EntryRules::TypePositionOf(options.cDefaultExpenseType));
    m_entry->SetInputMode(options.GetOptionInt(QStringLiteral("InputMode")));
    m_navigation->LoadLeftTrees(m_list->ShownUser());

    ViewSettings view(m_controller);
    m_list->Filter().period = view.InitialPeriod();
    const QList<QAction*> periods = m_periodMenu->actions();
    // A period outside the menu's items leaves panel 0's text as it was.
    if (m_list->Filter().period < periods.size()) {
        SetStatusPanelText(0, periods.at(m_list->Filter().period)->text());
    }
    // View options, a fresh entry and the first tree page are applied only on full setup.
    if (fullSetup) {
        ApplyViewOptions();
        m_entry->ResetEntry();
        m_navigation->ShowFirstTreePage();
    }
    m_navigation->FocusFirstNode();
}

// The caption follows the language; the application keeps its fixed title.
void TfrmMain::ShowCaption()
{
    const QString caption = m_controller.Text(QStringLiteral("MainForm"), QStringLiteral("Caption"));
    // An empty translated caption falls back to the fixed application title.
    setWindowTitle(caption.isEmpty() ? AppInfo::applicationTitle() : caption);
}

void TfrmMain::ReloadMainWindow()
{
    // Column state is taken before InitMainWindow reloads the stored columns and is put back
    // after, so this session's column changes survive a reload.
    const QByteArray columns = m_list->ColumnState();
    InitMainWindow(true);
    m_list->RestoreColumnState(columns);
}

void TfrmMain::ApplyViewOptions()
{
    ViewSettings view(m_controller);
    TUserOption& options = *m_controller.UserOption;
    const bool leftShown = view.ShowLeftTree();
    m_navigation->setVisible(leftShown);
    if (leftShown) {
        // The left tree gets its stored width and the rest goes right, at least 1 pixel: a width
        // of 1024 and a tree of 200 give {200, 824}.
        m_mainSplitter->setSizes({options.LeftTreeWidth(), qMax(width() - options.LeftTreeWidth(), 1)});
        m_navigation->SetActiveChartPage(options.ScaleOrCurveActive());
    }
    m_navigation->SetChartsVisible(view.ShowChart());
    // About half the left panel of the window's height (not laid out yet: the
    // stored height tells it), never less than a pie and its legend need.
    const int storedHeight = options.GetOptionInt(QStringLiteral("frmMainH"));
    // For example, a stored height of 700 gives (700 - 100) / 2 = 300. An entry hint of 280 gives
    // 330, so 380 wins. A stored height of 1000 gives 450, which wins instead.
    const int windowHeight = storedHeight > 0 ? storedHeight : defaultHeight;
    m_navigation->SetChartAreaHeight(std::max({m_entry->sizeHint().height() + chartsAboveEntry,
                                           usefulChartHeight, (windowHeight - 100) / 2}));
    m_list->SetGridLines(view.ShowGridLine());
    // The skin file is looked up against the data and share directories.
    SkinManager::Apply(options.cSkinFile, m_dataDir, m_shareDir);
    MainMenuBuilder::ApplyViewSettings(menuBar(), view);
}

void TfrmMain::RestoreSize()
{
    TUserOption* options = m_controller.UserOption.get();
    if (!options) {
        return;
    }
    // A maximized window takes no stored size.
    if (options->FormMax()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    const int height = options->GetOptionInt(QStringLiteral("frmMainH"));
    const int width = options->GetOptionInt(QStringLiteral("frmMainW"));
    // Each dimension falls back on its own: a stored width of 0 and height of 800 give 1024 by
    // 800.
    resize(width > 0 ? width : defaultWidth, height > 0 ? height : defaultHeight);
}

void TfrmMain::StoreSize()
{
    // Sizes while maximized or minimized are not stored, so the last normal size is kept.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        return;
    }
    m_controller.UserOption->SetOptionInt(QStringLiteral("frmMainH"), height());
    m_controller.UserOption->SetOptionInt(QStringLiteral("frmMainW"), width());
}

// --- the panels together ------------------------------------------------------------

void TfrmMain::RefreshList()
{
    m_list->RefreshList();
}

void TfrmMain::RedrawCharts()
{
    // The charts take the list's filter, so they show the same records as the list.
    m_controller.RunCommand([this] { m_navigation->RedrawCharts(m_list->Filter()); });
}

void TfrmMain::NodeFocused(const TExpenseTypeInfo& node)
{
    // The filter takes the node together with the cShowChildRecords option; the list then
    // refreshes and the entry type follows the node.
    m_list->Filter().FocusNode(
        node, m_controller.UserOption->GetOptionText(QStringLiteral("cShowChildRecords")));
    RefreshList();
    m_entry->SetType(EntryRules::TypePositionOf(node.cType));
}

void TfrmMain::PageTypeChanged(int typePosition)
{
    m_entry->SetType(typePosition);
}

void TfrmMain::ShownUserChanged(const QString& user)
{
    m_navigation->LoadLeftTrees(user);
    m_entry->SetShownUser(user);
    m_navigation->FocusFirstNode();
}

void TfrmMain::RecordAdded(const QString& type)
{
    // A record of a type the list shows reloads the list; otherwise only the summary changes,
    // since the list would not show it.
    if (m_list->Filter().ListsType(type)) {
        RefreshList();
    } else {
        m_list->RefreshSummary();
    }
}

// --- menus of the status bar, view switches, skins and languages --------------------

void TfrmMain::ShowPeriodMenu(const QPoint& globalPos)
{
    // The panel holds the text of the period item chosen last, which is passed here to mark the
    // current item.
    MainMenuBuilder::CheckPeriodItem(m_periodMenu, StatusPanelText(0));
    m_periodMenu->popup(globalPos);
}

void TfrmMain::ChoosePeriod(QAction* item)
{
    // ViewSettings works out the new period from the item's name and the current period.
    const int period = ViewSettings(m_controller).ChoosePeriod(item->objectName(), m_list->Filter().period);
    m_list->Filter().period = period;
    SetStatusPanelText(0, item->text());
    RefreshList();
}

void TfrmMain::ToggleView(const QString& switchName)
{
    QAction* item = MainMenuBuilder::FindItem(menuBar(), switchName);
    // The item has already toggled when its handler runs; a missing item counts as off.
    const bool on = item && item->isChecked();
    ViewSettings view(m_controller);
    if (switchName == QLatin1String("mmShowExpenseTypeTree")) {
        view.SetShowLeftTree(on);
        m_navigation->setVisible(on);
    } else if (switchName == QLatin1String("mmShowScaleOrCurve")) {
        view.SetShowChart(on);
        m_navigation->SetChartsVisible(on);
    } else if (switchName == QLatin1String("mmShowGridLine")) {
        view.SetShowGridLine(on);
        m_list->SetGridLines(on);
    } else if (switchName == QLatin1String("mmAutoExpend")) {
        view.SetAutoExpand(on);
        m_navigation->SetFullyExpanded(on);
    } else if (switchName == QLatin1String("mmFirstShow")) {
        view.SetPayoutFirst(on);  // the reload notification rebuilds trees and tabs
    } else if (switchName == QLatin1String("mmShowChildRecords")) {
        view.SetShowChildRecords(on);
        // Re-applying the focused node makes the list follow the new child-records setting; with
        // no focused node nothing is refreshed.
        if (const TExpenseTypeInfo* node = m_navigation->FocusedNode()) {
            NodeFocused(*node);
        }
    }
}

void TfrmMain::ChangeSkin(QAction* item)
{
    LookSwitcher(m_controller, m_dataDir, m_shareDir).ChangeSkin(menuBar(), item);
}

void TfrmMain::ChangeLanguage(QAction* item)
{
    const auto change = LookSwitcher(m_controller, m_dataDir, m_shareDir)
                            .ChangeLanguage(menuBar(), item, [this] { InitMainWindow(false); });
    if (change == LookSwitcher::LanguageChange::Failed) {
        // Without a language file no window can show its texts.
        QCoreApplication::exit(1);
    }
}

// --- showing and closing ------------------------------------------------------------

void TfrmMain::AskForMissingBasics()
{
    const QString user = m_controller.CurrentUser->cUserName;
    const bool noMoneyType = !TUserManager(m_controller).HasMoneyTypes(user);
    const bool noCategory = !TExpenseType(m_controller).HasExpenseTypes(user);
    // Returns when the user already has both money types and categories, or declines the question.
    if ((!noMoneyType && !noCategory) ||
        !m_controller.ShowYesNo(m_controller.SystemMessage(QStringLiteral("Main_ExpenseTypeIsNull")))) {
        return;
    }
    if (noMoneyType) {
        // Money types come before categories when both are missing.
        TfrmMoneyTypeManage::ShowMoneyTypeManage(m_controller, this);
    }
    if (noCategory) {
        TfrmExpenseTypeManage::ShowExpenseTypeManage(m_controller, 0, this);
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The greeting runs at the first show after a login; Relogged calls it directly for later
    // logins.
    if (!m_remindedSinceLogin) {
        GreetAfterLogin();
    }
    // Once per program start, in parallel with the user's first actions.
    if (!m_syncCheckStarted) {
        m_syncCheckStarted = true;
        SynAutoCheck::StartAtShow(m_controller, m_dataDir, this);
    }
}

// Once after each login: the basics a new user needs, then today's alarms.
void TfrmMain::GreetAfterLogin()
{
    if (!m_controller.CurrentUser) {
        return;
    }
    // Set before the steps run, so any show event from here on skips the greeting.
    m_remindedSinceLogin = true;
    AskForMissingBasics();
    // The version check needs both network use and the user's own option.
    if (NetworkAllowed() && m_controller.UserOption->CheckNewVersion()) {
        Update().StartVersionCheck();
    }
    NoteReminder(m_controller).Show();
    // The amount field takes focus last, after any dialogs above have closed.
    m_entry->FocusAmount();
}

void TfrmMain::Relogged()
{
    // The old user's menu is emptied before InitMainWindow builds it for the new user.
    MainMenuBuilder::EmptyMainMenu(menuBar());
    InitMainWindow(true);
    // The window takes the new user's stored size.
    RestoreSize();
    GreetAfterLogin();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    TUserOption* options = m_controller.UserOption.get();
    // Hidden trees have no width of their own: the one they will come back with stays.
    const int leftWidth = !options || m_navigation->isVisible() ? m_navigation->width()
                                                                : options->LeftTreeWidth();
    const auto syncCheck = [this] { SynAutoCheck::RunAtExit(m_controller, m_dataDir, this); };
    // Without options, the window closes without asking; otherwise CloseQuery may refuse, and it
    // is handed the exit sync check.
    if (options && !ViewSettings(m_controller)
                        .CloseQuery(leftWidth, m_navigation->ActiveChartPage(), syncCheck)) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    // The skin is switched off only once closing goes ahead.
    SkinManager::SwitchOff();
    QMainWindow::closeEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Release rather than press, so the menu opens once the click is finished; the event is
    // consumed.
    if (watched == m_panels.value(0) && event->type() == QEvent::MouseButtonRelease) {
        ShowPeriodMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- status bar ------------------------------------------------------------------

QString TfrmMain::StatusPanelText(int panel) const
{
    // An index outside the panels gives an empty string.
    return m_panels.value(panel) ? m_panels.at(panel)->text() : QString();
}

void TfrmMain::SetStatusPanelText(int panel, const QString& text)
{
    // An index outside the panels is ignored.
    if (QLabel* label = m_panels.value(panel)) {
        label->setText(text);
    }
}

void TfrmMain::ShowAndRaise()
{
    // A minimized window is restored to its normal size before being raised and activated.
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}
