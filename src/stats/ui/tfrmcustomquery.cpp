/*
 * Runs custom queries over ledger records. It shows condition controls on top, a sortable record
 * list, a tab bar of users beneath it, and print, export and close buttons. The constructor builds
 * and connects the controls, loads columns and user tabs, resets every condition, and then
 * restores the conditions this run last remembered for the logged-in user; the destructor stores
 * them again. Conditions reads the controls into one CustomQueryConditions and ShowConditions
 * writes one back. btnQueryClick runs the conditions and keeps them in m_lastRun, which print,
 * export and the totals after a delete reuse and which reset clears.
 */
#include "stats/ui/tfrmcustomquery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include "budget/moneydisplayformat.h"
#include "core/clock.h"
#include "core/constclass.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/moneyedit.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/entryrules.h"
#include "ledger/list/recorddeleter.h"
#include "ledger/ui/gridlinedelegate.h"
#include "ledger/ui/recordlistview.h"
#include "ledger/ui/recordtablemodel.h"
#include "ledger/ui/tfrmmodifyexpense.h"
#include "ledger/ui/tfrmselectexpensetype.h"
#include "options/viewsettings.h"
#include "stats/customquerymemory.h"
#include "users/tuser.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

const QString formSection = QStringLiteral("CustomQueryForm");
const QString mainSection = QStringLiteral("MainForm");
constexpr int defaultWidth = 860;
constexpr int defaultHeight = 600;

// True when the focused widget is the control itself or lies inside it, as the line edit inside a
// combo box or date edit does. Null on either side gives false.
bool hasFocusIn(const QWidget* focused, const QWidget* control)
{
    return focused && control && (focused == control || control->isAncestorOf(focused));
}

// The amount an editor holds as the query reads it; a half-typed amount (a lone
// "-" or ".") goes as typed, so that the query says it is no number.
QString amountText(const MoneyEdit* editor)
{
    const std::optional<Money> value = editor->Value();
    return value ? value->toText(4) : editor->text().trimmed();
}

}  // namespace

TfrmCustomQuery::TfrmCustomQuery(TSystemController& controller, QWidget* parent)
    : TfrmBaseForm(controller, parent), m_sort(controller.CurrentUserLanguage())
{
    setObjectName(QStringLiteral("frmCustomQuery"));
    BuildControls();
    ConnectControls();
    const TConstClass names(controller);
    cbInOrPayOut->addItems({names.IncomeName(), names.PayoutName()});
    LoadComparisonItems();
    // The shown user starts as the logged-in user; user tabs later switch it.
    m_shownUser = LoggedInUser();
    resize(defaultWidth, defaultHeight);
    KeepSizeInOptions(QStringLiteral("frmCustomQuery"));
    RunCommand([this] {
        LoadColumns();
        LoadTabs();
    });
    // Reset runs after the tabs exist, because it selects tab 0 and loads that user's money types.
    // Remembered conditions then overwrite the reset state.
    btnResetClick();
    if (const auto remembered = CustomQueryMemory::ForThisRun().Recall(LoggedInUser())) {
        ShowConditions(*remembered);
    }
}

TfrmCustomQuery::~TfrmCustomQuery()
{
    // Conditions are remembered only under a logged-in user, whose name keys the memory.
    if (!LoggedInUser().isEmpty()) {
        CustomQueryMemory::ForThisRun().Remember(LoggedInUser(), Conditions());
    }
}

void TfrmCustomQuery::ShowCustomQuery(TSystemController& controller,
                                      const PopMenuBuilder& buildPopMenu, QWidget* parent)
{
    auto form = Create<TfrmCustomQuery>(controller, parent);
    form->SetPopMenuBuilder(buildPopMenu);
    form->exec();
}

void TfrmCustomQuery::SetPopMenuBuilder(const PopMenuBuilder& buildPopMenu)
{
    // The menu is cleared first, so a second builder replaces the items instead of adding to them.
    // The builder receives named handlers for refresh, modify and delete to bind its items to.
    m_popMenu->clear();
    if (buildPopMenu) {
        buildPopMenu(m_popMenu, {{QStringLiteral("mmRefreshClick"), [this] { btnQueryClick(); }},
                                 {QStringLiteral("mmModifyClick"), [this] { ModifyFocused(); }},
                                 {QStringLiteral("mmDeleteClick"), [this] { DeleteSelected(); }}});
    }
}

