/*
 * A dialog that lists the account's upload dates, offers refresh, download, delete and upload, and
 * shows the records the last download changed. Each command checks m_busy, marks the window busy
 * and starts a worker running one SynTransferSteps command. The worker reaches back only through
 * SynWindowSide calls handed to the user-interface thread, and SetIdle clears the busy state.
 * MergeDownloaded runs on the user-interface thread, feeding the progress bars and pumping events,
 * while m_merging refuses every close. The record ids from a merge drive the list, whose context
 * menu can edit or delete them.
 */
#include "sync/ui/tfrmsynwithnetwork.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "backup/mergeprogress.h"
#include "backup/sqlitehandle.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/recorddeleter.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"
#include "ledger/ui/tfrmmodifyexpense.h"
#include "sync/synchangedrecords.h"
#include "sync/syndownloadmerge.h"
#include "sync/synhandback.h"
#include "sync/syntransfersteps.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// The language-file section that holds this window's texts and its delete menu.
const QString formSection = QStringLiteral("SynWithNetworkForm");
// Minimum widths of the two status bar panels: the step text and the account name.
constexpr int stepPanelWidth = 350;
constexpr int accountPanelWidth = 50;
// Often enough for a live window, seldom enough not to slow a long merge down.
constexpr int repaintIntervalMs = 50;

}  // namespace

TfrmSynWithNetwork::TfrmSynWithNetwork(TSystemController& controller, const QString& dataDir,
                                       QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_dataDir(dataDir),
      m_account(SynAccount::Current(controller))
{
    setObjectName(QStringLiteral("frmSynWithNetwork"));
    BuildControls();
    BuildListMenu();
    resize(640, 480);
    KeepSizeInOptions(QStringLiteral("frmSynWithNetwork"));
}

TfrmSynWithNetwork::~TfrmSynWithNetwork()
{
    // Download also removes these temporary files before each new download.
    SynDownloadMerge::RemoveTemp(m_dataDir);
}

void TfrmSynWithNetwork::BuildControls()
{
    btnSyn = makeControl<QPushButton>(this, "btnSyn");
    btnClose = makeControl<QPushButton>(this, "btnClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSyn);
    buttons->addWidget(btnClose);

    lbTotalProgress = makeControl<QLabel>(this, "lbTotalProgress");
    pbTotal = makeControl<QProgressBar>(this, "pbTotal");
    lbCurProgress = makeControl<QLabel>(this, "lbCurProgress");
    pbCurrent = makeControl<QProgressBar>(this, "pbCurrent");
    // Plain text, so that language texts and table names are never read as rich text.
    for (QLabel* label : {lbTotalProgress, lbCurProgress}) {
        label->setTextFormat(Qt::PlainText);
    }

    sbMain = makeControl<QStatusBar>(this, "sbMain");
    sbMain->setSizeGripEnabled(false);
    m_statusStep = new QLabel(sbMain);
    m_statusAccount = new QLabel(sbMain);
    for (QLabel* panel : {m_statusStep, m_statusAccount}) {
        panel->setTextFormat(Qt::PlainText);
    }
    m_statusStep->setMinimumWidth(stepPanelWidth);
    m_statusAccount->setMinimumWidth(accountPanelWidth);
    // The step panel takes the spare width; the account panel keeps its minimum.
    sbMain->addWidget(m_statusStep, 1);
    sbMain->addWidget(m_statusAccount);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildServerGroup());
    layout->addWidget(BuildDataGroup(), 1);
    layout->addWidget(lbTotalProgress);
    layout->addWidget(pbTotal);
    layout->addWidget(lbCurProgress);
    layout->addWidget(pbCurrent);
    layout->addLayout(buttons);
    layout->addWidget(sbMain);
    // The progress controls stay hidden until a merge starts.
    ShowProgress(false);

    // The group builders above create these buttons, so these connections must come after them.
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmSynWithNetwork::Refresh);
    connect(btnDownload, &QPushButton::clicked, this, &TfrmSynWithNetwork::Download);
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { pmDelete->popup(btnDelete->mapToGlobal(QPoint(0, btnDelete->height()))); });
    connect(btnSyn, &QPushButton::clicked, this, &TfrmSynWithNetwork::Upload);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSynWithNetwork::close);
}

