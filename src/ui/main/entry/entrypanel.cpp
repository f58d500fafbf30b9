/*
 * Builds and drives the record entry strip: type, money type, amount, date, a category input and a
 * remark, with an OK button that books the record through EntryRules and emits recordAdded. The
 * category is entered one of three ways, picked by input mode 0 to 2: a picker dialog behind a
 * prompt line, a drop-down of the type's categories, or a search line whose matches pop up in a
 * grid floated on the top-level window just above it. Whichever way is used, the chosen category's
 * Id is kept as a property on that mode's input, and only the current mode's Id is booked. One
 * event filter on the keyed controls carries Enter from field to field and handles the search
 * grid's keys, focus and resizing. Ledger reads and writes go through Run, so a failing one leaves
 * the controls as they were.
 */
#include "ui/main/entry/entrypanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "core/clock.h"
#include "core/constclass.h"
#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/entryrules.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

const QString formSection = QStringLiteral("MainForm");
// The chosen category's Id rides on each category input.
const char* categoryIdProperty = "categoryId";
// Item data role holding the category Id on each search grid row; TakeSearchRow reads it back.
constexpr int CategoryIdRole = Qt::UserRole + 1;

int validMode(int mode)
{
    // A stored mode outside 0..2, e.g. 3 or -1, falls back to mode 0, the picker dialog.
    return mode >= 0 && mode <= 2 ? mode : 0;
}

}  // namespace

EntryPanel::EntryPanel(TSystemController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("plRightBottom"));
    // ReloadTexts must run before LoadInitialState: it fills the type combo that SetType selects
    // in.
    BuildControls();
    ReloadTexts();
    LoadInitialState();
}

EntryPanel::~EntryPanel()
{
    // The search grid lives on the window while it searches.
    if (dbgExpenseType && dbgExpenseType->parent() != this) {
        delete dbgExpenseType;
    }
}