QString TfrmCustomQuery::LoggedInUser() const
{
    const TUser* user = Controller().CurrentUser.get();
    return user ? user->cUserName : QString();
}

// --- layout ------------------------------------------------------------------------

void TfrmCustomQuery::BuildControls()
{
    BuildRecordFields(this);
    lbExpenseType->setBuddy(edtExpenseType);
    dtpInputDate->setFocusPolicy(Qt::StrongFocus);
    cbMoney = makeControl<QComboBox>(this, "cbMoney");
    cbMoney->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lbTwoMoney = makeControl<QLabel>(this, "lbTwoMoney");
    edtMoney2 = makeControl<MoneyEdit>(this, "edtMoney2");
    ckbInputDate = makeControl<QCheckBox>(this, "ckbInputDate");
    cbDate = makeControl<QComboBox>(this, "cbDate");
    cbDate->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lbTwoDate = makeControl<QLabel>(this, "lbTwoDate");
    dtpInputDate2 = makeControl<QDateEdit>(this, "dtpInputDate2");
    // The second date takes the first date's display format, so the two pickers read alike.
    dtpInputDate2->setDisplayFormat(dtpInputDate->displayFormat());
    dtpInputDate2->setCalendarPopup(true);
    // The date label's buddy is the check box, which switches the date controls on and off.
    lbDate->setBuddy(ckbInputDate);

    btnQuery = makeControl<QPushButton>(this, "btnQuery");
    btnReset = makeControl<QPushButton>(this, "btnReset");
    btnPrint = makeControl<QPushButton>(this, "btnPrint");
    btnExport = makeControl<QPushButton>(this, "btnExport");
    btnClose = makeControl<QPushButton>(this, "btnClose");
    for (QPushButton* button : {btnQuery, btnReset, btnPrint, btnExport, btnClose}) {
        button->setAutoDefault(false);  // Enter in a condition runs the query
    }

    vtMain = makeControl<RecordListView>(this, "vtMain");
    WindowHelpers::SetTreeStyle(vtMain, true, false, false, true);
    vtMain->header()->setSectionsClickable(true);
    // Grid lines are drawn by this delegate; LoadColumns switches them on or off from the user's
    // view settings.
    m_gridLines = new GridLineDelegate(vtMain);
    vtMain->setItemDelegate(m_gridLines);
    tcMain = makeControl<QTabBar>(this, "tcMain");
    tcMain->setShape(QTabBar::RoundedSouth);
    tcMain->setDrawBase(false);
    tcMain->setExpanding(false);
    // The pop-up menu starts empty. SetPopMenuBuilder fills it, and an empty menu is not shown on
    // right-click.
    m_popMenu = makeControl<QMenu>(this, "vtPopMenu");

    auto* statusBar = makeControl<QStatusBar>(this, "sbMain");
    statusBar->setSizeGripEnabled(false);
    sbMainPanel0 = makeControl<QLabel>(statusBar, "sbMainPanel0");
    sbMainPanel1 = makeControl<QLabel>(statusBar, "sbMainPanel1");
    sbMainPanel0->setMinimumWidth(130);
    for (QLabel* panel : {sbMainPanel0, sbMainPanel1}) {
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::StyledPanel);
    }
    statusBar->addWidget(sbMainPanel0);
    // The second panel takes the spare width of the status bar; the first keeps at least 130
    // pixels.
    statusBar->addWidget(sbMainPanel1, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(BuildConditionRows(), 1);
    auto* queryButtons = new QVBoxLayout;
    queryButtons->addWidget(btnQuery);
    queryButtons->addWidget(btnReset);
    queryButtons->addStretch(1);
    top->addLayout(queryButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vtMain, 1);
    layout->addWidget(tcMain);
    layout->addLayout(BuildButtonRow());
    layout->addWidget(statusBar);
    // There is no bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(8, 8, 8, 0);

    // Tab order follows the conditions in screen order, then the query buttons, the list and the
    // bottom buttons. Each widget is linked to the next one.
    const QList<QWidget*> order{cbInOrPayOut,  cbMoneyType, edtExpenseType, edtRemark, cbMoney,
                                edtMoney,      edtMoney2,   ckbInputDate,   cbDate,    dtpInputDate,
                                dtpInputDate2, btnQuery,    btnReset,       vtMain,    btnPrint,
                                btnExport,     btnClose};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

// Two columns of conditions: kind and money type, category and remark; then the
// amount and the date comparisons across the whole width.
QLayout* TfrmCustomQuery::BuildConditionRows()
{
    auto* grid = new QGridLayout;
    grid->addWidget(lbInOrPayOut, 0, 0);
    grid->addWidget(cbInOrPayOut, 0, 1);
    grid->addWidget(lbMoneyType, 0, 2);
    grid->addWidget(cbMoneyType, 0, 3);
    grid->addWidget(lbExpenseType, 1, 0);
    grid->addWidget(edtExpenseType, 1, 1);
    grid->addWidget(lbRemark, 1, 2);
    grid->addWidget(edtRemark, 1, 3);

    auto* amount = new QHBoxLayout;
    amount->addWidget(cbMoney);
    amount->addWidget(edtMoney, 1);
    amount->addWidget(lbTwoMoney);
    amount->addWidget(edtMoney2, 1);
    grid->addWidget(lbMoney, 2, 0);
    // The amount and date rows span columns 1 to 3, so their editors use the full width under both
    // condition columns.
    grid->addLayout(amount, 2, 1, 1, 3);

    auto* date = new QHBoxLayout;
    date->addWidget(ckbInputDate);
    date->addWidget(cbDate);
    date->addWidget(dtpInputDate);
    date->addWidget(lbTwoDate);
    date->addWidget(dtpInputDate2);
    date->addStretch(1);
    grid->addWidget(lbDate, 3, 0);
    grid->addLayout(date, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    // The editor columns 1 and 3 share the spare width; the label columns keep their natural size.
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* TfrmCustomQuery::BuildButtonRow()
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExport);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    return buttons;
}

void TfrmCustomQuery::ConnectControls()
{
    // Changing the kind clears the chosen category and shows the prompt for the new kind.
    connect(cbInOrPayOut, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { KindChanged(); });
    connect(cbMoney, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { AmountComparisonChanged(); });
    connect(ckbInputDate, &QCheckBox::toggled, this, &TfrmCustomQuery::DateTicked);
    connect(cbDate, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { DateComparisonChanged(); });
    connect(tcMain, &QTabBar::currentChanged, this, &TfrmCustomQuery::TabChanged);
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmCustomQuery::reject);
    // A header click re-sorts the lines already shown; it does not run a new query.
    connect(vtMain->header(), &QHeaderView::sectionClicked, this, &TfrmCustomQuery::HeaderClicked);
    // Double-clicking outside any row does nothing.
    connect(vtMain, &RecordListView::rowDoubleClicked, this, [this](const QModelIndex& row) {
        if (row.isValid()) {
            ModifyFocused();
        }
    });
    connect(vtMain, &RecordListView::rightButtonReleased, this, [this] {
        if (!m_popMenu->isEmpty()) {
            m_popMenu->popup(QCursor::pos());
        }
    });
    // Double-clicks on the category editor are caught in eventFilter to open the category chooser.
    edtExpenseType->installEventFilter(this);
}

