/*
 * Lists the logged-in user's notes in a tree list and runs the notebook's commands on them. One
 * query object is re-run with the current NoteSearch each time the list loads. LoadDefault resets
 * that statement to all notes, and ShowSearch sets it to a search. Actions, buttons and menu
 * entries all run their commands through RunCommand, and the note and search dialogs reload the
 * list when accepted. Column widths are read from the user's options while texts load and are
 * written back when the form is destroyed.
 */
#include "notes/ui/tfrmnotebook.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "notes/noteline.h"
#include "notes/tnotemanage.h"
#include "notes/ui/tfrmfindnote.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("NoteBookForm");
const QString buttonSection = QStringLiteral("BaseManageForm");
// The list's columns by the field each shows, as the language file describes them.
const QStringList columnFields = {QStringLiteral("Notes"), QStringLiteral("dDate"),
                                  QStringLiteral("IsAlarm"), QStringLiteral("AlarmStart"),
                                  QStringLiteral("AlarmEnd")};
// These are positions in columnFields and in the cells FillList adds for each row: the note date
// and the alarm mark.
constexpr int dateColumn = 1;
constexpr int markColumn = 2;

QString WidthOption(int column)
{
    // Option names count from 1, so column 0 is stored under NBGW_Col1.
    return QStringLiteral("NBGW_Col%1").arg(column + 1);
}

QString LoginName(const TSystemController& controller)
{
    return controller.CurrentUser ? controller.CurrentUser->cUserName : QString();
}

}  // namespace

// The query starts with an empty statement; LoadList fills it with each listing's statement.
TfrmNoteBook::TfrmNoteBook(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent), m_query(controller.GetQuery(QString()))
{
    setObjectName(QStringLiteral("frmNoteBook"));
    BuildActions();
    BuildControls();
    resize(640, 420);
    KeepSizeInOptions(QStringLiteral("frmNoteBook"));
}

TfrmNoteBook::~TfrmNoteBook()
{
    // Widths are saved only here, so a changed width is kept once the form is destroyed.
    StoreColumnWidths();
}

void TfrmNoteBook::BuildActions()
{
    actRefresh = NewAction(QStringLiteral("actRefresh"), &TfrmNoteBook::LoadDefault);
    actAdd = NewAction(QStringLiteral("actAdd"), &TfrmNoteBook::AddNote);
    actModify = NewAction(QStringLiteral("actModify"), &TfrmNoteBook::ModifyNote);
    actDelete = NewAction(QStringLiteral("actDelete"), &TfrmNoteBook::DeleteNotes);
    actFind = NewAction(QStringLiteral("actFind"), &TfrmNoteBook::FindNotes);
    actDeleteAlarms = NewAction(QStringLiteral("actDeleteAlarms"), &TfrmNoteBook::DeleteAlarms);
    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    connect(actClose, &QAction::triggered, this, &QWidget::close);

    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    pmMain->addActions({actRefresh, actAdd, actModify, actDelete, actFind, actDeleteAlarms});
    pmMain->addSeparator();
    pmMain->addAction(actClose);
}

QAction* TfrmNoteBook::NewAction(const QString& name, void (TfrmNoteBook::*command)())
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    // The command goes through RunCommand each time the action fires, so buttons, menu entries and
    // the context menu share one path.
    connect(action, &QAction::triggered, this,
            [this, command] { RunCommand([this, command] { (this->*command)(); }); });
    return action;
}

QPushButton* TfrmNoteBook::NewButton(const QString& name, QAction* action)
{
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    // The button mirrors its action: a click triggers the action, and each change of the action's
    // text or enabled state is copied onto the button. DoLoadLanguage and ShowResult therefore
    // only need to set the action.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    });
    return button;
}

void TfrmNoteBook::BuildControls()
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewButton(QStringLiteral("btnRefresh"), actRefresh));
    buttons->addWidget(NewButton(QStringLiteral("btnAdd"), actAdd));
    buttons->addWidget(NewButton(QStringLiteral("btnModify"), actModify));
    buttons->addWidget(NewButton(QStringLiteral("btnDelete"), actDelete));
    buttons->addWidget(NewButton(QStringLiteral("btnFind"), actFind));
    buttons->addStretch(1);
    buttons->addWidget(NewButton(QStringLiteral("btnClose"), actClose));

    vtMain = new TTreeList(this);
    vtMain->setObjectName(QStringLiteral("vtMain"));
    WindowHelpers::SetTreeStyle(vtMain, true, false, false, true);
    connect(vtMain, &TTreeList::rightButtonReleased, this,
            [this] { pmMain->popup(QCursor::pos()); });
    // ModifyNote opens the focused row, not `row` itself; an invalid index does nothing.
    connect(vtMain, &TTreeList::rowDoubleClicked, this, [this](const QModelIndex& row) {
        if (row.isValid()) {
            RunCommand([this] { ModifyNote(); });
        }
    });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(vtMain, 1);
    layout->addWidget(StatusBar1);
}