QGroupBox* TfrmSynWithNetwork::BuildServerGroup()
{
    gbServer = makeControl<QGroupBox>(this, "gbServer");
    lbSynTime = makeControl<QLabel>(gbServer, "lbSynTime");
    cbbUploadDate = makeControl<QComboBox>(gbServer, "cbbUploadDate");
    cbbUploadDate->setEditable(false);
    // Keeps the combo box wide enough for about 20 characters of an upload date.
    cbbUploadDate->setMinimumContentsLength(20);
    lbSynTime->setBuddy(cbbUploadDate);
    btnRefresh = makeControl<QPushButton>(gbServer, "btnRefresh");
    btnDownload = makeControl<QPushButton>(gbServer, "btnDownload");
    btnDelete = makeControl<QPushButton>(gbServer, "btnDelete");
    pmDelete = makeControl<QMenu>(this, "pmDelete");
    auto* row = new QHBoxLayout(gbServer);
    row->addWidget(lbSynTime);
    row->addWidget(cbbUploadDate, 1);
    row->addWidget(btnRefresh);
    row->addWidget(btnDownload);
    row->addWidget(btnDelete);
    return gbServer;
}

QGroupBox* TfrmSynWithNetwork::BuildDataGroup()
{
    gbData = makeControl<QGroupBox>(this, "gbData");
    vtMain = makeControl<TTreeList>(gbData, "vtMain");
    // Extended selection lets DeleteSelected act on several rows at once.
    vtMain->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtMain->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(gbData);
    layout->addWidget(vtMain);
    connect(vtMain, &ListViewBase::rowDoubleClicked, this, [this](const QModelIndex& row) {
        if (row.isValid()) {
            ModifyFocused();
        }
    });
    connect(vtMain, &ListViewBase::rightButtonReleased, this,
            [this](const QModelIndex&) { ShowListMenu(QCursor::pos()); });
    return gbData;
}

void TfrmSynWithNetwork::BuildDeleteMenu()
{
    // DoLoadLanguage rebuilds the menu on every language load; without the clear, each load would
    // add a second set of entries.
    pmDelete->clear();
    const auto language = Controller().LanguageRoot();
    if (!language) {
        return;
    }
    const QList<LanguageMenuItem> items =
        language->popupMenu(formSection, QStringLiteral("DeleteMenu"));
    for (const LanguageMenuItem& entry : items) {
        QAction* item = pmDelete->addAction(entry.caption);
        item->setObjectName(entry.menuName);
        const int flag = entry.deleteFlag;
        // The flag is copied into the lambda, so each entry keeps its own value from the language
        // file.
        connect(item, &QAction::triggered, this, [this, flag] { DeleteOnServer(flag); });
    }
}

void TfrmSynWithNetwork::BuildListMenu()
{
    vtPopMenu = makeControl<QMenu>(this, "vtPopMenu");
    const auto language = Controller().LanguageRoot();
    if (!language) {
        return;
    }
    const QList<LanguageMenuItem> items = language->popupMenu(
        QStringLiteral("MainForm"), QStringLiteral("MainVirtualTreeviewPopMenu"));
    for (const LanguageMenuItem& entry : items) {
        QAction* item = vtPopMenu->addAction(entry.caption);
        item->setObjectName(entry.menuName);
        // Entries are matched by the main window's handler names; others, such as print and
        // export, stay unconnected.
        if (entry.onClick == QLatin1String("mmRefreshClick")) {
            connect(item, &QAction::triggered, this, &TfrmSynWithNetwork::LoadChangedRecords);
        } else if (entry.onClick == QLatin1String("mmModifyClick")) {
            connect(item, &QAction::triggered, this, &TfrmSynWithNetwork::ModifyFocused);
        } else if (entry.onClick == QLatin1String("mmDeleteClick")) {
            connect(item, &QAction::triggered, this, &TfrmSynWithNetwork::DeleteSelected);
        }
        // Print and export have nothing to do in this window.
    }
}

void TfrmSynWithNetwork::ApplyColumns()
{
    QList<ListViewBase::Column> columns;
    for (int i = 0; i < RecordSort::ColumnCount; ++i) {
        ListViewBase::Column column;
        // Only the amount column sorts as money; every other column sorts as text.
        column.sortKind =
            i == RecordSort::Amount ? ListViewBase::SortKind::Money : ListViewBase::SortKind::Text;
        columns << column;
    }
    if (const auto language = Controller().LanguageRoot()) {
        const QList<LanguageColumn> described = language->columns(QStringLiteral("MainForm"));
        // Stops at the shorter list, so extra language columns are ignored and missing ones keep
        // default titles.
        for (int i = 0; i < described.size() && i < columns.size(); ++i) {
            columns[i].title = described[i].title;
            // A width of 0 or less in the language file keeps the default width.
            columns[i].width = described[i].width > 0 ? described[i].width : columns[i].width;
            columns[i].position = described[i].position;
        }
    }
    vtMain->SetColumns(columns);
}