void TfrmCustomQuery::DoLoadLanguage()
{
    const TSystemController& controller = Controller();
    const auto text = [&controller](const QString& section, const char* element) {
        return controller.Text(section, QLatin1String(element));
    };
    setWindowTitle(text(formSection, "Caption"));
    LoadRecordFieldTexts(controller);
    lbDate->setText(text(formSection, "lbDateCaption"));
    lbTwoMoney->setText(text(formSection, "lbTwoMoneyConditionCaption"));
    lbTwoDate->setText(text(formSection, "lbTwoDateCondition"));
    btnQuery->setText(text(formSection, "btnQueryCaption"));
    btnReset->setText(text(formSection, "btnResetCaption"));
    btnExport->setText(text(formSection, "btnExportCaption"));
    // The print and close captions come from other forms' sections of the language file.
    btnPrint->setText(text(QStringLiteral("ReportPrintForm"), "btnPrintCaption"));
    btnClose->setText(text(QStringLiteral("BaseManageForm"), "btnCloseCaption"));
    // The second amount editor takes its digit limits, decimals and grouping from the main
    // window's money display format.
    const MoneyDisplayFormat format(text(mainSection, "edtMoneyDisplayFormat"));
    edtMoney2->SetLimits(AmountWholeDigits, format.Decimals());
    edtMoney2->SetDisplayFormat(format.Decimals(), format.Grouped());
    // The comparison lists are reloaded, so a language switch also changes their texts.
    LoadComparisonItems();
}

