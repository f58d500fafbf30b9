#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ledger/list/pagedrecordlist.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordsort.h"
#include "ledger/list/usersummarycache.h"
#include "ledger/texpenseinfo.h"

class QTabBar;
class GridLineDelegate;
class SummaryStrip;
class TSystemController;
class RecordListView;

// The right side of the main window: the user tabs (tcMain), the record list
// (vtMain) and the summary strip (plSummary) under it.
//
// The panel shows the records that Filter() selects; the main window narrows
// it by period and category, the tabs choose whose ledger it is. Every figure
// and rule comes from the record list model (RecordListQuery, RecordSort,
// RecordDeleter). A failing statement is shown in the error box and leaves the
// list as it was.
class RecordListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int SummarySectionCount = 6;

    explicit RecordListPanel(TSystemController& controller, QWidget* parent = nullptr);

    // What the list shows; its user is the shown user.
    RecordFilter& Filter() { return m_filter; }
    const RecordFilter& Filter() const { return m_filter; }

    // One tab per user the logged-in user may see, his own first; no tabs when
    // he sees nobody else. The logged-in user becomes the shown user (no signal).
    void LoadUserTabs();
    QString ShownUser() const { return m_filter.userName; }
    // The login names behind the tabs, in tab order; empty without tabs.
    QStringList TabUserNames() const { return m_tabUserNames; }

    // Rebuilds the list, the status texts and the summary strip, keeping the
    // user's sort column and direction. Emits refreshStarted() first,
    // listRefreshed() when the new lines are shown and refreshFinished() last, also
    // after a failure. False when a statement failed; the list then keeps what it had.
    bool RefreshList();
    // Recomputes the summary strip alone.
    bool RefreshSummary();

    // Opens the record modification dialog on a copy of the focused line's
    // record; after a save the dialog asks the main window to refresh.
    void ModifyFocused();
    // Deletes the selected lines after the delete question and, on another
    // user's tab, the question about his ledger; then refreshes the list.
    void DeleteSelected();
    void PrintList();
    void ExportList();

    // Column titles and places from the language file, widths from the options
    // MFGW_Col1..6 (the language file's width while an option is 0).
    void LoadColumns();
    void StoreColumnWidths();
    // The user's arrangement of the columns (widths, order, hidden ones), to be
    // given back after the columns were set up again.
    QByteArray ColumnState() const;
    void RestoreColumnState(const QByteArray& state);
    void SetGridLines(bool on);
    bool GridLines() const;
    // Column titles of the current language; the next refresh renews the rest.
    void ReloadTexts();

    // The listed records in the order shown.
    QList<TExpenseInfo> ListedRecords() const;
    // The last texts of status panels 2, 3 and 4, and of the summary sections.
    QStringList StatusTexts() const { return m_statusTexts; }
    QStringList SummaryTexts() const;

signals:
    void shownUserChanged(const QString& user);
    void statusTextsChanged(const QStringList& panels2to4);
    void refreshStarted();
    // The list shows new lines: whatever follows it (the charts) is drawn again.
    void listRefreshed();
    void refreshFinished();
    void listContextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void TabChanged(int index);
    void FillList(PagedRecordList records);
    void ShowSummary(const QStringList& texts);
    RecordSort ChosenSort() const;
    void HeaderClicked(int column);
    QString UserLanguage() const;
    // Runs a command of an event handler: an abandoned command ends quietly, a
    // failed statement shows its message. True when it ran through.
    bool Run(const std::function<void()>& command);

    TSystemController& m_controller;
    RecordFilter m_filter;
    RecordSort m_sort;
    UserSummaryCache m_summaries;
    QStringList m_tabUserNames;
    QStringList m_statusTexts;
    bool m_loadingTabs = false;
    int m_refreshes = 0;

    QTabBar* tcMain = nullptr;
    RecordListView* vtMain = nullptr;
    SummaryStrip* plSummary = nullptr;
    GridLineDelegate* m_gridLines = nullptr;
};