void TfrmNoteBook::DoLoadLanguage()
{
    const TSystemController& c = Controller();
    setWindowTitle(c.Text(section, QStringLiteral("Caption")));
    actRefresh->setText(c.Text(buttonSection, QStringLiteral("btnRefreshCaption")));
    actAdd->setText(c.Text(buttonSection, QStringLiteral("btnAddCaption")));
    actModify->setText(c.Text(buttonSection, QStringLiteral("btnModifyCaption")));
    actDelete->setText(c.Text(buttonSection, QStringLiteral("btnDeleteCaption")));
    actClose->setText(c.Text(buttonSection, QStringLiteral("btnCloseCaption")));
    actFind->setText(c.Text(section, QStringLiteral("btnFindCaption")));
    actDeleteAlarms->setText(c.Text(section, QStringLiteral("actDeleteAlarmsCaption")));

    QList<LanguageColumn> described;
    if (const auto root = c.LanguageRoot()) {
        described = root->columns(section);
    }
    const QList<int> widths = StoredColumnWidths();
    QList<TTreeList::Column> columns;
    // Each column takes its title, position and width from the language entry whose field name
    // matches. When several entries match, the last one wins, and a width of 0 keeps the column's
    // default.
    for (int i = 0; i < columnFields.size(); ++i) {
        TTreeList::Column column;
        for (const LanguageColumn& text : described) {
            if (text.fieldName == columnFields[i]) {
                column.title = text.title;
                column.position = text.position;
                column.width = text.width > 0 ? text.width : column.width;
            }
        }
        // A stored width above 0 wins over both. widths.value(i) returns 0 past the end of the
        // list, so an empty list, as when there are no user options, keeps every language width.
        column.width = widths.value(i) > 0 ? widths.value(i) : column.width;
        columns.append(column);
    }
    vtMain->SetColumns(columns);
    // Titles differ in length between the languages: a column never cuts its own,
    // with room for the sort mark that a click on it shows.
    vtMain->header()->setSortIndicatorShown(true);
    for (int i = 0; i < vtMain->ColumnCount(); ++i) {
        vtMain->setColumnWidth(i, qMax(vtMain->columnWidth(i), vtMain->header()->sectionSizeHint(i)));
    }
}

QList<int> TfrmNoteBook::StoredColumnWidths()
{
    QList<int> widths;
    TUserOption* options = Controller().UserOption.get();
    if (options) {
        // The reads run as one command; a stored width of 0 falls back to the language width in
        // DoLoadLanguage.
        RunCommand([&] {
            for (int column = 0; column < columnFields.size(); ++column) {
                widths.append(options->GetOptionInt(WidthOption(column)));
            }
        });
    }
    return widths;
}

void TfrmNoteBook::StoreColumnWidths()
{
    TUserOption* options = Controller().UserOption.get();
    if (!options) {
        return;
    }
    RunCommand([&] {
        for (int column = 0; column < vtMain->ColumnCount(); ++column) {
            options->SetOptionInt(WidthOption(column), vtMain->columnWidth(column));
        }
    });
}

void TfrmNoteBook::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Only a show the program requests loads all notes again; restoring a minimized window keeps
    // the current list, including a search result.
    if (!event->spontaneous()) {
        RunCommand([this] { LoadDefault(); });
    }
}

void TfrmNoteBook::LoadDefault()
{
    // After any change or refresh, the list shows all notes again, even when a search was showing.
    ShowSearch(NoteSearch::All(LoginName(Controller())));
}

void TfrmNoteBook::ShowSearch(const NoteSearch& search)
{
    m_current = search;
    LoadList();
}

void TfrmNoteBook::LoadList()
{
    Controller().RefreshQuery(m_query.get(), m_current.sql, m_current.values);
    FillList();
}