// The comparisons of the language file in file order, the choice kept.
void TfrmCustomQuery::LoadComparisonItems()
{
    const auto language = Controller().LanguageRoot();
    if (!language) {
        return;
    }
    for (const auto& [box, list] :
         {std::pair{cbMoney, "cbMoneyCondition"}, std::pair{cbDate, "cbDateCondition"}}) {
        // Signals are blocked so that refilling does not fire the change handlers. The chosen
        // index is kept when the new list is long enough, otherwise nothing is chosen: index 3 in
        // a three-item list becomes -1.
        const QSignalBlocker quiet(box);
        const int chosen = box->currentIndex();
        box->clear();
        box->addItems(language->comboItems(formSection, QLatin1String(list)));
        box->setCurrentIndex(chosen < box->count() ? chosen : -1);
    }
}

// Titles, places and widths of the main window's list columns, as the language
// file gives them.
void TfrmCustomQuery::LoadColumns()
{
    const auto language = Controller().LanguageRoot();
    const QList<LanguageColumn> described =
        language ? language->columns(mainSection) : QList<LanguageColumn>();
    QList<ListViewBase::Column> columns;
    // All RecordSort::ColumnCount columns are created. The language file supplies title and
    // position where it describes a column, and a width only when that width is positive; other
    // columns keep the defaults of ListViewBase::Column.
    for (int column = 0; column < RecordSort::ColumnCount; ++column) {
        ListViewBase::Column list;
        if (column < described.size()) {
            list.title = described[column].title;
            list.position = described[column].position;
            if (described[column].width > 0) {
                list.width = described[column].width;
            }
        }
        columns.append(list);
    }
    vtMain->SetColumns(columns);
    // The header shows m_sort's column and order before any query has run.
    vtMain->header()->setSortIndicator(m_sort.SortColumn(), m_sort.Order());
    // Grid lines are shown only when user options exist and the view settings ask for them.
    m_gridLines->SetOn(Controller().HasUserOption() && ViewSettings(Controller()).ShowGridLine());
}

// One tab per user the logged-in user may see, his own first, and for an
// administrator the all-data tab last. An administrator who sees nobody else
// still gets his own tab in front of it, so that his own records stay one click away.
void TfrmCustomQuery::LoadTabs()
{
    const TUser* user = Controller().CurrentUser.get();
    if (!user) {
        return;
    }
    // Blocked so that filling the tab bar does not run a query through TabChanged.
    const QSignalBlocker quiet(tcMain);
    QStringList displayNames;
    WindowHelpers::LoadVisibleUsers(Controller(), user->cUserName, user->cName, m_tabUserNames,
                                    displayNames, tcMain);
    // -1 marks that there is no all-data tab; Conditions and ShowConditions test for it before
    // comparing indexes.
    m_allDataTab = -1;
    if (!user->IsAdministrator()) {
        return;
    }
    if (tcMain->count() == 0) {
        m_tabUserNames = {user->cUserName};
        tcMain->addTab(user->cName);
    }
    m_allDataTab = tcMain->addTab(Controller().Text(formSection, QStringLiteral("AllData")));
}