void EntryPanel::BuildControls()
{
    BuildRecordFields(this);
    cbInputMode = new QComboBox(this);
    cbInputMode->setObjectName(QStringLiteral("cbInputMode"));
    edtInputMode = new QLineEdit(this);
    edtInputMode->setObjectName(QStringLiteral("edtInputMode"));

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);

    dbgExpenseType = new QTableWidget(this);
    dbgExpenseType->setObjectName(QStringLiteral("dbgExpenseType"));
    dbgExpenseType->setColumnCount(1);
    dbgExpenseType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgExpenseType->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgExpenseType->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgExpenseType->setTabKeyNavigation(false);
    dbgExpenseType->verticalHeader()->hide();
    dbgExpenseType->horizontalHeader()->setStretchLastSection(true);
    dbgExpenseType->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(lbInOrPayOut, 0, 0);
    grid->addWidget(cbInOrPayOut, 0, 1);
    grid->addWidget(lbMoneyType, 0, 2);
    grid->addWidget(cbMoneyType, 0, 3);
    grid->addWidget(lbMoney, 0, 4);
    grid->addWidget(edtMoney, 0, 5);
    grid->addWidget(lbDate, 0, 6);
    grid->addWidget(dtpInputDate, 0, 7);
    grid->addWidget(lbExpenseType, 1, 0);
    // The three category inputs share one place; only the current mode's is shown.
    grid->addWidget(edtExpenseType, 1, 1, 1, 3);
    grid->addWidget(cbInputMode, 1, 1, 1, 3);
    grid->addWidget(edtInputMode, 1, 1, 1, 3);
    grid->addWidget(lbRemark, 1, 4);
    grid->addWidget(edtRemark, 1, 5, 1, 2);
    grid->addWidget(btnOK, 1, 7);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    setTabOrder(cbInOrPayOut, cbMoneyType);
    setTabOrder(cbMoneyType, edtMoney);
    setTabOrder(edtMoney, dtpInputDate);
    setTabOrder(dtpInputDate, edtExpenseType);
    setTabOrder(edtExpenseType, cbInputMode);
    setTabOrder(cbInputMode, edtInputMode);
    setTabOrder(edtInputMode, edtRemark);
    setTabOrder(edtRemark, btnOK);

    // Only these controls pass through eventFilter; the three combo boxes keep their own key
    // handling.
    const QList<QWidget*> keyed{edtMoney,     dtpInputDate, edtExpenseType,
                                edtInputMode, edtRemark,    dbgExpenseType};
    for (QWidget* control : keyed) {
        control->installEventFilter(this);
    }

    connect(cbInOrPayOut, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &EntryPanel::TypeChanged);
    // Index -1, as when the list is emptied, clears the Id instead of reading item data.
    connect(cbInputMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        SetChosenId(cbInputMode, index < 0 ? QString() : cbInputMode->itemData(index).toString());
    });
    connect(edtInputMode, &QLineEdit::textEdited, this, [this] {
        // A changed search text no longer names the category taken before.
        SetChosenId(edtInputMode, QString());
        ShowSearchGrid();
    });
    connect(dbgExpenseType, &QAbstractItemView::doubleClicked, this, [this] { TakeSearchRow(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AddRecord(); });
    // Application-wide focus changes are watched because the floating grid is not inside the panel
    // and must hide when focus goes anywhere else.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void EntryPanel::LoadInitialState()
{
    const TUserOption* options = m_controller.UserOption.get();
    // Without a current user the shown user stays empty.
    if (m_controller.CurrentUser) {
        m_shownUser = m_controller.CurrentUser->cUserName;
    }
    int mode = 0;
    // Without options, or when reading the option fails, the mode stays 0.
    if (options) {
        Run([&] { mode = m_controller.UserOption->GetOptionInt(QStringLiteral("InputMode")); });
    }
    m_inputMode = validMode(mode);
    const int type = options ? EntryRules::TypePositionOf(options->cDefaultExpenseType) : 0;
    // Position 0 is the income item and 1 the payout item, in the order ReloadTexts adds them; any
    // result other than 1 selects 0.
    SetType(type == 1 ? 1 : 0);
    LoadMoneyTypes();
    ResetEntry();
}

bool EntryPanel::Run(const std::function<void()>& command)
{
    return m_controller.RunCommand(command);
}

QString EntryPanel::Text(const QString& element) const
{
    return m_controller.Text(formSection, element);
}

void EntryPanel::ReloadTexts()
{
    LoadRecordFieldTexts(m_controller);
    btnOK->setText(Text(QStringLiteral("btnOKCaption")));

    const TConstClass names(m_controller);
    {
        // Blocked so clearing and refilling does not fire TypeChanged, which would wipe the chosen
        // category.
        const QSignalBlocker quiet(cbInOrPayOut);
        const int type = cbInOrPayOut->currentIndex();
        cbInOrPayOut->clear();
        cbInOrPayOut->addItems({names.IncomeName(), names.PayoutName()});
        // The type survives a language reload; on the first load the empty combo gives -1, read as
        // 0.
        cbInOrPayOut->setCurrentIndex(type < 0 ? 0 : type);
    }

    // The search grid's column is the record list's category column.
    QString categoryTitle;
    // The last column named ExpenseTypeName gives the title; failing that, the second column's;
    // with no language root the header stays blank.
    if (const auto language = m_controller.LanguageRoot()) {
        const QList<LanguageColumn> columns = language->columns(formSection);
        for (const LanguageColumn& column : columns) {
            if (column.fieldName == QLatin1String("ExpenseTypeName")) {
                categoryTitle = column.title;
            }
        }
        if (categoryTitle.isEmpty() && columns.size() > 1) {
            categoryTitle = columns[1].title;
        }
    }
    dbgExpenseType->setHorizontalHeaderLabels({categoryTitle});

    // The prompt is only redrawn while nothing is chosen, so a chosen category's name is not
    // overwritten.
    if (edtExpenseType->property(categoryIdProperty).toString().isEmpty()) {
        ShowPrompt();
    }
}

// --- shown user and money types --------------------------------------------------

void EntryPanel::SetShownUser(const QString& user)
{
    m_shownUser = user;
    LoadMoneyTypes();
    // The categories are the shown user's too.
    SetInputMode(m_inputMode);
}

void EntryPanel::LoadMoneyTypes()
{
    EntryRules::MoneyTypeChoice choice;
    // When loading fails the combo keeps its previous money types.
    if (!Run([&] { choice = EntryRules(m_controller).LoadMoneyTypes(m_shownUser); })) {
        return;
    }
    cbMoneyType->clear();
    for (const TMoneyTypeInfo& type : choice.types) {
        // The whole money type rides on the item so SelectedMoneyType can return it without
        // another query.
        cbMoneyType->addItem(type.cName, QVariant::fromValue(type));
    }
    cbMoneyType->setCurrentIndex(choice.selected);
}

TMoneyTypeInfo EntryPanel::SelectedMoneyType() const
{
    const int index = cbMoneyType->currentIndex();
    // With nothing selected a default-constructed money type is returned, and its code is what
    // AddRecord books.
    return index < 0 ? TMoneyTypeInfo() : cbMoneyType->itemData(index).value<TMoneyTypeInfo>();
}

void EntryPanel::NextMoneyType()
{
    const int count = cbMoneyType->count();
    if (count > 0) {
        // Wraps around: with three types, index 2 goes to 0, and -1 (nothing selected) goes to 0.
        cbMoneyType->setCurrentIndex((cbMoneyType->currentIndex() + 1) % count);
    }
}

// --- type and category input ------------------------------------------------------

void EntryPanel::SetType(int position)
{
    {
        // Blocked so TypeChanged does not run as well; SetInputMode below is then called exactly
        // once.
        const QSignalBlocker quiet(cbInOrPayOut);
        cbInOrPayOut->setCurrentIndex(position);
    }
    SetInputMode(m_inputMode);
}

int EntryPanel::Type() const
{
    // An empty combo's -1 is read as position 0.
    return qMax(0, cbInOrPayOut->currentIndex());
}

void EntryPanel::NextType()
{
    const int count = cbInOrPayOut->count();
    if (count > 0) {
        // With the two types, 0 goes to 1 and 1 back to 0.
        SetType((Type() + 1) % count);
    }
}

void EntryPanel::TypeChanged()
{
    SetInputMode(m_inputMode);
}

void EntryPanel::SetInputMode(int mode)
{
    m_inputMode = validMode(mode);
    // Every mode's Id is cleared, so a category chosen under the previous type or mode can never
    // be booked.
    HideSearchGrid();
    edtInputMode->clear();
    for (QWidget* input : QList<QWidget*>{edtExpenseType, cbInputMode, edtInputMode}) {
        SetChosenId(input, QString());
    }
    ShowInputOfMode();
    switch (m_inputMode) {
        case 0:
            ShowPrompt();
            break;
        case 1: {
            QList<EntryRules::CategoryChoice> choices;
            // A failed query leaves the list empty.
            Run([&] { choices = EntryRules(m_controller).CategoryChoices(m_shownUser, Type()); });
            const QSignalBlocker quiet(cbInputMode);
            cbInputMode->clear();
            for (const EntryRules::CategoryChoice& choice : choices) {
                cbInputMode->addItem(choice.text, choice.id);
            }
            // No category is preselected; under the blocker this fires no change, so the Id
            // cleared above stays empty.
            cbInputMode->setCurrentIndex(-1);
            break;
        }
        default:
            // The grid is refilled from the search text each time it is shown.
            dbgExpenseType->setRowCount(0);
            break;
    }
}

void EntryPanel::ShowInputOfMode()
{
    edtExpenseType->setVisible(m_inputMode == 0);
    cbInputMode->setVisible(m_inputMode == 1);
    edtInputMode->setVisible(m_inputMode == 2);
    // All three inputs share one grid cell; the current one is raised above the hidden ones.
    CategoryInput()->raise();
}

QWidget* EntryPanel::CategoryInput() const
{
    switch (m_inputMode) {
        case 1:
            return cbInputMode;
        case 2:
            return edtInputMode;
        default:
            return edtExpenseType;
    }
}

void EntryPanel::SetChosenId(QWidget* input, const QString& id)
{
    input->setProperty(categoryIdProperty, id);
}

QString EntryPanel::ChosenCategoryId() const
{
    return CategoryInput()->property(categoryIdProperty).toString();
}

void EntryPanel::ShowPrompt()
{
    ShowCategoryText(EntryRules(m_controller).TypePrompt(Type()), true);
}

void EntryPanel::ChooseCategory()
{
    // The type position as text, e.g. 1 becomes "1".
    const QString type = QString::number(Type());
    TfrmSelectExpenseType::Choice choice;
    bool chosen = false;
    Run([&] {
        chosen = TfrmSelectExpenseType::ChooseExpenseType(
            m_controller, type, m_shownUser, type,
            edtExpenseType->property(categoryIdProperty).toString(), false, choice, this);
    });
    // A cancelled dialog, or a choice without Id, keeps the category chosen before.
    if (chosen && !choice.Id.isEmpty()) {
        SetChosenId(edtExpenseType, choice.Id);
        ShowCategoryText(choice.cName, false);
        edtRemark->setFocus();
    }
    if (edtExpenseType->property(categoryIdProperty).toString().isEmpty()) {
        ShowPrompt();
    }
}

// --- the quick search ---------------------------------------------------------------

void EntryPanel::ShowSearchGrid()
{
    // The grid belongs only to mode 2, the search mode.
    if (!dbgExpenseType || m_inputMode != 2) {
        return;
    }
    QWidget* host = window();
    if (dbgExpenseType->parentWidget() != host) {
        // On the top-level window the grid can reach above the panel's own bounds and cover other
        // widgets.
        dbgExpenseType->setParent(host);
    }
    WatchWindow();
    // The grid sits directly above the edit and is as wide as it: an edit at window position (120,
    // 400) puts the grid's top-left at (120, 400 - SearchGridHeight).
    const QPoint editTopLeft = edtInputMode->mapTo(host, QPoint(0, 0));
    dbgExpenseType->setGeometry(editTopLeft.x(), editTopLeft.y() - SearchGridHeight,
                                edtInputMode->width(), SearchGridHeight);
    FilterSearchGrid(edtInputMode->text());
    dbgExpenseType->show();
    dbgExpenseType->raise();
}

void EntryPanel::FilterSearchGrid(const QString& text)
{
    QList<EntryRules::CategoryChoice> choices;
    Run([&] { choices = EntryRules(m_controller).SearchCategories(m_shownUser, Type(), text); });
    // A failed search gives zero rows.
    dbgExpenseType->setRowCount(int(choices.size()));
    for (int row = 0; row < choices.size(); ++row) {
        auto* item = new QTableWidgetItem(choices[row].text);
        item->setData(CategoryIdRole, choices[row].id);
        dbgExpenseType->setItem(row, 0, item);
    }
    if (!choices.isEmpty()) {
        // The first match becomes current so Enter or Tab takes it at once.
        dbgExpenseType->setCurrentCell(0, 0);
    }
}

void EntryPanel::FocusSearchGrid()
{
    if (!IsSearchGridShown()) {
        ShowSearchGrid();
    }
    // Checked again because ShowSearchGrid shows nothing outside mode 2.
    if (IsSearchGridShown()) {
        dbgExpenseType->setFocus();
    }
}

void EntryPanel::TakeSearchRow()
{
    const QTableWidgetItem* item = dbgExpenseType->item(dbgExpenseType->currentRow(), 0);
    // An empty grid has current row -1 and no item, so nothing is taken.
    if (!item) {
        return;
    }
    // Set programmatically, this fires no textEdited, so the Id set next is not cleared again.
    edtInputMode->setText(item->text());
    SetChosenId(edtInputMode, item->data(CategoryIdRole).toString());
    edtRemark->setFocus();
    HideSearchGrid();
}

void EntryPanel::HideSearchGrid()
{
    if (dbgExpenseType) {
        dbgExpenseType->hide();
    }
}

bool EntryPanel::IsSearchGridShown() const
{
    return dbgExpenseType && dbgExpenseType->isVisible();
}

// A resize of the window hides the grid, which would no longer sit on its edit.
void EntryPanel::WatchWindow()
{
    QWidget* host = window();
    // The filter is installed once per window; if the panel has moved to another window, the old
    // window's filter is removed first.
    if (m_watchedWindow == host) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = host;
    host->installEventFilter(this);
}

void EntryPanel::FocusChanged(QWidget* now)
{
    // Focus leaving the application (null), or moving inside the grid, e.g. onto its viewport,
    // keeps the grid up.
    if (!now || !IsSearchGridShown() || now == edtInputMode || now == dbgExpenseType ||
        dbgExpenseType->isAncestorOf(now)) {
        return;
    }
    HideSearchGrid();
}

// --- the entry ----------------------------------------------------------------------

bool EntryPanel::AddRecord()
{
    bool stored = false;
    TExpenseInfo record;
    // Everything runs inside Run, so a failing check or booking is reported by the controller and
    // stored stays false.
    Run([&] {
        EntryRules rules(m_controller);
        const Money amount = edtMoney->Amount();
        switch (rules.DoCheckInputOK(amount, ChosenCategoryId())) {
            case EntryRules::InputCheck::AmountNotPositive:
                // A zero or negative amount puts the cursor back on the amount; a missing category
                // leaves focus where it is.
                FocusAmount();
                return;
            case EntryRules::InputCheck::CategoryMissing:
                return;
            case EntryRules::InputCheck::Ok:
                break;
        }
        EntryRules::Values values;
        values.typePosition = Type();
        values.categoryId = ChosenCategoryId();
        values.moneyTypeCode = SelectedMoneyType().cCode;
        values.amount = amount;
        values.date = dtpInputDate->date();
        values.remark = edtRemark->text();
        // Book fills record, whose type is sent out with recordAdded.
        stored = rules.Book(values, m_shownUser, record);
    });
    // On failure the fields are kept so the user can correct them.
    if (!stored) {
        return false;
    }
    ResetEntry();
    FocusAmount();
    emit recordAdded(record.cType);
    return true;
}

void EntryPanel::ResetEntry()
{
    edtMoney->clear();
    // Type, money type and input mode are kept; only the per-record fields are reset.
    dtpInputDate->setDate(Clock::current().today());
    SetChosenId(edtExpenseType, QString());
    ShowPrompt();
    {
        // Blocked so the index lambda does not run; the Id is cleared explicitly next.
        const QSignalBlocker quiet(cbInputMode);
        cbInputMode->setCurrentIndex(-1);
    }
    SetChosenId(cbInputMode, QString());
    edtInputMode->clear();
    SetChosenId(edtInputMode, QString());
    HideSearchGrid();
    edtRemark->clear();
}

void EntryPanel::FocusAmount()
{
    edtMoney->setFocus();
    edtMoney->selectAll();
}

void EntryPanel::SetOkEnabled(bool enabled)
{
    btnOK->setEnabled(enabled);
}

// --- keys -----------------------------------------------------------------------------

bool EntryPanel::MoneyKey(QKeyEvent* event)
{
    // Keys other than Enter go on to the amount edit.
    if (!WindowHelpers::IsEnter(event)) {
        return false;
    }
    switch (m_inputMode) {
        case 0:
            ChooseCategory();
            break;
        case 1:
            cbInputMode->setFocus();
            break;
        default:
            edtInputMode->setFocus();
            break;
    }
    return true;
}

bool EntryPanel::ExpenseTypeKey(QKeyEvent* event)
{
    // Plus opens the picker as a shortcut.
    if (event->key() == Qt::Key_Plus) {
        ChooseCategory();
        return true;
    }
    if (WindowHelpers::IsEnter(event)) {
        // Enter is consumed even with no category chosen, but moves on to the remark only once one
        // is.
        if (!edtExpenseType->property(categoryIdProperty).toString().isEmpty()) {
            edtRemark->setFocus();
        }
        return true;
    }
    return false;
}

bool EntryPanel::InputModeKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        HideSearchGrid();
        return true;
    }
    // Enter, Up and Down all show the grid if needed and move focus into it.
    if (WindowHelpers::IsEnter(event) || event->key() == Qt::Key_Up ||
        event->key() == Qt::Key_Down) {
        FocusSearchGrid();
        return true;
    }
    return false;
}

