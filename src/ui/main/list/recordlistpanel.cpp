/*
 * Builds the record list side of the main window and keeps its list, sort indicator, status texts
 * and summary strip in step with the filter. A tab change writes the tab's user into the filter
 * and emits shownUserChanged; RefreshList then reads records, totals and texts in one Run command
 * and changes what is shown only after all of it was read. The sort belongs to m_sort, not the
 * header: filling the list, a header click, loading columns and restoring the header state all
 * write m_sort back into the header's indicator. The boolean returned by Run decides whether the
 * panel's own state is updated.
 */
#include "ui/main/list/recordlistpanel.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/recorddeleter.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/ui/gridlinedelegate.h"
#include "ledger/ui/recordlistview.h"
#include "ledger/ui/recordtablemodel.h"
#include "ledger/ui/tfrmmodifyexpense.h"
#include "ui/main/list/summarystrip.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// The language file section whose column descriptions give the list's titles, positions and
// widths.
const QString formSection = QStringLiteral("MainForm");
constexpr int defaultColumnWidth = 100;

QString widthOption(int column)
{
    // Option names count from one: column 0 gives "MFGW_Col1", column 5 gives "MFGW_Col6".
    return QStringLiteral("MFGW_Col%1").arg(column + 1);
}

}  // namespace