void TfrmCustomQuery::LoadMoneyTypes(const QString& userName)
{
    // Blocked so that refilling does not fire change handlers.
    const QSignalBlocker quiet(cbMoneyType);
    cbMoneyType->clear();
    m_moneyTypes.clear();
    // Combo index i stands for m_moneyTypes[i]; Conditions and ShowConditions depend on that
    // pairing.
    RunCommand([&] { m_moneyTypes = TUserManager(Controller()).GetMoneyTypes(userName); });
    for (const TMoneyTypeInfo& type : m_moneyTypes) {
        cbMoneyType->addItem(type.cName);
    }
    // No money type is chosen after loading, which means no money-type condition.
    cbMoneyType->setCurrentIndex(-1);
}

// Selects a tab without running the query; the shown user follows a user's tab.
void TfrmCustomQuery::SelectTab(int index)
{
    // An index outside the tab bar, such as -1 for an unknown user, leaves everything as it was.
    if (index < 0 || index >= tcMain->count()) {
        return;
    }
    {
        // Blocked so that selecting does not reach TabChanged and run the query.
        const QSignalBlocker quiet(tcMain);
        tcMain->setCurrentIndex(index);
    }
    // The all-data tab, and any index past the user names, keep the shown user as it was.
    if (index != m_allDataTab && index < m_tabUserNames.size()) {
        m_shownUser = m_tabUserNames.at(index);
        LoadMoneyTypes(m_shownUser);
    }
}

void TfrmCustomQuery::TabChanged(int index)
{
    if (index < 0) {
        return;
    }
    if (index != m_allDataTab && index < m_tabUserNames.size()) {
        m_shownUser = m_tabUserNames.at(index);
        LoadMoneyTypes(m_shownUser);
    }
    // Unlike SelectTab, a tab the user picks runs the query at once.
    btnQueryClick();
}

CustomQueryConditions TfrmCustomQuery::Conditions() const
{
    CustomQueryConditions conditions;
    conditions.kind = cbInOrPayOut->currentIndex();
    const int moneyType = cbMoneyType->currentIndex();
    // With no money type chosen, or an index out of range, moneyTypeCode keeps its default.
    if (moneyType >= 0 && moneyType < m_moneyTypes.size()) {
        conditions.moneyTypeCode = m_moneyTypes.at(moneyType).cCode;
    }
    conditions.categoryId = m_categoryId;
    conditions.categoryCode = m_categoryCode;
    conditions.categoryKind = m_categoryKind;
    conditions.categoryName = m_categoryName;
    conditions.amountComparison = cbMoney->currentIndex();
    conditions.amount = amountText(edtMoney);
    conditions.amount2 = amountText(edtMoney2);
    conditions.dateChecked = ckbInputDate->isChecked();
    conditions.dateComparison = cbDate->currentIndex();
    conditions.date = dtpInputDate->date();
    conditions.date2 = dtpInputDate2->date();
    conditions.remark = edtRemark->text();
    conditions.shownUser = m_shownUser;
    // allUsers is set only when an all-data tab exists and is the current one.
    conditions.allUsers = m_allDataTab >= 0 && tcMain->currentIndex() == m_allDataTab;
    return conditions;
}