bool EntryPanel::SearchGridKey(QKeyEvent* event)
{
    // Tab takes the row too, so it never moves focus out of the grid.
    if (WindowHelpers::IsEnter(event) || event->key() == Qt::Key_Tab) {
        TakeSearchRow();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        // Back to the search text without the grid popping up again.
        m_keepGridHidden = true;
        edtInputMode->setFocus();
        HideSearchGrid();
        m_keepGridHidden = false;
        return true;
    }
    return false;
}

bool EntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == edtMoney) {
                return MoneyKey(key);
            }
            // Enter on the date jumps to whichever category input the current mode shows.
            if (watched == dtpInputDate && WindowHelpers::IsEnter(key)) {
                CategoryInput()->setFocus();
                return true;
            }
            if (watched == edtExpenseType) {
                return ExpenseTypeKey(key);
            }
            if (watched == edtRemark && WindowHelpers::IsEnter(key)) {
                // Clicking routes through the button, so a disabled OK books nothing.
                btnOK->click();
                return true;
            }
            if (watched == edtInputMode) {
                return InputModeKey(key);
            }
            if (watched == dbgExpenseType) {
                return SearchGridKey(key);
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (watched == edtExpenseType) {
                ChooseCategory();
                return true;
            }
            break;
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The grid reopens when the user enters the search line, but not when focus only comes
            // back from another window or a closed popup.
            if (watched == edtInputMode && !m_keepGridHidden &&
                reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                ShowSearchGrid();
            }
            break;
        }
        case QEvent::Resize:
            // Only the window being watched counts, not resizes of the panel's own controls.
            if (watched == m_watchedWindow) {
                HideSearchGrid();
            }
            break;
        default:
            break;
    }
    // Events not handled above go on to their target.
    return QWidget::eventFilter(watched, event);
}