// m_sort starts with the user's language; without a logged-in user the filter keeps the user name
// RecordFilter starts with.
RecordListPanel::RecordListPanel(TSystemController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_sort(controller.CurrentUserLanguage())
{
    BuildControls();
    if (m_controller.CurrentUser) {
        m_filter.userName = m_controller.CurrentUser->cUserName;
    }
    // The controls must exist before LoadColumns reaches vtMain; running it through Run turns a
    // failure into a shown message instead of ending construction.
    Run([this] { LoadColumns(); });
}

void RecordListPanel::BuildControls()
{
    tcMain = new QTabBar(this);
    tcMain->setObjectName(QStringLiteral("tcMain"));
    tcMain->setDrawBase(false);

    vtMain = new RecordListView(this);
    vtMain->setObjectName(QStringLiteral("vtMain"));
    WindowHelpers::SetTreeStyle(vtMain, true, false, false, true);
    // The list orders itself by RecordSort's rule, which turns the direction round
    // on every click, also on another column.
    vtMain->header()->setSectionsClickable(true);
    // The delegate belongs to vtMain, so it lives as long as the view; SetGridLines only switches
    // it.
    m_gridLines = new GridLineDelegate(vtMain);
    vtMain->setItemDelegate(m_gridLines);
    // Lets eventFilter take the Delete key before the view handles it.
    vtMain->installEventFilter(this);

    plSummary = new SummaryStrip(this);
    plSummary->setObjectName(QStringLiteral("plSummary"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tcMain);
    layout->addWidget(vtMain, 1);
    layout->addWidget(plSummary);

    connect(tcMain, &QTabBar::currentChanged, this, &RecordListPanel::TabChanged);
    connect(vtMain->header(), &QHeaderView::sectionClicked, this, &RecordListPanel::HeaderClicked);
    // A double click on empty space gives an invalid index and opens nothing.
    connect(vtMain, &RecordListView::rowDoubleClicked, this, [this](const QModelIndex& row) {
        if (row.isValid()) {
            ModifyFocused();
        }
    });
    // The cursor is read when the button is released, giving the global position the signal
    // promises.
    connect(vtMain, &RecordListView::rightButtonReleased, this,
            [this] { emit listContextMenuRequested(QCursor::pos()); });
}

bool RecordListPanel::Run(const std::function<void()>& command)
{
    return m_controller.RunCommand(command);
}

QString RecordListPanel::UserLanguage() const
{
    return m_controller.CurrentUserLanguage();
}

// --- user tabs -----------------------------------------------------------------

void RecordListPanel::LoadUserTabs()
{
    const TUser* user = m_controller.CurrentUser.get();
    const QString userName = user ? user->cUserName : QString();
    // Adding tabs can emit currentChanged; the flag makes TabChanged ignore those while the tabs
    // are built.
    m_loadingTabs = true;
    QStringList displayNames;
    Run([&] {
        WindowHelpers::LoadVisibleUsers(m_controller, userName, user ? user->cName : QString(),
                                        m_tabUserNames, displayNames, tcMain);
    });
    m_loadingTabs = false;
    // With no tabs, whether none were loaded or loading failed, TabUserNames reports an empty
    // list.
    if (tcMain->count() == 0) {
        m_tabUserNames.clear();
    }
    // The logged-in user becomes the shown user again without shownUserChanged, even when another
    // tab was shown before.
    m_filter.userName = userName;
}

void RecordListPanel::TabChanged(int index)
{
    // Index -1 arrives when the last tab goes; the size check also covers a name list shorter than
    // the tabs.
    if (m_loadingTabs || index < 0 || index >= m_tabUserNames.size()) {
        return;
    }
    // No second change can start while the first one reloads.
    tcMain->setEnabled(false);
    m_filter.userName = m_tabUserNames.at(index);
    // The new user's trees focus their first node, which lists his records; the
    // list is refreshed here only when nothing did so already (no node to focus).
    const int refreshesBefore = m_refreshes;
    if (Run([this] { emit shownUserChanged(m_filter.userName); }) &&
        m_refreshes == refreshesBefore) {
        RefreshList();
    }
    tcMain->setEnabled(true);
}

// --- list and totals -------------------------------------------------------------

bool RecordListPanel::RefreshList()
{
    // Counted before anything can fail, so TabChanged sees a failed refresh as one that was tried.
    ++m_refreshes;
    emit refreshStarted();
    QStringList statusTexts;
    const bool done = Run([&] {
        RecordListQuery query(m_controller);
        // Column and direction come from m_sort, the collation from the present language.
        const RecordSort sort = ChosenSort();
        PagedRecordList records;
        records.Load(m_controller, m_filter, sort);
        const RecordListQuery::Summary summary = m_summaries.Summary(m_controller, m_filter.userName);
        statusTexts = query.StatusTexts({records.Total(), records.Count(), summary.balance});
        const QStringList summaryTexts = query.SummaryTexts(summary);
        // Everything is read: only now the shown state changes.
        m_sort = sort;
        FillList(std::move(records));
        ShowSummary(summaryTexts);
    });
    // statusTexts is filled inside the command but kept only on success, so a failure leaves the
    // previous texts and signals untouched.
    if (done) {
        m_statusTexts = statusTexts;
        emit statusTextsChanged(m_statusTexts);
        emit listRefreshed();
    }
    // Sent on both paths, so every refreshStarted has its refreshFinished.
    emit refreshFinished();
    return done;
}

bool RecordListPanel::RefreshSummary()
{
    return Run([this] {
        const RecordListQuery query(m_controller);
        ShowSummary(query.SummaryTexts(m_summaries.Summary(m_controller, m_filter.userName)));
    });
}

void RecordListPanel::FillList(PagedRecordList records)
{
    const TUserOption* options = m_controller.UserOption.get();
    // Without user options the highlight value is an empty Money.
    vtMain->Records().SetRecords(std::move(records), options ? options->HighLightValue : Money());
    // m_sort was assigned just before FillList, so the indicator shows the order the records came
    // in.
    vtMain->header()->setSortIndicator(m_sort.SortColumn(), m_sort.Order());
}

// The records come ordered on the type name, ascending; the user's own order,
// chosen by a header click, stays in force until he chooses another. The
// collation follows the user's present language.
RecordSort RecordListPanel::ChosenSort() const
{
    // A language change since the last refresh thus changes the collation while column and
    // direction stay.
    RecordSort sort(UserLanguage());
    sort.SetOrder(m_sort.SortColumn(), m_sort.Order());
    return sort;
}

void RecordListPanel::ShowSummary(const QStringList& texts)
{
    plSummary->SetTexts(texts);
}

QStringList RecordListPanel::SummaryTexts() const
{
    return plSummary->Texts();
}

QList<TExpenseInfo> RecordListPanel::ListedRecords() const
{
    return vtMain->Records().Records();
}

// Orders the lines by RecordSort's comparison, stably.
void RecordListPanel::HeaderClicked(int column)
{
    // Clicks on columns beyond RecordSort's columns do nothing.
    if (column < 0 || column >= RecordSort::ColumnCount) {
        return;
    }
    // Works on a copy: if SortBy fails m_sort keeps the old order, and the indicator below is set
    // back to it, undoing the header's own change.
    RecordSort sort = m_sort;
    sort.HeaderClicked(column);
    if (Run([&] { vtMain->SortBy(sort); })) {
        m_sort = sort;
    }
    vtMain->header()->setSortIndicator(m_sort.SortColumn(), m_sort.Order());
}

// --- commands --------------------------------------------------------------------

void RecordListPanel::ModifyFocused()
{
    Run([this] {
        // Nothing opens when no line has the focus.
        if (const std::optional<TExpenseInfo> record = vtMain->FocusedRecord()) {
            TfrmModifyExpense::ShowModifyExpense(m_controller, *record, this);
        }
    });
}

void RecordListPanel::DeleteSelected()
{
    QStringList deleted;
    // A failed command returns at once; otherwise the list is refreshed only when the deleter
    // reported at least one deleted record.
    if (!Run([&] {
            const QList<TExpenseInfo> selected = vtMain->SelectedRecords();
            if (!selected.isEmpty()) {
                deleted = RecordDeleter(m_controller).DeleteSelected(selected, ShownUser());
            }
        })) {
        return;
    }
    if (!deleted.isEmpty()) {
        RefreshList();
    }
}

void RecordListPanel::PrintList()
{
    // The report prints the listed records oldest first.
    const SqlCondition statement =
        RecordListQuery(m_controller).Statement(m_filter, Qt::AscendingOrder);
    Run([&] { m_controller.PrintQuery(statement, QString()); });
}

// The list's records as the list statement gives them, newest first.
void RecordListPanel::ExportList()
{
    Run([this] {
        // The unique_ptr frees the query when the command ends, after the export has read it.
        const std::unique_ptr<QSqlQuery> list =
            RecordListQuery(m_controller).Open(m_filter, Qt::DescendingOrder);
        m_controller.ExportQuery(*list);
    });
}

bool RecordListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a plain Delete is taken; returning true keeps the view from seeing it, while
    // Shift+Delete and others pass on.
    if (watched == vtMain && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        DeleteSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- columns ---------------------------------------------------------------------

void RecordListPanel::LoadColumns()
{
    const auto language = m_controller.LanguageRoot();
    const QList<LanguageColumn> described =
        language ? language->columns(formSection) : QList<LanguageColumn>();
    TUserOption* options = m_controller.UserOption.get();
    QList<ListViewBase::Column> columns;
    // Always RecordSort::ColumnCount columns, whether the language file describes more or fewer.
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        ListViewBase::Column list;
        if (column < described.size()) {
            list.title = described[column].title;
            list.position = described[column].position;
            list.width = described[column].width > 0 ? described[column].width : defaultColumnWidth;
        } else {
            list.width = defaultColumnWidth;
        }
        // A stored width above 0 wins: language width 80 with MFGW_Col2 at 120 gives 120; the
        // option at 0 keeps 80.
        const int stored = options ? options->GetOptionInt(widthOption(column)) : 0;
        if (stored > 0) {
            list.width = stored;
        }
        columns.append(list);
    }
    vtMain->SetColumns(columns);
    vtMain->header()->setSortIndicator(m_sort.SortColumn(), m_sort.Order());
}

void RecordListPanel::StoreColumnWidths()
{
    TUserOption* options = m_controller.UserOption.get();
    // Without user options there is nowhere to store, so nothing is written.
    if (!options) {
        return;
    }
    Run([&] {
        for (int column = 0; column < RecordSort::ColumnCount; ++column) {
            const int width = vtMain->columnWidth(column);
            // A hidden column has no width of its own: keep the one stored.
            if (width > 0) {
                options->SetOptionInt(widthOption(column), width);
            }
        }
    });
}

QByteArray RecordListPanel::ColumnState() const
{
    return vtMain->header()->saveState();
}

void RecordListPanel::RestoreColumnState(const QByteArray& state)
{
    vtMain->header()->restoreState(state);
    // The sort is the panel's, not the header's.
    vtMain->header()->setSortIndicator(m_sort.SortColumn(), m_sort.Order());
}

void RecordListPanel::SetGridLines(bool on)
{
    m_gridLines->SetOn(on);
    // Repaints at once so the lines appear or vanish without waiting for other updates.
    vtMain->viewport()->update();
}

bool RecordListPanel::GridLines() const
{
    return m_gridLines->IsOn();
}

void RecordListPanel::ReloadTexts()
{
    const auto language = m_controller.LanguageRoot();
    if (!language) {
        return;
    }
    const QList<LanguageColumn> described = language->columns(formSection);
    // Bounded by both counts: extra language entries are ignored, and columns without a
    // description keep their title.
    for (int column = 0; column < described.size() && column < vtMain->ColumnCount(); ++column) {
        vtMain->model()->setHeaderData(column, Qt::Horizontal, described[column].title);
    }
}