void TfrmCustomQuery::ShowConditions(const CustomQueryConditions& conditions)
{
    // On the all-data tab, SelectTab leaves the shown user alone, so the remembered user and his
    // money types are restored here. A user no longer among the tabs gives index -1, which
    // SelectTab ignores, so the current tab stays.
    const bool allData = conditions.allUsers && m_allDataTab >= 0;
    SelectTab(allData ? m_allDataTab : int(m_tabUserNames.indexOf(conditions.shownUser)));
    if (allData) {
        m_shownUser = conditions.shownUser;
        LoadMoneyTypes(m_shownUser);
    }
    cbInOrPayOut->setCurrentIndex(conditions.kind);
    // The money type is matched by code rather than by index, since the list is reloaded per user.
    // No match leaves it unchosen.
    cbMoneyType->setCurrentIndex(-1);
    for (int i = 0; i < m_moneyTypes.size(); ++i) {
        if (m_moneyTypes[i].cCode == conditions.moneyTypeCode) {
            cbMoneyType->setCurrentIndex(i);
        }
    }
    ShowCategory(conditions.categoryId, conditions.categoryCode, conditions.categoryKind,
                 conditions.categoryName);
    // The amount comparison is set before the amounts, and its change handler shows or hides the
    // second amount editor.
    cbMoney->setCurrentIndex(conditions.amountComparison);
    for (const auto& [editor, text] :
         {std::pair{edtMoney, conditions.amount}, std::pair{edtMoney2, conditions.amount2}}) {
        // Amounts are stored as text. Text that does not parse, such as a half-typed "-", clears
        // the editor.
        const std::optional<Money> amount = Money::parse(text);
        if (amount) {
            editor->SetValue(*amount);
        } else {
            editor->clear();
        }
    }
    dtpInputDate->setDate(conditions.date);
    dtpInputDate2->setDate(conditions.date2);
    // The box is set before the comparison because DateTicked(false) clears cbDate. DateTicked is
    // also called directly, since setChecked sends no toggled signal when the state does not
    // change.
    ckbInputDate->setChecked(conditions.dateChecked);
    DateTicked(conditions.dateChecked);
    if (conditions.dateChecked) {
        cbDate->setCurrentIndex(conditions.dateComparison);
    }
    edtRemark->setText(conditions.remark);
}

// --- the conditions ------------------------------------------------------------

void TfrmCustomQuery::KindChanged()
{
    ShowCategory(QString(), QString(), QString(), QString());
}

// An empty code shows the prompt of the kind chosen instead of a name.
void TfrmCustomQuery::ShowCategory(const QString& id, const QString& code, const QString& kind,
                                   const QString& name)
{
    m_categoryId = id;
    m_categoryCode = code;
    m_categoryKind = kind;
    m_categoryName = name;
    if (!code.isEmpty()) {
        ShowCategoryText(name, false);
        return;
    }
    // With no kind chosen the generic prompt is shown; otherwise EntryRules supplies the prompt
    // for that kind.
    const int kindChosen = cbInOrPayOut->currentIndex();
    ShowCategoryText(
        kindChosen < 0 ? Controller().Text(mainSection, QStringLiteral("DoubleClickToSelectIPType"))
                       : EntryRules(Controller()).TypePrompt(kindChosen),
        true);
}

void TfrmCustomQuery::ChooseCategory()
{
    const int kindChosen = cbInOrPayOut->currentIndex();
    // "-1" tells the chooser that no kind, or no current category, is set; otherwise the kind
    // index and the current category's kind are passed.
    const QString context = kindChosen < 0 ? QStringLiteral("-1") : QString::number(kindChosen);
    const QString current = m_categoryKind.isEmpty() ? QStringLiteral("-1") : m_categoryKind;
    TfrmSelectExpenseType::Choice choice;
    bool chosen = false;
    RunCommand([&] {
        chosen = TfrmSelectExpenseType::ChooseExpenseType(
            Controller(), context, m_shownUser, current, m_categoryId, false, choice, this);
    });
    // A choice without a code is ignored. If no category was chosen before, the kind's prompt is
    // shown again.
    if (chosen && !choice.cCode.isEmpty()) {
        ShowCategory(choice.Id, choice.cCode, choice.cType, choice.cName);
    } else if (m_categoryCode.isEmpty()) {
        KindChanged();
    }
}

void TfrmCustomQuery::AmountComparisonChanged()
{
    // The second amount editor and its label are shown only for a range comparison.
    const bool range = CustomQueryConditions::IsAmountRange(cbMoney->currentIndex());
    lbTwoMoney->setVisible(range);
    edtMoney2->setVisible(range);
}

void TfrmCustomQuery::DateTicked(bool ticked)
{
    cbDate->setEnabled(ticked);
    dtpInputDate->setEnabled(ticked);
    if (!ticked) {
        // Unticking also drops the comparison, so a later tick starts with none chosen.
        cbDate->setCurrentIndex(-1);
    }
    DateComparisonChanged();
}

void TfrmCustomQuery::DateComparisonChanged()
{
    // The second date picker and its label are shown only for a range comparison; no comparison
    // (-1) hides them.
    const bool range = CustomQueryConditions::IsDateRange(cbDate->currentIndex());
    lbTwoDate->setVisible(range);
    dtpInputDate2->setVisible(range);
}

