#pragma once

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <functional>

class EntryPanel;
class MainMenuBuilder;
class NavigationPanel;
class OnlineUpdate;
class QAction;
class QMenu;
class QSplitter;
class RecordListPanel;
class TSystemController;
struct TExpenseTypeInfo;

// The main window: one user's ledger at a time. It is created once after the
// login and lives until the program ends. Its three panels (the record list on the
// right, the entry panel under it, the category trees and charts on the left) do
// their own work; the window connects them, builds the menus from the language
// file and keeps the view settings.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int StatusPanelCount = 5;

    TfrmMain(TSystemController& controller, const QString& dataDir, const QString& shareDir,
             QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The text of a status-bar panel: 0 period, 1 logged-in user, 2 total,
    // 3 record count, 4 balance.
    QString StatusPanelText(int panel) const;
    void SetStatusPanelText(int panel, const QString& text);

    // Brings the window to the front, restored when it was minimised.
    void ShowAndRaise();

    // (Re)builds everything for the logged-in user; in language mode only the texts
    // and menus, keeping the shown user, the tabs and the money types.
    void InitMainWindow(bool fullSetup);
    // The reload notification: everything is set up again as after the login,
    // but the user's arrangement of the list's columns stays as it is.
    void ReloadMainWindow();
    void RefreshList();

    // Runs the command bound to a handler name; false when there is none.
    bool RunHandler(const QString& name);

    // Another user logged in on this window (change of user): the menus and every
    // panel are rebuilt for him and the window greets him as after a login.
    void Relogged();

    // The online update of the run (its configuration fetch started with the
    // program); without one the window makes its own.
    void SetOnlineUpdate(OnlineUpdate* update) { m_update = update; }
    OnlineUpdate& Update();

    RecordListPanel* ListPanel() const { return m_list; }
    EntryPanel* Entry() const { return m_entry; }
    NavigationPanel* Navigation() const { return m_navigation; }

signals:
    // The user asked for a change of user; the start-up flow shows the login.
    void switchUserRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanels();
    void BuildStatusBar();
    void ConnectPanels();
    void BuildHandlers();
    void BuildMenus();
    void ShowCaption();
    void ApplyViewOptions();
    void RestoreSize();
    void RedrawCharts();
    void StoreSize();
    void GreetAfterLogin();
    void NodeFocused(const TExpenseTypeInfo& node);
    void PageTypeChanged(int typePosition);
    void ShownUserChanged(const QString& user);
    void RecordAdded(const QString& type);
    void AskForMissingBasics();
    void ModifyPersonalInfo();
    void ChoosePeriod(QAction* item);
    void ShowPeriodMenu(const QPoint& globalPos);
    void ChangeSkin(QAction* item);
    void ChangeLanguage(QAction* item);
    void ToggleView(const QString& switchName);
    bool NetworkAllowed() const;

    TSystemController& m_controller;
    QString m_dataDir;
    QString m_shareDir;
    QList<QLabel*> m_panels;
    RecordListPanel* m_list = nullptr;
    EntryPanel* m_entry = nullptr;
    NavigationPanel* m_navigation = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_rightSplitter = nullptr;
    QHash<QString, std::function<void()>> m_handlers;
    MainMenuBuilder* m_menuBuilder = nullptr;
    QMenu* m_periodMenu = nullptr;
    QMenu* m_listMenu = nullptr;
    bool m_remindedSinceLogin = false;
    bool m_askedForBasics = false;
    bool m_syncCheckStarted = false;
    OnlineUpdate* m_update = nullptr;
};