void TfrmSynWithNetwork::DoLoadLanguage()
{
    TSystemController& controller = Controller();
    auto text = [&controller](const QString& section, const char* name) {
        return controller.Text(section, QString::fromLatin1(name));
    };
    setWindowTitle(text(formSection, "Caption"));
    gbServer->setTitle(text(formSection, "gbServerCaption"));
    lbSynTime->setText(text(formSection, "lbSynTimeCaption"));
    btnRefresh->setText(text(formSection, "btnRefreshCaption"));
    btnDownload->setText(text(formSection, "btnDownloadCaption"));
    btnDelete->setText(text(formSection, "btnDeleteCaption"));
    gbData->setTitle(text(formSection, "gbDataCaption"));
    lbTotalProgress->setText(text(formSection, "lbTotalProgressCaption"));
    lbCurProgress->setText(text(formSection, "lbCurProgressCaption"));
    btnSyn->setText(text(formSection, "btnSynCaption"));
    btnClose->setText(text(QStringLiteral("BaseManageForm"), "btnCloseCaption"));
    BuildDeleteMenu();
    // The columns must exist before LoadChangedRecords fills rows into them.
    ApplyColumns();
    LoadChangedRecords();
}

void TfrmSynWithNetwork::showEvent(QShowEvent* event)
{
    // The "shown" property marks the first show, so showing the window again does not fetch the
    // dates a second time.
    const bool first = !m_statusAccount->property("shown").toBool();
    TfrmBaseForm::showEvent(event);
    if (!first) {
        return;
    }
    m_statusAccount->setProperty("shown", true);
    m_statusAccount->setText(Controller().Text(QStringLiteral("SysOptionsForm"),
                                               QStringLiteral("edtSynUserNameCaption")) +
                             QLatin1Char(':') + m_account.userName);
    // The first show lists the server's upload dates at once.
    Refresh();
}

// --- busy and idle --------------------------------------------------------------------

void TfrmSynWithNetwork::SetBusy()
{
    m_busy = true;
    setCursor(Qt::WaitCursor);
    WindowHelpers::SetEditState(gbServer, true, false, true);
    WindowHelpers::SetEditState(gbData, true, false, true);
    btnSyn->setEnabled(false);
    // Clears the rows but keeps m_changedIds, so a later LoadChangedRecords can show them again.
    vtMain->Clear();
}

void TfrmSynWithNetwork::SetIdle()
{
    m_busy = false;
    WindowHelpers::SetEditState(gbServer, false, false, true);
    WindowHelpers::SetEditState(gbData, false, false, true);
    btnSyn->setEnabled(true);
    unsetCursor();
    // Idle also empties the step text that SetStatus left behind.
    SetStatusText(QString());
}

void TfrmSynWithNetwork::SetStatus(const QString& messageName)
{
    SetStatusText(Controller().SystemMessage(messageName));
}

void TfrmSynWithNetwork::SetStatusText(const QString& text)
{
    m_statusStep->setText(text);
}