// --- commands ----------------------------------------------------------------------

void TfrmCustomQuery::SetButtonsEnabled(bool enabled)
{
    // Close stays enabled while a query runs.
    for (QPushButton* button : {btnQuery, btnReset, btnPrint, btnExport}) {
        button->setEnabled(enabled);
    }
}

void TfrmCustomQuery::btnQueryClick()
{
    // A ticked date without a comparison is no condition: the box is cleared.
    if (ckbInputDate->isChecked() && cbDate->currentIndex() < 0) {
        ckbInputDate->setChecked(false);
    }
    // The conditions are read after that step, so a cleared box is already part of them.
    const CustomQueryConditions conditions = Conditions();
    RunCommand([&] {
        CustomQuery query(Controller());
        // A refusal is told before the wait begins, under the normal cursor.
        query.Check(conditions);
        // The guard disables the buttons and shows the wait cursor until this scope ends,
        // including when Lines throws, because its destructor restores both.
        const BusyWhileRunning busy(this);
        PagedRecordList lines = query.Lines(conditions, m_sort);
        const CustomQuery::Totals totals = CustomQuery::TotalsOf(lines, conditions.SingleKind());
        const TUserOption* options = Controller().UserOption.get();
        // The list gets the user's highlight value, or a default Money when there are no user
        // options.
        vtMain->Records().SetRecords(std::move(lines), options ? options->HighLightValue : Money());
        ShowStatus(totals);
        // m_lastRun is set only after the lines and totals are shown, so print and export use the
        // last query that got this far.
        m_lastRun = conditions;
    });
}