void TfrmNoteBook::FillList()
{
    vtMain->Clear();
    while (m_query->next()) {
        // The whole line is kept with the row, so later commands read its Id from the selected or
        // focused row.
        const NoteLine line = NoteLine::FromRecord(m_query->record());
        const QModelIndex row =
            vtMain->AddRow({line.Notes, line.dDate, line.AlarmMark, line.AlarmStart, line.AlarmEnd},
                           QVariant::fromValue(line));
        // The mark column sorts by the IsAlarm flag, not by the mark text shown.
        vtMain->SetSortValue(row, markColumn, line.IsAlarm);
        if (line.HasAlarm()) {
            vtMain->SetRowTextColor(row, Qt::red);
        }
    }
    // The list is sorted by date, newest first, whatever order the statement gave; then the first
    // row is focused so Modify has a target.
    vtMain->SortRows(dateColumn, Qt::DescendingOrder);
    if (!vtMain->IsEmpty()) {
        vtMain->FocusRow(vtMain->Row(0));
    }
    ShowResult(vtMain->RowCount());
}

void TfrmNoteBook::ShowResult(int count)
{
    // With no rows, Modify, Delete, Find and Delete alarms are disabled; Refresh, Add and Close
    // stay usable.
    for (QAction* action : {actModify, actDelete, actFind, actDeleteAlarms}) {
        action->setEnabled(count > 0);
    }
    StatusBar1->showMessage(
        Controller().Text(QStringLiteral("MainForm"), QStringLiteral("sbMainTotalRecord")) +
        QString::number(count));
}

void TfrmNoteBook::OpenNote(TfrmNoteInfo::Mode mode, int noteId)
{
    // Ownership leaves the smart pointer: with WA_DeleteOnClose, Qt deletes the dialog once it
    // closes. open() returns at once, and an accepted dialog reloads all notes.
    TfrmNoteInfo* note = Create<TfrmNoteInfo>(Controller(), mode, noteId, this).release();
    note->setAttribute(Qt::WA_DeleteOnClose);
    connect(note, &QDialog::accepted, this, [this] { RunCommand([this] { LoadDefault(); }); });
    note->open();
}

void TfrmNoteBook::AddNote()
{
    OpenNote(TfrmNoteInfo::Mode::Add, 0);
}

void TfrmNoteBook::ModifyNote()
{
    const QModelIndex row = vtMain->FocusedRow();
    if (row.isValid()) {
        // The note's Id comes from the NoteLine stored with the focused row; with no focused row,
        // nothing opens.
        OpenNote(TfrmNoteInfo::Mode::Change, vtMain->Record(row).value<NoteLine>().Id);
    }
}

void TfrmNoteBook::DeleteNotes()
{
    const QVariantList selected = vtMain->SelectedRecords();
    // One confirmation covers all selected rows; nothing selected, or a No answer, deletes
    // nothing.
    if (selected.isEmpty() ||
        !Controller().ShowYesNo(Controller().SystemMessage(QStringLiteral("DeleteNoteConfirm")))) {
        return;
    }
    TNoteManage notes(Controller());
    for (const QVariant& record : selected) {
        notes.DeleteNote(record.value<NoteLine>().Id);
    }
    LoadDefault();
}

void TfrmNoteBook::DeleteAlarms()
{
    TNoteManage notes(Controller());
    // No confirmation is asked here. Only rows whose line has an alarm are touched, and each such
    // note comes back under a new Id through ClearAlarm.
    for (const QVariant& record : vtMain->SelectedRecords()) {
        const NoteLine line = record.value<NoteLine>();
        if (line.HasAlarm()) {
            notes.ClearAlarm(line.Id);
        }
    }
    LoadDefault();
}

void TfrmNoteBook::FindNotes()
{
    TfrmFindNote* find = Create<TfrmFindNote>(Controller(), this).release();
    find->setAttribute(Qt::WA_DeleteOnClose);
    // The search is read from the dialog when it is accepted; a rejected dialog leaves the list as
    // it is.
    connect(find, &QDialog::accepted, this,
            [this, find] { RunCommand([this, find] { ShowSearch(find->Search()); }); });
    find->open();
}

void ShowNoteBook(TSystemController& controller, QWidget* parent)
{
    // exec() blocks until the notebook closes. The form Create returns is destroyed at the end of
    // this statement, which stores its column widths.
    TfrmBaseForm::Create<TfrmNoteBook>(controller, parent)->exec();
}