void TfrmSynWithNetwork::StartWorker(const std::function<void(SynTransferSteps&)>& work)
{
    // Address, LastSynTime and client version are taken as they are now. An Upload after an
    // earlier one therefore compares against the LastSynTime that upload stored.
    SynAccount account = m_account;
    const SynAccount now = SynAccount::Current(Controller());
    account.serviceUrl = now.serviceUrl;
    account.lastSynTime = now.lastSynTime;
    account.clientVersion = now.clientVersion;
    auto steps =
        std::make_shared<SynTransferSteps>(Controller(), account, this, SynHandBacks::To(this));
    // The worker owns its steps and frees itself; it never waits for the window,
    // and the window never waits for it.
    QThread* worker = QThread::create([steps, work] { work(*steps); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// --- commands ----------------------------------------------------------------------

QString TfrmSynWithNetwork::ChosenDate() const
{
    return cbbUploadDate->currentText().trimmed();
}

bool TfrmSynWithNetwork::CheckDateChosen()
{
    if (!ChosenDate().isEmpty()) {
        return true;
    }
    Controller().ShowWarn(Controller().SystemMessage(QStringLiteral("SynWithNetwork_ChooseDate")));
    // Focus moves only to a combo box that can take it.
    if (cbbUploadDate->isEnabled() && cbbUploadDate->isVisible()) {
        cbbUploadDate->setFocus();
    }
    return false;
}

void TfrmSynWithNetwork::Refresh()
{
    // While a worker runs, every command is ignored rather than queued.
    if (m_busy) {
        return;
    }
    SetBusy();
    SetStatus(QStringLiteral("SynWithNetwork_Status_GetAllUploadDate"));
    StartWorker([](SynTransferSteps& steps) { steps.ListUploadDates(); });
}

void TfrmSynWithNetwork::Download()
{
    if (m_busy) {
        return;
    }
    // Temporary files go before the date check, so they are removed even when no date is chosen.
    SynDownloadMerge::RemoveTemp(m_dataDir);
    if (!CheckDateChosen()) {
        return;
    }
    const QString date = ChosenDate();
    SetStatus(QStringLiteral("SynWithNetwork_Status_GetUserData"));
    SetBusy();
    StartWorker([date](SynTransferSteps& steps) { steps.Download(date); });
}

void TfrmSynWithNetwork::Upload()
{
    if (m_busy) {
        return;
    }
    // The ledger path is read here on the user-interface thread, before the worker starts.
    const QString ledger = SqliteHandle::FileOf(Controller().Connection());
    SetBusy();
    StartWorker([ledger](SynTransferSteps& steps) { steps.Upload(ledger); });
}

void TfrmSynWithNetwork::DeleteOnServer(int deleteFlag)
{
    if (m_busy) {
        return;
    }
    // Only flag 1 needs a chosen date; the other flags come from the language file's delete menu.
    if (deleteFlag == 1 && !CheckDateChosen()) {
        return;
    }
    const QString date = ChosenDate();
    // The question comes before SetBusy, so a no leaves the window exactly as it was.
    if (!Controller().ShowYesNo(
            Controller().SystemMessage(QStringLiteral("SynWithNetwork_DeleteConfirm")))) {
        return;
    }
    SetBusy();
    SetStatus(QStringLiteral("SynWithNetwork_Status_DeleteUserData"));
    StartWorker(
        [date, deleteFlag](SynTransferSteps& steps) { steps.DeleteUploads(date, deleteFlag); });
}

void TfrmSynWithNetwork::ShowUploadDates(const QStringList& dates)
{
    cbbUploadDate->clear();
    cbbUploadDate->addItems(dates);
    // Index -1 leaves no date chosen, so Download and a date delete first ask for a choice.
    cbbUploadDate->setCurrentIndex(-1);
}

void TfrmSynWithNetwork::RefreshUploadDates()
{
    // A hidden or closed window starts no new worker.
    if (isVisible()) {
        Refresh();
    }
}

// --- the merge -------------------------------------------------------------------------

void TfrmSynWithNetwork::MergeDownloaded(const QByteArray& payload)
{
    // m_merging refuses Escape and close until the merge has finished; the old ids are dropped
    // first.
    m_merging = true;
    m_changedIds.clear();
    ShowProgress(true);
    m_sinceRepaint.start();
    MergeProgress progress;
    progress.tableStarted = [this](int tableIndex, int tableCount, const QString& table,
                                   int rowCount) {
        TableStarted(tableIndex, tableCount, table, rowCount);
    };
    progress.rowDone = [this](int rowsDone) { RowDone(rowsDone); };
    SynDownloadMerge merge(Controller(), m_dataDir);
    merge.status = [this](const QString& messageName) { SetStatus(messageName); };
    // The merge runs on the user-interface thread; its callbacks update the progress bars and pump
    // events to keep the window painted.
    const SynDownloadMerge::Outcome outcome = merge.Run(payload, progress);
    ShowProgress(false);
    m_merging = false;
    // Only the ids this merge reports are listed afterwards.
    m_changedIds = outcome.recordIds;
    LoadChangedRecords();
}

void TfrmSynWithNetwork::ShowProgress(bool visible)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{lbTotalProgress, pbTotal, lbCurProgress, pbCurrent}) {
        control->setVisible(visible);
    }
}

void TfrmSynWithNetwork::TableStarted(int tableIndex, int tableCount, const QString& table,
                                      int rowCount)
{
    pbTotal->setMaximum(tableCount);
    // tableIndex counts from 0, so index 2 of 5 shows 3 of 5; an index at or past the count shows
    // it as full.
    pbTotal->setValue(qMin(tableIndex + 1, tableCount));
    pbCurrent->setMaximum(rowCount);
    pbCurrent->setValue(0);
    lbCurProgress->setText(Controller().Text(formSection, QStringLiteral("lbCurProgressCaption")) +
                           QLatin1Char(' ') + table);
    m_sinceRepaint.restart();
    // Repaints at the start of each table, whatever the row timer says.
    QCoreApplication::processEvents();
}

void TfrmSynWithNetwork::RowDone(int rowsDone)
{
    // Clamped, so a row count beyond the announced one stops at the maximum.
    pbCurrent->setValue(qMin(rowsDone, pbCurrent->maximum()));
    // Events are pumped at most once every repaintIntervalMs. With rows every millisecond, that is
    // about one repaint per 50 rows.
    if (m_sinceRepaint.elapsed() >= repaintIntervalMs) {
        m_sinceRepaint.restart();
        QCoreApplication::processEvents();
    }
}

// --- the changed-record list -------------------------------------------------------

void TfrmSynWithNetwork::LoadChangedRecords()
{
    // With no ids, nothing is loaded and the list keeps whatever rows it has.
    if (m_changedIds.isEmpty()) {
        return;
    }
    RunCommand([this] {
        QList<TExpenseInfo> records;
        // If loading fails, the list is left unchanged.
        if (!SynChangedRecords(Controller()).Load(m_changedIds, records)) {
            return;
        }
        const Money highlight =
            Controller().UserOption ? Controller().UserOption->HighLightValue : Money();
        QList<TTreeList::NewRow> rows;
        for (const TExpenseInfo& record : records) {
            TTreeList::NewRow row;
            for (int column = 0; column < RecordSort::ColumnCount; ++column) {
                row.texts << RecordSort::ColumnText(record, column);
            }
            row.record = QVariant::fromValue(record);
            if (RecordListQuery::IsHighlighted(record.fMoney, highlight)) {
                row.textColor = QColor(Qt::red);
            }
            rows << row;
        }
        vtMain->Clear();
        vtMain->AddRows(rows);
        for (int i = 0; i < vtMain->RowCount(); ++i) {
            const QModelIndex row = vtMain->Row(i);
            // Amount rows get the money value itself as sort value, so the column sorts by number
            // and not by its text.
            vtMain->SetSortValue(
                row, RecordSort::Amount,
                QVariant::fromValue(vtMain->Record(row).value<TExpenseInfo>().fMoney));
        }
        // Rows are sorted by the first column, ascending.
        vtMain->SortRows(0, Qt::AscendingOrder);
    });
}

void TfrmSynWithNetwork::ModifyFocused()
{
    const QVariant focused = vtMain->FocusedRecord();
    // Ignored while busy or when no row has the focus.
    if (m_busy || !focused.isValid()) {
        return;
    }
    RunCommand([&] {
        TfrmModifyExpense::ShowModifyExpense(Controller(), focused.value<TExpenseInfo>(), this);
        // After the edit, the list is read again and the main window is told to reload.
        LoadChangedRecords();
        Controller().NotifyMainReload();
    });
}

void TfrmSynWithNetwork::DeleteSelected()
{
    if (m_busy) {
        return;
    }
    QList<TExpenseInfo> selected;
    for (const QVariant& record : vtMain->SelectedRecords()) {
        selected << record.value<TExpenseInfo>();
    }
    // Nothing is deleted without a selection or a current user.
    if (selected.isEmpty() || !Controller().CurrentUser) {
        return;
    }
    RunCommand([&] {
        const QStringList deleted =
            RecordDeleter(Controller())
                .DeleteSelected(selected, Controller().CurrentUser->cUserName);
        if (deleted.isEmpty()) {
            return;
        }
        for (const QString& id : deleted) {
            // Removing the deleted ids keeps the reload from looking those records up again.
            m_changedIds.removeAll(id);
        }
        // Cleared here because LoadChangedRecords returns early when no ids remain, which would
        // otherwise leave the deleted rows on screen.
        vtMain->Clear();
        LoadChangedRecords();
        Controller().NotifyMainReload();
    });
}

void TfrmSynWithNetwork::ShowListMenu(const QPoint& position)
{
    // The context menu is not offered while a worker runs.
    if (!m_busy) {
        vtPopMenu->popup(position);
    }
}

// --- closing -------------------------------------------------------------------------

void TfrmSynWithNetwork::reject()
{
    // Escape closes the window, but never in the middle of a merge.
    if (!m_merging) {
        TfrmBaseForm::reject();
    }
}

void TfrmSynWithNetwork::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open during a merge; at other times the base form closes
    // it.
    if (m_merging) {
        event->ignore();
        return;
    }
    TfrmBaseForm::closeEvent(event);
}

void TfrmSynWithNetwork::ShowSynWithNetwork(TSystemController& controller, const QString& dataDir,
                                            QWidget* parent)
{
    auto form = TfrmBaseForm::Create<TfrmSynWithNetwork>(controller, dataDir, parent);
    // exec runs the window modally and returns only after it has closed.
    form->exec();
}