TfrmCustomQuery::BusyWhileRunning::BusyWhileRunning(TfrmCustomQuery* form) : m_form(form)
{
    m_form->SetButtonsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TfrmCustomQuery::BusyWhileRunning::~BusyWhileRunning()
{
    QApplication::restoreOverrideCursor();
    m_form->SetButtonsEnabled(true);
}

void TfrmCustomQuery::ShowStatus(const CustomQuery::Totals& totals)
{
    const QStringList texts = CustomQuery(Controller()).StatusTexts(totals);
    // value() gives an empty text when StatusTexts returns fewer than two texts.
    sbMainPanel0->setText(texts.value(0));
    sbMainPanel1->setText(texts.value(1));
}

void TfrmCustomQuery::btnResetClick()
{
    // Reset forgets the last run, so print and export do nothing until a new query runs.
    m_lastRun.reset();
    sbMainPanel0->clear();
    sbMainPanel1->clear();
    cbInOrPayOut->setCurrentIndex(-1);
    // When tabs exist, tab 0 is the user's own tab. The shown user is still set explicitly,
    // because SelectTab does nothing when the tab bar is empty.
    SelectTab(0);
    m_shownUser = LoggedInUser();
    LoadMoneyTypes(m_shownUser);
    KindChanged();
    cbMoney->setCurrentIndex(-1);
    edtMoney->clear();
    edtMoney2->clear();
    const QDate today = Clock::current().today();
    dtpInputDate->setDate(today);
    dtpInputDate2->setDate(today);
    edtRemark->clear();
    vtMain->Records().SetRecords(PagedRecordList(), Money());
    ckbInputDate->setChecked(false);
    // DateTicked is called directly because setChecked(false) sends no signal when the box is
    // already unticked.
    DateTicked(false);
    // Hides the second amount editor, since no amount comparison is chosen.
    AmountComparisonChanged();
}

void TfrmCustomQuery::btnPrintClick()
{
    if (!m_lastRun) {
        return;
    }
    RunCommand([this] {
        // Print uses the last run's conditions, not the controls, so edits made since the last
        // query are not printed.
        Controller().PrintQuery(CustomQuery(Controller()).Statement(*m_lastRun), QString());
    });
}

void TfrmCustomQuery::btnExportClick()
{
    if (!m_lastRun) {
        return;
    }
    RunCommand([this] {
        // Export also reopens the last run's conditions, not the controls' current state.
        const std::unique_ptr<QSqlQuery> result = CustomQuery(Controller()).Open(*m_lastRun);
        Controller().ExportQuery(*result);
    });
}

void TfrmCustomQuery::ModifyFocused()
{
    const std::optional<TExpenseInfo> record = vtMain->FocusedRecord();
    if (!record) {
        return;
    }
    bool saved = false;
    // The query runs again after a saved change, so the list and totals show it.
    RunCommand([&] { saved = TfrmModifyExpense::ShowModifyExpense(Controller(), *record, this); });
    if (saved) {
        btnQueryClick();
    }
}

// The lines deleted go; a line the store kept stays. The totals follow the
// lines that remain.
void TfrmCustomQuery::DeleteSelected()
{
    const QList<TExpenseInfo> selected = vtMain->SelectedRecords();
    if (selected.isEmpty()) {
        return;
    }
    QStringList deleted;
    RunCommand([&] {
        // DeleteSelected returns the keys of the records actually deleted; only those leave the
        // list.
        deleted =
            RecordDeleter(Controller())
                .DeleteSelected(selected, CustomQuery::LedgerOfLines(selected, LoggedInUser()));
    });
    // When nothing was deleted, the list, totals and main window stay as they are.
    if (deleted.isEmpty()) {
        return;
    }
    vtMain->Records().RemoveRecords(QSet<QString>(deleted.cbegin(), deleted.cend()));
    if (m_lastRun) {
        // Totals are recomputed from the lines left in the list, with the last run's single-kind
        // setting.
        ShowStatus(CustomQuery::TotalsOf(vtMain->Records().Lines(), m_lastRun->SingleKind()));
    }
    // The main window is told to refresh because its records changed.
    Controller().NotifyMainRefresh();
}

void TfrmCustomQuery::HeaderClicked(int column)
{
    if (column < 0 || column >= RecordSort::ColumnCount) {
        return;
    }
    m_sort.HeaderClicked(column);
    // The lines already loaded are re-sorted; no new query runs.
    vtMain->SortBy(m_sort);
}

// --- keys and mouse -----------------------------------------------------------------

bool TfrmCustomQuery::IsConditionControl(const QWidget* focused) const
{
    // The controls in which a plain Enter runs the query.
    const QList<const QWidget*> conditions{cbInOrPayOut, cbMoneyType,  edtExpenseType, edtRemark,
                                           cbMoney,      edtMoney,     edtMoney2,      ckbInputDate,
                                           cbDate,       dtpInputDate, dtpInputDate2};
    for (const QWidget* control : conditions) {
        if (hasFocusIn(focused, control)) {
            return true;
        }
    }
    return false;
}

bool TfrmCustomQuery::FormKeyDown(QKeyEvent* event)
{
    const QWidget* focused = focusWidget();
    // A plain Enter in a condition runs the query. On a button it clicks that button, since the
    // buttons are not auto-default.
    if (WindowHelpers::IsEnter(event) && event->modifiers() == Qt::NoModifier) {
        if (IsConditionControl(focused)) {
            btnQueryClick();
            return true;
        }
        for (QPushButton* button : {btnQuery, btnReset, btnPrint, btnExport, btnClose}) {
            if (focused == button) {
                button->click();
                return true;
            }
        }
        return false;
    }
    // "+" in the category editor opens the chooser, as a double-click does.
    if (event->key() == Qt::Key_Plus && hasFocusIn(focused, edtExpenseType)) {
        ChooseCategory();
        return true;
    }
    // A plain Delete deletes the selected records only while focus is in the list.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        hasFocusIn(focused, vtMain)) {
        DeleteSelected();
        return true;
    }
    return false;
}

void TfrmCustomQuery::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Only a show the program asked for, not one from the window system, moves focus to the query
    // button.
    if (!event->spontaneous()) {
        btnQuery->setFocus();
    }
}

bool TfrmCustomQuery::eventFilter(QObject* watched, QEvent* event)
{
    // The double-click is consumed, so the editor does not also handle it.
    if (watched == edtExpenseType && event->type() == QEvent::MouseButtonDblClick) {
        ChooseCategory();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}
